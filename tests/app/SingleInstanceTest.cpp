#include "app/SingleInstance.h"

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace morvick {
namespace {

struct SingleInstanceTest : ::testing::Test {
    test::TempFolder runtime;
    QString path = runtime.path() + QStringLiteral("/morvick.socket");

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
                                      QByteArray("reopen\nreopen\n")}) {
        QLocalSocket peer;
        peer.connectToServer(path);
        ASSERT_TRUE(peer.waitForConnected(2000));
        peer.write(message);
        peer.waitForBytesWritten(2000);
        peer.disconnectFromServer();
    }
    deliver(reopened, 1);
    // Only the last one starts with a whole message; it counts once.
    EXPECT_EQ(reopened.count(), 1);
}

} // namespace
} // namespace morvick
