#pragma once

#include "platform/Bluetooth.h"
#include "platform/LocationAuthorization.h"
#include "platform/WiFi.h"

#include <QHash>
#include <QMutex>

namespace morvick {

class SimFaults;

// A network in range of the simulated Wi-Fi interface.
struct SimWiFiNetwork {
    QString name;
    qint64 rssi = -60;
    // Empty: an open network.
    QString password;
};

// The simulated Wi-Fi interface and the networks around it. Faults:
// "wifi.scan", "wifi.setPower", "wifi.associate".
class SimWiFi final : public WiFi {
public:
    explicit SimWiFi(SimFaults& faults);

    // The world.
    void setInterfaceAvailable(bool available);
    void setPoweredOn(bool on);
    void setNetworksInRange(QList<SimWiFiNetwork> networks);
    void setCurrentNetwork(std::optional<QString> name);
    // A profile the system keeps, with its secret (empty for an open network).
    void saveNetwork(const QString& name, const QString& password = {});
    // The system hides network names (as without the Location permission).
    void setNamesWithheld(bool withheld);
    int scanCount() const;

    bool hasInterface() override;
    bool isPoweredOn() override;
    std::optional<QString> currentNetworkName() override;
    Result<QList<WiFiScanResult>> scan() override;
    QStringList savedNetworkNames() override;
    Status setPower(bool on) override;
    Status associate(const WiFiScanResult& network, const std::optional<QString>& password) override;
    void disassociate() override;

    // A few networks and a joined home network, for the simulated desktop.
    void populateSample();

private:
    SimFaults& m_faults;
    mutable QMutex m_mutex;
    bool m_available = true;
    bool m_power = true;
    bool m_namesWithheld = false;
    QList<SimWiFiNetwork> m_networks;
    std::optional<QString> m_current;
    QList<QPair<QString, QString>> m_saved;
    int m_scans = 0;
};

// The simulated Bluetooth controller. Faults: "bluetooth.connect",
// "bluetooth.setPower".
class SimBluetooth final : public Bluetooth {
public:
    explicit SimBluetooth(SimFaults& faults);

    void setControllerAvailable(bool available);
    void setPoweredOn(bool on);
    void setPairedDevices(QList<PairedBluetoothDevice> devices);
    // Makes the device report a connection whatever is asked of it.
    void setStuckConnected(const QString& address, bool stuck);

    bool hasController() override;
    bool isPoweredOn() override;
    QList<PairedBluetoothDevice> pairedDevices() override;
    Status connectDevice(const QString& address) override;
    Status disconnectDevice(const QString& address) override;
    Status setPower(bool on) override;

    void populateSample();

private:
    Status change(const QString& address, bool connect);

    SimFaults& m_faults;
    mutable QMutex m_mutex;
    bool m_available = true;
    bool m_power = true;
    QList<PairedBluetoothDevice> m_devices;
    QStringList m_stuck;
};

// The simulated Location permission and the program's activation, with a
// user who answers the prompt when a test says so.
class SimLocationAuthorization final : public LocationAuthorization {
    Q_OBJECT
public:
    explicit SimLocationAuthorization(int status = authorized, QObject* parent = nullptr);

    void setStatus(int status); // as if the user or an administrator decided
    void setServicesEnabled(bool enabled);
    // Whether activateApplication() brings the program to the front.
    void setCanBecomeActive(bool can);
    void setApplicationActive(bool active);
    int promptCount() const { return m_prompts; }

    int status() const override { return m_status; }
    bool servicesEnabled() const override { return m_servicesEnabled; }
    void requestWhenInUse() override { ++m_prompts; }
    bool isApplicationActive() const override { return m_active; }
    void activateApplication() override;

private:
    int m_status;
    bool m_servicesEnabled = true;
    bool m_canBecomeActive = true;
    bool m_active = false;
    int m_prompts = 0;
};

} // namespace morvick
