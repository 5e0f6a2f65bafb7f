#include "foundation/Clock.h"
#include "platform/BluetoothDevices.h"
#include "platform/sim/SimAudioHardware.h"
#include "platform/sim/SimPowerSources.h"
#include "support/TestSupport.h"
#include "system/audio_display/BluetoothBatteryReader.h"
#include "system/audio_display/ConnectedBluetoothBatteryReader.h"
#include "system/audio_display/SystemStatusMonitor.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>

namespace morvick {
namespace {

const QString btHeadsetAddress = QStringLiteral("AA:BB:CC:DD:EE:01");
const QString btKeyboardAddress = QStringLiteral("AA:BB:CC:DD:EE:02");

BluetoothDeviceState pairedHeadset(bool connected = false)
{
    // Class of device: audio/video (major 4).
    return {btHeadsetAddress, QStringLiteral("Studio Buds"), QStringLiteral("audio-headset"), 0x240404, connected, false, {}};
}

BluetoothDeviceState pairedKeyboard(bool connected = true)
{
    return {btKeyboardAddress, QStringLiteral("Slim Keys"), QStringLiteral("input-keyboard"), 0, connected, true, {}};
}

struct BluetoothWorld {
    SimAudioHardware audio;
    ManualScheduler scheduler;
    SimBluetoothDevices bluetooth;
    std::unique_ptr<BluetoothBatteryReader> report;
    std::unique_ptr<SystemStatusMonitor> monitor;
    QList<DockHUDEvent> events;
    QList<DockHUDEvent> updates;

