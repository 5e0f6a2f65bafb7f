/*
 * Checks the Wi-Fi and Bluetooth classes against mocked NetworkManager and BlueZ services on a bus
 * of the tests' own. Each of these tests starts a service, fills it with sample networks or
 * devices, and only then builds the class that talks to it; where the mock cannot start, the test
 * is skipped. Some tests replace a method of the mock with a few lines of Python, to record what
 * was asked or to answer late. One test needs no bus, as it only checks how an access point's
 * flags and a password become connection settings.
 */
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
    // Looked up by name, so the checks do not depend on the order of the scan.
    QHash<QString, WiFiScanResult> byName;
    for (const WiFiScanResult& network : *scanned)
        byName.insert(network.name, network);
    EXPECT_FALSE(byName.value("Home").open);
    EXPECT_TRUE(byName.value("Café <Libre>").open);
    EXPECT_EQ(byName.value("Home").rssi, -60);
    // Signal strength is negative here, so the stronger network has the greater value: -60 is
    // above anything weaker.
    EXPECT_GT(byName.value("Home").rssi, byName.value("Office").rssi);

    // The service turns the secret down: the device says it had none that worked.
    test::refuseSecrets(system, device);
    const Status refused = wifi.associate(byName.value("Office"), QString("not-the-password"));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, WiFi::wrongPassword);
    EXPECT_EQ(refused.error().message, "Could not join this network. Check the password and try again.");
    // The message may be shown or logged, so the password must not be part of it.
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
    // Sorted by address, because the order in which the service lists its devices is not part of
    // what is tested.
    std::sort(devices.begin(), devices.end(),
              [](const PairedBluetoothDevice& a, const PairedBluetoothDevice& b) { return a.address < b.address; });
    // The extra parentheses keep the macro from splitting the list at the commas inside its
    // braces.
    EXPECT_EQ(devices, (QList<PairedBluetoothDevice>{{"11:22:33:44:55:66", "Studio <Headphones>", true},
                                                      {"11:22:33:44:55:77", "Keyboard", false}}));
    EXPECT_TRUE(bluetooth.connectDevice("11:22:33:44:55:77"));
    // An address the service does not know gives an error of its own, so a caller can tell it from
    // a device that failed to connect.
    EXPECT_EQ(bluetooth.connectDevice("00:00:00:00:00:00").error().code, Bluetooth::noSuchDevice);

    ASSERT_TRUE(bluetooth.setPower(false));
    EXPECT_FALSE(bluetooth.isPoweredOn());
}

