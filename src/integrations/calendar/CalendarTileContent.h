#pragma once

#include "integrations/calendar/CalendarRecords.h"
#include "integrations/calendar/CalendarSystem.h"
#include "integrations/calendar/CalendarUpcoming.h"
#include "integrations/calendar/ReminderSummary.h"
#include "platform/CalendarStore.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace morvick {

// What the calendar tile shows at one refresh: the countdown of the event on
// now or next, else a date badge beside the rest of today or a message. Pure.
struct CalendarTileContent {
    enum class Layout { countdown, day };
    Layout layout = Layout::day;

    // The countdown layout.
    std::optional<CalendarUpcoming> upcoming;
    std::optional<MeetingLink> link; // offered as a join button
    QString title;                   // "Untitled event" for an empty one
    QString countdown;               // may be empty: the join button stands alone
    QString suffix;                  // " · 10:30", secondary
    double progress = 0;             // of the countdown window passed, 0…1
    QString accessibilityLabel;

    // The day layout.
    QDate date;
    QString weekday; // abbreviated
    QString day;     // day of the month
    std::optional<CalendarEventSummary> entry;
    QString entryDetail; // "All day" or its start time
    QString message;     // when there is no entry

    bool operator==(const CalendarTileContent&) const = default;

    static CalendarTileContent make(bool authorized, const QList<CalendarEventSummary>& events,
        const QList<CalendarEventSummary>& todayEvents, const QDateTime& now, double leadSeconds,
        const CalendarSystem& calendar);
    // The date badge beside a note that no calendar service runs.
    static CalendarTileContent unavailable(const QDateTime& now, const CalendarSystem& calendar);
    // The fill's identity: a new event or phase starts an empty fill.
    QString fillIdentity() const;
};

// The time of day in the locale's short style, without the date.
QString calendarShortTime(const QDateTime& instant, const CalendarSystem& calendar);

// The dots of one day: the tints of the first three calendars with an event
// on it, in the order of `events` (a calendar is its id, or its name without one).
QList<CalendarTint> calendarDayMarkerTints(
    const QList<CalendarEventSummary>& events, const QDate& day, const CalendarSystem& calendar);
bool calendarEventOverlapsDay(const CalendarEventSummary& event, const QDate& day, const CalendarSystem& calendar);

// One column of the week strip.
struct CalendarWeekColumn {
    QDate date;
    QString weekday; // narrow
    bool today = false;
    QList<CalendarTint> markers;
    bool operator==(const CalendarWeekColumn&) const = default;
};
QList<CalendarWeekColumn> calendarWeekColumns(
    const QList<CalendarEventSummary>& events, const QDateTime& now, const CalendarSystem& calendar);

// What the reminders tile shows: the first open reminder, or a state line.
struct ReminderTileContent {
    bool fullAccess = false;
    std::optional<ReminderSummary> first;
    bool done = false;
    QString title;   // "New Reminder" for an empty one
    QString dueText;
    bool overdue = false; // red due line
    int count = 0;        // open reminders; a badge from 2
    QString state;        // "All done", "Loading…", "Connect Reminders", "Reminders unavailable"
    bool operator==(const ReminderTileContent&) const = default;

    static ReminderTileContent make(CalendarAuthorization status, const QList<ReminderSummary>& items,
        const QSet<QString>& finishing, bool loaded, const QDateTime& now, const CalendarSystem& calendar);
};

} // namespace morvick
