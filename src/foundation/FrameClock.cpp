#include "foundation/FrameClock.h"

#include "foundation/Clock.h"

#include <QTimer>
#include <algorithm>

namespace morvick {

namespace {

// Without a display link we tick at the highest rate asked for.
class TimerFrameClock final : public FrameClock {
public:
    TimerFrameClock()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(intervalFor(m_maximum));
        QObject::connect(&m_timer, &QTimer::timeout, this,
            [this] { emit frame(SystemClock::shared().continuousSeconds()); });
    }

    void start() override { m_timer.start(); }
    void stop() override { m_timer.stop(); }
    bool isRunning() const override { return m_timer.isActive(); }
    double frameInterval() const override { return m_timer.interval() / 1000.0; }

    void setPreferredFrameRate(int minimum, int maximum) override
    {
        m_maximum = std::max({ maximum, minimum, 1 });
        m_timer.setInterval(intervalFor(m_maximum));
    }

private:
    static int intervalFor(int rate) { return std::max(1, (1000 + rate / 2) / std::max(rate, 1)); }

    QTimer m_timer;
    int m_maximum = 60;
};

} // namespace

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
