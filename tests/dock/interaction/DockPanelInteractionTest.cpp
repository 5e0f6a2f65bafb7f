/*
 * Runs the whole dock panel over a simulated desktop and store, with real mouse and key events
 * sent to its window. Events pass through the panel to the dock view, which magnifies tiles, opens
 * menus, fans and cards, and records drags in the shared interaction state. The tests then read
 * the outcome from the view, the store, the tooltip and the simulated workspace. Time has two
 * hand-driven sources: frame clocks for animation and a scheduler for delayed work. Some tests
 * also wait in real time, where the panel notices by itself that the pointer has gone. The tooltip
 * and the fan controller are shared by all tests in the process, so each test must allow for what
 * an earlier one left.
 */
#include "SimDragSession.h"

#include "dock/interaction/DockMagnifier.h"
#include "dock/interaction/ui/DockAppFan.h"
#include "dock/interaction/ui/DockTooltipWindow.h"
#include "dock/interaction/ui/FolderStackView.h"
#include "dock/model/DockStoreTestWorld.h"
#include "dock/view/DockView.h"
#include "dock/window/DockHoverRouter.h"
#include "dock/view/DockIconBitmaps.h"
#include "dock/window/ui/DockPanelWidget.h"
#include "platform/KeyboardFocusBroker.h"
#include "platform/WindowTranslucency.h"
#include "platform/sim/SimPanelWindows.h"
#include "widgets/framework/DockCardEvents.h"
#include "widgets/framework/DockInteractionState.h"
#include "widgets/framework/ui/DockCardAnchor.h"

#include <QAction>
#include <QApplication>
#include <QBackingStore>
#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using namespace morvick;
using namespace morvick::test;

namespace {

// A dock panel at the bottom of an 800 × 600 screen, hosting the dock view
// over a simulated store, driven by mouse events sent to its window as the
// window system sends them.
struct DockPanel : ::testing::Test {
    DockStoreTestWorld world;
    SimPanelWindows panelWindows;
    KeyboardFocusBroker broker;
    DockInteractionState interaction;
    DockHoverRouter hover;
    // The panel's parts own their clocks, and any of them may go during a test, so `tick` skips
    // pointers that have become null.
    QList<QPointer<ManualFrameClock>> clocks;
    std::unique_ptr<DockPanelWidget> panel;
    QUrl mail, notes, safari;
    QString folderPath;
    std::optional<DockAppFolder> folder;
    int settingsShown = 0;
    DockCardEvents cardEvents;
    int reliefs = 0;

    // Desktop coordinates run upwards from the bottom of the screen and Qt's run downwards from
    // the top, so desktop y = 0 lies at Qt y = 600.
    static DesktopCoordinates coordinates() { return DesktopCoordinates{QPointF(0, 600)}; }

    DockPanel()
    {
        // Away from the dock: a pointer left over it by an earlier test would
        // start a hover as the panel appears.
        QCursor::setPos(QPoint(400, 100));
        mail = world.install(QStringLiteral("com.apple.mail"), QStringLiteral("Mail"));
        notes = world.install(QStringLiteral("com.apple.Notes"), QStringLiteral("Notes"));
        safari = world.install(QStringLiteral("com.apple.Safari"), QStringLiteral("Safari"));
        world.pin({mail, notes, safari});
        // Mail alone is running at the start. The spring-loading test relies on Notes being pinned
        // but not running.
        world.desktop.launch(QStringLiteral("com.apple.mail"));
        folderPath = world.desktop.homeFolder() + QStringLiteral("/Projects");
        QDir().mkpath(folderPath);
        world.file(QStringLiteral("Projects/Plan.txt"));
        DockStore& store = world.makeStore();
        store.addShortcuts({QUrl::fromLocalFile(folderPath)});
        // Safari comes first, so entry 0 of the fan is Safari and not Notes.
        folder = store.createAppFolder(QStringLiteral("Work"), {safari, notes});
        DockPreferences preferences = store.preferences();
        // At a scale of 2, a 48-point tile right under the pointer is drawn 96 points wide.
        preferences.magnificationScale = 2;
        store.setPreferences(preferences);

        DockViewHosting hosting;
        hosting.store = &store;
        hosting.scheduler = &world.scheduler;
        hosting.images = &world.platform.images();
        hosting.appearance = &world.platform.appearance();
        hosting.showSettings = [this] { ++settingsShown; };
        hosting.workspace = &world.platform.workspace();
        cardEvents.relieveMemory = [this] { ++reliefs; };
        hosting.cardEvents = &cardEvents;
        hosting.dragSessions = [] { return std::make_unique<SimDragSession>(&DockPanel::coordinates); };
        panel = std::make_unique<DockPanelWidget>(DockPanelWidget::Dependencies{
            &DockPanel::coordinates,
            [this]() -> std::unique_ptr<FrameClock> {
                auto made = std::make_unique<ManualFrameClock>();
                // The clock is noted before it is handed over, since this is the test's way to
                // reach it afterwards.
                clocks << QPointer<ManualFrameClock>(made.get());
                return made;
            },
            panelWindows, broker, hosting});
        // The store's answer is passed back, so a refused drop is reported as refused to the
        // interaction state.
        interaction.receiveInsertionDrop = [this](const QList<QUrl>& urls, const DockInsertion& insertion) {
            return world.store->insertItems(urls, insertion);
        };
        // Connected before the panel gets its frame and content, so the interaction state hears of
        // the first surface frame as well.
        QObject::connect(panel.get(), &DockPanelWindow::surfaceFrameChanged,
                         [this](const Rect& frame) { interaction.setDockScreenFrame(frame); });
        panel->setInteractionState(&interaction);
        panel->setHoverRouter(&hover);
        // The panel takes the lowest 200 points of the screen, so its window's top edge is at Qt y
        // = 400.
        panel->setFrame(Rect{0, 0, 800, 200});
        panel->setContent(DockPanelContent{48, DockPosition::bottom, 1, 1, Size{600, 64}, false}, false);
        panel->orderFront();
        QCoreApplication::processEvents();
    }

