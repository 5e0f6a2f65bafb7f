#pragma once

#include "foundation/Geometry.h"

#include <optional>

namespace morvick {

enum class DockPosition;

// Where the status HUD stands beside a dock (screen coordinates).
struct DockHUDAnchor {
    Rect screen;              // the screen's own visible frame
    std::optional<Rect> dock; // the dock surface on screen, while it is shown
    DockPosition position{};
    bool operator==(const DockHUDAnchor&) const = default;

    // The HUD's frame of `width` by `height`, `gap` points off the dock (or
    // off the screen's edge when the dock is not known), kept 8 points inside
    // the screen and on whole points.
    Rect frame(double width, double height, double gap) const;
};

} // namespace morvick
