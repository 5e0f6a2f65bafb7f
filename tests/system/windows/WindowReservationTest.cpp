/*
 * Checks how windows are kept out of the strip the dock reserves at a screen edge. The hub watches
 * applications and reports window events, the worker follows the front application's window and
 * writes new frames, and the service joins the two, holds back during drags and returns windows to
 * their frames when the dock leaves. The geometry and the fit guard are tested by themselves
 * first, then the hub, then the whole service on a simulated desktop. Work is queued, so a test
 * has to drain the queues and advance the manual scheduler before it reads a frame.
 */
#include "system/windows/WindowFitGuard.h"
#include "system/windows/WindowObserverHub.h"
#include "system/windows/WindowReservationService.h"
#include "system/windows/WindowReservationWorker.h"

#include "foundation/Clock.h"
#include "foundation/Scheduler.h"
#include "model/DockPreferences.h"
#include "platform/SimPlatform.h"
#include "platform/sim/SimAccessibilityWorld.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimWindowAccessibility.h"
#include "support/TestSupport.h"
#include "system/session/DesktopActivityGate.h"

#include <QSignalSpy>
#include <mutex>
#include <QTest>
#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace morvick;

namespace {

using Event = WindowObserverHub::WindowEvent;
using Kind = Event::Kind;

// Window-server coordinates: a 1440 × 900 screen with a menu bar of 25 and
// the dock's strip 100 deep on the given edge.
const Rect reservationScreen{0, 0, 1440, 900};

// Returns the screen, the area left for windows, the edge and the depth. The bottom strip leaves y
// 25 to 800 and the top one y 125 to 900; the side strips leave x 100 to 1440 or x 0 to 1340, both
// below the menu bar.
DockWindowReservation strip(DockPosition position)
{
    switch (position) {
    case DockPosition::left: return {reservationScreen, {100, 25, 1340, 875}, position, 100};
    case DockPosition::right: return {reservationScreen, {0, 25, 1340, 875}, position, 100};
    case DockPosition::top: return {reservationScreen, {0, 125, 1440, 775}, position, 100};
    case DockPosition::bottom: break;
    }
    return {reservationScreen, {0, 25, 1440, 775}, DockPosition::bottom, 100};
}

// The side facing the dock moves in by one point and the opposite side stays. At the left edge x
// goes from 100 to 101 and the width from 800 to 799, so the right side remains at 900; at the
// bottom only the height shrinks, to 499.
TEST(WindowReservationGeometry, AskedFramesStandAPointFurtherFromTheDock)
{
    const Rect fitted{100, 125, 800, 500};
    const struct {
        DockPosition edge;
        Rect asked;
    } table[] = {
        {DockPosition::left, {101, 125, 799, 500}},
        {DockPosition::bottom, {100, 125, 800, 499}},
        {DockPosition::right, {100, 125, 799, 500}},
        {DockPosition::top, {100, 126, 800, 499}},
    };
    for (const auto& row : table)
        EXPECT_EQ(WindowReservationWorker::askedFrame(fitted, row.edge), row.asked) << int(row.edge);
    EXPECT_EQ(WindowReservationWorker::describe(Rect{1, 2.5, 300, 40.25}), QStringLiteral("(1.0, 2.5, 300.0, 40.25)"));
}

// One point of tolerance keeps a window that just touches the strip from being fitted again and
// again. The bottom strip starts at 800: a window from 100 with height 701 ends at 801 and passes,
// with 701.5 it ends at 801.5 and overlaps. On the right, 940 + 401.5 = 1341.5 is 1.5 past 1340. A
// frame off the strip's screen does not count, nor does any frame when there are no strips.
TEST(WindowReservationGeometry, AWindowOverlapsAStripOnlyByMoreThanAPointAcrossTheEdge)
{
    const struct {
        const char* name;
        DockPosition edge;
        Rect frame;
        bool overlaps;
    } table[] = {
        {"bottom: touching", DockPosition::bottom, {100, 100, 400, 700}, false},
        {"bottom: one point in", DockPosition::bottom, {100, 100, 400, 701}, false},
        {"bottom: 1.5 points in", DockPosition::bottom, {100, 100, 400, 701.5}, true},
        {"left: deep in", DockPosition::left, {50, 100, 400, 300}, true},
        {"left: clear", DockPosition::left, {100, 100, 400, 300}, false},
        {"right: 1.5 in", DockPosition::right, {940, 100, 401.5, 300}, true},
        {"top: one point in", DockPosition::top, {100, 124, 400, 300}, false},
        {"top: 1.5 points in", DockPosition::top, {100, 123.5, 400, 300}, true},
        {"another screen", DockPosition::bottom, {2000, 700, 400, 300}, false},
    };
    for (const auto& row : table)
        EXPECT_EQ(WindowObserverHub::overlapsStrips(row.frame, {strip(row.edge)}), row.overlaps) << row.name;
    EXPECT_FALSE(WindowObserverHub::overlapsStrips(Rect{0, 0, 1440, 900}, {}));
}

// The time is passed in, so no clock is needed. Put-backs at 0, 4 and 9 lie within ten seconds,
// and the pause runs for 60 s from the third: 68.9 is still refused and 69 is allowed. With 0, 6
// and 12 the first is too old by the time of the third, so no pause begins.
TEST(WindowFitGuardTest, ThreePutBacksWithinTenSecondsPauseThatWindowForAMinute)
{
    const struct {
        const char* name;
        QList<double> putBacks;
        double askedAt;
        bool allowed;
    } table[] = {
        {"two put-backs", {0, 1}, 2, true},
        {"three within ten seconds", {0, 4, 9}, 9, false},
        {"still paused at 68.9", {0, 4, 9}, 68.9, false},
        {"free again at 69", {0, 4, 9}, 69, true},
        {"spread over more than ten seconds", {0, 6, 12}, 12, true},
    };
    for (const auto& row : table) {
        // A new guard for each row, as a pause from one row would reach into the next.
        WindowFitGuard guard;
        for (const double at : row.putBacks)
            guard.recordPutBack(QStringLiteral("7:1"), at);
        EXPECT_EQ(guard.allowsFitting(QStringLiteral("7:1"), row.askedAt), row.allowed) << row.name;
        EXPECT_TRUE(guard.allowsFitting(QStringLiteral("7:2"), row.askedAt)) << "other windows go on";
    }

    WindowFitGuard guard;
    // The guard remembers at most 64 windows, which bounds its memory. With 65 keys the first one,
    // "0", has gone longest without a put-back and is dropped.
    for (int i = 0; i < 65; ++i)
        guard.recordPutBack(QString::number(i), 0);
    EXPECT_EQ(guard.order.size(), 64);
    EXPECT_FALSE(guard.order.contains(QStringLiteral("0"))) << "the least recently touched goes";
}

// A desktop with two applications whose windows accessibility can see.
struct WindowWorld : ::testing::Test {
    SimPlatform platform;
    SimDesktop& desktop = platform.desktop();
    SimAccessibilityWorld& world = desktop.accessibility();
    // Connects the simulated desktop to the accessibility world, so windows have elements that can
    // be read, written and moved as if by the user.
    std::unique_ptr<SimWindowAccessibility> windows = std::make_unique<SimWindowAccessibility>(desktop);
    DesktopActivityGate gate;
    int editor = 0;
    int viewer = 0;