    ~DockPanel() override
    {
        // An open menu and the shared fan would outlive the fixture, so they are closed while the
        // panel they belong to still exists.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        DockAppFanController::shared().closeImmediately(false);
        panel.reset();
        QCoreApplication::processEvents();
    }

    QWindow* window() const { return panel->widget()->windowHandle(); }
    DockView& view() const { return *panel->view(); }
    const DockTileNode& tile(const QString& key) const
    {
        const DockTileNode* node = view().node(key);
        EXPECT_TRUE(node) << key.toStdString();
        return *node;
    }
    // The centre of the tile at rest. A magnified tile is drawn elsewhere, which is what
    // `drawnFrame` tells.
    QPoint centre(const QString& key) const { return tile(key).frame.center().toPoint(); }

    // Plays frames of 1/60 s: 30 of them are half a second, enough for a wave to build up, and 60
    // are a second, enough for it to fade.
    void tick(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            for (const auto& clock : std::as_const(clocks))
                if (clock)
                    clock->tick(1.0 / 60);
    }
    // Without animations a wave has its full size as soon as the pointer has moved, so tests that
    // call this need no ticks before they measure it.
    void withoutAnimations()
    {
        DockPreferences preferences = world.store->preferences();
        preferences.animationsEnabled = false;
        world.store->setPreferences(preferences);
    }
    // The window system moves the pointer, then sends the event.
    void moveTo(QPoint at)
    {
        QCursor::setPos(window()->mapToGlobal(at));
        QTest::mouseMove(window(), at);
    }
    void click(QPoint at, Qt::KeyboardModifiers modifiers = {}, Qt::MouseButton button = Qt::LeftButton)
    {
        QCursor::setPos(window()->mapToGlobal(at));
        QTest::mouseClick(window(), button, modifiers, at);
        // A click may leave work with the scheduler; running what is due lets the caller check the
        // outcome right away.
        world.scheduler.runDue();
    }
    // Separators are listed as a dash. The list is empty when no popup is open or the open one is
    // not a menu.
    QStringList popupTitles() const
    {
        QStringList titles;
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            for (QAction* action : menu->actions())
                titles << (action->isSeparator() ? QStringLiteral("—") : action->text());
        return titles;
    }
};

} // namespace

TEST_F(DockPanel, HoverMagnifiesUnderThePointerAndTheTooltipFollows)
{
    const QString notesKey = QStringLiteral("app:com.apple.Notes");
    moveTo(centre(notesKey));
    tick(30);
    EXPECT_NEAR(tile(notesKey).scale, 2, 0.01);
    EXPECT_GT(tile(QStringLiteral("app:com.apple.mail")).scale, 1);
    EXPECT_DOUBLE_EQ(tile(notesKey).frame.width(), 48) << "the layout stays at rest";

    DockTooltipWindow& tooltip = DockTooltipWindow::shared();
    ASSERT_TRUE(tooltip.isVisible());
    EXPECT_EQ(tooltip.owner(), view().pointer().owner);
    EXPECT_EQ(tooltip.shown()->name, "Notes");
    // It rides the tile: 24 points above the tile's resting top, plus its growth.
    const Rect resting = coordinates().toScreen(QRectF(tile(notesKey).frame.translated(0, 400)));
    ASSERT_TRUE(tooltip.labelFrame());
    // In desktop coordinates minY is the label's lower edge. At scale 2 it lies 24 + 48 × (2 − 1)
    // = 72 points above the resting tile's top.
    EXPECT_NEAR(tooltip.labelFrame()->minY(), resting.maxY() + 24 + 48 * (tile(notesKey).scale - 1), 1);
    EXPECT_NEAR(tooltip.labelFrame()->midX(), resting.midX() + tile(notesKey).offset, 1);

    // The next tile takes the tooltip.
    moveTo(centre(QStringLiteral("app:com.apple.Safari")));
    tick(30);
    EXPECT_EQ(tooltip.shown()->name, "Safari");

    // Leaving the dock: the tooltip goes, the wave fades and the tiles rest.
    QTest::mouseMove(window(), QPoint(400, 5));
    // The cursor is moved and the Leave sent by hand, and the router is told that the hover ended,
    // so the test does not depend on the window system for any of these.
    QCursor::setPos(window()->mapToGlobal(QPoint(400, -100)));
    QEvent leaving(QEvent::Leave);
    QCoreApplication::sendEvent(window(), &leaving);
    QCoreApplication::processEvents();
    hover.send(HoverPhase::ended());
    QCoreApplication::processEvents();
    EXPECT_FALSE(tooltip.isVisible());
    tick(60);
    EXPECT_DOUBLE_EQ(tile(notesKey).scale, 1);
}

