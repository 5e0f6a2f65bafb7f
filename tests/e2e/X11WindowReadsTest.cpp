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
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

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
    explicit FollowedWorkspace(const X11Session& session)
        : desktop(X11Desktop::connectTo(session.display().toLocal8Bit())), entries({})
    {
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
    xcb_window_t createWindow(const QRect& geometry, const QString& title)
    {
        return session->createWindow(geometry, title, nullptr, [this](xcb_window_t window) {
            const quint32 gone = 4194303;
            session->setProperty(window, "_NET_WM_PID", XCB_ATOM_CARDINAL, 32,
                                 QByteArray(reinterpret_cast<const char*>(&gone), 4));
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
