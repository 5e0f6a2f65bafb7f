/*
 * Follows a drag over the dock and runs its two delayed actions. updateInsertion() filters out
 * small pointer moves and passes real changes to setInsertion(), while setDropTarget() restarts
 * the spring-load wait when the tile changes. A finished commitInternalDrop() and a reset that
 * goes through both clear the receiving flag, the insertion and the drop target together. Both
 * timers need a scheduler, and spring loading also needs a workspace.
 */
#include "widgets/framework/DockInteractionState.h"

#include "platform/Workspace.h"
#include "widgets/framework/DockInteractionLogging.h"

#include <algorithm>
#include <cmath>

namespace morvick {

DockInteractionState::~DockInteractionState() = default;

void DockInteractionState::setInsertion(const std::optional<DockInsertion>& value)
{
    // Noted before the write, because insertionChanged reports only appearing and disappearing,
    // not a move between two places.
    const bool wasPresent = m_insertion.has_value();
    set(m_insertion, value);
    m_insertionReset.cancel();
    if (!value)
        m_lastInsertionPoint.reset();
    if (wasPresent != value.has_value() && insertionChanged)
        insertionChanged();
}

// Distance counts from the last change, not the last update, so slow moves add up. A move of 3
// across and 4 up is 5 points and changes nothing; 6 straight across is enough.
void DockInteractionState::updateInsertion(const DockInsertion& insertion, Point screenPoint)
{
    setReceivingDrop(true);
    // Cancelled here too, because the early returns below skip setInsertion() and a pending reset
    // would then clear an insertion still in use.
    m_insertionReset.cancel();
    // The shown insertion changes only after the pointer moved at least 6
    // points from where it last changed; a first one is always taken.
    if (m_insertion && *m_insertion != insertion && m_lastInsertionPoint
        && std::hypot(screenPoint.x - m_lastInsertionPoint->x, screenPoint.y - m_lastInsertionPoint->y)
            < insertionHysteresis)
        return;
    if (m_insertion == insertion)
        return;
    m_lastInsertionPoint = screenPoint;
    setInsertion(insertion);
}

void DockInteractionState::scheduleInsertionReset()
{
    m_insertionReset.cancel();
    if (!m_scheduler)
        return;
    QPointer<DockInteractionState> self(this);
    m_insertionReset.replace(m_scheduler->after(this, insertionResetDelay, [self] {
        if (!self)
            return;
        // A drag still held over the dock keeps its insertion.
        const bool held = self->leftMouseButtonDown && self->leftMouseButtonDown();
        // Without mouseLocation, a held button alone does not stop the reset. The comparisons
        // below count all four edges of the frame as inside.
        if (held && self->mouseLocation) {
            const Point mouse = self->mouseLocation();
            const Rect& frame = self->m_dockScreenFrame;
            if (mouse.x >= frame.minX() && mouse.x <= frame.maxX() && mouse.y >= frame.minY()
                && mouse.y <= frame.maxY())
                return;
        }
        self->setReceivingDrop(false);
        self->setInsertion(std::nullopt);
        self->setDropTarget(std::nullopt, std::nullopt);
    }));
}

void DockInteractionState::setDropTarget(const std::optional<QString>& id,
                                         const std::optional<SpringLoadTarget>& application)
{
    if (id == m_dropTargetID)
        return; // a pending spring load keeps running
    set(m_dropTargetID, id);
    // Comes before the early return, so clearing the tile or moving to one without an application
    // also ends the old wait.
    m_springLoad.cancel();
    if (!id || !application || !m_scheduler)
        return;
    const QVariant setting = springLoadingSetting ? springLoadingSetting() : QVariant();
    const double delay = springLoadingDelay(setting) / 1000.0;
    QPointer<DockInteractionState> self(this);
    m_springLoad.replace(m_scheduler->after(this, delay, [self, id = *id, application = *application] {
        if (self && self->m_dropTargetID == id)
            self->springLoad(id, application);
    }));
}

void DockInteractionState::springLoad(const QString& id, const SpringLoadTarget& application)
{
    if (!m_workspace)
        return;
    // Looked up again by pid, as the process may have ended during the delay.
    const std::optional<RunningApplicationInfo> running = m_workspace->runningApplication(application.pid);
    if (!running || running->isTerminated)
        return;
    qCDebug(lcDockInteraction) << "spring-loading" << id;
    if (!application.bundlePath.isEmpty()) {
        OpenConfiguration configuration;
        configuration.activates = true;
        m_workspace->openApplication(application.bundlePath, configuration, this, [](const auto&) {});
        return;
    }
    m_workspace->activate(application.pid);
}

int DockInteractionState::springLoadingDelay(const QVariant& setting)
{
    double seconds = 0.5;
    bool ok = false;
    // A string counts as not a number even if it would convert, so "1" gives the default.
    const double number = setting.metaType().id() == QMetaType::QString ? 0 : setting.toDouble(&ok);
    if (ok && std::isfinite(number))
        seconds = number >= 0.2 ? std::min(number, 2.0) : 0.2;
    // A missing setting gives 700 ms, 0.05 gives 400, 1 gives 1200 and 5 gives 2200.
    return int(seconds * 1000) + 200;
}

bool DockInteractionState::commitInternalDrop()
{
    if (!m_insertion || !m_draggedURL)
        return false;
    // Copies, so the callback's arguments stay valid even if it changes the drag state here.
    const QUrl url = *m_draggedURL;
    const DockInsertion insertion = *m_insertion;
    const bool moved = receiveInsertionDrop && receiveInsertionDrop({url}, insertion);
    if (!moved)
        qCWarning(lcDockInteraction) << "the dock refused to move" << url.toDisplayString()
                                     << "to the place shown; it stays where it was";
    // Cleared after a refused move as well; m_draggedURL is left set.
    setReceivingDrop(false);
    setInsertion(std::nullopt);
    setDropTarget(std::nullopt, std::nullopt);
    return moved;
}

} // namespace morvick
