/*
 * Runs the whole dock window controller on a simulated desktop with two screens, a fake pointer
 * and clocks moved by hand. The tests change preferences, screens, windows, focus or the pause
 * state, run the scheduler, and then read the result from the controller's panels and services.
 * Many reactions are scheduled rather than immediate, so a change is followed by runDue, or by
 * advance where a delay is involved. Slides run on separate frame clocks, and a panel's window
 * leaves the screen only after its slide has been ticked to the end.
 */
#include "dock/model/DockStoreTestWorld.h"
#include "dock/window/DockSpaceReservation.h"
#include "dock/window/DockWindowController.h"
#include "dock/window/FrontApplication.h"
#include "dock/window/PointerLocation.h"
#include "dock/window/ScreenDockPanel.h"
#include "dock/window/ShelfOverlapMonitor.h"
#include "dock/window/ui/DockPanelWidget.h"
#include "foundation/FrameClock.h"
#include "platform/Alerts.h"
#include "platform/Screens.h"
#include "platform/ScriptHost.h"
#include "platform/sim/SimAlerts.h"
#include "platform/sim/SimScriptWorld.h"
#include "system/audio_display/SystemStatusMonitor.h"
#include "system/shell/NativeAlertQueue.h"
#include "system/windows/ExternalWindowFocusMonitor.h"
#include "system/windows/FocusedWindowObserverHub.h"
#include "system/windows/WindowObserverHub.h"
#include "system/windows/WindowReservationService.h"
#include "widgets/framework/DockInteractionState.h"

#include "platform/KeyboardFocusBroker.h"
#include "platform/sim/SimPanelWindows.h"
#include "support/FakeFocusedWindowWatch.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using namespace morvick;

namespace {

// Starts far off all the screens used here, so the pointer neither holds a dock open nor touches
// an edge until a test moves it.
struct FakePointer final : PointerLocation {
    Point at{-5000, -5000};
    Point location() const override { return at; }
};

// The two screens are added while the fixture is built, but the controller only in make, so that a
// test can adjust its dependencies first. The alert queue is declared before the controller, which
// is handed the queue and so has to be destroyed ahead of it.
struct DockWindowWorld : ::testing::Test {
    static constexpr int ownPid = 99;
    test::DockStoreTestWorld world;
    SimPlatform& platform = world.platform;
    SimDesktop& desktop = world.desktop;
    FakePointer pointer;
    // Filled by the clock factory. The clocks belong to whoever asked for them, so an entry turns
    // null when its clock goes away, and finishSlides skips it.
    QList<QPointer<ManualFrameClock>> clocks;
    std::unique_ptr<NativeAlertQueue> alerts;
    std::unique_ptr<DockWindowController> controller;
    // The visible frame stops at 875, leaving 25 points at the top and none at the bottom, so the
    // dock can stand on the screen's lower edge.
    quint32 first = desktop.addScreen(
        ScreenInfo{0, QStringLiteral("A"), QStringLiteral("Main"), QRectF(0, 0, 1440, 900), QRectF(0, 0, 1440, 875), 2});
    quint32 second = desktop.addScreen(
        ScreenInfo{0, QStringLiteral("B"), QStringLiteral("Side"), QRectF(1440, 0, 1920, 1080), {}, 1});

    DockStore& store() { return *world.store; }
    ManualScheduler& scheduler() { return world.scheduler; }

