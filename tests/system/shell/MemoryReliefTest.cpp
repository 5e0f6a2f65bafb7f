/*
 * Checks when freed memory is handed back, on a clock that moves as the test says. A request waits
 * three seconds and takes later ones with it, and when it comes due it is dropped if a run
 * happened less than a minute before. Memory pressure skips both waits but needs start(), while
 * requests work without it. The last test uses a real worker thread to see where the allocator
 * call lands.
 */
#include "system/shell/MemoryRelief.h"

#include "foundation/SerialWorker.h"
#include "platform/MemoryPressure.h"
#include "foundation/Scheduler.h"
#include "platform/SimPlatform.h"

#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

namespace morvick {
namespace {

struct ReliefWorld : ::testing::Test {
    SimPlatform platform;
    ManualScheduler& scheduler = platform.manualScheduler();
    SimMemoryPressure& pressure = platform.simMemoryPressure();
    MemoryRelief relief{pressure, scheduler};
};

TEST_F(ReliefWorld, ABurstOfRequestsCostsOneRunThreeSecondsAfterTheFirst)
{
    for (int i = 0; i < 10; ++i) {
        relief.requestRelief();
        scheduler.advance(0.1);
    }
    // The ten steps took 1.0 s, so this stops at 2.9 s after the first request and the next step
    // reaches 3.0. If each request restarted the wait, the last one, made at 0.9 s, would put the
    // run off to 3.9 s.
    scheduler.advance(1.9);
    EXPECT_EQ(relief.runCount(), 0);
    scheduler.advance(0.1);
    EXPECT_EQ(relief.runCount(), 1);
    EXPECT_EQ(pressure.returnCount(), 1);
    EXPECT_FALSE(relief.isPending());
}

TEST_F(ReliefWorld, RequestedRunsAreAMinuteApartButPressureRunsAtOnce)
{
    relief.start();
    relief.start(); // once
    relief.requestRelief();
    scheduler.advance(3);
    ASSERT_EQ(relief.runCount(), 1);

    scheduler.advance(27); // 30 s after the run
    relief.requestRelief();
    scheduler.advance(3);
    EXPECT_EQ(relief.runCount(), 1); // skipped, and the request is used up
    EXPECT_FALSE(relief.isPending());

    scheduler.advance(4); // 10 s after a run: critical pressure runs at once
    pressure.raise(MemoryPressure::Level::Critical);
    EXPECT_EQ(relief.runCount(), 2);

    // ...and pushes the next requested run a minute further.
    scheduler.advance(50);
    relief.requestRelief();
    // The request comes due 53 s after the pressure run but 87 s after the first run. That it is
    // skipped shows the minute is counted from the latest run, whatever caused it.
    scheduler.advance(3);
    EXPECT_EQ(relief.runCount(), 2);
    scheduler.advance(10);
    // This one comes due at 53 + 10 + 3 = 66 s after the pressure run, past the minute.
    relief.requestRelief();
    scheduler.advance(3);
    EXPECT_EQ(relief.runCount(), 3);
}

TEST_F(ReliefWorld, RequestsWorkBeforeStartAndPressureNeedsIt)
{
    pressure.raise(MemoryPressure::Level::Warning);
    EXPECT_EQ(relief.runCount(), 0);
    relief.requestRelief();
    scheduler.advance(3);
    EXPECT_EQ(relief.runCount(), 1);
}

// The allocator call leaves the main thread.
class ThreadRecordingPressure final : public MemoryPressure {
public:
    Level level() const override { return Level::Normal; }
    void returnFreedMemory() override
    {
        thread = QThread::currentThread();
        ++returns;
    }
    // Both fields are written on the worker and read by the test's thread, so they are atomic.
    std::atomic<QThread*> thread{nullptr};
    std::atomic<int> returns{0};
};

TEST(MemoryReliefThreads, TheReliefRunsOnItsOwnWorkerThread)
{
    const auto previous = SerialWorker::defaultMode();
    // The default mode belongs to the whole process, so the old one is kept for later. It is
    // changed before the relief, and with it the worker, is built.
    SerialWorker::setDefaultMode(SerialWorker::Mode::Threaded);
    ThreadRecordingPressure pressure;
    ManualScheduler scheduler;
    {
        MemoryRelief relief(pressure, scheduler);
        relief.run(true);
        ASSERT_TRUE(relief.worker().waitForIdle(5000));
    }
    SerialWorker::setDefaultMode(previous);
    EXPECT_EQ(pressure.returns.load(), 1);
    EXPECT_NE(pressure.thread.load(), QThread::currentThread());
}

} // namespace
} // namespace morvick
