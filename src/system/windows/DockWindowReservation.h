#pragma once

#include "foundation/Geometry.h"

#include <cmath>
#include <optional>
#include <span>

namespace morvick {

enum class DockPosition;

// One screen's dock strip as other applications' windows must see it. Every
// rectangle is in window-server coordinates: origin at the top left of the
// primary screen, y growing downwards.
struct DockWindowReservation {
    Rect screen;           // the screen's whole frame
    Rect available;        // the usable area less the dock's strip
    DockPosition position{}; // the edge the dock occupies
    double thickness = 0;  // depth of the strip from the screen edge, points

    bool operator==(const DockWindowReservation&) const = default;

    // The reservation whose screen holds the largest part of the frame (the
    // earlier one on a tie); none when no screen overlaps it.
    static std::optional<DockWindowReservation> forDockFrame(std::span<const DockWindowReservation> reservations,
                                                             const Rect& frame);

    // Where a window must end so it stays clear of the strip, or none when it is
    // to be left alone.
    std::optional<Rect> fittedFrame(const Rect& window) const;
};

// Two window frames name the same place when every edge and side differs by
// at most a point (accessibility and the window server round differently).
inline bool framesMatch(const Rect& a, const Rect& b)
{
    return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1 && std::abs(a.width - b.width) <= 1
           && std::abs(a.height - b.height) <= 1;
}

} // namespace morvick
