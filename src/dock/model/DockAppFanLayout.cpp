#include "dock/model/DockAppFanLayout.h"

#include <algorithm>

namespace morvick::DockAppFanLayout {

namespace {
constexpr double itemSpacing = 62;
// Clears the magnified tile and leaves room for the labels.
constexpr double clearance = 14 + 26;
} // namespace

QList<Item> compute(int count, DockPosition position, const Rect& tile, const Rect& screen)
{
    QList<Item> items;
    if (count <= 0)
        return items;
    items.reserve(count);
    const double base = std::max(tile.width, tile.height) / 2 + clearance;
    const double middle = (count - 1) / 2.0;

    if (isVertical(position)) {
        const bool right = position == DockPosition::right;
        for (int i = 0; i < count; ++i)
            items.append({Point{right ? -base : base, (middle - i) * itemSpacing}, right});
        return items;
    }

    // Bend towards the middle of the screen; a tile dead centre bends right.
    const bool tileRightOfCentre = tile.midX() > screen.midX();
    const double ySign = position == DockPosition::top ? -1 : 1;
    for (int i = 0; i < count; ++i) {
        const double bend = 0.7 * i * i;
        items.append({Point{tileRightOfCentre ? -bend : bend, ySign * (base + itemSpacing * i)}, tileRightOfCentre});
    }
    return items;
}

} // namespace morvick::DockAppFanLayout
