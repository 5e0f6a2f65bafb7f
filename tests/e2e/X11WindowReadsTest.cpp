// How much the dock asks the X server as windows come and change: a
// window's properties are read once when it appears, then only the property
// a notice names, and a server that does not answer holds no read past its
// time-out. Requests are counted by the connection's own sequence numbers.

#include "X11Harness.h"

#include "platform/linux/DesktopEntries.h"
#include "platform/linux/X11ClientWindows.h"
#include "platform/linux/X11Desktop.h"
#include "platform/linux/X11Workspace.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <atomic>
#include <thread>

namespace morvick::e2e {
namespace {

constexpr int windowCount = 24;
constexpr quint32 iconicState = 3;

// The requests a connection has sent since the last call.
class RequestCounter {
public:
    explicit RequestCounter(xcb_connection_t* connection) : m_connection(connection) { reset(); }
    void reset() { m_last = xcb_no_operation(m_connection).sequence; }
    unsigned int sent()
    {
        const unsigned int now = xcb_no_operation(m_connection).sequence;
        const unsigned int count = now - m_last - 1;
        m_last = now;
        return count;
    }

private:
    xcb_connection_t* m_connection;
    unsigned int m_last = 0;
};

// A workspace on a connection of its own, following the session's desktop.
struct FollowedWorkspace {
    // `unwritable`: the folder of the entries made for programs without one
    // cannot be made (a file is in its place).
    explicit FollowedWorkspace(const X11Session& session, const QStringList& applicationFolders = {},
                               bool unwritable = false)
        : desktop(X11Desktop::connectTo(session.display().toLocal8Bit())), entries(applicationFolders)
    {
        if (unwritable) {
            QFile file(runtime.filePath(QStringLiteral("windows")));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        }
        if (desktop)
            workspace = std::make_unique<X11Workspace>(*desktop, entries, runtime.filePath(QStringLiteral("windows")));
    }
    QTemporaryDir runtime;
    std::unique_ptr<X11Desktop> desktop;
    DesktopEntries entries;
    std::unique_ptr<X11Workspace> workspace;
};

struct X11WindowReads : ::testing::Test {
    std::unique_ptr<X11Session> session;
    QList<xcb_window_t> windows;
    QByteArray savedDisplay = qgetenv("DISPLAY");

