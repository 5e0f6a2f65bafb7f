#pragma once

#include <optional>

namespace morvick {

// The dock's shared animation curves as plain functions of elapsed seconds,
// so the view steps them on its frame clock and tests read them directly.
namespace DockTileAnimations {

// A damped spring from 0 to 1 (response in seconds, damping fraction).
double spring(double elapsed, double response, double damping);

// The dock layout spring: 0.5 s with a bounce of 0.1.
inline constexpr double dockSpringResponse = 0.5;
inline constexpr double dockSpringDamping = 0.9;
double dockSpring(double elapsed);
// How long a spring takes to come within a thousandth of its target.
double springSettlingDuration(double response, double damping);
// The same for the dock spring.
double dockSpringSettlingDuration();

// Tiles making room for a drop, or closing it again, glide with their own
// quicker spring.
inline constexpr double insertionGlideResponse = 0.3;
inline constexpr double insertionGlideDamping = 0.88;

// How far a tile that comes or goes is drawn: its scale about the middle of
// its screen-edge side and its opacity; `done` once it has settled.
struct Transition {
    double scale = 1;
    double opacity = 1;
    bool done = true;
};
// Insertion: fades in with an ease-out over 0.22 s while it grows from 0.35
// with the insertion spring (response 0.55 s, damping 0.86).
Transition insertion(double elapsed);
// An insertion gap fades in or out with an ease-out over 0.12 s; it never scales.
inline constexpr double gapFadeDuration = 0.12;
Transition gapFade(double elapsed, bool appearing);
// Removal: shrinks to 0.25 and fades out along the curve (0.4, 0), (0.7, 0.4)
// over 0.2 s.
Transition removal(double elapsed);

// The running dot's opacity `elapsed` seconds after it started to fade from
// `from` towards shown (1) or hidden (0): ease-out, 0.18 s in, 0.35 s out.
double dotOpacity(double from, bool shown, double elapsed);
double dotFadeDuration(bool shown);

// The trash's motion when something lands in it: it shrinks and tips left,
// overshoots larger and tipped right, and settles, in 0.42 s.
struct TrashMotion {
    double scale = 1;
    double angle = 0; // degrees, clockwise
    bool done = true;
};
inline constexpr double trashMotionDuration = 0.42;
TrashMotion trashMotion(double elapsed);

// A tile switching between its icon and its widget shows the new face at
// once while a picture of the old one fades out over it: back to the icon
// over 0.45 s along (0.45, 0), (0.6, 1); to a widget over 0.24 s along
// (0.25, 0.1), (0.25, 1). The fade's progress (0 old face whole … 1 gone).
double faceDissolveDuration(bool toIcon);
double faceDissolve(bool toIcon, double elapsed);

// The trash grows while a drag is over it and shrinks back, easing out
// (0, 0), (0.58, 1) over 0.15 s: its scale `elapsed` seconds after it left `from`.
inline constexpr double trashGrowDuration = 0.15;
inline constexpr double trashTargetedScale = 1.06;
double trashGrowScale(double from, double to, double elapsed);

// A value heading linearly for 0 or 1 on the view's frame clock: a pressed
// icon sinking, a slider's knob fading in. Each change runs from the value
// shown to the new end in the whole duration, also when it turns back
// halfway. `started` is -1 until the first frame after a change, then that
// frame's time, and none once the value settled.
struct LinearFade {
    double value = 0;
    bool on = false;
    std::optional<double> started;
    double from = 0; // the value shown when the change began

    // Heads for `on`: at once when not `animated`. True when frames must
    // step it there.
    bool aim(bool on, bool animated);
    // Moves it on to `timestamp`, `seconds` from the change's start to its
    // end; true while it has not arrived.
    bool step(double timestamp, double seconds);
};

// A cubic Bézier timing curve through (0, 0), (x1, y1), (x2, y2), (1, 1) at
// progress t (0…1 of the duration).
double timingCurve(double x1, double y1, double x2, double y2, double t);

} // namespace DockTileAnimations

} // namespace morvick