    DockWindowController& make(const std::function<void(DockWindowController::Dependencies&)>& adjust = {})
    {
        // System Events answers for the system Dock's auto-hide.
        desktop.scripting().addApplication(QStringLiteral("com.apple.systemevents"), QStringLiteral("System Events"));
        // Scripts that begin by asking System Events to get something are answered with false, and
        // others sent to it with a missing value, so no question ends in an error.
        desktop.scripting().respond(QStringLiteral("com.apple.systemevents"),
                                    [](const QString& source) -> Result<ScriptDescriptor> {
                                        if (source.startsWith(QLatin1String("tell application \"System Events\" to get")))
                                            return ScriptDescriptor::boolean(false);
                                        return ScriptDescriptor::missingValue();
                                    });
        world.makeStore();
        Screens* screens = &platform.screens();
        auto frameClocks = [this]() -> std::unique_ptr<FrameClock> {
            auto clock = std::make_unique<ManualFrameClock>();
            clocks << QPointer<ManualFrameClock>(clock.get());
            return clock;
        };
        alerts = std::make_unique<NativeAlertQueue>(platform.alerts(), world.gate, scheduler());
        DockWindowController::Dependencies dependencies{
            store(), platform.screens(), platform.workspace(), scheduler(), world.gate, platform.appearance(),
            platform.distributedNotifications(), platform.windowServer(), platform.accessibility(), pointer, *alerts,
            platform.focusedWindowWatch(), platform.globalEvents(),
            DockPanelWidget::factory(DockPanelWidget::Dependencies{[screens] { return screens->coordinates(); },
                                                                   frameClocks, platform.panelWindows(),
                                                                   platform.keyboardFocus()}),
            ownPid};
        // Runs after makeStore and before the controller exists: an adjustment may use the store
        // and may replace a dependency, but cannot reach a panel yet.
        if (adjust)
            adjust(dependencies);
        controller = std::make_unique<DockWindowController>(std::move(dependencies), [] {});
        return *controller;
    }
    void changePreferences(const std::function<void(DockPreferences&)>& change)
    {
        // Works on a copy and sets it back whole, so several fields changed together reach the
        // store as one change. runDue then lets the controller's scheduled reaction happen before
        // the caller looks.
        DockPreferences preferences = store().preferences();
        change(preferences);
        store().setPreferences(preferences);
        scheduler().runDue();
    }
    void finishSlides()
    {
        // The first tick only starts a slide's clock and the second, of 0.4 s, passes the longest
        // slide of 0.35 s; the third is one to spare.
        for (int i = 0; i < 3; ++i)
            for (const QPointer<ManualFrameClock>& clock : std::as_const(clocks))
                if (clock)
                    clock->tick(0.4);
    }
    QList<quint32> shownNumbers() const
    {
        QList<quint32> numbers;
        for (ScreenDockPanel* panel : controller->panels())
            numbers << panel->currentScreen()->displayNumber;
        return numbers;
    }
};

TEST_F(DockWindowWorld, KeepsOnePanelPerShownScreenInScreenOrder)
{
    make();
    ASSERT_EQ(shownNumbers(), (QList<quint32>{first, second}));
    ScreenDockPanel* main = controller->panel(first);
    EXPECT_TRUE(main->window().isVisible());
    // Bottom edge, centred, standing on the usable frame.
    const Rect frame = main->geometry()->frame;
    EXPECT_EQ(frame.y, 0);
    EXPECT_DOUBLE_EQ(frame.midX(), 720);

    // This screen lies left of the main one, yet its panel comes last: the order is that of the
    // screen list, not of the positions.
    const quint32 third = desktop.addScreen(
        ScreenInfo{0, QStringLiteral("C"), QStringLiteral("Third"), QRectF(-1280, 0, 1280, 800), {}, 1});
    scheduler().runDue();
    EXPECT_EQ(shownNumbers(), (QList<quint32>{first, second, third}));

    desktop.removeScreen(second);
    scheduler().runDue();
    EXPECT_EQ(shownNumbers(), (QList<quint32>{first, third}));
    EXPECT_EQ(controller->panel(first), main);

    ScreenInfo bigger = platform.screens().screens().first();
    bigger.frame = QRectF(0, 0, 2560, 1440);
    bigger.visibleFrame = QRectF(0, 0, 2560, 1415);
    desktop.updateScreen(bigger);
    scheduler().runDue();
    EXPECT_EQ(controller->panel(first), main);
    EXPECT_DOUBLE_EQ(main->geometry()->frame.midX(), 1280);

    // Moving one display's dock to another edge reuses its panel.
    changePreferences([&](DockPreferences& p) { p.displayPositions.insert(QStringLiteral("A"), DockPosition::left); });
    EXPECT_EQ(controller->panel(first), main);
    EXPECT_EQ(main->lastPosition(), DockPosition::left);
}

TEST_F(DockWindowWorld, HidingEveryDisplayStillLeavesTheFirstOne)
{
    make();
    changePreferences([](DockPreferences& p) { p.hiddenDisplays = {QStringLiteral("A"), QStringLiteral("B")}; });
    // Hiding both would leave no dock at all, so the first screen keeps its panel; with only A
    // hidden, below, the setting is followed as it stands.
    EXPECT_EQ(shownNumbers(), QList<quint32>{first});
    changePreferences([](DockPreferences& p) { p.hiddenDisplays = {QStringLiteral("A")}; });
    EXPECT_EQ(shownNumbers(), QList<quint32>{second});
}

TEST_F(DockWindowWorld, AutoHideSlidesAwayAndComesBackAtTheEdge)
{
    make();
    changePreferences([](DockPreferences& p) { p.autoHide = true; });
    ScreenDockPanel* main = controller->panel(first);
    ASSERT_TRUE(main->hasAutoHideTimer());

    pointer.at = {720, 40}; // over the shown dock
    scheduler().advance(2.0);
    EXPECT_TRUE(main->desiredVisible());

    pointer.at = {720, 600};
    // 0.72 s away from the dock is not yet enough and 0.72 + 0.24 = 0.96 s is, so the hiding delay
    // ends somewhere between the two.
    scheduler().advance(0.72);
    EXPECT_TRUE(main->desiredVisible());
    scheduler().advance(0.24);
    // desiredVisible turns at the decision; the window itself stays up until the slide has run,
    // which finishSlides brings about.
    EXPECT_FALSE(main->desiredVisible());
    EXPECT_TRUE(main->window().isVisible()); // still sliding
    finishSlides();
    EXPECT_FALSE(main->window().isVisible());
    EXPECT_FALSE(main->interaction().isDockVisible());

    // An open menu keeps it out of the way only until the pointer touches the edge.
    pointer.at = {720, 2};
    scheduler().advance(0.12);
    EXPECT_TRUE(main->desiredVisible());
    EXPECT_TRUE(main->window().isVisible());

    pointer.at = {720, 600};
    main->interaction().setMenuPresented(true);
    // Three seconds are far more than the 0.96 that hid the dock above, so only the open menu can
    // be keeping it.
    scheduler().advance(3.0);
    EXPECT_TRUE(main->desiredVisible());
}

TEST_F(DockWindowWorld, TheOverlapModesReserveHideAndIgnore)
{
    make();
    changePreferences([](DockPreferences& p) {
        p.windowOverlap = WindowOverlap::reserve;
        p.hideSystemDock = true;
    });
    // One reservation for each shown screen, whereas the strip asked of the window server below is
    // a single request, for the first display.
    EXPECT_EQ(store().windowSpace().reservations().size(), 2);
    EXPECT_FALSE(controller->overlapMonitor().isRunning());
    ASSERT_TRUE(controller->spaceReservation().request().has_value());
    EXPECT_EQ(controller->spaceReservation().request()->display, first);

    changePreferences([](DockPreferences& p) { p.windowOverlap = WindowOverlap::hide; });
    EXPECT_TRUE(store().windowSpace().reservations().isEmpty());
    EXPECT_TRUE(controller->overlapMonitor().isRunning());
    EXPECT_FALSE(controller->spaceReservation().request().has_value());

    // A front window over the dock hides it; once it is gone for 0.15 s, back.
    ScreenDockPanel* main = controller->panel(first);
    // Placed by hand, so the overlap can be worked out exactly: x 500 to 940 and y 0 to 90 in
    // screen coordinates.
    main->interaction().setDockScreenFrame(Rect{500, 0, 440, 90});
    world.install(QStringLiteral("com.example.front"), QStringLiteral("Front"));
    desktop.launch(QStringLiteral("com.example.front"));
    WindowObserverHub& hub = controller->overlapMonitor().hub();
    const std::optional<RunningApplicationInfo> frontmost = platform.workspace().frontmostApplication();
    ASSERT_TRUE(frontmost.has_value());
    {
        WindowObserverHub::WindowEvent event;
        event.pid = frontmost->pid;
        event.window = AXElement::node(frontmost->pid, 1);
        event.kind = WindowObserverHub::WindowEvent::Kind::focused;
        // In screen coordinates this is y 900 - (800 + 100) = 0 up to 100, which covers the dock's
        // 0 to 90.
        event.frame = Rect{400, 800, 600, 100}; // window-server coordinates: the bottom 100 points
        hub.deliver(event);
        scheduler().runDue();
        EXPECT_TRUE(main->overlapHidden());
        scheduler().advance(0.12);
        EXPECT_FALSE(main->desiredVisible());

        event.kind = WindowObserverHub::WindowEvent::Kind::moved;
        // Now y runs from 900 - 200 = 700 to 800, well clear of the dock. The dock still counts as
        // covered until the wait of 0.15 s is over, hence the check before and after advancing
        // 0.16.
        event.frame = Rect{400, 100, 600, 100};
        hub.deliver(event);
        scheduler().runDue();
        EXPECT_TRUE(main->overlapHidden());
        scheduler().advance(0.16);
        EXPECT_FALSE(main->overlapHidden());
    }

    changePreferences([](DockPreferences& p) { p.windowOverlap = WindowOverlap::ignore; });
    EXPECT_TRUE(store().windowSpace().reservations().isEmpty());
    EXPECT_FALSE(controller->overlapMonitor().isRunning());
}

TEST_F(DockWindowWorld, ACoveringWindowKeepsTheDockHiddenAfterItSlidAway)
{
    make();
    changePreferences([](DockPreferences& p) { p.windowOverlap = WindowOverlap::hide; });
    ScreenDockPanel* main = controller->panel(first);
    // The surface anchor reports where the dock rests.
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->interaction().dockScreenFrame().width > 0; }, 1000));
    const Rect resting = main->interaction().dockScreenFrame();

    world.install(QStringLiteral("com.example.front"), QStringLiteral("Front"));
    const int pid = desktop.launch(QStringLiteral("com.example.front"));
    scheduler().runDue(); // the activation has been looked at
    WindowObserverHub::WindowEvent event;
    event.pid = pid;
    event.window = AXElement::node(pid, 1);
    event.kind = WindowObserverHub::WindowEvent::Kind::focused;
    event.frame = Rect{0, 700, 1440, 200}; // window-server coordinates: the bottom 200 points
    controller->overlapMonitor().hub().deliver(event);
    scheduler().runDue();
    ASSERT_TRUE(main->overlapHidden());
    scheduler().advance(0.12);
    finishSlides();
    QCoreApplication::processEvents();
    EXPECT_FALSE(main->window().isVisible());
    // If this frame followed the slide, the window would no longer seem to overlap, and the dock
    // would come back only to be hidden again.
    EXPECT_EQ(main->interaction().dockScreenFrame(), resting) << "hidden, the dock is still where it rests";

    // The window keeps moving over the dock: the dock stays away.
    event.kind = WindowObserverHub::WindowEvent::Kind::moved;
    event.frame = Rect{0, 690, 1440, 210};
    controller->overlapMonitor().hub().deliver(event);
    scheduler().runDue();
    // Over ten times the 0.15 s after which an uncovered dock returns, so a dock that lost track
    // of the window would be back by now.
    scheduler().advance(2.0);
    finishSlides();
    QCoreApplication::processEvents();
    EXPECT_TRUE(main->overlapHidden());
    EXPECT_FALSE(main->window().isVisible());

    // Screen y 900 - 300 = 600 to 800 leaves the dock free; the kind is still moved from the
    // previous event.
    event.frame = Rect{0, 100, 1440, 200};
    controller->overlapMonitor().hub().deliver(event);
    scheduler().runDue();
    scheduler().advance(0.3);
    EXPECT_FALSE(main->overlapHidden());
    EXPECT_TRUE(main->window().isVisible());
}

