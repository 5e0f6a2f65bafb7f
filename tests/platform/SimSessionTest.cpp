/*
 * Checks that session, workspace, appearance and notification objects tell one consistent story
 * when the simulated desktop they share changes. Tests act on the desktop, for instance by locking
 * it or putting it to sleep, then read the state through the other objects and look at which
 * signals and notifications came out. A notification reaches the recorded list only if its name
 * was observed beforehand, so the observe calls have to come first.
 */
#include "foundation/Clock.h"
#include "foundation/Scheduler.h"
#include "platform/SessionState.h"
#include "platform/sim/SimAppearance.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDistributedNotifications.h"
#include "platform/sim/SimSessionState.h"
#include "platform/sim/SimWorkspace.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace morvick;

namespace {

// The folder and the scheduler stand before the desktop because its constructor uses both, and the
// objects built on the desktop follow it. Two screens are added, which fixes the length of the
// display lists below.
class SimSessionTest : public ::testing::Test {
protected:
    SimSessionTest()
        : desktop(folder.path(), scheduler.clock()), workspace(desktop, scheduler), session(desktop),
          notifications(desktop)
    {
        desktop.addScreen({.frame = QRectF(0, 0, 1920, 1080)});
        desktop.addScreen({.frame = QRectF(1920, 0, 1920, 1080)});
        QObject::connect(&notifications, &DistributedNotifications::posted, &notifications,
                         [this](const QString& name, const QVariantMap&) { posted.append(name); });
    }
    // A missing key reads as false, so this holds for a session that was never locked. It needs a
    // session: the dictionary is dereferenced without a check.
    bool locked() const { return session.currentDictionary()->value(SessionState::screenIsLockedKey).toBool(); }

    test::TempFolder folder;
    ManualScheduler scheduler;
    SimDesktop desktop;
    SimWorkspace workspace;
    SimSessionState session;
    SimDistributedNotifications notifications;
    QStringList posted;
};

TEST_F(SimSessionTest, LockingFlipsTheSessionAndPostsToObserversOnly)
{
    notifications.observe("com.apple.screenIsLocked");
    notifications.observe("com.apple.screenIsUnlocked");
    ASSERT_TRUE(session.currentDictionary());
    EXPECT_FALSE(session.currentDictionary()->contains(SessionState::screenIsLockedKey));
    EXPECT_EQ(session.currentDictionary()->value(SessionState::onConsoleKey), QVariant(true));
    EXPECT_EQ(session.currentDictionary()->value(SessionState::loginDoneKey), QVariant(true));

    desktop.lock();
    EXPECT_TRUE(locked());
    desktop.startScreenSaver(); // not observed: not delivered
    desktop.unlock();
    EXPECT_FALSE(locked());
    // Unlocking also ends the screen saver started above.
    EXPECT_FALSE(desktop.session().screenSaverRunning);
    EXPECT_EQ(posted, (QStringList{"com.apple.screenIsLocked", "com.apple.screenIsUnlocked"}));

    desktop.switchUserOut();
    EXPECT_EQ(session.currentDictionary()->value(SessionState::onConsoleKey), QVariant(false));
    // Switching the user out keeps the dictionary and turns one flag; with no session there is no
    // dictionary at all.
    desktop.setSession({.hasSession = false});
    EXPECT_FALSE(session.currentDictionary());
}

TEST_F(SimSessionTest, SleepDarkensTheDisplaysFirstAndWakeReversesIt)
{
    QStringList order;
    for (auto [signal, name] : {std::pair{&Workspace::willSleep, "willSleep"}, {&Workspace::didWake, "didWake"},
                                {&Workspace::screensDidSleep, "screensDidSleep"},
                                {&Workspace::screensDidWake, "screensDidWake"}}) {
        // The name is copied into the lambda because it ends with each turn of the loop, while the
        // list outlives the signals sent below.
        QObject::connect(&workspace, signal, &workspace, [&order, name = name]() { order.append(name); });
    }
    desktop.sleep();
    // One entry for each of the two screens.
    EXPECT_EQ(session.onlineDisplaysAsleep(), (QList<bool>{true, true}));
    desktop.wake();
    EXPECT_EQ(order, (QStringList{"screensDidSleep", "willSleep", "didWake", "screensDidWake"}));
    EXPECT_EQ(session.onlineDisplaysAsleep(), (QList<bool>{false, false}));

    // The fault lasts for one call. Both checks ask whether there is an answer, not whether the
    // displays sleep, so the second holds although they are awake.
    desktop.faults().arm("session.onlineDisplays", SimFault::fail({}, 1));
    EXPECT_FALSE(session.onlineDisplaysAsleep());
    EXPECT_TRUE(session.onlineDisplaysAsleep());
}

TEST_F(SimSessionTest, ADarkModeSwitchPostsTheThemeNotification)
{
    SimAppearance appearance(desktop);
    int changes = 0;
    QObject::connect(&appearance, &Appearance::changed, [&] { ++changes; });
    notifications.observe("AppleInterfaceThemeChangedNotification");
    desktop.setAppearance({.accentColor = 3});
    EXPECT_TRUE(posted.isEmpty()) << "only the theme posts";
    desktop.setAppearance({.dark = true, .accentColor = 3});
    // Setting the same appearance again is no change: the count stays at two, one for the accent
    // and one for the dark mode.
    desktop.setAppearance({.dark = true, .accentColor = 3});
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(posted, QStringList{"AppleInterfaceThemeChangedNotification"});
    EXPECT_TRUE(appearance.current().dark);
}

} // namespace
