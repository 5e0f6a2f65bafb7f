#pragma once

#include <QString>
#include <optional>

namespace morvick {

// A widget tile's sizing context. Widget bodies are designed for a 60-point
// icon; every length and text size goes through these and lands on a device
// pixel before the tile's zoom is applied.
struct DockWidgetMetrics {
    static constexpr double designIconSize = 60;
    static constexpr double generalTextScale = 1.16;
    static constexpr double minimumTextSize = 9;

    double scale = 1; // resting icon size / 60
    double displayScale = 1; // backing scale of the tile's display
    double textScale = 1; // 1.16 for widgets, 1.0 for the Spotify widget
    bool isLive = false; // in the dock (true) or drawn inside a card
    double zoom = 1; // the tile's magnification, 1 at rest

    bool operator==(const DockWidgetMetrics&) const = default;

    // The tile's metrics: `iconSize` is the icon size at the current zoom.
    static DockWidgetMetrics forTile(double iconSize, double zoom, double displayScale,
        const std::optional<QString>& bundleIdentifier, bool inCard);
    static double textScaleFor(const std::optional<QString>& bundleIdentifier);

    // displayScale when finite and above 1, otherwise 1.
    double pixelScale() const;
    // A design length on the tile: on a device pixel, then zoomed.
    double scaled(double length) const;
    // A design text size on screen, never below 9 × textScale before zoom.
    double textSize(double value) const;
    // The standard 15-point widget text.
    double baseFontSize() const;
    // `value` on a multiple of 1 / pixel scale, halves away from zero.
    double rounded(double value) const;
};

} // namespace morvick
