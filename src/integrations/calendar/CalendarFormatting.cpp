#include "integrations/calendar/CalendarFormatting.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <algorithm>
#include <array>

namespace morvick {

QString calendarShortTimeFormat(const QLocale& locale)
{
    QString format = locale.timeFormat(QLocale::ShortFormat);
    // The seconds with the separator before them, and any fraction after.
    static const QRegularExpression seconds(QStringLiteral("[^Hhmaps]*s{1,2}(\\.z+)?"));
    format.remove(seconds);
    return format.trimmed();
}

QString calendarTimeOfDay(const QTime& time, const QLocale& locale)
{
    return locale.toString(time, calendarShortTimeFormat(locale));
}

QString calendarDayHeaderFormat(const QLocale& locale)
{
    // The locale's long date without its year, its weekday and month shortened:
    // "dddd, MMMM d, yyyy" becomes "ddd, MMM d", "dddd d MMMM yyyy" "ddd d MMM".
    QString format = locale.dateFormat(QLocale::LongFormat);
    static const QRegularExpression trailingYear(QStringLiteral("[\\s,./-]*(?:'[^']*'\\s*)?y+[^dMy]*$"));
    static const QRegularExpression leadingYear(QStringLiteral("^y+[^dM']*"));
    static const QRegularExpression innerYear(QStringLiteral("[\\s,./-]*y+"));
    format.remove(trailingYear);
    format.remove(leadingYear);
    format.remove(innerYear);
    format.replace(QRegularExpression(QStringLiteral("d{4}")), QStringLiteral("ddd"));
    format.replace(QRegularExpression(QStringLiteral("M{4}")), QStringLiteral("MMM"));
    format = format.trimmed();
    if (!format.contains(QLatin1Char('d')) || !format.contains(QLatin1Char('M')))
        return QStringLiteral("ddd d MMM");
    return format;
}

QString calendarDayHeader(const QDate& day, const QLocale& locale)
{
    return locale.toString(day, calendarDayHeaderFormat(locale));
}

QString calendarAbbreviatedDuration(qint64 seconds, bool allowsDays, int maximumUnits, const QLocale& locale)
{
    const qint64 minutes = std::max<qint64>(seconds, 0) / 60;
    const qint64 days = allowsDays ? minutes / 1440 : 0;
    const std::array<qint64, 3> values = {days, (minutes - days * 1440) / 60, minutes % 60};
    const auto unitText = [&locale](size_t unit, qint64 value) {
        const QString number = locale.toString(value);
        switch (unit) {
        case 0: return QCoreApplication::translate("CalendarDuration", "%1d", "Abbreviated duration: days").arg(number);
        case 1: return QCoreApplication::translate("CalendarDuration", "%1h", "Abbreviated duration: hours").arg(number);
        default:
            return QCoreApplication::translate("CalendarDuration", "%1m", "Abbreviated duration: minutes").arg(number);
        }
    };
    const auto first = std::find_if(values.begin(), values.end(), [](qint64 value) { return value > 0; });
    if (first == values.end())
        return unitText(2, 0);
    QStringList parts;
    for (auto unit = first; unit != values.end() && parts.size() < maximumUnits; ++unit) {
        if (*unit == 0)
            break; // no unit after a zero one: over a day shows days and hours only
        parts.append(unitText(size_t(unit - values.begin()), *unit));
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace morvick