    explicit BluetoothWorld(const QList<BluetoothDeviceState>& paired = {pairedHeadset()},
                     BluetoothBatteryReader::Command command = {QStringLiteral("/nonexistent/report"), {}, 2000})
    {
        for (const BluetoothDeviceState& device : paired)
            bluetooth.pair(device);
        report = std::make_unique<BluetoothBatteryReader>(std::move(command));
        monitor = std::make_unique<SystemStatusMonitor>(
            SystemStatusMonitor::Dependencies{audio, scheduler, nullptr, &bluetooth, report.get()});
        monitor->onEvent = [this](const DockHUDEvent& event) {
            if (event.kind == DockHUDEvent::Kind::device)
                events << event;
        };
        monitor->onUpdate = [this](const DockHUDEvent& event) { updates << event; };
        monitor->start();
    }
    // Lets queued notices arrive, then moves time on.
    void pass(double seconds)
    {
        QCoreApplication::processEvents();
        scheduler.advance(seconds);
        QCoreApplication::processEvents();
        scheduler.runDue();
    }
};

TEST(BluetoothNotices, ConnectionsKnownAtStartAreNotAnnounced)
{
    BluetoothWorld late({pairedHeadset(true)});
    late.pass(0.1);
    emit late.bluetooth.deviceConnected(pairedHeadset(true)); // replayed within the window
    late.pass(0);
    EXPECT_TRUE(late.events.isEmpty());
    EXPECT_TRUE(late.monitor->log().last().endsWith(QStringLiteral("(already known at start)")));
    // Its follow-up still fills the cache, but announces nothing.
    late.bluetooth.setBattery(btHeadsetAddress, 64);
    late.pass(0.5);
    EXPECT_TRUE(late.updates.isEmpty());
    EXPECT_EQ(late.monitor->cachedBatteryPercent(btHeadsetAddress, {}, 60), 64);
    // After the window the same report is a new connection.
    late.pass(2.5);
    emit late.bluetooth.deviceConnected(pairedHeadset(true));
    late.pass(0);
    ASSERT_EQ(late.events.size(), 1);
    EXPECT_EQ(late.events[0],
              DockHUDEvent::device(QStringLiteral("Studio Buds"), QStringLiteral("headphones"), true, 64));
}

TEST(BluetoothNotices, RepeatsWithinTwoSecondsAreDroppedButAChangeShows)
{
    BluetoothWorld n;
    n.pass(3);
    n.bluetooth.connectDevice(btHeadsetAddress);
    n.pass(0.5);
    n.bluetooth.disconnectDevice(btHeadsetAddress);
    n.pass(0.5);
    n.bluetooth.connectDevice(btHeadsetAddress);
    n.pass(0.5);
    ASSERT_EQ(n.events.size(), 3);
    EXPECT_TRUE(n.events[2].connected);
    emit n.bluetooth.deviceConnected(pairedHeadset(true)); // same status again
    n.pass(0);
    EXPECT_EQ(n.events.size(), 3);
    EXPECT_TRUE(n.monitor->log().contains(
        QStringLiteral("Device notice skipped: Studio Buds was just shown with the same status")));
}

TEST(BluetoothNotices, BatteryFollowsAConnectionAndIsCached)
{
    BluetoothWorld n;
    n.pass(3);
    n.bluetooth.connectDevice(btHeadsetAddress);
    n.pass(0);
    ASSERT_EQ(n.events.size(), 1);
    EXPECT_FALSE(n.events[0].battery);
    // The level arrives a moment later: the second attempt (0.5 s) still misses it, the third finds it.
    n.pass(0.6);
    n.bluetooth.setBattery(btHeadsetAddress, 80);
    n.pass(1.0);
    ASSERT_EQ(n.updates.size(), 1);
    EXPECT_EQ(n.updates[0].battery, 80);
    EXPECT_EQ(n.monitor->batteryFollowUps(), 0);

    // The disconnection carries the cached level, as does a reconnection after stop.
    n.bluetooth.setBattery(btHeadsetAddress, std::nullopt);
    n.bluetooth.disconnectDevice(btHeadsetAddress);
    n.pass(0);
    EXPECT_EQ(n.events.last().battery, 80);
    n.monitor->stop();
    n.monitor->start();
    n.pass(3);
    n.bluetooth.connectDevice(btHeadsetAddress);
    n.pass(0);
    EXPECT_EQ(n.events.last().battery, 80);
}

// With Bluetooth off, a Bluetooth output comes and goes as a sound device:
// its battery is looked up in the device registry (off the main thread) and
// shown once known, it leaves with the level read, and it comes back with it.
TEST(BluetoothNotices, ABluetoothSoundDeviceGetsItsBatteryFromTheRegistry)
{
    SimAudioHardware audio;
    ManualScheduler scheduler;
    SimBluetoothDevices bluetooth;
    bluetooth.setPoweredOn(false);
    SimPowerSources power;
    power.setRegistryDevices({{QStringLiteral("ac:de:48:00:11:22"), QStringLiteral("Travel Speaker"), 55.0}});
    BluetoothBatteryReader report({QStringLiteral("/nonexistent/report"), {}, 2000});
    SystemStatusMonitor monitor(SystemStatusMonitor::Dependencies{audio, scheduler, nullptr, &bluetooth, &report, &power});
    QList<DockHUDEvent> events;
    QList<DockHUDEvent> updates;
    monitor.onEvent = [&](const DockHUDEvent& event) {
        if (event.kind == DockHUDEvent::Kind::device)
            events << event;
    };
    monitor.onUpdate = [&](const DockHUDEvent& event) { updates << event; };
    monitor.start();

    SimAudioDevice speaker;
    speaker.id = 30;
    speaker.name = QStringLiteral("Travel Speaker");
    speaker.transport = AudioHardware::Transport::bluetooth;
    speaker.uid = QStringLiteral("AC-DE-48-00-11-22:output");
    audio.addDevice(speaker);
    QCoreApplication::processEvents();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].battery, std::nullopt);
    ASSERT_TRUE(test::waitUntil([&] {
        scheduler.runDue();
        return !updates.isEmpty();
    }));
    EXPECT_EQ(updates[0], DockHUDEvent::device(QStringLiteral("Travel Speaker"), events[0].symbol, true, 55));
    EXPECT_EQ(monitor.batteryFollowUps(), 0);

