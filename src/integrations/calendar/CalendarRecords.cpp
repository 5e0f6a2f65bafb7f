/*
 * Converts calendar colours to plain sRGB components and back, and builds the text that tells one
 * occurrence of an event from another.
 */
#include "integrations/calendar/CalendarRecords.h"

#include <charconv>

namespace morvick {

CalendarTint CalendarTint::fromCalendarColor(const std::optional<QColor>& color)
{
    if (!color || !color->isValid())
        return fallback();
    // Extended RGB can hold components outside 0 to 1, so a wide-gamut colour is not clipped here.
    const QColor srgb = color->toExtendedRgb();
    if (!srgb.isValid())
        return fallback();
    return {srgb.redF(), srgb.greenF(), srgb.blueF()};
}

QColor CalendarTint::color(double alpha) const
{
    return QColor::fromRgbF(float(red), float(green), float(blue), float(alpha));
}

size_t qHash(const CalendarTint& tint, size_t seed)
{
    return qHashMulti(seed, tint.red, tint.green, tint.blue);
}

QString CalendarEventSummary::startSecondsText(const QDateTime& start)
{
    const double seconds = double(start.toMSecsSinceEpoch()) / 1000.0;
    char buffer[64];
    // Without a precision, to_chars writes the fewest digits that read back as the same double,
    // whatever the locale, so equal starts give equal text.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer, int(written.ptr - buffer));
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

QString CalendarEventSummary::occurrenceIdentifier(
    const QString& storeIdentifier, const QDateTime& start, const QString& fallbackBase)
{
    // Occurrences of a series share the store identifier; the start is what separates them.
    return (storeIdentifier.isEmpty() ? fallbackBase : storeIdentifier) + startSecondsText(start);
}

} // namespace morvick
