/*
 * Formats a playback clock as "elapsed / total" text, working in fractional seconds until the
 * final formatting.
 */
#include "integrations/jw_library/PlaybackTimeText.h"

#include <cmath>
#include <limits>

namespace morvick {

QString PlaybackTimeText::timeText(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    // Beyond what a 64-bit count holds, the largest count is shown.
    const double whole = std::trunc(seconds);
    const qint64 n = whole >= 9.2e18 ? std::numeric_limits<qint64>::max() : qint64(whole);
    return QStringLiteral("%1:%2").arg(n / 60).arg(n % 60, 2, 10, QLatin1Char('0'));
}

QString PlaybackTimeText::label(const PlaybackClock& clock, const QDateTime& at)
{
    double value = clock.position;
    if (clock.playing && clock.date.isValid() && at.isValid()) {
        const double elapsed = double(clock.date.msecsTo(at)) / 1000.0;
        if (elapsed >= 0)
            value = clock.position + elapsed;
    }
    // At position 62.4, playing, 3 s after the clock's date, the value is 65.4; with a duration of
    // 200 this reads "1:05 / 3:20". A NaN position fails the comparison and shows the total.
    const double shown = value < clock.duration ? value : clock.duration;
    return timeText(shown) + QStringLiteral(" / ") + timeText(clock.duration);
}

} // namespace morvick
