/*
 * Holds how far the dock's shelf is stretched and runs its timed changes. setExpansion() stores
 * the target at once, and advance(), called with each frame's time, moves the drawn value towards
 * it. shownExpansion() chooses between the two, and stretched() turns it into a rectangle.
 */
#include "dock/interaction/DockShelfStretch.h"

#include <algorithm>

namespace morvick {

DockShelfStretch::Material DockShelfStretch::material(DockSurfaceStyle style, bool dark, bool reduceTransparency)
{
    switch (style) {
    case DockSurfaceStyle::system:
        if (reduceTransparency)
            return {MaterialKind::solid, dark ? 0x2C2F35u : 0xF2F4F7u};
        return {MaterialKind::blur, 0};
    case DockSurfaceStyle::standard: return {MaterialKind::solid, dark ? 0x262628u : 0xE9E9EBu};
    case DockSurfaceStyle::tonal: return {MaterialKind::solid, dark ? 0x29251Fu : 0xEEE6D8u};
    case DockSurfaceStyle::contrast: return {MaterialKind::solid, dark ? 0x0B0B0Cu : 0xFFFFFFu};
    }
    return {MaterialKind::blur, 0};
}

QEasingCurve DockShelfStretch::clearingCurve()
{
    // Asked every frame: built once.
    static const QEasingCurve curve = [] {
        QEasingCurve made(QEasingCurve::BezierSpline);
        // Both control points lie early in time and near full progress, so the motion starts fast
        // and settles slowly.
        made.addCubicBezierSegment(QPointF(0.2, 0.9), QPointF(0.25, 1.0), QPointF(1, 1));
        return made;
    }();
    return curve;
}

void DockShelfStretch::setVertical(bool vertical)
{
    if (vertical == m_vertical)
        return;
    m_vertical = vertical;
    if (changed)
        changed();
}

double DockShelfStretch::shownExpansion() const { return m_animation ? m_animation->shown : m_expansion; }

void DockShelfStretch::setExpansion(double expansion, double duration)
{
    const double before = shownExpansion();
    if (duration > 0 && expansion != m_expansion) {
        // Starts from the value drawn now, so a new target in mid-run causes no jump. The start
        // time stays unset until the first advance().
        m_animation = Animation{before, duration, std::nullopt, before};
        m_expansion = expansion;
        return; // the first frame moves it
    }
    // Repeating the target of a running animation passes this test and ends the run at once,
    // whatever the duration.
    if (expansion == m_expansion && !m_animation)
        return;
    m_expansion = expansion;
    m_animation.reset();
    if (shownExpansion() != before && changed)
        changed();
}

void DockShelfStretch::advance(double timestamp)
{
    if (!m_animation)
        return;
    Animation& animation = *m_animation;
    if (!animation.start)
        animation.start = timestamp;
    const double t = std::clamp((timestamp - *animation.start) / animation.duration, 0.0, 1.0);
    // Copied before the reset below, which destroys the object that animation refers to. After the
    // reset shownExpansion() returns m_expansion, so the run ends exactly on its target.
    const double before = animation.shown;
    if (t >= 1) {
        m_animation.reset();
    } else {
        const double progress = clearingCurve().valueForProgress(t);
        animation.shown = animation.from + (m_expansion - animation.from) * progress;
    }
    if (shownExpansion() != before && changed)
        changed();
}

QRectF DockShelfStretch::stretched(const QRectF& bounds) const
{
    // An expansion of 30 turns a 400 wide horizontal shelf into 430, starting 15 further left.
    const double grow = shownExpansion() / 2;
    return m_vertical ? bounds.adjusted(0, -grow, 0, grow) : bounds.adjusted(-grow, 0, grow, 0);
}

} // namespace morvick
