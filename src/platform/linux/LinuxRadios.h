#pragma once

#include "platform/Bluetooth.h"
#include "platform/WiFi.h"

#include <QDBusConnection>
#include <QVariant>

namespace morvick {

// Wi-Fi through NetworkManager on the system bus: the first Wi-Fi device,
// its access points, the saved Wi-Fi connections and the radio switch. A
// password goes into the connection NetworkManager keeps and nowhere else.
// Every call asks the service by its name, so without NetworkManager there is
// no Wi-Fi interface, and once it starts its Wi-Fi is seen at the next call.
class NetworkManagerWiFi final : public WiFi {
public:
    static constexpr const char* service = "org.freedesktop.NetworkManager";
    // How long a join may take before it counts as failed, in seconds.
    static constexpr double activationTimeout = 45;

    // An access point's privacy and WPA/RSN security flags, as the service
    // reports them.
    struct AccessPointSecurity {
        uint flags = 0;
        uint wpaFlags = 0;
        uint rsnFlags = 0;
    };
    // The "802-11-wireless-security" setting that joins such an access point
    // with `password`: WPA/WPA2 personal, WPA3 personal (SAE) where that is
    // all it offers, or WEP; an enterprise network fails with
    // needsSystemSettings, as its sign-in is more than a password.
    static Result<QVariantMap> securitySettings(const AccessPointSecurity& security, const QString& password);

    explicit NetworkManagerWiFi(QDBusConnection bus);
    // NetworkManager runs on this bus.
    static bool isAvailable(const QDBusConnection& bus);

    bool hasInterface() override;
    bool isPoweredOn() override;
    std::optional<QString> currentNetworkName() override;
    Result<QList<WiFiScanResult>> scan() override;
    QStringList savedNetworkNames() override;
    Status setPower(bool on) override;
    Status associate(const WiFiScanResult& network, const std::optional<QString>& password) override;
    void disassociate() override;

private:
    QString wifiDevice();
    QVariant property(const QString& path, const char* interface, const char* name);
    // Saved Wi-Fi connections by network name.
    QList<QPair<QString, QString>> savedConnections();
    // Puts the new secret into the saved profile rather than making another.
    Status updateSecret(const QString& connection, const QVariantMap& security);
    Status waitForActivation(const QString& device, const QString& active);

    QDBusConnection m_bus;
};

// Bluetooth through BlueZ on the system bus: the first adapter and the
// devices paired with it. Like the Wi-Fi, asked by name at every call: no
// controller without BlueZ, and BlueZ's controller once it runs.
class BlueZBluetooth final : public Bluetooth {
public:
    static constexpr const char* service = "org.bluez";
    // BlueZ gives a slow device about half a minute to answer a connection;
    // we wait longer than that.
    static constexpr int defaultConnectTimeoutMs = 40000;

    explicit BlueZBluetooth(QDBusConnection bus, int connectTimeoutMs = defaultConnectTimeoutMs);
    static bool isAvailable(const QDBusConnection& bus);

    bool hasController() override;
    bool isPoweredOn() override;
    QList<PairedBluetoothDevice> pairedDevices() override;
    Status connectDevice(const QString& address) override;
    Status disconnectDevice(const QString& address) override;
    Status setPower(bool on) override;

private:
    struct Objects;
    Objects objects();
    Status callDevice(const QString& address, const char* method, int timeoutMs);

    QDBusConnection m_bus;
    int m_connectTimeoutMs;
};

} // namespace morvick
