/*
 * Computes the month grid, month steps and short date texts for the date controls from the dates
 * passed in, without reading the clock. monthGrid fills whole weeks around a month, and chipText
 * writes a date with the fields that chipFields selects.
 */
#include "widgets/framework/DockCardCalendar.h"

namespace morvick {

DockCardCalendar::MonthGrid DockCardCalendar::monthGrid(const QDate& month, const QDate& selection,
    const std::optional<QDate>& minimum, int firstWeekday, const QDate& today)
{
    MonthGrid grid;
    // A weekday outside 1 to 7 falls back to Monday.
    const int first = firstWeekday >= 1 && firstWeekday <= 7 ? firstWeekday : 1;
    grid.monthStart = month.isValid() ? QDate(month.year(), month.month(), 1) : month;
    if (!grid.monthStart.isValid())
        grid.monthStart = month;
    // Adding 7 keeps the remainder from going negative. With weeks starting on Sunday (7) and a
    // 1st on Wednesday (3), (3 - 7 + 7) % 7 gives 3 leading days.
    grid.leading = grid.monthStart.isValid() ? (grid.monthStart.dayOfWeek() - first + 7) % 7 : 0;
    grid.gridStart = grid.monthStart.isValid() ? grid.monthStart.addDays(-grid.leading) : grid.monthStart;
    grid.dayCount = month.isValid() ? month.daysInMonth() : 31;
    // Adding 6 rounds up to whole weeks: 3 leading days and 31 days give 40 / 7 = 5 rows.
    grid.rows = (grid.leading + grid.dayCount + 6) / 7;
    // Wraps after Sunday: a first weekday of 7 yields 7, 1, 2 and so on up to 6.
    for (int i = 0; i < 7; ++i)
        grid.weekdays << (first - 1 + i) % 7 + 1;
    for (int r = 0; r < grid.rows; ++r) {
        for (int c = 0; c < 7; ++c) {
            Day day;
            day.date = grid.gridStart.isValid() ? grid.gridStart.addDays(7 * r + c) : grid.gridStart;
            day.selected = day.date == selection;
            day.inMonth = day.date.year() == month.year() && day.date.month() == month.month();
            // The minimum itself can still be chosen.
            day.enabled = !minimum || day.date >= *minimum;
            day.today = day.date == today;
            grid.days << day;
        }
    }
    return grid;
}

std::optional<QDate> DockCardCalendar::steppedMonth(const QDate& month, int months)
{
    // addMonths shortens the day where needed, so 31 January plus one month is the last day of
    // February.
    const QDate stepped = month.addMonths(months);
    if (!stepped.isValid())
        return std::nullopt;
    return stepped;
}

DockCardCalendar::ChipFields DockCardCalendar::chipFields(
    const QDate& date, const QDate& today, bool showsWeekday)
{
    const bool sameYear = date.year() == today.year();
    return { showsWeekday && sameYear, !sameYear };
}

QString DockCardCalendar::chipText(
    const QDate& date, const QDate& today, bool showsWeekday, const QLocale& locale)
{
    const ChipFields fields = chipFields(date, today, showsWeekday);
    // The locale's own order of day and month, from its short date format.
    const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
    // A short format such as dd/MM/yyyy puts the day first, and M/d/yy the month.
    const bool dayFirst = shortFormat.indexOf(QLatin1Char('d')) < shortFormat.indexOf(QLatin1Char('M'));
    QString format = dayFirst ? QStringLiteral("d MMM") : QStringLiteral("MMM d");
    if (fields.year)
        format += dayFirst ? QStringLiteral(" yyyy") : QStringLiteral(", yyyy");
    if (fields.weekday)
        format = QStringLiteral("ddd, ") + format;
    return locale.toString(date, format);
}

} // namespace morvick
