/*
 * Works out the sizes, distances and pixel resolutions that dock tiles are drawn and animated
 * with. The functions depend on their arguments alone, share no state and can be called in any
 * order. Those that take a DockPosition work out their values for the screen edge the dock sits
 * on.
 */
#include "dock/view/DockTileMetrics.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace morvick::DockTileMetrics {

Reach cardReach(bool magnification, double scale, double growthLimit, double cross, double length,
                DockPosition position)
{
    if (!magnification)
        return {};
    const double m = std::max(scale - 1, 0.0);
    // Across the dock a tile grows away from the screen edge only, so that side takes the full
    // growth and the edge side gets 0. Along the dock, growth is split between both ends. With
    // cross 60, length 80, scale 1.5 and growthLimit 40, perpendicular is 30 + 8 = 38 and along is
    // 20 + 20 + 8 = 48.
    const double perpendicular = cross * m + 8;
    const double along = m * length * 0.5 + growthLimit * 0.5 + 8;
    switch (position) {
    case DockPosition::bottom: return {perpendicular, along, 0, along};
    case DockPosition::right: return {along, perpendicular, along, 0};
    case DockPosition::top: return {0, along, perpendicular, along};
    case DockPosition::left: return {along, 0, along, perpendicular};
    }
    return {};
}

Badge badge(double iconSize)
{
    // Each value scales with the icon down to a floor: an icon size of 60 gives 12.6, 4.8 and
    // 21.6, while at 40 all three floors apply and give 9, 4 and 16.
    return {std::max(0.21 * iconSize, 9.0), std::max(0.08 * iconSize, 4.0), std::max(0.36 * iconSize, 16.0)};
}

double badgeShift(double zoom) { return 2 * zoom; }

double widgetRenderScale(double ratio)
{
    // Written as a negation so that NaN also gives 1.
    if (!(ratio > 1.001))
        return 1;
    // Rounds up to the next power of 1.1, so nearby ratios share one scale and the result is never
    // coarser than asked: 1.15 gives 1.21. The 1e-9 stops rounding error from pushing a ratio that
    // is already a power, such as 1.21, one step further.
    return std::pow(1.1, std::ceil(std::log(ratio) / std::log(1.1) - 1e-9));
}

bool roundedRectContains(const QRectF& rounded, double radius, const QRectF& inner)
{
    if (inner.isEmpty())
        return true;
    if (!rounded.contains(inner))
        return false;
    // The shape is convex: it holds the rectangle when it holds its corners.
    const double r = std::clamp(radius, 0.0, std::min(rounded.width(), rounded.height()) / 2);
    // The corners of core are the centres of the rounding circles; dx and dy are how far a point
    // lies outside core, 0 within it. For a radius of 20, a point 5 in from both sides has dx = dy
    // = 15, and 450 > 400 puts it outside; at 6 in, 392 fits.
    const QRectF core = rounded.adjusted(r, r, -r, -r);
    for (const QPointF corner : {inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight()}) {
        const double dx = std::max({core.left() - corner.x(), 0.0, corner.x() - core.right()});
        const double dy = std::max({core.top() - corner.y(), 0.0, corner.y() - core.bottom()});
        if (dx * dx + dy * dy > r * r)
            return false;
    }
    return true;
}

double runningDotSide(double displayScale)
{
    // The side is a whole number of device pixels, at least one: a scale of 1.3 rounds 5.2 to 5
    // pixels, about 3.85 points. The divisor's floor of 1 keeps a zero scale from dividing by
    // zero.
    const double pixels = std::round(4 * displayScale);
    return std::max(pixels, 1.0) / std::max(displayScale, 1.0);
}

double runningDotWhite(bool dark) { return dark ? 0.86 : 0.2; }

int iconBitmapSide(double boundsWidth, double boundsHeight, double backingScale, bool magnified, double renderZoom)
{
    double side = std::max(boundsWidth, boundsHeight) * backingScale;
    if (magnified && renderZoom >= 1)
        side *= renderZoom;
    // Rounding up to a power of two, at least 16, lets nearby sizes share one bitmap side. Bounds
    // of 60 at backing scale 2 and zoom 1.5 need 180 pixels and get 256.
    return int(std::exp2(std::ceil(std::log2(std::max(side, 16.0)))));
}

