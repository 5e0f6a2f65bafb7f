/*
 * Puts off making the real calendar store until a call needs it, then forwards calls to it. They
 * go through store(), which picks a path by thread: the owner's thread runs make() directly, while
 * another thread queues make() there and sleeps on m_madeCondition until m_made is set or the
 * deadline passes. The owner's thread therefore has to keep its event loop running while workers
 * call, or they time out.
 */
#include "platform/DeferredCalendarStore.h"

#include <QDeadlineTimer>
#include <QThread>

namespace morvick {

DeferredCalendarStore::DeferredCalendarStore(Factory factory, std::function<CalendarAuthorization()> expected,
                                             QObject* parent)
    : CalendarStore(parent)
    , m_factory(std::move(factory))
    , m_expected(std::move(expected))
{
}

// Its readers have finished before it goes (their services wait for them).
DeferredCalendarStore::~DeferredCalendarStore() = default;

bool DeferredCalendarStore::made() const
{
    const QMutexLocker lock(&m_mutex);
    return m_made && m_store;
}

void DeferredCalendarStore::make()
{
    {
        const QMutexLocker lock(&m_mutex);
        // A queued make() can run after a direct call has already made the store; replacing it
        // would break references that store() handed out.
        if (m_made)
            return;
    }
    // Outside the lock: making may take a while, and reads of other threads
    // only wait for it.
    std::unique_ptr<CalendarStore> made = m_factory ? m_factory() : nullptr;
    // An empty store stands in, so m_store is not null once m_made is set.
    if (!made)
        made = std::make_unique<NoCalendarStore>();
    connect(made.get(), &CalendarStore::changed, this, &CalendarStore::changed);
    const QMutexLocker lock(&m_mutex);
    m_store = std::move(made);
    m_made = true;
    m_madeCondition.wakeAll();
    // What was answered before may differ now: readers read again.
    QMetaObject::invokeMethod(this, [this] { emit changed(); }, Qt::QueuedConnection);
}

CalendarStore& DeferredCalendarStore::store() const
{
    if (QThread::currentThread() == thread()) {
        const_cast<DeferredCalendarStore*>(this)->make();
        // Read without the lock: make() runs only on this thread, so no other thread writes
        // m_store.
        return *m_store;
    }
    QMutexLocker lock(&m_mutex);
    // Only the first waiting thread queues make(); later ones wait for the same result.
    if (!m_made && !m_asked) {
        m_asked = true;
        QMetaObject::invokeMethod(const_cast<DeferredCalendarStore*>(this), [this] {
            const_cast<DeferredCalendarStore*>(this)->make();
        }, Qt::QueuedConnection);
    }
    // One deadline covers the whole loop, so an early wake-up does not restart the 15 seconds.
    const QDeadlineTimer deadline(waitLimitMs);
    while (!m_made)
        if (!m_madeCondition.wait(&m_mutex, deadline))
            break;
    // The wait timed out, but the queued make() still stands, so a later call can reach the real
    // store.
    if (!m_store)
        return m_none;
    return *m_store;
}

CalendarAuthorization DeferredCalendarStore::authorization(CalendarEntity entity) const
{
    // m_expected is not told the entity, so its one kept answer serves events and reminders alike
    // until the store is made.
    if (m_expected && QThread::currentThread() == thread() && !made()) {
        if (!m_expectedAnswer)
            m_expectedAnswer = m_expected();
        return *m_expectedAnswer;
    }
    return store().authorization(entity);
}
Result<bool> DeferredCalendarStore::requestFullAccess(CalendarEntity entity)
{
    return store().requestFullAccess(entity);
}
QList<StoreCalendar> DeferredCalendarStore::calendars(CalendarEntity entity) const { return store().calendars(entity); }
std::optional<QString> DeferredCalendarStore::defaultCalendarID(CalendarEntity entity) const
{
    return store().defaultCalendarID(entity);
}
QList<StoreEvent> DeferredCalendarStore::events(
    const QDateTime& start, const QDateTime& end, const std::optional<QSet<QString>>& calendarIDs) const
{
    return store().events(start, end, calendarIDs);
}
Status DeferredCalendarStore::saveEvent(
    const std::optional<StoreOccurrence>& occurrence, const StoreEventWrite& write, CalendarSpan span)
{
    return store().saveEvent(occurrence, write, span);
}
Status DeferredCalendarStore::removeEvent(const StoreOccurrence& occurrence, CalendarSpan span)
{
    return store().removeEvent(occurrence, span);
}
QList<StoreReminder> DeferredCalendarStore::incompleteReminders() const { return store().incompleteReminders(); }
Status DeferredCalendarStore::createReminder(const QString& title, const QString& listID)
{
    return store().createReminder(title, listID);
}
bool DeferredCalendarStore::hasReminder(const QString& id) const { return store().hasReminder(id); }
Status DeferredCalendarStore::setReminderCompleted(const QString& id, bool completed)
{
    return store().setReminderCompleted(id, completed);
}

} // namespace morvick
