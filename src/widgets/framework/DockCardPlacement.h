#pragma once

#include "foundation/Geometry.h"
#include "model/DockPreferences.h"

#include <optional>

namespace morvick {

// Where a card stands next to its tile. Screen coordinates (y up) throughout.
namespace DockCardPlacement {

// How far a card's anchor reaches beyond the tile's resting frame on each side.
struct Reach {
    double top = 0;
    double leading = 0;
    double bottom = 0;
    double trailing = 0;
    bool operator==(const Reach&) const = default;
};

inline constexpr double gap = 8; // between tile and card
inline constexpr double screenInset = 8; // kept free at the screen's edges
inline constexpr double pointerSlack = 4; // the pointer this close still counts as inside

// The rectangle a card points at: `bounds` inset by `reach` (the tile at
// rest), mapped from the tile's resting frame onto where it is drawn while
// magnified and kept inside `bounds`; the resting rectangle when there is no
// drawn frame or the mapping misses `bounds`.
Rect anchorRect(const Rect& bounds, const Reach& reach, const std::optional<Rect>& resting,
    const std::optional<Rect>& drawn);

// The card's frame: on the side of the anchor away from the screen edge the
// dock stands at (above a bottom dock's tile, right of a left dock's, …),
// centred on it, then moved inside `screen` (when known) as far as it fits.
Rect cardFrame(
    const Size& card, const Rect& anchor, DockPosition position, const std::optional<Rect>& screen);

// Whether the pointer is over the card or its tile, with a little slack.
bool pointerInside(const Point& pointer, const std::optional<Rect>& card, const std::optional<Rect>& tile);

} // namespace DockCardPlacement

} // namespace morvick
