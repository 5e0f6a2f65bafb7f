#pragma once

#include "foundation/Observable.h"
#include "model/SystemSettingsAction.h"

#include <QList>
#include <QMetaObject>
#include <QString>
#include <functional>
#include <optional>

namespace morvick {

class Accessibility;
class LocationAuthorization;
class NetworkPath;
class Screens;
class UserDefaultsStore;

// One row of a setting's state: a label and its value.
struct SystemSettingsDetail {
    QString label;
    QString value;
    bool operator==(const SystemSettingsDetail&) const = default;
};

// The first power source as the system describes it.
struct PowerSourceReading {
    std::optional<qint64> currentCapacity;
    std::optional<qint64> maxCapacity;
    bool isCharging = false;
    QString powerSourceState; // "AC Power" on the adapter
    bool lowPowerMode = false;
};

// The touchpad settings the desktop keeps, each only where it keeps it.
struct TrackpadReading {
    std::optional<bool> tapToClick;
    std::optional<bool> naturalScrolling;
};

// The dock's own settings where this program is the desktop's dock.
struct DockReading {
    QString orientation; // "left", "bottom", "right", "top"
    bool autohide = false;
    bool magnification = false;
};

// Rows of the computer's state for the settings without controls of their
// own (displays, battery, network, keyboard, trackpad, desktop, privacy), read
// when asked; the network rows follow the network while loaded. Main thread.
class SystemSettingsOverview final : public Observable {
    Q_OBJECT
public:
    // Any source may be missing: its rows then show the fallbacks.
    struct Sources {
        const Screens* screens = nullptr;
        NetworkPath* networkPath = nullptr;
        UserDefaultsStore* defaults = nullptr;
        Accessibility* accessibility = nullptr;
        LocationAuthorization* location = nullptr;
        std::function<std::optional<PowerSourceReading>()> battery;
        std::function<QString()> inputSource;
        std::function<bool()> capsLock;
        std::function<bool()> screenRecordingAllowed;
        // Where the desktop keeps them: ahead of the preference domains.
        std::function<TrackpadReading()> trackpad;
        std::function<std::optional<DockReading>()> dock;
    };

    explicit SystemSettingsOverview(Sources sources, QObject* parent = nullptr);

    const QList<SystemSettingsDetail>& details() const { return m_details; }
    bool isMonitoring() const { return bool(m_monitor); }
    void load(SystemSettingsAction action);
    void cancelMonitor();

    // The battery percentage as the row shows it: current × 100 ÷ maximum,
    // truncated; a missing maximum counts as 100, one below 2 as 1.
    static qint64 batteryPercent(std::optional<qint64> current, std::optional<qint64> maximum);

private:
    void applyNetworkPath();

    Sources m_sources;
    QList<SystemSettingsDetail> m_details;
    QMetaObject::Connection m_monitor;
};

} // namespace morvick
