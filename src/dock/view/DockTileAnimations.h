#pragma once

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
// How long the dock spring takes to come within a thousandth of its target.
double dockSpringSettlingDuration();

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

// A cubic Bézier timing curve through (0, 0), (x1, y1), (x2, y2), (1, 1) at
// progress t (0…1 of the duration).
double timingCurve(double x1, double y1, double x2, double y2, double t);

} // namespace DockTileAnimations

} // namespace morvick
