#pragma once

#include "platform/CalendarStore.h"

#include <QHash>
#include <QMap>
#include <QMutex>

namespace morvick {

// The calendar store of the simulated desktop: calendars with colours,
// writable or not, a default; events that repeat daily or weekly in their own
// time zone, all-day events, invitations; reminder lists and reminders; an
// authorization per kind and the answer a request gets. Safe from any thread;
// changed() follows every change, on the store's own thread.
class SimCalendarStore final : public CalendarStore {
    Q_OBJECT
public:
    enum class Repeat { none, daily, weekly };

    struct Event {
        QString identifier; // empty: the store gives none
        QString calendarID;
        std::optional<QString> title;
        QDateTime start; // in the event's own time zone; all-day: midnight of the first day
        QDateTime end;
        bool allDay = false;
        std::optional<QString> notes;
        std::optional<QString> location;
        std::optional<QUrl> url;
        std::optional<StoreParticipation> selfParticipation;
        Repeat repeat = Repeat::none;
        int count = 0; // occurrences of a repeating event; 0: without end
        std::optional<QDateTime> until; // occurrences start before it
    };

    struct Reminder {
        QString id;
        std::optional<QString> title;
        std::optional<QDateTime> due;
        QString listID; // empty: no list
        std::optional<QDateTime> created;
        bool completed = false;
    };

    explicit SimCalendarStore(QObject* parent = nullptr);

    // The world, for tests and the simulated desktop. Each change tells changed().
    void setAuthorization(CalendarEntity entity, CalendarAuthorization status);
    // What the next requests answer: granted, refused, or failing.
    void setRequestAnswer(CalendarEntity entity, Result<bool> answer);
    int requestCount(CalendarEntity entity) const;
    void addCalendar(CalendarEntity entity, const StoreCalendar& calendar, bool isDefault = false);
    void updateCalendar(CalendarEntity entity, const StoreCalendar& calendar);
    void setDefaultCalendar(CalendarEntity entity, const std::optional<QString>& id);
    // The event's identifier (made up when empty and `keepsIdentifier` is false).
    QString addEvent(Event event, bool keepsIdentifier = false);
    // Changes a whole series from outside, as another application would.
    void editEvent(const QString& identifier, const std::function<void(Event&)>& change);
    void removeSeries(const QString& identifier);
    void addReminder(const Reminder& reminder);
    // Saves fail with this error while set (none: they succeed).
    void setSaveFailure(std::optional<Error> error);
    // Every series, with its own exceptions folded in as separate events.
    QList<Event> allEvents() const;
    QList<Reminder> allReminders() const;
    int saveCount() const;

    // A small world of calendars, events and reminders around `now`, as the
    // simulated desktop shows it.
    void seedDemo(const QDateTime& now);

    CalendarAuthorization authorization(CalendarEntity entity) const override;
    Result<bool> requestFullAccess(CalendarEntity entity) override;
    QList<StoreCalendar> calendars(CalendarEntity entity) const override;
    std::optional<QString> defaultCalendarID(CalendarEntity entity) const override;
    QList<StoreEvent> events(const QDateTime& start, const QDateTime& end,
        const std::optional<QSet<QString>>& calendarIDs) const override;
    Status saveEvent(const std::optional<StoreOccurrence>& occurrence, const StoreEventWrite& write,
        CalendarSpan span) override;
    Status removeEvent(const StoreOccurrence& occurrence, CalendarSpan span) override;
    QList<StoreReminder> incompleteReminders() const override;
    Status createReminder(const QString& title, const QString& listID) override;
    bool hasReminder(const QString& id) const override;
    Status setReminderCompleted(const QString& id, bool completed) override;

private:
    struct Series {
        Event event;
        QSet<qint64> exceptions; // original starts (ms) of removed or detached occurrences
    };
    struct Lists {
        QList<StoreCalendar> calendars;
        std::optional<QString> defaultID;
        CalendarAuthorization status = CalendarAuthorization::notDetermined;
        Result<bool> answer = true;
        int requests = 0;
    };

    Lists& lists(CalendarEntity entity) { return entity == CalendarEntity::event ? m_events : m_reminderLists; }
    const Lists& lists(CalendarEntity entity) const
    {
        return entity == CalendarEntity::event ? m_events : m_reminderLists;
    }
    std::optional<StoreCalendar> calendarLocked(CalendarEntity entity, const QString& id) const;
    // The occurrences' original starts of a series inside [from, to).
    static QList<QDateTime> occurrenceStarts(const Series& series, const QDateTime& from, const QDateTime& to);
    void announce();

    mutable QMutex m_mutex;
    Lists m_events;
    Lists m_reminderLists;
    QList<Series> m_series;
    QList<Reminder> m_reminders;
    std::optional<Error> m_saveFailure;
    int m_saves = 0;
    int m_nextID = 1;
};

} // namespace morvick
