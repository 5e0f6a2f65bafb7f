#include "dock/interaction/DockHoverSampler.h"

#include <algorithm>
#include <cmath>

namespace morvick {

DockHoverSampler::DockHoverSampler(std::unique_ptr<FrameClock> clock, QObject* parent)
    : QObject(parent), m_clock(std::move(clock))
{
    m_clock->setPreferredFrameRate(60, 120);
    connect(m_clock.get(), &FrameClock::frame, this, &DockHoverSampler::frame);
}

DockHoverSampler::~DockHoverSampler() = default;

void DockHoverSampler::start()
{
    // The frames it rested through changed nothing, and a new run starts
    // afresh too: either way none counts as idle any more.
    m_resting = false;
    m_idleFrames = 0;
    if (m_clock->isRunning())
        return;
    // The first frame counts one frame's time, as the next tick of a clock
    // that never rested would.
    m_lastFrame.reset();
    m_clock->prompt();
}

void DockHoverSampler::stopLink()
{
    m_clock->stop();
    m_lastFrame.reset();
    m_idleFrames = 0;
    m_resting = false;
}

bool DockHoverSampler::isRunning() const
{
    if (m_clock->isRunning())
        return true;
    return m_resting && m_idleFrames + restedFrames() < idleFramesToStop;
}

void DockHoverSampler::rest()
{
    m_clock->stop();
    m_resting = true;
}

int DockHoverSampler::restedFrames() const
{
    if (!m_resting || !m_lastFrame)
        return 0;
    const double interval = m_clock->frameInterval();
    if (!(interval > 0))
        return idleFramesToStop;
    // A frame's worth of time, give or take the rounding of the stamps.
    return int(std::floor((m_clock->now() - *m_lastFrame) / interval + 1e-6));
}

void DockHoverSampler::detach()
{
    stopLink();
    apply = nullptr;
    focus.reset();
    pointer.reset();
    lastScreenPoint.reset();
}

double DockHoverSampler::eased(double presence, double target, double dt)
{
    // However long the gap before a frame, it moves the easing on by at most
    // 0.05 s; the snap makes the easing end after finitely many frames.
    const double step = std::isnan(dt) || dt < minimumStep ? minimumStep : std::min(dt, maximumStep);
    const double time = target > presence ? risingTime : fallingTime;
    double next = presence + (1 - std::exp(-step / time)) * (target - presence);
    if (std::abs(next - target) <= snap)
        next = target;
    return next;
}

void DockHoverSampler::frame(double timestamp)
{
    if (!focus) {
        stopLink();
        return;
    }
    double position = focus->position;
    const double presence = focus->presence;
    const double previous = m_lastFrame.value_or(timestamp - m_clock->frameInterval());
    m_lastFrame = timestamp;
    const double target = pointer ? 1.0 : 0.0;
    // A fading wave fades in place.
    if (pointer)
        position = *pointer;
    const double next = eases ? eased(presence, target, timestamp - previous) : target;
    if (!pointer && next == 0) {
        focus.reset();
        stopLink();
        if (apply)
            apply(std::nullopt);
        return;
    }
    // Settled over the dock: nothing changes until the pointer moves.
    const bool settled = pointer && next == target;
    if (position == focus->position && next == presence) {
        if (++m_idleFrames >= idleFramesToStop)
            stopLink();
        else if (settled)
            rest();
        return;
    }
    m_idleFrames = 0;
    focus = Focus{position, next};
    if (settled)
        rest();
    if (apply)
        apply(focus);
}

} // namespace morvick
