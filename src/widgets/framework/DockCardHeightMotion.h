#pragma once

namespace morvick {

// The critically damped spring a card's height follows to a new size: a plain
// value evaluated at a time, never overshooting a target it starts towards
// from rest.
struct DockCardHeightMotion {
    static constexpr double settleDistance = 2; // points
    static constexpr double settleSpeed = 30; // points per second
    static constexpr double longestMotion = 0.7; // seconds

    double start = 0; // height at `began`, points
    double target = 0; // height to reach, points
    double velocity = 0; // points per second at `began`
    double began = 0; // seconds on the frame clock
    double frequency = 24; // natural angular frequency, per second

    struct Step {
        double height = 0;
        double velocity = 0;
        bool done = false;
    };
    // The state at `now`; a time before `began` counts as `began`.
    Step step(double now) const;
};

} // namespace morvick
