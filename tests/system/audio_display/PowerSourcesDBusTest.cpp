#include "foundation/Scheduler.h"
#include "platform/linux/BlueZDevices.h"
#include "platform/linux/LinuxPowerSources.h"
#include "platform/sim/SimAudioHardware.h"
#include "system/audio_display/DeviceNames.h"
#include "system/audio_display/SystemStatusMonitor.h"
#include "support/PrivateBus.h"
#include "system/audio_display/SystemNoticeMonitor.h"
#include "system/session/DesktopActivityGate.h"

#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <csignal>
#include <sys/types.h>
#include <gtest/gtest.h>

namespace morvick {
namespace {

// The control interface python-dbusmock puts on its objects. UPower's template methods are called
// through it as well, while the BlueZ template has its own org.bluez.Mock for adapters and
// devices.
const QString mockInterface = QStringLiteral("org.freedesktop.DBus.Mock");
const QString bluezService = QStringLiteral("org.bluez");

// The mocked BlueZ with one adapter and one device, its battery at `percent`;
// the device's object path, empty when the mock could not be set up.
QString startBlueZWithDevice(test::PrivateBus& bus, const QString& address, const QString& name, uchar percent)
{
    if (!bus.startMock({QStringLiteral("--system"), QStringLiteral("--template"), QStringLiteral("bluez5")}, bluezService))
        return {};
    const QString mock = QStringLiteral("org.bluez.Mock");
    // AddDevice names hci0 as its adapter, so the adapter has to exist first.
    if (bus.call(bluezService, QStringLiteral("/"), mock, QStringLiteral("AddAdapter"),
                 {QStringLiteral("hci0"), QStringLiteral("desk")}).type() != QDBusMessage::ReplyMessage)
        return {};
    const QDBusMessage device =
        bus.call(bluezService, QStringLiteral("/"), mock, QStringLiteral("AddDevice"), {QStringLiteral("hci0"), address, name});
    // Taken before the reply is checked, which does no harm: value(0) copes with an empty argument
    // list, and the type test below stands first in the ||, so a failed AddDevice never gets as
    // far as AddProperties.
    const QString path = device.arguments().value(0).toString();
    // The battery is an interface of its own, added to the device after it exists. `percent` stays
    // a uchar because Qt sends that as a D-Bus byte, the type BlueZ gives Percentage; an int would
    // go out as a 32-bit integer.
    if (device.type() != QDBusMessage::ReplyMessage
        || bus.call(bluezService, path, mockInterface, QStringLiteral("AddProperties"),
                    {QStringLiteral("org.bluez.Battery1"),
                     QVariantMap{{QStringLiteral("Percentage"), QVariant::fromValue(percent)}}}).type()
               != QDBusMessage::ReplyMessage)
        return {};
    return path;
}

// True means only that the mock replied. An object already following the bus learns of the change
// later, through its event loop, so callers wait for the effect or take a new reading.
bool connectBlueZDevice(test::PrivateBus& bus, const QString& address, bool connect)
{
    return bus.call(bluezService, QStringLiteral("/"), QStringLiteral("org.bluez.Mock"),
                    connect ? QStringLiteral("ConnectDevice") : QStringLiteral("DisconnectDevice"),
                    {QStringLiteral("hci0"), address}).type()
        == QDBusMessage::ReplyMessage;
}

TEST(LinuxPowerSources, UPowerBatteryCrossingTheThresholdWarnsOnce)
{
    test::PrivateBus bus;
    if (!bus.available())
        GTEST_SKIP() << "dbus-daemon or python3-dbusmock is not installed";
    ASSERT_TRUE(bus.startMock({QStringLiteral("--system"), QStringLiteral("--template"), QStringLiteral("upower")},
                              QStringLiteral("org.freedesktop.UPower")));
    // The battery starts at 30, above the threshold of 20 used below, so that the later drop to 19
    // is a real crossing. The last argument is cast to qint64 because the method takes a 64-bit
    // integer and D-Bus does not convert types.
    const QDBusMessage added = bus.call(QStringLiteral("org.freedesktop.UPower"), QStringLiteral("/org/freedesktop/UPower"),
                                        mockInterface, QStringLiteral("AddDischargingBattery"),
                                        {QStringLiteral("mock_BAT"), QStringLiteral("Battery"), 30.0, qint64(1200)});
    ASSERT_EQ(added.type(), QDBusMessage::ReplyMessage) << added.errorMessage().toStdString();
    const QString battery = added.arguments().value(0).toString();

    LinuxPowerSources power(bus.connection());
    // Read off the main thread: nothing is known until the reading is in.
    ASSERT_TRUE(test::PrivateBus::waitFor([&] { return power.hasRead(); }));
    ASSERT_EQ(power.internalBattery(), (InternalBattery{30, false}));

    ManualScheduler scheduler;
    DesktopActivityGate gate;
    SystemNoticeMonitor monitor(SystemNoticeMonitor::Dependencies{&power, nullptr, &scheduler, &gate});
    QList<DockHUDEvent> events;
    monitor.onEvent = [&](const DockHUDEvent& event) { events << event; };
    // With the battery known to be at 30, switching the watcher on has nothing to warn about. The
    // wait for hasRead above matters here: without it the monitor could start with no reading at
    // all.
    monitor.configure({DockNoticeKind::lowBattery}, 20);
    EXPECT_TRUE(events.isEmpty());

    // AddDischargingBattery hands the path back as plain text, but SetDeviceProperties takes an
    // object path, so it is wrapped in QDBusObjectPath; a bare QString would be sent with the
    // wrong D-Bus type.
    auto setPercentage = [&](double percentage) {
        QVariantMap properties{{QStringLiteral("Percentage"), percentage}};
        return bus.call(QStringLiteral("org.freedesktop.UPower"), QStringLiteral("/org/freedesktop/UPower"), mockInterface,
                        QStringLiteral("SetDeviceProperties"), {QVariant::fromValue(QDBusObjectPath(battery)), properties})
                   .type()
            == QDBusMessage::ReplyMessage;
    };
    ASSERT_TRUE(setPercentage(19));
    ASSERT_TRUE(test::PrivateBus::waitFor([&] { return events.size() == 1; }));
    EXPECT_EQ(events.front(),
              DockHUDEvent::lowBattery(QStringLiteral("This Mac"), QStringLiteral("laptopcomputer"), 19, false));
    // Going from 19 to 18 stays below 20, so no second warning is due. As there is no event to
    // wait for, the test waits until `power` itself holds 18 and then counts; counting right away
    // would pass before the change had even arrived.
    ASSERT_TRUE(setPercentage(18));
    ASSERT_TRUE(test::PrivateBus::waitFor([&] { return power.internalBattery() == InternalBattery{18, false}; }));
    EXPECT_EQ(events.size(), 1);
}

// The accessories' batteries, as one reading handed back; none when the
// reading did not come back.
std::optional<QList<AccessoryBattery>> readAccessories(const LinuxPowerSources& power)
{
    QObject context;
    std::optional<QList<AccessoryBattery>> read;
    power.readAccessoryBatteries(&context, [&](const QList<AccessoryBattery>& batteries) { read = batteries; });
    // The outcome of the wait is not looked at, since `read` tells it: still unset after a
    // timeout, but set to an empty list when the answer was that no accessory has a battery.
    test::PrivateBus::waitFor([&] { return read.has_value(); });
    return read;
}

TEST(LinuxPowerSources, BlueZAccessoryBatteries)
{
    test::PrivateBus bus;
    if (!bus.available())
        GTEST_SKIP() << "dbus-daemon or python3-dbusmock is not installed";
    const QString address = QStringLiteral("AA:BB:CC:DD:EE:01");
    ASSERT_FALSE(startBlueZWithDevice(bus, address, QStringLiteral("Headset"), 15).isEmpty());

    LinuxPowerSources power(bus.connection());
    // Only BlueZ is mocked on this bus, so with no UPower there is no internal battery to report.
    EXPECT_FALSE(power.internalBattery());
    // An optional compared with a list is equal only if it holds a value, so a reading that timed
    // out fails here instead of passing for an empty one.
    EXPECT_EQ(readAccessories(power), QList<AccessoryBattery>{}); // not connected yet
    ASSERT_TRUE(connectBlueZDevice(bus, address, true));
    // A timeout becomes an empty list, which the size check below turns into a plain failure
    // before front() is touched.
    const QList<AccessoryBattery> batteries = readAccessories(power).value_or(QList<AccessoryBattery>{});
    ASSERT_EQ(batteries.size(), 1);
    EXPECT_EQ(batteries.front().id, address);
    EXPECT_EQ(batteries.front().name, QStringLiteral("Headset"));
    EXPECT_EQ(batteries.front().percent, 15);
}

// Asking for the accessories never waits for BlueZ: with the service
// stopped in its tracks the call returns at once, and the reading arrives
// once the service answers again. A reading for a monitor whose low-battery
// watcher went off meanwhile warns of nothing.
TEST(LinuxPowerSources, AccessoryBatteriesAreReadWithoutWaitingForTheBus)
{
    test::PrivateBus bus;
    if (!bus.available())
        GTEST_SKIP() << "dbus-daemon or python3-dbusmock is not installed";
    const QString address = QStringLiteral("AA:BB:CC:DD:EE:03");
    ASSERT_FALSE(startBlueZWithDevice(bus, address, QStringLiteral("Trackball"), 4).isEmpty());
    ASSERT_TRUE(connectBlueZDevice(bus, address, true));
    // The bus daemon knows which process owns the name; the test needs that pid to stop and resume
    // the mock with signals.
    const QDBusReply<uint> pid = bus.connection().interface()->servicePid(bluezService);
    ASSERT_TRUE(pid.isValid());
    LinuxPowerSources power(bus.connection());

    // A stopped process keeps its connection and its name on the bus, so calls to it stay pending
    // instead of failing as they would if the service were gone.
    ASSERT_EQ(::kill(pid_t(pid.value()), SIGSTOP), 0);
    QObject context;
    std::optional<QList<AccessoryBattery>> read;
    power.readAccessoryBatteries(&context, [&](const QList<AccessoryBattery>& batteries) { read = batteries; });
    // Lets through any answer that is already there, so that the empty `read` below means none has
    // come.
    QCoreApplication::processEvents();
    // EXPECT rather than ASSERT, so the test carries on to SIGCONT even if this fails.
    EXPECT_FALSE(read) << "the call does not wait for the answer";
    ASSERT_EQ(::kill(pid_t(pid.value()), SIGCONT), 0);
    ASSERT_TRUE(test::PrivateBus::waitFor([&] { return read.has_value(); }));
    ASSERT_EQ(read->size(), 1);
    EXPECT_EQ(read->front().percent, 4);

    // The monitor hears the reading later, and only while it still watches.
    ManualScheduler scheduler;
    DesktopActivityGate gate;
    SystemNoticeMonitor monitor(SystemNoticeMonitor::Dependencies{&power, nullptr, &scheduler, &gate});
    QList<DockHUDEvent> events;
    monitor.onEvent = [&](const DockHUDEvent& event) { events << event; };
    // Stopped again before the watcher is switched on, so the answer cannot slip in between the
    // two configure calls: the request is surely still open when the watcher goes off.
    ASSERT_EQ(::kill(pid_t(pid.value()), SIGSTOP), 0);
    monitor.configure({DockNoticeKind::lowBattery}, 20); // the first check is asked now
    monitor.configure({}, 20);
    ASSERT_EQ(::kill(pid_t(pid.value()), SIGCONT), 0);
    // The service answers in order: once a later reading is in, so is the
    // monitor's.
    ASSERT_TRUE(readAccessories(power));
    // Delivers whatever is still queued for the monitor, so the check below does not pass merely
    // because its reading had not been handed over yet.
    QCoreApplication::processEvents();
    EXPECT_FALSE(monitor.batteries().known.contains(address)) << "dropped: the watcher went off";
    // Watching again, the next check is heard; seen first, the accessory is
    // recorded quietly.
    monitor.configure({DockNoticeKind::lowBattery}, 20);
    ASSERT_TRUE(test::PrivateBus::waitFor([&] { return monitor.batteries().known.contains(address); }));
    // The trackball is at 4, far below 20, yet it was never seen above the threshold, so there is
    // no crossing to report.
    EXPECT_TRUE(events.isEmpty());
}

TEST(BlueZDevices, AHeadsetsConnectionShowsWithItsBattery)
{
    test::PrivateBus bus;
    if (!bus.available())
        GTEST_SKIP() << "dbus-daemon or python3-dbusmock is not installed";
    const QString address = QStringLiteral("AA:BB:CC:DD:EE:01");
    const QString path = startBlueZWithDevice(bus, address, QStringLiteral("Studio Buds"), 72);
    ASSERT_FALSE(path.isEmpty());
    // Set before BlueZDevices is created, so its first load already sees a headset; the notices
    // below are expected with the headphones symbol.
    ASSERT_EQ(bus.call(bluezService, path, mockInterface, QStringLiteral("UpdateProperties"),
                       {QStringLiteral("org.bluez.Device1"),
                        QVariantMap{{QStringLiteral("Icon"), QStringLiteral("audio-headset")}}}).type(),
              QDBusMessage::ReplyMessage);

    BlueZDevices devices(bus.connection());
    ASSERT_TRUE(test::PrivateBus::waitFor([&] { return devices.isLoaded(); }));
    EXPECT_TRUE(devices.isPoweredOn());
    ASSERT_EQ(devices.pairedDevices().size(), 1);
    EXPECT_FALSE(devices.pairedDevices().front().connected);

    SimAudioHardware audio;
    ManualScheduler scheduler;
    SystemStatusMonitor monitor(SystemStatusMonitor::Dependencies{audio, scheduler, nullptr, &devices});
    QList<DockHUDEvent> events;
    // The monitor reports other kinds of events too, and only device notices are kept. Updates go
    // into the same list, so an index below is the order of arrival: 0 the connection, 1 its
    // battery, 2 the disconnection.
    monitor.onEvent = [&](const DockHUDEvent& event) {
        if (event.kind == DockHUDEvent::Kind::device)
            events << event;
    };
    monitor.onUpdate = [&](const DockHUDEvent& event) { events << event; };
    monitor.start();
    scheduler.advance(3); // past the window for connections known at start

    ASSERT_TRUE(connectBlueZDevice(bus, address, true));
    // Two things have to move here: waitFor lets the bus signal in, and runDue runs the follow-up
    // work the monitor has put on the manual scheduler, which would otherwise stay there.
    ASSERT_TRUE(test::PrivateBus::waitFor([&] {
        scheduler.runDue();
        return events.size() == 2;
    })) << events.size();
    EXPECT_EQ(events[0], DockHUDEvent::device(QStringLiteral("Studio Buds"), QStringLiteral("headphones"), true));
    EXPECT_EQ(events[1].battery, 72); // the follow-up's first look finds it

    // The disconnection notice carries the 72 learned while connected, so a single further event
    // is enough.
    ASSERT_TRUE(connectBlueZDevice(bus, address, false));
    ASSERT_TRUE(test::PrivateBus::waitFor([&] { return events.size() == 3; })) << events.size();
    EXPECT_EQ(events[2], DockHUDEvent::device(QStringLiteral("Studio Buds"), QStringLiteral("headphones"), false, 72));
}

// A Bluetooth mouse whose battery only UPower knows: its connection notice
// is followed by the battery read from UPower off the main thread.
TEST(LinuxPowerSources, UPowersBatteryOfABluetoothDeviceFollowsItsConnection)
{
    test::PrivateBus bus;
    if (!bus.available())
        GTEST_SKIP() << "dbus-daemon or python3-dbusmock is not installed";
    const QString upower = QStringLiteral("org.freedesktop.UPower");
    ASSERT_TRUE(bus.startMock({QStringLiteral("--system"), QStringLiteral("--template"), QStringLiteral("upower")}, upower));
    // The charge is fractional on purpose: 64.4 is expected as the whole number 64 in the checks
    // below.
    const QDBusMessage added = bus.call(upower, QStringLiteral("/org/freedesktop/UPower"), mockInterface,
                                        QStringLiteral("AddDischargingBattery"),
                                        {QStringLiteral("mouse_dev_AA"), QStringLiteral("Desk Mouse"), 64.4, qint64(0)});
    ASSERT_EQ(added.type(), QDBusMessage::ReplyMessage) << added.errorMessage().toStdString();
    // A Bluetooth mouse: its path names its address.
    const QString device = added.arguments().value(0).toString();
    // Turns the battery the template added into a peripheral's: PowerSupply false says that it
    // does not power the computer. Type is wrapped as a uint because UPower declares it as an
    // unsigned 32-bit value.
    const QVariantMap mouse{{QStringLiteral("Type"), QVariant::fromValue(uint(5))}, {QStringLiteral("PowerSupply"), false}};
    const QDBusMessage set = bus.call(upower, QStringLiteral("/org/freedesktop/UPower"), mockInterface,
                                      QStringLiteral("SetDeviceProperties"),
                                      {QVariant::fromValue(QDBusObjectPath(device)), mouse});
    ASSERT_EQ(set.type(), QDBusMessage::ReplyMessage) << set.errorMessage().toStdString();
    // The last part of this path is the address with underscores for colons, dev_AA_BB_CC_DD_EE_04
    // for AA:BB:CC:DD:EE:04. That is what ties UPower's device to the one BlueZ lists.
    const QDBusMessage path = bus.call(upower, device, mockInterface, QStringLiteral("AddProperties"),
                                       {QStringLiteral("org.freedesktop.UPower.Device"),
                                        QVariantMap{{QStringLiteral("NativePath"),
                                                     QStringLiteral("/org/bluez/hci0/dev_AA_BB_CC_DD_EE_04")}}});
    ASSERT_EQ(path.type(), QDBusMessage::ReplyMessage) << path.errorMessage().toStdString();
    ASSERT_TRUE(bus.startMock({QStringLiteral("--system"), QStringLiteral("--template"), QStringLiteral("bluez5")}, bluezService));
    const QString mock = QStringLiteral("org.bluez.Mock");
    const QString address = QStringLiteral("AA:BB:CC:DD:EE:04");
    ASSERT_EQ(bus.call(bluezService, QStringLiteral("/"), mock, QStringLiteral("AddAdapter"),
                       {QStringLiteral("hci0"), QStringLiteral("desk")}).type(), QDBusMessage::ReplyMessage);
    // Added by hand rather than with startBlueZWithDevice, which would also give the device a
    // BlueZ battery. Without one, the 64 can come only from UPower.
    ASSERT_EQ(bus.call(bluezService, QStringLiteral("/"), mock, QStringLiteral("AddDevice"),
                       {QStringLiteral("hci0"), address, QStringLiteral("Desk Mouse")}).type(), QDBusMessage::ReplyMessage);

    // What UPower's devices say, matched by address.
    const QList<RegistryDevice> registry = LinuxPowerSources::readRegistry(bus.connection());
    EXPECT_EQ(registryBattery(registry, address, QString()), 64);
    // With no address to go by, the name decides, and it matches despite the differences in case
    // and separator: "desk-mouse" finds "Desk Mouse".
    EXPECT_EQ(registryBattery(registry, QString(), QStringLiteral("desk-mouse")), 64);

    BlueZDevices devices(bus.connection());
    ASSERT_TRUE(test::PrivateBus::waitFor([&] { return devices.isLoaded(); }));
    LinuxPowerSources power(bus.connection());
    SimAudioHardware audio;
    ManualScheduler scheduler;
    SystemStatusMonitor monitor(SystemStatusMonitor::Dependencies{audio, scheduler, nullptr, &devices, nullptr, &power});
    QList<DockHUDEvent> events;
    monitor.onEvent = [&](const DockHUDEvent& event) {
        if (event.kind == DockHUDEvent::Kind::device)
            events << event;
    };
    monitor.onUpdate = [&](const DockHUDEvent& event) { events << event; };
    monitor.start();
    scheduler.advance(3);

    ASSERT_TRUE(connectBlueZDevice(bus, address, true));
    ASSERT_TRUE(test::PrivateBus::waitFor([&] {
        scheduler.runDue();
        return events.size() == 2;
    })) << events.size();
    // The connection is announced without waiting for a battery value, which follows as an update.
    EXPECT_EQ(events[0].battery, std::nullopt);
    // The symbol is taken from the first notice, so this checks that the update keeps it, not
    // which symbol a mouse gets.
    EXPECT_EQ(events[1], DockHUDEvent::device(QStringLiteral("Desk Mouse"), events[0].symbol, true, 64));
    EXPECT_EQ(monitor.cachedBatteryPercent(address, QStringLiteral("Desk Mouse"), 60), 64);
}


TEST(BlueZDevices, FollowBlueZStartingAndStopping)
{
    test::PrivateBus bus;
    if (!bus.available())
        GTEST_SKIP() << "dbus-daemon or python3-dbusmock is not installed";
    // Created while nothing owns org.bluez on this bus: the object has to start out empty and
    // notice the service when it appears.
    BlueZDevices devices(bus.connection());
    QCoreApplication::processEvents();
    EXPECT_FALSE(devices.isLoaded());
    EXPECT_TRUE(devices.pairedDevices().isEmpty());

    ASSERT_FALSE(startBlueZWithDevice(bus, QStringLiteral("AA:BB:CC:DD:EE:02"), QStringLiteral("Speaker"), 40).isEmpty());
    // Both conditions are needed, because the mock takes its name first and gets its adapter and
    // device in later calls; a load in between would find no device yet.
    ASSERT_TRUE(test::PrivateBus::waitFor([&] { return devices.isLoaded() && devices.pairedDevices().size() == 1; }));
    EXPECT_TRUE(devices.isPoweredOn());

    ASSERT_TRUE(bus.stopMock(bluezService));
    // The service leaves without removing its device first, so the list has to be emptied because
    // the name has lost its owner.
    ASSERT_TRUE(test::PrivateBus::waitFor([&] { return devices.pairedDevices().isEmpty(); }));
    EXPECT_FALSE(devices.isPoweredOn());
}

} // namespace
} // namespace morvick
