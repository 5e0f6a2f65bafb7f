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
    if (m_clock->isRunning())
        return;
    m_lastFrame.reset();
    m_clock->prompt();
}

void DockHoverSampler::stopLink()
{
    m_clock->stop();
    m_lastFrame.reset();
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
    if (position == focus->position && next == presence) {
        stopLink();
        return;
    }
    focus = Focus{position, next};
    // Settled: nothing moves until the pointer does, and a move asks for
    // its own frame.
    if (next == target)
        stopLink();
    if (apply)
        apply(focus);
}

} // namespace morvick
