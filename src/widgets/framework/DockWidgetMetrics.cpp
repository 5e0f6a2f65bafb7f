/*
 * Turns an icon size and zoom into the sizing context of a tile, then maps design lengths through
 * it. Zoom is divided out first and multiplied back after rounding, so proportions stay the same
 * while the tile magnifies.
 */
#include "widgets/framework/DockWidgetMetrics.h"

#include <algorithm>
#include <cmath>

namespace morvick {

double DockWidgetMetrics::textScaleFor(const std::optional<QString>& bundleIdentifier)
{
    return bundleIdentifier == QStringLiteral("com.spotify.client") ? 1.0 : generalTextScale;
}

DockWidgetMetrics DockWidgetMetrics::forTile(double iconSize, double zoom, double displayScale,
    const std::optional<QString>& bundleIdentifier, bool inCard)
{
    DockWidgetMetrics metrics;
    const double z = std::isfinite(zoom) && zoom > 0 ? zoom : 1;
    // An icon of 90 at zoom 1.5 rests at 60, which gives scale 1.
    metrics.scale = iconSize / z / designIconSize;
    metrics.displayScale = std::isfinite(displayScale) ? std::max(displayScale, 1.0) : 1.0;
    metrics.textScale = textScaleFor(bundleIdentifier);
    metrics.isLive = !inCard;
    metrics.zoom = z;
    return metrics;
}

double DockWidgetMetrics::pixelScale() const
{
    return std::isfinite(displayScale) && displayScale > 1 ? displayScale : 1;
}

double DockWidgetMetrics::rounded(double value) const
{
    const double p = pixelScale();
    return std::round(value * p) / p; // halves away from zero
}

double DockWidgetMetrics::scaled(double length) const
{
    return rounded(length * scale) * zoom;
}

double DockWidgetMetrics::textSize(double value) const
{
    // At scale 0.5, 12 × 1.16 × 0.5 = 6.96 rounds to 7 at pixel scale 1, below the floor 9 × 1.16
    // = 10.44, which wins.
    return std::max(rounded(value * textScale * scale), minimumTextSize * textScale) * zoom;
}

double DockWidgetMetrics::baseFontSize() const
{
    if (isLive)
        return rounded(15 * scale) * zoom;
    return textSize(15);
}

} // namespace morvick
