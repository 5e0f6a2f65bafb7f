#pragma once

#include "integrations/calendar/CalendarRecords.h"
#include "integrations/calendar/CalendarSystem.h"
#include "integrations/calendar/ReminderSummary.h"

#include <QList>
#include <variant>

namespace morvick {

// One row of a day's agenda: an event or a reminder.
struct CalendarAgendaItem {
    std::variant<CalendarEventSummary, ReminderSummary> content;

    bool isEvent() const { return content.index() == 0; }
    const CalendarEventSummary* event() const { return std::get_if<CalendarEventSummary>(&content); }
    const ReminderSummary* reminder() const { return std::get_if<ReminderSummary>(&content); }
    // "event:" or "reminder:" followed by the summary's id.
    QString id() const;
    const QString& title() const;
    bool operator==(const CalendarAgendaItem&) const = default;

    // Earlier time first (event start, reminder due; none: the distant
    // past), then title.
    static bool timelineOrder(const CalendarAgendaItem& a, const CalendarAgendaItem& b);
};

struct CalendarDayAgenda {
    QList<ReminderSummary> overdue; // only on today
    QList<CalendarAgendaItem> allDay;
    QList<CalendarAgendaItem> timeline;
    qsizetype nowIndex = 0; // the first row not yet past; 0 on another day
    bool operator==(const CalendarDayAgenda&) const = default;
};

CalendarDayAgenda buildAgenda(const QList<CalendarEventSummary>& events, const QList<ReminderSummary>& reminders,
    const QDateTime& day, const QDateTime& now, const CalendarSystem& calendar);

} // namespace morvick