TEST(NetworkManagerWiFi, TheSecretTakesTheFormTheAccessPointAsksFor)
{
    using Security = NetworkManagerWiFi::AccessPointSecurity;
    struct Case {
        const char* name;
        Security security;
        QString password;
        QString keyManagement; // empty: refused
        QVariantMap secret;
    };
    // In NetworkManager's flags 0x100 stands for a shared key, 0x400 for WPA3's SAE and 0x200 for
    // enterprise login. So 0x588 offers both kinds of personal security and takes "wpa-psk", while
    // 0x488 has SAE alone and takes "sae". With both flag fields 0 and privacy set, the network
    // uses WEP: 13 characters or 10 hex digits are taken as a key (type 1), and the 15 characters
    // of "a longer phrase" as a passphrase (type 2).
    const Case cases[] = {
        {"WPA2 personal", {1, 0, 0x188}, "hunter22", "wpa-psk", {{"psk", "hunter22"}}},
        {"WPA personal", {1, 0x144, 0}, "hunter22", "wpa-psk", {{"psk", "hunter22"}}},
        {"WPA2/WPA3 transition", {1, 0, 0x588}, "hunter22", "wpa-psk", {{"psk", "hunter22"}}},
        {"WPA3 only", {1, 0, 0x488}, "hunter22", "sae", {{"psk", "hunter22"}}},
        {"WEP key of 13 characters", {1, 0, 0}, "abcdefghijklm", "none", {{"wep-key0", "abcdefghijklm"}, {"wep-key-type", 1u}}},
        {"WEP key of 10 hex digits", {1, 0, 0}, "0123456789", "none", {{"wep-key0", "0123456789"}, {"wep-key-type", 1u}}},
        {"WEP passphrase", {1, 0, 0}, "a longer phrase", "none", {{"wep-key0", "a longer phrase"}, {"wep-key-type", 2u}}},
        {"enterprise", {1, 0, 0x288}, "hunter22", {}, {}},
        {"enterprise, suite B", {1, 0, 0x2000}, "hunter22", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<QVariantMap> made = NetworkManagerWiFi::securitySettings(c.security, c.password);
        // A password alone is not enough for an enterprise network, so no settings are made, and
        // the error sends the user to the system's own settings without repeating the password.
        if (c.keyManagement.isEmpty()) {
            ASSERT_FALSE(made);
            EXPECT_EQ(made.error().code, WiFi::needsSystemSettings);
            EXPECT_FALSE(made.error().message.contains(c.password));
            continue;
        }
        ASSERT_TRUE(made);
        EXPECT_EQ(made->value("key-mgmt").toString(), c.keyManagement);
        for (auto it = c.secret.cbegin(); it != c.secret.cend(); ++it)
            EXPECT_EQ(made->value(it.key()), it.value()) << it.key().toStdString();
    }
}

namespace {

// The settings of one of the mocked service's saved connections.
QMap<QString, QVariantMap> mockedConnectionSettings(MockedSystemBus& system, const QString& path)
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        "org.freedesktop.NetworkManager", path, "org.freedesktop.NetworkManager.Settings.Connection", "GetSettings");
    const QDBusMessage reply = system.bus.call(message);
    QMap<QString, QVariantMap> settings;
    // Qt delivers a nested map as a QDBusArgument that still has to be unpacked into a matching
    // type. After an error the map stays empty, so a test fails on its comparison instead of on
    // the unpacking.
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
        reply.arguments().first().value<QDBusArgument>() >> settings;
    return settings;
}

// Reads one property of the mocked manager. An error reply gives an invalid QVariant, which the
// test below uses to see that a property was never set.
QVariant managerProperty(MockedSystemBus& system, const QString& name)
{
    QDBusMessage message = QDBusMessage::createMethodCall("org.freedesktop.NetworkManager",
                                                          "/org/freedesktop/NetworkManager",
                                                          "org.freedesktop.DBus.Properties", "Get");
    message.setArguments({"org.freedesktop.NetworkManager", name});
    const QDBusMessage reply = system.bus.call(message);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    // Properties.Get wraps its answer in a D-Bus variant, so the value has to be taken out of it.
    return reply.arguments().first().value<QDBusVariant>().variant();
}

} // namespace

