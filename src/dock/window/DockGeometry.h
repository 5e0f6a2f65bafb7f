#pragma once

#include "foundation/Geometry.h"

#include <optional>
#include <span>
#include <vector>

namespace morvick {

enum class DockPosition;
struct DockPreferences;

// Where one dock stands on one screen. Screen coordinates throughout: origin at
// the bottom left of the primary screen, y upwards. Pure value; safe anywhere.
struct DockGeometry {
    Rect frame;               // the panel, on whole device pixels
    Rect trigger;             // 5-point hover strip at the usable frame's edge
    double iconSize = 0;      // fitted, never below one device pixel
    double length = 0;        // fitted resting extent along the axis
    double baseIconSize = 0;  // the preference on whole device pixels, unfitted
    double fittingScale = 1;  // at most 1
    Size restingSize;         // unshrunk content size, margins included

    bool operator==(const DockGeometry&) const = default;

    // A non-finite or sub-1 scale counts as 1; a usable frame with an edge that
    // is not finite in points or in device pixels counts as an empty frame at
    // the origin, so nothing non-finite is ever rounded. widgetWidths are in icon units; spacerAdjustment is zero or
    // negative.
    static DockGeometry compute(const Rect& usableFrame, double backingScale, DockPosition edge,
                                double iconSize, bool magnification, double magnificationScale,
                                double bottomInset, int tileCount, std::span<const double> widgetWidths,
                                double spacerAdjustment, bool showsRecentApplications);
    // The same, reading iconSize, magnification, magnificationScale and
    // bottomInset from the preferences.
    static DockGeometry compute(const Rect& usableFrame, double backingScale, DockPosition edge,
                                const DockPreferences& preferences, int tileCount,
                                std::span<const double> widgetWidths, double spacerAdjustment,
                                bool showsRecentApplications);

    // A length on whole device pixels whose pixel count has the parity of the
    // reference's, so a panel of it centred in the reference lands on whole
    // pixels. A non-finite length or reference gives the length unchanged.
    static double pixelAlignedLength(double length, double reference, double scale);

    // Item arithmetic along the dock's axis. Each occurrence of index i in
    // separatorsBefore puts one 11-point separator (plus a gap) before item i.
    static double totalLength(std::span<const double> spans, std::span<const int> separatorsBefore,
                              double spacing);
    // Centre of each item, measured from the middle of all items.
    static std::vector<double> itemOffsets(std::span<const double> spans,
                                           std::span<const int> separatorsBefore, double spacing);
    // Fractional item index under a coordinate of a container in which the items
    // are centred; none without items or for a non-numeric coordinate.
    static std::optional<double> focusPosition(double coordinate, double containerLength,
                                               std::span<const double> spans,
                                               std::span<const int> separatorsBefore, double spacing);
};

} // namespace morvick