    // The helper is installed as an agent but not launched, so a test that needs an accessory
    // application starts it itself. The editor and the viewer run from the start, without windows.
    void SetUp() override
    {
        desktop.addApplication({QStringLiteral("com.example.editor"), QStringLiteral("Editor")});
        desktop.addApplication({QStringLiteral("com.example.viewer"), QStringLiteral("Viewer")});
        SimInstalledApplication helper{QStringLiteral("com.example.helper"), QStringLiteral("Helper")};
        helper.agent = true;
        desktop.addApplication(helper);
        editor = desktop.launch(QStringLiteral("com.example.editor"));
        viewer = desktop.launch(QStringLiteral("com.example.viewer"));
    }

    // The response decides what the window does with a frame written through accessibility: obey,
    // refuse, fail, snap back or take it late. The subrole tells ordinary windows from dialogs.
    quint32 addWindow(int pid, QRectF bounds, SimWindow::Response response = SimWindow::Response::Obeys,
                      QString subrole = QStringLiteral("AXStandardWindow"))
    {
        SimWindow window;
        window.title = QStringLiteral("Window");
        window.bounds = bounds;
        window.response = response;
        window.subrole = subrole;
        return desktop.addWindow(pid, window);
    }
    // Reads the frame from the desktop, which is what the user would see, not from a value the
    // service keeps. The window must exist.
    QRectF boundsOf(quint32 number) const { return desktop.window(number)->bounds; }
    void advance(double seconds) { platform.manualScheduler().advance(seconds); }
};

// Checks the simulation that the later tests stand on: a write through accessibility changes the
// desktop's window and raises the matching notification, in the order of the writes.
TEST_F(WindowWorld, SimulatedWindowsAnswerAccessibilityAsApplicationsDo)
{
    const quint32 number = addWindow(editor, QRectF(100, 100, 400, 300));
    const AXElement element = windows->element(number);
    Accessibility& ax = platform.accessibility();
    ASSERT_TRUE(element.isValid());
    EXPECT_EQ(ax.elements(ax.applicationElement(editor), QString::fromLatin1(ax::windows)), QList{element});
    EXPECT_EQ(ax.element(ax.applicationElement(editor), QStringLiteral("AXFocusedWindow")), element);
    EXPECT_EQ(ax.windowNumber(element), number);

    auto observer = std::move(*ax.createObserver(editor));
    QList<QString> heard;
    QObject::connect(observer.get(), &AXObserver::notified,
                     [&](const AXElement&, const QString& name) { heard << name; });
    for (const char* name : {"AXMoved", "AXResized", "AXWindowMiniaturized", "AXWindowDeminiaturized"})
        ASSERT_TRUE(observer->addNotification(element, QString::fromLatin1(name)));

    // The size is written before the position, so AXResized is expected ahead of AXMoved in the
    // list below.
    ASSERT_TRUE(ax.setAttributeValue(element, QString::fromLatin1(ax::size), QSizeF(300, 200)));
    ASSERT_TRUE(ax.setAttributeValue(element, QString::fromLatin1(ax::position), QPointF(10, 30)));
    EXPECT_EQ(boundsOf(number), QRectF(10, 30, 300, 200));
    ASSERT_TRUE(ax.setAttributeValue(element, QString::fromLatin1(ax::minimized), true));
    EXPECT_TRUE(desktop.window(number)->minimized);
    ASSERT_TRUE(ax.setAttributeValue(element, QString::fromLatin1(ax::minimized), false));
    EXPECT_EQ(heard, (QList<QString>{"AXResized", "AXMoved", "AXWindowMiniaturized", "AXWindowDeminiaturized"}));

    // Refusing, failing and snapping back.
    const quint32 fixed = addWindow(viewer, QRectF(0, 0, 400, 300), SimWindow::Response::Fixed);
    EXPECT_EQ(ax.isAttributeSettable(windows->element(fixed), QString::fromLatin1(ax::size)), false);
    const quint32 failing = addWindow(viewer, QRectF(0, 0, 400, 300), SimWindow::Response::Fails);
    EXPECT_FALSE(ax.setAttributeValue(windows->element(failing), QString::fromLatin1(ax::size), QSizeF(10, 10)));
    // This window accepts the write and reports success, yet keeps its old frame. A caller
    // therefore cannot trust the result of a write and has to look at the frame itself.
    const quint32 snapping = addWindow(viewer, QRectF(0, 0, 400, 300), SimWindow::Response::SnapsBack);
    EXPECT_TRUE(ax.setAttributeValue(windows->element(snapping), QString::fromLatin1(ax::size), QSizeF(200, 200)));
    EXPECT_EQ(boundsOf(snapping), QRectF(0, 0, 400, 300));

    // Closing through the close button.
    const std::optional<AXElement> close = ax.element(element, QStringLiteral("AXCloseButton"));
    ASSERT_TRUE(close);
    ASSERT_TRUE(ax.performAction(*close, QString::fromLatin1(ax::press)));
    EXPECT_FALSE(desktop.window(number));
    EXPECT_FALSE(world.contains(element));
}

// The viewer's process id is given to the hub as its own, which is why that application is not
// tracked although it is an ordinary one. The helper is left out as an agent.
TEST_F(WindowWorld, TheHubTracksRegularApplicationsButThisOneAndTheExcluded)
{
    const int helper = desktop.launch(QStringLiteral("com.example.helper"));
    ASSERT_GT(helper, 0);
    WindowObserverHub hub({platform.accessibility(), &platform.workspace(), &platform.windowList(), &gate,
                           &platform.manualScheduler(), viewer});
    QList<Event> events;
    hub.begin({strip(DockPosition::bottom)}, {QStringLiteral("com.example.excluded")},
              [&](const Event& event) { events << event; }, false);
    const QList<int> tracked = hub.trackedProcesses();
    EXPECT_TRUE(tracked.contains(editor));
    EXPECT_FALSE(tracked.contains(viewer)) << "this process";
    EXPECT_FALSE(tracked.contains(helper)) << "accessory";

    // start() takes a new exclusion list and compares the running applications with it again: the
    // editor drops out when it is named and comes back when the list is empty, without a new
    // begin().
    hub.start({strip(DockPosition::bottom)}, {QStringLiteral("com.example.editor")});
    EXPECT_FALSE(hub.trackedProcesses().contains(editor)) << "excluded now";
    hub.start({strip(DockPosition::bottom)}, {});
    EXPECT_TRUE(hub.trackedProcesses().contains(editor));

    // A second begin replaces the handler, registering nothing twice.
    QList<Event> later;
    // The new window gives one created and one focused event. If the second begin() had registered
    // beside the first, there would be more than two, or some would reach the old handler.
    hub.begin({strip(DockPosition::bottom)}, {}, [&](const Event& event) { later << event; }, false);
    addWindow(editor, QRectF(100, 100, 400, 300));
    hub.waitForIdle();
    ASSERT_EQ(later.size(), 2);
    EXPECT_EQ(later[0].kind, Kind::created);
    EXPECT_EQ(later[1].kind, Kind::focused);
    EXPECT_FALSE(later[0].frame) << "no frames asked for";
    EXPECT_TRUE(events.isEmpty());
}

// Following each window for moves would cost a registration and an event per step, so the hub does
// it just for those across a strip. The window from 550 with height 300 ends at 850, beyond 800,
// and is followed; the one ending at 400 is not.
TEST_F(WindowWorld, OnlyWindowsThatCrossAStripAreFollowedForMoves)
{
    const quint32 clear = addWindow(editor, QRectF(100, 100, 400, 300));
    const quint32 crossing = addWindow(editor, QRectF(100, 550, 400, 300));
    WindowObserverHub hub({platform.accessibility(), &platform.workspace(), &platform.windowList(), &gate,
                           &platform.manualScheduler(), 1});
    QList<Event> events;
    hub.begin({strip(DockPosition::bottom)}, {}, [&](const Event& event) { events << event; }, false);
    EXPECT_EQ(hub.followedWindows(editor), QList{windows->element(crossing)});
    ASSERT_TRUE(events.isEmpty()) << "windows there at the start are not new";

    windows->userMove(clear, QRectF(120, 100, 400, 300));
    hub.waitForIdle();
    EXPECT_TRUE(events.isEmpty()) << "never crossed: not followed";

    // The move to y 300 ends at 600, clear of the strip. It is still reported, since the window
    // was followed when it moved, and after that the hub lets it go.
    windows->userMove(crossing, QRectF(100, 300, 400, 300));
    hub.waitForIdle();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].kind, Kind::moved);
    EXPECT_TRUE(hub.followedWindows(editor).isEmpty()) << "clear of the strip now";

    // The focused window's frame and state come along when frames are asked for.
    events.clear();
    // A second hub, begun with the last argument true, which asks for frames in the events. The
    // crossing window was added last and has the focus, so its present frame is the expected one.
    WindowObserverHub framed({platform.accessibility(), &platform.workspace(), &platform.windowList(), &gate,
                              &platform.manualScheduler(), 1});
    std::optional<Event> focused;
    framed.begin({strip(DockPosition::bottom)}, {}, [](const Event&) {}, true);
    framed.reportFocusedWindow(editor, [&](std::optional<Event> event) { focused = event; });
    framed.waitForIdle();
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused->frame, Rect::fromQRectF(boundsOf(crossing)));
    EXPECT_EQ(focused->bundleIdentifier, QStringLiteral("com.example.editor"));
}

