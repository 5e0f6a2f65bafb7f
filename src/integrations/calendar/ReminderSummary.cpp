#include "integrations/calendar/ReminderSummary.h"

#include "integrations/calendar/CalendarFormatting.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>

namespace morvick {

bool titleOrderBefore(const QString& a, const QString& b)
{
    const QString left = a.normalized(QString::NormalizationForm_C);
    const QString right = b.normalized(QString::NormalizationForm_C);
    return left.toUcs4() < right.toUcs4();
}

QString ReminderSummary::dueText(const QDateTime& now, const CalendarSystem& calendar) const
{
    if (!due)
        return listName;
    const QDateTime when = calendar.inZone(*due);
    if (calendar.sameDay(*due, now))
        return calendarTimeOfDay(when.time());
    const QDateTime tomorrow = calendar.addDays(now, 1);
    if (tomorrow.isValid() && calendar.sameDay(*due, tomorrow))
        return QCoreApplication::translate("ReminderDue", "Tomorrow", "Reminder due");
    // Day and abbreviated month in the locale's order, without year or weekday.
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    const bool monthFirst = format.indexOf(QLatin1Char('M')) >= 0
        && format.indexOf(QLatin1Char('M')) < format.indexOf(QLatin1Char('d'));
    return QLocale().toString(when.date(), monthFirst ? QStringLiteral("MMM d") : QStringLiteral("d MMM"));
}

bool ReminderSummary::sortsBefore(const ReminderSummary& a, const ReminderSummary& b)
{
    if (a.due && !b.due)
        return true;
    if (!a.due && b.due)
        return false;
    if (a.due && b.due) {
        if (*a.due != *b.due)
            return *a.due < *b.due;
        return titleOrderBefore(a.title, b.title);
    }
    const QDateTime past = QDateTime::fromMSecsSinceEpoch(std::numeric_limits<qint64>::min() / 2);
    return a.created.value_or(past) < b.created.value_or(past);
}

void ReminderSummary::sort(QList<ReminderSummary>& reminders)
{
    std::stable_sort(reminders.begin(), reminders.end(), &ReminderSummary::sortsBefore);
}

} // namespace morvick
