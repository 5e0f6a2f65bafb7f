/*
 * Splits a count of minutes into hours and minutes and lets ICU word and join them for the locale.
 * A negative count or a failure in ICU gives an empty string.
 */
#include "platform/DurationFormat.h"

#include <unicode/measfmt.h>
#include <unicode/measunit.h>
#include <unicode/measure.h>
#include <unicode/unistr.h>

#include <memory>
#include <vector>

namespace morvick {

QString shortDurationText(qint64 minutes, const QLocale& locale)
{
    if (minutes < 0)
        return {};
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale where(locale.name().toLatin1().constData());
    const icu::MeasureFormat format(where, UMEASFMT_WIDTH_SHORT, status);
    if (U_FAILURE(status))
        return {};
    // Hours only from 60 minutes on, and only the units that are not zero
    // (zero minutes alone still read "0 min").
    std::vector<icu::Measure> measures;
    // 125 minutes give 2 and 5, 120 give hours alone, and 0 gives the single measure of zero
    // minutes.
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes % 60;
    if (hours > 0)
        measures.emplace_back(icu::Formattable(int64_t(hours)), icu::MeasureUnit::createHour(status), status);
    if (rest > 0 || hours == 0)
        measures.emplace_back(icu::Formattable(int64_t(rest)), icu::MeasureUnit::createMinute(status), status);
    // ICU calls do nothing once the status holds a failure, so one check covers both measures.
    if (U_FAILURE(status))
        return {};
    icu::UnicodeString text;
    icu::FieldPosition position(icu::FieldPosition::DONT_CARE);
    format.formatMeasures(measures.data(), int32_t(measures.size()), text, position, status);
    if (U_FAILURE(status))
        return {};
    // Both string types hold UTF-16. The length is passed because the buffer need not end in a
    // null.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

} // namespace morvick
