/*
 * Computes the dock's motion as values of elapsed seconds, from springs, Bézier curves, keyframes
 * and simple easing. The functions hold no state: the caller remembers when a motion began, asks
 * again on every frame and stops once `done` is set or the matching duration has passed.
 * LinearFade is the exception, as it carries its value and start time from frame to frame; `aim`
 * sets its direction and `step` then moves it while it returns true.
 */
#include "widgets/framework/DockTileAnimations.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace morvick::DockTileAnimations {

namespace {

double easeOut(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    // A cubic ease-out: half the time already gives 1 - 0.5³ = 0.875.
    return 1 - (1 - t) * (1 - t) * (1 - t);
}

// Smooth steps between keyframes, each reached at the end of its time.
struct Keyframe {
    double value;
    double duration;
};

// The first frame only supplies the starting value and its duration is not read; the durations of
// the others add up. With the trash's scale, 0.05 s is halfway through the first 0.1 s step, so
// the result is 1 + (0.88 - 1) × 0.5 = 0.94. Past the last frame its value stays.
double keyframes(std::initializer_list<Keyframe> frames, double elapsed)
{
    double from = 0, start = 0;
    bool first = true;
    for (const Keyframe& frame : frames) {
        if (first) {
            from = frame.value;
            first = false;
            continue;
        }
        if (elapsed < start + frame.duration) {
            const double t = std::clamp((elapsed - start) / frame.duration, 0.0, 1.0);
            const double smooth = t * t * (3 - 2 * t);
            return from + (frame.value - from) * smooth;
        }
        start += frame.duration;
        from = frame.value;
    }
    return from;
}

} // namespace

double spring(double elapsed, double response, double damping)
{
    if (elapsed <= 0)
        return 0;
    const double omega = 2 * std::numbers::pi / response;
    // Critical damping needs its own formula, since `damped` below would be 0 and is divided by.
    // Larger damping values are treated as critical too.
    if (damping >= 1)
        return 1 - (1 + omega * elapsed) * std::exp(-omega * elapsed);
    const double damped = omega * std::sqrt(1 - damping * damping);
    const double decay = std::exp(-damping * omega * elapsed);
    return 1 - decay * (std::cos(damped * elapsed) + damping * omega / damped * std::sin(damped * elapsed));
}

double dockSpring(double elapsed)
{
    return spring(elapsed, dockSpringResponse, dockSpringDamping);
}

double springSettlingDuration(double response, double damping)
{
    // The envelope of the motion decays as exp(-damping * omega * t).
    const double decay = damping * 2.0 * std::numbers::pi / response;
    // Solves exp(-decay × t) = 1/1000 for t. The dock spring decays at 0.9 × 2π / 0.5 ≈ 11.3 per
    // second, which gives about 0.61 s.
    return std::log(1000.0) / decay;
}

double dockSpringSettlingDuration() { return springSettlingDuration(dockSpringResponse, dockSpringDamping); }

Transition insertion(double elapsed)
{
    const double grow = spring(elapsed, 0.55, 0.86);
    Transition transition;
    transition.opacity = easeOut(elapsed / 0.22);
    transition.scale = 0.35 + 0.65 * grow;
    // This spring first crosses 1 at about 0.45 s, on its way to a slight overshoot. Without the
    // lower bound of 0.55 s that crossing would pass for the settled state and cut the motion
    // short.
    transition.done = elapsed >= 0.22 && std::abs(1 - grow) < 0.001 && elapsed >= 0.55;
    // The default Transition is the resting state, so the last thousandth of the scale is snapped
    // away.
    if (transition.done)
        transition = {};
    return transition;
}

Transition gapFade(double elapsed, bool appearing)
{
    const double shown = easeOut(elapsed / gapFadeDuration);
    if (elapsed >= gapFadeDuration)
        return {1, appearing ? 1.0 : 0.0, true};
    return {1, appearing ? shown : 1 - shown, false};
}

