/*
 * Drives the press, drag and release logic of a dock tile without a window or a real system drag.
 * The fixture hands the click target callbacks that count what happens, and a drag session that
 * only records its request. A test presses and moves the pointer, then emits the session's signals
 * itself to say where and how the drag ended, and reads the counters and the shared interaction
 * state. Further tests cover the menu host's modifier clicks, the slide-back animation, and the
 * payload that tells dock tiles from other drops.
 */
#include "dock/interaction/DockDragPayload.h"
#include "dock/interaction/ui/DockClickTarget.h"
#include "dock/interaction/ui/DockDragSlideBack.h"
#include "widgets/framework/DockInteractionState.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <type_traits>

using namespace morvick;

namespace {

// A drag the test ends by hand.
class HeldDrag final : public DockDragSession {
public:
    // Takes ownership of the request's data. Holding it here lets a test inspect the payload even
    // after the drag has ended.
    void start(QObject*, const Request& request) override
    {
        data.reset(request.data);
        allowed = request.allowed;
        hotSpot = request.hotSpot;
        pictureSize = request.image.deviceIndependentSize();
        started = true;
    }
    std::unique_ptr<QMimeData> data;
    QPoint hotSpot;
    QSizeF pictureSize;
    Qt::DropActions allowed;
    bool started = false;
};

// The target is the last member and so is destroyed first, while the members its callbacks capture
// through the fixture are still alive.
struct ClickTarget : ::testing::Test {
    // A tile resting at (100, 0, 60, 68) in the window, drawn larger while magnified.
    QRectF resting{100, 0, 60, 68};
    std::optional<QRectF> drawn;
    int opened = 0, toggled = 0, menus = 0, removed = 0, slides = 0;
    QList<bool> dragStates;
    // Becomes null by itself when the session is destroyed, so a test can ask whether a drag
    // exists without owning one.
    QPointer<HeldDrag> drag;
    DockInteractionState interaction;
    QList<DockInsertion> moves;
    std::unique_ptr<DockClickTarget> target;

    ClickTarget()
    {
        DockClickTarget::Place place;
        place.drawnRect = [this] { return drawn; };
        place.restingRect = [this] { return resting; };
        place.presentMenu = [this](QMenu* menu) {
            ++menus;
            delete menu;
        };
        place.slideBack = [this](const QImage&, QPoint, QPointF) { ++slides; };
        place.sessions = [this]() -> std::unique_ptr<DockDragSession> {
            // The pointer is noted before ownership passes to the target; afterwards this is the
            // test's only way to emit the session's signals.
            auto made = std::make_unique<HeldDrag>();
            drag = made.get();
            return made;
        };
        target = std::make_unique<DockClickTarget>(std::move(place));
        // Screen points have y upwards here, so the dock's upper edge is at 80. The distances in
        // the drag tests count from there.
        interaction.setDockScreenFrame(Rect{0, 0, 1000, 80});
        interaction.receiveInsertionDrop = [this](const QList<QUrl>&, const DockInsertion& insertion) {
            moves.append(insertion);
            return true;
        };
        target->update(tile(true));
    }

    // Builds a complete tile whose callbacks feed the fixture's counters. Tests change single
    // fields of the result and pass it to update().
    DockClickTarget::Tile tile(bool supportsWidget)
    {
        DockClickTarget::Tile t;
        t.open = [this] { ++opened; };
        t.toggleWidget = [this] { ++toggled; };
        t.supportsWidget = supportsWidget;
        t.dragURL = QUrl::fromLocalFile(QStringLiteral("/Applications/Notes.app"));
        t.menu = [] { return new QMenu; };
        t.removeFromDock = [this] { ++removed; };
        // Keeps the interaction state in step with the drag, as the payload check compares against
        // its dragged URL. The URL is cleared when the drag ends, so later checks must name it
        // themselves.
        t.dragStateChanged = [this](bool on) {
            dragStates << on;
            interaction.setDragging(on);
            interaction.setDraggedURL(on ? std::optional(QUrl::fromLocalFile(QStringLiteral("/Applications/Notes.app")))
                                         : std::nullopt);
        };
        t.dropInteraction = &interaction;
        // Read when asked, not copied, so a test can change the dock frame after the tile was set.
        t.removalFrame = [this] { return interaction.dockScreenFrame(); };
        return t;
    }

