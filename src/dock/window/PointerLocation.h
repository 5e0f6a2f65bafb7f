#pragma once

#include "foundation/Geometry.h"

namespace morvick {

// Where the pointer is, in screen coordinates (origin at the bottom left of
// the primary screen, y upwards). Read on every auto-hide poll.
class PointerLocation {
public:
    virtual ~PointerLocation() = default;
    virtual Point location() const = 0;
};

class Screens;

// The real pointer through Qt, flipped once into screen coordinates.
class QtPointerLocation final : public PointerLocation {
public:
    explicit QtPointerLocation(const Screens& screens) : m_screens(screens) {}
    Point location() const override;

private:
    const Screens& m_screens;
};

} // namespace morvick
