#pragma once

#include "foundation/Geometry.h"
#include "model/DockPreferences.h"

#include <optional>

namespace morvick {

// Where the dock's tooltip label stands: beside its tile on the side away from
// the screen edge, `clearance` points off the tile's resting frame, moved out
// and along with the tile as the magnification wave grows and shifts it. All
// rectangles in screen coordinates (y up). Pure.
namespace DockTooltipGeometry {

// What the label riding a magnified tile knows of its magnifier.
struct Follow {
    double fittingScale = 1;
    double span = 0;        // the tile's resting length along the dock
    bool enabled = false;   // magnification may run
    double maximum = 1;     // the peak scale
    double growthLimit = 0; // the most extra length of the wave
};

// The label's frame for a tile resting at `anchor`, the wave giving the tile
// `scale` and moving it `offset` points along the dock; origins on whole points.
Rect labelFrame(const Rect& anchor, double clearance, Size label, DockPosition position,
                const std::optional<Follow>& follow, double offset, double scale);
// Everything the label can reach while its tile magnifies, around the resting
// label frame `resting`.
Rect room(const Rect& resting, DockPosition position, const std::optional<Follow>& follow);
// The panel's frame: across the dock the room's extent, along it both the
// room and the parent window, on whole points.
Rect panelFrame(const Rect& room, const Rect& parent, DockPosition position);
// The label's corner radius: half its height, at most 16.
double cornerRadius(double labelHeight);

} // namespace DockTooltipGeometry

} // namespace morvick
