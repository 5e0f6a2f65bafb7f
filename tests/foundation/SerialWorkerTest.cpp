/*
 * Exercises a worker that runs jobs one after another, on a thread of its own or, in synchronous
 * mode, within the call itself. post() takes a bare job, while run() also takes an owner and a
 * callback that receives the job's result on the owner's thread. The threaded tests use latches to
 * force the order of events that would otherwise be a race, and share data with the jobs through
 * atomics, a mutex or a wait for idle.
 */
#include "foundation/SerialWorker.h"

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <vector>

namespace morvick {
namespace {

using Mode = SerialWorker::Mode;

using Gate = test::Latch;

TEST(SerialWorker, RunsOneJobAtATimeInOrderOnItsNamedThread)
{
    SerialWorker worker(QStringLiteral("test.serial"), Mode::Threaded);
    std::mutex mutex;
    std::vector<int> order;
    std::atomic<int> active { 0 };
    std::atomic<int> mostActive { 0 };
    std::atomic<bool> wrongThread { false };

    for (int i = 0; i < 50; ++i) {
        // The index is captured by value because the job may run after the loop has moved on.
        worker.post([&, i] {
            const int now = ++active;
            mostActive = std::max(mostActive.load(), now);
            if (QThread::currentThread() == qApp->thread()
                || QThread::currentThread()->objectName() != QStringLiteral("test.serial"))
                wrongThread = true;
            // Gives another thread the chance to step in while active is raised; an overlapping
            // job would then count 2.
            QThread::yieldCurrentThread();
            {
                std::lock_guard lock(mutex);
                order.push_back(i);
            }
            --active;
        });
    }
    // Once the worker is idle no job touches order any more, so it is read below without the lock.
    ASSERT_TRUE(worker.waitForIdle(10000));

    std::vector<int> expected(50);
    for (int i = 0; i < 50; ++i)
        expected[i] = i;
    EXPECT_EQ(order, expected);
    EXPECT_EQ(mostActive.load(), 1);
    EXPECT_FALSE(wrongThread.load());
}

TEST(SerialWorker, DeliversOnTheOwnersThreadOnlyWhileTheOwnerLives)
{
    SerialWorker worker(QStringLiteral("test.deliver"), Mode::Threaded);
    QObject living;
    auto diesBeforePosting = std::make_unique<QObject>();
    auto diesBeforeDelivery = std::make_unique<QObject>();
    Gate gate;
    bool earlyDelivered = false, lateDelivered = false;
    QThread* deliveredOn = nullptr;
    int value = 0;

    // This job waits at the gate and holds up the two behind it, so its owner is certain to be
    // gone before there is a result to deliver.
    worker.run<int>(
        diesBeforePosting.get(),
        [&] {
            gate.wait();
            return 1;
        },
        [&](int) { earlyDelivered = true; });
    worker.run<int>(
        diesBeforeDelivery.get(), [] { return 2; }, [&](int) { lateDelivered = true; });
    worker.run<int>(
        &living, [] { return 42; },
        [&](int result) {
            value = result;
            deliveredOn = QThread::currentThread();
        });

    diesBeforePosting.reset();
    gate.open();
    ASSERT_TRUE(worker.waitForIdle(10000));
    // Its delivery is already queued on this thread; the owner goes first.
    diesBeforeDelivery.reset();

    // Waiting lets this thread's event loop hand over the queued results. The living owner's job
    // was posted last, so the other two results have had their turn by then.
    ASSERT_TRUE(test::waitUntil([&] { return value != 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(value, 42);
    EXPECT_EQ(deliveredOn, qApp->thread());
    EXPECT_FALSE(earlyDelivered);
    EXPECT_FALSE(lateDelivered);
}

TEST(SerialWorker, DestructionFinishesTheRunningJobAndDropsTheQueue)
{
    auto worker = std::make_unique<SerialWorker>(QStringLiteral("test.drop"), Mode::Threaded);
    Gate started;
    Gate release;
    std::atomic<bool> firstFinished { false };
    std::atomic<bool> secondRan { false };

    worker->post([&] {
        started.open();
        release.wait();
        firstFinished = true;
    });
    // The queued job's captures are released when it is dropped; that opens
    // the gate for the running one.
    auto opener = std::shared_ptr<void>(nullptr, [&](void*) { release.open(); });
    // After the reset below, this queued job holds the only reference, and dropping it runs the
    // deleter that opens release. If the destructor waited for the running job before emptying the
    // queue, each would be waiting for the other.
    worker->post([&, opener] { secondRan = true; });
    opener.reset();

    // The first job must be running before the worker is destroyed, or it would be dropped from
    // the queue as well.
    ASSERT_TRUE(started.wait());
    worker.reset();
    EXPECT_TRUE(firstFinished.load());
    EXPECT_FALSE(secondRan.load());
}

TEST(SerialWorker, SynchronousModeRunsJobAndDeliveryInline)
{
    SerialWorker worker(QStringLiteral("test.inline"), Mode::Synchronous);
    QObject owner;
    QString result;
    worker.run<QString>(
        &owner, [] { return QStringLiteral("done"); }, [&](QString r) { result = r; });
    // No event loop has run since the call, so the delivery must have happened inside run().
    EXPECT_EQ(result, QStringLiteral("done"));
    EXPECT_EQ(SerialWorker(QStringLiteral("test.default")).mode(), Mode::Synchronous);
}

} // namespace
} // namespace morvick
