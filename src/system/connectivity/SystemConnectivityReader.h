#pragma once

#include "foundation/Error.h"
#include "foundation/SerialWorker.h"
#include "model/SystemSettingsAction.h"
#include "platform/WiFi.h"
#include "system/connectivity/SystemConnectivitySnapshot.h"

#include <QHash>
#include <functional>
#include <optional>

class QObject;

namespace morvick {

class Bluetooth;
class Clock;
class DesktopActivityGate;

// The worker behind the settings controls. Each answer comes back on the
// owner's thread, and only while the owner lives.
class SystemConnectivityReading {
public:
    virtual ~SystemConnectivityReading() = default;

    virtual void snapshot(QObject* owner, SystemSettingsAction action, bool includeNetworks, bool forceScan,
                          std::function<void(Result<SystemConnectivitySnapshot>)> done) = 0;
    virtual void setWiFiPower(QObject* owner, bool on, std::function<void(Status)> done) = 0;
    virtual void join(QObject* owner, const QString& id, const std::optional<QString>& password,
                      std::function<void(Status)> done) = 0;
    virtual void disconnectWiFi(QObject* owner, std::function<void(Status)> done) = 0;
    virtual void toggleBluetoothConnection(QObject* owner, const QString& address,
                                           std::function<void(Status)> done) = 0;
};

// Talks to the Wi-Fi interface and the Bluetooth controller on its own serial
// worker, and keeps the last scan for 20 seconds. Nothing touches the radios
// while the desktop is inactive.
class SystemConnectivityReader final : public SystemConnectivityReading {
public:
    static constexpr double scanReuseSeconds = 20.0;
    static constexpr const char* errorDomain = "Morvick.Connectivity";
    static constexpr int noSuchItem = 4;
    static constexpr int unsupported = 3328;
    static constexpr const char* statusErrorDomain = "Morvick.ConnectivityStatus";

    SystemConnectivityReader(WiFi& wifi, Bluetooth& bluetooth, const DesktopActivityGate& gate, const Clock& clock);
    ~SystemConnectivityReader() override;

    void snapshot(QObject* owner, SystemSettingsAction action, bool includeNetworks, bool forceScan,
                  std::function<void(Result<SystemConnectivitySnapshot>)> done) override;
    void setWiFiPower(QObject* owner, bool on, std::function<void(Status)> done) override;
    void join(QObject* owner, const QString& id, const std::optional<QString>& password,
              std::function<void(Status)> done) override;
    void disconnectWiFi(QObject* owner, std::function<void(Status)> done) override;
    void toggleBluetoothConnection(QObject* owner, const QString& address, std::function<void(Status)> done) override;

    // The work itself, as the worker runs it (tests call it directly).
    SystemConnectivitySnapshot readSnapshot(SystemSettingsAction action, bool includeNetworks, bool forceScan);
    Status performSetWiFiPower(bool on);
    Status performJoin(const QString& id, const std::optional<QString>& password);
    Status performDisconnectWiFi();
    Status performToggleBluetoothConnection(const QString& address);

    // Network order: connected first, then strongest, then by name as a file
    // browser sorts (digits by value); device order: connected first, then by name.
    static void sortNetworks(QList<WiFiNetworkSummary>& networks);
    static void sortDevices(QList<BluetoothDeviceSummary>& devices);

private:
    SystemConnectivitySnapshot readWiFi(bool includeNetworks, bool forceScan);
    SystemConnectivitySnapshot readBluetooth();
    void scanNow();

    WiFi& m_wifi;
    Bluetooth& m_bluetooth;
    const DesktopActivityGate& m_gate;
    const Clock& m_clock;
    // Only the worker touches these.
    QHash<QString, WiFiScanResult> m_networks;
    std::optional<double> m_lastScan;
    std::optional<QString> m_scanError;
    bool m_namesUnavailable = false;
    SerialWorker m_worker;
};

} // namespace morvick
