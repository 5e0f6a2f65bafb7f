/*
 * Formats a moment through ICU with a medium date and a short time, giving an empty string for an
 * invalid moment or when no formatter can be made.
 */
#include "platform/DateTimeFormat.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>

namespace morvick {

QString abbreviatedDateTimeText(const QDateTime& moment, const QLocale& locale)
{
    if (!moment.isValid())
        return {};
    const icu::Locale where(locale.name().toLatin1().constData());
    const std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateTimeInstance(icu::DateFormat::kMedium, icu::DateFormat::kShort, where));
    if (!format)
        return {};
    icu::UnicodeString text;
    format->format(UDate(moment.toMSecsSinceEpoch()), text);
    // Both string types hold UTF-16, so the units are copied without conversion.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

} // namespace morvick