double snappedIconSide(double size, double displayScale)
{
    if (!(displayScale > 0))
        return size;
    // Lands on whole device pixels: 60.3 at scale 2 is 120.6, rounded to 121, so 60.5.
    return std::round(size * displayScale) / displayScale;
}

double tooltipClearance(double scale, double size) { return (scale - 1) * size + 24; }

Viewport tileViewport(const QRectF& rect, const QMarginsF& insets, double restingHeight)
{
    double s = 1;
    // The insets and the 16 grow with the tile but never fall below their resting size: a height
    // of 90 over a resting 60 gives s = 1.5, and so 24.
    if (restingHeight > 0)
        s = std::max(rect.height() / restingHeight, 1.0);
    const QRectF grown(rect.x() - s * insets.left(), rect.y() - s * insets.top(),
                       rect.width() + s * (insets.left() + insets.right()),
                       rect.height() + s * (insets.top() + insets.bottom()));
    return {grown, 16 * s};
}

QMarginsF viewportInsets(bool widget, double u, DockPosition position)
{
    // QMarginsF is (left, top, right, bottom); leading is left here.
    if (!widget) {
        if (isVertical(position))
            return {u, 0.1 * u, u, 0.1 * u};
        return {0.1 * u, u, 0.1 * u, u};
    }
    // Negative insets pull the viewport inside the tile: 8 on the screen-edge side, and on
    // vertical docks 4 more at top and bottom.
    switch (position) {
    case DockPosition::left: return {-8, -4, 0, -4};
    case DockPosition::bottom: return {0, 0, 0, -8};
    case DockPosition::right: return {0, -4, -8, -4};
    case DockPosition::top: return {0, -8, 0, 0};
    }
    return {};
}

Rect minimizerTarget(const Rect& frame, bool widget, double u, DockPosition position)
{
    constexpr double margin = 8;
    // The margin comes off the low-y end for bottom, the high-y end for top, and the outer side
    // for left and right. The floor of 1 keeps the target from vanishing in a frame thinner than
    // the margin.
    if (!widget) {
        switch (position) {
        case DockPosition::bottom: return {frame.x, frame.y + margin, frame.width, std::max(frame.height - margin, 1.0)};
        case DockPosition::top: return {frame.x, frame.y, frame.width, std::max(frame.height - margin, 1.0)};
        case DockPosition::left: return {frame.x + margin, frame.y, std::max(frame.width - margin, 1.0), frame.height};
        case DockPosition::right: return {frame.x, frame.y, std::max(frame.width - margin, 1.0), frame.height};
        }
    }
    // A widget's target is a square near its leading end, not the whole tile. At u = 60 it is 48
    // wide, 10 in from that end, and (60 - 48) / 2 = 6 beyond the margin on a horizontal dock.
    const double s = 48 * u / 60;
    const double lead = 10 * u / 60;
    switch (position) {
    case DockPosition::bottom: return {frame.x + lead, frame.y + margin + (u - s) / 2, s, s};
    case DockPosition::top: return {frame.x + lead, frame.maxY() - margin - (u - s) / 2 - s, s, s};
    // Vertical widget tiles run across the dock; their leading end is the
    // one at the screen edge.
    case DockPosition::left: return {frame.x + margin + lead, frame.midY() - s / 2, s, s};
    case DockPosition::right: return {frame.maxX() - margin - lead - s, frame.midY() - s / 2, s, s};
    }
    return frame;
}

double launchBounce(double elapsed)
{
    // (peak, seconds) of each segment; cubic easing between the keyframes.
    constexpr std::pair<double, double> segments[] = {{0.55, 0.25}, {0, 0.23}, {0.32, 0.21},
                                                      {0, 0.20},    {0.15, 0.17}, {0, 0.17}};
    if (!(elapsed > 0) || elapsed >= launchBounceDuration)
        return 0;
    double start = 0, from = 0;
    for (const auto& [peak, duration] : segments) {
        if (elapsed <= start + duration) {
            const double t = (elapsed - start) / duration;
            // Eases from the previous keyframe with zero slope at both ends, so segments join
            // without a jolt. At 0.125 s, t is 0.5 and the height 0.275, half of the first peak.
            return from + (peak - from) * t * t * (3 - 2 * t);
        }
        start += duration;
        from = peak;
    }
    return 0;
}

} // namespace morvick::DockTileMetrics
