/*
 * Picks the calendar for a new event, builds and adjusts event drafts, pages the month and words
 * an event's times. The functions hold no state: the current time, the selection and the calendar
 * system come in as arguments. newEventDraft and editingDraft produce a draft, endAfterStartMoved
 * and pickedDay work out new times for it, and durationText describes its length. An all-day draft
 * ends on its last day, while an all-day event record ends one day later, so editingDraft converts
 * between the two.
 */
#include "integrations/calendar/CalendarCardModel.h"

#include "integrations/calendar/CalendarFormatting.h"
#include "integrations/calendar/CalendarTileContent.h"

#include <QCoreApplication>
#include <algorithm>

namespace morvick::CalendarCardModel {

Tab tabFromRaw(const QString& raw) { return raw == QLatin1String("today") ? Tab::today : Tab::month; }

// These strings must stay the ones tabFromRaw compares with, or a stored "today" would come back
// as the month.
QString rawTab(Tab tab) { return tab == Tab::today ? QStringLiteral("today") : QStringLiteral("month"); }

QString defaultCalendarID(const QList<CalendarSource>& calendars, const QSet<QString>& hidden)
{
    QList<CalendarSource> writable, visible;
    for (const CalendarSource& calendar : calendars) {
        if (!calendar.writable)
            continue;
        writable.append(calendar);
        if (!hidden.contains(calendar.id))
            visible.append(calendar);
    }
    // Visibility outranks the default flag: with a hidden default A and a visible writable B, the
    // pool holds just B and B is chosen. An empty result means no calendar is writable.
    const QList<CalendarSource>& pool = visible.isEmpty() ? writable : visible;
    for (const CalendarSource& calendar : pool)
        if (calendar.isDefault)
            return calendar.id;
    return pool.isEmpty() ? QString() : pool.front().id;
}

bool hasWritableCalendar(const QList<CalendarSource>& calendars)
{
    return std::any_of(calendars.begin(), calendars.end(), [](const CalendarSource& c) { return c.writable; });
}

bool allCalendarsHidden(const QList<CalendarSource>& calendars, const QSet<QString>& hidden)
{
    // all_of is true for an empty list, so the first test keeps "no calendars" from reading as
    // "all hidden".
    return !calendars.isEmpty()
        && std::all_of(calendars.begin(), calendars.end(), [&](const CalendarSource& c) { return hidden.contains(c.id); });
}

CalendarEventDraft newEventDraft(
    const QDateTime& now, const QDate& selectedDay, const QString& calendarID, const CalendarSystem& calendar)
{
    const QDateTime local = calendar.inZone(now);
    const int minute = local.time().minute();
    // 10:10 adds 20 minutes, 10:45 adds 15, and 10:00 or 10:30 adds none. Seconds are left out
    // because only the hour and minute are passed on below.
    const int add = (minute == 0 || minute == 30) ? 0 : minute > 29 ? 60 - minute : 30 - minute;
    const QDateTime rounded = local.addSecs(add * 60);
    CalendarEventDraft draft;
    draft.start = calendar.at(selectedDay, rounded.time().hour(), rounded.time().minute());
    // A clock time that at() can't give for this day falls back to the day's start, before the end
    // is derived from it.
    if (!draft.start.isValid())
        draft.start = calendar.startOf(selectedDay);
    draft.end = draft.start.addSecs(3600);
    draft.calendarID = calendarID;
    return draft;
}

CalendarEventDraft editingDraft(const CalendarEventSummary& event, const CalendarSystem& calendar)
{
    CalendarEventDraft draft;
    draft.title = event.title;
    draft.start = event.start;
    draft.allDay = event.allDay;
    draft.calendarID = event.calendarID;
    draft.location = event.location;
    draft.notes = event.notes;
    if (event.allDay) {
        // An event of 3 and 4 May that ends at midnight on 5 May gets 4 May as its draft end;
        // eventInterval adds the day again on saving.
        const QDateTime back = calendar.addDays(event.end, -1);
        draft.end = back.isValid() ? back : event.start;
    } else {
        draft.end = event.end;
    }
    draft.link = event.url ? event.url->toString() : QString();
    return draft;
}

std::pair<QDate, QDate> steppedMonth(const QDate& month, const QDate& selection, int step)
{
    QDate moved = month.addMonths(step);
    if (!moved.isValid())
        moved = month;
    // Counting from the first of the month avoids an impossible date: 31 January stepped by one
    // gives min(31, 28), so 28 February in a common year.
    const QDate first(moved.year(), moved.month(), 1);
    const int day = std::min(selection.day(), first.daysInMonth());
    return {moved, first.addDays(day - 1)};
}

std::optional<QUrl> eventWebLink(const CalendarEventSummary& event)
{
    if (!event.url)
        return std::nullopt;
    const QString scheme = event.url->scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    // The addresses must be equal for the link to be dropped; one that differs from the meeting's
    // in any part is still returned.
    if (event.meeting && event.meeting->url == *event.url)
        return std::nullopt;
    return event.url;
}

QString eventTimeText(const CalendarEventSummary& event, const CalendarSystem& calendar)
{
    if (event.allDay)
        return QCoreApplication::translate("Event", "All day", "Event");
    QString text = calendarShortTime(event.start, calendar);
    // An event from 22:00 to 01:00 shows just 22:00, since an end time without its date would seem
    // to lie on the same day.
    if (calendar.sameDay(event.start, event.end))
        text += QStringLiteral(" – ") + calendarShortTime(event.end, calendar);
    return text;
}

QList<CalendarEventSummary> eventsOfDay(
    const QList<CalendarEventSummary>& events, const QDate& day, const CalendarSystem& calendar)
{
    QList<CalendarEventSummary> result;
    for (const CalendarEventSummary& event : events)
        if (calendarEventOverlapsDay(event, day, calendar))
            result.append(event);
    return result;
}

QDateTime endAfterStartMoved(const CalendarEventDraft& draft, const QDateTime& oldStart, const QDateTime& newStart)
{
    // An all-day end still ahead of the new start stays put: 3 to 5 May with the start moved to 4
    // May still ends on 5 May. Moved to 6 May, the two-day distance is kept and the end becomes 8
    // May.
    if (draft.allDay && draft.end > newStart)
        return draft.end;
    const qint64 minimum = draft.allDay ? 0 : 900;
    const qint64 kept = oldStart.secsTo(draft.end);
    // The minimum also covers an end before the old start. A timed draft from 10:00 to 10:05 moved
    // to 14:00 ends at 14:15.
    return newStart.addSecs(std::max(kept, minimum));
}

QDateTime pickedDay(const QDateTime& current, const QDate& day, const CalendarSystem& calendar)
{
    const QTime time = calendar.inZone(current).time();
    const QDateTime result = calendar.at(day, time.hour(), time.minute());
    return result.isValid() ? result : calendar.startOf(day);
}

QString durationText(const CalendarEventDraft& draft, const CalendarSystem& calendar)
{
    if (draft.allDay) {
        // Both end days count, so 3 to 5 May is 2 + 1 = 3 days. A single day, or an end before the
        // start, falls below 2 and gives no text.
        const qint64 days = calendar.dateOf(draft.start).daysTo(calendar.dateOf(draft.end)) + 1;
        if (days < 2)
            return {};
        return QCoreApplication::translate("EventDuration", "%1 days", "Event duration").arg(days);
    }
    if (!(draft.end > draft.start))
        return {};
    // Days, hours and minutes, at most two of them: 90 minutes is "1h 30m".
    return calendarAbbreviatedDuration(draft.start.secsTo(draft.end), true, 2);
}

} // namespace CalendarCardModel