    audio.removeDevice(30);
    QCoreApplication::processEvents();
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[1], DockHUDEvent::device(QStringLiteral("Travel Speaker"), QStringLiteral("headphones"), false, 55));

    // Back within two minutes: the notice carries the level at once and no
    // follow-up starts.
    scheduler.advance(60);
    audio.addDevice(speaker);
    QCoreApplication::processEvents();
    ASSERT_EQ(events.size(), 3);
    EXPECT_EQ(events[2].battery, 55);
    EXPECT_EQ(monitor.batteryFollowUps(), 0);
}

// The output line of a Bluetooth output takes the battery of the paired
// device of its name: a reading up to a minute old at once, else one looked
// up; an older reading is not shown.
TEST(BluetoothNotices, TheOutputLineTakesThePairedDevicesBattery)
{
    BluetoothWorld n({pairedHeadset(true)});
    SimAudioDevice buds;
    buds.id = 31;
    buds.name = QStringLiteral("Studio Buds");
    buds.transport = AudioHardware::Transport::bluetooth;
    n.audio.addDevice(buds);
    int outputChanges = 0;
    n.monitor->onOutputDetailsChanged = [&] { ++outputChanges; };

    n.monitor->rememberBattery(80, btHeadsetAddress, QStringLiteral("Studio Buds"));
    n.pass(30);
    n.audio.makeDefault(31);
    n.pass(0);
    ASSERT_TRUE(n.monitor->outputNotice);
    EXPECT_EQ(n.monitor->outputNotice->battery, 80) << "half a minute old";
    EXPECT_GE(outputChanges, 1);

    // Away and back after more than a minute: the cached reading is too
    // old, and the device's own level is looked up.
    n.audio.makeDefault(1);
    n.pass(40);
    n.bluetooth.setBattery(btHeadsetAddress, 64);
    n.audio.makeDefault(31);
    n.pass(0);
    ASSERT_TRUE(n.monitor->outputNotice);
    EXPECT_EQ(n.monitor->outputNotice->battery, 64);
    EXPECT_EQ(n.monitor->cachedBatteryPercent(btHeadsetAddress, QStringLiteral("Studio Buds"), 1), 64) << "remembered";

    // An output whose name no paired device carries has no battery.
    n.audio.makeDefault(1);
    n.pass(0);
    ASSERT_TRUE(n.monitor->outputNotice);
    EXPECT_EQ(n.monitor->outputNotice->battery, std::nullopt);
}

