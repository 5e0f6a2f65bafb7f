/*
 * Checks an event draft and turns its times into the interval to store; canSave judges that same
 * interval, so what passes is what gets written.
 */
#include "integrations/calendar/CalendarEventDraft.h"

#include <QTextBoundaryFinder>
#include <QUrl>

namespace morvick {

qsizetype perceivedLength(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    // Each boundary after the start closes one cluster, so "e" plus a combining accent counts as 1
    // and an empty text as 0.
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

std::pair<QDateTime, QDateTime> CalendarEventDraft::eventInterval(const CalendarSystem& calendar) const
{
    if (!allDay)
        return {start, end};
    const QDateTime first = calendar.startOfDay(start);
    const QDateTime lastDay = calendar.startOfDay(end < start ? start : end);
    // Stepping by date stays right on days of 23 or 25 hours; the fixed 86400 seconds serve only
    // when the next midnight is invalid.
    const QDateTime next = calendar.startOf(calendar.dateOf(lastDay).addDays(1));
    return {first, next.isValid() ? next : lastDay.addSecs(86400)};
}

bool CalendarEventDraft::canSave(const CalendarSystem& calendar) const
{
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty() || perceivedLength(trimmed) > maximumTitleLength)
        return false;
    const auto [from, to] = eventInterval(calendar);
    if (!(to > from))
        return false;
    // eventInterval hides a reversed all-day range by clamping the end, so it has to be refused
    // here.
    if (allDay && calendar.startOfDay(end) < calendar.startOfDay(start))
        return false;
    if (calendarID.isEmpty())
        return false;
    const QString address = link.trimmed();
    if (!address.isEmpty()) {
        const QUrl url(address, QUrl::StrictMode);
        // "example.com" parses as a relative address without a scheme and is refused.
        if (!url.isValid() || url.scheme().isEmpty())
            return false;
    }
    return true;
}

} // namespace morvick