// The test follows what reaches the service in three cases: a saved network with a new password,
// an unknown WPA3 network and an enterprise network. The order matters, because the count of new
// profiles carries over from one case to the next.
TEST(NetworkManagerWiFi, ANewPasswordGoesIntoTheSavedProfileAndNewProfilesFollowTheAccessPoint)
{
    MockedSystemBus system;
    const QString nm = QStringLiteral("org.freedesktop.NetworkManager");
    if (const QString why = system.start(QStringLiteral("networkmanager"), nm); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const QString device = test::addSampleNetworks(system);
    auto mock = [&](const QString& path, const QString& method, const QVariantList& arguments) {
        return system.mock(path, QStringLiteral("org.freedesktop.DBus.Mock"), method, arguments, nm);
    };
    // D-Bus checks argument types, so the numbers are unsigned and the strength is sent as a
    // single byte. The last number is the security: 0x400 makes Studio WPA3 only, 0x200 makes
    // Campus an enterprise network.
    mock("/org/freedesktop", "AddAccessPoint", {device, "studio", "Studio", "00:11:22:33:44:04", 2u, 2412u, 54000u,
                                                QVariant::fromValue(uchar(70)), 0x400u});
    mock("/org/freedesktop", "AddAccessPoint", {device, "campus", "Campus", "00:11:22:33:44:05", 2u, 2412u, 54000u,
                                                QVariant::fromValue(uchar(70)), 0x200u});
    // New profiles are counted, with the key management they were made with.
    mock("/org/freedesktop/NetworkManager", "AddMethod",
         {nm, "AddAndActivateConnection", "a{sa{sv}}oo", "oo",
          "props = self.props['org.freedesktop.NetworkManager']\n"
          "props['TestNewProfiles'] = dbus.UInt32(props.get('TestNewProfiles', 0) + 1)\n"
          "props['TestKeyManagement'] = dbus.String(args[0].get('802-11-wireless-security', {}).get('key-mgmt', ''))\n"
          "ret = (dbus.ObjectPath('/'), dbus.ObjectPath('/'))"});

    NetworkManagerWiFi wifi(system.bus);
    const Result<QList<WiFiScanResult>> scanned = wifi.scan();
    ASSERT_TRUE(scanned);
    QHash<QString, WiFiScanResult> byName;
    for (const WiFiScanResult& network : *scanned)
        byName.insert(network.name, network);

    // The saved network whose secret no longer works: the same profile, the new secret.
    EXPECT_TRUE(wifi.associate(byName.value("Home"), QString("new-secret")));
    const QMap<QString, QVariantMap> home = mockedConnectionSettings(system, "/org/freedesktop/NetworkManager/Settings/home");
    EXPECT_EQ(home.value("802-11-wireless-security").value("psk").toString(), "new-secret");
    EXPECT_EQ(home.value("802-11-wireless-security").value("key-mgmt").toString(), "wpa-psk");
    EXPECT_EQ(home.value("connection").value("id").toString(), "Home") << "the rest of the profile stays";
    EXPECT_FALSE(managerProperty(system, "TestNewProfiles").isValid()) << "no second profile";
    EXPECT_EQ(wifi.savedNetworkNames(), QStringList{"Home"});
    EXPECT_EQ(wifi.currentNetworkName(), QString("Home"));

    // A network that offers WPA3 alone gets a WPA3 profile.
    EXPECT_FALSE(wifi.associate(byName.value("Studio"), QString("studio-secret")));
    EXPECT_EQ(managerProperty(system, "TestNewProfiles").toUInt(), 1u);
    EXPECT_EQ(managerProperty(system, "TestKeyManagement").toString(), "sae");

    // An enterprise network is left to the system's settings: no profile, no secret sent.
    const Status enterprise = wifi.associate(byName.value("Campus"), QString("campus-secret"));
    ASSERT_FALSE(enterprise);
    EXPECT_EQ(enterprise.error().code, WiFi::needsSystemSettings);
    // Still 1, the count left by Studio, so Campus was turned down before anything was sent.
    EXPECT_EQ(managerProperty(system, "TestNewProfiles").toUInt(), 1u);
}

TEST(BlueZBluetooth, WaitsForASlowDeviceAndTakesALateConnectionAsDone)
{
    // Guards the default: a shorter limit would give up while BlueZ itself is still trying.
    static_assert(BlueZBluetooth::defaultConnectTimeoutMs >= 30000, "BlueZ's own connect takes up to ~30 s");
    MockedSystemBus system;
    const QString bluez = QStringLiteral("org.bluez");
    if (const QString why = system.start(QStringLiteral("bluez5"), bluez); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    test::addSampleDevices(system);
    // The keyboard answers only after we stopped waiting, connected by then.
    system.mock(QStringLiteral("/org/bluez/hci0/dev_11_22_33_44_55_77"), QStringLiteral("org.freedesktop.DBus.Mock"),
                QStringLiteral("AddMethod"),
                {"org.bluez.Device1", "Connect", "", "",
                 "time.sleep(1.5)\n"
                 "self.props['org.bluez.Device1']['Connected'] = dbus.Boolean(True, variant_level=1)"},
                bluez);

    // The limit is 300 ms and the mocked Connect takes 1.5 s, so the call itself runs out of time.
    // Success can then only come from looking at the device's Connected property afterwards, which
    // the mock has set by the time it answers again.
    BlueZBluetooth bluetooth(system.bus, 300);
    EXPECT_TRUE(bluetooth.connectDevice("11:22:33:44:55:77"));
}
