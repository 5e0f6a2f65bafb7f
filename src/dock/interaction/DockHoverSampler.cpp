#include "dock/interaction/DockHoverSampler.h"

#include <algorithm>
#include <cmath>

namespace morvick {

DockHoverSampler::DockHoverSampler(std::unique_ptr<FrameClock> clock, QObject* parent)
    : QObject(parent), m_clock(std::move(clock))
{
    m_clock->setPreferredFrameRate(60, 120);
    connect(m_clock.get(), &FrameClock::frame, this, &DockHoverSampler::step);
}

DockHoverSampler::~DockHoverSampler() = default;

void DockHoverSampler::start()
{
    if (m_clock->isRunning())
        return;
    m_lastTimestamp.reset();
    m_clock->start();
}

void DockHoverSampler::stopLink()
{
    m_clock->stop();
    m_lastTimestamp.reset();
}

void DockHoverSampler::detach()
{
    stopLink();
    apply = nullptr;
    focus.reset();
    pointer.reset();
    lastScreenPoint.reset();
}

void DockHoverSampler::step(double timestamp)
{
    const double dt = m_lastTimestamp ? std::clamp(timestamp - *m_lastTimestamp, 0.0, 0.1) : 1.0 / 60.0;
    m_lastTimestamp = timestamp;
    Focus next = focus.value_or(Focus{pointer.value_or(0), 0});
    const double target = pointer ? 1.0 : 0.0;
    if (pointer)
        next.position = *pointer;
    if (eases) {
        const double k = 1 - std::exp(-dt / easing);
        next.presence += (target - next.presence) * k;
        if (std::abs(target - next.presence) < 0.005)
            next.presence = target;
    } else {
        next.presence = target;
    }
    if (!pointer && next.presence <= 0) {
        focus.reset();
        stopLink();
        if (apply)
            apply(std::nullopt);
        return;
    }
    const bool settled = focus && *focus == next;
    focus = next;
    if (apply)
        apply(focus);
    // Nothing left to ease: the next pointer move starts the clock again.
    if (settled && next.presence == target)
        stopLink();
}

} // namespace morvick
