#pragma once

#include <QObject>
#include <functional>
#include <memory>

namespace morvick {

// Display-refresh ticks for frame-driven motion (hover easing, springs).
class FrameClock : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void start() = 0;
    // Runs the clock with its first frame as soon as frames allow: at once
    // where the last frame lies a whole interval back, else an interval
    // after it. What waits for a change (a pointer move) asks for it this
    // way, so a clock that stopped while nothing changed costs no tick.
    virtual void prompt() { start(); }
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
    // Preferred frames per second; production picks the display rate inside it.
    virtual void setPreferredFrameRate(int minimum, int maximum) = 0;
    // The length of one frame in seconds: how far the first frame after a
    // start lies from the one before it.
    virtual double frameInterval() const { return 1.0 / 60.0; }
    // The time on the clock frames are stamped with, in seconds.
    virtual double now() const = 0;

signals:
    // Timestamp in continuous-clock seconds.
    void frame(double timestamp);
};

using FrameClockFactory = std::function<std::unique_ptr<FrameClock>()>;

// Production clock: a precise timer at the display's refresh rate, kept
// within the preferred range (at the preferred maximum while the rate is
// unknown), so no frame is drawn that the display never shows.
std::unique_ptr<FrameClock> makeTimerFrameClock();

// Where timer clocks read the display's refresh rate in hertz (0 or less:
// unknown), asked whenever one starts; the composition root sets it.
void setDisplayRefreshRate(std::function<double()> rate);

// Test clock: ticks only when told.
class ManualFrameClock final : public FrameClock {
    Q_OBJECT
public:
    using FrameClock::FrameClock;
    void start() override { m_running = true; }
    void stop() override { m_running = false; }
    bool isRunning() const override { return m_running; }
    void setPreferredFrameRate(int minimum, int maximum) override
    {
        m_minimum = minimum;
        m_maximum = maximum;
    }
    // Advances by dt and emits one frame if running.
    void tick(double dt = 1.0 / 60.0);
    double frameInterval() const override { return m_interval; }
    double now() const override { return m_timestamp; }
    double timestamp() const { return m_timestamp; }
    int minimumRate() const { return m_minimum; }
    int maximumRate() const { return m_maximum; }

private:
    bool m_running = false;
    double m_timestamp = 0.0;
    double m_interval = 1.0 / 60.0;
    int m_minimum = 60;
    int m_maximum = 120;
};

} // namespace morvick
