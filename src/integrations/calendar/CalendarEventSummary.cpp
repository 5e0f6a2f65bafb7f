/*
 * Chooses the event a countdown should show and works out its phase, minutes and remaining share.
 */
#include "integrations/calendar/CalendarEventSummary.h"

#include <algorithm>
#include <cmath>

namespace morvick {

std::optional<CalendarUpcoming> CalendarUpcoming::make(const QList<CalendarEventSummary>& events,
                                                       const QDateTime& now, double leadSeconds)
{
    // Written as a negation so that NaN is refused too; the lead is a divisor below.
    if (!(leadSeconds > 0))
        return std::nullopt;
    const CalendarEventSummary* best = nullptr;
    for (const CalendarEventSummary& event : events) {
        if (event.isAllDay || event.declined || !event.start.isValid() || !event.end.isValid() || event.end <= now)
            continue;
        // A running event gives a negative distance and passes.
        if (now.msecsTo(event.start) / 1000.0 > leadSeconds)
            continue;
        // On equal starts the event listed first stays.
        if (!best || event.start < best->start)
            best = &event;
    }
    if (!best)
        return std::nullopt;
    CalendarUpcoming upcoming;
    upcoming.event = *best;
    const double untilStart = now.msecsTo(best->start) / 1000.0;
    if (untilStart > 0) {
        upcoming.phase = Phase::soon;
        // 61 seconds show as 2 minutes.
        upcoming.minutes = int(std::ceil(untilStart / 60));
        upcoming.remaining = std::clamp(untilStart / leadSeconds, 0.0, 1.0);
    } else {
        const double untilEnd = now.msecsTo(best->end) / 1000.0;
        const double length = best->start.msecsTo(best->end) / 1000.0;
        upcoming.phase = Phase::now;
        upcoming.minutes = int(std::ceil(untilEnd / 60));
        // An hour-long event with 15 minutes left gives 900 / 3600 = 0.25.
        upcoming.remaining = length > 0 ? std::clamp(untilEnd / length, 0.0, 1.0) : 0.0;
    }
    return upcoming;
}

} // namespace morvick
