/*
 * Computes the HUD's frame by centring it along the dock's side, then clamping it into the screen
 * and rounding its origin.
 */
#include "system/audio_display/DockHUDAnchor.h"

#include "model/DockPreferences.h"

#include <algorithm>
#include <cmath>

namespace morvick {

Rect DockHUDAnchor::frame(double w, double h, double gap) const
{
    const Rect reference = dock.value_or(screen);
    double x = 0;
    double y = 0;
    switch (position) {
    case DockPosition::bottom:
        x = reference.midX() - w / 2;
        // Y grows upward: without a dock, a screen starting at 0 and a gap of 10 give 34.
        y = dock ? dock->maxY() + gap : screen.minY() + 24 + gap;
        break;
    case DockPosition::top:
        x = reference.midX() - w / 2;
        y = dock ? dock->minY() - gap - h : screen.maxY() - 24 - gap - h;
        break;
    case DockPosition::left:
        x = dock ? dock->maxX() + gap : screen.minX() + 24 + gap;
        y = reference.midY() - h / 2;
        break;
    case DockPosition::right:
        x = dock ? dock->minX() - gap - w : screen.maxX() - 24 - gap - w;
        y = reference.midY() - h / 2;
        break;
    }
    // Lower bounds first, so a HUD that does not fit keeps its far edge in.
    x = std::max(x, screen.minX() + 8);
    y = std::max(y, screen.minY() + 8);
    // On a screen from 0 to 300, a width of 320 first gives 8, then −28, which leaves the right
    // edge at 292.
    x = std::min(x, screen.maxX() - w - 8);
    y = std::min(y, screen.maxY() - h - 8);
    return Rect{std::round(x), std::round(y), w, h};
}

} // namespace morvick
