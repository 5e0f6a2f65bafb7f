#pragma once

#include "platform/CalendarStore.h"

#include <QMutex>
#include <QWaitCondition>
#include <functional>
#include <memory>

namespace morvick {

// A calendar store made on first use. Reaching the desktop's calendar service
// can start it and wait for it; a dock that shows no calendar never does. The
// store is made on the thread this object lives on (the main thread): a call
// from there makes it at once, a call from a reader's thread has it made in
// the next turn of that thread's event loop and waits for it (at most
// `waitLimit`, after which that call answers as a store that cannot be asked).
// changed() follows the made store's, and is told once the store is made.
// Until then the main thread's questions of authorization are answered by
// `expected`, when given, without making the store.
class DeferredCalendarStore final : public CalendarStore {
    Q_OBJECT
public:
    // Makes the store; none: no calendar service runs.
    using Factory = std::function<std::unique_ptr<CalendarStore>()>;
    static constexpr int waitLimitMs = 15000;

    explicit DeferredCalendarStore(Factory factory, std::function<CalendarAuthorization()> expected = {},
                                   QObject* parent = nullptr);
    ~DeferredCalendarStore() override;

    // Whether the store was made (asked for) yet.
    bool made() const;

    CalendarAuthorization authorization(CalendarEntity entity) const override;
    Result<bool> requestFullAccess(CalendarEntity entity) override;
    QList<StoreCalendar> calendars(CalendarEntity entity) const override;
    std::optional<QString> defaultCalendarID(CalendarEntity entity) const override;
    QList<StoreEvent> events(
        const QDateTime& start, const QDateTime& end, const std::optional<QSet<QString>>& calendarIDs) const override;
    Status saveEvent(const std::optional<StoreOccurrence>& occurrence, const StoreEventWrite& write,
        CalendarSpan span) override;
    Status removeEvent(const StoreOccurrence& occurrence, CalendarSpan span) override;
    QList<StoreReminder> incompleteReminders() const override;
    Status createReminder(const QString& title, const QString& listID) override;
    bool hasReminder(const QString& id) const override;
    Status setReminderCompleted(const QString& id, bool completed) override;

private:
    CalendarStore& store() const;
    void make();

    Factory m_factory;
    std::function<CalendarAuthorization()> m_expected;
    mutable std::optional<CalendarAuthorization> m_expectedAnswer; // main thread only
    mutable QMutex m_mutex;
    mutable QWaitCondition m_madeCondition;
    mutable bool m_asked = false;
    bool m_made = false;
    std::unique_ptr<CalendarStore> m_store;
    // What a call that waited too long answers from.
    mutable NoCalendarStore m_none;
};

} // namespace morvick