TEST_F(WindowWorld, TheOverlapQueryNamesTheWindowsThatCrossAStrip)
{
    addWindow(editor, QRectF(100, 100, 400, 300));
    const quint32 crossing = addWindow(editor, QRectF(100, 550, 400, 300));
    WindowObserverHub hub({platform.accessibility(), &platform.workspace(), &platform.windowList(), &gate,
                           &platform.manualScheduler(), 1});
    hub.begin({strip(DockPosition::bottom)}, {}, [](const Event&) {}, false);
    QList<std::pair<int, AXElement>> answer;
    // The answer comes through a callback after the hub's queue has worked on it, so it can be
    // read only after waitForIdle(). It pairs the process id with the window's element.
    hub.overlappingWindows([&](QList<std::pair<int, AXElement>> windows) { answer = windows; });
    hub.waitForIdle();
    ASSERT_EQ(answer.size(), 1);
    EXPECT_EQ(answer[0].first, editor);
    EXPECT_EQ(answer[0].second, windows->element(crossing));
}

// The hub may ask slow applications, but one that hangs must not hold up the events of the others.
// So each call has a time limit, and an event whose frame did not come in time is delivered
// without it.
TEST_F(WindowWorld, ACallOnASlowWindowWaitsNoLongerThanTheHubsTimeOut)
{
    // Windows whose applications answer only after 0.1 s: one crossing the
    // strip, watched, and the focused one of an untracked application.
    const quint32 watched = addWindow(editor, QRectF(100, 550, 400, 300));
    const quint32 untracked = addWindow(viewer, QRectF(100, 100, 400, 300));
    world.setDelay(windows->element(watched), 0.1);
    world.setDelay(windows->element(untracked), 0.1);
    // Guards longest, as the sink may be called from a thread of the hub while the test runs. The
    // final checks take it as well.
    std::mutex lock;
    double longest = 0;
    world.setTimeSink([&](double seconds) {
        std::lock_guard guard(lock);
        longest = std::max(longest, seconds);
    });

    // With the viewer as its own process the hub does not track it, so asking for its focused
    // window takes the path for an application without a registered observer.
    WindowObserverHub hub({platform.accessibility(), &platform.workspace(), &platform.windowList(), &gate,
                           &platform.manualScheduler(), viewer});
    hub.begin({strip(DockPosition::bottom)}, {}, [](const Event&) {}, true);
    std::optional<Event> focused;
    hub.reportFocusedWindow(viewer, [&](std::optional<Event> event) { focused = event; });
    hub.overlappingWindows([](QList<std::pair<int, AXElement>>) {});
    hub.waitForIdle();

    ASSERT_TRUE(focused);
    EXPECT_EQ(focused->window, windows->element(untracked));
    EXPECT_FALSE(focused->frame) << "its frame did not come in time";
    std::lock_guard guard(lock);
    // Shows that a slow call was really made; otherwise the limit below would hold without testing
    // anything.
    EXPECT_GT(longest, 0.0);
    EXPECT_LE(longest, WindowObserverHub::messagingTimeout);
}

