#pragma once

#include "foundation/Scheduler.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <functional>
#include <optional>

namespace morvick {

class DesktopActivityGate;
class NetworkPath;
class SystemEvents;
class UserDefaults;
class Workspace;

// Background upkeep by fixed 12-hour slots (beginning at 00:00 and 12:00
// UTC): an attempt soon after start, at every slot's start, after a wake,
// when the network comes back, after a clock change and when the desktop is
// active again. An attempt records its slot and asks for a background update
// check; inside a recorded slot attempts run at most every 120 seconds, and
// none runs while the desktop is inactive. Main thread.
class MorvickMaintenance final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* completedSlotKey = "maintenance.completedSlot";
    static constexpr double slotLength = 43200.0;
    static constexpr double throttleInterval = 120.0;
    static constexpr double wakeDelay = 30.0;
    static constexpr double networkDelay = 2.0;
    static constexpr double clockChangeDelay = 2.0;

    struct Dependencies {
        UserDefaults& defaults;
        NetworkPath& path;
        Workspace& workspace; // wake notices
        SystemEvents& systemEvents; // clock changes
        Scheduler& scheduler;
        const DesktopActivityGate& gate;
        // The work of an attempt: the update service's background check.
        std::function<void()> checkInBackground;
    };

    explicit MorvickMaintenance(Dependencies dependencies, QObject* parent = nullptr);
    ~MorvickMaintenance() override;

    static qint64 slot(double unixSeconds);

    void start();
    void stop();
    void setInactive(bool inactive);
    // Replaces any scheduled attempt.
    void scheduleAttempt(double delay);
    void scheduleSlotTimer();

    bool isRunning() const { return m_running; }
    bool hasPendingAttempt() const { return m_pending.isActive(); }
    bool hasSlotTimer() const { return m_timer.isActive(); }
    // Wall time (Unix seconds) before which no attempt begins.
    double notBefore() const { return m_notBefore; }

private:
    void attempt();
    void networkChanged();
    double now() const;
    bool inactive() const;

    Dependencies m_deps;
    std::optional<bool> m_networkWasAvailable;
    ScopedTask m_timer;
    ScopedTask m_pending;
    QList<QMetaObject::Connection> m_observers;
    double m_lastAttempt;
    bool m_running = false;
    double m_notBefore;
};

} // namespace morvick
