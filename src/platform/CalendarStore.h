#pragma once

#include "foundation/Error.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>
#include <optional>

namespace morvick {

// The store's answer on access to events or to reminders. Only full access
// lets the program read or write. Unavailable: no calendar service runs, so
// there is nobody to ask.
enum class CalendarAuthorization { notDetermined, restricted, denied, fullAccess, writeOnly, unavailable };

enum class CalendarEntity { event, reminder };

// Which occurrences of a repeating event a change or a removal reaches.
enum class CalendarSpan { thisEvent, futureEvents };

// One calendar or reminder list as the store has it.
struct StoreCalendar {
    QString id;
    QString title;
    std::optional<QColor> color; // none when the store gives no colour
    bool writable = true;
    bool operator==(const StoreCalendar&) const = default;
};

// How the current user answered an event's invitation.
enum class StoreParticipation { unknown, pending, accepted, declined, tentative };

// One occurrence of an event, with what the store knows of its calendar.
struct StoreEvent {
    QString identifier; // empty when the store gives none; shared by a series' occurrences
    std::optional<QString> title;
    QDateTime start;
    QDateTime end;
    bool allDay = false;
    StoreCalendar calendar;
    std::optional<QString> notes;
    std::optional<QString> location;
    std::optional<QUrl> url;
    bool recurring = false;
    // Which occurrence of its series this is, as the store names it (its
    // original start, kept when the occurrence's own time was changed); empty
    // when the store names occurrences by their start alone.
    QString occurrenceID;
    // The first attendee that is the current user; none without such an attendee.
    std::optional<StoreParticipation> selfParticipation;
    bool operator==(const StoreEvent&) const = default;
};

// What a save writes into an event.
struct StoreEventWrite {
    QString calendarID;
    QString title;
    QDateTime start;
    QDateTime end;
    bool allDay = false;
    QString location;
    QString notes;
    std::optional<QUrl> url;
};

// An occurrence the store gave: its event, the start it had and the store's
// own name for it (StoreEvent::occurrenceID).
struct StoreOccurrence {
    QString identifier;
    QDateTime start;
    QString occurrenceID;
};

struct StoreReminder {
    QString id;
    std::optional<QString> title;
    // The due moment: a day alone is the start of that day.
    std::optional<QDateTime> due;
    std::optional<StoreCalendar> list;
    std::optional<QDateTime> created;
    // Due on that day, at no time of day in particular.
    bool dueIsDay = false;
};

// The user's calendars and reminders: what the calendar and reminders readers
// need of a calendar store. Every call but the signal may block and runs on a
// reader's worker thread; implementations are safe to call from any thread.
// changed() is emitted on the thread the store lives on (the main thread)
// whenever anything in the store may have changed.
class CalendarStore : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual CalendarAuthorization authorization(CalendarEntity entity) const = 0;
    // Asks the user for full access; true when granted.
    virtual Result<bool> requestFullAccess(CalendarEntity entity) = 0;

    virtual QList<StoreCalendar> calendars(CalendarEntity entity) const = 0;
    virtual std::optional<QString> defaultCalendarID(CalendarEntity entity) const = 0;

    // Occurrences overlapping [start, end) in the given calendars (none: all),
    // in the store's order.
    virtual QList<StoreEvent> events(
        const QDateTime& start, const QDateTime& end, const std::optional<QSet<QString>>& calendarIDs) const = 0;
    // A new event (no occurrence) or a change of one occurrence.
    virtual Status saveEvent(const std::optional<StoreOccurrence>& occurrence, const StoreEventWrite& write,
        CalendarSpan span) = 0;
    virtual Status removeEvent(const StoreOccurrence& occurrence, CalendarSpan span) = 0;

    // Every incomplete reminder of every list, in the store's order.
    virtual QList<StoreReminder> incompleteReminders() const = 0;
    virtual Status createReminder(const QString& title, const QString& listID) = 0;
    // Whether `id` names a reminder of the store.
    virtual bool hasReminder(const QString& id) const = 0;
    virtual Status setReminderCompleted(const QString& id, bool completed) = 0;

signals:
    void changed();
};

// A store that holds nothing and cannot be asked: where no calendar service runs.
class NoCalendarStore final : public CalendarStore {
    Q_OBJECT
public:
    using CalendarStore::CalendarStore;
    CalendarAuthorization authorization(CalendarEntity) const override { return CalendarAuthorization::unavailable; }
    Result<bool> requestFullAccess(CalendarEntity) override { return false; }
    QList<StoreCalendar> calendars(CalendarEntity) const override { return {}; }
    std::optional<QString> defaultCalendarID(CalendarEntity) const override { return std::nullopt; }
    QList<StoreEvent> events(const QDateTime&, const QDateTime&, const std::optional<QSet<QString>>&) const override
    {
        return {};
    }
    Status saveEvent(const std::optional<StoreOccurrence>&, const StoreEventWrite&, CalendarSpan) override
    {
        return unavailable();
    }
    Status removeEvent(const StoreOccurrence&, CalendarSpan) override { return unavailable(); }
    QList<StoreReminder> incompleteReminders() const override { return {}; }
    Status createReminder(const QString&, const QString&) override { return unavailable(); }
    bool hasReminder(const QString&) const override { return false; }
    Status setReminderCompleted(const QString&, bool) override { return unavailable(); }

private:
    static Status unavailable() { return fail(QStringLiteral("Morvick.CalendarStore"), 1, QStringLiteral("No calendar store.")); }
};

} // namespace morvick