// The tooltip's label wears the system style's tile fill whatever style the
// dock asking for it wears.
TEST_F(DockPanel, TheTooltipLabelTakesTheSystemTileFill)
{
    const QString notesKey = QStringLiteral("app:com.apple.Notes");
    for (const DockSurfaceStyle style : allDockSurfaceStyles) {
        SCOPED_TRACE(int(style));
        DockPreferences preferences = world.store->preferences();
        preferences.dockSurfaceStyle = style;
        world.store->setPreferences(preferences);
        // Onto another tile and back: the label is asked for afresh.
        moveTo(centre(QStringLiteral("app:com.apple.Safari")));
        tick(30);
        moveTo(centre(notesKey));
        tick(30);
        DockTooltipWindow& tooltip = DockTooltipWindow::shared();
        ASSERT_TRUE(tooltip.isVisible());
        ASSERT_EQ(tooltip.shown()->style, style);
        ASSERT_TRUE(tooltip.labelFrame());
        const QImage shot = tooltip.grab().toImage();
        // The label's frame is in desktop coordinates and the picture starts at the tooltip
        // window's corner, so the frame is turned into Qt's coordinates and the corner is taken
        // off.
        const QRectF label = coordinates().toQt(*tooltip.labelFrame()).translated(-QPointF(tooltip.geometry().topLeft()));
        // A point just inside the label's left edge at half its height, meant to hit the fill and
        // not the text.
        const QColor pixel = shot.pixelColor(QPointF(label.left() + 5, label.center().y()).toPoint());
        const QColor expected = DockTooltipWindow::labelFill(tooltip.shown()->dark);
        // The tolerance of 2 leaves room for rounding when translucent colours are stored and read
        // back.
        EXPECT_NEAR(pixel.red(), expected.red(), 2);
        EXPECT_NEAR(pixel.green(), expected.green(), 2);
        EXPECT_NEAR(pixel.blue(), expected.blue(), 2);
        EXPECT_NEAR(pixel.alpha(), expected.alpha(), 2);
    }
}

// Sweeping back and forth along the dock draws each tile's label once; a
// change of light or dark draws it anew, in the new fill.
TEST_F(DockPanel, ASweepDrawsEachLabelOnceUntilItsLookChanges)
{
    DockTooltipWindow& tooltip = DockTooltipWindow::shared();
    const QString names[] = {QStringLiteral("app:com.apple.Notes"), QStringLiteral("app:com.apple.Safari")};
    const auto sweep = [&] {
        // Several passes, so that each label is asked for again after the other one has replaced
        // it.
        for (int pass = 0; pass < 3; ++pass) {
            for (const QString& key : names) {
                moveTo(centre(key));
                tick(10);
                // Painted at once, as the window system would ask.
                tooltip.grab();
            }
        }
    };
    const auto labelPixel = [&] {
        const QImage shot = tooltip.grab().toImage();
        const QRectF label = coordinates().toQt(*tooltip.labelFrame()).translated(-QPointF(tooltip.geometry().topLeft()));
        return shot.pixelColor(QPointF(label.left() + 5, label.center().y()).toPoint());
    };
    sweep();
    // Counted after a first sweep, because the shared tooltip may have drawn labels for earlier
    // tests too.
    const int drawn = tooltip.labelDrawings();
    sweep();
    EXPECT_EQ(tooltip.labelDrawings(), drawn) << "both labels were kept";
    ASSERT_TRUE(tooltip.isVisible());
    ASSERT_TRUE(tooltip.labelFrame());

    // Dark and then light: whichever look was set at the start, at least one of the two rounds
    // changes it.
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppearanceSettings appearance = world.desktop.appearance();
        appearance.dark = dark;
        world.desktop.setAppearance(appearance);
        // The new appearance has to reach the view before the sweep, or the labels would still be
        // asked for in the old look.
        QCoreApplication::processEvents();
        sweep();
        ASSERT_EQ(tooltip.shown()->dark, dark);
        const QColor pixel = labelPixel();
        const QColor expected = DockTooltipWindow::labelFill(dark);
        EXPECT_NEAR(pixel.red(), expected.red(), 2);
        EXPECT_NEAR(pixel.alpha(), expected.alpha(), 2);
    }
    EXPECT_GT(tooltip.labelDrawings(), drawn);
}

