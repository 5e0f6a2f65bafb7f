/*
 * Reads the kernel's clocks as seconds and turns wall time into a QDateTime; the manual clock
 * moves its three stored readings by hand instead.
 */
#include "foundation/Clock.h"

#include <cmath>
#include <ctime>

namespace morvick {

namespace {

double readClock(clockid_t id)
{
    timespec ts {};
    // These clocks exist on every kernel we run on; a failure leaves zero.
    ::clock_gettime(id, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

} // namespace

QDateTime Clock::now() const
{
    const double seconds = unixSeconds();
    // A reading that is not finite becomes the epoch, since llround has no defined result for it.
    const qint64 ms = std::isfinite(seconds) ? qint64(std::llround(seconds * 1000.0)) : 0;
    return QDateTime::fromMSecsSinceEpoch(ms);
}

double SystemClock::continuousSeconds() const
{
    return readClock(CLOCK_BOOTTIME);
}

double SystemClock::uptimeSeconds() const
{
    return readClock(CLOCK_MONOTONIC);
}

double SystemClock::unixSeconds() const
{
    return readClock(CLOCK_REALTIME);
}

SystemClock& SystemClock::shared()
{
    static SystemClock clock;
    return clock;
}

void ManualClock::advance(double seconds)
{
    m_continuous += seconds;
    m_uptime += seconds;
    m_unix += seconds;
}

void ManualClock::sleep(double seconds)
{
    // From the starting values, advance(5) then sleep(10) gives 1015 continuous but 1005 uptime.
    m_continuous += seconds;
    m_unix += seconds;
}

} // namespace morvick
