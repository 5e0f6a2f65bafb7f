#pragma once

#include "integrations/calendar/CalendarRecords.h"

#include <QDateTime>
#include <QList>
#include <optional>

namespace morvick {

// The one event a countdown shows at a moment: about to start (soon) or
// running (now), with the whole minutes left and the share of its window left.
struct CalendarUpcoming {
    enum class Phase { soon, now };
    // A running event longer than this never becomes the current event.
    static constexpr double longestCurrentEvent = 10800;
    // Within this of its start the next event takes over from a running one.
    static constexpr double takeOverLead = 300;

    CalendarEventSummary event;
    Phase phase = Phase::soon;
    qint64 minutes = 0;           // until the start (soon) or the end (now), rounded up
    double remainingFraction = 0; // above 0, at most 1
    QDateTime windowStart;
    QDateTime target; // the start (soon) or the end (now)

    // None when the lead is not positive or nothing qualifies.
    static std::optional<CalendarUpcoming> make(
        const QList<CalendarEventSummary>& events, const QDateTime& now, double leadSeconds);
    // A meeting link and either running or at most ten minutes away.
    bool showsJoinButton() const;
    // "in 5 min", "in 2 h", "in 1 h 5 min".
    static QString countdownText(qint64 minutes);

    bool operator==(const CalendarUpcoming& other) const
    {
        return event == other.event && phase == other.phase && minutes == other.minutes
            && remainingFraction == other.remainingFraction && windowStart == other.windowStart
            && target == other.target;
    }
};

} // namespace morvick
