/*
 * Computes where a slide stands at a given moment. make() fixes the end points and the duration
 * from the content's present place, and translationAt() maps elapsed seconds to a point through
 * valueAt(), which solves the timing curve numerically.
 */
#include "dock/window/DockSlideCurve.h"

#include <algorithm>
#include <cmath>

namespace morvick {

namespace {

double bezier(double t, double p1, double p2)
{
    const double u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

double bezierSlope(double t, double p1, double p2)
{
    const double u = 1 - t;
    return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
}

} // namespace

double DockTimingCurve::valueAt(double timeFraction) const
{
    // Written as a negation so that NaN also gives 0.
    if (!(timeFraction > 0))
        return 0;
    if (timeFraction >= 1)
        return 1;
    // Find the curve parameter whose x is the time fraction: a few Newton steps,
    // then bisection where the slope is too flat to trust.
    double t = timeFraction;
    for (int i = 0; i < 8; ++i) {
        const double error = bezier(t, x1, x2) - timeFraction;
        if (std::abs(error) < 1e-9)
            return bezier(t, y1, y2);
        const double slope = bezierSlope(t, x1, x2);
        if (std::abs(slope) < 1e-6)
            break;
        t -= error / slope;
        if (t < 0 || t > 1)
            break;
    }
    // Bisection over the whole span works because x rises with t when x1 and x2 lie within 0…1.
    double lo = 0;
    double hi = 1;
    t = timeFraction;
    for (int i = 0; i < 60; ++i) {
        const double x = bezier(t, x1, x2);
        if (std::abs(x - timeFraction) < 1e-9)
            break;
        (x < timeFraction ? lo : hi) = t;
        t = (lo + hi) / 2;
    }
    return bezier(t, y1, y2);
}

DockSlideCurve DockSlideCurve::make(std::optional<Point> current, bool hidden, Point hiddenOffset)
{
    const Point target = hidden ? hiddenOffset : Point{};
    const Point start = current ? *current : (hidden ? Point{} : hiddenOffset);
    // The floor of 1 keeps the division below defined for a zero offset.
    const double full = std::max(std::hypot(hiddenOffset.x, hiddenOffset.y), 1.0);
    // With an offset of 100, a hide resumed at 60 has 0.4 left and takes 0.14 s; resumed at 90 it
    // would take 0.035 s and is raised to 0.05.
    const double fraction = std::min(std::hypot(target.x - start.x, target.y - start.y) / full, 1.0);
    return DockSlideCurve{
        start,
        target,
        std::max(minimumDuration, fraction * fullDuration),
        hidden ? hidingTiming : showingTiming,
        !hidden,
    };
}

Point DockSlideCurve::translationAt(double elapsed) const
{
    const double progress = timing.valueAt(duration > 0 ? elapsed / duration : 1.0);
    return {from.x + (to.x - from.x) * progress, from.y + (to.y - from.y) * progress};
}

} // namespace morvick
