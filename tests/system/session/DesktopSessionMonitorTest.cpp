/*
 * Plays session events on a simulated desktop and checks what comes out on two sides: a callback
 * that hears whether the desktop is inactive, and a gate that other code can ask. The simulator
 * posts a notification, and the monitor then reads the session afresh through the function given
 * to its constructor, so a notification's name is no proof of the state. Repeated states reach the
 * gate but not the callback. The monitor listens between start() and stop(), and the list of calls
 * grows over a whole test.
 */
#include "system/session/DesktopActivityGate.h"
#include "system/session/DesktopSessionMonitor.h"
#include "platform/SimPlatform.h"
#include "platform/sim/SimDesktop.h"

#include <gtest/gtest.h>

using namespace morvick;

namespace {

// The monitor comes last because it is built from the platform and the gate, and its callback
// appends to told. Members are destroyed in reverse order, so all of these outlive it.
struct SessionWorld : ::testing::Test {
    SimPlatform platform;
    SimDesktop& desktop = platform.desktop();
    DesktopActivityGate gate;
    QList<bool> told;
    DesktopSessionMonitor monitor{platform.workspace(), platform.distributedNotifications(),
                                  [this] { return DesktopSessionState::current(platform.sessionState()); }, gate};

    SessionWorld()
    {
        desktop.addScreen(ScreenInfo{0, {}, QStringLiteral("Main"), QRectF(0, 0, 1440, 900), QRectF(0, 0, 1440, 875), 2});
    }

    void start()
    {
        monitor.start([this](bool inactive) { told.append(inactive); });
    }
};

TEST_F(SessionWorld, StartReportsTheSessionOnceAndWritesTheGate)
{
    // This is a copy, so the change takes effect with setSession. Locking before start() makes the
    // first report true, which shows that start() reads the session and doesn't assume an active
    // one.
    SimSession session = desktop.session();
    session.screenLocked = true;
    desktop.setSession(session);
    start();
    EXPECT_EQ(told, QList<bool>{true});
    EXPECT_TRUE(gate.suspended());

    monitor.start([this](bool) { told.append(false); }); // a second start keeps the first
    EXPECT_EQ(told, QList<bool>{true});
}

TEST_F(SessionWorld, FollowsLockSaverSleepAndUserSwitches)
{
    start();
    ASSERT_EQ(told, QList<bool>{false});

    desktop.lock();
    desktop.lock(); // no second call, gate still written
    EXPECT_TRUE(gate.suspended());
    desktop.startScreenSaver();
    desktop.unlock(); // clears both
    EXPECT_FALSE(gate.suspended());
    // The false comes from start(), the true from the first lock and the last false from the
    // unlock. The second lock and the saver found the desktop already inactive, so they added
    // nothing.
    EXPECT_EQ(told, (QList<bool>{false, true, false}));

    desktop.lock();
    desktop.sleep();
    desktop.wake(); // a wake never unlocks
    EXPECT_TRUE(gate.suspended());
    desktop.unlock();
    EXPECT_FALSE(gate.suspended());

    desktop.switchUserOut();
    EXPECT_TRUE(gate.suspended());
    desktop.switchUserIn();
    EXPECT_FALSE(gate.suspended());
    // Four more calls follow the first three: true for the lock, false for the unlock, then true
    // and false for the user switch. Sleep and wake happened under the lock and added none.
    EXPECT_EQ(told, (QList<bool>{false, true, false, true, false, true, false}));
}

TEST_F(SessionWorld, UnlockAndSaverStopAreHintsTheSessionMustConfirm)
{
    start();
    desktop.lock();
    // A stray "unlocked" while the window server still reports the lock.
    desktop.postDistributedNotification(QStringLiteral("com.apple.screenIsUnlocked"));
    EXPECT_TRUE(gate.suspended());

    desktop.unlock();
    desktop.startScreenSaver();
    SimSession session = desktop.session();
    session.screenLocked = true; // the saver ended on the lock screen
    // The session has to be in place before the notification goes out, because the monitor reads
    // it while handling the name.
    desktop.setSession(session);
    desktop.postDistributedNotification(QStringLiteral("com.apple.screensaver.didstop"));
    EXPECT_TRUE(gate.suspended());
    // The gate doesn't tell which cause holds it shut, so this pins it to the lock.
    EXPECT_TRUE(monitor.state().locked);
}

TEST_F(SessionWorld, NoDisplaysOrNoSessionMeanInactiveAndUnknownNamesAreIgnored)
{
    SimSession session = desktop.session();
    session.displayListFails = true;
    desktop.setSession(session);
    // A display list that can't be read counts as sleeping displays, so a failure leads to the
    // inactive side. The monitor isn't started yet; current() is asked directly.
    EXPECT_TRUE(DesktopSessionState::current(platform.sessionState()).displaysSleeping);
    session.displayListFails = false;
    session.hasSession = false;
    desktop.setSession(session);
    EXPECT_TRUE(DesktopSessionState::current(platform.sessionState()).isInactive());

    session.hasSession = true;
    desktop.setSession(session);
    start();
    gate.setSuspended(true); // so a write would show
    monitor.handle(QStringLiteral("com.example.other"));
    EXPECT_TRUE(gate.suspended());
    EXPECT_EQ(told.size(), 1);

    monitor.stop();
    desktop.lock();
    EXPECT_EQ(told.size(), 1);
}

} // namespace
