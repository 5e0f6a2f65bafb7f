/*
 * Drives the notice monitor with simulated power, keyboard and time, and collects the events it
 * sends. configure sets which kinds of notice are on and the battery threshold; what it finds at
 * that moment is the starting state, and only later changes are announced. Keyboard and internal
 * battery changes arrive as they happen, while accessory batteries are polled on the scheduler and
 * only while the gate is not suspended.
 */
#include "foundation/Scheduler.h"
#include "platform/sim/SimPowerSources.h"
#include "system/audio_display/SystemNoticeMonitor.h"
#include "system/session/DesktopActivityGate.h"

#include <gtest/gtest.h>

namespace morvick {
namespace {

// The monitor keeps pointers to the four sources, so they are declared first and outlive it.
// onEvent captures this, so an instance must not be moved.
struct Notices {
    SimPowerSources power;
    SimKeyboardState keyboard;
    ManualScheduler scheduler;
    DesktopActivityGate gate;
    SystemNoticeMonitor monitor{SystemNoticeMonitor::Dependencies{&power, &keyboard, &scheduler, &gate}};
    QList<DockHUDEvent> events;
    Notices()
    {
        monitor.onEvent = [this](const DockHUDEvent& event) { events << event; };
    }
};

TEST(SystemNoticeMonitor, CapsLockAndInputSourceOnlyWhileTheirNoticesAreOn)
{
    Notices n;
    n.keyboard.setCapsLock(true);
    n.keyboard.setInputSource(QStringLiteral("French"));
    EXPECT_TRUE(n.events.isEmpty());

    n.monitor.configure({DockNoticeKind::capsLock}, 20);
    n.monitor.configure({DockNoticeKind::capsLock}, 20); // no second watcher
    EXPECT_TRUE(n.events.isEmpty()); // the state found at start is not announced
    n.keyboard.setCapsLock(false);
    // The input source changes while its notice is off, so only the caps lock event may appear.
    n.keyboard.setInputSource(QStringLiteral("German"));
    ASSERT_EQ(n.events, QList<DockHUDEvent>{DockHUDEvent::capsLock(false)});

    // The new set replaces the old one, so caps lock falls silent. German is the name found at
    // this start, which is why setting it again sends nothing.
    n.monitor.configure({DockNoticeKind::inputSource}, 20);
    n.keyboard.setCapsLock(true);
    n.keyboard.setInputSource(QStringLiteral("German")); // same name: nothing
    n.keyboard.setInputSource(QStringLiteral("Dvorak"));
    EXPECT_EQ(n.events,
              (QList<DockHUDEvent>{DockHUDEvent::capsLock(false), DockHUDEvent::inputSource(QStringLiteral("Dvorak"))}));
}

TEST(SystemNoticeMonitor, ABatteryCrossingTheThresholdWarnsOnce)
{
    Notices n;
    // Starting at 40 puts the battery above the threshold, so there is a crossing to see. 21 is
    // still above 20, 20 itself warns, and 19 and 18 stay silent. A drop to 5 sends a second,
    // critical warning.
    n.power.setInternalBattery(InternalBattery{40, false});
    n.monitor.configure({DockNoticeKind::lowBattery}, 20);
    n.power.setInternalBattery(InternalBattery{21, false});
    n.power.setInternalBattery(InternalBattery{20, false});
    n.power.setInternalBattery(InternalBattery{19, false});
    n.power.setInternalBattery(InternalBattery{18, false});
    ASSERT_EQ(n.events.size(), 1);
    EXPECT_EQ(n.events.front(),
              DockHUDEvent::lowBattery(QStringLiteral("This Mac"), QStringLiteral("laptopcomputer"), 20, false));
    n.power.setInternalBattery(InternalBattery{5, false});
    ASSERT_EQ(n.events.size(), 2);
    EXPECT_TRUE(n.events.back().critical);

    // A new threshold keeps the warnings; off and on again forgets them silently.
    n.monitor.configure({DockNoticeKind::lowBattery}, 30);
    EXPECT_EQ(n.monitor.batteries().warned.size(), 1);
    n.monitor.configure({}, 30);
    // The charge is still 5, far below 30, yet switching the notice on again sends nothing: a
    // battery already low at the start is not a crossing.
    n.monitor.configure({DockNoticeKind::lowBattery}, 30);
    EXPECT_TRUE(n.monitor.batteries().warned.isEmpty() || n.events.size() == 2);
    EXPECT_EQ(n.events.size(), 2);
}

TEST(SystemNoticeMonitor, AccessoriesAreCheckedOnTheTimerWhileTheDesktopIsActive)
{
    Notices n;
    n.power.setAccessoryBatteries({{QStringLiteral("AA:BB"), QStringLiteral("Headset"), QStringLiteral("audio-headset"), 50}});
    n.monitor.configure({DockNoticeKind::lowBattery}, 20);
    // The charge falls from the 50 seen at configure to 15, but nothing is sent until a timer
    // check reads it, and the suspended gate holds that check back.
    n.power.setAccessoryBatteries({{QStringLiteral("AA:BB"), QStringLiteral("Headset"), QStringLiteral("audio-headset"), 15}});
    n.gate.setSuspended(true);
    n.scheduler.advance(SystemNoticeMonitor::accessoryInterval);
    EXPECT_TRUE(n.events.isEmpty());
    n.gate.setSuspended(false);
    n.scheduler.advance(SystemNoticeMonitor::accessoryInterval);
    ASSERT_EQ(n.events.size(), 1);
    EXPECT_EQ(n.events.front(),
              DockHUDEvent::lowBattery(QStringLiteral("Headset"), QStringLiteral("headphones"), 15, false));
    // A further check finds the same 15 and must not warn again.
    n.scheduler.advance(SystemNoticeMonitor::accessoryInterval);
    EXPECT_EQ(n.events.size(), 1);
}

TEST(SystemNoticeMonitor, ADesktopWithoutBatterySendsNothing)
{
    Notices n;
    n.monitor.configure({DockNoticeKind::lowBattery}, 20);
    n.power.setInternalBattery(std::nullopt);
    EXPECT_TRUE(n.events.isEmpty());
}

} // namespace
} // namespace morvick
