/*
 * Checks the arithmetic that places a dock panel and its trigger strip on a screen, and the
 * helpers that lay items out along it. Most panel tests start from the defaults in Input, change a
 * few fields and call compute(), so an expected number can be traced back to the 60-point, 12-tile
 * example. Two helpers carry the general rules: expectRect compares rectangles within a tolerance,
 * and expectSnappedInside checks pixel alignment and containment for whatever geometry comes out.
 * The last tests call the static length, offset and focus functions directly with small
 * hand-computed spans. Tests share no mutable state, so their order does not matter.
 */
#include "dock/window/DockGeometry.h"

#include "model/DockPreferences.h"
#include "support/GeometryPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace morvick {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// The defaults are the worked example that most expectations here build on. Changing one shifts
// the numbers in every test that leaves that field alone.
struct Input {
    Rect frame{0, 25, 1440, 875};
    double scale = 2;
    DockPosition edge = DockPosition::bottom;
    double iconSize = 60;
    bool magnification = true;
    double magnificationScale = 1.4;
    double bottomInset = 12;
    int tiles = 12;
    std::vector<double> widgets;
    double spacers = 0;
    bool recents = false;

    DockGeometry compute() const
    {
        return DockGeometry::compute(frame, scale, edge, iconSize, magnification, magnificationScale,
                                     bottomInset, tiles, widgets, spacers, recents);
    }
};

// The tolerance absorbs floating-point rounding, far below the half point that is one device pixel
// at scale 2. A panel that lands one pixel off therefore still fails.
void expectRect(const Rect& actual, const Rect& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.width, expected.width, 1e-9);
    EXPECT_NEAR(actual.height, expected.height, 1e-9);
}

// A NaN compares false with everything, so range checks alone could mislead. Each part of the
// geometry is asked for finiteness instead.
bool isFinite(const DockGeometry& g)
{
    return g.frame.isFinite() && g.trigger.isFinite() && std::isfinite(g.iconSize) &&
           std::isfinite(g.length) && std::isfinite(g.baseIconSize) && std::isfinite(g.fittingScale) &&
           g.restingSize.isFinite();
}

// The panel must lie on whole device pixels inside the usable frame.
void expectSnappedInside(const DockGeometry& g, const Rect& vf, double scale)
{
    // Origin and size are both checked: an aligned origin with a fractional width would still
    // leave the far edge between pixels.
    for (double v : {g.frame.x, g.frame.y, g.frame.width, g.frame.height})
        EXPECT_DOUBLE_EQ(v * scale, std::round(v * scale)) << v;
    EXPECT_GE(g.frame.minX(), vf.minX() - 1e-9);
    EXPECT_GE(g.frame.minY(), vf.minY() - 1e-9);
    EXPECT_LE(g.frame.maxX(), vf.maxX() + 1e-9);
    EXPECT_LE(g.frame.maxY(), vf.maxY() + 1e-9);
}

// Length is 12 × 60 + 11 for a separator + 28 = 759, and thickness is 60 + 28 = 88. The panel adds
// headroom of three icons and 24 points: 759 + 180 + 24 = 963, centred at 720 - 481.5 = 238.5. The
// trigger covers the resting length alone, so it starts at 720 - 379.5 = 340.5.
TEST(DockGeometryTest, workedExampleOnTheBottomEdge)
{
    const DockGeometry g = Input{}.compute();
    expectRect(g.frame, {238.5, 25, 963, 186.5});
    expectRect(g.trigger, {340.5, 25, 759, 5});
    EXPECT_DOUBLE_EQ(g.iconSize, 60);
    EXPECT_DOUBLE_EQ(g.baseIconSize, 60);
    EXPECT_DOUBLE_EQ(g.length, 759);
    EXPECT_DOUBLE_EQ(g.fittingScale, 1);
    EXPECT_EQ(g.restingSize, (Size{759, 88}));

    // The overload that takes preferences must give exactly the same geometry as the one that
    // takes loose values, so this comparison has no tolerance.
    DockPreferences preferences;
    preferences.iconSize = 60;
    preferences.magnification = true;
    preferences.magnificationScale = 1.4;
    preferences.bottomInset = 12;
    EXPECT_EQ(DockGeometry::compute(Input{}.frame, 2, DockPosition::bottom, preferences, 12, {}, 0, false), g);
}

