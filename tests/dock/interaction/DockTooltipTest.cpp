/*
 * Follows a tooltip from a rectangle in its hosting view to the request and screen anchor its
 * presenter receives. Most of the tooltip tests put in a presenter that only records, while the
 * last one uses the shared tooltip window to check who owns it. The tooltip reads the hosting view
 * from a shared host object, which a reader widget fills in once it sits in a shown window.
 * Without such a view, show returns false and the presenter hears nothing.
 */
#include "dock/interaction/ui/DockTooltip.h"
#include "dock/interaction/ui/DockTooltipWindow.h"

#include <QCoreApplication>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using namespace morvick;

namespace {

// Keeps copies of the request, owner and anchor, since the references need not outlive the call.
// The window, the follow argument and the coordinates are dropped.
struct RecordingPresenter final : DockTooltipPresenter {
    struct Shown {
        DockTooltipRequest request;
        QUuid owner;
        Rect anchor;
    };
    std::vector<Shown> shows;
    std::vector<QUuid> hides;
    void show(const DockTooltipRequest& request, QWindow*, const QUuid& owner, const std::optional<DockTooltipFollow>&,
              const Rect& anchor, const DesktopCoordinates&) override
    {
        shows.push_back({request, owner, anchor});
    }
    void hide(const QUuid& owner) override { hides.push_back(owner); }
};

// A window with a hosting view at (10, 20) inside it, its reader in place.
struct HostedWindow {
    QWidget top;
    // Declared after the window because it is created as its child. The window deletes it, and the
    // reader made below as well, so neither is deleted by hand.
    QWidget* view = new QWidget(&top);
    std::shared_ptr<DockTooltipHost> host = std::make_shared<DockTooltipHost>();
    HostedWindow()
    {
        top.resize(200, 120);
        view->setGeometry(10, 20, 150, 80);
        // The mark is set before the reader exists, and the window is shown last, when the reader
        // can find the view.
        DockTooltipHostReader::markHostingView(view);
        new DockTooltipHostReader(host, view);
        top.show();
    }
};

} // namespace

TEST(DockTooltip, TheRequestCarriesTheClearanceTimesTheFittingScaleNeverBelowAHundredth)
{
    HostedWindow window;
    ASSERT_EQ(window.host->view, window.view);
    struct Case {
        double fittingScale;
        double clearance;
        double expected;
    };
    // The scale is held at 0.01 or above before it multiplies the clearance: 2 times 54 gives 108,
    // while both 0 and -3 give 24 times 0.01, which is 0.24.
    for (const Case& c : {Case{1, 24, 24}, Case{0.5, 24, 12}, Case{2, 54, 108}, Case{0, 24, 0.24}, Case{-3, 24, 0.24}}) {
        // A new presenter for each case, so exactly one recorded show is expected every time.
        RecordingPresenter presenter;
        DockTooltip tooltip(QStringLiteral("Mail"), DockPosition::left, c.clearance);
        tooltip.presenter = &presenter;
        tooltip.environment = {c.fittingScale, DockSurfaceStyle::tonal, true, window.host};
        ASSERT_TRUE(tooltip.show(QRectF(0, 0, 1, 1)));
        ASSERT_EQ(presenter.shows.size(), 1u);
        const DockTooltipRequest& request = presenter.shows[0].request;
        EXPECT_NEAR(request.clearance, c.expected, 1e-9) << c.fittingScale;
        EXPECT_EQ(request.name, QStringLiteral("Mail"));
        EXPECT_EQ(request.position, DockPosition::left);
        EXPECT_EQ(request.style, DockSurfaceStyle::tonal);
        EXPECT_TRUE(request.dark);
        EXPECT_EQ(presenter.shows[0].owner, tooltip.owner());
    }
}

TEST(DockTooltip, ItsAnchorIsItsFrameInTheHostingViewOnTheScreen)
{
    HostedWindow window;
    RecordingPresenter presenter;
    DockTooltip tooltip(QStringLiteral("Notes"), DockPosition::bottom, 24);
    tooltip.presenter = &presenter;
    tooltip.environment.host = window.host;
    // Sets a known origin for the conversion, so the expected value below can be worked out with
    // the same coordinates.
    window.host->coordinates = [] { return DesktopCoordinates{QPointF(0, 1000)}; };
    ASSERT_TRUE(tooltip.show(QRectF(5, 6, 30, 40)));
    const QPoint origin = window.view->mapToGlobal(QPoint(0, 0));
    // The view sits at (10, 20) in its window, so for a window whose content begins at (x, y) the
    // rectangle starts at (x + 15, y + 26) before it is converted.
    const Rect expected = DesktopCoordinates{QPointF(0, 1000)}.toScreen(QRectF(origin.x() + 5, origin.y() + 6, 30, 40));
    EXPECT_EQ(presenter.shows.at(0).anchor, expected);
}

