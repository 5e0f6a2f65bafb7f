#pragma once

#include <optional>
#include <span>
#include <vector>

namespace morvick {

// One frame of the dock's magnification: the scale and centre displacement of
// every item along the axis, how far each separator moves and how much longer
// the row becomes. The layout itself never changes; this is pure arithmetic.
struct DockZoomWave {
    std::vector<double> scales;
    std::vector<double> offsets;
    std::vector<double> separatorOffsets;
    double expansion = 0;

    bool operator==(const DockZoomWave&) const = default;

    // Raised-cosine weight of an item `distance` places from the pointer.
    static double weight(double distance);
    // The wave for a pointer at fractional item `position` with `presence`
    // (0…1) of the full magnification `maximum`.
    static DockZoomWave make(std::span<const double> spans, std::span<const int> separatorsBefore, double maximum,
                             std::optional<double> budget, double position, double presence);

    static std::vector<double> growths(std::span<const double> spans, std::span<const double> scales);
    static std::vector<double> offsetsFor(std::span<const double> spans, std::span<const double> scales);
    static std::vector<double> limitScales(std::span<const double> spans, std::span<const double> scales,
                                           std::optional<double> budget);
};

} // namespace morvick