// Adds the service, with 1 as its own process id. The state of the mouse button comes from a
// function that reads buttonDown, so a test can press and release at any time.
struct ReservationService : WindowWorld {
    bool buttonDown = false;
    std::unique_ptr<WindowReservationService> service;

    void SetUp() override
    {
        WindowWorld::SetUp();
        service = std::make_unique<WindowReservationService>(WindowReservationService::Dependencies{
            platform.accessibility(), platform.workspace(), platform.windowList(), gate, platform.manualScheduler(),
            1, [this] { return buttonDown; }});
    }
    // Lets work run through to its end without moving the clock. The hub's result may give the
    // worker something to do, the worker may post to the scheduler, and what runs there may call
    // on the hub again; one round would stop halfway, so there are four. advance(0) runs what is
    // due now and leaves delayed fits waiting.
    void settle()
    {
        for (int i = 0; i < 4; ++i) {
            service->hub()->waitForIdle();
            service->worker()->waitForIdle();
            advance(0);
        }
    }
};

// Follows one window through its whole course: fitted for a strip at the bottom, fitted again for
// one at the left, and given back when the dock leaves.
TEST_F(ReservationService, AWindowMovedAcrossTheStripIsTrimmedOnThatSideOnly)
{
    const quint32 number = addWindow(editor, QRectF(100, 100, 600, 400));
    desktop.activate(editor);
    service->update({strip(DockPosition::bottom)}, {});
    settle();
    EXPECT_TRUE(service->isRunning());
    EXPECT_EQ(service->worker()->followedPid(), editor);

    // The followed window is refitted by the worker's own watch.
    windows->userMove(number, QRectF(100, 300, 600, 550));
    settle();
    advance(0.2);
    settle();
    EXPECT_EQ(boundsOf(number), QRectF(100, 300, 600, 499)) << "bottom edge a point above the strip";

    // A new window of another application, once it has settled.
    const quint32 other = addWindow(viewer, QRectF(300, 450, 500, 400));
    settle();
    advance(0.3);
    settle();
    EXPECT_EQ(boundsOf(other), QRectF(300, 450, 500, 400)) << "not yet";
    advance(0.05);
    settle();
    EXPECT_EQ(boundsOf(other), QRectF(300, 450, 500, 349));

    // A change of strips fits what now crosses them; an empty list stops all.
    windows->userMove(number, QRectF(20, 100, 600, 300));
    settle();
    service->update({strip(DockPosition::left)}, {});
    settle();
    advance(0.2);
    settle();
    EXPECT_EQ(boundsOf(number).left(), 101);
    EXPECT_EQ(boundsOf(number).right(), 620);
    // What is restored is the frame the user gave last, (20, 100, 600, 300), not the frame from
    // before the first fit. The viewer's window gets its height of 400 back in the same way.
    service->update({}, {});
    settle();
    EXPECT_FALSE(service->isRunning());
    EXPECT_FALSE(service->isWatchingActivations());
    // The dock left: the windows trimmed for it stand as before.
    EXPECT_EQ(boundsOf(number), QRectF(20, 100, 600, 300));
    EXPECT_EQ(boundsOf(other), QRectF(300, 450, 500, 400));
}

