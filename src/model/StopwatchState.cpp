/*
 * Works out stopwatch readings from a stored total and an optional start time; the caller passes
 * the current time into the readings, so nothing ticks here.
 */
#include "model/StopwatchState.h"

#include <cmath>

namespace morvick {
namespace {

double runningSpan(const std::optional<QDateTime>& startedAt, const QDateTime& now)
{
    if (!startedAt)
        return 0;
    const double span = double(startedAt->msecsTo(now)) / 1000.0;
    return std::isfinite(span) && span > 0 ? span : 0;
}

} // namespace

double StopwatchState::elapsed(const QDateTime& now) const { return accumulated + runningSpan(startedAt, now); }

StopwatchState StopwatchState::toggled(const QDateTime& now) const
{
    if (startedAt)
        return {accumulated + runningSpan(startedAt, now), std::nullopt};
    return {accumulated, now};
}

QString StopwatchState::format(double seconds)
{
    // 65.49 s becomes 654 tenths, shown as "01:05.4"; negative and NaN input both give 0.
    const double tenths = std::trunc(std::max(0.0, seconds) * 10);
    const qint64 t = tenths < 9.0e17 ? qint64(tenths) : qint64(9.0e17);
    return QString::asprintf("%02lld:%02lld.%lld", t / 600, (t / 10) % 60, t % 10);
}

} // namespace morvick
