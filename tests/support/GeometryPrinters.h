/*
 * Prints points, sizes and rectangles for GoogleTest, which finds these overloads by
 * argument-dependent lookup, so they must stay in the types' own namespace.
 */
#pragma once

#include "foundation/Geometry.h"

#include <ostream>

namespace morvick {

// Readable geometry in test failures.
inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
inline void PrintTo(const Size& s, std::ostream* os) { *os << "(" << s.width << " x " << s.height << ")"; }
inline void PrintTo(const Rect& r, std::ostream* os)
{
    *os << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}

} // namespace morvick
