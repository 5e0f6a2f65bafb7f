/*
 * Checks the volume service, the volume of an external display and the volume keys against
 * simulated hardware. The first tests drive the service on the audio hardware alone; changes made
 * there arrive through the event loop, so the tests wait or process events before they look. The
 * later ones build a DisplayWorld, where output 3 has no volume of its own and a simulated monitor
 * supplies it. A level asked for there counts only once the monitor has taken it, so these tests
 * keep settling the world until the expected state shows.
 */
#include "platform/Screens.h"
#include "platform/sim/SimAudioHardware.h"
#include "platform/sim/SimDDCMonitor.h"
#include "foundation/Scheduler.h"
#include "platform/UserDefaults.h"
#include <QCoreApplication>
#include "support/TestSupport.h"
#include "system/audio_display/AudioVolumeService.h"
#include "system/audio_display/ExternalDisplayVolume.h"
#include "system/audio_display/SystemMediaKeys.h"
#include "system/audio_display/SystemStatusMonitor.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace morvick {
namespace {

QStringList names(const QList<SoundOutputDevice>& devices)
{
    QStringList list;
    for (const SoundOutputDevice& device : devices)
        list << device.name;
    return list;
}

TEST(AudioVolumeService, BuiltInOutputUsesItsMainElement)
{
    SimAudioHardware hardware;
    // The main element and both channels have a volume here, yet element 0 alone is used.
    hardware.deviceForTesting(1)->hasVolume = {true, true, true};
    AudioVolumeService service(hardware);
    // Until start() the service shows 0.5 and counts as unavailable.
    EXPECT_EQ(service.volume(), 0.5);
    EXPECT_FALSE(service.isAvailable());
    service.start();
    EXPECT_TRUE(service.isAvailable());
    EXPECT_EQ(service.deviceName(), QStringLiteral("Built-in Speakers"));
    EXPECT_EQ(service.elements(), QList<int>{0});
    // Levels are held to the range 0 to 1: 1.3 is written as 1.0 and -2 as 0.0.
    service.setVolume(1.3);
    EXPECT_EQ(hardware.volume(1, 0), 1.0f);
    service.setVolume(-2);
    EXPECT_EQ(hardware.volume(1, 0), 0.0f);
    EXPECT_EQ(service.volume(), 0.0);
}

TEST(AudioVolumeService, ChannelsOnlyDeviceAveragesAndWritesBoth)
{
    SimAudioHardware hardware;
    hardware.makeDefault(2);
    AudioVolumeService service(hardware);
    service.start();
    EXPECT_EQ(service.elements(), (QList<int>{1, 2}));
    EXPECT_NEAR(service.volume(), 0.5, 1e-6);
    service.setVolume(0.7);
    EXPECT_FLOAT_EQ(*hardware.volume(2, 1), 0.7f);
    EXPECT_FLOAT_EQ(*hardware.volume(2, 2), 0.7f);
    // The hardware holds floats, and 0.7f widened to a double is not 0.7, so the expected value is
    // widened the same way.
    EXPECT_EQ(service.volume(), double(0.7f));
}

TEST(AudioVolumeService, OutputWithoutVolumeIsUnavailable)
{
    SimAudioHardware hardware;
    hardware.makeDefault(3);
    AudioVolumeService service(hardware);
    service.start();
    EXPECT_FALSE(service.isAvailable());
    // With no element to write to, the request is dropped and the level stays at 0.5.
    service.setVolume(0.9);
    EXPECT_EQ(service.volume(), 0.5);
}

TEST(AudioVolumeService, DeviceListHasOutputsOnlyWithTheDefaultFirst)
{
    SimAudioHardware hardware;
    // Has an id but no name, and is missing from the expected list for it.
    SimAudioDevice unnamed;
    unnamed.id = 9;
    hardware.addDevice(unnamed);
    SimAudioDevice zed;
    zed.id = 10;
    zed.name = QStringLiteral("Zed Speaker 10");
    hardware.addDevice(zed);
    SimAudioDevice zed2 = zed;
    zed2.id = 11;
    zed2.name = QStringLiteral("zed speaker 9");
    hardware.addDevice(zed2);
    hardware.makeDefault(10);
    AudioVolumeService service(hardware);
    service.start();
    // The default output leads although its name would sort near the end; the others follow by
    // name.
    EXPECT_EQ(names(service.outputDevices()),
              (QStringList{QStringLiteral("Zed Speaker 10"), QStringLiteral("Bluetooth Headphones"),
                           QStringLiteral("Built-in Speakers"), QStringLiteral("HDMI Display"),
                           QStringLiteral("USB Audio Interface"), QStringLiteral("zed speaker 9")}));
}

TEST(AudioVolumeService, FollowsChangesMadeElsewhereAndTheDefaultOutput)
{
    SimAudioHardware hardware;
    AudioVolumeService service(hardware);
    service.start();
    QSignalSpy changes(&service, &SoundOutputSource::changed);
    hardware.changeVolumeElsewhere(1, 0, 0.8f);
    ASSERT_TRUE(test::waitUntil([&] { return service.volume() == double(0.8f); }));
    // A second start adds no second listener: one change, one read.
    service.start();
    // Forgets the notices of the change to 0.8, so that only the next change is counted.
    changes.clear();
    hardware.changeVolumeElsewhere(1, 0, 0.7f);
    ASSERT_TRUE(test::waitUntil([&] { return service.volume() == double(0.7f); }));
    // Another round of events, so that a second notice still under way would be counted too.
    QCoreApplication::processEvents();
    EXPECT_EQ(changes.count(), 1);

    // The new default brings its own name and level, 0.3, and moves to the front of the list.
    hardware.makeDefault(4);
    ASSERT_TRUE(test::waitUntil([&] { return service.deviceId() == 4; }));
    EXPECT_EQ(service.deviceName(), QStringLiteral("Bluetooth Headphones"));
    EXPECT_EQ(service.volume(), double(0.3f));
    EXPECT_EQ(service.outputDevices().front().id, 4u);

    // The old device's volume is no longer followed.
    hardware.changeVolumeElsewhere(1, 0, 0.1f);
    // Something that must not happen cannot be waited for; one round of events gives a stray
    // notice its chance to arrive.
    QCoreApplication::processEvents();
    EXPECT_EQ(service.volume(), double(0.3f));

    service.stop();
    // Output 4 is still the default, but after stop() its change to 0.9 is no longer picked up.
    hardware.changeVolumeElsewhere(4, 0, 0.9f);
    QCoreApplication::processEvents();
    EXPECT_EQ(service.volume(), double(0.3f));
}

TEST(AudioVolumeService, UnreadableDefaultKeepsTheLastDevice)
{
    SimAudioHardware hardware;
    AudioVolumeService service(hardware);
    service.start();
    // The output becomes unavailable, while the name last read stays on show.
    hardware.setDefaultOutputUnreadable(true);
    service.refresh();
    EXPECT_FALSE(service.isAvailable());
    EXPECT_EQ(service.deviceName(), QStringLiteral("Built-in Speakers"));
}

TEST(AudioVolumeService, SelectingAnOutput)
{
    SimAudioHardware hardware;
    bool option = true;
    // The callback reads the variable by reference, so the test can let go of the key between two
    // selections.
    AudioVolumeService service(hardware, nullptr, [&] { return option; });
    service.start();
    service.selectOutputDevice(2);
    EXPECT_EQ(hardware.defaultOutput(), 1u); // Option held: nothing
    option = false;
    service.selectOutputDevice(5); // an input: not listed
    EXPECT_EQ(hardware.defaultOutput(), 1u);
    service.selectOutputDevice(2);
    EXPECT_EQ(hardware.defaultOutput(), 2u);
    EXPECT_EQ(service.deviceName(), QStringLiteral("USB Audio Interface"));
    EXPECT_EQ(service.outputDevices().front().id, 2u);
}

// Screens a test plugs in and out.
class DisplayWorldScreens final : public Screens {
public:
    QList<ScreenInfo> list;
    QList<ScreenInfo> screens() const override { return list; }
    std::optional<ScreenInfo> mainScreen() const override { return std::nullopt; }
    void plugged(QList<ScreenInfo> now)
    {
        // The list is replaced before the signal, so a slot that calls screens() sees the new one.
        list = std::move(now);
        emit changed();
    }
};

// An audio output and the monitor behind it, wired to one scheduler and one store. The display
// volume holds on to members declared above it, so it has to stay last: it is then built after
// them and destroyed before them.
struct DisplayWorld {
    SimAudioHardware hardware;
    SimDDCBus bus;
    std::shared_ptr<SimDDCMonitor> monitor = std::make_shared<SimDDCMonitor>();
    ManualScheduler scheduler;
    MemoryUserDefaultsStore store{scheduler};
    DisplayWorldScreens screens;
    ExternalDisplayVolume display{
        ExternalDisplayVolume::Dependencies{hardware, bus, store.standard(), scheduler, &screens}};
    DisplayWorld()
    {
        bus.displays << SimDDCBus::Display{QStringLiteral("Some Monitor"), 1, 2, 3, monitor};
        // 30 of at most 100, which the tests see as level 0.3.
        monitor->setValue(0x62, 30, 100);
    }
    // The display's reads and writes run on its channel's worker.
    void settle()
    {
        // One step can queue the next, an event scheduling a job or a job posting an event, so a
        // single round may not be enough. Work set for later needs the scheduler's clock advanced
        // as well.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            scheduler.runDue();
        }
    }
};

