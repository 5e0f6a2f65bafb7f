// Window management against real programs on a real window manager: xterm
// under openbox on Xvfb, seen through the X11 client windows.

#include "X11Harness.h"
#include "support/TestSupport.h"

#include "foundation/Clock.h"
#include "foundation/Scheduler.h"
#include "model/DockApplication.h"
#include "model/DockPreferences.h"
#include "platform/SimPlatform.h"
#include "platform/linux/X11ClientWindows.h"
#include "platform/linux/X11PointerDragMonitor.h"
#include "platform/linux/X11WindowAccessibility.h"
#include "platform/linux/X11WindowCapture.h"
#include "platform/linux/X11WindowList.h"
#include "platform/linux/X11WindowServer.h"
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimWindowCapture.h"
#include "platform/sim/SimWindowList.h"
#include "system/session/DesktopActivityGate.h"
#include "system/windows/WindowManagementService.h"
#include "system/windows/WindowObserverHub.h"
#include "system/windows/WindowPreviewService.h"
#include "system/windows/WindowReservationService.h"
#include "system/windows/WindowReservationWorker.h"
#include "system/windows/ui/WindowPreviewCard.h"

#include <QCoreApplication>
#include <QSet>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <future>

namespace morvick::e2e {
namespace {

// The fixture registers the terminal with the simulated desktop under this name and application()
// repeats it, so the services can match a dock tile to the running process. The two must stay the
// same.
constexpr const char* terminalIdentifier = "org.example.xterm";
// A second identity, so that the menu of the later launched xterm lists its own window and not the
// fixture's terminal.
constexpr const char* launchedIdentifier = "org.example.launched-xterm";

// One session with two monitors side by side, an xterm on the left one, and
// the X11 window facilities over the simulated ones, the xterm joined to the
// simulated workspace under its real process.
struct X11Windows : ::testing::Test {
    std::unique_ptr<X11Session> session;
    // Declared after the session it runs in, so it is destroyed before it: members go in reverse
    // order of declaration.
    std::unique_ptr<SessionProgram> terminal;
    xcb_window_t window = 0;
    int pid = 0;
    SimPlatform platform;
    std::unique_ptr<X11ClientWindows> clients;
    std::unique_ptr<X11WindowAccessibility> accessibility;
    std::unique_ptr<X11WindowList> windowList;
    std::unique_ptr<X11WindowCapture> capture;
    SystemClock clock;
    QtScheduler scheduler{clock};
    DesktopActivityGate gate;
    // Read while the fixture is constructed, before SetUp() points DISPLAY at the test session.
    QByteArray savedDisplay = qgetenv("DISPLAY");

    // Each step waits for the one before it: session, xterm, its managed window, then the
    // facilities that look at that window. A skip or a failed assertion returns from here at once,
    // yet googletest still calls TearDown(), which therefore has to cope with members that were
    // not made.
    void SetUp() override
    {
        if (const std::optional<QString> missing = X11Session::unavailable())
            GTEST_SKIP() << missing->toStdString();
        if (QStandardPaths::findExecutable(QStringLiteral("xterm")).isEmpty())
            GTEST_SKIP() << "xterm is not installed";
        QString error;
        session = X11Session::start(QSize(1600, 900),
                                    {{QRect(0, 0, 800, 900), true}, {QRect(800, 0, 800, 900), false}}, &error);
        ASSERT_TRUE(session) << error.toStdString();
        terminal = std::make_unique<SessionProgram>(*session);
        // 60 columns by 16 rows at (60, 80), well inside the left monitor. The echoed line puts
        // text in the window, which the picture tests need to find more than one colour, and the
        // sleep keeps the xterm open while a test runs.
        ASSERT_TRUE(terminal->start(QStringLiteral("xterm"),
                                    {QStringLiteral("-geometry"), QStringLiteral("60x16+60+80"), QStringLiteral("-T"),
                                     QStringLiteral("Morvick test terminal"), QStringLiteral("-e"),
                                     QStringLiteral("sh"), QStringLiteral("-c"),
                                     QStringLiteral("echo window pixels; sleep 600")}));
        pid = int(terminal->pid());
        // A started process has no window yet. It is first waited for in the window manager's
        // client list, which makes first() below valid, and then until it is mapped.
        ASSERT_TRUE(eventually([&] { return !session->clientsOf(pid).isEmpty(); }));
        window = session->clientsOf(pid).first();
        ASSERT_TRUE(eventually([&] { return session->isViewable(window); }));
        ASSERT_TRUE(session->syncWindowManager());

        // open() is given no display name, so the environment has to name the test session before
        // the call.
        qputenv("DISPLAY", session->display().toLocal8Bit());
        clients = X11ClientWindows::open();
        ASSERT_TRUE(clients);
        SimDesktop& desktop = platform.desktop();
        desktop.addApplication({QString::fromLatin1(terminalIdentifier), QStringLiteral("XTerm")});
        SimLaunchOptions options;
        // The simulated process takes the xterm's real pid, because that number joins the two
        // worlds: the simulated workspace names the application, and the X11 classes find its
        // windows by pid. The assertion below makes sure the simulation kept the number.
        options.pid = pid;
        ASSERT_EQ(desktop.launch(QString::fromLatin1(terminalIdentifier), options), pid);
        // Each X11 facility owns a simulated one that it is laid over, and refers to the shared
        // client windows.
        accessibility = std::make_unique<X11WindowAccessibility>(
            *clients, std::make_unique<SimAccessibility>(desktop.accessibility()));
        windowList = std::make_unique<X11WindowList>(*clients, std::make_unique<SimWindowList>(desktop));
        capture = std::make_unique<X11WindowCapture>(*clients, std::make_unique<SimWindowCapture>(desktop));
    }

