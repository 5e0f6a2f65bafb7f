/*
 * Drives the maintenance over a simulated desktop, so that time passes and network, sleep and
 * clock events occur only when a test asks for them. A check is a call of the fixture's callback,
 * counted in `checks`, while the slot it was recorded for is read back from the defaults. Cases
 * that depend on the time or the network set them before start(), let the scheduler run the first
 * attempt, then raise events and advance in steps that end just before and exactly on a limit.
 */
#include "app/MorvickMaintenance.h"

#include "foundation/Clock.h"
#include "platform/NetworkPath.h"
#include "foundation/Scheduler.h"
#include "platform/SimPlatform.h"
#include "platform/UserDefaults.h"
#include "platform/sim/SimDesktop.h"
#include "system/session/DesktopActivityGate.h"

#include <gtest/gtest.h>

namespace morvick {
namespace {

struct MaintenanceWorld : ::testing::Test {
    SimPlatform platform;
    SimDesktop& desktop = platform.desktop();
    ManualScheduler& scheduler = platform.manualScheduler();
    DesktopActivityGate gate;
    UserDefaults& defaults = platform.defaults().standard();
    int checks = 0;
    // Declared last: it is built from the members above, and its callback writes to `checks`, so
    // it has to be constructed after them and destroyed before them.
    MorvickMaintenance maintenance{MorvickMaintenance::Dependencies{
        defaults, platform.networkPath(), platform.workspace(), platform.systemEvents(), scheduler, gate,
        [this] { ++checks; }}};

