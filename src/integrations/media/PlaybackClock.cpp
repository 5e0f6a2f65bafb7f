#include "integrations/media/PlaybackClock.h"

#include <algorithm>
#include <cmath>

namespace morvick {

namespace {

// Seconds from `from` to `to` that count while playing: none backwards, none
// for a missing date.
double playedSince(const QDateTime& from, const QDateTime& to)
{
    if (!from.isValid() || !to.isValid())
        return 0;
    const double seconds = double(from.msecsTo(to)) / 1000.0;
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

// std::min that lets an undefined bound through, as the position follows
// whatever the length says.
double atMost(double value, double bound)
{
    if (std::isnan(value) || std::isnan(bound))
        return bound;
    return std::min(value, bound);
}

} // namespace

double PlaybackClock::fraction(const QDateTime& at) const
{
    const double played = playing ? playedSince(date, at) : 0;
    double p = position + played;
    if (std::isnan(p) || p < 0)
        p = 0;
    p = atMost(p, duration);
    if (!std::isfinite(p))
        return 0;
    if (!std::isfinite(duration) || duration <= 0)
        return 0;
    return std::clamp(p / duration, 0.0, 1.0);
}

double PlaybackClock::elapsed(const QDateTime& at) const
{
    const double value = playing ? position + playedSince(date, at) : position;
    return atMost(value, duration);
}

} // namespace morvick
