/*
 * Checks the geometry of a dock card with plain rectangles: where the card stands, which rectangle
 * it is anchored to, and when the pointer counts as being in it. Rectangles are x, y, width,
 * height with y growing upwards, so maxY is the top edge. The functions take all their input as
 * arguments and the tables can therefore be read row by row.
 */
#include "widgets/framework/DockCardPlacement.h"

#include <gtest/gtest.h>

using namespace morvick;
using DockCardPlacement::Reach;

namespace {

// A 1920 × 1080 screen whose usable part starts above a 70-point strip.
const Rect screen { 0, 70, 1920, 1010 };

} // namespace

TEST(DockCardPlacement, ACardStandsBesideItsTileAwayFromTheEdgeAndStaysOnScreen)
{
    const Size card { 370, 300 };
    struct Case {
        const char* name;
        DockPosition position;
        Rect tile;
        Rect expected;
    };
    // The card is centred on its tile with a gap of 8: for the bottom dock x is 900 + 30 - 185 =
    // 745 and y is 10 + 60 + 8 = 78. It is then kept 8 points inside the screen: a tile at the
    // right end would give x = 1715, which is pulled back to 1920 - 8 - 370 = 1542.
    const Case cases[] = {
        { "bottom: above the tile, centred", DockPosition::bottom, { 900, 10, 60, 60 },
            { 745, 78, 370, 300 } },
        { "top: below the tile", DockPosition::top, { 900, 1000, 60, 60 }, { 745, 692, 370, 300 } },
        { "left: right of the tile", DockPosition::left, { 10, 500, 60, 60 }, { 78, 380, 370, 300 } },
        { "right: left of the tile", DockPosition::right, { 1850, 500, 60, 60 }, { 1472, 380, 370, 300 } },
        { "bottom, tile at the left end: kept 8 points in", DockPosition::bottom, { 0, 10, 60, 60 },
            { 8, 78, 370, 300 } },
        { "bottom, tile at the right end", DockPosition::bottom, { 1880, 10, 40, 60 },
            { 1542, 78, 370, 300 } },
        { "left, tile near the top", DockPosition::left, { 10, 1000, 60, 60 }, { 78, 772, 370, 300 } },
        { "right, tile near the bottom", DockPosition::right, { 1850, 72, 60, 60 }, { 1472, 78, 370, 300 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DockCardPlacement::cardFrame(card, c.tile, c.position, screen), c.expected);
    }
    // Without a screen the card simply stands beside its tile.
    EXPECT_EQ(DockCardPlacement::cardFrame(card, { 0, 10, 60, 60 }, DockPosition::bottom, std::nullopt),
        (Rect { -155, 78, 370, 300 }));
    // A card taller than the screen keeps its top on screen.
    const Rect tall
        = DockCardPlacement::cardFrame({ 370, 1200 }, { 900, 10, 60, 60 }, DockPosition::bottom, screen);
    // A card of 1200 cannot keep both margins on a usable height of 1010. The top one wins, at
    // 1080 - 8 = 1072, and the card runs off the bottom.
    EXPECT_DOUBLE_EQ(tall.maxY(), screen.maxY() - 8);
}

TEST(DockCardPlacement, TheAnchorFollowsTheTileAsDrawn)
{
    // The bounds are the resting tile widened by the reach, 10 points at each side and 20 above
    // and below.
    const Reach reach { 20, 10, 20, 10 };
    const Rect bounds { 90, 0, 80, 100 }; // the tile at rest is (100, 20, 60, 60)
    const Rect resting { 100, 20, 60, 60 };
    struct Case {
        const char* name;
        std::optional<Rect> drawn;
        Rect expected;
    };
    // The drawn tile is intersected with the bounds, which span x 90 to 170 and y 0 to 100. A tile
    // drawn at x 80 to 180 and y 20 to 120 is cut to { 90, 20, 80, 80 }.
    const Case cases[] = {
        { "no magnification: the tile at rest", std::nullopt, resting },
        { "drawn the same: the same", resting, resting },
        { "grown about its bottom edge, within the reach", Rect { 95, 20, 70, 70 }, { 95, 20, 70, 70 } },
        { "grown past the reach: cut to it", Rect { 80, 20, 100, 100 }, { 90, 20, 80, 80 } },
        { "drawn elsewhere entirely: the tile at rest", Rect { 500, 500, 60, 60 }, resting },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DockCardPlacement::anchorRect(bounds, reach, resting, c.drawn), c.expected);
    }
    // A reach wider than the bounds leaves an empty rectangle, never a negative one.
    const Rect squeezed = DockCardPlacement::anchorRect({ 0, 0, 10, 10 }, reach, std::nullopt, std::nullopt);
    // Taking 10 from both sides of a width of 10 would leave -10, and the height would come to
    // -30; both stop at zero.
    EXPECT_EQ(squeezed.width, 0);
    EXPECT_EQ(squeezed.height, 0);
}

TEST(DockCardPlacement, ThePointerCountsAsInsideWithinFourPoints)
{
    const Rect card { 100, 100, 200, 100 };
    const Rect tile { 150, 0, 60, 60 };
    EXPECT_TRUE(DockCardPlacement::pointerInside({ 97, 150 }, card, tile)) << "3 points outside the card";
    EXPECT_FALSE(DockCardPlacement::pointerInside({ 95, 150 }, card, tile)) << "5 points outside";
    // The point is 37 points below the card but 3 above the tile's top at 60, so being near one of
    // the two is enough.
    EXPECT_TRUE(DockCardPlacement::pointerInside({ 180, 63 }, card, tile)) << "just above the tile";
    EXPECT_FALSE(DockCardPlacement::pointerInside({ 180, 63 }, std::nullopt, std::nullopt))
        << "nothing to be in";
    EXPECT_TRUE(DockCardPlacement::pointerInside({ 180, 30 }, std::nullopt, tile));
}
