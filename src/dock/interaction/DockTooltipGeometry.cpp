/*
 * Computes the tooltip label's frame, the space it may need while its tile magnifies, and the
 * panel that holds that space. The results feed one another: the resting frame from labelFrame()
 * goes into room(), whose result goes into panelFrame(). Nothing is stored between calls.
 */
#include "dock/interaction/DockTooltipGeometry.h"

#include <algorithm>
#include <cmath>

namespace morvick::DockTooltipGeometry {

namespace {

// Halves away from zero, as the label's origin is placed.
double whole(double value) { return std::round(value); }

// Rounds outwards so that nothing is cut off: an extent from 10.4 to 30.4 becomes 10 to 31.
Rect integral(const Rect& r)
{
    const double left = std::floor(r.minX()), bottom = std::floor(r.minY());
    return Rect{left, bottom, std::ceil(r.maxX()) - left, std::ceil(r.maxY()) - bottom};
}

} // namespace

Rect labelFrame(const Rect& anchor, double clearance, Size label, DockPosition position,
                const std::optional<Follow>& follow, double offset, double scale)
{
    Rect a = anchor;
    double c = clearance;
    if (follow) {
        const double fit = follow->fittingScale;
        // The label moves out by the tile's growth: a span of 64 at scale 1.5 and fit 1 adds 32
        // points.
        c += (scale - 1) * follow->span * fit;
        if (isVertical(position))
            a.y -= offset * fit;
        else
            a.x += offset * fit;
    }
    const double w = label.width, h = label.height;
    Point origin;
    switch (position) {
    case DockPosition::left: origin = {a.maxX() + c, a.midY() - h / 2}; break;
    case DockPosition::bottom: origin = {a.midX() - w / 2, a.maxY() + c}; break;
    case DockPosition::right: origin = {a.minX() - c - w, a.midY() - h / 2}; break;
    case DockPosition::top: origin = {a.midX() - w / 2, a.minY() - c - h}; break;
    }
    // Only the origin is rounded; the label keeps its exact size.
    return Rect{whole(origin.x), whole(origin.y), w, h};
}

Rect room(const Rect& r, DockPosition position, const std::optional<Follow>& follow)
{
    if (!follow || !follow->enabled)
        return r;
    const double fit = follow->fittingScale;
    // A maximum below 1 counts as no growth. Span 64, maximum 2 and fit 1 give 68 points, added
    // only on the side away from the screen edge.
    const double across = std::max(follow->maximum - 1, 0.0) * follow->span * fit + 4;
    // Half the growth limit goes to each end, so a limit of 100 at fit 1 gives 54 points either
    // way.
    const double along = follow->growthLimit * 0.5 * fit + 4;
    switch (position) {
    case DockPosition::left: return Rect{r.minX(), r.minY() - along, r.width + across, r.height + 2 * along};
    case DockPosition::bottom: return Rect{r.minX() - along, r.minY(), r.width + 2 * along, r.height + across};
    case DockPosition::right:
        return Rect{r.minX() - across, r.minY() - along, r.width + across, r.height + 2 * along};
    case DockPosition::top: return Rect{r.minX() - along, r.minY() - across, r.width + 2 * along, r.height + across};
    }
    return r;
}

Rect panelFrame(const Rect& room, const Rect& parent, DockPosition position)
{
    if (isVertical(position)) {
        // Along the dock the panel spans the union of room and parent, so it covers both even when
        // one reaches past the other.
        const double y = std::min(room.minY(), parent.minY());
        return integral(Rect{room.minX(), y, room.width, std::max(room.maxY(), parent.maxY()) - y});
    }
    const double x = std::min(room.minX(), parent.minX());
    return integral(Rect{x, room.minY(), std::max(room.maxX(), parent.maxX()) - x, room.height});
}

double cornerRadius(double labelHeight) { return std::min(16.0, labelHeight * 0.5); }

} // namespace morvick::DockTooltipGeometry
