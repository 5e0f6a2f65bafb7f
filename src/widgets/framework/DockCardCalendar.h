#pragma once

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <optional>

namespace morvick {

// The arithmetic of the cards' date controls, in the user's calendar; pure.
// Weekdays are Qt's: 1 Monday … 7 Sunday.
namespace DockCardCalendar {

// The month grid shown for the month that holds `month`.
struct Day {
    QDate date;
    bool selected = false;
    bool inMonth = false;
    bool enabled = true;
    bool today = false;
    bool operator==(const Day&) const = default;
};
struct MonthGrid {
    QDate monthStart;
    QDate gridStart;
    int leading = 0; // days shown before the 1st
    int dayCount = 0;
    int rows = 0; // as many weeks as the month touches: 4 to 6
    QList<Day> days; // rows × 7, week by week
    // Qt weekday numbers of the header's seven columns.
    QList<int> weekdays;
};
MonthGrid monthGrid(const QDate& month, const QDate& selection, const std::optional<QDate>& minimum,
    int firstWeekday, const QDate& today);
// `month` plus `months`, or none when there is no such date.
std::optional<QDate> steppedMonth(const QDate& month, int months);

// The chip's text: weekday, day and month in the current year (day and
// month without the weekday); day, month and year in any other year.
QString chipText(const QDate& date, const QDate& today, bool showsWeekday, const QLocale& locale = QLocale());
// Which fields the chip's text holds.
struct ChipFields {
    bool weekday = false;
    bool year = false;
    bool operator==(const ChipFields&) const = default;
};
ChipFields chipFields(const QDate& date, const QDate& today, bool showsWeekday);

} // namespace DockCardCalendar

} // namespace morvick
