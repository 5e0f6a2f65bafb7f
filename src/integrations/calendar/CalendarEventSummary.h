#pragma once

#include "integrations/meetings/MeetingLink.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace morvick {

// One event occurrence as the views show it. Reading events from the calendar
// store comes with the calendar issue; the dock's menus read these fields.
struct CalendarEventSummary {
    QString id;
    QString title;
    QDateTime start;
    QDateTime end;
    bool isAllDay = false;
    bool declined = false;
    std::optional<MeetingLink> meeting;
    bool operator==(const CalendarEventSummary&) const = default;
};

// The event a countdown shows at `now` within a lead window: timed, not
// declined, not ended, and starting within the lead or already running (the
// earliest such). Soon before it starts, now while it runs.
struct CalendarUpcoming {
    enum class Phase { soon, now };
    CalendarEventSummary event;
    Phase phase = Phase::soon;
    int minutes = 0;        // until the start (soon) or the end (now), rounded up
    double remaining = 0;   // of the lead (soon) or of the event (now), 0…1

    // None when the lead is not positive or nothing qualifies.
    static std::optional<CalendarUpcoming> make(const QList<CalendarEventSummary>& events, const QDateTime& now,
                                                double leadSeconds);
};

} // namespace morvick
