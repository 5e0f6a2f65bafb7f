/*
 * Runs a hover action after a wait held in one scheduler task, so a new target or a cancel
 * replaces the earlier wait. The target stays set after the action has run, so repeats do nothing
 * until cancel() or another target.
 */
#include "widgets/framework/DockCardHoverIntent.h"

#include "foundation/Clock.h"

#include <QPointer>

namespace morvick {

DockCardHoverIntent::DockCardHoverIntent(Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_scheduler(scheduler)
{
}

void DockCardHoverIntent::schedule(const std::optional<QString>& target, std::function<void(const QString&)> action)
{
    if (target == m_target)
        return;
    m_task.cancel();
    m_target = target;
    const double now = m_scheduler.clock().continuousSeconds();
    // Read before the reset below, because an accepted change of target uses up the window, even a
    // change to no target.
    const bool switching = switchUntil && now < *switchUntil;
    switchUntil.reset();
    if (!target)
        return;
    QPointer<DockCardHoverIntent> self(this);
    const QString key = *target;
    m_task.replace(m_scheduler.after(this, switching ? switchDelay : delay, [self, key, action = std::move(action)] {
        if (self && action)
            action(key);
    }));
}

void DockCardHoverIntent::cancel()
{
    m_task.cancel();
    m_target.reset();
}

} // namespace morvick
