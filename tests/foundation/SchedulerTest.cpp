/*
 * Tests a scheduler whose time moves only when told to, and then the Qt one in real time, through
 * the same after, every and cancel calls. In the fixture, record() makes callbacks that append a
 * name and the elapsed time to runs; a test schedules them, advances the clock and compares the
 * list. A task ends early when its handle is cancelled or its owner object is destroyed, and the
 * handle then reads inactive.
 */
#include "foundation/Scheduler.h"

#include "foundation/Clock.h"
#include "support/TestSupport.h"

#include <QObject>
#include <QString>
#include <gtest/gtest.h>
#include <vector>

namespace morvick {
namespace {

// Times are compared without tolerance, so the tests using it keep to steps such as 0.5 and 1.5,
// which binary floating point holds exactly.
struct TaskRun {
    QString name;
    double at;
    bool operator==(const TaskRun&) const = default;
};

void PrintTo(const TaskRun& run, std::ostream* out)
{
    *out << run.name.toStdString() << "@" << run.at;
}

TEST(ManualClock, SleepMovesContinuousAndWallButNotUptime)
{
    // The wall clock starts at 2000 and the other two at 1000. advance(10) moves all three and
    // sleep(100) all but uptime, which gives 2110, 1110 and 1010.
    ManualClock clock(2000.0);
    clock.advance(10);
    clock.sleep(100);
    EXPECT_DOUBLE_EQ(clock.continuousSeconds(), 1000.0 + 110);
    EXPECT_DOUBLE_EQ(clock.uptimeSeconds(), 1000.0 + 10);
    EXPECT_DOUBLE_EQ(clock.unixSeconds(), 2110.0);
    EXPECT_EQ(clock.now().toMSecsSinceEpoch(), 2110000);
}

class ManualSchedulerTest : public ::testing::Test {
protected:
    double elapsed() const { return scheduler.clock().continuousSeconds() - start; }
    std::function<void()> record(const QString& name)
    {
        return [this, name] { runs.push_back({ name, elapsed() }); };
    }

