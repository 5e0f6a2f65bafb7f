/*
 * Turns a moment into digital clock text, a short day name and analog hand angles; time() and
 * spokenTime() share one pattern derived from the locale.
 */
#include "integrations/utilities/ClockFormat.h"

#include <QRegularExpression>
#include <numbers>

namespace morvick::ClockFormat {
namespace {

// The locale's short time format without the time zone, with seconds after
// the minutes when asked.
QString timePattern(bool seconds, const QLocale& locale)
{
    QString format = locale.timeFormat(QLocale::ShortFormat);
    static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*"));
    format.remove(zone);
    // Seconds go right behind the minutes so that a trailing designator stays last: "h:mm AP"
    // becomes "h:mm:ss AP". A pattern without "mm" is left alone.
    if (seconds && !format.contains(u's')) {
        const qsizetype minutes = format.indexOf(QLatin1String("mm"));
        if (minutes >= 0)
            format.insert(minutes + 2, QStringLiteral(":ss"));
    }
    return format.trimmed();
}

} // namespace

TimeText time(const QDateTime& moment, bool seconds, const QLocale& locale)
{
    TimeText result;
    result.text = locale.toString(moment.time(), timePattern(seconds, locale));
    for (const QString& designator : {locale.amText(), locale.pmText()}) {
        if (designator.isEmpty())
            continue;
        // Case is ignored, as the pattern can print the designator in another case than amText()
        // gives.
        const qsizetype at = result.text.indexOf(designator, 0, Qt::CaseInsensitive);
        if (at >= 0) {
            result.designatorStart = at;
            result.designatorLength = designator.size();
            break;
        }
    }
    return result;
}

QString weekday(const QDateTime& moment, const QLocale& locale)
{
    return locale.dayName(moment.date().dayOfWeek(), QLocale::ShortFormat);
}

QString spokenTime(const QDateTime& moment, const QLocale& locale)
{
    return locale.toString(moment.time(), timePattern(true, locale));
}

Hands hands(const QTime& time)
{
    const double s = time.second();
    const double m = time.minute() + s / 60;
    const double pi = std::numbers::pi;
    // At 15:30:00 m is 30, so the hour hand stands at (0.5 + 3) · π/6, or 105 degrees, and the
    // minute hand at 180.
    return {(m / 60 + time.hour() % 12) * pi / 6, m * pi / 30, s * pi / 30};
}

} // namespace morvick::ClockFormat
