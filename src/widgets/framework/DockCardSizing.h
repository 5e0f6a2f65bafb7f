#pragma once

#include "foundation/FrameClock.h"
#include "foundation/Geometry.h"
#include "widgets/framework/DockCardHeightMotion.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

namespace morvick {

// How tall a card may be and how its size follows its content.
namespace DockCardSizing {

inline constexpr double defaultMaximumHeight = 760; // no screen to ask
inline constexpr double screenMargin = 140;
inline constexpr double smallestMaximumHeight = 320;
inline constexpr double resizeThreshold = 0.5;
inline constexpr double springFrequency = 24;
inline constexpr double velocityCapFactor = 24;
inline constexpr int minimumFrameRate = 30;
inline constexpr int maximumFrameRate = 60;
inline constexpr double fallbackBackingScale = 2;

// The height limit for a card on a screen whose usable height is given.
double maximumHeight(std::optional<double> usableScreenHeight);
// Whether content of this fitting height goes into a scroll container.
bool overflows(double fittingHeight, double maximumHeight);
// A measurement that can be applied: finite and greater than zero both ways.
bool isUsable(const Size& size);
// `value` on the nearest device pixel, halves away from zero.
double snapped(double value, double backingScale);

} // namespace DockCardSizing

// Moves a card's size to each new wanted size: the width at once, the height
// along the spring, one step per frame of its frame clock. It never changes a
// window itself: `currentSize` reads the card's size and `applySize` sets it.
// Main thread.
class DockCardResizer final : public QObject {
    Q_OBJECT
public:
    explicit DockCardResizer(std::unique_ptr<FrameClock> clock, QObject* parent = nullptr);
    ~DockCardResizer() override;

    std::function<Size()> currentSize;
    std::function<void(const Size&)> applySize;
    // Device pixels per point of the card's screen.
    std::function<double()> backingScale;

    // Heads for `wanted`: at once when not animated or when only the width
    // changes; otherwise the width at once and the height along the spring,
    // keeping the running motion's speed towards a target in the same direction.
    void resize(const Size& wanted, bool animated);
    // Stops any motion; nothing more is applied.
    void reset();

    bool isMoving() const { return m_motion.has_value(); }
    const std::optional<Size>& target() const { return m_target; }
    const std::optional<DockCardHeightMotion>& motion() const { return m_motion; }
    FrameClock& clock() const { return *m_clock; }

private:
    void frame(double timestamp);
    void applyNow(const Size& size);

    std::unique_ptr<FrameClock> m_clock;
    std::optional<DockCardHeightMotion> m_motion;
    std::optional<Size> m_target;
    bool m_beganPending = false; // the motion starts at the next frame
    std::optional<double> m_lastFrame;
};

} // namespace morvick