    // Puts the wall clock `seconds` after the start of some slot.
    void atSlotOffset(double seconds)
    {
        platform.manualClock().setUnixSeconds(MorvickMaintenance::slotLength * 41000 + seconds);
    }
    qint64 currentSlot() const { return MorvickMaintenance::slot(platform.clock().unixSeconds()); }
    qint64 storedSlot() const { return defaults.integerValue(MorvickMaintenance::completedSlotKey).value_or(0); }
    void network(NetworkPathStatus::Status status)
    {
        NetworkPathStatus path;
        path.status = status;
        desktop.setNetworkPath(path);
    }
};

TEST_F(MaintenanceWorld, AnAttemptRunsAtStartEvenInsideARecordedSlot)
{
    atSlotOffset(100);
    defaults.set(MorvickMaintenance::completedSlotKey, PlistValue(currentSlot()));
    maintenance.start();
    // start() only schedules the first attempt; the check is not counted until the scheduler runs
    // what is due.
    scheduler.runDue();
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(storedSlot(), currentSlot());
}

TEST_F(MaintenanceWorld, AttemptsInsideARecordedSlotAreThrottledToTwoMinutes)
{
    atSlotOffset(100);
    maintenance.start();
    scheduler.runDue();
    ASSERT_EQ(checks, 1);
    desktop.changeClock(); // attempt after 2 s: within 120 s of the last
    scheduler.advance(2);
    EXPECT_EQ(checks, 1);
    // The skipped attempt came at 2 s. This moves on to 122 s, so the next one runs at 124 s, past
    // the 120 s counted from the first.
    scheduler.advance(120);
    desktop.changeClock();
    scheduler.advance(2);
    EXPECT_EQ(checks, 2);
}

TEST_F(MaintenanceWorld, TheSlotTimerFiresAtTheBoundaryAndANewSlotIsNotThrottled)
{
    atSlotOffset(MorvickMaintenance::slotLength - 10);
    maintenance.start();
    scheduler.runDue();
    ASSERT_EQ(checks, 1);
    const qint64 first = storedSlot();
    scheduler.advance(9.5);
    EXPECT_EQ(checks, 1);
    scheduler.advance(0.5); // the next slot begins
    // Only 10 s after the first attempt, well within the 120 s throttle: the check runs because
    // the new slot has no record yet.
    EXPECT_EQ(checks, 2);
    EXPECT_EQ(storedSlot(), first + 1);
    EXPECT_TRUE(maintenance.hasSlotTimer());
}

TEST_F(MaintenanceWorld, AClockSetForwardIntoAnotherSlotRearmsTheTimerAndAttemptsAtOnce)
{
    atSlotOffset(100);
    maintenance.start();
    scheduler.runDue();
    ASSERT_EQ(checks, 1);

    // Set a day and a half ahead: a slot never recorded, so no throttle.
    platform.manualClock().setUnixSeconds(platform.clock().unixSeconds() + 3 * MorvickMaintenance::slotLength - 150);
    // The new time is 100 - 150 = -50, so 50 s before a slot boundary. The attempt's 2 s delay
    // then leaves 48 s.
    desktop.changeClock();
    scheduler.advance(2);
    EXPECT_EQ(checks, 2);
    EXPECT_EQ(storedSlot(), currentSlot());
    // The slot timer follows the new time: the next slot begins 48 seconds on.
    scheduler.advance(47);
    EXPECT_EQ(checks, 2);
    scheduler.advance(1);
    EXPECT_EQ(checks, 3);
}

TEST_F(MaintenanceWorld, TheSlotTimerWaitsAtLeastOneSecond)
{
    atSlotOffset(MorvickMaintenance::slotLength - 0.25); // a quarter second before the next slot
    maintenance.start();
    scheduler.runDue();
    ASSERT_EQ(checks, 1);
    scheduler.advance(0.5); // the boundary has passed, the timer has not fired
    EXPECT_EQ(checks, 1);
    scheduler.advance(0.5);
    EXPECT_EQ(checks, 2);
    EXPECT_EQ(storedSlot(), currentSlot());
}

TEST_F(MaintenanceWorld, AWakeHoldsEveryAttemptForThirtySeconds)
{
    atSlotOffset(100);
    network(NetworkPathStatus::Status::Unsatisfied);
    maintenance.start();
    scheduler.runDue();
    ASSERT_EQ(checks, 1);
    // Outlasts the 120 s throttle, so that only the wake can hold back the next attempt.
    scheduler.advance(200);
    desktop.sleep();
    desktop.wake();
    scheduler.advance(10);
    network(NetworkPathStatus::Status::Satisfied); // back: attempt after 2 s, but not before the wake's 30 s
    scheduler.advance(2);
    EXPECT_EQ(checks, 1);
    // 10 + 2 + 18 = 30 s since the wake. The count rises by one only, though both the wake and the
    // network's return call for an attempt.
    scheduler.advance(18);
    EXPECT_EQ(checks, 2);
}

TEST_F(MaintenanceWorld, TheNetworkFoundAtStartIsWhatAReturnIsMeasuredAgainst)
{
    using Status = NetworkPathStatus::Status;
    // The path reports once at start; only a later report that it came back counts.
    for (const Status atStart : {Status::Satisfied, Status::Unsatisfied}) {
        SCOPED_TRACE(int(atStart));
        // A new instance for each round, as the status seen at start is remembered. The defaults
        // are shared, so the second round starts inside a slot already recorded, which does not
        // stop an attempt at start.
        MorvickMaintenance fresh{MorvickMaintenance::Dependencies{defaults, platform.networkPath(),
                                                                  platform.workspace(), platform.systemEvents(),
                                                                  scheduler, gate, [this] { ++checks; }}};
        checks = 0;
        atSlotOffset(100);
        network(atStart);
        fresh.start();
        scheduler.runDue();
        ASSERT_EQ(checks, 1);
        scheduler.advance(200);
        network(Status::Satisfied);
        EXPECT_EQ(fresh.hasPendingAttempt(), atStart != Status::Satisfied);
        scheduler.advance(2);
        EXPECT_EQ(checks, atStart == Status::Satisfied ? 1 : 2);
    }
}

TEST_F(MaintenanceWorld, LockingCancelsAndUnlockingSchedulesThirtySecondsLater)
{
    atSlotOffset(100);
    maintenance.start();
    // The scheduler has not run yet, so the attempt from start() is still pending and there is
    // something to cancel.
    maintenance.setInactive(true);
    gate.setSuspended(true);
    EXPECT_FALSE(maintenance.hasPendingAttempt());
    desktop.changeClock(); // an attempt while inactive does nothing
    scheduler.advance(5);
    EXPECT_EQ(checks, 0);

    gate.setSuspended(false);
    maintenance.setInactive(false);
    scheduler.advance(29);
    EXPECT_EQ(checks, 0);
    scheduler.advance(1);
    EXPECT_EQ(checks, 1);
}

TEST_F(MaintenanceWorld, StopEndsEverything)
{
    maintenance.start();
    maintenance.stop();
    EXPECT_FALSE(maintenance.hasPendingAttempt());
    EXPECT_FALSE(maintenance.hasSlotTimer());
    desktop.wake();
    // A whole slot length contains a boundary wherever the clock stands, so a slot timer left
    // armed would show up here.
    scheduler.advance(MorvickMaintenance::slotLength);
    EXPECT_EQ(checks, 0);
}

} // namespace
} // namespace morvick
