#include "platform/linux/LinuxRadios.h"

#include "platform/MockedSystemBus.h"

#include <gtest/gtest.h>

using namespace morvick;
using test::MockedSystemBus;

TEST(NetworkManagerWiFi, ReadsTheMockedAccessPointsAndReportsARefusedPassword)
{
    MockedSystemBus system;
    const QString nm = QStringLiteral("org.freedesktop.NetworkManager");
    if (const QString why = system.start(QStringLiteral("networkmanager"), nm); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const QString device = test::addSampleNetworks(system);

    NetworkManagerWiFi wifi(system.bus);
    EXPECT_TRUE(NetworkManagerWiFi::isAvailable(system.bus));
    EXPECT_TRUE(wifi.hasInterface());
    EXPECT_TRUE(wifi.isPoweredOn());
    EXPECT_EQ(wifi.currentNetworkName(), QString("Home"));
    EXPECT_EQ(wifi.savedNetworkNames(), QStringList{"Home"});
    const Result<QList<WiFiScanResult>> scanned = wifi.scan();
    ASSERT_TRUE(scanned);
    ASSERT_EQ(scanned->size(), 3);
    QHash<QString, WiFiScanResult> byName;
    for (const WiFiScanResult& network : *scanned)
        byName.insert(network.name, network);
    EXPECT_FALSE(byName.value("Home").open);
    EXPECT_TRUE(byName.value("Café <Libre>").open);
    EXPECT_EQ(byName.value("Home").rssi, -60);
    EXPECT_GT(byName.value("Home").rssi, byName.value("Office").rssi);

    // The service turns the secret down: the device says it had none that worked.
    test::refuseSecrets(system, device);
    const Status refused = wifi.associate(byName.value("Office"), QString("not-the-password"));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, WiFi::wrongPassword);
    EXPECT_EQ(refused.error().message, "Could not join this network. Check the password and try again.");
    EXPECT_FALSE(refused.error().message.contains("not-the-password"));

    // The saved network joins with the service's own secret.
    EXPECT_TRUE(wifi.associate(byName.value("Home"), std::nullopt));
    wifi.disassociate();
    ASSERT_TRUE(wifi.setPower(false));
    EXPECT_FALSE(wifi.isPoweredOn());
}

TEST(BlueZBluetooth, ListsPairedDevicesAndSeesThePowerGoOff)
{
    MockedSystemBus system;
    const QString bluez = QStringLiteral("org.bluez");
    if (const QString why = system.start(QStringLiteral("bluez5"), bluez); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    test::addSampleDevices(system);

    BlueZBluetooth bluetooth(system.bus);
    EXPECT_TRUE(bluetooth.hasController());
    EXPECT_TRUE(bluetooth.isPoweredOn());
    QList<PairedBluetoothDevice> devices = bluetooth.pairedDevices();
    std::sort(devices.begin(), devices.end(),
              [](const PairedBluetoothDevice& a, const PairedBluetoothDevice& b) { return a.address < b.address; });
    EXPECT_EQ(devices, (QList<PairedBluetoothDevice>{{"11:22:33:44:55:66", "Studio <Headphones>", true},
                                                      {"11:22:33:44:55:77", "Keyboard", false}}));
    EXPECT_TRUE(bluetooth.connectDevice("11:22:33:44:55:77"));
    EXPECT_EQ(bluetooth.connectDevice("00:00:00:00:00:00").error().code, Bluetooth::noSuchDevice);

    ASSERT_TRUE(bluetooth.setPower(false));
    EXPECT_FALSE(bluetooth.isPoweredOn());
}