    // A null release means the release happens where the press did. QPointF counts (0, 0) as null,
    // so this helper cannot release at the origin.
    void click(QPointF at, Qt::KeyboardModifiers modifiers = {}, QPointF release = {})
    {
        target->mouseDown(at, modifiers);
        target->mouseUp(release.isNull() ? at : release, modifiers);
    }

    // Moves 6 points, just past the distance that starts a drag. A failed ASSERT leaves only this
    // helper, not the test that called it.
    void startDrag()
    {
        const QPointF at = resting.center();
        target->mouseDown(at, {});
        target->mouseDragged(at + QPointF(6, 0), {});
        ASSERT_TRUE(drag && drag->started);
    }
};

} // namespace

TEST_F(ClickTarget, ClicksOpenOptionTogglesControlShowsTheMenu)
{
    const QPointF inside = resting.center();
    click(inside);
    EXPECT_EQ(opened, 1);
    click(inside, Qt::AltModifier);
    EXPECT_EQ(toggled, 1);
    EXPECT_EQ(opened, 1) << "Option toggles instead of opening";
    click(inside, Qt::ShiftModifier);
    // Meta is the Command key and Control the Control key in this code, as the menu host's checks
    // further down also show.
    click(inside, Qt::MetaModifier);
    EXPECT_EQ(opened, 3) << "Shift and Command open like a plain click";

    target->mouseDown(inside, Qt::ControlModifier);
    EXPECT_EQ(menus, 1) << "the menu shows on the press";
    target->mouseUp(inside, Qt::ControlModifier);
    EXPECT_EQ(opened, 3) << "and the release does nothing";
    // No matching release follows, so this also shows that a right press leaves no state behind
    // that would swallow the next click.
    target->rightMouseDown();
    EXPECT_EQ(menus, 2);
    click(inside);
    EXPECT_EQ(opened, 4) << "a right click leaves the next click working";

    target->update(tile(false));
    click(inside, Qt::AltModifier);
    EXPECT_EQ(toggled, 1);
    EXPECT_EQ(opened, 4) << "Option on a tile without a widget does nothing";
}

TEST_F(ClickTarget, ReleasesCountInsideTheDrawnTile)
{
    // The press is at (130, 34) and the resting tile spans x from 100 to 160, so 500 lies well
    // outside.
    click(resting.center(), {}, QPointF(500, 30));
    EXPECT_EQ(opened, 0) << "released outside";
    target->mouseUp(resting.center(), {});
    EXPECT_EQ(opened, 0) << "a release without a press";

    // Magnified, a release on the enlarged icon above the resting tile opens it.
    drawn = QRectF(85, -68, 90, 136);
    // y runs downwards in the window: -40 is above the resting tile, which starts at 0, but inside
    // the drawn one, which starts at -68.
    click(QPointF(130, -40));
    EXPECT_EQ(opened, 1);

    // New callbacks between press and release: the release calls the new one.
    int later = 0;
    target->mouseDown(resting.center(), {});
    DockClickTarget::Tile replaced = tile(true);
    replaced.open = [&later] { ++later; };
    // Updating must not drop the press in progress, or the release below would open nothing.
    target->update(replaced);
    target->mouseUp(resting.center(), {});
    EXPECT_EQ(later, 1);
    EXPECT_EQ(opened, 1);
}

