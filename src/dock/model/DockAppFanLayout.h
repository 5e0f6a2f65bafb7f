#pragma once

#include "foundation/Geometry.h"
#include "model/DockPreferences.h"

#include <QList>

namespace morvick::DockAppFanLayout {

// One member of an open app-folder fan: its offset from the tile's centre in
// points (y up, as in screen coordinates) and whether its label goes on the
// leading (left) side of its icon.
struct Item {
    Point center;
    bool labelLeading = false;
    bool operator==(const Item&) const = default;
};

// Offsets for `count` members of a folder whose tile sits at `tile` on
// `screen` (both bottom-left screen coordinates), the dock at `position`.
QList<Item> compute(int count, DockPosition position, const Rect& tile, const Rect& screen);

} // namespace morvick::DockAppFanLayout