TEST(ExternalDisplayVolume, DrivesTheSpeakersOfADisplayOutput)
{
    DisplayWorld world;
    // Saved as 0.25, unlike the monitor's 0.3, so the wait below cannot be satisfied by the saved
    // level.
    world.store.standard().set(ExternalDisplayVolume::defaultsKey(QStringLiteral("HDMI Display")), 0.25);
    world.hardware.makeDefault(3);
    QSignalSpy changes(&world.display, &ExternalDisplayVolume::didChange);
    world.display.setEnabled(true);
    world.settle();
    // The sole display serves the output; the saved level shows, then the display's own.
    ASSERT_EQ(world.display.device(), 3u);
    ASSERT_TRUE(test::waitUntil([&] { world.settle(); return world.display.level() == 0.3; }));

    AudioVolumeService service(world.hardware, &world.display);
    service.start();
    EXPECT_TRUE(service.isAvailable());
    EXPECT_EQ(service.volume(), 0.3);
    // The request goes through the service to the display volume and on to the monitor, where 0.7
    // of 100 becomes 70.
    service.setVolume(0.7);
    // Shown after the display took it, with the display's change notice.
    ASSERT_TRUE(test::waitUntil([&] { return service.volume() == 0.7; }));
    EXPECT_EQ(world.monitor->value(0x62), 70);

    // Muted, the monitor is sent 0 and the service shows 0.0, while the 0.7 given here is kept for
    // later.
    world.display.setVolume(true, true, 0.7);
    ASSERT_TRUE(test::waitUntil([&] { return service.volume() == 0.0; }));
    EXPECT_EQ(world.monitor->value(0x62), 0);
    // Saving waits on the scheduler, so its clock is moved on before the store is read.
    world.scheduler.advance(1.0);
    // Muting saves the level it keeps.
    EXPECT_EQ(world.store.standard().numberValue(ExternalDisplayVolume::defaultsKey(QStringLiteral("HDMI Display"))),
              0.7);

    // Headphones take over: the display is let go once.
    changes.clear();
    world.hardware.makeDefault(4);
    world.settle();
    // A device of 0 means that no output is being served.
    EXPECT_EQ(world.display.device(), 0u);
    EXPECT_EQ(changes.count(), 1);
}