// Without permission the service does not run, but it keeps listening for changes of workspace and
// takes each as a chance to check again. So the user need not restart anything after granting
// access.
TEST_F(ReservationService, ASwitchToAnotherWorkspaceLooksAgainAndStartsOnceAccessIsThere)
{
    desktop.permissions().accessibilityTrusted = false;
    desktop.activate(editor);
    service->update({strip(DockPosition::bottom)}, {});
    settle();
    ASSERT_FALSE(service->isRunning());
    EXPECT_TRUE(service->isWatchingSpaces());

    // Access granted meanwhile, noticed at the next switch of workspace.
    desktop.permissions().accessibilityTrusted = true;
    emit platform.workspace().activeSpaceDidChange();
    settle();
    EXPECT_TRUE(service->accessibilityGranted());
    EXPECT_TRUE(service->isRunning());
    EXPECT_EQ(service->worker()->followedPid(), editor);

    service->update({}, {});
    EXPECT_FALSE(service->isWatchingSpaces());
    // The count is taken after the stop. The next change of workspace must find nobody listening,
    // so it neither starts the service nor stops it a second time.
    const int stops = service->stopCount();
    emit platform.workspace().activeSpaceDidChange();
    settle();
    EXPECT_FALSE(service->isRunning());
    EXPECT_EQ(service->stopCount(), stops);
}