// A pointer that swept the dock and left: once the dock has rested a moment,
// the labels and magnified faces the sweep made go and memory relief is
// asked for; the next sweep makes them again.
TEST_F(DockPanel, AfterAHoverTheRestingDockLetsGoOfItsLabelsAndFaces)
{
    DockTooltipWindow& tooltip = DockTooltipWindow::shared();
    const QString names[] = {QStringLiteral("app:com.apple.Notes"), QStringLiteral("app:com.apple.Safari")};
    const auto sweep = [&] {
        for (const QString& key : names) {
            moveTo(centre(key));
            tick(10);
            tooltip.grab();
        }
    };
    const auto leave = [&] {
        QTest::mouseMove(window(), QPoint(400, 5));
        QCursor::setPos(window()->mapToGlobal(QPoint(400, -100)));
        QEvent leaving(QEvent::Leave);
        QCoreApplication::sendEvent(window(), &leaving);
        hover.send(HoverPhase::ended());
        QCoreApplication::processEvents();
        tick(60);
    };
    // The size of the cache before any hover. Releasing must bring it back to this value, which
    // need not be zero.
    const qint64 idle = DockIconBitmaps::faceCacheBytes();
    sweep();
    const int labels = tooltip.labelDrawings();
    const quint64 cut = DockIconBitmaps::facesCut();
    ASSERT_GT(DockIconBitmaps::faceCacheBytes(), idle);
    leave();
    ASSERT_FALSE(tooltip.isVisible());
    ASSERT_DOUBLE_EQ(tile(names[0]).scale, 1);
    // The wave has faded and the tooltip is gone, but the release waits for its own delay on the
    // scheduler, which has not been advanced yet.
    EXPECT_EQ(reliefs, 0);

    world.scheduler.advance(DockView::hoverReleaseDelay + 0.1);
    EXPECT_EQ(DockIconBitmaps::faceCacheBytes(), idle);
    EXPECT_EQ(reliefs, 1);

    sweep();
    EXPECT_GT(tooltip.labelDrawings(), labels) << "the labels are drawn again";
    EXPECT_GT(DockIconBitmaps::facesCut(), cut) << "and the faces cut again";
    EXPECT_EQ(tooltip.shown()->name, "Safari");
    leave();

    // Without magnification, the labels go all the same.
    DockPreferences preferences = world.store->preferences();
    preferences.magnification = false;
    world.store->setPreferences(preferences);
    QCoreApplication::processEvents();
    // Lets the release that the last `leave` started run out first. Otherwise its relief would be
    // counted in the round below and the +1 would not hold.
    world.scheduler.advance(DockView::hoverReleaseDelay + 0.1);
    const int relieved = reliefs;
    sweep();
    const int plain = tooltip.labelDrawings();
    ASSERT_TRUE(tooltip.isVisible());
    leave();
    world.scheduler.advance(DockView::hoverReleaseDelay + 0.1);
    EXPECT_EQ(reliefs, relieved + 1);
    sweep();
    EXPECT_GT(tooltip.labelDrawings(), plain) << "the labels are drawn again";
    leave();
}

// As the wave moves, the label goes straight into the tooltip's window, as
// the window would paint it, and the blur behind it follows.
TEST_F(DockPanel, TheRidingLabelIsDrawnStraightIntoItsWindowAndItsBlurFollows)
{
    QList<QList<QRect>> blurred;
    // The callback holds a reference to the local list, so it must be removed from the shared
    // object before this test returns; the last line does that.
    WindowTranslucency::shared().setBlurRequest([&](QWindow*, const QList<QRect>& region) { blurred << region; });
    const QString notesKey = QStringLiteral("app:com.apple.Notes");
    // 14 points left of the centre, and the later move goes to 14 points right of it. Both lie
    // within the 48-point tile, so the same label rides along and is not replaced.
    const QPoint start = centre(notesKey) - QPoint(14, 0);
    moveTo(start);
    tick(30);
    DockTooltipWindow& tooltip = DockTooltipWindow::shared();
    ASSERT_TRUE(tooltip.isVisible());
    QCoreApplication::processEvents();
    ASSERT_TRUE(tooltip.labelFrame());
    // The cast below is valid only if the window paints into an image in memory, so this is
    // checked first.
    ASSERT_EQ(tooltip.backingStore()->paintDevice()->devType(), int(QInternal::Image));
    const auto pixels = [&] { return static_cast<const QImage*>(tooltip.backingStore()->paintDevice())->copy(); };
    // A ground of its own under each drawing, so that both draw on the same.
    const auto ground = [&] {
        QPainter painter(tooltip.backingStore()->paintDevice());
        // Source mode replaces the pixels, alpha included. Blending would leave traces of the
        // earlier label in the ground.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(QRect(QPoint(), tooltip.size()), QColor(255, 0, 255, 128));
    };
    const auto inWindow = [&] {
        return coordinates().toQt(*tooltip.labelFrame()).translated(-QPointF(tooltip.geometry().topLeft()));
    };
    const QRectF before = inWindow();
    const int direct = tooltip.directPaints();
    ground();

    // One frame of the wave.
    moveTo(start + QPoint(28, 0));
    tick(1);
    const QRectF after = inWindow();
    // If the label had hardly moved, an old drawing could pass for the new one in the comparison.
    ASSERT_GE(std::abs(after.left() - before.left()), 3) << "the label moved with its tile";
    EXPECT_EQ(tooltip.directPaints(), direct + 1);
    // A deep copy, since the next ground is painted over the same pixels.
    const QImage drawnStraight = pixels();
    ground();
    // Paints at once, unlike `update`, so the pixels are ready for the comparison.
    tooltip.repaint();
    EXPECT_TRUE(drawnStraight == pixels()) << "the label where the window paints it";

    ASSERT_FALSE(blurred.isEmpty());
    // The label may lie at fractions of a pixel while the blur takes whole ones, so the region is
    // the smallest whole rectangle around it.
    EXPECT_EQ(blurred.last(), QList<QRect>{after.toAlignedRect()});
    WindowTranslucency::shared().setBlurRequest({});
}

// A spacer is no magnified tile: hovering it shows no tooltip, not even the
// label its place held before it came, and its menu stays within reach
// while its neighbours are magnified.
TEST_F(DockPanel, ASpacerShowsNoTooltipAndKeepsItsMenuWhileMagnified)
{
    // The spacer goes after Mail, which pushes Notes one place on. A label remembered by place and
    // not by tile would show up here as "Notes".
    world.store->addSpacer(DockSpacerKind::large, QStringLiteral("com.apple.mail"));
    world.scheduler.advance(DockView::dockSpringDuration); // the layout's change settles
    tick(60);
    const DockTileNode* spacer = nullptr;
    for (const auto& node : view().nodes())
        if (node->slot.kind == DockSlot::Kind::spacer)
            spacer = node.get();
    ASSERT_TRUE(spacer);
    // The place was Notes's until the spacer came.
    ASSERT_EQ(tile(QStringLiteral("app:com.apple.Notes")).slot.index, spacer->slot.index + 1);

    moveTo(spacer->frame.center().toPoint());
    tick(30);
    EXPECT_EQ(view().pointer().index, spacer->slot.index);
    // The shared tooltip may be visible for another owner; what must not happen is that it shows
    // for this view.
    EXPECT_FALSE(DockTooltipWindow::shared().isVisible() && DockTooltipWindow::shared().owner() == view().pointer().owner)
        << DockTooltipWindow::shared().shown()->name.toStdString();
    EXPECT_DOUBLE_EQ(spacer->scale, 1) << "it never grows";

    click(spacer->frame.center().toPoint(), {}, Qt::RightButton);
    EXPECT_EQ(popupTitles(), (QStringList{"Remove Spacer"}));
}