    // Must stay above start, whose initializer reads this scheduler's clock; members are
    // initialized in the order of declaration.
    ManualScheduler scheduler;
    double start = scheduler.clock().continuousSeconds();
    std::vector<TaskRun> runs;
    QObject owner;
};

TEST_F(ManualSchedulerTest, RunsDueTasksInTimeOrderWithTiesInSchedulingOrder)
{
    scheduler.after(&owner, 3, record("A"));
    scheduler.after(&owner, 2, record("B"));
    scheduler.after(nullptr, 2, record("C"));
    scheduler.every(&owner, 1.5, record("D"));
    scheduler.after(&owner, 5, record("late"));

    scheduler.advance(4);

    // Two ties: at 2, B was scheduled before C, and at 3, A was scheduled before D.
    const std::vector<TaskRun> expected { { "D", 1.5 }, { "B", 2 }, { "C", 2 }, { "A", 3 }, { "D", 3 } };
    EXPECT_EQ(runs, expected);
    EXPECT_DOUBLE_EQ(elapsed(), 4);
    EXPECT_EQ(scheduler.pendingCount(), 2); // D re-armed, "late"
}

TEST_F(ManualSchedulerTest, RepeatingTasksDoNotDriftOrMissTheirLastTick)
{
    int ticks = 0;
    scheduler.every(&owner, 0.1, [&] { ++ticks; });
    // 0.1 has no exact binary form, and ten of them added up come out just below 1. The tenth tick
    // must still fall into the tenth step.
    for (int i = 0; i < 10; ++i)
        scheduler.advance(0.1);
    EXPECT_EQ(ticks, 10);
    scheduler.advance(1.0);
    EXPECT_EQ(ticks, 20);
}

TEST_F(ManualSchedulerTest, TasksScheduledWhileAdvancingRunWhenDue)
{
    // The callback adds tasks while advance(2) is under way. At time 1 they are due at 1.5, 1 and
    // 11, so the first two still run in this call and "outside" stays pending.
    scheduler.after(&owner, 1, [&] {
        runs.push_back({ "first", elapsed() });
        scheduler.after(&owner, 0.5, record("inside"));
        scheduler.after(&owner, 0, record("now"));
        scheduler.after(&owner, 10, record("outside"));
    });
    scheduler.advance(2);

    const std::vector<TaskRun> expected { { "first", 1 }, { "now", 1 }, { "inside", 1.5 } };
    EXPECT_EQ(runs, expected);
    EXPECT_EQ(scheduler.pendingCount(), 1);
}

TEST_F(ManualSchedulerTest, NothingRunsAfterCancelOrOwnerDestruction)
{
    auto doomed = std::make_unique<QObject>();
    TaskHandle cancelled = scheduler.after(&owner, 1, record("cancelled"));
    TaskHandle orphan = scheduler.after(doomed.get(), 1, record("orphan"));
    TaskHandle orphanRepeat = scheduler.every(doomed.get(), 1, record("orphanRepeat"));
    // Declared before it is assigned because the callback captures it by reference and cancels its
    // own task while running.
    TaskHandle selfCancelling;
    selfCancelling = scheduler.every(&owner, 1, [&] {
        runs.push_back({ "self", elapsed() });
        selfCancelling.cancel();
    });
    ScopedTask scoped;
    // The second replace() cancels the task the first one stored, so "replaced" is missing from
    // the expected runs.
    scoped.replace(scheduler.after(&owner, 1, record("replaced")));
    scoped.replace(scheduler.after(&owner, 1, record("scoped")));

    EXPECT_TRUE(orphanRepeat.isActive());
    cancelled.cancel();
    scheduler.advance(1.5);
    // At 1.5 both orphans have run once; the repeating one would be due again at 2 if its owner
    // still lived.
    doomed.reset();
    EXPECT_FALSE(orphan.isActive());
    EXPECT_FALSE(orphanRepeat.isActive());
    scheduler.advance(5);

    const std::vector<TaskRun> expected { { "orphan", 1 }, { "orphanRepeat", 1 }, { "self", 1 },
        { "scoped", 1 } };
    EXPECT_EQ(runs, expected);
    EXPECT_FALSE(cancelled.isActive());
    EXPECT_EQ(scheduler.pendingCount(), 0);
}

TEST_F(ManualSchedulerTest, HandlesOutlivingTheSchedulerReadInactive)
{
    TaskHandle handle;
    {
        ManualScheduler local;
        handle = local.every(nullptr, 1, [] {});
        EXPECT_TRUE(handle.isActive());
    }
    EXPECT_FALSE(handle.isActive());
    handle.cancel();
}

TEST(QtScheduler, RunsWorkButNotForCancelledHandlesOrDeadOwners)
{
    QtScheduler scheduler(SystemClock::shared());
    QObject owner;
    auto doomed = std::make_unique<QObject>();
    bool cancelledRan = false, orphanRan = false, ownerless = false;
    int repeats = 0;

    // Even with no delay, the cancel and the owner's destruction further down must come in time to
    // stop these tasks.
    TaskHandle cancelled = scheduler.after(&owner, 0, [&] { cancelledRan = true; });
    scheduler.after(doomed.get(), 0, [&] { orphanRan = true; });
    scheduler.after(
        nullptr, 0.001, [&] { ownerless = true; }, 1.0);
    TaskHandle repeating = scheduler.every(&owner, 0.001, [&] {
        if (++repeats == 3)
            repeating.cancel();
    });
    cancelled.cancel();
    doomed.reset();

    ASSERT_TRUE(test::waitUntil([&] { return ownerless && repeats >= 3; }));
    // Let anything wrongly still scheduled have its chance.
    bool later = false;
    scheduler.after(nullptr, 0.02, [&] { later = true; });
    ASSERT_TRUE(test::waitUntil([&] { return later; }));
    EXPECT_FALSE(cancelledRan);
    EXPECT_FALSE(orphanRan);
    EXPECT_EQ(repeats, 3);
    EXPECT_FALSE(repeating.isActive());
}

} // namespace
} // namespace morvick
