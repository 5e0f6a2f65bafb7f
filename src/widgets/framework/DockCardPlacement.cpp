/*
 * Computes card geometry from the rectangles passed in and keeps nothing between calls. anchorRect
 * finds the rectangle to point at, cardFrame places a card beside it, and pointerInside tests the
 * pointer against card and tile.
 */
#include "widgets/framework/DockCardPlacement.h"

#include <algorithm>

namespace morvick {

namespace {

// The lower bound is applied last and so wins: origin 50, length 300 and a room of 8 to 200 give
// min(50, -100), then 8.
double clampInto(double origin, double length, double low, double high)
{
    // A card longer than the room keeps its start on screen.
    return std::max(low, std::min(origin, high - length));
}

} // namespace

Rect DockCardPlacement::anchorRect(const Rect& bounds, const Reach& reach, const std::optional<Rect>& resting,
    const std::optional<Rect>& drawn)
{
    // y grows upwards here, so the bottom inset moves the origin.
    const Rect base { bounds.x + reach.leading, bounds.y + reach.bottom,
        std::max(bounds.width - reach.leading - reach.trailing, 0.0),
        std::max(bounds.height - reach.top - reach.bottom, 0.0) };
    // The resting size is a divisor below, so it must be above zero; the negated test also turns
    // away NaN.
    if (!resting || !drawn || !(resting->width > 0 && resting->height > 0) || !drawn->isFinite())
        return base;
    const double sx = drawn->width / resting->width;
    const double sy = drawn->height / resting->height;
    // Offsets from the resting frame scale with the tile. With a resting tile at 0, 50 wide, drawn
    // at 100, 100 wide, a base x of 10 lands at 100 + 10 * 2 = 120.
    const Rect mapped { drawn->x + (base.x - resting->x) * sx, drawn->y + (base.y - resting->y) * sy,
        base.width * sx, base.height * sy };
    const Rect inside = mapped.intersected(bounds);
    return inside.isEmpty() ? base : inside;
}

Rect DockCardPlacement::cardFrame(
    const Size& card, const Rect& anchor, DockPosition position, const std::optional<Rect>& screen)
{
    Rect frame { 0, 0, card.width, card.height };
    switch (position) {
    case DockPosition::bottom:
        frame.x = anchor.midX() - card.width / 2;
        frame.y = anchor.maxY() + gap;
        break;
    case DockPosition::top:
        frame.x = anchor.midX() - card.width / 2;
        frame.y = anchor.minY() - gap - card.height;
        break;
    case DockPosition::left:
        frame.x = anchor.maxX() + gap;
        frame.y = anchor.midY() - card.height / 2;
        break;
    case DockPosition::right:
        frame.x = anchor.minX() - gap - card.width;
        frame.y = anchor.midY() - card.height / 2;
        break;
    }
    if (screen && !screen->isEmpty()) {
        const Rect room = screen->grown(-screenInset);
        frame.x = clampInto(frame.x, frame.width, room.minX(), room.maxX());
        // Keep the top of a tall card on screen: its content starts there.
        frame.y = std::min(std::max(frame.y, room.minY()), room.maxY() - frame.height);
    }
    return frame;
}

bool DockCardPlacement::pointerInside(
    const Point& pointer, const std::optional<Rect>& card, const std::optional<Rect>& tile)
{
    // An absent rectangle counts as outside. With the anchor as the tile, the two slacks of 4 meet
    // halfway across the 8-point gap to the card.
    return (card && card->grown(pointerSlack).contains(pointer))
        || (tile && tile->grown(pointerSlack).contains(pointer));
}

} // namespace morvick