Transition removal(double elapsed)
{
    const double t = std::clamp(elapsed / 0.2, 0.0, 1.0);
    const double p = timingCurve(0.4, 0, 0.7, 0.4, t);
    return { 1 - 0.75 * p, 1 - p, t >= 1 };
}

double dotFadeDuration(bool shown)
{
    return shown ? 0.18 : 0.35;
}

double dotOpacity(double from, bool shown, double elapsed)
{
    const double to = shown ? 1.0 : 0.0;
    const double t = std::clamp(elapsed / dotFadeDuration(shown), 0.0, 1.0);
    return from + (to - from) * (1 - (1 - t) * (1 - t)); // a quadratic ease-out
}

double faceDissolveDuration(bool toIcon)
{
    // Back to the icon: 0.9 of the dock spring's 0.5 s.
    return toIcon ? 0.9 * dockSpringResponse : 0.24;
}

double faceDissolve(bool toIcon, double elapsed)
{
    const double t = std::clamp(elapsed / faceDissolveDuration(toIcon), 0.0, 1.0);
    return toIcon ? timingCurve(0.45, 0, 0.6, 1, t) : timingCurve(0.25, 0.1, 0.25, 1, t);
}

double trashGrowScale(double from, double to, double elapsed)
{
    const double t = std::clamp(elapsed / trashGrowDuration, 0.0, 1.0);
    return from + (to - from) * timingCurve(0, 0, 0.58, 1, t);
}

TrashMotion trashMotion(double elapsed)
{
    // A time before the start counts as at rest, like one after the end. The keyframe durations
    // below add up to trashMotionDuration (0.1 + 0.14 + 0.18 = 0.42), so the two must change
    // together.
    if (elapsed >= trashMotionDuration || elapsed < 0)
        return {};
    return { keyframes({ { 1, 0 }, { 0.88, 0.1 }, { 1.08, 0.14 }, { 1, 0.18 } }, elapsed),
        keyframes({ { 0, 0 }, { -7, 0.1 }, { 5, 0.14 }, { 0, 0.18 } }, elapsed), false };
}

double timingCurve(double x1, double y1, double x2, double y2, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    // One coordinate of the curve at parameter s; the end points 0 and 1 are built in, so only the
    // two control points are passed.
    const auto bezier = [](double a, double b, double s) {
        const double u = 1 - s;
        return 3 * u * u * s * a + 3 * u * s * s * b + s * s * s;
    };
    // Solve x(s) = t by bisection: the curve is monotonic in x.
    double lo = 0, hi = 1, s = t;
    // Forty halvings narrow s to about 1e-12. The search relies on x1 and x2 lying within 0…1, or
    // x could run backwards.
    for (int i = 0; i < 40; ++i) {
        s = (lo + hi) / 2;
        if (bezier(x1, x2, s) < t)
            lo = s;
        else
            hi = s;
    }
    return bezier(y1, y2, s);
}

bool LinearFade::aim(bool heading, bool animated)
{
    const bool turned = heading != on;
    on = heading;
    if (!animated) {
        value = on ? 1 : 0;
        started.reset();
        return false;
    }
    // Already at the end, for instance when turned back before a frame moved it: no frames are
    // needed.
    if (value == (on ? 1.0 : 0.0)) {
        started.reset();
        return false;
    }
    // Aiming the same way again leaves a running fade alone, so repeated calls do not hold it
    // back. A turn at 0.4 starts over from 0.4 and takes the whole duration to the other end.
    if (!started || turned) {
        from = value;
        started = -1;
    }
    return true;
}

bool LinearFade::step(double timestamp, double seconds)
{
    if (!started)
        return false;
    // Time counts from the first frame and not from `aim`, so a late first frame does not make the
    // value jump.
    if (*started < 0)
        started = timestamp;
    const double progress = seconds > 0 ? std::clamp((timestamp - *started) / seconds, 0.0, 1.0) : 1.0;
    const double to = on ? 1.0 : 0.0;
    value = from + (to - from) * progress;
    if (progress >= 1) {
        value = to;
        started.reset();
    }
    return started.has_value();
}

} // namespace morvick::DockTileAnimations
