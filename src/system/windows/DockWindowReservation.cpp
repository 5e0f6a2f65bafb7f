/*
 * Chooses the reservation that belongs to a dock's frame and trims other windows so they end where
 * the dock's strip begins. Only the edge on the dock's side moves; the opposite edge stays, so a
 * window shrinks rather than shifts. An empty result means there is nothing to choose or to
 * change.
 */
#include "system/windows/DockWindowReservation.h"

#include "model/DockPreferences.h"

namespace morvick {

namespace {

// Smaller windows, and screens with less room, are not worth fitting.
constexpr double minimumWidth = 160;
constexpr double minimumHeight = 120;
// Edges within a point of each other count as touching.
constexpr double tolerance = 1;

} // namespace

std::optional<DockWindowReservation>
DockWindowReservation::forDockFrame(std::span<const DockWindowReservation> reservations, const Rect& frame)
{
    if (reservations.empty())
        return std::nullopt;
    const DockWindowReservation* best = &reservations.front();
    double bestArea = best->screen.intersected(frame).area();
    for (const auto& candidate : reservations.subspan(1)) {
        const double area = candidate.screen.intersected(frame).area();
        if (area > bestArea) {
            best = &candidate;
            bestArea = area;
        }
    }
    if (!(bestArea > 0))
        return std::nullopt;
    return *best;
}

std::optional<Rect> DockWindowReservation::fittedFrame(const Rect& window) const
{
    const Rect& a = available;
    const Rect& s = screen;
    // Written so that a non-number counts as too small.
    if (!(a.width >= minimumWidth && a.height >= minimumHeight) || !window.intersects(s))
        return std::nullopt;

    Rect fitted = window;
    switch (position) {
    case DockPosition::left:
        // The window must reach more than a point into the strip, extend past it, and not start
        // beyond the screen's edge. With the usable area starting at x 80, a window at x 20 and
        // 600 wide becomes x 80 and 540 wide.
        if (!(window.minX() < a.minX() - tolerance && a.minX() < window.maxX() &&
              window.minX() >= s.minX() - tolerance))
            return std::nullopt;
        fitted.x = a.minX();
        fitted.width = window.maxX() - a.minX();
        break;
    case DockPosition::right:
        if (!(window.maxX() > a.maxX() + tolerance && a.maxX() > window.minX() &&
              window.maxX() <= s.maxX() + tolerance))
            return std::nullopt;
        fitted.width = a.maxX() - window.minX();
        break;
    case DockPosition::top:
        if (!(window.minY() < a.minY() - tolerance && a.minY() < window.maxY() &&
              window.minY() >= s.minY() - tolerance))
            return std::nullopt;
        fitted.y = a.minY();
        fitted.height = window.maxY() - a.minY();
        break;
    case DockPosition::bottom:
        if (!(window.maxY() > a.maxY() + tolerance && a.maxY() > window.minY() &&
              window.maxY() <= s.maxY() + tolerance))
            return std::nullopt;
        fitted.height = a.maxY() - window.minY();
        break;
    }
    // A window 200 wide that loses 60 to the strip would be 140, under the minimum, and is left
    // alone.
    if (!(fitted.width >= minimumWidth && fitted.height >= minimumHeight))
        return std::nullopt;
    return fitted;
}

} // namespace morvick
