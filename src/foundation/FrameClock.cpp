/*
 * Drives frame signals from a millisecond timer whose interval comes from the display's refresh
 * rate and the preferred range. Starting, prompting or changing the range reads the rate anew; a
 * running timer otherwise keeps its pace. The time of the last frame outlives a stop, so a
 * prompted restart knows how long to wait. The manual clock has no timer and moves only by the
 * step it is given.
 */
#include "foundation/FrameClock.h"

#include "foundation/Clock.h"

#include <QTimer>
#include <algorithm>
#include <cmath>
#include <optional>

namespace morvick {

namespace {

std::function<double()>& displayRefreshRateSource()
{
    static std::function<double()> source;
    return source;
}

// A timer in step with the display's rate where it is known and within the
// range asked for; else at the highest rate asked for.
class TimerFrameClock final : public FrameClock {
public:
    TimerFrameClock()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(intervalFor(m_maximum));
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            // A first tick shortened to keep a frame's distance from the
            // last one: the ticks after it come at the full interval.
            if (m_timer.interval() != m_interval)
                m_timer.setInterval(m_interval);
            tick(now());
        });
    }

    void start() override
    {
        if (m_timer.isActive())
            return;
        m_interval = intervalFor(rate());
        m_timer.setInterval(m_interval);
        m_timer.start();
    }

    void prompt() override
    {
        if (m_timer.isActive())
            return;
        m_interval = intervalFor(rate());
        const double at = now();
        const double since = m_lastFrame ? (at - *m_lastFrame) * 1000 : m_interval;
        const bool due = since >= m_interval;
        // Rounded up so the frame never comes early: with a 17 ms interval and 5.4 ms gone, the
        // wait is 12 ms.
        m_timer.setInterval(due ? m_interval : std::max(1, int(std::ceil(m_interval - since))));
        // Running before the tick, so a slot that prompts again returns at once and one that stops
        // the clock has effect.
        m_timer.start();
        if (due)
            tick(at);
    }
    void stop() override { m_timer.stop(); }
    bool isRunning() const override { return m_timer.isActive(); }
    double frameInterval() const override { return m_interval / 1000.0; }
    double now() const override { return SystemClock::shared().continuousSeconds(); }

    void setPreferredFrameRate(int minimum, int maximum) override
    {
        m_minimum = std::max(minimum, 1);
        // Never below the minimum, as std::clamp needs: asking for 90 to 60 gives 90 to 90.
        m_maximum = std::max({ maximum, minimum, 1 });
        m_interval = intervalFor(rate());
        m_timer.setInterval(m_interval);
    }

private:
    // Rounds to the nearest millisecond: 60 gives 1030 / 60 = 17, 144 gives 1072 / 144 = 7.
    static int intervalFor(int rate) { return std::max(1, (1000 + rate / 2) / std::max(rate, 1)); }
    int rate() const
    {
        const auto& source = displayRefreshRateSource();
        const double display = source ? source() : 0;
        // Written as a negation so that NaN counts as unknown too.
        if (!(display > 0))
            return m_maximum;
        return std::clamp(int(std::lround(display)), m_minimum, m_maximum);
    }

    void tick(double now)
    {
        m_lastFrame = now;
        emit frame(now);
    }

    QTimer m_timer;
    int m_interval = 17; // ms
    std::optional<double> m_lastFrame;
    int m_minimum = 1;
    int m_maximum = 60;
};

} // namespace

void setDisplayRefreshRate(std::function<double()> rate)
{
    displayRefreshRateSource() = std::move(rate);
}

std::unique_ptr<FrameClock> makeTimerFrameClock()
{
    return std::make_unique<TimerFrameClock>();
}

void ManualFrameClock::tick(double dt)
{
    // Time moves on even while stopped; only the signal is held back.
    m_timestamp += dt;
    m_interval = dt;
    if (m_running)
        emit frame(m_timestamp);
}

} // namespace morvick