TEST(DockTooltip, WithoutAHostingViewInAWindowNothingShows)
{
    // Shared by the three blocks below, so the single check at the end covers all of them.
    RecordingPresenter presenter;
    {
        // No host stored at all: a host without a view is read.
        DockTooltip tooltip(QStringLiteral("Mail"), DockPosition::bottom, 24);
        tooltip.presenter = &presenter;
        EXPECT_FALSE(tooltip.show(QRectF(0, 0, 1, 1)));
    }
    {
        // A host whose view is in no window.
        QWidget view;
        auto host = std::make_shared<DockTooltipHost>();
        // Set by hand without a reader, to get a host that has a view although the view was never
        // shown and has no window around it.
        host->view = &view;
        DockTooltip tooltip(QStringLiteral("Mail"), DockPosition::bottom, 24);
        tooltip.presenter = &presenter;
        tooltip.environment.host = host;
        EXPECT_FALSE(tooltip.show(QRectF(0, 0, 1, 1)));
    }
    {
        // A host whose view has gone.
        auto host = std::make_shared<DockTooltipHost>();
        {
            // The window dies at the end of this block while the host lives on through the shared
            // pointer. The host must then hold null and not a dangling view.
            HostedWindow window;
            host = window.host;
        }
        EXPECT_EQ(host->view, nullptr);
        DockTooltip tooltip(QStringLiteral("Mail"), DockPosition::bottom, 24);
        tooltip.presenter = &presenter;
        tooltip.environment.host = host;
        EXPECT_FALSE(tooltip.show(QRectF(0, 0, 1, 1)));
    }
    EXPECT_TRUE(presenter.shows.empty());
}

TEST(DockTooltipHostReader, FindsTheOutermostHostingViewOrElseItsParent)
{
    QWidget top;
    // The chain is top, outer, inner, leaf, with both middle widgets marked. The reader under leaf
    // must pass inner and settle on outer.
    auto* outer = new QWidget(&top);
    auto* inner = new QWidget(outer);
    auto* leaf = new QWidget(inner);
    DockTooltipHostReader::markHostingView(outer);
    DockTooltipHostReader::markHostingView(inner);
    auto marked = std::make_shared<DockTooltipHost>();
    auto* reader = new DockTooltipHostReader(marked, leaf);
    auto plain = std::make_shared<DockTooltipHost>();
    QWidget other;
    auto* otherLeaf = new QWidget(&other);
    // Nothing above this reader is marked, so it falls back on its own parent.
    new DockTooltipHostReader(plain, otherLeaf);
    // Not in a window yet: nothing is found.
    EXPECT_EQ(marked->view, nullptr);
    top.show();
    other.show();
    EXPECT_EQ(marked->view, outer);
    EXPECT_EQ(plain->view, otherLeaf);
    // Moved into another window, it finds that one's host.
    reader->setParent(otherLeaf);
    // The new window has no marked view either, so the fallback applies again and replaces the
    // view found earlier.
    EXPECT_EQ(marked->view, otherLeaf);
    EXPECT_TRUE(reader->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(DockTooltip, GoingAwayAfterAnotherDriverShowedLeavesThatTooltipUp)
{
    HostedWindow window;
    DockTooltipWindow& shared = DockTooltipWindow::shared();
    DockTooltip pointer(QStringLiteral("Safari"), DockPosition::bottom, 24);
    pointer.environment.host = window.host;
    {
        // Lives in a block of its own so that it is destroyed while the other tooltip, declared
        // outside, is still up.
        DockTooltip tile(QStringLiteral("Mail"), DockPosition::bottom, 24);
        tile.environment.host = window.host;
        ASSERT_TRUE(tile.show(QRectF(0, 0, 20, 20)));
        EXPECT_EQ(shared.owner(), tile.owner());
        // Shown while the first tooltip still exists, so the shared window changes owner before
        // the old owner goes away.
        ASSERT_TRUE(pointer.show(QRectF(40, 0, 20, 20)));
    } // the tile's tooltip leaves the tree
    // Lets anything the destruction left for the event loop run first; otherwise a late hide could
    // go unnoticed.
    QCoreApplication::processEvents();
    EXPECT_EQ(shared.owner(), pointer.owner());
    EXPECT_TRUE(shared.isVisible());
    EXPECT_EQ(shared.shown()->name, QStringLiteral("Safari"));
    pointer.hide();
    // The window may take a while to disappear after hide, so the test waits for it.
    QTRY_VERIFY(!shared.isVisible());
}
