/*
 * Picks the one event a countdown shows and works out its minutes, remaining share and time
 * window. A single pass over the events, in whatever order they come, keeps the nearest future
 * start and the running event that started last. A fixed priority then chooses between the two.
 * The result holds a copy of the event, and the join button check reads that copy together with
 * the phase and minutes.
 */
#include "integrations/calendar/CalendarUpcoming.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace morvick {

std::optional<CalendarUpcoming> CalendarUpcoming::make(
    const QList<CalendarEventSummary>& events, const QDateTime& now, double leadSeconds)
{
    // Written as a negation so that NaN is turned away too; the lead is a divisor further down.
    if (!(leadSeconds > 0))
        return std::nullopt;
    const CalendarEventSummary* next = nullptr;
    const CalendarEventSummary* current = nullptr;
    for (const CalendarEventSummary& event : events) {
        // An event that ends exactly at `now` counts as over.
        if (event.allDay || event.declined || !(event.end > now))
            continue;
        if (event.start > now) {
            if (!next || event.start < next->start)
                next = &event;
        } else if (event.start.msecsTo(event.end) / 1000.0 <= longestCurrentEvent) {
            if (!current || event.start > current->start)
                current = &event;
        }
    }
    auto secondsTo = [&now](const QDateTime& when) { return now.msecsTo(when) / 1000.0; };
    auto soon = [&](const CalendarEventSummary& event) {
        const double toStart = secondsTo(event.start);
        CalendarUpcoming result;
        result.event = event;
        result.phase = Phase::soon;
        // Rounding up keeps a future event from showing 0: 61 s gives 2 minutes, 1 ms gives 1.
        result.minutes = qint64(std::ceil(toStart / 60));
        // With a lead of 1800 s, a start 300 s away gives 0.17. The cap matters when the lead is
        // shorter than `takeOverLead`: a lead of 60 s and a start 240 s away would give 4.
        result.remainingFraction = std::min(toStart / leadSeconds, 1.0);
        result.windowStart = event.start.addMSecs(-qint64(std::llround(leadSeconds * 1000)));
        result.target = event.start;
        return result;
    };
    // Tested before the lead and before the running event, so a start within 300 s wins over both.
    if (next && secondsTo(next->start) <= takeOverLead)
        return soon(*next);
    if (next && !current && secondsTo(next->start) <= leadSeconds)
        return soon(*next);
    if (current) {
        const double left = secondsTo(current->end);
        const double length = current->start.msecsTo(current->end) / 1000.0;
        CalendarUpcoming result;
        result.event = *current;
        result.phase = Phase::now;
        result.minutes = qint64(std::ceil(left / 60));
        result.remainingFraction = std::min(left / std::max(length, 1.0), 1.0);
        result.windowStart = current->start;
        result.target = current->end;
        return result;
    }
    return std::nullopt;
}

bool CalendarUpcoming::showsJoinButton() const
{
    return event.meeting.has_value() && (phase == Phase::now || minutes <= 10);
}

QString CalendarUpcoming::countdownText(qint64 minutes)
{
    // Zero or negative minutes read as "in 1 min".
    if (minutes <= 59)
        return QCoreApplication::translate("CalendarCountdown", "in %1 min", "Calendar countdown")
            .arg(std::max<qint64>(minutes, 1));
    if (minutes % 60 == 0)
        return QCoreApplication::translate("CalendarCountdown", "in %1 h", "Calendar countdown").arg(minutes / 60);
    return QCoreApplication::translate("CalendarCountdown", "in %1 h %2 min", "Calendar countdown")
        .arg(minutes / 60)
        .arg(minutes % 60);
}

} // namespace morvick