// An insertion gap takes drops only: a right-click in it opens no menu, not
// the dock's background menu.
TEST_F(DockPanel, ARightClickInAnInsertionGapOpensNoMenu)
{
    // The gap is looked up straight after the insertion is set, so the layout must not need an
    // animation to get there.
    withoutAnimations();
    // Set directly on the shared state, as a drag over the dock would have left it, without
    // playing a drag.
    interaction.setInsertion(DockInsertion{QStringLiteral("com.apple.Notes"), false, DockInsertion::Section::applications});
    const DockTileNode* gap = nullptr;
    // A gap has no key known to the test, so it is found by the kind of its slot.
    for (const auto& node : view().nodes())
        if (node->slot.kind == DockSlot::Kind::gap)
            gap = node.get();
    ASSERT_TRUE(gap);
    click(gap->frame.center().toPoint(), {}, Qt::RightButton);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << popupTitles().join(u',').toStdString();
}

TEST_F(DockPanel, HoverEndsWhenAMenuClosesWithThePointerAwayFromTheDock)
{
    const QString notesKey = QStringLiteral("app:com.apple.Notes");
    moveTo(centre(notesKey));
    tick(30);
    ASSERT_GT(tile(notesKey).scale, 1.5);
    click(centre(notesKey), {}, Qt::RightButton);
    ASSERT_TRUE(QApplication::activePopupWidget());
    // The menu's grab takes the pointer's Leave: the window never hears it.
    QCursor::setPos(window()->mapToGlobal(QPoint(400, -150)));
    // Real time, not scheduler time: long enough to show that looking for the pointer does not end
    // the hover while the menu is open.
    QTest::qWait(500);
    EXPECT_GT(tile(notesKey).scale, 1.5) << "the open menu holds the hover";
    QApplication::activePopupWidget()->close();
    QCoreApplication::processEvents();
    DockTooltipWindow& tooltip = DockTooltipWindow::shared();
    // Follows the close without a further real wait, so a hover that ended only at a later look
    // would still be magnified here.
    tick(60);
    EXPECT_DOUBLE_EQ(tile(notesKey).scale, 1) << "hover ends as the menu closes, not at the next look";
    // A late look at the pointer, or a label brought back after the menu, would show within this
    // time.
    QTest::qWait(600);
    EXPECT_FALSE(tooltip.isVisible()) << "the label does not come back";
    tick(60);
    EXPECT_DOUBLE_EQ(tile(notesKey).scale, 1);
}

// A pointer that leaves without the window hearing it ends the hover once it
// has been still a moment, also right after a run of moves; one resting over
// the dock keeps it.
TEST_F(DockPanel, HoverEndsWhenThePointerLeavesUnheard)
{
    const QString notesKey = QStringLiteral("app:com.apple.Notes");
    // Small steps of 0 to 2 points, so the hover is checked right after a run of moves that all
    // stay on one tile.
    for (int step = 0; step < 12; ++step)
        moveTo(centre(notesKey) + QPoint(step % 3, 0));
    tick(30);
    ASSERT_TRUE(view().pointer().index);
    // Nothing moves during this wait. The hover must survive it because the cursor still lies over
    // the dock.
    QTest::qWait(700);
    tick(30);
    EXPECT_TRUE(view().pointer().index) << "resting over the dock";
    EXPECT_GT(tile(notesKey).scale, 1.5);

    moveTo(centre(notesKey));
    QCursor::setPos(window()->mapToGlobal(QPoint(400, -150)));
    // Polls for up to 10 s, since the moment at which the panel looks for the pointer depends on
    // real timers.
    QTRY_VERIFY_WITH_TIMEOUT(!view().pointer().index, 10000);
    tick(60);
    EXPECT_DOUBLE_EQ(tile(notesKey).scale, 1);
}

TEST_F(DockPanel, AClickOnTheEnlargedIconOpensItsApplication)
{
    withoutAnimations();
    const QString notesKey = QStringLiteral("app:com.apple.Notes");
    moveTo(centre(notesKey));
    const QRectF drawn = view().drawnFrame(tile(notesKey));
    // The doubled icon is 96 points wide; anything over 90 shows that the wave is at nearly full
    // size.
    ASSERT_GT(drawn.width(), 90);
    // Above the resting tiles, on the doubled icon.
    const QPoint top(int(drawn.center().x()), int(drawn.top() + 8));
    ASSERT_LT(top.y(), tile(notesKey).frame.top());
    click(top);
    ASSERT_EQ(world.workspace.launched.size(), 1);
    EXPECT_EQ(world.workspace.launched.front(), notes);
}

