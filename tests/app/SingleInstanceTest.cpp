#include "app/SingleInstance.h"

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QSignalSpy>
#include <cstring>
#include <gtest/gtest.h>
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

    SingleInstance second(path);
    EXPECT_TRUE(second.handOver());
    SingleInstance third(path);
    EXPECT_TRUE(third.handOver());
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
    EXPECT_TRUE(SingleInstance(path).handOver());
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

} // namespace
} // namespace morvick
