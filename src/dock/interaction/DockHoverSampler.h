#pragma once

#include "foundation/FrameClock.h"
#include "foundation/Geometry.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

namespace morvick {

// Eases the magnification presence towards the pointer on the frame clock:
// each frame the focus follows the pointer's fractional item index and its
// presence moves towards 1 (towards 0 without a pointer). Idle, it runs no
// clock at all. One per dock view; main thread.
class DockHoverSampler final : public QObject {
    Q_OBJECT
public:
    struct Focus {
        double position = 0; // fractional item index
        double presence = 0; // 0…1
        bool operator==(const Focus&) const = default;
    };

    // Time constant of the easing, in seconds.
    static constexpr double easing = 0.07;

    explicit DockHoverSampler(std::unique_ptr<FrameClock> clock, QObject* parent = nullptr);
    ~DockHoverSampler() override;

    bool eases = true;
    std::optional<double> pointer;
    std::optional<Focus> focus;
    std::function<void(const std::optional<Focus>&)> apply;
    std::optional<Point> lastScreenPoint;

    void start();
    void stopLink();
    void pause() { stopLink(); }
    void detach();
    bool isRunning() const { return m_clock->isRunning(); }
    FrameClock& clock() const { return *m_clock; }

private:
    void step(double timestamp);

    std::unique_ptr<FrameClock> m_clock;
    std::optional<double> m_lastTimestamp;
};

} // namespace morvick
