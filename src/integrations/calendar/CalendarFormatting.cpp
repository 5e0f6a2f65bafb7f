/*
 * Builds time, date and duration texts from the locale's own Qt format strings, so that order,
 * separators and joining words follow the locale. For times and day headers, regular expressions
 * cut the seconds or the year out of a format, which then goes back to QLocale. The month title
 * instead splits the long date format into pieces, to see whether month or year comes first and
 * what stands between them. Durations use no format: they count whole minutes and translate each
 * unit.
 */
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
    // "HH:mm:ss" loses ":ss", and "h:mm:ss AP" becomes "h:mm AP"; a format without seconds passes
    // through unchanged.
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
    // The optional quoted part takes a joining word along with the year: "d 'de' MMMM 'de' yyyy"
    // becomes "d 'de' MMMM". It matches only where no day or month letter follows the year.
    static const QRegularExpression trailingYear(QStringLiteral("[\\s,./-]*(?:'[^']*'\\s*)?y+[^dMy]*$"));
    // Takes the mark after a leading year too, so "yyyy年M月d日" becomes "M月d日". It stops at a quote,
    // so as not to cut a quoted literal in half.
    static const QRegularExpression leadingYear(QStringLiteral("^y+[^dM']*"));
    static const QRegularExpression innerYear(QStringLiteral("[\\s,./-]*y+"));
    // The order matters: innerYear matches a year anywhere but not the text after it, so run first
    // it would leave "年M月d日" from "yyyy年M月d日".
    format.remove(trailingYear);
    format.remove(leadingYear);
    format.remove(innerYear);
    format.replace(QRegularExpression(QStringLiteral("d{4}")), QStringLiteral("ddd"));
    format.replace(QRegularExpression(QStringLiteral("M{4}")), QStringLiteral("MMM"));
    format = format.trimmed();
    // A header needs both day and month; if the cuts leave either out, a fixed order replaces the
    // locale's.
    if (!format.contains(QLatin1Char('d')) || !format.contains(QLatin1Char('M')))
        return QStringLiteral("ddd d MMM");
    return format;
}

QString calendarDayHeader(const QDate& day, const QLocale& locale)
{
    return locale.toString(day, calendarDayHeaderFormat(locale));
}

namespace {

// One piece of a date format: a field ("MMMM", "yyyy"; `field` is its letter)
// or literal text, quotes already taken off.
struct DateFormatPiece {
    // Null for literal text, which is how the functions below tell the two kinds apart.
    QChar field;
    QString text;
};

// Splits a format in one pass from left to right: "d 'de' MMMM" gives the field "d", the literal "
// de " and the field "MMMM".
QList<DateFormatPiece> dateFormatPieces(const QString& format)
{
    QList<DateFormatPiece> pieces;
    const auto literal = [&pieces](const QString& text) {
        // Neighbouring literals grow into one piece, so quoted and unquoted text between two
        // fields ends up together.
        if (pieces.isEmpty() || !pieces.back().field.isNull())
            pieces.append({QChar(), QString()});
        pieces.back().text += text;
    };
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == QLatin1Char('\'')) {
            // 'text' is literal; '' is a quote, inside quotes or out.
            QString text;
            qsizetype end = i + 1;
            if (end < format.size() && format[end] == QLatin1Char('\'')) {
                literal(QStringLiteral("'"));
                i = end + 1;
                continue;
            }
            while (end < format.size()) {
                if (format[end] == QLatin1Char('\'')) {
                    if (end + 1 < format.size() && format[end + 1] == QLatin1Char('\'')) {
                        text += QLatin1Char('\'');
                        end += 2;
                        continue;
                    }
                    break;
                }
                text += format[end++];
            }
            literal(text);
            // Steps over the closing quote. If the quote never closes, `end` is the format's size
            // and `i` passes it, which ends the loop.
            i = end + 1;
        } else if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))) {
            // A run of one letter is one field, so "MMMM" stays whole while "dM" gives two pieces.
            qsizetype end = i;
            while (end < format.size() && format[end] == c)
                ++end;
            pieces.append({c, format.mid(i, end - i)});
            i = end;
        } else {
            literal(QString(c));
            ++i;
        }
    }
    return pieces;
}

} // namespace

QString calendarMonthTitle(const QDate& month, const QLocale& locale)
{
    // The stand-alone form is needed because some languages inflect the month's name inside a full
    // date.
    const QString name = locale.standaloneMonthName(month.month(), QLocale::LongFormat);
    const QString year = locale.toString(month, QStringLiteral("yyyy"));
    const QList<DateFormatPiece> pieces = dateFormatPieces(locale.dateFormat(QLocale::LongFormat));
    const auto find = [&pieces](char field) {
        return std::find_if(pieces.begin(), pieces.end(),
            [field](const DateFormatPiece& piece) { return piece.field == QLatin1Char(field); });
    };
    const auto monthAt = find('M'), yearAt = find('y');
    if (monthAt == pieces.end() || yearAt == pieces.end())
        return name + QLatin1Char(' ') + year;
    // What stands between the two, unless the day does: then a space.
    QString between;
    // "d 'de' MMMM 'de' yyyy" gives " de ". In "MMMM d, yyyy" the day's field turns up on the way,
    // so whatever was collected is thrown away for a space.
    for (auto piece = std::min(monthAt, yearAt) + 1; piece != std::max(monthAt, yearAt); ++piece) {
        if (!piece->field.isNull()) {
            between = QStringLiteral(" ");
            break;
        }
        between += piece->text;
    }
    // Month and year may touch in the format; the space keeps them from running together.
    if (between.isEmpty())
        between = QStringLiteral(" ");
    return yearAt < monthAt ? year + between + name : name + between + year;
}

QString calendarAbbreviatedDuration(qint64 seconds, bool allowsDays, int maximumUnits, const QLocale& locale)
{
    const qint64 minutes = std::max<qint64>(seconds, 0) / 60;
    const qint64 days = allowsDays ? minutes / 1440 : 0;
    // 100000 s are 1666 whole minutes: with days allowed that is 1, 3 and 46, which two units show
    // as "1d 3h"; without days it is 0, 27 and 46, shown as "27h 46m".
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
    // Starts at the largest unit that is not zero and stops at the next zero: a day and five
    // minutes give "1d", not "1d 5m".
    for (auto unit = first; unit != values.end() && parts.size() < maximumUnits; ++unit) {
        if (*unit == 0)
            break; // no unit after a zero one: over a day shows days and hours only
        parts.append(unitText(size_t(unit - values.begin()), *unit));
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace morvick
