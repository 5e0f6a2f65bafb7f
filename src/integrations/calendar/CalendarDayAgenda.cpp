/*
 * Sorts one day's events and reminders into overdue, all-day and timeline rows, and marks where
 * the present falls among the timeline rows. buildAgenda first filters by the day's bounds, then
 * splits and sorts, and last walks the sorted timeline to find nowIndex. Rows wrap either record
 * in a CalendarAgendaItem, whose time and title drive the ordering. Overdue reminders and nowIndex
 * are filled in only when the day is today.
 */
#include "integrations/calendar/CalendarDayAgenda.h"

#include <algorithm>
#include <limits>

namespace morvick {

namespace {

QDateTime agendaDistantPast() { return QDateTime::fromMSecsSinceEpoch(std::numeric_limits<qint64>::min() / 4); }

QDateTime agendaTime(const CalendarAgendaItem& item)
{
    if (const CalendarEventSummary* event = item.event())
        return event->start;
    // An item that holds no event holds a reminder, so the pointer is set here. The fallback
    // matters to other users of timelineOrder, as buildAgenda puts only reminders with a due time
    // on the timeline.
    return item.reminder()->due.value_or(agendaDistantPast());
}

} // namespace

QString CalendarAgendaItem::id() const
{
    if (const CalendarEventSummary* summary = event())
        return QStringLiteral("event:") + summary->id;
    // The prefix keeps an event and a reminder with the same id apart in one list.
    return QStringLiteral("reminder:") + reminder()->id;
}

const QString& CalendarAgendaItem::title() const
{
    if (const CalendarEventSummary* summary = event())
        return summary->title;
    return reminder()->title;
}

bool CalendarAgendaItem::timelineOrder(const CalendarAgendaItem& a, const CalendarAgendaItem& b)
{
    const QDateTime left = agendaTime(a), right = agendaTime(b);
    if (left != right)
        return left < right;
    return titleOrderBefore(a.title(), b.title());
}

CalendarDayAgenda buildAgenda(const QList<CalendarEventSummary>& events, const QList<ReminderSummary>& reminders,
    const QDateTime& day, const QDateTime& now, const CalendarSystem& calendar)
{
    CalendarDayAgenda agenda;
    const auto [dayStart, dayEnd] = calendar.dayInterval(day);
    if (!dayStart.isValid() || !dayEnd.isValid())
        return agenda;
    const bool today = calendar.sameDay(day, now);

    QList<CalendarEventSummary> dayEvents;
    // The day is half-open: an event from 23:00 to 01:00 appears on both days, but one that ends
    // exactly at this day's midnight does not appear here.
    for (const CalendarEventSummary& event : events)
        if (event.start < dayEnd && event.end > dayStart)
            dayEvents.append(event);
    QList<ReminderSummary> dayReminders;
    for (const ReminderSummary& reminder : reminders)
        if (reminder.due && *reminder.due >= dayStart && *reminder.due < dayEnd)
            dayReminders.append(reminder);
    if (today) {
        // The limit is the start of today, not now: a reminder due earlier today stays in the
        // day's own rows.
        for (const ReminderSummary& reminder : reminders)
            if (reminder.due && *reminder.due < dayStart)
                agenda.overdue.append(reminder);
        std::stable_sort(agenda.overdue.begin(), agenda.overdue.end(),
            [](const ReminderSummary& a, const ReminderSummary& b) { return *a.due < *b.due; });
    }

    auto byTitle = [](const CalendarAgendaItem& a, const CalendarAgendaItem& b) {
        return titleOrderBefore(a.title(), b.title());
    };
    QList<CalendarAgendaItem> allDayEvents, allDayReminders;
    for (const CalendarEventSummary& event : dayEvents) {
        if (event.allDay)
            allDayEvents.append({event});
        else
            agenda.timeline.append({event});
    }
    for (const ReminderSummary& reminder : dayReminders) {
        // A due time exactly at the day's start is taken as a date without a time, so a reminder
        // set for midnight also lands among the all-day rows.
        if (*reminder.due == dayStart)
            allDayReminders.append({reminder});
        else
            agenda.timeline.append({reminder});
    }
    std::stable_sort(allDayEvents.begin(), allDayEvents.end(), byTitle);
    std::stable_sort(allDayReminders.begin(), allDayReminders.end(), byTitle);
    agenda.allDay = allDayEvents + allDayReminders;
    std::stable_sort(agenda.timeline.begin(), agenda.timeline.end(), &CalendarAgendaItem::timelineOrder);

    if (today) {
        auto past = [&now](const CalendarAgendaItem& item) {
            // An event that ends exactly at now is past, while a reminder due exactly at now is
            // not.
            if (const CalendarEventSummary* event = item.event())
                return event->end <= now;
            return item.reminder()->due && *item.reminder()->due < now;
        };
        // The walk needs the sorted timeline and stops at the first row that isn't past. At 11:00,
        // an event from 9:00 to 12:00 gives index 0, even if a later row from 10:00 to 10:30 has
        // ended. With all rows past, the index equals the timeline's size.
        qsizetype index = 0;
        while (index < agenda.timeline.size() && past(agenda.timeline[index]))
            ++index;
        agenda.nowIndex = index;
    }
    return agenda;
}

} // namespace morvick