TEST_F(DockPanel, OptionTogglesTheWidgetAndCommandOpens)
{
    withoutAnimations();
    const QString mailKey = QStringLiteral("app:com.apple.mail");
    const DockApplication application = world.application(QStringLiteral("com.apple.mail"));
    // The Meta modifier acts as Command here and Alt as Option. The launch count goes to 1 with
    // this click and must stay there after the Option click.
    click(centre(mailKey), Qt::MetaModifier);
    EXPECT_FALSE(world.store->widgetKind(application)) << "Command opens the application, not its widget";
    EXPECT_EQ(world.workspace.launched.size(), 1);
    click(centre(mailKey), Qt::AltModifier);
    EXPECT_TRUE(world.store->widgetKind(application));
    EXPECT_EQ(world.workspace.launched.size(), 1);
}

TEST_F(DockPanel, ControlClickAndRightClickOpenTheTileMenu)
{
    withoutAnimations();
    const QString mailKey = QStringLiteral("app:com.apple.mail");
    const QStringList expected = {"Show Controls", "Widget Type", "Keep widget active when app is closed", "—",
                                  "Allow Window Controls", "—", "Open", "Options", "—", "Hide", "Hide Others", "Quit",
                                  "Force Quit"};
    world.desktop.permissions().accessibilityTrusted = false;
    // Both ways must give the same menu in the same place, and neither may count as a plain click.
    for (const auto& [button, modifiers] : {std::pair{Qt::LeftButton, Qt::KeyboardModifiers(Qt::ControlModifier)},
                                            std::pair{Qt::RightButton, Qt::KeyboardModifiers()}}) {
        moveTo(centre(mailKey));
        tick(30);
        // Measured before the click, while the tile is magnified, and moved into screen
        // coordinates, which the menu's geometry uses.
        const QRectF drawn = view().drawnFrame(tile(mailKey)).translated(panel->widget()->pos());
        click(centre(mailKey), modifiers, button);
        ASSERT_TRUE(QApplication::activePopupWidget());
        EXPECT_EQ(popupTitles(), expected);
        EXPECT_TRUE(interaction.menuIsPresented());
        // Beside the tile, 8 points above it.
        const QRect menu = QApplication::activePopupWidget()->geometry();
        // `QRect::bottom` is the last row inside the rectangle, so 1 is added to get the edge
        // itself.
        EXPECT_NEAR(menu.bottom() + 1, drawn.top() - 8, 1);
        EXPECT_NEAR(menu.center().x(), drawn.center().x(), 1);
        QApplication::activePopupWidget()->close();
        QCoreApplication::processEvents();
        EXPECT_FALSE(interaction.menuIsPresented());
        EXPECT_TRUE(world.workspace.launched.isEmpty()) << "a menu click opens nothing";
    }
    // The background has its own menu.
    click(QPoint(20, 190), {}, Qt::RightButton);
    EXPECT_EQ(popupTitles(), (QStringList{"Settings…", "New App Folder", "Add Spacer", "Add Small Spacer", "—", "Quit Morvick"}));
}

