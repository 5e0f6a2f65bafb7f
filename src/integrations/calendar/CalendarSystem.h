#pragma once

#include <QDateTime>
#include <QTimeZone>
#include <optional>
#include <utility>

namespace morvick {

// The calendar days, weeks and months are counted in: a time zone and the
// locale's first weekday. Every "start of day", "next day" and "same day" of
// the calendar features goes through it, never through fixed 86,400-second
// days, so a change of offset moves midnight correctly.
struct CalendarSystem {
    QTimeZone zone = QTimeZone::systemTimeZone();
    Qt::DayOfWeek firstWeekday = Qt::Monday;

    // The user's: the system zone and the locale's first weekday.
    static CalendarSystem current();

    QDateTime inZone(const QDateTime& instant) const { return instant.toTimeZone(zone); }
    QDate dateOf(const QDateTime& instant) const { return inZone(instant).date(); }
    // Midnight that begins `date`; where midnight does not exist, the first moment of the day.
    QDateTime startOf(const QDate& date) const;
    QDateTime startOfDay(const QDateTime& instant) const { return startOf(dateOf(instant)); }
    // [start of the day, start of the next day).
    std::pair<QDateTime, QDateTime> dayInterval(const QDateTime& instant) const;
    std::pair<QDateTime, QDateTime> monthInterval(const QDateTime& instant) const;
    bool sameDay(const QDateTime& a, const QDateTime& b) const { return dateOf(a) == dateOf(b); }
    // The wall-clock time `days` days later, in the zone.
    QDateTime addDays(const QDateTime& instant, int days) const { return inZone(instant).addDays(days); }
    // `date` at `hour`:`minute`; a time that does not exist that day moves forward.
    QDateTime at(const QDate& date, int hour, int minute) const;
};

} // namespace morvick
