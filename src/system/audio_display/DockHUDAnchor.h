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
};

} // namespace morvick
