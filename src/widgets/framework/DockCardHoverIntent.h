#pragma once

#include "foundation/Scheduler.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace morvick {

// Opens a tile's card after the pointer rests on it: 0.4 s, or 0.09 s within
// the switch window that follows leaving a hover-opened card. Main thread.
class DockCardHoverIntent final : public QObject {
    Q_OBJECT
public:
    static constexpr double defaultDelay = 0.4;
    static constexpr double switchDelay = 0.09;

    explicit DockCardHoverIntent(Scheduler& scheduler, QObject* parent = nullptr);

    double delay = defaultDelay;
    // Until when (continuous seconds) a new card opens after the short delay.
    std::optional<double> switchUntil;

    const std::optional<QString>& target() const { return m_target; }
    bool hasPendingTask() const { return m_task.isActive(); }
    // A repeat of the current target changes nothing; otherwise the pending
    // task is replaced (none with no target) and the switch window closes.
    void schedule(const std::optional<QString>& target, std::function<void(const QString&)> action);
    void cancel();

private:
    Scheduler& m_scheduler;
    std::optional<QString> m_target;
    ScopedTask m_task;
};

} // namespace morvick