TEST(ExternalDisplayVolume, ARejectedWriteIsNeitherShownNorSaved)
{
    DisplayWorld world;
    world.hardware.makeDefault(3);
    world.display.setEnabled(true);
    ASSERT_TRUE(test::waitUntil([&] { world.settle(); return world.display.level() == 0.3; }));
    QList<double> shown;
    // Records the level at each notice; the list staying empty shows that the refused level was
    // never announced.
    QObject::connect(&world.display, &ExternalDisplayVolume::didChange, [&] { shown << world.display.level(); });
    // The display refuses the write (whenever its worker sends it) and still
    // answers reads.
    world.monitor->setBehaviour(SimDDCMonitor::Behaviour::rejectWrites);
    world.display.setVolume(false, false, 0.9);
    EXPECT_EQ(world.display.level(), 0.3) << "not before the display took it";
    // The level asked for is kept apart from the one confirmed: 0.9 against 0.3, until the refusal
    // brings the first back to 0.3.
    EXPECT_EQ(world.display.targetLevel(), 0.9);
    ASSERT_TRUE(test::waitUntil([&] { world.settle(); return world.display.targetLevel() == 0.3; }));
    EXPECT_EQ(world.display.level(), 0.3);
    EXPECT_TRUE(shown.isEmpty());
    // Lets a waiting save run, so that an empty store means none was made, not that it was still
    // to come.
    world.scheduler.advance(2.0);
    EXPECT_FALSE(world.store.standard().contains(ExternalDisplayVolume::defaultsKey(QStringLiteral("HDMI Display"))));
}

