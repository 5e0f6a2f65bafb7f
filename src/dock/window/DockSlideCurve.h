#pragma once

#include "foundation/Geometry.h"

#include <optional>

namespace morvick {

// A cubic timing curve from (0, 0) to (1, 1) with two control points, the way
// easing curves are usually given.
struct DockTimingCurve {
    double x1 = 0;
    double y1 = 0;
    double x2 = 1;
    double y2 = 1;

    bool operator==(const DockTimingCurve&) const = default;

    // Eased progress for a time fraction; the fraction is clamped to 0…1.
    double valueAt(double timeFraction) const;
};

// One auto-hide slide of the dock's content: a translation (screen orientation,
// y upwards) eased from `from` to `to`. Pure value.
struct DockSlideCurve {
    // Slow start for going away, quick settle for coming back.
    static constexpr DockTimingCurve hidingTiming{0.5, 0, 0.8, 0.45};
    static constexpr DockTimingCurve showingTiming{0.2, 0.85, 0.3, 1.0};
    static constexpr double fullDuration = 0.35;
    static constexpr double minimumDuration = 0.05;

    Point from;
    Point to;
    double duration = minimumDuration;
    DockTimingCurve timing;
    // A hide keeps its end translation after it finishes; a show lets go of it.
    bool removedOnCompletion = true;

    bool operator==(const DockSlideCurve&) const = default;

    // The slide to the hidden offset (hidden) or back to rest, starting from
    // wherever a running slide has got to (current) so that the duration scales
    // with the distance still to travel.
    static DockSlideCurve make(std::optional<Point> current, bool hidden, Point hiddenOffset);

    // Translation after `elapsed` seconds (clamped to the slide's span).
    Point translationAt(double elapsed) const;
};

} // namespace morvick
