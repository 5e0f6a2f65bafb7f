/*
 * Keeps the place where a drop would land steady while a drag moves, and clears it after a delay.
 * Updates and resets share a generation counter, so the newest call wins.
 */
#include "dock/interaction/DockInteractionState.h"

#include "foundation/Scheduler.h"

#include <cmath>

namespace morvick {

void DockInteractionState::updateInsertion(const DockInsertion& insertion, Point screenPoint)
{
    setReceivingDrop(true);
    ++*m_resetGeneration; // cancels a pending reset
    // The distance counts from where the current insertion was taken, not from the last move, so
    // slow movement still adds up to a change.
    if (m_insertion && *m_insertion != insertion && m_insertionPoint
        && std::hypot(screenPoint.x - m_insertionPoint->x, screenPoint.y - m_insertionPoint->y) < insertionHysteresis)
        return;
    if (m_insertion != insertion)
        m_insertionPoint = screenPoint;
    setInsertion(insertion);
}

void DockInteractionState::scheduleInsertionReset()
{
    const int generation = ++*m_resetGeneration;
    if (!m_scheduler) {
        setInsertion(std::nullopt);
        return;
    }
    // The delayed call may outlive this object, so it holds only weak references.
    QPointer<DockInteractionState> self(this);
    std::weak_ptr<int> counter = m_resetGeneration;
    m_scheduler->after(this, insertionResetDelay, [self, counter, generation] {
        const auto current = counter.lock();
        if (self && current && *current == generation)
            self->setInsertion(std::nullopt);
    });
}

} // namespace morvick
