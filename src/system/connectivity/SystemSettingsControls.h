#pragma once

#include "foundation/Error.h"
#include "foundation/Scheduler.h"
#include "model/SystemSettingsAction.h"
#include "system/connectivity/SystemConnectivitySnapshot.h"
#include "system/workspace/NetworkAccessControls.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace morvick {

class Bluetooth;
class DesktopActivityGate;
class LocationAuthorization;
class SystemConnectivityReading;
class WiFi;

// The observable front of the connectivity worker, one per panel, window or
// diagnosis: the state of one setting, the Wi-Fi and Bluetooth actions, and
// the Location request that Wi-Fi network names need. Main thread only.
class SystemSettingsControls final : public NetworkAccessControls {
    Q_OBJECT
public:
    struct Dependencies {
        WiFi& wifi;
        Bluetooth& bluetooth;
        LocationAuthorization& location;
        const DesktopActivityGate& gate;
        Scheduler& scheduler;
        // Whether the Option key is held now; none asks the keyboard.
        std::function<bool()> optionHeld = {};
    };
    struct PendingRefresh {
        SystemSettingsAction action;
        bool force = false;
        bool operator==(const PendingRefresh&) const = default;
    };

    static constexpr double activationTimeout = 2.0;
    static constexpr double authorizationTimeout = 12.0;

    explicit SystemSettingsControls(const Dependencies& dependencies, QObject* parent = nullptr);
    // With a reader of the caller's (tests hold its answers back).
    SystemSettingsControls(const Dependencies& dependencies, std::unique_ptr<SystemConnectivityReading> reader,
                           QObject* parent = nullptr);
    ~SystemSettingsControls() override;

    // --- Observed state ---
    const SystemConnectivitySnapshot& snapshot() const { return m_snapshot; }
    bool hasSnapshot() const { return m_hasSnapshot; }
    bool busy() const { return m_busy; }
    bool refreshing() const { return m_refreshing; }
    const std::optional<QString>& error() const { return m_error; }
    int locationStatus() const override { return m_locationStatus; }
    bool locationServicesEnabled() const override { return m_locationServicesEnabled; }
    bool requestingNetworkAccess() const override { return m_requestingNetworkAccess; }
    bool networkAccessNeedsRetry() const override { return m_networkAccessNeedsRetry; }
    const std::optional<SystemSettingsAction>& activeAction() const { return m_activeAction; }
    const std::optional<PendingRefresh>& pendingRefresh() const { return m_pendingRefresh; }
    quint64 generation() const { return m_generation; }
    bool networkAccessWindowPresented() const override { return m_networkAccessWindowPresented; }
    void setNetworkAccessWindowPresented(bool presented) override;
    // Location Services on and the permission granted: only then are nearby
    // networks (and their names) read.
    bool isAuthorized() const;

    // --- Operations; `done` runs once the work (and what it chains) ended ---
    void refresh(SystemSettingsAction action, bool force, std::function<void()> done = {});
    void cancelActivity() override;
    void requestNetworkAccess() override;
    void refreshWifi() override { refresh(SystemSettingsAction::wifi, false); }
    void setWiFiPower(bool on, std::function<void()> done = {});
    void join(const WiFiNetworkSummary& network, const std::optional<QString>& password,
              std::function<void(bool)> done = {});
    void disconnectWiFi(std::function<void()> done = {});
    void toggleBluetoothConnection(const QString& deviceID, bool connected, std::function<void()> done = {});

    // The last good snapshot of each setting, shared by every controls object
    // of the process so that a new panel draws at once.
    static std::optional<SystemConnectivitySnapshot> cachedSnapshot(SystemSettingsAction action);
    static void clearSnapshotCacheForTesting();

private:
    struct AuthorizationTask;

    void updateLocationState();
    void runRefresh(SystemSettingsAction action, bool force, quint64 generation);
    void finishRefresh(quint64 generation);
    void locationAuthorizationChanged();
    void waitForActivation(std::shared_ptr<AuthorizationTask> task, double deadline);
    void prompt(std::shared_ptr<AuthorizationTask> task);
    void waitForAnswer(std::shared_ptr<AuthorizationTask> task, double deadline);
    void finishAuthorization(int attempt);
    void cancelAuthorizationTask();
    // The frame every action shares: refuses while busy or with Option held.
    bool beginAction();
    void failAction(const Error& error);
    void endAction();
    // Runs a reader call, then the refresh that follows its success; busy throughout.
    void act(std::function<void(std::function<void(Status)>)> call,
             std::function<void(std::function<void()>)> afterSuccess, std::function<void(bool)> done);
    void pollDisconnect(QString deviceID, int round, std::function<void()> finish);
    double now() const;

    Dependencies m_deps;
    std::unique_ptr<SystemConnectivityReading> m_reader;

    bool m_networkAccessWindowPresented = false;
    std::shared_ptr<AuthorizationTask> m_authorizationTask;
    int m_authorizationAttempt = 0;
    std::optional<SystemSettingsAction> m_activeAction;
    quint64 m_generation = 0;
    std::optional<PendingRefresh> m_pendingRefresh;
    SystemConnectivitySnapshot m_snapshot;
    bool m_hasSnapshot = false;
    bool m_busy = false;
    bool m_refreshing = false;
    std::optional<QString> m_error;
    int m_locationStatus = 0;
    bool m_locationServicesEnabled = false;
    bool m_requestingNetworkAccess = false;
    bool m_networkAccessNeedsRetry = false;
    // Who waits for the running refresh chain to end.
    std::vector<std::function<void()>> m_refreshWaiters;
};

} // namespace morvick
