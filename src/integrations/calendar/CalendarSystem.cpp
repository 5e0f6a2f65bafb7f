#include "integrations/calendar/CalendarSystem.h"

#include <QLocale>

namespace morvick {

CalendarSystem CalendarSystem::current()
{
    return {QTimeZone::systemTimeZone(), QLocale().firstDayOfWeek()};
}

QDateTime CalendarSystem::at(const QDate& date, int hour, int minute) const
{
    QDateTime result(date, QTime(hour, minute), zone);
    // Qt moves a time in a gap forward by the gap, as a calendar searching forward does.
    if (!result.isValid())
        result = QDateTime(date, QTime(0, 0), zone).addSecs(hour * 3600 + minute * 60);
    return result;
}

QDateTime CalendarSystem::startOf(const QDate& date) const
{
    QDateTime midnight(date, QTime(0, 0), zone);
    if (midnight.isValid() && midnight.date() == date)
        return midnight;
    // A zone whose clocks skip midnight: the day starts at the first hour that exists.
    for (int minutes = 15; minutes <= 180; minutes += 15) {
        QDateTime later(date, QTime(minutes / 60, minutes % 60), zone);
        if (later.isValid() && later.date() == date)
            return later;
    }
    return midnight;
}

std::pair<QDateTime, QDateTime> CalendarSystem::dayInterval(const QDateTime& instant) const
{
    const QDate day = dateOf(instant);
    return {startOf(day), startOf(day.addDays(1))};
}

std::pair<QDateTime, QDateTime> CalendarSystem::monthInterval(const QDateTime& instant) const
{
    const QDate day = dateOf(instant);
    const QDate first(day.year(), day.month(), 1);
    return {startOf(first), startOf(first.addMonths(1))};
}

} // namespace morvick