    void TearDown() override
    {
        // These three hold references to the client windows, so they go first and the client
        // windows last.
        capture.reset();
        windowList.reset();
        accessibility.reset();
        clients.reset();
        // A null array means DISPLAY was not set at all, which differs from set but empty. Writing
        // it back with qputenv would leave a variable that was not there before.
        if (savedDisplay.isNull())
            qunsetenv("DISPLAY");
        else
            qputenv("DISPLAY", savedDisplay);
    }

    // The dock's view of a running application, filled in by hand. The identifier has to be one
    // launched on the simulated desktop for its windows to be found.
    DockApplication application(const char* identifier = terminalIdentifier) const
    {
        DockApplication app;
        app.id = QString::fromLatin1(identifier);
        app.bundleIdentifier = QString::fromLatin1(identifier);
        app.name = QStringLiteral("XTerm");
        app.isRunning = true;
        return app;
    }
    // The dock on the right edge of the left monitor, where no strut can
    // reserve its strip.
    DockWindowReservation stripBetweenMonitors() const
    {
        // The left monitor spans x 0 to 800 and the dock takes 80 at its right, so the usable area
        // is 720 wide and the strip runs from 720 to 800. The tests below compare window edges
        // with that 720.
        const Rect left = clients->toServer(QRect(0, 0, 800, 900));
        return {left, Rect{left.x, left.y, left.width - 80, left.height}, DockPosition::right, 80};
    }
    // Names the same window to the accessibility layer by process and window id, so a test can ask
    // about it without going through a service.
    AXElement element() const { return X11WindowAccessibility::windowElement(pid, window); }
    QRect frame() const { return session->outerGeometry(window).value_or(QRect()); }
    // Asks the X server whether the window is mapped and not the accessibility layer, so a test
    // can check one against the other.
    bool minimised() const { return !session->isViewable(window); }
    // Posted events run before each check, so the condition sees what signals and scheduled work
    // have changed by then. Conditions are evaluated many times and must bear repeating.
    bool wait(const std::function<bool()>& condition)
    {
        return eventually([&] {
            QCoreApplication::processEvents();
            return condition();
        }, changeTimeoutMs);
    }
};

TEST_F(X11Windows, MinimiseFromTheDockIconifiesTheRealWindowAndTheWindowsMenuBringsItBack)
{
    WindowManagementService windows(platform.workspace(), *accessibility);
    const QList<DockMenuEntry> entries = windows.menuEntries(application());
    // Guards the fixed positions used below: entry 0 is the submenu of windows, entry 1 minimises
    // them.
    ASSERT_GE(entries.size(), 6);
    ASSERT_EQ(entries[0].title, QStringLiteral("Windows"));
    ASSERT_EQ(entries[0].children.size(), 1);
    EXPECT_EQ(entries[0].children[0].title, QStringLiteral("Morvick test terminal"));

    ASSERT_EQ(entries[1].title, QStringLiteral("Minimize All Windows"));
    // The action asks the window manager, which answers in its own time, hence the wait for the
    // server's state before the flag is compared.
    entries[1].action();
    ASSERT_TRUE(wait([&] { return minimised(); }));
    EXPECT_EQ(accessibility->flag(element(), QString::fromLatin1(ax::minimized)), true);
    EXPECT_FALSE(windows.errorMessage());

    // The menu made now marks it minimised; choosing it restores it.
    const QList<DockMenuEntry> again = windows.menuEntries(application());
    ASSERT_FALSE(again.isEmpty());
    ASSERT_EQ(again[0].children.size(), 1);
    // A prefix check: the title is followed by a dash and a note on its state, whose wording is
    // left open here.
    EXPECT_TRUE(again[0].children[0].title.startsWith(QStringLiteral("Morvick test terminal — ")));
    again[0].children[0].action();
    ASSERT_TRUE(wait([&] { return !minimised(); }));
    // Being mapped and being active are separate changes made by the window manager, so each gets
    // its own wait.
    EXPECT_TRUE(wait([&] { return session->activeWindow() == window; }));
    EXPECT_FALSE(windows.errorMessage());
}

TEST_F(X11Windows, ThePreviewCardShowsTheRealWindowsPixels)
{
    WindowPreviewService previews(WindowPreviewService::Dependencies{
        platform.workspace(), *windowList, platform.windowServer(), gate, accessibility.get(), capture.get(),
        &scheduler, &platform.screens()});
    // refresh() fills the list with ids and titles; the pictures come later through load(), which
    // finishes when loading() turns false.
    ASSERT_TRUE(previews.refresh(application()));
    ASSERT_EQ(previews.previews().size(), 1);
    EXPECT_EQ(previews.previews()[0].id, window);
    EXPECT_EQ(previews.previews()[0].title, QStringLiteral("Morvick test terminal"));

    // Built before load(), while its tile has no loaded picture yet. The last check of this test
    // thus shows that the picture reaches a card that is already open.
    WindowPreviewCard card(application(), previews, {}, {});
    previews.load(application());
    ASSERT_TRUE(wait([&] { return !previews.loading(); }));
    const QImage image = previews.previews().value(0).image;
    ASSERT_FALSE(image.isNull());
    // A terminal's text on its background: more than one colour, so these
    // are the window's pixels, not a placeholder.
    QSet<QRgb> colours;
    // Every second pixel of every second row, a quarter of them, is enough to tell text from a
    // plain fill.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 1);
    ASSERT_EQ(card.tiles().size(), 1);
    EXPECT_FALSE(card.tiles()[0]->preview().image.isNull());
}

TEST_F(X11Windows, CapturesRunOnTheWorkerBesideTheMainThreadAndAMinimisedWindowKeepsItsLastPicture)
{
    // Declared before the preview services, so it is destroyed after them.
    test::ThreadedWorkers threads;
    ASSERT_TRUE(capture->capturesOffMainThread());
    // Each call makes a service without pictures of its own, while the capture object belongs to
    // the fixture and lives on. That is what lets the second service below show a picture taken
    // during the first one's time.
    auto makePreviews = [&] {
        return std::make_unique<WindowPreviewService>(WindowPreviewService::Dependencies{
            platform.workspace(), *windowList, platform.windowServer(), gate, accessibility.get(), capture.get(),
            &scheduler, &platform.screens()});
    };
    std::unique_ptr<WindowPreviewService> previews = makePreviews();
    ASSERT_TRUE(previews->refresh(application()));
    previews->load(application());
    // Other threads capture at the same time (a flight into a tile captures
    // on the main thread): every one gets whole pictures.
    std::vector<std::future<int>> others;
    // Three threads take ten pictures each while the load is under way and the main thread takes
    // ten of another size. A picture mixed up between callers would show in its size.
    for (int t = 0; t < 3; ++t)
        others.push_back(std::async(std::launch::async, [&] {
            int whole = 0;
            // The comparison adds 1 for a picture of exactly the asked size, so a thread without
            // failures returns 10. The count is checked on the main thread.
            for (int i = 0; i < 10; ++i)
                whole += capture->captureWindow(window, QSize(120, 80)).size() == QSize(120, 80);
            return whole;
        }));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(capture->captureWindow(window, QSize(60, 40)).size(), QSize(60, 40));
    for (std::future<int>& other : others)
        EXPECT_EQ(other.get(), 10);
    ASSERT_TRUE(wait([&] { return !previews->loading(); }));
    const QImage shown = previews->previews().value(0).image;
    ASSERT_FALSE(shown.isNull());
    const QSizeF box = WindowPreviewService::thumbnailSize(previews->previews().value(0).frame.size());
    // The box is worked out from the window's own frame, then scaled. A picture wider than that
    // would have been taken larger than the tile can use.
    EXPECT_LE(shown.width(), int(box.width() * WindowPreviewService::fallbackScale)) << "captured at its thumbnail's size";
    previews->end();

    // Minimised: no pixels are left on the server; the card shows it as
    // minimised, with the picture taken before.
    session->iconify(window);
    ASSERT_TRUE(wait([&] { return minimised(); }));
    // A new service, so the picture cannot come from the list of the one before.
    previews = makePreviews();
    ASSERT_TRUE(previews->refresh(application()));
    ASSERT_EQ(previews->previews().size(), 1);
    EXPECT_TRUE(previews->previews()[0].minimized);
    previews->load(application());
    ASSERT_TRUE(wait([&] { return !previews->loading(); }));
    EXPECT_FALSE(previews->previews().value(0).image.isNull());
}

TEST_F(X11Windows, WithACompositorAWindowNeverCapturedShowsWhatItShowedWhenItWasMinimised)
{
    // Without a compositor nothing is held.
    capture->settleHolds();
    EXPECT_EQ(capture->heldCount(), 0);
    QString error;
    ASSERT_TRUE(session->startCompositor(&error)) << error.toStdString();
    // The terminal was there before the compositor started, so the holds are asked for explicitly,
    // and settled before they are counted.
    capture->holdEveryWindow();
    capture->settleHolds();
    // At least one, as other windows of the session may be held beside the terminal.
    EXPECT_GE(capture->heldCount(), 1);
    const auto colourCount = [](const QImage& picture) {
        QSet<QRgb> colours;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                colours.insert(picture.pixel(x, y));
        return colours.size();
    };
    // On screen, through the compositor's off-screen pixels.
    const QImage shown = capture->captureWindow(window, QSize(120, 80));
    ASSERT_EQ(shown.size(), QSize(120, 80));
    EXPECT_GT(colourCount(shown), 1);
    // Reset first on purpose: a plain assignment would build the new object while the old one,
    // with its pictures and holds, still existed.
    capture.reset();
    capture = std::make_unique<X11WindowCapture>(*clients, std::make_unique<SimWindowCapture>(platform.desktop()));
    // Has to come before the window is minimised, since an unmapped window has no pixels left to
    // take hold of. Unlike the first object, this one is not told to hold every window, so the
    // picture below rests on what it held by itself.
    capture->settleHolds();

    // A capture that never took a picture of it (the dock started anew).
    session->iconify(window);
    ASSERT_TRUE(wait([&] { return minimised(); }));
    capture->settleHolds();
    const QImage picture = capture->captureMinimizedWindow(window, QSize(120, 80));
    ASSERT_EQ(picture.size(), QSize(120, 80));
    EXPECT_GT(colourCount(picture), 1) << "the terminal's text on its background";

    // Gone for good: its pixels are let go.
    terminal.reset();
    ASSERT_TRUE(wait([&] { return capture->heldCount() == 0; }));
}

TEST_F(X11Windows, TheClientListIsReadAgainOnceTheWindowManagerPublishesIt)
{
    // As before a window manager runs: no list on the root window.
    for (const char* name : {"_NET_CLIENT_LIST_STACKING", "_NET_CLIENT_LIST"})
        xcb_delete_property(session->connection(), session->root(), session->atom(name));
    // The deletions go out on the session's connection and the reads below on another. The server
    // keeps no order between connections, so the deletions must be done before the new one opens.
    session->roundTrip();
    // A new object, because the fixture's was opened while the list existed and may have kept it.
    std::unique_ptr<X11ClientWindows> fresh = X11ClientWindows::open();
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->clients().isEmpty());
    EXPECT_TRUE(fresh->clients().isEmpty()) << "asked again, still none";
    // The window manager lists its windows again as a new one comes.
    const xcb_window_t other = session->createWindow(QRect(300, 300, 200, 150), QStringLiteral("Another window"));
    // Both windows are looked for: the window manager writes the whole list again, so the older
    // terminal has to return along with the new window.
    EXPECT_TRUE(eventually([&] { return fresh->clients().contains(other) && fresh->clients().contains(window); }));
}

TEST_F(X11Windows, AStripBetweenMonitorsTrimsAWindowMovedAcrossItAndGivesItBackWhenTheDockLeaves)
{
    // No strut can reserve a strip between two monitors, so windows are
    // fitted clear of it.
    const DockWindowReservation reservation = stripBetweenMonitors();
    WindowReservationWorker worker({*accessibility, *windowList, gate, scheduler, 1});
    worker.update({reservation}, pid, {}, {});
    // The move below must come after the worker has found the window to follow, or it could pass
    // unnoticed.
    ASSERT_TRUE(wait([&] { return worker.followedWindow().has_value(); }));

    const QRect before = frame();
    // Its right edge inside the strip, its left edge well clear of it.
    session->moveWindow(window, QPoint(790 - before.width(), before.y()));
    ASSERT_TRUE(wait([&] { return frame().right() + 1 == 790; }));
    const QRect moved = frame();
    ASSERT_TRUE(wait([&] { return frame().right() + 1 <= 720; })) << "right edge at " << frame().right() + 1;
    const QRect fitted = frame();
    // With the left edge kept and the right one brought from 790 to 720 or less, the window loses
    // at least 70 of its width.
    EXPECT_EQ(fitted.left(), moved.left()) << "only the crossing side moves";
    EXPECT_EQ(fitted.top(), moved.top());
    EXPECT_EQ(fitted.height(), moved.height());

    // release() hands the frame back, so it comes before stop(). What returns is the frame after
    // the move, with its edge at 790, and not the one from the start of the test.
    worker.release();
    worker.stop();
    EXPECT_TRUE(wait([&] { return frame() == moved; })) << "its own frame back";
}

TEST_F(X11Windows, AProgramLaunchedBeforeItHasAWindowIsFollowedFromItsFirstWindowOn)
{
    const QString title = QStringLiteral("Launched terminal");
    SessionProgram launched(*session);
    // Its process runs at once; its window comes only when told, so the
    // launch is reported before any window of it exists.
    const int width = frame().width();
    // The shell waits in read, and exec then turns that same process into the xterm, so the pid
    // taken below stays right for the window. The size matches the fixture's terminal, whose frame
    // width places the right edge near 770: a width of 370 gives x = 400.
    ASSERT_TRUE(launched.start(
        QStringLiteral("sh"),
        {QStringLiteral("-c"), QStringLiteral("read go; exec xterm -geometry 60x16+%1+140 -T '%2' -e sh -c 'sleep 600'")
                                   .arg(770 - width)
                                   .arg(title)}));
    const int launchedPid = int(launched.pid());

    WindowReservationService service({*accessibility, platform.workspace(), *windowList, gate, scheduler,
                                      int(QCoreApplication::applicationPid())});
    service.update({stripBetweenMonitors()}, {});
    ASSERT_TRUE(service.isRunning());
    SimDesktop& desktop = platform.desktop();
    desktop.addApplication({QString::fromLatin1(launchedIdentifier), QStringLiteral("XTerm")});
    SimLaunchOptions options;
    options.pid = launchedPid;
    ASSERT_EQ(desktop.launch(QString::fromLatin1(launchedIdentifier), options), launchedPid);
    // The process must be tracked while it still has no window, which the next line confirms;
    // otherwise the test would not cover this order of events.
    ASSERT_TRUE(wait([&] { return service.hub()->trackedProcesses().contains(launchedPid); }));
    ASSERT_TRUE(session->clientsOf(launchedPid).isEmpty());

    launched.send("go");
    xcb_window_t shown = 0;
    ASSERT_TRUE(wait([&] {
        const QList<xcb_window_t> windows = session->clientsOf(launchedPid);
        // Stays 0 until the process has a window, so the condition fails without asking the server
        // about a window that does not exist.
        shown = windows.isEmpty() ? 0 : windows.first();
        return shown && session->isViewable(shown);
    }));
    const auto outer = [&] { return session->outerGeometry(shown).value_or(QRect()); };

    // Its tile menu lists the window, and the window that came up across the
    // strip is trimmed clear of it on that side alone.
    WindowManagementService windows(platform.workspace(), *accessibility);
    // Repeated because the window may be listed before its title is set. Exactly one child shows
    // that the fixture's terminal is not counted in.
    ASSERT_TRUE(wait([&] {
        const QList<DockMenuEntry> entries = windows.menuEntries(application(launchedIdentifier));
        return !entries.isEmpty() && entries[0].children.size() == 1 && entries[0].children[0].title == title;
    }));
    EXPECT_TRUE(wait([&] { return outer().right() + 1 <= 720; })) << "right edge at " << outer().right() + 1;
    // The edge check alone would also pass for a window squeezed to almost nothing; this makes
    // sure that a usable width is left.
    EXPECT_GT(outer().width(), 160);
    service.stop();
}

TEST_F(X11Windows, DragsAreHeardFromTheInputDevicesAlsoWhileTheWindowManagerMovesAWindow)
{
    const std::unique_ptr<X11PointerDragMonitor> drags = X11PointerDragMonitor::open();
    ASSERT_TRUE(drags);
    QList<bool> changes;
    QObject::connect(drags.get(), &X11PointerDragMonitor::leftDragChanged, [&](bool dragging) { changes << dragging; });

    // A click is no drag; a drag over the empty desktop is one.
    session->click(QPoint(1200, 700));
    session->drag(QPoint(1200, 700), QPoint(1300, 760), 8);
    ASSERT_TRUE(wait([&] { return changes.size() >= 2; }));
    // Compared as a whole list: had the click counted as a drag, its own pair would stand in
    // front.
    EXPECT_EQ(changes, (QList<bool>{true, false}));

    // The window manager holds the pointer while it moves the terminal by
    // its title bar: the drag is heard all the same, and the button is seen
    // held from another thread.
    changes.clear();
    const QRect before = frame();
    // The outer frame includes the title bar, so a point 6 below its top edge, halfway across,
    // takes hold of the window by its title.
    const QPoint titleBar(before.left() + before.width() / 2, before.top() + 6);
    // Leaves the button pressed, so a start without an end is expected until releaseButton().
    session->dragTo(titleBar, titleBar + QPoint(120, 90), 12);
    ASSERT_TRUE(wait([&] { return changes == QList<bool>{true}; }));
    X11PointerDragMonitor* monitor = drags.get();
    // get() waits for the other thread, so the plain pointer is not used after the monitor is
    // gone.
    EXPECT_TRUE(std::async(std::launch::async, [monitor] { return monitor->leftButtonDown(); }).get());
    session->releaseButton();
    ASSERT_TRUE(wait([&] { return changes == QList<bool>{true, false}; }));
    EXPECT_FALSE(drags->leftButtonDown());
    EXPECT_TRUE(wait([&] { return frame().topLeft() != before.topLeft(); })) << "the window manager moved it";
}

} // namespace
} // namespace morvick::e2e

namespace morvick::e2e {

// Needs neither the terminal nor the fixture's facilities, so it starts a small session of its own
// and also runs where xterm is not installed.
TEST(X11ScreenCapture, IsAllowedWhereTheXServerHandsOutTheScreensPixels)
{
    if (const std::optional<QString> missing = X11Session::unavailable())
        GTEST_SKIP() << missing->toStdString();
    QString error;
    const auto session = X11Session::start(QSize(640, 480), {{QRect(0, 0, 640, 480), true}}, &error);
    ASSERT_TRUE(session) << error.toStdString();
    EXPECT_TRUE(X11WindowServer::canReadScreenPixels(session->connection(), session->root()));
    // Without a connection the answer is a plain no.
    EXPECT_FALSE(X11WindowServer::canReadScreenPixels(nullptr, session->root()));
}

} // namespace morvick::e2e