// A display that answers nothing at all: the level it last took stands, the
// refused one shows nowhere and is not saved.
TEST(ExternalDisplayVolume, ARefusedLevelWithoutAReadBackLeavesTheLastOneTaken)
{
    DisplayWorld world;
    world.hardware.makeDefault(3);
    world.display.setEnabled(true);
    ASSERT_TRUE(test::waitUntil([&] { world.settle(); return world.display.level() == 0.3; }));
    // A level the display does take comes first, so that the one to fall back on, 0.6, differs
    // from both the initial 0.3 and the refused 0.9.
    world.display.setVolume(false, false, 0.6);
    ASSERT_TRUE(test::waitUntil([&] { world.settle(); return world.display.level() == 0.6; }));
    EXPECT_EQ(world.monitor->value(0x62), 60);
    world.scheduler.advance(2.0); // saved

    QSignalSpy changes(&world.display, &ExternalDisplayVolume::didChange);
    world.monitor->setBehaviour(SimDDCMonitor::Behaviour::silent);
    // Mute and level are asked for together and must both be undone: the mute shows in the target
    // at once and is cleared when the write fails.
    world.display.setVolume(true, true, 0.9);
    EXPECT_TRUE(world.display.targetMuted());
    ASSERT_TRUE(test::waitUntil([&] { world.settle(); return !world.display.targetMuted(); }));
    EXPECT_EQ(world.display.level(), 0.6);
    EXPECT_FALSE(world.display.muted());
    EXPECT_EQ(changes.count(), 0);
    world.scheduler.advance(2.0);
    EXPECT_EQ(world.store.standard().numberValue(ExternalDisplayVolume::defaultsKey(QStringLiteral("HDMI Display"))),
              0.6) << "the refused level is not saved";
}

// The volume keys on a display's speakers, with the writes on the channel's
// own thread: the HUD shows each level the display takes and never one it
// refuses; presses quicker than its answers step on from the last one.
TEST(ExternalDisplayVolume, TheHUDShowsOnlyLevelsTheDisplayTakes)
{
    // Declared first, so it is in place before the world is built and outlives it.
    test::ThreadedWorkers threaded;
    DisplayWorld world;
    // The status monitor and the keys share one display volume: the keys ask it for levels, and
    // the status monitor reports what came of it through onEvent.
    SystemStatusMonitor status{SystemStatusMonitor::Dependencies{world.hardware, world.scheduler, &world.display}};
    QList<DockHUDEvent> hud;
    status.onEvent = [&](const DockHUDEvent& event) { hud << event; };
    SystemMediaKeys keys{SystemMediaKeys::Dependencies{&world.hardware, &world.display, nullptr, nullptr, {}}};
    keys.volume = true;
    keys.start();
    world.hardware.makeDefault(3);
    world.display.setEnabled(true);
    ASSERT_TRUE(test::waitUntil([&] { world.settle(); return world.display.level() == 0.3; }));
    // Started once the display's level is known, so the presses begin from a settled 0.3.
    status.start();
    // A press is a pair of calls, and only the first has to be reported as handled.
    const auto press = [&](SystemMediaKeys::Key key) {
        EXPECT_TRUE(keys.handleKey(int(key), true, false, {}));
        keys.handleKey(int(key), false, false, {});
    };
    // True once the request has been decided either way: a level taken becomes the confirmed one,
    // a refused one falls back to it.
    const auto answered = [&] { world.settle(); return world.display.targetLevel() == world.display.level(); };

    // 0.3 is position 5: two presses give 7/16.
    press(SystemMediaKeys::Key::soundUp);
    press(SystemMediaKeys::Key::soundUp);
    ASSERT_TRUE(test::waitUntil([&] { world.settle(); return world.display.level() == 7.0 / 16; }));
    ASSERT_FALSE(hud.isEmpty());
    EXPECT_EQ(hud.back(), DockHUDEvent::volume(7.0 / 16, false));
    // 7/16 of 100 is 43.75, sent as 44; the level shown stays 7/16 and is not read back as 0.44.
    EXPECT_EQ(world.monitor->value(0x62), 44);

    hud.clear();
    world.monitor->setBehaviour(SimDDCMonitor::Behaviour::rejectWrites);
    press(SystemMediaKeys::Key::soundUp);
    press(SystemMediaKeys::Key::mute);
    ASSERT_TRUE(test::waitUntil(answered));
    // The check above compares levels only, so the end of the refused mute is waited for
    // separately.
    ASSERT_TRUE(test::waitUntil([&] { world.settle(); return !world.display.targetMuted(); }));
    EXPECT_TRUE(hud.isEmpty()) << "nothing the display refused";
    EXPECT_EQ(world.display.level(), 7.0 / 16);

    world.monitor->setBehaviour(SimDDCMonitor::Behaviour::answer);
    // Steps down from 7/16, the last level taken. Counted from the refused 8/16 it would end at
    // 7/16 again.
    press(SystemMediaKeys::Key::soundDown);
    ASSERT_TRUE(test::waitUntil([&] { return !hud.isEmpty(); }));
    EXPECT_EQ(hud, QList<DockHUDEvent>{DockHUDEvent::volume(6.0 / 16, false)});
    world.scheduler.advance(2.0);
    EXPECT_EQ(world.store.standard().numberValue(ExternalDisplayVolume::defaultsKey(QStringLiteral("HDMI Display"))),
              6.0 / 16);
}

