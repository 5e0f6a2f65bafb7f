#pragma once

#include "model/DockPreferences.h"

#include <QRectF>

class QPainter;

namespace morvick {

// The surface behind a widget tile. The desktop here has no live glass or
// blur behind windows, so the closest honest surface is drawn: the dock's
// widget tile fill with a hairline edge. Tile snapshots leave it out (a
// face painted with `omitsGlass`) and the live surface goes behind them.
namespace DockWidgetGlass {

inline constexpr double defaultRadius = 16;

// Half the shorter side for a capsule; otherwise `fixedRadius`, smaller in
// proportion while the box is shorter than its resting height.
double cornerRadius(const QRectF& box, double fixedRadius, double layoutHeight, bool capsule);

struct Look {
    DockSurfaceStyle style = DockSurfaceStyle::system;
    bool dark = false;
    bool reduceTransparency = false;
};
void paint(QPainter& painter, const QRectF& box, double radius, const Look& look);

} // namespace DockWidgetGlass

} // namespace morvick
