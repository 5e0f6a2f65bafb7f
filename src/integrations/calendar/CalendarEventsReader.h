#pragma once

#include "foundation/Error.h"
#include "foundation/SerialWorker.h"
#include "integrations/calendar/CalendarEventDraft.h"
#include "integrations/calendar/CalendarRecords.h"
#include "integrations/calendar/CalendarSystem.h"
#include "platform/CalendarStore.h"

#include <QList>
#include <QSet>
#include <functional>
#include <optional>

namespace morvick {

// The only reader and writer of calendar events: lists the calendars, reads
// the occurrences of a range with the user's filter, saves drafts with the
// edit-conflict checks and deletes occurrences. Its operations run one at a
// time on its own worker; results come back on the owner's thread while the
// owner lives. The synchronous forms are what the worker runs.
class CalendarEventsReader {
public:
    static constexpr int maximumEvents = 300;
    static constexpr const char* errorDomain = "Morvick.Calendar";

    explicit CalendarEventsReader(CalendarStore& store);

    struct Snapshot {
        bool authorized = false;
        QList<CalendarSource> calendars;
        QList<CalendarEventSummary> week;  // not ended at `now`
        QList<CalendarEventSummary> today; // ended ones included
    };

    // Synchronous forms; any thread.
    QList<CalendarSource> readCalendars() const;
    QList<CalendarEventSummary> readEvents(const QDateTime& start, const QDateTime& end,
        const QSet<QString>& hiddenCalendarIDs, bool hideAllDay) const;
    // From the start of today to seven days after now, only what has not ended.
    QList<CalendarEventSummary> readUpcoming(const QDateTime& now, const QSet<QString>& hiddenCalendarIDs,
        bool hideAllDay, const CalendarSystem& calendar) const;
    Snapshot readSnapshot(const QDateTime& now, const QSet<QString>& hiddenCalendarIDs, bool hideAllDay,
        const CalendarSystem& calendar) const;
    Status save(const CalendarEventDraft& draft, const std::optional<CalendarEventSummary>& edited,
        const CalendarSystem& calendar);
    Status remove(const CalendarEventSummary& summary, bool futureEvents);
    Result<bool> requestAccess();

    // The same on the worker; `done` runs on the owner's thread.
    void snapshot(QObject* owner, const QDateTime& now, const QSet<QString>& hidden, bool hideAllDay,
        std::function<void(Snapshot)> done);
    void events(QObject* owner, const QDateTime& start, const QDateTime& end, const QSet<QString>& hidden,
        bool hideAllDay, std::function<void(QList<CalendarEventSummary>)> done);
    void saveEvent(QObject* owner, const CalendarEventDraft& draft,
        const std::optional<CalendarEventSummary>& edited, std::function<void(Status)> done);
    void deleteEvent(QObject* owner, const CalendarEventSummary& summary, bool futureEvents,
        std::function<void(Status)> done);
    void requestFullAccess(QObject* owner, std::function<void(Result<bool>)> done);

    CalendarStore& store() const { return m_store; }
    SerialWorker& worker() { return m_worker; }

    static Error error(const QString& message);
    // One store event as the views see it.
    static CalendarEventSummary makeSummary(const StoreEvent& event);

private:
    bool hasAccess() const;
    QList<CalendarEventSummary> read(const QDateTime& start, const QDateTime& end, const QSet<QString>& hidden,
        bool hideAllDay, const std::optional<QDateTime>& notEndedBy) const;
    std::optional<StoreEvent> findOccurrence(const CalendarEventSummary& summary) const;

    CalendarStore& m_store;
    SerialWorker m_worker{QStringLiteral("Morvick.calendar-events")};
};

} // namespace morvick