// A display plugged in or out behind the output: the channel is dropped and
// the display looked up again; with no display left the output is let go.
TEST(ExternalDisplayVolume, FollowsDisplaysComingAndGoing)
{
    DisplayWorld world;
    world.hardware.makeDefault(3);
    world.display.setEnabled(true);
    ASSERT_TRUE(test::waitUntil([&] { world.settle(); return world.display.level() == 0.3; }));

    // Another display of the same name takes the connector: its own level shows.
    auto other = std::make_shared<SimDDCMonitor>();
    other->setValue(0x62, 55, 100);
    // Name and numbers match the display that left; only the monitor behind them is new, so its
    // level of 0.55 shows that the old channel is gone.
    world.bus.displays = {SimDDCBus::Display{QStringLiteral("Some Monitor"), 1, 2, 3, other}};
    ScreenInfo screen{2, {}, QStringLiteral("HDMI-1"), QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 1080)};
    world.screens.plugged({screen});
    ASSERT_TRUE(test::waitUntil([&] { world.settle(); return world.display.level() == 0.55; }));
    EXPECT_EQ(world.display.device(), 3u);
    world.display.setVolume(false, false, 0.2);
    // The new level must reach the new monitor, 0.2 of 100 being 20, while the old one keeps its
    // 30.
    ASSERT_TRUE(test::waitUntil([&] { return other->value(0x62) == 20; }));
    EXPECT_EQ(world.monitor->value(0x62), 30) << "the display that left hears nothing";

    // A strip reserved at the screen's edge is no other display: nothing is looked up.
    const int lookups = world.bus.lookups;
    // Only the visible frame gets 70 shorter; the screen's id, name and full frame stay as they
    // were.
    screen.visibleFrame.adjust(0, 0, 0, -70);
    world.screens.plugged({screen});
    world.settle();
    EXPECT_EQ(world.bus.lookups, lookups);
    EXPECT_EQ(world.display.level(), 0.2);

    // Unplugged: no display serves the output any more.
    world.bus.displays.clear();
    world.screens.plugged({});
    ASSERT_TRUE(test::waitUntil([&] { world.settle(); return world.display.device() == 0u; }));
}

TEST(ExternalDisplayVolume, OutputsWithAVolumeOfTheirOwnAreNotServed)
{
    DisplayWorld world;
    // Volume on a single channel is enough for the output to count as having its own.
    world.hardware.deviceForTesting(3)->hasVolume = {false, true, false};
    world.hardware.makeDefault(3);
    world.display.setEnabled(true);
    world.settle();
    EXPECT_EQ(world.display.device(), 0u);
    EXPECT_FALSE(world.display.displayOutputName(1)); // built in
}

} // namespace
} // namespace morvick