TEST_F(ClickTarget, DragsStartAfterFivePoints)
{
    const QPointF at = resting.center();
    target->mouseDown(at, {});
    // The offset (3, 4) has length 5, and (3.01, 4) about 5.006, so the distance must exceed five,
    // not just reach it.
    target->mouseDragged(at + QPointF(3, 4), {});
    EXPECT_FALSE(drag) << "exactly five points is no drag";
    target->mouseDragged(at + QPointF(3.01, 4), {});
    ASSERT_TRUE(drag);
    EXPECT_EQ(dragStates, QList<bool>{true});
    EXPECT_TRUE(DockDragPayload::isFromDock(drag->data.get(), interaction.draggedURL()));
    EXPECT_EQ(drag->allowed, Qt::CopyAction | Qt::LinkAction) << "other programs are never offered a move";
    target->mouseUp(at, {});
    EXPECT_EQ(opened, 0) << "a release after a drag opens nothing";
    // Grabbed in the middle of the tile.
    EXPECT_DOUBLE_EQ(DockClickTarget::dragGrabFraction(), 0.5);
    // Ends the first drag as accepted elsewhere, so the presses below start from rest.
    emit drag->ended(Point{500, 40}, Qt::MoveAction, false);

    // Option or Control never drag; neither does a tile without a URL.
    drag = nullptr;
    for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::AltModifier), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        target->mouseDown(at, modifiers);
        target->mouseDragged(at + QPointF(20, 0), modifiers);
    }
    DockClickTarget::Tile fixed = tile(true);
    // An empty drag URL marks a tile that cannot be dragged, however far the pointer moves.
    fixed.dragURL.reset();
    target->update(fixed);
    target->mouseDown(at, {});
    target->mouseDragged(at + QPointF(20, 0), {});
    EXPECT_FALSE(drag);
}

TEST_F(ClickTarget, GrabFractionsAlongTheDock)
{
    const QRectF reference(100, 200, 60, 80);
    // A bottom dock measures along x: (159 - 100) / 60. A left or right dock measures along y from
    // the top: (201 - 200) / 80.
    EXPECT_NEAR(DockClickTarget::grabFraction(QPointF(159, 240), reference, DockPosition::bottom), 59.0 / 60, 1e-12);
    EXPECT_NEAR(DockClickTarget::grabFraction(QPointF(130, 201), reference, DockPosition::left), 1.0 / 80, 1e-12);
    // Points beyond the reference are clamped: 400 lies past its right end and gives 1, while y =
    // 100 lies before its start and gives 0.
    EXPECT_EQ(DockClickTarget::grabFraction(QPointF(400, 240), reference, DockPosition::bottom), 1);
    EXPECT_EQ(DockClickTarget::grabFraction(QPointF(130, 100), reference, DockPosition::right), 0);
}

TEST_F(ClickTarget, AGrabOnTheEnlargedIconCountsWhereItLiesOnThePicture)
{
    // Drawn twice as large around the same bottom midpoint: a press near the
    // picture's right end lies beyond the resting tile, yet is its right end.
    drawn = QRectF(70, -68, 120, 136);
    // The drawn tile spans x from 70 to 190, so 184 gives 114 / 120 = 0.95 and 76 gives 6 / 120 =
    // 0.05. Measured on the resting tile, 184 would be clamped to 1.
    for (const auto& [x, fraction] : {std::pair{184.0, 0.95}, std::pair{76.0, 0.05}, std::pair{130.0, 0.5}}) {
        const QPointF at(x, 20);
        target->mouseDown(at, {});
        target->mouseDragged(at + QPointF(0, -10), {});
        ASSERT_TRUE(drag);
        EXPECT_NEAR(DockClickTarget::dragGrabFraction(), fraction, 1e-9) << x;
        emit drag->ended(Point{500, 40}, Qt::MoveAction, false);
        // Each round must see its own session, not the one that just ended.
        drag = nullptr;
    }
    // The picture the pointer carries is held by that same point.
    DockClickTarget::Tile pictured = tile(true);
    QImage icon(64, 64, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::red);
    pictured.dragImage = icon;
    target->update(pictured);
    const QPointF at(184, 20);
    target->mouseDown(at, {});
    target->mouseDragged(at + QPointF(0, -10), {});
    ASSERT_TRUE(drag);
    // The picture is 60 points wide, although the icon has 64 pixels, so the hot spot has to be
    // scaled to it.
    ASSERT_EQ(drag->pictureSize, QSizeF(60, 60));
    EXPECT_NEAR(drag->hotSpot.x(), 0.95 * 60, 1.5);
    // The press is 88 / 136 down the drawn tile, or 44 points down the resting height of 68. Less
    // 4, half of what that height exceeds the picture by, the hot spot is at y = 40. The tolerance
    // allows for whole-number points.
    EXPECT_NEAR(drag->hotSpot.y(), (20.0 + 68) / 136 * 68 - 4, 1.5);
    emit drag->ended(Point{500, 40}, Qt::MoveAction, false);
}