// A frame is given back only if the window still stands where the fit put it. Here the user has
// moved it since, so the old frame is out of date and restoring it would undo the user's choice.
TEST_F(ReservationService, AWindowTheUserMovedAfterItsFitIsNotPutBack)
{
    const quint32 number = addWindow(editor, QRectF(100, 100, 600, 400));
    desktop.activate(editor);
    service->update({strip(DockPosition::bottom)}, {});
    settle();
    windows->userMove(number, QRectF(100, 300, 600, 550));
    settle();
    advance(0.2);
    settle();
    ASSERT_EQ(boundsOf(number), QRectF(100, 300, 600, 499));
    windows->userMove(number, QRectF(50, 50, 500, 400));
    settle();
    service->update({}, {});
    settle();
    EXPECT_EQ(boundsOf(number), QRectF(50, 50, 500, 400));
}

TEST_F(ReservationService, AWindowThatTakesItsFrameLateIsStillGivenBackWhenTheDockLeaves)
{
    // As under a real window manager: the frame read straight after the
    // write is the old one, and the size is rounded to whole cells.
    const quint32 number = addWindow(editor, QRectF(100, 100, 600, 400), SimWindow::Response::Late);
    // The desktop takes late frames from its own event queue.
    const auto settleLate = [this] {
        settle();
        QCoreApplication::processEvents();
        settle();
    };
    desktop.activate(editor);
    service->update({strip(DockPosition::bottom)}, {});
    settleLate();
    windows->userMove(number, QRectF(100, 300, 600, 552));
    settleLate();
    // Several passes, because a frame read too early still shows the old value and the fit is
    // known to have worked only at a later look.
    for (int i = 0; i < 3; ++i) {
        advance(0.2);
        settleLate();
    }
    const QRectF fitted = boundsOf(number);
    ASSERT_LE(fitted.bottom(), 800) << "fitted clear of the strip";
    // The strip allows 800 - 300 = 500, the fit asks for 499, and the window settles on 496. The
    // service has to accept this as its own fit; if it took the difference for a move by the user,
    // it would not give the height of 552 back.
    ASSERT_EQ(fitted.height(), 496) << "rounded to whole cells";
    service->update({}, {});
    settleLate();
    EXPECT_EQ(boundsOf(number), QRectF(100, 300, 600, 552));
}