TEST_F(DockWindowWorld, WhereTheDesktopNamesTheFocusedWindowNoFocusedWindowUncoversTheDock)
{
    test::FakeFocusedWindowWatch focus;
    // Hub and front application both read the same fake watch, so one focus call moves the two
    // together; the trust check always says yes, so it cannot hold the monitor back.
    make([&](DockWindowController::Dependencies& dependencies) {
        dependencies.overlapHub =
            std::make_unique<FocusedWindowObserverHub>(focus, platform.accessibility(), ownPid);
        dependencies.overlapFront = std::make_unique<FocusedWindowFrontApplication>(focus, ownPid);
        dependencies.overlapTrusted = [] { return true; };
    });
    changePreferences([](DockPreferences& p) { p.windowOverlap = WindowOverlap::hide; });
    ScreenDockPanel* main = controller->panel(first);
    main->interaction().setDockScreenFrame(Rect{500, 0, 440, 90});
    const FocusedWindow covering{0x400001, 311, false, Rect{0, 700, 1440, 200}, false}; // the bottom 200 points
    auto coveredAfter = [&](const std::optional<FocusedWindow>& focused) {
        // The 0.16 s are spent on every step, covered or not, because uncovering takes effect only
        // after 0.15 s.
        focus.focus(focused);
        scheduler().runDue();
        scheduler().advance(0.16);
        return main->overlapHidden();
    };

    // The steps build on one another and must stay in this order. The own-window row shows why:
    // its small frame is away from the dock, and the result is covered only because the covering
    // window was in force just before.
    const struct {
        const char* name;
        std::optional<FocusedWindow> focused;
        bool covered;
    } steps[] = {
        {"a window over the dock", covering, true},
        {"it closed and nothing took the focus", std::nullopt, false},
        {"it is back", covering, true},
        {"one of our own windows: the covering window stays in force", FocusedWindow{7, 0, true, Rect{0, 0, 10, 10}, false},
         true},
        {"then an empty workspace", std::nullopt, false},
        {"a window away from the dock", FocusedWindow{0x500001, 0, false, Rect{0, 0, 400, 300}, false}, false},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(coveredAfter(step.focused), step.covered) << step.name;
        EXPECT_EQ(main->desiredVisible(), !step.covered) << step.name;
    }
}

