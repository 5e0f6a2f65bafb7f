#pragma once

#include "integrations/calendar/CalendarRecords.h"
#include "integrations/calendar/CalendarSystem.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <optional>

namespace morvick {

// One open reminder as the views show it.
struct ReminderSummary {
    QString id;
    QString title;
    std::optional<QDateTime> due;
    QString listName;
    CalendarTint tint;
    std::optional<QDateTime> created;
    // Due on a day without a time: `due` is its start.
    bool dueIsDay = false;

    bool operator==(const ReminderSummary&) const = default;

    // The line under the title: the list's name without a due date; the time
    // when due today; "Tomorrow"; else day and abbreviated month.
    QString dueText(const QDateTime& now, const CalendarSystem& calendar) const;
    // Past its due time; one due on a day alone once that day is over.
    bool isOverdue(const QDateTime& now, const CalendarSystem& calendar) const;
    // The locale's day and abbreviated month, in its order and with its
    // separators, without weekday or year ("MMM d", "d. MMM", "M月d日").
    static QString dayAndMonthFormat(const QLocale& locale);
    // Dated first by due date (equal dates by title), then undated by
    // creation (none counts as the distant past).
    static bool sortsBefore(const ReminderSummary& a, const ReminderSummary& b);
    // Stable: ties keep the store's order.
    static void sort(QList<ReminderSummary>& reminders);
};

// Plain string order of titles: code points after canonical normalisation.
bool titleOrderBefore(const QString& a, const QString& b);

} // namespace morvick