// The inset moves the panel but not the trigger, which stays against the screen edge. Insets of 8
// and 12 both leave the panel flush, while 48 moves it 48 - 12 = 36 points inward. On the right
// edge that gives x = 1440 - 137 - 36 = 1267.
TEST(DockGeometryTest, framesAndTriggersOnEveryEdgeAndInset)
{
    struct Case {
        const char* name;
        Input input;
        Rect frame;
        Rect trigger;
    };
    Input bottomInset8;
    bottomInset8.bottomInset = 8;
    Input bottomInset48;
    bottomInset48.bottomInset = 48;
    Input top;
    top.edge = DockPosition::top;
    Input top48 = top;
    top48.bottomInset = 48;
    // A vertical dock at scale 1: the 759-point panel is lengthened to 760 so it
    // centres on whole pixels in the 900-point screen.
    Input left;
    left.frame = {0, 0, 1440, 900};
    left.scale = 1;
    left.edge = DockPosition::left;
    left.iconSize = 48;
    left.magnification = false;
    left.bottomInset = 8;
    left.tiles = 10;
    // Going back to scale 2 makes 759 points an even 1518 pixels, which centres in 1800 without
    // lengthening. That is why these cases expect 759 at y = 70.5 where scale 1 expects 760 at y =
    // 70.
    Input right48 = left;
    right48.edge = DockPosition::right;
    right48.scale = 2;
    right48.bottomInset = 48;
    Input left48 = right48;
    left48.edge = DockPosition::left;

    const Case cases[] = {
        {"bottom, inset 8 touches the edge", bottomInset8, {238.5, 25, 963, 186.5}, {340.5, 25, 759, 5}},
        {"bottom, inset 48 stands off 36", bottomInset48, {238.5, 61, 963, 186.5}, {340.5, 25, 759, 5}},
        {"top", top, {238.5, 713.5, 963, 186.5}, {340.5, 895, 759, 5}},
        {"top, inset 48", top48, {238.5, 677.5, 963, 186.5}, {340.5, 895, 759, 5}},
        {"left, scale 1", left, {0, 70, 137, 760}, {0, 154.5, 5, 591}},
        {"right, inset 48, scale 2", right48, {1267, 70.5, 137, 759}, {1435, 154.5, 5, 591}},
        {"left, inset 48, scale 2", left48, {36, 70.5, 137, 759}, {0, 154.5, 5, 591}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DockGeometry g = c.input.compute();
        expectRect(g.frame, c.frame);
        expectRect(g.trigger, c.trigger);
        expectSnappedInside(g, c.input.frame, c.input.scale);
    }

    // Each tile of a vertical dock takes icon + 8 along the axis: 10 × 56 + 11 + 20 = 591. The
    // thickness is 48 + 8 + 28 = 84. The resting size is not lengthened for pixel alignment as the
    // panel is.
    const DockGeometry vertical = left.compute();
    EXPECT_EQ(vertical.restingSize, (Size{84, 591}));
    EXPECT_DOUBLE_EQ(vertical.length, 591);
}

TEST(DockGeometryTest, contentLengthFollowsWidgetsSpacersAndRecents)
{
    struct Case {
        const char* name;
        DockPosition edge;
        std::vector<double> widgets;
        double spacers;
        bool recents;
        Size resting;
    };
    // 12 tiles of 60 points: 720 along a horizontal dock, 12 × 68 = 816 along a vertical one.
    const Case cases[] = {
        {"recents add a second separator", DockPosition::bottom, {}, 0, true, {720 + 22 + 28, 88}},
        {"a small spacer takes half an icon", DockPosition::bottom, {}, -0.5, false, {690 + 11 + 28, 88}},
        {"a 3-unit widget lengthens by 2.2 icons", DockPosition::bottom, {3}, 0, false, {852 + 11 + 28, 88}},
        {"two widgets add up", DockPosition::top, {3, 2.3}, 0, false, {720 + 132 + 90 + 11 + 28, 88}},
        {"a widget thickens a vertical dock", DockPosition::right, {3}, 0, false, {76.8 + 28, 816 + 11 + 20}},
        {"no widget: icon + 8 thick", DockPosition::left, {}, 0, true, {68 + 28, 816 + 22 + 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input input;
        input.edge = c.edge;
        input.widgets = c.widgets;
        input.spacers = c.spacers;
        input.recents = c.recents;
        const DockGeometry g = input.compute();
        EXPECT_NEAR(g.restingSize.width, c.resting.width, 1e-9);
        EXPECT_NEAR(g.restingSize.height, c.resting.height, 1e-9);
        expectSnappedInside(g, input.frame, input.scale);
    }

    // Small icons: icon + 8 is thicker than 1.28 icons, so the widget changes nothing.
    Input small;
    // At 20 points, icon + 8 is 28 while 1.28 icons is 25.6, so the larger value wins.
    small.edge = DockPosition::left;
    small.iconSize = 20;
    small.widgets = {3};
    EXPECT_DOUBLE_EQ(small.compute().restingSize.width, 28 + 28);

    // Wide widgets need more magnification headroom along the axis.
    Input wide;
    wide.magnificationScale = 2.5;
    wide.widgets = {3};
    const DockGeometry g = wide.compute();
    // A = 60 × (12 + 2.2) + 11 + 28 = 891; headroom max(3, 1.5 × 3.8) = 5.7 icons.
    EXPECT_NEAR(g.frame.width, std::ceil((891 + 5.7 * 60 + 24) * 2) / 2, 1e-9);
}

// Unshrunk, 40 tiles need 2400 + 11 + 28 = 2439 points plus 180 of headroom. The fit of 1224 /
// 2619 ≈ 0.467 gives 56.08 pixels per icon, floored to 56, which is 28 points.
TEST(DockGeometryTest, aDockLongerThanItsScreenShrinksOnWholePixels)
{
    Input input;
    input.frame = {0, 0, 1280, 800};
    input.tiles = 40;
    const DockGeometry g = input.compute();
    const double fit = (1280 - 56) / (2439.0 + 180);
    EXPECT_DOUBLE_EQ(g.iconSize, 28); // floor(60 × fit × 2) / 2
    EXPECT_DOUBLE_EQ(g.baseIconSize, 60);
    EXPECT_DOUBLE_EQ(g.fittingScale, 28.0 / 60);
    // Flooring the icon must pull the whole scale down with it; rounding up could make the dock
    // longer than the space it was fitted to.
    EXPECT_LE(g.fittingScale, fit);
    EXPECT_NEAR(g.length, 2439 * 28.0 / 60, 1e-9);
    // The width is 1138.2 + 3 × 28 + 24 = 1246.2 points, or 2492.4 pixels. That rounds up to 2493,
    // then to 2494 to match the even 2560-pixel screen, giving 1247 points.
    expectRect(g.frame, {16.5, 0, 1247, 100});
    EXPECT_NEAR(g.trigger.width, g.length, 1e-9);
    EXPECT_NEAR(g.trigger.midX(), 640, 1e-9);

    // Far too long: the icon stops at one device pixel, the panel stays inside.
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        Input huge = input;
        huge.scale = scale;
        huge.tiles = 5000;
        const DockGeometry tiny = huge.compute();
        EXPECT_DOUBLE_EQ(tiny.iconSize, 1 / scale);
        // The icon cannot go below one device pixel, but the layout scale may, which is how 5000
        // tiles still fit inside the screen. Hence "at most" rather than equality.
        EXPECT_LE(tiny.fittingScale, tiny.iconSize / tiny.baseIconSize);
        expectSnappedInside(tiny, huge.frame, scale);
    }

    // A vertical dock too tall for a short screen shrinks the same way.
    Input tall = input;
    tall.edge = DockPosition::left;
    tall.tiles = 30;
    const DockGeometry v = tall.compute();
    EXPECT_LT(v.fittingScale, 1);
    expectSnappedInside(v, tall.frame, 2);
    EXPECT_LE(v.frame.height, 800);
}

TEST(DockGeometryTest, backingScaleAndPreferenceFlooring)
{
    // Odd frame origins at scale 2 snap outward-in to half points.
    Input input;
    input.frame = {0.3, 25.2, 1440, 875};
    input.iconSize = 60.3;
    const DockGeometry g2 = input.compute();
    EXPECT_DOUBLE_EQ(g2.baseIconSize, 60);
    expectSnappedInside(g2, input.frame, 2);

    // The preferred size is floored to device pixels: 60.75 × 2 = 121.5 becomes 121, or 60.5
    // points. At scale 1 the same preference gives 60.
    input.iconSize = 60.75;
    EXPECT_DOUBLE_EQ(input.compute().baseIconSize, 60.5);
    input.scale = 1;
    const DockGeometry g1 = input.compute();
    EXPECT_DOUBLE_EQ(g1.baseIconSize, 60);
    expectSnappedInside(g1, input.frame, 1);

    input.iconSize = 0.2; // below one point counts as one
    EXPECT_DOUBLE_EQ(input.compute().baseIconSize, 1);
}

// A scale that is not finite or is below 1 counts as 1, so the whole geometry must equal the scale
// 1 reference.
TEST(DockGeometryTest, nonFiniteScreenValuesGiveASafeGeometry)
{
    Input atScale1;
    atScale1.scale = 1;
    const DockGeometry reference = atScale1.compute();
    for (double scale : {nan, inf, -inf, 0.5, 0.0, -2.0}) {
        SCOPED_TRACE(scale);
        Input input;
        input.scale = scale;
        EXPECT_EQ(input.compute(), reference);
    }

    // One bad component is enough to reject a frame, even an origin beside a usable size. The last
    // frame is finite in points, but 1e308 × 2 exceeds the range of a double.
    const Rect badFrames[] = {
        {nan, 25, 1440, 875}, {0, nan, 1440, 875}, {0, 25, inf, 875},
        {0, 25, 1440, -inf},  {-inf, 0, 10, 10},   {0, 0, 1e308, 1e308} /* overflows in pixels */,
    };
    for (DockPosition edge : allDockPositions) {
        for (const Rect& frame : badFrames) {
            Input input;
            input.edge = edge;
            input.frame = frame;
            const DockGeometry g = input.compute();
            EXPECT_TRUE(isFinite(g));
            // An unusable frame gives an empty panel at the origin, with the icon at one device
            // pixel, 0.5 points at scale 2.
            EXPECT_EQ(g.frame, Rect{});
            EXPECT_DOUBLE_EQ(g.iconSize, 0.5);
        }
    }
}

// The length is rounded up to whole pixels, then grows by one pixel if its parity differs from the
// reference's, so that centring leaves equal whole-pixel margins. For 963.2 in 1440 at scale 2,
// 1926.4 becomes 1927, then 1928 against an even 2880, giving 964. For -1.5, rounding up gives -1,
// whose remainder -1 differs from the reference's 1, so it moves on to 0.
TEST(DockGeometryTest, pixelAlignedLengthMatchesTheReferenceParity)
{
    struct Case {
        double length, reference, scale, expected;
    };
    const Case cases[] = {
        {963, 1440, 2, 963},     {963.2, 1440, 2, 964},  {962.6, 1441, 2, 963},
        {759, 900, 1, 760},      {759, 899, 1, 759},     {100.2, 1440.5, 2, 100.5},
        {0, 0, 2, 0},            {-1.5, 1, 1, 0} /* remainders keep their sign */,       {1e300, 1e300, 1, 1e300},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(DockGeometry::pixelAlignedLength(c.length, c.reference, c.scale), c.expected)
            << c.length << " in " << c.reference << " at " << c.scale;

    // NaN never equals itself, so this needs isnan. Whenever the length, reference or scale cannot
    // be used, the length comes back as it was, not even rounded.
    EXPECT_TRUE(std::isnan(DockGeometry::pixelAlignedLength(nan, 1440, 2)));
    EXPECT_EQ(DockGeometry::pixelAlignedLength(inf, 1440, 2), inf);
    EXPECT_EQ(DockGeometry::pixelAlignedLength(963.2, nan, 2), 963.2);
    EXPECT_EQ(DockGeometry::pixelAlignedLength(963.2, 1440, 0), 963.2);
}

// Offsets are item centres measured from the middle of the row. Two gaps of 4 plus a separator of
// 11 with its own gap of 4 make 83, so the row starts at -41.5 and the first centre is -41.5 + 5 =
// -36.5. The third is -41.5 + 10 + 4 + 20 + 4 + 15 + 15 = 26.5.
TEST(DockGeometryTest, itemOffsetsAndTotalLength)
{
    const std::vector<double> spans{10, 20, 30};
    const std::vector<int> separatorAt2{2};
    EXPECT_DOUBLE_EQ(DockGeometry::totalLength(spans, separatorAt2, 4), 60 + 8 + 15);
    EXPECT_EQ(DockGeometry::itemOffsets(spans, separatorAt2, 4), (std::vector<double>{-36.5, -17.5, 26.5}));

    // A repeated index puts two separators before the same item.
    const std::vector<double> two{10, 10};
    const std::vector<int> twice{1, 1};
    EXPECT_DOUBLE_EQ(DockGeometry::totalLength(two, twice, 0), 42);
    EXPECT_EQ(DockGeometry::itemOffsets(two, twice, 0), (std::vector<double>{-16, 16}));

    EXPECT_TRUE(DockGeometry::itemOffsets({}, {}, 4).empty());
    EXPECT_DOUBLE_EQ(DockGeometry::totalLength({}, {}, 4), 0);
}

// Positions are fractional item indices: a centre gives its whole index, and the midpoint between
// two centres gives a half, even across a separator (96 lies halfway from 74 to 118). Outside the
// end centres the distance is divided by that item's span and stops at half an item, so 50 gives
// (50 - 55) / 10 = -0.5, and 40 gives the same.
TEST(DockGeometryTest, focusPositionAlongTheItems)
{
    // Centred in 183 points, the centres are 55, 74 and 118.
    const std::vector<double> spans{10, 20, 30};
    const std::vector<int> separatorAt2{2};
    struct Case {
        double coordinate, expected;
    };
    const Case cases[] = {
        {55, 0},   {50, -0.5}, {40, -0.5}, {64.5, 0.5}, {74, 1},
        {96, 1.5}, {118, 2},   {133, 2.5}, {500, 2.5},
    };
    for (const Case& c : cases) {
        const auto position = DockGeometry::focusPosition(c.coordinate, 183, spans, separatorAt2, 4);
        ASSERT_TRUE(position) << c.coordinate;
        EXPECT_DOUBLE_EQ(*position, c.expected) << c.coordinate;
    }

    // Spans of a point or less are not divided by.
    const std::vector<double> thin{0.5, 0.5};
    // The centres are 0.25 and 0.75. The distance of -0.2 is divided by 1 rather than by the span
    // of 0.5, which would have given -0.4.
    EXPECT_DOUBLE_EQ(*DockGeometry::focusPosition(0.05, 1, thin, {}, 0), -0.2);
    EXPECT_DOUBLE_EQ(*DockGeometry::focusPosition(0.9, 1, thin, {}, 0), 1.15);

    // No items or a NaN coordinate gives no position at all, so callers must check the result
    // before dereferencing it.
    EXPECT_FALSE(DockGeometry::focusPosition(10, 100, {}, {}, 4));
    EXPECT_FALSE(DockGeometry::focusPosition(nan, 183, spans, separatorAt2, 4));
}

} // namespace
} // namespace morvick
