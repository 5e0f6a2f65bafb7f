#include "app/SingleInstance.h"

#include "foundation/Scheduler.h"
#include "platform/UserDefaults.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <cstring>
#include <future>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace morvick {
namespace {

struct SingleInstanceTest : ::testing::Test {
    test::TempFolder runtime;
    QString path = runtime.path() + QStringLiteral("/morvick.socket");

    // A peer that writes whatever it likes and goes away.
    bool sendRaw(const QByteArray& bytes) const
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const QByteArray native = QFile::encodeName(path);
        std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
        bool sent = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
        if (sent)
            sent = ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size();
        ::close(fd);
        return sent;
    }

    // A later start in another thread, while this one's event loop answers.
    static bool handOverWhileRunning(const QString& path, int timeoutMs = 5000)
    {
        auto later = std::async(std::launch::async, [path, timeoutMs] { return SingleInstance(path).handOver(timeoutMs); });
        while (later.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return later.get();
    }

    // Lets the listener read what reached its socket.
    static void deliver(QSignalSpy& spy, int expected)
    {
        const QDeadlineTimer deadline(5000);
        while (spy.count() < expected && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(); // and nothing more comes
    }
};

TEST_F(SingleInstanceTest, TheFirstStartListensAndEveryLaterStartHandsOverToIt)
{
    SingleInstance first(path);
    EXPECT_FALSE(first.handOver(500)) << "nobody runs yet";
    ASSERT_TRUE(first.listen());
    QSignalSpy reopened(&first, &SingleInstance::reopenRequested);

    EXPECT_TRUE(handOverWhileRunning(path));
    EXPECT_TRUE(handOverWhileRunning(path));
    deliver(reopened, 2);
    EXPECT_EQ(reopened.count(), 2);
}

TEST_F(SingleInstanceTest, ASocketLeftByADeadInstanceIsTakenOver)
{
    {
        QFile leftover(path); // what a crashed instance leaves behind
        ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    }
    SingleInstance next(path);
    EXPECT_FALSE(next.handOver(500));
    ASSERT_TRUE(next.listen());
    QSignalSpy reopened(&next, &SingleInstance::reopenRequested);
    EXPECT_TRUE(handOverWhileRunning(path));
    deliver(reopened, 1);
    EXPECT_EQ(reopened.count(), 1);
}

TEST_F(SingleInstanceTest, AnythingButTheReopenMessageIsIgnored)
{
    SingleInstance running(path);
    ASSERT_TRUE(running.listen());
    QSignalSpy reopened(&running, &SingleInstance::reopenRequested);
    for (const QByteArray& message : {QByteArray("quit\n"), QByteArray("reopen"), QByteArray(4096, 'x') + "\n",
                                      QByteArray("reopen\nreopen\n")})
        ASSERT_TRUE(sendRaw(message));
    deliver(reopened, 1);
    // Only the last one starts with a whole message; it counts once.
    EXPECT_EQ(reopened.count(), 1);
}

TEST_F(SingleInstanceTest, TheSocketIsTheUsersAloneAndGoesWithTheInstance)
{
    {
        SingleInstance running(path);
        ASSERT_TRUE(running.listen());
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
        EXPECT_TRUE(S_ISSOCK(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
    EXPECT_FALSE(QFile::exists(path)) << "a clean end leaves nothing behind";
    EXPECT_FALSE(SingleInstance(path).handOver(500));
}

TEST_F(SingleInstanceTest, APathTooLongForASocketRunsAloneWithoutFailing)
{
    SingleInstance lonely(runtime.path() + QLatin1Char('/') + QString(200, QLatin1Char('x')));
    EXPECT_FALSE(lonely.handOver(100));
    EXPECT_FALSE(lonely.listen());
    EXPECT_FALSE(lonely.isListening());
}

// A running instance that does not answer (stopped, hung) does not keep a
// later start from running, and keeps its socket; a relative path is never
// bound.
TEST_F(SingleInstanceTest, AnInstanceThatDoesNotAnswerIsNeitherWaitedForNorTakenOver)
{
    const int hung = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    ASSERT_EQ(::bind(hung, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(hung, 8), 0); // and never accepts

    SingleInstance later(path);
    QElapsedTimer waited;
    waited.start();
    EXPECT_FALSE(later.handOver(300)) << "no answer is no hand-over";
    EXPECT_LT(waited.elapsed(), 5000);
    EXPECT_FALSE(later.listen()) << "the socket's owner is still there";
    struct stat info {};
    EXPECT_EQ(::stat(native.constData(), &info), 0);
    ::close(hung);

    // Relative: refused, nothing made in the working folder.
    const QString working = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(runtime.path()));
    SingleInstance relative(QStringLiteral("relative.socket"));
    EXPECT_FALSE(relative.listen());
    EXPECT_FALSE(relative.handOver(100));
    EXPECT_FALSE(QFile::exists(runtime.path() + "/relative.socket"));
    QDir::setCurrent(working);
    EXPECT_TRUE(QDir::isAbsolutePath(SingleInstance::defaultPath()) || SingleInstance::defaultPath().isEmpty());
}

// A local process holding 2,000 idle connections neither keeps later starts
// out for long nor takes the descriptors a save needs.
TEST_F(SingleInstanceTest, IdlePeersAreFewAndBriefAndASaveStillLands)
{
    SingleInstance running(path);
    ASSERT_TRUE(running.listen());
    QSignalSpy reopened(&running, &SingleInstance::reopenRequested);

    // The peer runs in a process of its own, so its ends count against its
    // own limit. It tells when all its connections are made.
    constexpr int connections = 2000;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const QByteArray native = QFile::encodeName(path);
    const pid_t peer = ::fork();
    ASSERT_GE(peer, 0);
    if (peer == 0) {
        rlimit limit {};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = std::max<rlim_t>(limit.rlim_cur, std::min<rlim_t>(limit.rlim_max, connections + 64));
        ::setrlimit(RLIMIT_NOFILE, &limit);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
        int made = 0;
        for (int i = 0; i < connections; ++i) {
            // Waits while the listener's queue is full, but not for good.
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            const timeval wait {2, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
            if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0)
                ++made;
        }
        const char byte = made > 0 ? 1 : 0;
        [[maybe_unused]] const auto written = ::write(ready[1], &byte, 1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    // The instance may hold only a few descriptors more than it has now.
    rlimit saved {};
    ::getrlimit(RLIMIT_NOFILE, &saved);
    int open = 0;
    for (int fd = 0; fd < 4096; ++fd)
        open += ::fcntl(fd, F_GETFD) >= 0 ? 1 : 0;
    rlimit tight = saved;
    tight.rlim_cur = rlim_t(std::min<int>(int(saved.rlim_cur), 4096));
    tight.rlim_cur = std::min<rlim_t>(tight.rlim_cur, rlim_t(open + 200));
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);

    // The instance answers while the peer connects.
    int mostPeers = 0;
    char byte = 0;
    const QDeadlineTimer connecting(120000);
    pollfd entry {ready[0], POLLIN, 0};
    while (::poll(&entry, 1, 0) == 0 && !connecting.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        mostPeers = std::max(mostPeers, running.peerCount());
    }
    EXPECT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(byte, 1);
    const QDeadlineTimer busy(3 * SingleInstance::peerDeadlineMs);
    while (!busy.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        mostPeers = std::max(mostPeers, running.peerCount());
    }
    EXPECT_LE(mostPeers, SingleInstance::peerLimit);
    EXPECT_EQ(running.peerCount(), 0) << "each idle peer is dropped after its deadline";

    // A settings change reaches the disk.
    ManualScheduler scheduler;
    test::TempFolder preferences;
    {
        FileUserDefaultsStore store(preferences.path(), scheduler);
        store.standard().set(QStringLiteral("kept"), PlistValue(QStringLiteral("yes")));
        EXPECT_TRUE(store.synchronizeAll());
    }
    FileUserDefaultsStore reread(preferences.path(), scheduler);
    EXPECT_EQ(reread.standard().stringValue(QStringLiteral("kept")), QStringLiteral("yes"));

    ::kill(peer, SIGKILL);
    ::waitpid(peer, nullptr, 0);
    ::setrlimit(RLIMIT_NOFILE, &saved);
    // With the peer gone, later starts get through again.
    EXPECT_TRUE(handOverWhileRunning(path));
    deliver(reopened, 1);
    EXPECT_EQ(reopened.count(), 1);
}

} // namespace
} // namespace morvick