TEST_F(DockWindowWorld, APanelTakesTheKeyboardForATextFieldAndGivesItBackOnEveryTrigger)
{
    make();
    ScreenDockPanel* main = controller->panel(first);
    auto& widget = static_cast<DockPanelWidget&>(main->window());
    QWindow* window = widget.widget()->windowHandle();
    EXPECT_TRUE(platform.simPanelWindows().isDockPanel(window));
    auto* field = new QLineEdit(widget.widget());
    field->setGeometry(10, 10, 120, 24);
    field->show();
    QWidget user;
    user.show();

    // Each way the user turns to something else gives the keyboard back.
    const std::vector<std::pair<const char*, std::function<void()>>> triggers{
        {"another program's window takes the focus",
         [&] {
             world.install(QStringLiteral("com.example.other"), QStringLiteral("Other"));
             const int pid = desktop.launch(QStringLiteral("com.example.other"));
             desktop.addWindow(pid, SimWindow{0, pid, QStringLiteral("Other"), QRectF(0, 0, 400, 300)});
         }},
        {"a click in another program's window", [&] { desktop.pressInOtherWindow(true); }},
        {"the dock opens something", [&] { store().willActivateExternalItem(); }},
    };
    for (const auto& [name, trigger] : triggers) {
        SCOPED_TRACE(name);
        // The previous round ended without a key panel; activating the user's window again gives
        // each round the same start.
        user.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&user, 1000));
        // The field covers x 10 to 130 and y 10 to 34, so (300, 40) misses it and must not bring
        // the keyboard.
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(300, 40)); // the surface, not the field
        QCoreApplication::processEvents();
        EXPECT_FALSE(widget.isKey());
        QTest::mouseClick(window, Qt::LeftButton, {}, field->geometry().center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return widget.isKey(); }, 1000));
        EXPECT_TRUE(main->interaction().isEditing()) << "editing keeps the dock shown";

        trigger();
        scheduler().runDue();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !widget.isKey(); }, 1000));
        EXPECT_FALSE(main->interaction().isEditing());
        EXPECT_FALSE(field->hasFocus());
    }

    // Suspended, a change of the focused window is not followed.
    controller->setSuspended(true);
    EXPECT_FALSE(controller->externalWindowFocus().isStarted());
    controller->setSuspended(false);
    EXPECT_TRUE(controller->externalWindowFocus().isStarted());
}

