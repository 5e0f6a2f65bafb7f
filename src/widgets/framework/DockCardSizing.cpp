/*
 * Limits and rounds card sizes, and animates a card's height one clock frame at a time. resize()
 * sets up a motion and starts the clock; frame() steps the motion and hands each size to applySize
 * until the motion is done. A motion and its target are set and cleared together. A motion that
 * does not continue a running one gets its start time from its first frame.
 */
#include "widgets/framework/DockCardSizing.h"

#include <cmath>

namespace morvick {

double DockCardSizing::maximumHeight(std::optional<double> usableScreenHeight)
{
    if (!usableScreenHeight || !std::isfinite(*usableScreenHeight))
        return defaultMaximumHeight;
    // A usable height of 900 gives 760, while 400 would give 260 and is raised to 320.
    return std::max(*usableScreenHeight - screenMargin, smallestMaximumHeight);
}

bool DockCardSizing::overflows(double fittingHeight, double maximumHeight)
{
    return fittingHeight > maximumHeight;
}

bool DockCardSizing::isUsable(const Size& size)
{
    return std::isfinite(size.width) && std::isfinite(size.height) && size.width > 0 && size.height > 0;
}

double DockCardSizing::snapped(double value, double backingScale)
{
    const double s = backingScale > 0 && std::isfinite(backingScale) ? backingScale : fallbackBackingScale;
    // At scale 2, 100.3 becomes 200.6 pixels, rounds to 201 and returns 100.5.
    return std::round(value * s) / s; // std::round takes halves away from zero
}

DockCardResizer::DockCardResizer(std::unique_ptr<FrameClock> clock, QObject* parent)
    : QObject(parent)
    , m_clock(std::move(clock))
{
    m_clock->setPreferredFrameRate(DockCardSizing::minimumFrameRate, DockCardSizing::maximumFrameRate);
    connect(m_clock.get(), &FrameClock::frame, this, &DockCardResizer::frame);
}

DockCardResizer::~DockCardResizer() = default;

void DockCardResizer::reset()
{
    m_clock->stop();
    m_motion.reset();
    m_target.reset();
    m_beganPending = false;
    m_lastFrame.reset();
}

void DockCardResizer::applyNow(const Size& size)
{
    reset();
    if (applySize)
        applySize(size);
}

void DockCardResizer::resize(const Size& wanted, bool animated)
{
    using namespace DockCardSizing;
    if (!isUsable(wanted) || !currentSize)
        return;
    const Size current = currentSize();
    const double dh = std::abs(wanted.height - current.height);
    const double dw = std::abs(wanted.width - current.width);
    if (dh <= resizeThreshold && dw <= resizeThreshold) {
        // Already there: a motion still heading elsewhere (content that shrank
        // for a moment and grew back) stops where the card stands.
        if (m_motion)
            applyNow(wanted);
        return;
    }
    if (m_target && *m_target == wanted)
        return; // the running motion already heads there
    // The speed of the running motion, now (the last frame's time).
    double carried = 0;
    // A motion still waiting for its first frame has no start time, so no speed can be read from
    // it.
    if (m_motion && m_lastFrame && !m_beganPending)
        carried = m_motion->step(*m_lastFrame).velocity;
    if (!animated || dh <= resizeThreshold) {
        applyNow(wanted);
        return;
    }
    const double c = current.height;
    const double d = wanted.height - c;
    // Sent with the old height, since only the height is animated; later frames repeat the new
    // width.
    if (dw > resizeThreshold && applySize)
        applySize({ wanted.width, c });
    DockCardHeightMotion motion;
    motion.start = c;
    motion.target = wanted.height;
    motion.frequency = springFrequency;
    // Only speed towards the new target is kept, and no more than 24 times the distance. For a
    // distance of 100, a speed of 3000 becomes 2400, and -500 becomes 0.
    motion.velocity = carried * d > 0
        ? std::copysign(std::min(std::abs(carried), velocityCapFactor * std::abs(d)), d)
        : 0;
    // A motion under way goes on from its last frame; a new one from its first.
    const bool running = m_motion.has_value() && m_lastFrame.has_value() && !m_beganPending;
    // The 0 is only a placeholder: frame() overwrites it while m_beganPending is set.
    motion.began = running ? *m_lastFrame : 0;
    m_beganPending = !running;
    m_motion = motion;
    m_target = wanted;
    m_clock->start();
}

void DockCardResizer::frame(double timestamp)
{
    // A frame that arrives with nothing to animate stops the clock.
    if (!m_motion || !m_target) {
        reset();
        return;
    }
    if (m_beganPending) {
        m_motion->began = timestamp;
        m_beganPending = false;
    }
    m_lastFrame = timestamp;
    const DockCardHeightMotion::Step step = m_motion->step(timestamp);
    if (step.done) {
        applyNow(*m_target);
        return;
    }
    const double scale = backingScale ? backingScale() : DockCardSizing::fallbackBackingScale;
    if (applySize)
        applySize({ m_target->width, DockCardSizing::snapped(step.height, scale) });
}

} // namespace morvick
