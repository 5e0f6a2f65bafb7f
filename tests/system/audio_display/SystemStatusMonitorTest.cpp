/*
 * Checks how changes in the audio hardware become HUD events: volume and mute, the current output,
 * and sound devices that come and go. Tests change the simulated hardware or move the monitor's
 * slider, then call settle so that queued and scheduled work runs before events are counted. Reads
 * are delayed, so a burst gives one event with the final state, and a switch of output opens a
 * quiet window in which volume events are held back. Two static helpers that pick out devices and
 * addresses are tested with tables.
 */
#include "foundation/Clock.h"
#include "foundation/Scheduler.h"
#include "platform/sim/SimAudioHardware.h"
#include "system/audio_display/SystemMediaKeys.h"
#include "system/audio_display/SystemStatusMonitor.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <cmath>

namespace morvick {
namespace {

// The hardware and scheduler are declared before the monitor because it refers to them until it is
// destroyed. The callbacks are set before start, so anything start reported would be recorded too.
struct Monitor {
    SimAudioHardware audio;
    ManualScheduler scheduler;
    SystemStatusMonitor monitor{SystemStatusMonitor::Dependencies{audio, scheduler, nullptr}};
    QList<DockHUDEvent> events;
    int outputChanges = 0;
    Monitor()
    {
        monitor.onEvent = [this](const DockHUDEvent& event) { events << event; };
        monitor.onOutputDetailsChanged = [this] { ++outputChanges; };
        monitor.start();
    }
    // Delivers queued Qt events, lets scheduled reads come due, then delivers whatever those reads
    // queued. The default 0.02 s is long enough for a delayed read but far shorter than the quiet
    // window after a switch of output, so tests can look inside that window.
    void settle(double seconds = 0.02)
    {
        QCoreApplication::processEvents();
        scheduler.advance(seconds);
        QCoreApplication::processEvents();
    }
};

TEST(SystemStatusMonitor, VolumeKeysMoveTheOutputAndShowTheHUD)
{
    Monitor m;
    // The keys and the monitor share nothing but the audio hardware: the key changes the volume
    // there, and the monitor notices the change and sends the HUD event.
    SystemMediaKeys keys{SystemMediaKeys::Dependencies{&m.audio, nullptr, nullptr, nullptr, {}}};
    keys.volume = true;
    keys.start();
    EXPECT_TRUE(keys.handleKey(int(SystemMediaKeys::Key::soundUp), true, false, {}));
    keys.handleKey(int(SystemMediaKeys::Key::soundUp), false, false, {});
    m.settle();
    ASSERT_EQ(m.events.size(), 1);
    // 9/16 is exact in both float and double, so the events can be compared for equality.
    EXPECT_EQ(m.events.front(), DockHUDEvent::volume(9.0 / 16, false));
    EXPECT_EQ(m.monitor.outputNotice, DockHUDEvent::device(QStringLiteral("Built-in Speakers"),
                                                             QStringLiteral("laptopcomputer"), true));
}

TEST(SystemStatusMonitor, BurstsAreReadOnceAndRepeatsSendNothing)
{
    Monitor m;
    // Four changes land before the delayed read, which then sees only the final state: 0.3 and not
    // muted.
    m.audio.setVolume(1, 0, 0.2f);
    m.audio.setVolume(1, 0, 0.3f);
    m.audio.setMute(1, 0, true);
    m.audio.setMute(1, 0, false);
    m.settle();
    ASSERT_EQ(m.events.size(), 1);
    // The hardware stores a float, so the expected level is 0.3f widened to double, which is not
    // equal to the literal 0.3.
    EXPECT_EQ(m.events.front(), DockHUDEvent::volume(double(0.3f), false));
    // Mute alone is a change too.
    m.audio.setMute(1, 0, true);
    m.settle();
    ASSERT_EQ(m.events.size(), 2);
    EXPECT_TRUE(m.events.back().muted);
}

TEST(SystemStatusMonitor, SwitchingOutputsHoldsVolumeEventsBack)
{
    Monitor m;
    m.audio.makeDefault(4);
    m.settle();
    EXPECT_EQ(m.monitor.device(), 4u);
    EXPECT_EQ(m.monitor.outputNotice->name, QStringLiteral("Bluetooth Headphones"));
    EXPECT_EQ(m.monitor.outputNotice->symbol, QStringLiteral("headphones"));
    m.audio.changeVolumeElsewhere(4, 0, 0.6f);
    m.settle();
    EXPECT_TRUE(m.events.isEmpty());
    // The level is kept up to date during the quiet window; only the event is suppressed.
    EXPECT_EQ(m.monitor.level(), double(0.6f));
    // With the two settle calls, about 1.54 s have passed since the switch, so the window is over
    // and the change to 0.7 is announced.
    m.scheduler.advance(1.5);
    m.audio.changeVolumeElsewhere(4, 0, 0.7f);
    m.settle();
    ASSERT_EQ(m.events.size(), 1);

    // The slider clears the quiet window at once.
    m.audio.makeDefault(1);
    m.settle();
    // Out of range on purpose: 1.7 is clamped to 1.0. The event comes only 0.02 s after the
    // switch, which shows that the slider ended the window.
    m.monitor.setVolume(1.7);
    m.settle();
    EXPECT_EQ(m.audio.volume(1, 0), 1.0f);
    ASSERT_EQ(m.events.size(), 2);
    EXPECT_EQ(m.events.back(), DockHUDEvent::volume(1.0, false));
}

TEST(SystemStatusMonitor, SliderOnChannelsAndMute)
{
    Monitor m;
    m.audio.makeDefault(2);
    m.settle();
    m.monitor.setVolume(0.4);
    // Device 2 has no main channel, so the slider has to write to each channel.
    EXPECT_FLOAT_EQ(*m.audio.volume(2, 1), 0.4f);
    EXPECT_FLOAT_EQ(*m.audio.volume(2, 2), 0.4f);
    // Not a number is ignored. Passed on, it would reach the hardware as a volume, since
    // comparisons with it are false and a plain clamp may let it through.
    m.monitor.setVolume(std::nan(""));
    EXPECT_FLOAT_EQ(*m.audio.volume(2, 1), 0.4f);

    m.audio.makeDefault(1);
    m.settle();
    m.audio.setMute(1, 0, true);
    // Two seconds outlast the quiet window left by the switch to device 1.
    m.settle(2.0);
    // Moving the slider to zero leaves the mute on; only a level above zero, such as the 0.4
    // below, lifts it.
    m.monitor.setVolume(0.0);
    m.settle();
    EXPECT_EQ(m.audio.mute(1, 0), true);
    m.monitor.setVolume(0.4);
    m.settle();
    EXPECT_EQ(m.audio.mute(1, 0), false);
}

TEST(SystemStatusMonitor, SoundDevicesComingAndGoingShowTheirNotices)
{
    Monitor m;
    SimAudioDevice dac;
    dac.id = 20;
    dac.name = QStringLiteral("Desk DAC");
    dac.transport = AudioHardware::Transport::usb;
    m.audio.addDevice(dac);
    m.settle();
    ASSERT_EQ(m.events.size(), 1);
    EXPECT_EQ(m.events.back(), DockHUDEvent::device(QStringLiteral("Desk DAC"), QStringLiteral("hifispeaker.fill"), true));
    m.audio.removeDevice(20);
    m.settle();
    ASSERT_EQ(m.events.size(), 2);
    // The device is already gone from the hardware when the monitor looks, so the name in this
    // notice has to come from the list it kept before.
    EXPECT_EQ(m.events.back(), DockHUDEvent::device(QStringLiteral("Desk DAC"), QStringLiteral("headphones"), false));
    // The same device with the same status within two seconds is dropped and logged.
    const DockHUDEvent again = DockHUDEvent::device(QStringLiteral("desk-dac"), QStringLiteral("headphones"), false);
    EXPECT_FALSE(m.monitor.presentDeviceNotice(again));
    EXPECT_EQ(m.events.size(), 2);
    EXPECT_TRUE(m.monitor.log().back().startsWith(QStringLiteral("Device notice skipped: desk-dac")));
    m.scheduler.advance(2.0);
    EXPECT_TRUE(m.monitor.presentDeviceNotice(again));
    EXPECT_EQ(m.events.size(), 3);

    // Virtual outputs and inputs never give notices.
    SimAudioDevice loop;
    loop.id = 21;
    loop.name = QStringLiteral("Loopback");
    loop.transport = AudioHardware::Transport::virtualDevice;
    m.audio.addDevice(loop);
    m.settle();
    EXPECT_EQ(m.events.size(), 3);
}

// Which outputs count as sound devices: named, plugged-in outputs with a
// transport of their own; Bluetooth ones only while Bluetooth connections do
// not give their own notices.
TEST(SystemStatusMonitor, SoundDevicesLeaveOutWhatGivesNoSoundNotice)
{
    using T = AudioHardware::Transport;
    struct Case {
        const char* name;
        T transport;
        int channels;
        bool plugged;
        bool listed;           // while Bluetooth gives no notices of its own
        bool listedWithBluetooth;
    };
    // Each row after the first three breaks one condition: unplugged, Bluetooth, a transport that
    // does not count, no output channels, or an empty name. Buds is the only row whose two answers
    // differ.
    const Case cases[] = {
        {"Speakers", T::builtIn, 2, true, true, true},
        {"Desk DAC", T::usb, 2, true, true, true},
        {"Monitor", T::hdmi, 2, true, true, true},
        {"Monitor asleep", T::hdmi, 2, false, false, false},
        {"Buds", T::bluetooth, 2, true, true, false},
        {"Null output", T::unknown, 2, true, false, false},
        {"Loopback", T::virtualDevice, 2, true, false, false},
        {"Combined", T::aggregate, 2, true, false, false},
        {"Living room", T::airPlay, 2, true, false, false},
        {"Microphone", T::usb, 0, true, false, false},
        {"", T::usb, 2, true, false, false},
    };
    SimAudioHardware audio;
    for (quint32 id : audio.devices())
        audio.removeDevice(id);
    quint32 id = 100;
    QMap<quint32, const Case*> byId;
    for (const Case& c : cases) {
        SimAudioDevice device;
        device.id = ++id;
        device.name = QString::fromLatin1(c.name);
        device.transport = c.transport;
        device.outputChannels = c.channels;
        device.plugged = c.plugged;
        audio.addDevice(device);
        byId.insert(id, &c);
    }
    // True means Bluetooth connections already give notices of their own, so listing Buds as well
    // would announce one connection twice.
    for (const bool bluetooth : {false, true}) {
        const QMap<quint32, QString> listed = SystemStatusMonitor::soundOutputDevices(audio, bluetooth);
        for (auto it = byId.cbegin(); it != byId.cend(); ++it)
            EXPECT_EQ(listed.contains(it.key()), bluetooth ? (*it)->listedWithBluetooth : (*it)->listed)
                << (*it)->name << (bluetooth ? " with Bluetooth notices" : "");
    }
}

// A Bluetooth output's address is the part of its identifier before the
// first colon, when that is a whole address.
TEST(SystemStatusMonitor, BluetoothOutputsNameTheirAddress)
{
    using T = AudioHardware::Transport;
    struct Case {
        T transport;
        const char* uid;
        std::optional<QString> address;
    };
    // The address keeps the case it was written in, and an identifier without a colon is taken
    // whole. AC-DE-48 is only three of six pairs, so it gives nothing, and a USB device gives
    // nothing even with a full address.
    const Case cases[] = {
        {T::bluetooth, "AC-DE-48-00-11-22:output", QStringLiteral("AC-DE-48-00-11-22")},
        {T::bluetooth, "ac-de-48-00-11-22", QStringLiteral("ac-de-48-00-11-22")},
        {T::bluetooth, "AC-DE-48:output", std::nullopt},
        {T::bluetooth, "", std::nullopt},
        {T::usb, "AC-DE-48-00-11-22:output", std::nullopt},
    };
    SimAudioHardware audio;
    for (const Case& c : cases) {
        SimAudioDevice device;
        // Every case reuses id 50, so the expected results depend on addDevice replacing the
        // device from the case before.
        device.id = 50;
        device.name = QStringLiteral("Out");
        device.transport = c.transport;
        device.uid = QString::fromLatin1(c.uid);
        audio.addDevice(device);
        EXPECT_EQ(SystemStatusMonitor::bluetoothAudioAddress(audio, 50), c.address) << c.uid;
    }
}

TEST(SystemStatusMonitor, StopAndStartBeginAfresh)
{
    Monitor m;
    m.monitor.stop();
    m.audio.changeVolumeElsewhere(1, 0, 0.9f);
    m.settle();
    EXPECT_TRUE(m.events.isEmpty());
    m.monitor.start();
    // start reads the current level without announcing it. Only the change to 0.1 sends an event,
    // and it does so at once, so a fresh start opens no quiet window.
    EXPECT_EQ(m.monitor.level(), double(0.9f));
    m.audio.changeVolumeElsewhere(1, 0, 0.1f);
    m.settle();
    EXPECT_EQ(m.events.size(), 1);
}

} // namespace
} // namespace morvick