TEST_F(DockWindowWorld, EverythingStandsStillWhileTheDesktopIsInactive)
{
    make();
    ScreenDockPanel* main = controller->panel(first);
    world.gate.setSuspended(true);
    controller->setSuspended(true);
    finishSlides();
    EXPECT_FALSE(main->window().isVisible());
    EXPECT_TRUE(main->interaction().sessionRestoring());

    // Baseline for the four triggers that follow, a new screen, showDocks, revealHiddenDocks and a
    // notice; none may cause a sync or bring the window up.
    const int syncs = controller->syncCount();
    desktop.addScreen(ScreenInfo{0, QStringLiteral("C"), QStringLiteral("Third"), QRectF(-1280, 0, 1280, 800), {}, 1});
    scheduler().runDue();
    controller->showDocks();
    controller->revealHiddenDocks();
    controller->presentNotice(DockHUDEvent::device(QStringLiteral("Headphones"), QStringLiteral("headphones"), true));
    EXPECT_EQ(controller->syncCount(), syncs);
    EXPECT_FALSE(main->window().isVisible());
    EXPECT_EQ(controller->noticeLog().last(),
              QStringLiteral("Device notice not shown for Headphones: Morvick is paused"));

    world.gate.setSuspended(false);
    controller->setSuspended(false);
    // The screen added during the pause is picked up on resuming, without a run of the scheduler.
    EXPECT_EQ(controller->panels().size(), 3);
    scheduler().advance(0.16);
    EXPECT_TRUE(main->window().isVisible());
    EXPECT_TRUE(main->interaction().sessionRestoring());
    // 0.16 + 0.39 = 0.55 s after resuming; the dock is back well before the restoring state ends.
    scheduler().advance(0.39);
    EXPECT_FALSE(main->interaction().sessionRestoring());
}

