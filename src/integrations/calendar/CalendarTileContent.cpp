/*
 * Turns event and reminder lists into ready texts and values for tiles. The calendar tile first
 * tries a countdown to an upcoming event, and otherwise falls back to the day with its next entry
 * or a message. The week strip builds its seven columns on the same day-overlap test that chooses
 * the marker tints. Nothing here keeps state: time, calendar system and lists come in as
 * arguments, while locale and translations are the application's.
 */
#include "integrations/calendar/CalendarTileContent.h"

#include "integrations/calendar/CalendarFormatting.h"

#include <QCoreApplication>
#include <QLocale>

namespace morvick {

QString calendarShortTime(const QDateTime& instant, const CalendarSystem& calendar)
{
    // The zone conversion comes first because time() gives the wall clock of whatever zone the
    // QDateTime carries.
    return calendarTimeOfDay(calendar.inZone(instant).time());
}

CalendarTileContent CalendarTileContent::make(bool authorized, const QList<CalendarEventSummary>& events,
    const QList<CalendarEventSummary>& todayEvents, const QDateTime& now, double leadSeconds,
    const CalendarSystem& calendar)
{
    CalendarTileContent content;
    // Without access `upcoming` stays empty even if events are passed in, so the tile takes the
    // day layout.
    if (authorized)
        content.upcoming = CalendarUpcoming::make(events, now, leadSeconds);
    if (content.upcoming) {
        const CalendarUpcoming& upcoming = *content.upcoming;
        const CalendarEventSummary& event = upcoming.event;
        content.layout = Layout::countdown;
        if (upcoming.showsJoinButton())
            content.link = event.meeting;
        content.title = event.title.isEmpty() ? QCoreApplication::translate("Event", "Untitled event", "Event")
                                              : event.title;
        // Progress is the part already gone: a remaining fraction of 0.25 gives 0.75. The clamp
        // keeps a fraction outside 0 to 1 from leaving the range.
        content.progress = std::clamp(1 - upcoming.remainingFraction, 0.0, 1.0);
        // With a link to join, the text shrinks: no countdown while the event runs, and before it
        // a bare duration without the start time.
        const bool compact = content.link.has_value();
        if (upcoming.phase == CalendarUpcoming::Phase::now) {
            // Exactly 60 minutes still reads "60 min left"; from 61 on the end time is shown
            // instead.
            if (!compact)
                content.countdown = upcoming.minutes > 60
                    ? QCoreApplication::translate("CalendarTile", "until %1", "Calendar event end")
                          .arg(calendarShortTime(event.end, calendar))
                    : QCoreApplication::translate("CalendarTile", "%1 min left", "Calendar countdown")
                          .arg(upcoming.minutes);
        } else if (compact) {
            // Days are not allowed, so 90 minutes give "1h 30m" and 1500 give "25h".
            content.countdown = calendarAbbreviatedDuration(upcoming.minutes * 60, false, 2);
        } else {
            content.countdown = CalendarUpcoming::countdownText(upcoming.minutes);
            content.suffix = QStringLiteral(" · ") + calendarShortTime(event.start, calendar);
        }
        // The label states the time left even where the compact form leaves the countdown empty.
        content.accessibilityLabel = event.title + QStringLiteral(", ")
            + (upcoming.phase == CalendarUpcoming::Phase::now
                    ? QCoreApplication::translate("CalendarTile", "%1 min left", "Calendar countdown")
                          .arg(upcoming.minutes)
                    : CalendarUpcoming::countdownText(upcoming.minutes));
        return content;
    }

    content.layout = Layout::day;
    // Date, weekday and day number are filled without access too, which unavailable() relies on.
    content.date = calendar.dateOf(now);
    content.weekday = QLocale().toString(content.date, QStringLiteral("ddd"));
    content.day = QLocale().toString(content.date.day());
    QList<CalendarEventSummary> dayList;
    if (authorized) {
        // The list is held against the day of `now` once more, so one read before midnight does
        // not bring yesterday's finished events into the new day.
        const auto [dayStart, dayEnd] = calendar.dayInterval(now);
        if (dayStart.isValid() && dayEnd.isValid())
            for (const CalendarEventSummary& event : todayEvents)
                if (event.start < dayEnd && event.end > dayStart)
                    dayList.append(event);
    }
    // Takes the first event in list order that has not ended, so the list must come sorted by time
    // for this to be the next one. An event already running qualifies and shows its start.
    for (const CalendarEventSummary& event : dayList) {
        if (event.end > now) {
            content.entry = event;
            content.entryDetail = event.allDay ? QCoreApplication::translate("Event", "All day", "Event")
                                               : calendarShortTime(event.start, calendar);
            break;
        }
    }
    // dayList still holds the events that are over, which is what separates a day without events
    // from one with nothing left.
    if (!content.entry) {
        if (!authorized)
            content.message = QCoreApplication::translate("CalendarTile", "Connect Calendar");
        else if (dayList.isEmpty())
            content.message = QCoreApplication::translate("CalendarTile", "No events on this day");
        else
            content.message = QCoreApplication::translate("CalendarTile", "Nothing else today");
    }
    content.accessibilityLabel = content.entry ? content.entry->title + QStringLiteral(", ") + content.entryDetail
                                               : content.message;
    return content;
}

CalendarTileContent CalendarTileContent::unavailable(const QDateTime& now, const CalendarSystem& calendar)
{
    // Goes through the path without access to get the date, then replaces its "Connect Calendar"
    // message, since connecting cannot help when no service runs.
    CalendarTileContent content = make(false, {}, {}, now, 0, calendar);
    content.message = QCoreApplication::translate("CalendarTile", "Calendar unavailable", "No calendar service runs");
    content.accessibilityLabel = content.message;
    return content;
}

// Stays the same while the minutes count down, and changes when another occurrence comes up or the
// same one passes from "soon" to "now". Empty in the day layout.
QString CalendarTileContent::fillIdentity() const
{
    if (!upcoming)
        return {};
    return upcoming->event.id + QLatin1Char(':')
        + (upcoming->phase == CalendarUpcoming::Phase::now ? QStringLiteral("now") : QStringLiteral("soon"));
}

bool calendarEventOverlapsDay(const CalendarEventSummary& event, const QDate& day, const CalendarSystem& calendar)
{
    const QDateTime start = calendar.startOf(day), end = calendar.startOf(day.addDays(1));
    if (!start.isValid() || !end.isValid())
        return false;
    // Both comparisons are strict: an event from 22:00 to midnight belongs to its first day alone,
    // while one ending at 01:00 belongs to both days.
    return event.start < end && event.end > start;
}

QList<CalendarTint> calendarDayMarkerTints(
    const QList<CalendarEventSummary>& events, const QDate& day, const CalendarSystem& calendar)
{
    QList<CalendarTint> tints;
    QSet<QString> seen;
    for (const CalendarEventSummary& event : events) {
        if (!calendarEventOverlapsDay(event, day, calendar))
            continue;
        // One marker per calendar, not per colour: two calendars with the same tint give two
        // markers. The name stands in where there is no identifier.
        const QString key = event.calendarID.isEmpty() ? event.calendarName : event.calendarID;
        if (seen.contains(key))
            continue;
        seen.insert(key);
        tints.append(event.tint);
        // At most three markers, so with more calendars the order of `events` decides which ones
        // appear.
        if (tints.size() == 3)
            break;
    }
    return tints;
}

QList<CalendarWeekColumn> calendarWeekColumns(
    const QList<CalendarEventSummary>& events, const QDateTime& now, const CalendarSystem& calendar)
{
    const QDate today = calendar.dateOf(now);
    // Days since the week began. On a Wednesday (3) with Monday (1) first, (3 - 1 + 7) % 7 is 2;
    // with Sunday (7) first, (3 - 7 + 7) % 7 is 3. Adding 7 keeps the left side from going
    // negative, which % would carry into the result.
    const int back = (today.dayOfWeek() - int(calendar.firstWeekday) + 7) % 7;
    const QDate weekStart = today.addDays(-back);
    QList<CalendarWeekColumn> columns;
    for (int i = 0; i < 7; ++i) {
        CalendarWeekColumn column;
        column.date = weekStart.addDays(i);
        column.weekday = QLocale().dayName(column.date.dayOfWeek(), QLocale::NarrowFormat);
        column.today = column.date == today;
        column.markers = calendarDayMarkerTints(events, column.date, calendar);
        columns.append(column);
    }
    return columns;
}

ReminderTileContent ReminderTileContent::make(CalendarAuthorization status, const QList<ReminderSummary>& items,
    const QSet<QString>& finishing, bool loaded, const QDateTime& now, const CalendarSystem& calendar)
{
    ReminderTileContent content;
    content.fullAccess = status == CalendarAuthorization::fullAccess;
    // Without full access the count is zero even if items are passed in.
    content.count = content.fullAccess ? int(items.size()) : 0;
    if (content.fullAccess && !items.isEmpty()) {
        const ReminderSummary& first = items.front();
        content.first = first;
        // An item being finished may still head the list; it then shows as done and, below, no
        // longer as overdue.
        content.done = finishing.contains(first.id);
        content.title = first.title.isEmpty()
            ? QCoreApplication::translate("Reminders", "New Reminder", "Reminders")
            : first.title;
        content.dueText = first.dueText(now, calendar);
        content.overdue = first.isOverdue(now, calendar) && !content.done;
        return content;
    }
    // Has to be tested before the missing access, because an unavailable service also lacks full
    // access and would otherwise read "Connect Reminders". `loaded` then tells an empty list from
    // one that has not arrived yet.
    if (status == CalendarAuthorization::unavailable)
        content.state
            = QCoreApplication::translate("RemindersTile", "Reminders unavailable", "No calendar service runs");
    else if (!content.fullAccess)
        content.state = QCoreApplication::translate("RemindersTile", "Connect Reminders");
    else if (loaded)
        content.state = QCoreApplication::translate("RemindersTile", "All done");
    else
        content.state = QCoreApplication::translate("RemindersTile", "Loading…");
    return content;
}

} // namespace morvick