TEST_F(DockPanel, DraggingATileReordersTheDockOrRemovesIt)
{
    withoutAnimations();
    const QString notesKey = QStringLiteral("app:com.apple.Notes");
    // Both centres are read before the drag, because tiles shift once a gap opens.
    const QPoint from = centre(notesKey);
    const QPoint mailCentre = centre(QStringLiteral("app:com.apple.mail"));
    QCursor::setPos(window()->mapToGlobal(from));
    QTest::mousePress(window(), Qt::LeftButton, {}, from);
    // A press alone is no drag; this move of 6 points turns it into one.
    moveTo(from + QPoint(6, 0));
    EXPECT_TRUE(interaction.isDragging());
    EXPECT_EQ(interaction.draggedURL(), notes);
    // Over Mail's leading half: the gap opens before Mail.
    moveTo(mailCentre - QPoint(20, 0));
    // 20 and then 22 points before Mail's centre: both are within its 48-point tile, whose leading
    // half is 24 wide.
    moveTo(mailCentre - QPoint(22, 0));
    ASSERT_TRUE(interaction.insertion());
    QCursor::setPos(window()->mapToGlobal(mailCentre - QPoint(22, 0)));
    QTest::mouseRelease(window(), Qt::LeftButton, {}, mailCentre - QPoint(22, 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(world.ids().mid(0, 3), (QStringList{"com.apple.Notes", "com.apple.mail", "com.apple.Safari"}));
    EXPECT_FALSE(interaction.isDragging());
    EXPECT_FALSE(interaction.insertion());

    // Dragged far away from the dock and let go: it leaves the dock.
    const QPoint safari = centre(QStringLiteral("app:com.apple.Safari"));
    QCursor::setPos(window()->mapToGlobal(safari));
    QTest::mousePress(window(), Qt::LeftButton, {}, safari);
    // A short move starts the drag while still near the dock; the next one carries it to 150
    // points above the window's top edge.
    moveTo(safari - QPoint(0, 10));
    moveTo(QPoint(safari.x(), -150));
    QCursor::setPos(window()->mapToGlobal(QPoint(safari.x(), -150)));
    QTest::mouseRelease(window(), Qt::LeftButton, {}, QPoint(safari.x(), -150));
    QCoreApplication::processEvents();
    EXPECT_FALSE(world.ids().contains("com.apple.Safari"));
}

TEST_F(DockPanel, AnAppFolderOpensAsAFanAndAFolderAsAStack)
{
    withoutAnimations();
    const QString folderKey = QStringLiteral("folder:") + folder->id;
    click(centre(folderKey));
    DockAppFanController& fans = DockAppFanController::shared();
    ASSERT_TRUE(fans.isOpen());
    EXPECT_TRUE(fans.panel()->isVisible());
    // The depth counts what holds the dock open. It must return to 0 after each close, or the dock
    // would stay held.
    EXPECT_EQ(interaction.popoverDepth(), 1) << "the fan holds the dock like an open card";
    ASSERT_TRUE(fans.root());
    EXPECT_EQ(fans.root()->geometry().mode, DockAppFanGeometry::Mode::fan);
    EXPECT_EQ(fans.root()->geometry().entries.size(), 2);
    EXPECT_NE(fans.panel()->windowType(), Qt::Popup) << "the dock keeps tracking hover";
    // Opened by a click, it takes the keyboard: Escape closes it and the
    // keyboard goes back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == fans.panel()->windowHandle(); }));
    QTest::keyClick(fans.panel()->windowHandle(), Qt::Key_Escape);
    world.scheduler.runDue();
    EXPECT_FALSE(fans.isOpen());
    EXPECT_FALSE(view().presentedFolderID());
    // Once closed, the fan's window refuses focus again, so it cannot keep the keyboard from
    // whoever had it before.
    EXPECT_TRUE(fans.panel()->windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    click(centre(folderKey));
    ASSERT_TRUE(fans.isOpen());

    // Choosing an application opens it and closes the fan.
    fans.root()->activate(0);
    world.scheduler.runDue();
    EXPECT_FALSE(fans.isOpen());
    EXPECT_EQ(interaction.popoverDepth(), 0);
    EXPECT_FALSE(view().presentedFolderID());
    ASSERT_EQ(world.workspace.launched.size(), 1);
    EXPECT_EQ(world.workspace.launched.front(), safari);

    // A click on the folder tile while the fan is open is the tile's: it closes.
    click(centre(folderKey));
    ASSERT_TRUE(fans.isOpen());
    // The same click could close the fan as one outside it and then open it again as one on the
    // tile; it must end closed.
    click(centre(folderKey));
    EXPECT_FALSE(fans.isOpen());

    // A pinned folder opens as a stack of its files.
    const QString stackKey = QStringLiteral("shortcut:") + world.store->shortcuts()[0].id;
    click(centre(stackKey));
    EXPECT_TRUE(view().selectedShortcutID());
    FolderStackView* stack = nullptr;
    // The stack is in a window of its own and not below the dock's, so the visible top-level
    // windows are searched for it.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && !stack)
            stack = widget->findChild<FolderStackView*>();
    ASSERT_TRUE(stack);
    QCoreApplication::processEvents();
    EXPECT_EQ(stack->bodyState(), "grid");
    ASSERT_EQ(stack->items().size(), 1);
    EXPECT_EQ(stack->items()[0].name, "Plan.txt");
    EXPECT_EQ(interaction.popoverDepth(), 1);

    // A second click on its tile closes it; Escape does too.
    click(centre(stackKey));
    QCoreApplication::processEvents();
    EXPECT_FALSE(view().selectedShortcutID());
    EXPECT_EQ(interaction.popoverDepth(), 0);
    click(centre(stackKey));
    ASSERT_TRUE(view().selectedShortcutID());
    // Escape goes to the dock's window here, not to the stack's, and must close the stack all the
    // same.
    QTest::keyClick(window(), Qt::Key_Escape);
    world.scheduler.runDue();
    QCoreApplication::processEvents();
    EXPECT_FALSE(view().selectedShortcutID());
    EXPECT_EQ(interaction.popoverDepth(), 0);
}

TEST_F(DockPanel, APressOnAnEnlargedControlReachesItWhereItRests)
{
    withoutAnimations();
    // A control laid over the Notes tile at rest (as a widget tile lays its own).
    const QString notesKey = QStringLiteral("app:com.apple.Notes");
    // A child of the view, so the view deletes it and the test does not have to.
    auto* button = new QPushButton(&view());
    // For a 48-point square tile this leaves a button 32 wide and 20 high, off the tile's centre,
    // so that enlarging moves its middle away from where it rests.
    button->setGeometry(tile(notesKey).frame.toRect().adjusted(8, 8, -8, -20));
    button->show();
    int pressed = 0;
    QObject::connect(button, &QPushButton::clicked, [&pressed] { ++pressed; });
    moveTo(centre(notesKey));
    const QRectF drawn = view().drawnFrame(tile(notesKey));
    const QRectF rest = tile(notesKey).frame;
    // Where the button's middle is drawn on the doubled tile.
    const QPointF buttonMiddle = QRectF(button->geometry()).center();
    // The same fraction of the way across the drawn tile as the button's middle is across the
    // resting one. The panel has to do the reverse to find the button.
    const QPointF drawnMiddle(drawn.x() + (buttonMiddle.x() - rest.x()) * drawn.width() / rest.width(),
                              drawn.y() + (buttonMiddle.y() - rest.y()) * drawn.height() / rest.height());
    ASSERT_FALSE(QRectF(button->geometry()).contains(drawnMiddle)) << "drawn away from where it rests";
    click(drawnMiddle.toPoint());
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(world.workspace.launched.isEmpty()) << "the control took the click, not the tile";
}

TEST_F(DockPanel, ACardOpeningTakesThePlaceOfAnOpenFan)
{
    withoutAnimations();
    const QString folderKey = QStringLiteral("folder:") + folder->id;
    click(centre(folderKey));
    DockAppFanController& fans = DockAppFanController::shared();
    ASSERT_TRUE(fans.isOpen());
    // Opened from code, not by a click, so no press outside the fan can have closed it; opening
    // the card has to.
    view().openApplicationCard(world.application(QStringLiteral("com.apple.mail")));
    QCoreApplication::processEvents();
    EXPECT_FALSE(fans.isOpen());
    EXPECT_FALSE(view().presentedFolderID());
    // 2 would mean that the fan had gone without releasing its hold on the dock.
    EXPECT_EQ(interaction.popoverDepth(), 1) << "the card alone holds the dock";
}

TEST_F(DockPanel, ADocumentHeldOverARunningApplicationSpringsIt)
{
    const QUrl document = QUrl::fromLocalFile(world.file(QStringLiteral("Letter.txt")));
    const QString mailKey = QStringLiteral("app:com.apple.mail");
    const QString notesKey = QStringLiteral("app:com.apple.Notes");
    // Notes accepts the document as a drop target although there is nothing running to bring
    // forward.
    ASSERT_TRUE(view().previewDrop({document}, false, tile(notesKey).frame.center()));
    EXPECT_EQ(interaction.dropTargetID(), "com.apple.Notes");
    EXPECT_FALSE(interaction.hasPendingSpringLoad()) << "Notes is not running";
    ASSERT_TRUE(view().previewDrop({document}, false, tile(mailKey).frame.center()));
    EXPECT_EQ(interaction.dropTargetID(), "com.apple.mail");
    EXPECT_TRUE(interaction.hasPendingSpringLoad()) << "Mail runs: held there, it comes forward";
    // Ending the preview must also drop the wait, or Mail would come forward after the drag had
    // gone.
    view().clearDropPreview();
    EXPECT_FALSE(interaction.hasPendingSpringLoad());
}

TEST_F(DockPanel, APressOnAnEnlargedSettingsIconIsCarriedToWhereItRestsAndOpensItsPanel)
{
    withoutAnimations();
    const QUrl settings = world.install(QStringLiteral("com.apple.systempreferences"), QStringLiteral("System Settings"));
    DockStore& store = *world.store;
    store.addApplications({settings});
    const DockApplication* app = nullptr;
    for (const DockApplication& candidate : store.applications())
        if (candidate.url == settings)
            app = &candidate;
    ASSERT_TRUE(app);
    // A copy of the id, since the tile is looked up by it long after the store's list has been
    // changed.
    const QString id = app->id;
    store.setWidget(*app, DockWidgetKind::systemSettings);
    store.setSettingsActions(*app, {SystemSettingsAction::sound, SystemSettingsAction::wifi});
    QCoreApplication::processEvents();
    // The tile has become a widget; the dock magnifies again once that has played.
    world.scheduler.advance(DockView::dockSpringDuration);
    const QString key = QStringLiteral("app:") + id;
    moveTo(centre(key));
    const QRectF drawn = view().drawnFrame(tile(key));
    ASSERT_GT(drawn.height(), tile(key).frame.height() * 1.2) << "magnified";
    // Points of the enlarged picture: one on a settings icon, one on the tile's own area.
    std::optional<QPoint> onIcon, onTile;
    // Where the icons lie is not known to the test, so it tries points 2 apart over the enlarged
    // tile and sorts them by the router's answer. The last match of each kind is kept.
    for (int y = int(drawn.top()) + 1; y < drawn.bottom(); y += 2) {
        for (int x = int(drawn.left()) + 1; x < drawn.right(); x += 2) {
            const QPoint at(x, y);
            // The router works in the panel's coordinates, so the view's own position is added to
            // a point of the view.
            const DockMagnifiedClickRouter::Hit hit = view().routerHit(QPointF(at) + QPointF(view().pos()));
            if (hit.view != &view())
                continue;
            (hit.clickTarget ? onTile : onIcon) = at;
        }
    }
    ASSERT_TRUE(onIcon) << "a settings icon is no click target";
    ASSERT_TRUE(onTile);

    // The tile's own area: its click target tests the drawn frame itself.
    QCursor::setPos(window()->mapToGlobal(*onTile));
    QTest::mousePress(window(), Qt::LeftButton, {}, *onTile);
    // No press is recorded, because a click target needs no carrying to a resting place.
    EXPECT_FALSE(panel->magnifiedClicks().press());
    QTest::mouseRelease(window(), Qt::LeftButton, {}, *onTile);
    world.scheduler.runDue();
    EXPECT_EQ(view().selectedApplicationID(), id) << "a click on the tile shows its card";
    // The card is closed before the second half, so the next press meets the dock as the first one
    // did.
    view().applicationCard().dismissCard();
    QCoreApplication::processEvents();

    // The icon: carried to where it rests, and its panel's card opens.
    moveTo(*onIcon);
    QTest::mousePress(window(), Qt::LeftButton, {}, *onIcon);
    ASSERT_TRUE(panel->magnifiedClicks().press());
    // The press remembers the tile's enlarged frame in the panel's coordinates, the rectangle from
    // which a point is mapped back to rest.
    EXPECT_EQ(panel->magnifiedClicks().press()->visual, view().drawnFrame(tile(key)).translated(view().pos()));
    QTest::mouseRelease(window(), Qt::LeftButton, {}, *onIcon);
    world.scheduler.runDue();
    EXPECT_FALSE(panel->magnifiedClicks().press()) << "the release ends the press";
    EXPECT_TRUE(view().settingsPanelCard().isOpen()) << "the icon's panel opens in a card of its own";
    // Neither the press on the tile nor the one on the icon may have launched the application.
    EXPECT_TRUE(world.workspace.launched.isEmpty());
}