TEST_F(DockWindowWorld, StoreErrorsBecomeOneAlertEach)
{
    make();
    // The scheduler runs twice so that work queued by the first pass is done too before the
    // message is checked.
    const auto raise = [&](const QString& message) {
        store().setErrorMessage(message);
        scheduler().runDue();
        scheduler().runDue();
        EXPECT_FALSE(store().errorMessage().has_value()) << message.toStdString(); // taken and cleared
    };
    const auto shown = [&]() {
        QStringList messages;
        for (const AlertRequest& alert : platform.simAlerts().shown())
            messages << alert.informativeText;
        return messages;
    };
    raise(QStringLiteral("Could not open Mail: gone"));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Could not open Mail: gone")});

    // While alerts wait (nobody can see them on a locked screen), a text raised
    // again while an equal one waits is queued once.
    world.gate.setSuspended(true);
    raise(QStringLiteral("A"));
    raise(QStringLiteral("B"));
    raise(QStringLiteral("A"));
    // The second A finds an equal text waiting and is dropped, B is kept, and the order is that of
    // first arrival. Nothing new is shown yet, so the count stays at the one alert from before.
    EXPECT_EQ(alerts->pending(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(shown().size(), 1);

    // Back at the desktop, every waiting one shows, one alert each.
    world.gate.setSuspended(false);
    // Lifting the gate is followed by an explicit presentNext to get the queue moving; C joins
    // behind A and B.
    alerts->presentNext();
    raise(QStringLiteral("C"));
    scheduler().runDue();
    scheduler().runDue();
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("Could not open Mail: gone"), QStringLiteral("A"), QStringLiteral("B"),
                                    QStringLiteral("C")}));
    // Once shown, the same text may come again.
    raise(QStringLiteral("A"));
    // Five now: duplicates are looked for among the waiting texts, not among those already shown.
    EXPECT_EQ(shown().size(), 5);
}