// The end point, the action, the cancel flag and a shown insertion together decide the outcome.
// Moves are counted by the interaction's drop callback, removals by the tile's own.
TEST_F(ClickTarget, ADragEndingWithoutADropMovesRemovesOrSlidesBack)
{
    const DockInsertion shown{QStringLiteral("com.apple.mail"), false, DockInsertion::Section::applications};
    struct Case {
        Point end;
        bool cancelled;
        Qt::DropAction action;
        bool insertion;
        int moves, removals;
    };
    const Case cases[] = {
        {{500, 80 + 56}, false, Qt::IgnoreAction, true, 1, 0},  // within 56 points: lands at the insertion
        {{500, 80 + 57}, false, Qt::IgnoreAction, true, 0, 1},  // 57 points away: removed
        {{500, 300}, true, Qt::IgnoreAction, true, 0, 0},       // Escape: slides back, stays
        {{500, 40}, false, Qt::IgnoreAction, false, 0, 0},      // near, no insertion: nothing
        {{500, 300}, false, Qt::MoveAction, true, 0, 0},        // another view took it
    };
    for (const Case& c : cases) {
        moves.clear();
        removed = 0;
        dragStates.clear();
        // An insertion left over from the previous case would turn a "nothing" outcome into a
        // move.
        interaction.setInsertion(std::nullopt);
        startDrag();
        if (c.insertion)
            interaction.updateInsertion(shown, Point{});
        // Asked before the end is signalled, while the drag still runs. It takes only a point and
        // cannot know of a cancel; among these cases just the fourth, near the dock with no
        // insertion, gives true.
        EXPECT_EQ(target->slidesBackAt(c.end), !c.insertion && !c.cancelled && c.end.y <= 80 + 56)
            << "no slide-back while an insertion shows";
        emit drag->ended(c.end, c.action, c.cancelled);
        EXPECT_EQ(moves.size(), c.moves) << c.end.y << (c.cancelled ? " cancelled" : "");
        EXPECT_EQ(removed, c.removals) << c.end.y;
        EXPECT_EQ(dragStates, (QList<bool>{true, false}));
        EXPECT_FALSE(interaction.isDragging());
        // The URL is written out because the interaction has already cleared its own; comparing
        // with that would pass for the wrong reason.
        EXPECT_FALSE(DockDragPayload::isFromDock(drag->data.get(), QUrl::fromLocalFile("/Applications/Notes.app")))
            << "the payload no longer counts once the drag ended";
    }

    // Without a dock frame: the move is committed wherever it ends, never removed.
    interaction.setDockScreenFrame(Rect{});
    moves.clear();
    removed = 0;
    startDrag();
    interaction.updateInsertion(shown, Point{});
    emit drag->ended(Point{5000, 5000}, Qt::IgnoreAction, false);
    EXPECT_EQ(moves.size(), 1);
    EXPECT_EQ(removed, 0);
}

// Counts slide-backs for the ways a drag can end. A cancel wins over the distance: at y = 300 a
// plain release glides nowhere, but Escape at the same point does.
TEST_F(ClickTarget, ADragLetGoWithoutADropGlidesBackAsItsLastMoveDecided)
{
    const DockInsertion shown{QStringLiteral("com.apple.mail"), false, DockInsertion::Section::applications};
    struct Case {
        Point end;
        bool cancelled;
        Qt::DropAction action;
        bool insertion;
        int slides;
    };
    const Case cases[] = {
        {{500, 40}, false, Qt::IgnoreAction, false, 1}, // near the dock, no insertion: back where it was
        {{500, 300}, false, Qt::IgnoreAction, false, 0}, // far away: it leaves the dock
        {{500, 300}, true, Qt::IgnoreAction, false, 1}, // Escape: back
        {{500, 40}, false, Qt::IgnoreAction, true, 0},  // it lands at the insertion
        {{500, 300}, false, Qt::MoveAction, false, 0},  // another view took it
    };
    for (const Case& c : cases) {
        slides = 0;
        interaction.setInsertion(std::nullopt);
        startDrag();
        if (c.insertion)
            interaction.updateInsertion(shown, Point{});
        // The last move comes before the end, as in a real drag, so the target has a position from
        // which to decide.
        emit drag->moved(c.end);
        emit drag->ended(c.end, c.action, c.cancelled);
        EXPECT_EQ(slides, c.slides) << c.end.y << (c.cancelled ? " cancelled" : "");
    }
}

