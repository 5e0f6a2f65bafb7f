#pragma once

#include "integrations/calendar/CalendarEventDraft.h"
#include "integrations/calendar/CalendarRecords.h"
#include "integrations/calendar/CalendarSystem.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>
#include <utility>

namespace morvick {

// The calendar card's decisions that need no window; pure.
namespace CalendarCardModel {

// The card's remembered tab, stored as "month" or "today"; anything else reads as the month.
enum class Tab { month, today };
inline constexpr const char* tabKey = "calendar.cardTab";
Tab tabFromRaw(const QString& raw);
QString rawTab(Tab tab);

// The calendar a new event goes to: the first visible default, else the first
// visible writable one; with none visible, the same among all writable ones.
QString defaultCalendarID(const QList<CalendarSource>& calendars, const QSet<QString>& hidden);
bool hasWritableCalendar(const QList<CalendarSource>& calendars);
bool allCalendarsHidden(const QList<CalendarSource>& calendars, const QSet<QString>& hidden);

// A new event's draft: on the selected day at the next half hour of now, for an hour.
CalendarEventDraft newEventDraft(const QDateTime& now, const QDate& selectedDay, const QString& calendarID,
    const CalendarSystem& calendar);
// The draft of an event being edited; an all-day event ends on its last day.
CalendarEventDraft editingDraft(const CalendarEventSummary& event, const CalendarSystem& calendar);

// The month and the selection after paging by `step` months: the selection
// keeps its day of the month, clamped to the new month's length.
std::pair<QDate, QDate> steppedMonth(const QDate& month, const QDate& selection, int step);

// The event's web link: an http(s) address that is not its meeting's.
std::optional<QUrl> eventWebLink(const CalendarEventSummary& event);
// "All day", the start, or start – end when both fall on one day.
QString eventTimeText(const CalendarEventSummary& event, const CalendarSystem& calendar);
QList<CalendarEventSummary> eventsOfDay(
    const QList<CalendarEventSummary>& events, const QDate& day, const CalendarSystem& calendar);

// The editor's rules.
// A moved start carries the end along; a timed event stays at least 15 minutes long.
QDateTime endAfterStartMoved(const CalendarEventDraft& draft, const QDateTime& oldStart, const QDateTime& newStart);
// A day picked for a date keeps its hour and minute.
QDateTime pickedDay(const QDateTime& current, const QDate& day, const CalendarSystem& calendar);
// "3 days" for all-day drafts over two days or more; "1 h 30 min" for timed ones; empty when none.
QString durationText(const CalendarEventDraft& draft, const CalendarSystem& calendar);

} // namespace CalendarCardModel

} // namespace morvick
