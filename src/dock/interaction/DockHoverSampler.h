#pragma once

#include "foundation/FrameClock.h"
#include "foundation/Geometry.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

namespace morvick {

// Turns the pointer's place along the dock into a smooth stream of
// magnification focus values: on every frame of its clock it eases the hover
// presence towards 1 while the pointer is over the dock and towards 0 after it
// left, and hands every changed focus to `apply` (nil once the hover has faded
// out). The clock runs only while something changes: it stops after four
// unchanged frames, when the presence has faded out, or when paused or
// detached. Once the hover has settled, no frame can change anything until
// the pointer moves: the clock rests instead of waking for those frames, and
// they count as unchanged when the pointer moves again (or the fourth ends
// the run). One per dock view; main thread.
class DockHoverSampler final : public QObject {
    Q_OBJECT
public:
    struct Focus {
        double position = 0; // fractional item index: item k takes the full wave at k
        double presence = 0; // 0 (none) … 1 (full magnification)
        bool operator==(const Focus&) const = default;
    };

    // Easing time constants, rising and falling, in seconds.
    static constexpr double risingTime = 0.045;
    static constexpr double fallingTime = 0.06;
    // A frame advances the easing by at least and at most this much.
    static constexpr double minimumStep = 0.001;
    static constexpr double maximumStep = 0.05;
    // Within this of its target the presence snaps to it.
    static constexpr double snap = 0.004;
    static constexpr int idleFramesToStop = 4;

    explicit DockHoverSampler(std::unique_ptr<FrameClock> clock, QObject* parent = nullptr);
    ~DockHoverSampler() override;

    bool eases = true;
    std::optional<double> pointer;  // item units; none once the pointer left
    std::optional<Focus> focus;     // the focus last handed to apply
    std::function<void(const std::optional<Focus>&)> apply;
    std::optional<Point> lastScreenPoint; // kept for the dock view, which skips repeats

    // Makes sure the clock runs, with a frame as soon as frames allow, and
    // counts idle frames afresh.
    void start();
    void stopLink();
    // While a card is open on the dock: the same as stopLink.
    void pause() { stopLink(); }
    // Stops and forgets the hover altogether.
    void detach();
    // Whether frames run: the clock ticks, or rests through frames that
    // change nothing and fewer than four have passed.
    bool isRunning() const;
    int idleFrames() const { return m_idleFrames + restedFrames(); }
    FrameClock& clock() const { return *m_clock; }

    // One easing step of `presence` towards `target` over `dt` seconds.
    static double eased(double presence, double target, double dt);

private:
    void frame(double timestamp);
    void rest();
    // Frames passed while the clock rested: each would have changed nothing.
    int restedFrames() const;

    std::unique_ptr<FrameClock> m_clock;
    std::optional<double> m_lastFrame;
    int m_idleFrames = 0;
    bool m_resting = false;
};

} // namespace morvick