TEST(DockDragSlideBack, GlidesInAWindowOfItsOwnAndGoesAway)
{
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    // The count of running slides is static and goes up at once, without waiting for the event
    // loop.
    DockDragSlideBack::play(image, QPoint(300, 500), QPoint(100, 560));
    EXPECT_EQ(DockDragSlideBack::playing(), 1);
    DockDragSlideBack::play(QImage(), QPoint(), QPoint());
    EXPECT_EQ(DockDragSlideBack::playing(), 1) << "nothing to show, nothing glides";
    // Waits with the event loop running, which the animation needs in order to finish; it gives up
    // after five seconds.
    QTRY_COMPARE_WITH_TIMEOUT(DockDragSlideBack::playing(), 0, 5000);
}

TEST_F(ClickTarget, DropsOntoTheTile)
{
    QList<QPair<QList<QUrl>, std::optional<QPointF>>> previews;
    DockClickTarget::Tile t = tile(true);
    // Records each preview call with its point. No URLs, or no point, stand for a cleared preview.
    t.previewDrop = [&previews](const QList<QUrl>& urls, std::optional<QPointF> at) { previews.append({urls, at}); };
    t.acceptsDrop = [](const QList<QUrl>& urls, bool) { return !urls.isEmpty(); };
    QList<Qt::DropAction> received;
    t.receiveOperationDrop = [&received](const QList<QUrl>&, bool, QPointF, Qt::DropAction action) {
        received << action;
        return true;
    };
    target->update(t);
    const QList<QUrl> urls = {QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"))};
    EXPECT_EQ(target->dragUpdate(urls, false, QPointF(10, 10), Qt::MoveAction), Qt::MoveAction)
        << "a copy-preferring tile gets move when only move is allowed";
    EXPECT_EQ(target->dragUpdate(urls, false, QPointF(10, 10), Qt::LinkAction), Qt::LinkAction);
    // The second argument marks a drag that comes from the dock itself; with it, move wins even
    // though copy is offered too.
    EXPECT_EQ(target->dragUpdate(urls, true, QPointF(10, 10), Qt::CopyAction | Qt::MoveAction), Qt::MoveAction)
        << "a dock tile moves whatever the tile prefers";
    EXPECT_EQ(previews.last().second, QPointF(10, 10));
    // No action is passed here. The target settles it itself, and the callback receives the same
    // move that the update announced.
    EXPECT_TRUE(target->performDrop(urls, true, QPointF(10, 10)));
    EXPECT_EQ(received, QList<Qt::DropAction>{Qt::MoveAction});
    EXPECT_TRUE(previews.last().first.isEmpty()) << "the preview clears after the drop";
    // With no URLs the tile's acceptsDrop says no; the answer is then IgnoreAction, and the
    // preview loses its point.
    EXPECT_EQ(target->dragUpdate({}, false, QPointF(1, 1), Qt::CopyAction), Qt::IgnoreAction) << "refused";
    EXPECT_FALSE(previews.last().second);
}

// Each case is one press and release with the same modifiers. The return values say whether the
// host took the event or left it to others.
TEST(DockTileMenuHost, CommandOpensOptionToggles)
{
    DockTileMenuHost host;
    int toggled = 0, opened = 0;
    host.toggleWidget = [&toggled] { ++toggled; };
    host.openApplication = [&opened] { ++opened; };
    struct Case {
        Qt::KeyboardModifiers modifiers;
        bool releasedInside;
        int toggles, opens;
        bool taken;
    };
    // Option takes its release even outside the tile, Command only inside it. With both held
    // Option wins, so the application does not open.
    const Case cases[] = {
        {Qt::MetaModifier, true, 0, 1, true},                  // Command opens the application
        {Qt::AltModifier, true, 1, 0, true},                   // only Option toggles the widget
        {Qt::AltModifier | Qt::MetaModifier, true, 1, 0, true}, // both act as Option
        {Qt::AltModifier, false, 0, 0, true},                  // released outside: nothing, still swallowed
        {Qt::MetaModifier, false, 0, 0, false},
        {Qt::NoModifier, true, 0, 0, false},                   // a plain click is the click target's
    };
    for (const Case& c : cases) {
        toggled = opened = 0;
        // Any of the modifiers used here makes the host take the press, even where it later leaves
        // the release alone.
        EXPECT_EQ(host.mouseDown(c.modifiers, true), c.modifiers != Qt::NoModifier);
        EXPECT_EQ(host.mouseUp(c.modifiers, c.releasedInside), c.taken);
        EXPECT_EQ(toggled, c.toggles) << int(c.modifiers);
        EXPECT_EQ(opened, c.opens) << int(c.modifiers);
    }
    EXPECT_TRUE(DockTileMenuHost::command(Qt::MetaModifier));
    EXPECT_TRUE(DockTileMenuHost::option(Qt::AltModifier));
    EXPECT_TRUE(DockTileMenuHost::control(Qt::ControlModifier));
}

TEST(DockDragPayload, ReadsDropsInOneOrder)
{
    const QUrl spacer(QStringLiteral("morvick-spacer://small/S1"));
    const QUrl file = QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"));
    const QUrl page(QStringLiteral("https://example.com/page"));
    struct Case {
        QList<QUrl> urls;
        bool internal;
        QList<QUrl> read;
    };
    // Web addresses need the http or https scheme and a host, so ftp and a host-less https are
    // dropped. One file is enough to push out the pages beside it.
    const Case cases[] = {
        {{file, QUrl::fromLocalFile("/tmp/b.txt")}, false, {file, QUrl::fromLocalFile("/tmp/b.txt")}},
        {{page}, false, {page}},
        {{QUrl(QStringLiteral("HTTP://example.com"))}, false, {QUrl(QStringLiteral("HTTP://example.com"))}},
        {{QUrl(QStringLiteral("ftp://example.com/x"))}, false, {}},
        {{QUrl(QStringLiteral("https:///nohost"))}, false, {}},
        {{spacer}, false, {}},           // spacers move only inside the dock
        {{spacer}, true, {spacer}},
        {{page, file}, false, {file}},   // files first
        {{QUrl(QStringLiteral("relative/path"))}, false, {}},
    };
    for (const Case& c : cases) {
        QMimeData data;
        data.setUrls(c.urls);
        EXPECT_EQ(DockDragPayload::readDroppedURLs(&data, c.internal), c.read);
    }
    // Unlike the reading of a drop above, this keeps a file and a page side by side, in the order
    // given.
    EXPECT_EQ(DockDragPayload::urlsFromPasteboardObjects({QVariant(file), QVariant(page)}), (QList<QUrl>{file, page}));
    EXPECT_TRUE(DockDragPayload::urlsFromPasteboardObjects({QVariant(file), QVariant(QStringLiteral("text"))}).isEmpty())
        << "one object that is no URL spoils them all";
    EXPECT_EQ(DockDragPayload::dropTypes().last(), "com.morvick.dock-item");
}

TEST(DockDragPayload, ATileThroughASymbolicLinkCarriesItsResolvedPath)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("Real/Notes.app")));
    // Link points to the directory Real, so the same application can be reached by two paths.
    ASSERT_TRUE(QFile::link(root.path() + QStringLiteral("/Real"), root.path() + QStringLiteral("/Link")));
    const QUrl linked = QUrl::fromLocalFile(root.path() + QStringLiteral("/Link/Notes.app"));
    std::unique_ptr<QMimeData> data(DockDragPayload::make(linked));
    // The expected path starts from the canonical root, because the temporary directory may itself
    // lie behind a symbolic link, as it does on macOS.
    EXPECT_EQ(QString::fromUtf8(data->data(QString::fromLatin1(DockDragPayload::mimeType))),
              QDir(root.path()).canonicalPath() + QStringLiteral("/Real/Notes.app"));
    EXPECT_EQ(data->urls(), QList<QUrl>{linked}) << "the plain URL as it was dragged";
    // The payload was made directly, without a click target around it, so the test ends it itself.
    DockDragPayload::finish();
}

// Checked by the compiler: a target cannot exist without its Place, nor be copied together with a
// press or drag in progress.
static_assert(!std::is_default_constructible_v<DockClickTarget>);
static_assert(!std::is_copy_constructible_v<DockClickTarget>);
