#pragma once

#include "foundation/Geometry.h"
#include "model/DockPreferences.h"

#include <QMarginsF>
#include <QRectF>
#include <optional>

namespace morvick {

// Small sizes the dock's tiles are drawn with. Pure.
namespace DockTileMetrics {

// Insets by which a card anchor grows to cover its magnified tile.
struct Reach {
    double top = 0, leading = 0, bottom = 0, trailing = 0;
    bool operator==(const Reach&) const = default;
};
// s: magnification scale; growthLimit: the magnifier's; cross and length: the
// tile's extents across and along the dock. Zero while magnification is off.
Reach cardReach(bool magnification, double scale, double growthLimit, double cross, double length,
                DockPosition position);

// The notification badge for an icon of side s.
struct Badge {
    double fontSize = 0;
    double margin = 0;   // inner margin on either side of the label
    double minimum = 0;  // minimum width and height
};
Badge badge(double iconSize);
// How far the live badge moves towards the trailing side and up.
double badgeShift(double zoom);

// Side of the running dot in points: always whole pixels, about 4 points.
double runningDotSide(double displayScale);
// White level of the dot's grey.
double runningDotWhite(bool dark);

// Pixel side of an icon bitmap: the smallest power of two covering the drawn
// side (times the render zoom while magnified), never below 16.
int iconBitmapSide(double boundsWidth, double boundsHeight, double backingScale, bool magnified, double renderZoom);
// An icon side snapped to whole device pixels.
double snappedIconSide(double size, double displayScale);
// Tooltip clearance above a tile drawn at `scale`.
double tooltipClearance(double scale, double size);

// The clipping shape of an application tile: the rectangle grown by the
// insets, all scaled by the tile's enlargement over its resting height.
struct Viewport {
    QRectF rect;
    double cornerRadius = 16;
};
Viewport tileViewport(const QRectF& rect, const QMarginsF& insets, double restingHeight);
// The scale a widget face magnified by `ratio` (its height over its resting
// height) is laid out at: 1 up to 1.001, else the smallest power of 1.1 not
// below it. The rest is a plain scale of at most 1.
double widgetRenderScale(double ratio);
// Whether `inner` lies wholly inside the rectangle `rounded` with corners of
// `radius` (an empty `inner` does).
bool roundedRectContains(const QRectF& rounded, double radius, const QRectF& inner);
// The viewport insets (left, top, right, bottom) of an icon or widget face.
QMarginsF viewportInsets(bool widget, double iconSize, DockPosition position);

// The rectangle (screen coordinates, y up) a window minimises into: the tile
// without the icon margin on the side of the screen edge, or for a widget a
// square of four fifths of the icon near the widget's leading end.
Rect minimizerTarget(const Rect& tileFrame, bool widget, double iconSize, DockPosition position);

// The launch bounce: three hops away from the screen edge, falling, as a
// fraction of the amplitude at `elapsed` seconds; 0 before and after.
inline constexpr double launchBounceDuration = 1.23;
double launchBounce(double elapsed);

} // namespace DockTileMetrics

} // namespace morvick
