#include "foundation/Scheduler.h"
#include "platform/linux/LinuxPowerSources.h"
#include "support/PrivateBus.h"
#include "system/audio_display/SystemNoticeMonitor.h"
#include "system/session/DesktopActivityGate.h"

#include <QDBusObjectPath>
#include <gtest/gtest.h>

namespace morvick {
namespace {

const QString mockInterface = QStringLiteral("org.freedesktop.DBus.Mock");

TEST(LinuxPowerSources, UPowerBatteryCrossingTheThresholdWarnsOnce)
{
    test::PrivateBus bus;
    if (!bus.available())
        GTEST_SKIP() << "dbus-daemon or python3-dbusmock is not installed";
    ASSERT_TRUE(bus.startMock({QStringLiteral("--system"), QStringLiteral("--template"), QStringLiteral("upower")},
                              QStringLiteral("org.freedesktop.UPower")));
    const QDBusMessage added = bus.call(QStringLiteral("org.freedesktop.UPower"), QStringLiteral("/org/freedesktop/UPower"),
                                        mockInterface, QStringLiteral("AddDischargingBattery"),
                                        {QStringLiteral("mock_BAT"), QStringLiteral("Battery"), 30.0, qint64(1200)});
    ASSERT_EQ(added.type(), QDBusMessage::ReplyMessage) << added.errorMessage().toStdString();
    const QString battery = added.arguments().value(0).toString();

    LinuxPowerSources power(bus.connection());
    ASSERT_EQ(power.internalBattery(), (InternalBattery{30, false}));

    ManualScheduler scheduler;
    DesktopActivityGate gate;
    SystemNoticeMonitor monitor(SystemNoticeMonitor::Dependencies{&power, nullptr, &scheduler, &gate});
    QList<DockHUDEvent> events;
    monitor.onEvent = [&](const DockHUDEvent& event) { events << event; };
    monitor.configure({DockNoticeKind::lowBattery}, 20);
    EXPECT_TRUE(events.isEmpty());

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
    ASSERT_TRUE(setPercentage(18));
    ASSERT_TRUE(test::PrivateBus::waitFor([&] { return power.internalBattery() == InternalBattery{18, false}; }));
    EXPECT_EQ(events.size(), 1);
}

TEST(LinuxPowerSources, BlueZAccessoryBatteries)
{
    test::PrivateBus bus;
    if (!bus.available())
        GTEST_SKIP() << "dbus-daemon or python3-dbusmock is not installed";
    ASSERT_TRUE(bus.startMock({QStringLiteral("--system"), QStringLiteral("--template"), QStringLiteral("bluez5")},
                              QStringLiteral("org.bluez")));
    const QString bluez = QStringLiteral("org.bluez");
    ASSERT_EQ(bus.call(bluez, QStringLiteral("/"), QStringLiteral("org.bluez.Mock"), QStringLiteral("AddAdapter"),
                       {QStringLiteral("hci0"), QStringLiteral("desk")}).type(),
              QDBusMessage::ReplyMessage);
    const QString address = QStringLiteral("AA:BB:CC:DD:EE:01");
    const QDBusMessage device = bus.call(bluez, QStringLiteral("/"), QStringLiteral("org.bluez.Mock"),
                                         QStringLiteral("AddDevice"), {QStringLiteral("hci0"), address, QStringLiteral("Headset")});
    ASSERT_EQ(device.type(), QDBusMessage::ReplyMessage) << device.errorMessage().toStdString();
    const QString path = device.arguments().value(0).toString();
    ASSERT_EQ(bus.call(bluez, path, mockInterface, QStringLiteral("AddProperties"),
                       {QStringLiteral("org.bluez.Battery1"),
                        QVariantMap{{QStringLiteral("Percentage"), QVariant::fromValue(uchar(15))}}}).type(),
              QDBusMessage::ReplyMessage);

    LinuxPowerSources power(bus.connection());
    EXPECT_FALSE(power.internalBattery());
    EXPECT_TRUE(power.accessoryBatteries().isEmpty()); // not connected yet
    ASSERT_EQ(bus.call(bluez, QStringLiteral("/"), QStringLiteral("org.bluez.Mock"), QStringLiteral("ConnectDevice"),
                       {QStringLiteral("hci0"), address}).type(),
              QDBusMessage::ReplyMessage);
    const QList<AccessoryBattery> batteries = power.accessoryBatteries();
    ASSERT_EQ(batteries.size(), 1);
    EXPECT_EQ(batteries.front().id, address);
    EXPECT_EQ(batteries.front().name, QStringLiteral("Headset"));
    EXPECT_EQ(batteries.front().percent, 15);
}

} // namespace
} // namespace morvick
