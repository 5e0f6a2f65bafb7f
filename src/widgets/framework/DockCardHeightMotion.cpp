#include "widgets/framework/DockCardHeightMotion.h"

#include <cmath>

namespace morvick {

DockCardHeightMotion::Step DockCardHeightMotion::step(double now) const
{
    const double omega = frequency;
    const double x0 = start - target;
    const double t = std::max(now - began, 0.0);
    // The exact solution of x'' = -2ωx' - ω²x with x(0) = x0, x'(0) = velocity.
    const double b = x0 * omega + velocity;
    const double a = x0 + b * t;
    const double e = std::exp(-omega * t);
    Step result;
    result.height = target + a * e;
    result.velocity = (b - a * omega) * e;
    result.done
        = (std::abs(result.height - target) < settleDistance && std::abs(result.velocity) < settleSpeed)
        || t > longestMotion;
    return result;
}

} // namespace morvick
