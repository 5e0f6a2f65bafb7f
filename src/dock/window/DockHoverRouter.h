#pragma once

#include "foundation/Geometry.h"

#include <QObject>
#include <functional>
#include <optional>

namespace morvick {

// The pointer over the dock: active at a point of the hosting view (its own
// top-left coordinates), or ended when it leaves.
struct HoverPhase {
    std::optional<Point> active; // none: ended
    bool operator==(const HoverPhase&) const = default;
    static HoverPhase at(Point point) { return {point}; }
    static HoverPhase ended() { return {}; }
};

// Carries hover phases from the panel's pointer tracking to whatever the dock
// view installed. One per panel; main thread.
class DockHoverRouter final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    std::function<void(const HoverPhase&)> handler;

    void send(const HoverPhase& phase)
    {
        if (handler)
            handler(phase);
    }
};

} // namespace morvick
