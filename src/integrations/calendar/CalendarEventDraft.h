#pragma once

#include "integrations/calendar/CalendarSystem.h"

#include <QDateTime>
#include <QString>
#include <utility>

namespace morvick {

// The editable form of one event, as the event editor fills it in.
struct CalendarEventDraft {
    static constexpr int maximumTitleLength = 1000; // user-perceived characters, trimmed

    QString title; // as typed
    QDateTime start;
    QDateTime end;
    bool allDay = false;
    QString calendarID; // empty while none is chosen
    QString location;
    QString notes;
    QString link; // as typed

    bool operator==(const CalendarEventDraft&) const = default;

    // The start and end a saved event gets: a timed draft keeps its times; an
    // all-day draft covers whole days, from the first day's midnight to the
    // midnight after the last (an end before the start counts as the start).
    std::pair<QDateTime, QDateTime> eventInterval(const CalendarSystem& calendar) const;
    bool canSave(const CalendarSystem& calendar) const;
    bool canSave() const { return canSave(CalendarSystem::current()); }
};

// User-perceived characters (grapheme clusters) of a text.
qsizetype perceivedLength(const QString& text);

} // namespace morvick