    void SetUp() override
    {
        if (const std::optional<QString> missing = X11Session::unavailable())
            GTEST_SKIP() << missing->toStdString();
        QString error;
        session = X11Session::start(QSize(1280, 800), {{QRect(0, 0, 1280, 800), true}}, &error);
        ASSERT_TRUE(session) << error.toStdString();
        // The window manager answers once it manages windows: only then are
        // windows mapped, or some would go unmanaged.
        bool managing = false;
        for (int attempt = 0; attempt < 3 && !managing; ++attempt)
            managing = session->syncWindowManager();
        ASSERT_TRUE(managing);
        for (int i = 0; i < windowCount; ++i)
            windows << createWindow(QRect(20 + i * 10, 20 + i * 10, 200, 120), QStringLiteral("Window %1").arg(i));
        ASSERT_TRUE(eventually([&] { return session->clientList().size() >= windowCount; }))
            << session->clientList().size();
        ASSERT_TRUE(session->syncWindowManager());
        qputenv("DISPLAY", session->display().toLocal8Bit());
    }
    void TearDown() override
    {
        if (savedDisplay.isNull())
            qunsetenv("DISPLAY");
        else
            qputenv("DISPLAY", savedDisplay);
    }
    // A window whose process is gone (even for root): each stands alone.
    // `more` sets more of its properties before it is shown.
    xcb_window_t createWindow(const QRect& geometry, const QString& title,
                              const std::function<void(xcb_window_t)>& more = {})
    {
        return session->createWindow(geometry, title, nullptr, [&](xcb_window_t window) {
            const quint32 gone = 4194303;
            session->setProperty(window, "_NET_WM_PID", XCB_ATOM_CARDINAL, 32,
                                 QByteArray(reinterpret_cast<const char*>(&gone), 4));
            if (more)
                more(window);
        });
    }
    void rename(xcb_window_t window, const QByteArray& title)
    {
        session->setProperty(window, "WM_NAME", XCB_ATOM_STRING, 8, title);
    }
    void iconify(xcb_window_t window)
    {
        X11Desktop::sendRootMessage(session->connection(), session->root(), window, session->atom("WM_CHANGE_STATE"),
                                    {iconicState, 0, 0, 0, 0});
    }
};

TEST_F(X11WindowReads, TheWorkspaceReadsAWindowOnceAndThenOnlyThePropertyThatChanged)
{
    FollowedWorkspace followed(*session);
    ASSERT_TRUE(followed.workspace);
    X11Workspace& workspace = *followed.workspace;
    ASSERT_EQ(workspace.runningApplications().size(), windowCount);
    RequestCounter requests(followed.desktop->connection());

    // Titles change all the time (a terminal's, a browser's): one read each, nothing else.
    for (int i = 0; i < 5; ++i)
        rename(windows.at(3), QByteArray("Renamed ") + QByteArray::number(i));
    session->roundTrip();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_LE(requests.sent(), 5u);

    // A window hidden: its state is read again, no other window's.
    QSignalSpy hidden(&workspace, &Workspace::didHide);
    iconify(windows.at(7));
    ASSERT_TRUE(eventually([&] { return hidden.size() == 1; }));
    EXPECT_LT(requests.sent(), 12u);

    // A window appearing: the list, then that window's properties, together.
    QSignalSpy launched(&workspace, &Workspace::didLaunch);
    windows << createWindow(QRect(400, 300, 200, 120), QStringLiteral("One more"));
    ASSERT_TRUE(eventually([&] { return launched.size() == 1; }));
    const unsigned int appearing = requests.sent();
    EXPECT_LT(appearing, 40u) << "a window's appearance costs what reading every window would";

    // A window closing: only the list.
    QSignalSpy ended(&workspace, &Workspace::didTerminate);
    session->closeWindow(windows.takeFirst());
    ASSERT_TRUE(eventually([&] { return ended.size() == 1; }));
    EXPECT_LT(requests.sent(), 8u);
}

TEST_F(X11WindowReads, ABurstOfWindowsIsListedInBoundedPassesWithTheEventLoopTurningBetween)
{
    FollowedWorkspace followed(*session);
    ASSERT_TRUE(followed.workspace);
    X11Workspace& workspace = *followed.workspace;
    ASSERT_EQ(workspace.runningApplications().size(), windowCount);

    // Many windows at once, all managed before the workspace hears of any.
    constexpr int burst = 3 * X11Workspace::windowsPerPass + 5;
    for (int i = 0; i < burst; ++i)
        windows << createWindow(QRect(30 + i % 40 * 12, 30 + i % 30 * 12, 160, 100), QStringLiteral("Burst %1").arg(i));
    QDeadlineTimer managed(60000);
    while (session->clientList().size() < windowCount + burst && !managed.hasExpired())
        QThread::msleep(10);
    ASSERT_EQ(session->clientList().size(), windowCount + burst);

    // Each stands alone, so each is an application launched: the turn of the
    // event loop it is told in shows how the burst was divided.
    // Counted by a posted event that posts itself again: a zero timer would
    // not do, as it only fires when the loop has nothing else to do.
    int turns = 0;
    std::function<void()> tick;
    QObject ticker;
    tick = [&] {
        ++turns;
        QMetaObject::invokeMethod(&ticker, tick, Qt::QueuedConnection);
    };
    tick();
    QHash<int, int> launchedPerTurn;
    int launched = 0;
    QObject::connect(&workspace, &Workspace::didLaunch, [&] {
        ++launchedPerTurn[turns];
        ++launched;
    });
    ASSERT_TRUE(eventually([&] { return launched == burst; }, 20000)) << launched;
    EXPECT_GE(launchedPerTurn.size(), burst / X11Workspace::windowsPerPass + 1);
    for (auto it = launchedPerTurn.cbegin(); it != launchedPerTurn.cend(); ++it)
        EXPECT_LE(*it, X11Workspace::windowsPerPass) << "turn " << it.key() << " of " << turns << ", " << *it;
    EXPECT_EQ(workspace.runningApplications().size(), windowCount + burst);
}

TEST_F(X11WindowReads, TheIconOfAProgramWithoutAnEntryIsReadByThePassesWhileTheServerIsHeld)
{
    QTemporaryDir applications;
    {
        QFile known(applications.filePath(QStringLiteral("known.desktop")));
        ASSERT_TRUE(known.open(QIODevice::WriteOnly));
        known.write("[Desktop Entry]\nType=Application\nName=Known\nExec=false\nStartupWMClass=KnownClass\n");
    }
    FollowedWorkspace followed(*session, {applications.path()});
    ASSERT_TRUE(followed.workspace);
    X11Workspace& workspace = *followed.workspace;
    xcb_connection_t* x = session->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;

    // A program with an entry, one whose window gives its icon as pixels,
    // and one that gives it as an X pixmap with a mask (its left half shows).
    auto classed = [&](const QRect& at, const QByteArray& wmClass, const std::function<void(xcb_window_t)>& more = {}) {
        return createWindow(at, QString::fromLatin1(wmClass.left(wmClass.indexOf('\0'))), [&](xcb_window_t window) {
            session->setProperty(window, "WM_CLASS", XCB_ATOM_STRING, 8, wmClass);
            if (more)
                more(window);
        });
    };
    const xcb_pixmap_t pixmap = xcb_generate_id(x), mask = xcb_generate_id(x);
    xcb_create_pixmap(x, screen->root_depth, pixmap, screen->root, 4, 4);
    xcb_create_pixmap(x, 1, mask, pixmap, 4, 4);
    auto fill = [x](xcb_drawable_t drawable, quint32 colour, const xcb_rectangle_t& area) {
        const xcb_gcontext_t gc = xcb_generate_id(x);
        xcb_create_gc(x, gc, drawable, XCB_GC_FOREGROUND, &colour);
        xcb_poly_fill_rectangle(x, drawable, gc, 1, &area);
        xcb_free_gc(x, gc);
    };
    fill(pixmap, 0x3040c0, {0, 0, 4, 4});
    fill(mask, 0, {0, 0, 4, 4});
    fill(mask, 1, {0, 0, 2, 4});
    classed(QRect(500, 100, 160, 100), QByteArrayLiteral("known\0KnownClass\0"));
    classed(QRect(520, 120, 160, 100), QByteArrayLiteral("painted\0Painted\0"), [&](xcb_window_t window) {
        QList<quint32> icon{8, 8};
        icon.resize(2 + 64, 0xff20c020u);
        session->setProperty(window, "_NET_WM_ICON", XCB_ATOM_CARDINAL, 32,
                             QByteArray(reinterpret_cast<const char*>(icon.constData()), icon.size() * 4));
    });
    classed(QRect(540, 140, 160, 100), QByteArrayLiteral("hinted\0Hinted\0"), [&](xcb_window_t window) {
        // ICCCM WM_HINTS: its icon pixmap and mask.
        const quint32 hints[9] = {(1u << 2) | (1u << 5), 0, 0, pixmap, 0, 0, 0, mask, 0};
        session->setProperty(window, "WM_HINTS", XCB_ATOM_WM_HINTS, 32,
                             QByteArray(reinterpret_cast<const char*>(hints), sizeof hints));
    });
    // All managed before the workspace hears of any, so one pass reads them.
    QDeadlineTimer managed(60000);
    while (session->clientList().size() < windowCount + 3 && !managed.hasExpired())
        QThread::msleep(10);
    ASSERT_EQ(session->clientList().size(), windowCount + 3);

    // The known program is listed as soon as its window is read; the server
    // is then held by another client while the others' icons are read. The
    // event loop turns on meanwhile, and lets the server go itself.
    xcb_connection_t* holder = xcb_connect(session->display().toLatin1().constData(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(holder), 0);
    std::atomic<bool> released = false;
    bool held = false, releasedByLoop = false;
    int turns = 0, heldAt = 0;
    QElapsedTimer heldFor;
    auto release = [&] {
        if (!released.exchange(true)) {
            xcb_ungrab_server(holder);
            xcb_flush(holder);
        }
    };
    QStringList launched;
    QObject::connect(&workspace, &Workspace::didLaunch, [&](const RunningApplicationInfo& info) {
        launched << info.bundleIdentifier;
        if (info.bundleIdentifier != QLatin1String("known") || held)
            return;
        EXPECT_FALSE(launched.contains(QStringLiteral("morvick-window-painted")));
        xcb_grab_server(holder);
        std::free(xcb_get_input_focus_reply(holder, xcb_get_input_focus(holder), nullptr));
        held = true;
        heldAt = turns;
        heldFor.start();
    });
    // Held past a pass's time-out, so the icons are asked again too.
    std::function<void()> tick;
    QObject ticker;
    tick = [&] {
        ++turns;
        if (held && !released && turns - heldAt >= 100 && heldFor.elapsed() > 2 * X11Workspace::readTimeoutMs) {
            releasedByLoop = true;
            release();
        }
        QMetaObject::invokeMethod(&ticker, tick, Qt::QueuedConnection);
    };
    tick();
    // Should the main thread wait for the server, nothing but this lets it go.
    std::thread safety([&] {
        for (int i = 0; i < 300 && !released; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        release();
    });
    const bool listed = eventually([&] { return launched.contains(QStringLiteral("morvick-window-hinted"))
                                                && launched.contains(QStringLiteral("morvick-window-painted")); },
                                   40000);
    release();
    safety.join();
    xcb_disconnect(holder);
    ASSERT_TRUE(held);
    EXPECT_TRUE(releasedByLoop) << "the main thread waited for a held server";
    ASSERT_TRUE(listed) << launched.join(QLatin1Char(' ')).toStdString();

    const QString folder = followed.runtime.filePath(QStringLiteral("windows"));
    const QImage painted(folder + QStringLiteral("/morvick-window-painted.png"));
    ASSERT_EQ(painted.size(), QSize(8, 8));
    EXPECT_EQ(painted.pixel(3, 3), 0xff20c020u);
    const QImage hinted(folder + QStringLiteral("/morvick-window-hinted.png"));
    ASSERT_EQ(hinted.size(), QSize(4, 4));
    EXPECT_EQ(hinted.pixel(0, 2), 0xff3040c0u);
    EXPECT_EQ(qAlpha(hinted.pixel(3, 2)), 0);
    xcb_free_pixmap(x, pixmap);
    xcb_free_pixmap(x, mask);
}

TEST_F(X11WindowReads, ProgramsWhoseEntryCannotBeWrittenAreListedWithoutOne)
{
    FollowedWorkspace followed(*session, {}, true);
    ASSERT_TRUE(followed.workspace);
    const QList<RunningApplicationInfo> running = followed.workspace->runningApplications();
    ASSERT_EQ(running.size(), windowCount);
    for (const RunningApplicationInfo& info : running)
        EXPECT_TRUE(info.bundlePath.isEmpty()) << info.bundlePath.toStdString();
}

TEST_F(X11WindowReads, ClientWindowsAreKeptAndOnlyWhatANoticeNamesIsReadAgain)
{
    std::unique_ptr<X11ClientWindows> clients = X11ClientWindows::open();
    ASSERT_TRUE(clients);
    RequestCounter requests(clients->connection());
    const QList<X11ClientWindows::Client> first = clients->describeAll(clients->clients());
    ASSERT_EQ(first.size(), windowCount);
    // Read again: only the frames and map states, which change under the
    // window manager's hands, in one batch; no property.
    constexpr unsigned int framePerWindow = 3;
    requests.reset();
    EXPECT_EQ(clients->describeAll(clients->clients()).size(), windowCount);
    EXPECT_EQ(requests.sent(), framePerWindow * windowCount) << "properties are read again without any notice";

    QSignalSpy changed(clients.get(), &X11ClientWindows::windowPropertyChanged);
    rename(windows.at(5), "Renamed");
    ASSERT_TRUE(eventually([&] { return !changed.isEmpty(); }));
    requests.reset();
    const std::optional<X11ClientWindows::Client> renamed = clients->describe(windows.at(5));
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->title, QStringLiteral("Renamed"));
    EXPECT_EQ(requests.sent(), 1u + framePerWindow);

    // One process's windows: the others' owners are known, their frames not read.
    requests.reset();
    EXPECT_TRUE(clients->clientsOf(12345).isEmpty());
    EXPECT_LE(requests.sent(), 1u) << "the client list at most";

    // Moved by the window manager: its geometry alone, for its frame.
    QSignalSpy configured(clients.get(), &X11ClientWindows::windowConfigured);
    session->moveWindow(windows.at(9), QPoint(500, 400));
    ASSERT_TRUE(eventually([&] {
        const auto moved = clients->describe(windows.at(9));
        return moved && moved->frame.topLeft() == QPoint(500, 400);
    }));
    requests.reset();
    EXPECT_EQ(clients->describeAll(clients->clients()).size(), windowCount);
    EXPECT_EQ(requests.sent(), framePerWindow * windowCount);
}

TEST_F(X11WindowReads, AReadGivesUpAtItsTimeOutWhileAnotherClientHoldsTheServer)
{
    std::unique_ptr<X11ClientWindows> clients = X11ClientWindows::open();
    ASSERT_TRUE(clients);
    // Another program grabs the server: it answers no one else meanwhile.
    xcb_grab_server(session->connection());
    session->roundTrip();
    QElapsedTimer clock;
    clock.start();
    XcbWait outcome = XcbWait::answered;
    EXPECT_FALSE(clients->describe(windows.at(2), QDeadlineTimer(80), &outcome));
    EXPECT_EQ(outcome, XcbWait::timedOut);
    EXPECT_LT(clock.elapsed(), 2000);
    xcb_ungrab_server(session->connection());
    session->roundTrip();
    // Once the server answers again, so do the reads; the late replies were dropped.
    const std::optional<X11ClientWindows::Client> client = clients->describe(windows.at(2));
    ASSERT_TRUE(client);
    EXPECT_EQ(client->title, QStringLiteral("Window 2"));
}

} // namespace
} // namespace morvick::e2e
