#pragma once

#include "platform/Bluetooth.h"
#include "platform/WiFi.h"

#include <QDBusConnection>
#include <QVariant>

namespace morvick {

// Wi-Fi through NetworkManager on the system bus: the first Wi-Fi device,
// its access points, the saved Wi-Fi connections and the radio switch. A
// password goes into the connection NetworkManager makes and nowhere else.
class NetworkManagerWiFi final : public WiFi {
public:
    static constexpr const char* service = "org.freedesktop.NetworkManager";
    // How long a join may take before it counts as failed, in seconds.
    static constexpr double activationTimeout = 45;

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
    Status waitForActivation(const QString& device, const QString& active);

    QDBusConnection m_bus;
};

// Bluetooth through BlueZ on the system bus: the first adapter and the
// devices paired with it.
class BlueZBluetooth final : public Bluetooth {
public:
    static constexpr const char* service = "org.bluez";

    explicit BlueZBluetooth(QDBusConnection bus);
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
    Status callDevice(const QString& address, const char* method);

    QDBusConnection m_bus;
};

} // namespace morvick