// Following the sound outputs (which reaches the sound server) waits until the
// dock is drawn, as the other services no first frame shows do.
TEST_F(DockWindowWorld, TheOutputsAreFollowedOnceTheDockIsDrawn)
{
    // The adjust hook is used for its timing, not to change a dependency: the store exists by then
    // and the controller does not, so the deferral is in place when the controller is built.
    make([this](DockWindowController::Dependencies&) { store().deferBackgroundServices(); });
    EXPECT_FALSE(controller->statusMonitor().isRunning());
    store().startBackgroundServices();
    EXPECT_TRUE(controller->statusMonitor().isRunning());
    // The preferences still turn it off.
    changePreferences([](DockPreferences& preferences) {
        preferences.setShowsNotice(DockNoticeKind::volume, false);
        preferences.setShowsNotice(DockNoticeKind::devices, false);
    });
    EXPECT_FALSE(controller->statusMonitor().isRunning());
}

TEST_F(DockWindowWorld, BrightnessNoticeNamesTheDisplayUnlessItIsTheOnlyBuiltInPanel)
{
    make();
    struct Row {
        const char* label;
        bool mainBuiltIn;
        bool sideShown;
        QString display; // the screen whose brightness changed; empty: a display no screen shows
        std::optional<QString> symbol; // none: no display row
    };
    const QString main = QStringLiteral("Main");
    const QString side = QStringLiteral("Side");
    // Two rows yield no detail: a display number without a screen, and a built-in panel with no
    // other screen beside it. Otherwise the symbol follows the display that changed,
    // laptopcomputer for the built-in one and display for an external one. Rows without the side
    // screen come last, because it is removed once and not added again.
    const Row rows[] = {
        {"built-in beside an external monitor", true, true, main, QStringLiteral("laptopcomputer")},
        {"external monitor beside a built-in one", true, true, side, QStringLiteral("display")},
        {"two external monitors", false, true, main, QStringLiteral("display")},
        {"a display no screen shows", true, true, {}, std::nullopt},
        {"the lone built-in panel", true, false, main, std::nullopt},
        {"a lone external monitor", false, false, main, QStringLiteral("display")},
    };
    // 0 marks the side screen as removed, so the second row without it does not remove it again.
    quint32 sideNumber = second;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        ScreenInfo mainScreen = *platform.screens().screen(first);
        mainScreen.builtIn = row.mainBuiltIn;
        desktop.updateScreen(mainScreen);
        if (!row.sideShown && sideNumber != 0) {
            desktop.removeScreen(sideNumber);
            sideNumber = 0;
        }
        ASSERT_EQ(platform.screens().screens().size(), row.sideShown ? 2 : 1);
        // An empty display name ends up at 4242, which stands for a display that none of the
        // screens has.
        const quint32 display = row.display == main ? first : row.display == side ? sideNumber : 4242;
        const std::optional<DockHUDEvent> detail = controller->outputDetail(DockHUDEvent::brightness(0.5, display));
        ASSERT_EQ(detail.has_value(), row.symbol.has_value());
        if (!detail)
            continue;
        EXPECT_EQ(detail->kind, DockHUDEvent::Kind::device);
        EXPECT_EQ(detail->name, row.display);
        EXPECT_EQ(detail->symbol, *row.symbol);
        EXPECT_TRUE(detail->connected);
        EXPECT_FALSE(detail->battery.has_value());
    }
    // Notices other than volume and brightness carry no output row.
    EXPECT_FALSE(controller->outputDetail(DockHUDEvent::device(main, QStringLiteral("display"), true)).has_value());
}

} // namespace
