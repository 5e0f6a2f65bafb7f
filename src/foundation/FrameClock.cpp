#include "foundation/FrameClock.h"

#include "foundation/Clock.h"

#include <QTimer>
#include <algorithm>
#include <cmath>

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
        QObject::connect(&m_timer, &QTimer::timeout, this,
            [this] { emit frame(SystemClock::shared().continuousSeconds()); });
    }

    void start() override
    {
        if (m_timer.isActive())
            return;
        m_timer.setInterval(intervalFor(rate()));
        m_timer.start();
    }
    void stop() override { m_timer.stop(); }
    bool isRunning() const override { return m_timer.isActive(); }
    double frameInterval() const override { return m_timer.interval() / 1000.0; }

    void setPreferredFrameRate(int minimum, int maximum) override
    {
        m_minimum = std::max(minimum, 1);
        m_maximum = std::max({ maximum, minimum, 1 });
        m_timer.setInterval(intervalFor(rate()));
    }

private:
    static int intervalFor(int rate) { return std::max(1, (1000 + rate / 2) / std::max(rate, 1)); }
    int rate() const
    {
        const auto& source = displayRefreshRateSource();
        const double display = source ? source() : 0;
        if (!(display > 0))
            return m_maximum;
        return std::clamp(int(std::lround(display)), m_minimum, m_maximum);
    }

    QTimer m_timer;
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
    m_timestamp += dt;
    m_interval = dt;
    if (m_running)
        emit frame(m_timestamp);
}

} // namespace morvick