TEST(BluetoothNotices, CacheAnswersByAgeAndKey)
{
    BluetoothWorld n;
    n.monitor->rememberBattery(55, QStringLiteral("aa-bb-cc-dd-ee-01"), QStringLiteral("Studio Buds"));
    n.pass(100);
    struct Case {
        std::optional<QString> address;
        QString name;
        double maxAge;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {btHeadsetAddress, QStringLiteral("other"), 120, 55},         // by address, any spelling
        {std::nullopt, QStringLiteral("STUDIO buds"), 120, 55},      // by folded name
        {btHeadsetAddress, QStringLiteral("Studio Buds"), 60, std::nullopt}, // too old for the output line
        {QStringLiteral("11:22:33:44:55:66"), QStringLiteral("x"), 3600, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(n.monitor->cachedBatteryPercent(c.address, c.name, c.maxAge), c.expected) << c.name.toStdString();
}

TEST(BluetoothNotices, AFollowUpForAnEndedConnectionChangesNothing)
{
    BluetoothWorld n;
    n.pass(3);
    n.bluetooth.connectDevice(btHeadsetAddress);
    n.pass(0);
    n.bluetooth.disconnectDevice(btHeadsetAddress);
    n.pass(0);
    EXPECT_EQ(n.monitor->batteryFollowUps(), 0);
    n.bluetooth.setBattery(btHeadsetAddress, 70);
    n.pass(5);
    EXPECT_TRUE(n.updates.isEmpty());
    EXPECT_FALSE(n.monitor->cachedBatteryPercent(btHeadsetAddress, QStringLiteral("Studio Buds"), 3600));
}

TEST(BluetoothNotices, LowEnergyInputThatStaysAwayIsAnnounced)
{
    BluetoothWorld n({pairedKeyboard()});
    n.pass(3);
    // Gone and back within 1.5 s: nothing.
    n.bluetooth.disconnectDevice(btKeyboardAddress);
    n.pass(0.5);
    n.bluetooth.pair(pairedKeyboard(true));
    n.pass(1.5);
    EXPECT_TRUE(n.events.isEmpty());
    // Gone for good: one disconnection, with the keyboard's symbol.
    n.bluetooth.disconnectDevice(btKeyboardAddress);
    n.pass(1.6);
    ASSERT_EQ(n.events.size(), 1);
    EXPECT_EQ(n.events[0], DockHUDEvent::device(QStringLiteral("Slim Keys"), QStringLiteral("keyboard"), false));
    EXPECT_TRUE(n.monitor->log().contains(QStringLiteral("Bluetooth LE device left: Slim Keys")));
}

TEST(BluetoothNotices, TheLastAttemptAsksTheSystemReportOnAWorkerThread)
{
    test::TempFolder folder;
    const QString path = folder.file(QStringLiteral("report.sh"));
    QFile script(path);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(R"(#!/bin/sh
echo '{"SPBluetoothDataType":[{"device_connected":[{"Studio Buds":{"device_address":"AA:BB:CC:DD:EE:01","device_batteryLevelMain":"42%"}}]}]}'
)");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    BluetoothWorld n({pairedHeadset()}, {path, {}, 20000});
    n.pass(3);
    n.bluetooth.connectDevice(btHeadsetAddress);
    n.pass(0);
    for (double wait : {0.5, 1.0, 1.5})
        n.pass(wait);
    // The report runs off the main thread; its answer comes back here.
    EXPECT_TRUE(test::waitUntil([&] {
        QCoreApplication::processEvents();
        return !n.updates.isEmpty();
    }, 20000));
    ASSERT_EQ(n.updates.size(), 1);
    EXPECT_EQ(n.updates[0].battery, 42);
    EXPECT_EQ(n.report->runCount(), 1);
}

TEST(ConnectedBluetoothBatteryReader, RequestsShareOneWaitAndTimeOut)
{
    ManualScheduler scheduler;
    SimBluetoothDevices devices;
    devices.pair(pairedHeadset(true));
    ConnectedBluetoothBatteryReader reader(devices, scheduler);
    QList<std::optional<int>> answers;
    const auto record = [&](std::optional<int> value) { answers << value; };

    for (int i = 0; i < 3; ++i)
        reader.read(QStringLiteral("studio buds"), record);
    EXPECT_TRUE(answers.isEmpty());
    devices.setBattery(btHeadsetAddress, 0); // a level of 0 is a level
    EXPECT_EQ(answers, (QList<std::optional<int>>{0, 0, 0}));

    answers.clear();
    reader.read(QStringLiteral("Nobody"), record); // no such device: at once
    EXPECT_EQ(answers, (QList<std::optional<int>>{std::nullopt}));

    answers.clear();
    devices.setBattery(btHeadsetAddress, std::nullopt);
    reader.read(QStringLiteral("Studio Buds"), record);
    scheduler.advance(3.9);
    EXPECT_TRUE(answers.isEmpty());
    scheduler.advance(0.2);
    EXPECT_EQ(answers, (QList<std::optional<int>>{std::nullopt}));
    EXPECT_EQ(reader.waitingKeys(), 0);

    answers.clear();
    reader.read(QStringLiteral("Studio Buds"), record);
    devices.setPoweredOn(false); // powered off: every waiter at once
    EXPECT_EQ(answers, (QList<std::optional<int>>{std::nullopt}));
}

} // namespace
} // namespace morvick
