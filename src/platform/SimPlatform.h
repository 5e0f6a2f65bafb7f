#pragma once

#include "platform/Platform.h"

#include <QString>
#include <memory>

class QTemporaryDir;

namespace morvick {

class ManualClock;
class ManualScheduler;
class SimAlerts;
class SimDistributedNotifications;
class SimKeyEvents;
class SimLoginItem;
class SimMemoryPressure;
class SimPanelWindows;
class SimSounds;
class SimWindowServer;
class SimMinimizeGestureTap;
class SimWindowMinimizeHints;
class SimMediaKeyTap;
class SimBluetoothDevices;
class SimWiFi;
class SimBluetooth;
class SimLocationAuthorization;
class SimCalendarStore;
class SimPasteboard;
class SimAudioProcesses;
class SimSecretStore;

// Everything simulated, for tests: time moves only through the manual
// scheduler, and every file lives under one root folder (a temporary folder
// the platform owns and removes, unless the caller gives one).
class SimPlatform final : public Platform {
public:
    SimPlatform();
    explicit SimPlatform(const QString& rootFolder);
    ~SimPlatform() override;

    const QString& rootFolder() const { return m_root; }
    ManualScheduler& manualScheduler() const;
    ManualClock& manualClock() const;

    // The simulated facilities with their test controls.
    SimAlerts& simAlerts() const;
    SimDistributedNotifications& simDistributedNotifications() const;
    SimKeyEvents& simKeyEvents() const;
    SimLoginItem& simLoginItem() const;
    SimMemoryPressure& simMemoryPressure() const;
    SimSounds& simSounds() const;
    SimWindowServer& simWindowServer() const;
    SimMinimizeGestureTap& simMinimizeGestures() const;
    SimWindowMinimizeHints& simMinimizeHints() const;
    SimMediaKeyTap& simMediaKeyTap() const;
    SimBluetoothDevices& simBluetoothDevices() const;
    SimPanelWindows& simPanelWindows() const;
    SimWiFi& simWiFi() const;
    SimBluetooth& simBluetooth() const;
    SimLocationAuthorization& simLocation() const;
    SimCalendarStore& simCalendarStore() const;
    SimPasteboard& simPasteboard() const;
    SimAudioProcesses& simAudioProcesses() const;
    SimSecretStore& simSecrets() const;

private:
    void build();

    std::unique_ptr<QTemporaryDir> m_temporary;
    QString m_root;
};

} // namespace morvick