TEST_F(ReservationService, NothingIsFittedWhileTheUserDrags)
{
    const quint32 number = addWindow(editor, QRectF(100, 100, 600, 400));
    desktop.activate(editor);
    service->update({strip(DockPosition::bottom)}, {});
    settle();

    // The button state and the drag are two things: the function tells whether the button is down,
    // the argument of pointerEvent() whether the pointer is dragging. This is a press followed by
    // two steps of a drag.
    buttonDown = true;
    service->pointerEvent(false);
    service->pointerEvent(true);
    service->pointerEvent(true);
    EXPECT_TRUE(service->isInteracting());
    windows->userMove(number, QRectF(100, 300, 600, 550));
    settle();
    // A whole second, five times the 0.2 s after which the window would otherwise be fitted.
    // Moving it during the drag would pull it out of the user's hand.
    advance(1);
    settle();
    EXPECT_EQ(boundsOf(number), QRectF(100, 300, 600, 550)) << "left alone while dragged";

    buttonDown = false;
    // The end of the drag makes the service look at the window again without a further move: from
    // 300 to 799 is 499.
    service->pointerEvent(false);
    settle();
    advance(0.2);
    settle();
    EXPECT_EQ(boundsOf(number), QRectF(100, 300, 600, 499));
}

// A held button alone must not stop the fitting, as it may belong to something other than a window
// drag. A drag must have been reported, and it ends when the button is found up, even if no
// release was heard.
TEST_F(ReservationService, OnlyAReportedDragHoldsFittingBack)
{
    const quint32 number = addWindow(editor, QRectF(100, 100, 600, 400));
    desktop.activate(editor);
    service->update({strip(DockPosition::bottom)}, {});
    settle();

    // The button held down (a press in another program) with no drag reported.
    buttonDown = true;
    windows->userMove(number, QRectF(100, 300, 600, 550));
    settle();
    advance(0.2);
    settle();
    EXPECT_EQ(boundsOf(number), QRectF(100, 300, 600, 499));
    EXPECT_FALSE(service->worker()->isInteracting());

    // A reported drag whose release went unheard: the next pass finds the
    // button up and fits.
    service->pointerEvent(true);
    settle();
    buttonDown = false;
    // This move makes the worker look again and find the button up, which ends the drag. The space
    // from 320 to 800 is 480, less one point: 479.
    windows->userMove(number, QRectF(100, 320, 600, 550));
    settle();
    EXPECT_FALSE(service->worker()->isInteracting());
    advance(0.2);
    settle();
    EXPECT_EQ(boundsOf(number), QRectF(100, 320, 600, 479));
}

// Both windows run from 300 to 850 across the strip, and neither application is in front. Only the
// exclusion tells them apart, and it has to be checked by bundle identifier during the sweep,
// because the excluded application had no process when the list was given.
TEST_F(ReservationService, AnExcludedApplicationStartedAfterTheLastUpdateIsLeftAloneByTheSweep)
{
    // A window crossing the strip from the start, met by the sweep alone.
    const quint32 crossing = addWindow(viewer, QRectF(100, 300, 500, 550));
    desktop.addApplication({QStringLiteral("com.example.late"), QStringLiteral("Late")});
    desktop.activate(editor);
    service->update({strip(DockPosition::bottom)}, {QStringLiteral("com.example.late")});
    settle();
    // Started without being activated, so the editor stays in front and the worker does not turn
    // to the new application.
    SimLaunchOptions quietly;
    quietly.activate = false;
    const int late = desktop.launch(QStringLiteral("com.example.late"), quietly);
    ASSERT_GT(late, 0);
    const quint32 excluded = addWindow(late, QRectF(700, 300, 500, 550));
    settle();

    // A drag ends: the screen is swept for windows it left across the strip.
    service->pointerEvent(true);
    settle();
    service->pointerEvent(false);
    settle();
    // Gives the sweep after the drag time to start; the rounds that follow let its answer reach
    // the worker and the new frames reach the windows.
    advance(0.7);
    settle();
    advance(0);
    settle();
    EXPECT_EQ(boundsOf(crossing), QRectF(100, 300, 500, 499));
    EXPECT_EQ(boundsOf(excluded), QRectF(700, 300, 500, 550));
}

