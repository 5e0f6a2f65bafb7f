#pragma once

#include "system/session/DesktopSessionState.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <functional>

namespace morvick {

class DesktopActivityGate;
class DistributedNotifications;
class Workspace;

// Follows lock, sleep, screen saver and user switches, keeps the session
// flags, writes the activity gate and tells its owner whenever the desktop
// turns inactive or active again. Main thread.
class DesktopSessionMonitor final : public QObject {
    Q_OBJECT
public:
    using Snapshot = std::function<DesktopSessionState()>;
    using Changed = std::function<void(bool inactive)>;

    // Names of the workspace's power and session notices, as handle() takes them.
    static constexpr const char* willSleep = "NSWorkspaceWillSleepNotification";
    static constexpr const char* didWake = "NSWorkspaceDidWakeNotification";
    static constexpr const char* screensDidSleep = "NSWorkspaceScreensDidSleepNotification";
    static constexpr const char* screensDidWake = "NSWorkspaceScreensDidWakeNotification";
    static constexpr const char* sessionDidResignActive = "NSWorkspaceSessionDidResignActiveNotification";
    static constexpr const char* sessionDidBecomeActive = "NSWorkspaceSessionDidBecomeActiveNotification";
    static constexpr const char* screenIsLocked = "com.apple.screenIsLocked";
    static constexpr const char* screenIsUnlocked = "com.apple.screenIsUnlocked";
    static constexpr const char* screenSaverDidStart = "com.apple.screensaver.didstart";
    static constexpr const char* screenSaverDidStop = "com.apple.screensaver.didstop";

    DesktopSessionMonitor(Workspace& workspace, DistributedNotifications& distributed, Snapshot snapshot,
                          DesktopActivityGate& gate, QObject* parent = nullptr);
    ~DesktopSessionMonitor() override;

    // Starts observing and tells `changed` the current value once. A second
    // start while running keeps the first function.
    void start(Changed changed);
    void stop();
    bool isRunning() const { return !m_observations.isEmpty(); }

    void handle(const QString& name);
    const DesktopSessionState& state() const { return m_state; }

private:
    void publish(bool wasInactive);

    Workspace& m_workspace;
    DistributedNotifications& m_distributed;
    Snapshot m_snapshot;
    DesktopActivityGate& m_gate;
    DesktopSessionState m_state;
    QList<QMetaObject::Connection> m_observations;
    Changed m_changed;
};

} // namespace morvick