// The window accepts each new size and then returns to its old frame, so a service that tried
// until it fitted would never stop and the window would flicker.
TEST_F(ReservationService, AWindowThatSnapsBackIsTriedAFewTimesThenLeftAlone)
{
    const quint32 number = addWindow(editor, QRectF(100, 100, 600, 400), SimWindow::Response::SnapsBack);
    desktop.activate(editor);
    service->update({strip(DockPosition::bottom)}, {});
    settle();
    windows->userMove(number, QRectF(100, 300, 600, 550));
    settle();
    // Counts the size writes made to this window since the start, taken from the simulated world's
    // log. The frame could not show the attempts, because it looks the same after each.
    const auto sizeWrites = [&] {
        int count = 0;
        for (const auto& write : world.attributeWrites())
            count += write.element == windows->element(number) && write.attribute == QLatin1String(ax::size);
        return count;
    };
    // Two seconds in steps of 0.2 s, enough for the quick retries. At least two show that one
    // failure is not final, at most four that there is an end to it.
    for (int i = 0; i < 10; ++i) {
        advance(0.2);
        settle();
    }
    const int tries = sizeWrites();
    EXPECT_GE(tries, 2);
    EXPECT_LE(tries, 4) << "not retried endlessly";
    advance(1.2);
    settle();
    // With the 1.2 s before, another 11.2 s go by, in which no more than two further size writes
    // may appear. The window ends where the user put it.
    for (int i = 0; i < 20; ++i) {
        advance(0.5);
        settle();
    }
    EXPECT_LE(sizeWrites(), tries + 2) << "one late retry at most";
    EXPECT_EQ(boundsOf(number), QRectF(100, 300, 600, 550));
}

// Three reasons to leave a window alone, side by side: its application is excluded, it is a
// dialog, or its size cannot be set. All three are moved across the strip, so a fit would change
// the frame from 550 to 499 high.
TEST_F(ReservationService, ExcludedApplicationsAndOtherKindsOfWindowsAreLeftAlone)
{
    const quint32 excluded = addWindow(viewer, QRectF(100, 100, 600, 400));
    const quint32 dialog = addWindow(editor, QRectF(100, 100, 600, 400), SimWindow::Response::Obeys,
                                     QStringLiteral("AXDialog"));
    const quint32 fixed = addWindow(editor, QRectF(100, 100, 600, 400), SimWindow::Response::Fixed);
    desktop.activate(editor);
    service->update({strip(DockPosition::bottom)}, {QStringLiteral("com.example.viewer")});
    settle();
    for (const quint32 number : {excluded, dialog, fixed})
        windows->userMove(number, QRectF(100, 300, 600, 550));
    // The additional "x" matches no application here, but it makes the list differ from the one
    // before, so the update looks at the windows afresh.
    service->update({strip(DockPosition::bottom)}, {QStringLiteral("com.example.viewer"), QStringLiteral("x")});
    settle();
    advance(0.5);
    settle();
    for (const quint32 number : {excluded, dialog, fixed})
        EXPECT_EQ(boundsOf(number), QRectF(100, 300, 600, 550)) << number;
}

// The other tests drain the queues by hand; here the hub and the worker run on threads, so the
// test has to wait for states to appear. The expected frame is the same as in the tests above.
TEST(WindowReservationThreads, FitsOnItsOwnQueues)
{
    // Declared first and so destroyed last, after the service that uses the threads.
    test::ThreadedWorkers threaded;
    SimPlatform platform;
    SimDesktop& desktop = platform.desktop();
    SimWindowAccessibility windows(desktop);
    DesktopActivityGate gate;
    desktop.addApplication({QStringLiteral("com.example.editor"), QStringLiteral("Editor")});
    const int editor = desktop.launch(QStringLiteral("com.example.editor"));
    SimWindow window;
    window.bounds = QRectF(100, 100, 600, 400);
    const quint32 number = desktop.addWindow(editor, window);
    desktop.activate(editor);
    WindowReservationService service({platform.accessibility(), platform.workspace(), platform.windowList(), gate,
                                      platform.manualScheduler(), 1});
    service.update({strip(DockPosition::bottom)}, {});
    // The window must be followed before it is moved, or the move could come before anyone listens
    // for it.
    QTRY_VERIFY_WITH_TIMEOUT(service.worker()->followedWindow().has_value(), 20000);
    windows.userMove(number, QRectF(100, 300, 600, 550));
    // Each try advances the clock by 0.2 s again. The worker schedules its fit from another thread
    // at a moment the test cannot know, so a single advance might come too early and leave the fit
    // waiting.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            platform.manualScheduler().advance(0.2);
            return desktop.window(number)->bounds == QRectF(100, 300, 600, 499);
        }(),
        20000);
    // Ends the work on the queues while the platform, the desktop and the gate that it uses still
    // exist.
    service.stop();
}

} // namespace
