/*
 * Checks the dock's arithmetic against numbers worked out by hand, without a view, a window or a
 * scheduler: plain inputs go into functions and the results are compared. The zoom wave spreads
 * growth over neighbouring items within a budget, the layout adds tiles, separators and padding up
 * to a size, the tile metrics derive badges, bitmaps and anchors from a tile's size, and the
 * colours follow from preferences. Content sizes are reached by two routes, from the layout key
 * and from the laid-out stack, and both must give the same sum.
 */
#include "dock/view/DockLayout.h"
#include "dock/view/DockTileMetrics.h"
#include "dock/view/DockZoomWave.h"
#include "widgets/framework/DockColors.h"

#include <gtest/gtest.h>

#include <vector>

using namespace morvick;

namespace {

// A size mismatch ends this helper before the loop can read past the shorter list. The calling
// test still goes on to its next check.
void expectNear(const std::vector<double>& actual, const std::vector<double>& expected, double tolerance = 0.01)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "at " << i;
}

// A plain application tile, which the tests turn into a spacer or a widget by setting those
// fields. The url follows from the id, so items with different ids differ in both.
DockLayoutItem app(const QString& id) { return {id, QUrl::fromLocalFile("/Applications/" + id + ".app"), {}, {}, 0, {}}; }

} // namespace

// --- Zoom wave ---

struct WaveCase {
    // Becomes the last part of the test's name, where GoogleTest takes letters, digits and
    // underscores but no spaces.
    const char* name;
    // The most points the whole wave may add to the dock's length. No value means no limit, while
    // zero or less means no growth.
    std::optional<double> budget;
    std::vector<double> scales;
    std::vector<double> offsets;
    double expansion;
};

class ZoomWaveTest : public ::testing::TestWithParam<WaveCase> {};

TEST_P(ZoomWaveTest, MatchesTheWorkedExamples)
{
    const WaveCase& c = GetParam();
    // Five 60-point items with the pointer on item 2 and a peak of 1.5. A neighbour has weight
    // 0.3789, so its scale is 1 + 0.5 × 0.3789 = 1.1895. The growths are 11.37, 30 and 11.37
    // points, 52.74 in all.
    const std::vector<double> spans(5, 60.0);
    // A separator is placed by the number of items before it: 0 stands in front of the first, 5
    // behind the last of the five.
    const std::vector<int> separators = {0, 5};
    const DockZoomWave wave = DockZoomWave::make(spans, separators, 1.5, c.budget, 2, 1);
    // Tighter than the offsets, because an error of 0.0001 in a scale is already 0.006 points on a
    // 60-point item.
    expectNear(wave.scales, c.scales, 0.0001);
    expectNear(wave.offsets, c.offsets);
    EXPECT_NEAR(wave.expansion, c.expansion, 0.01);
    // A separator before item 0 moves by −G/2, one past the end by +G/2.
    expectNear(wave.separatorOffsets, {-c.expansion / 2, c.expansion / 2});
}

// An offset is minus half the total growth, plus the growth of the items before, plus half the
// item's own: for item 1 that is −26.37 + 11.37 / 2 = −20.68. A budget of 20 multiplies all growth
// by 20 / 52.74 = 0.379, so the peak becomes 1 + 0.5 × 0.379 = 1.1896. A budget of 500 is more
// than the wave wants and changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Examples, ZoomWaveTest,
    ::testing::Values(
        WaveCase{"NoBudget", std::nullopt, {1, 1.1895, 1.5, 1.1895, 1}, {-26.37, -20.68, 0, 20.68, 26.37}, 52.74},
        WaveCase{"Budget20", 20.0, {1, 1.0719, 1.1896, 1.0719, 1}, {-10, -7.84, 0, 7.84, 10}, 20},
        WaveCase{"BudgetZero", 0.0, {1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}, 0},
        WaveCase{"NegativeBudget", -5.0, {1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}, 0},
        WaveCase{"LargeBudget", 500.0, {1, 1.1895, 1.5, 1.1895, 1}, {-26.37, -20.68, 0, 20.68, 26.37}, 52.74}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ZoomWave, WeightsAndMismatchedLists)
{
    EXPECT_NEAR(DockZoomWave::weight(0), 1, 1e-12);
    EXPECT_NEAR(DockZoomWave::weight(1), 0.3789, 0.0001);
    EXPECT_NEAR(DockZoomWave::weight(0.5), 0.8012, 0.0001);
    EXPECT_EQ(DockZoomWave::weight(2), 0);
    EXPECT_EQ(DockZoomWave::weight(-7), 0);
    const std::vector<double> spans = {60, 60, 60};
    const std::vector<double> scales = {1.5, 1.2};
    // With three spans and two scales, the offsets fall back to one zero for each span, the
    // growths stop at the shorter list, and limitScales hands the scales back untouched, although
    // 30 + 12 = 42 points of growth exceed the budget of 1.
    EXPECT_EQ(DockZoomWave::offsetsFor(spans, scales), std::vector<double>(3, 0.0));
    EXPECT_EQ(DockZoomWave::growths(spans, scales).size(), 2u);
    EXPECT_EQ(DockZoomWave::limitScales(spans, scales, 1.0), scales);
    // Half presence halves the growth of the item under the pointer.
    const DockZoomWave half = DockZoomWave::make(spans, {}, 2.0, std::nullopt, 1, 0.5);
    // 1 + (2 − 1) × 0.5 × weight(0) = 1.5.
    EXPECT_DOUBLE_EQ(half.scales[1], 1.5);
    EXPECT_TRUE(half.separatorOffsets.empty());
}

// --- Content size and layout key ---

TEST(DockLayout, ContentSizeOfTheWorkedExample)
{
    DockLayoutInput input;
    input.iconSize = 60;
    input.clipboardShown = true;
    DockLayoutItem spacer = app("spacer");
    spacer.url = QUrl("morvick-spacer://small/1");
    spacer.spacer = DockSpacerKind::small;
    DockLayoutItem widget = app("widget");
    widget.widget = DockWidgetKind::calendar;
    widget.widgetUnits = 2;
    input.applications = {app("a"), app("b"), app("c"), app("d"), spacer, widget};
    input.appFolderIDs = {"folder"};
    input.shortcutIDs = {"s1", "s2"};
    const DockLayoutKey key = DockLayout::layoutKey(input);
    // Both corrections are measured against a full tile of one icon. A small spacer is half an
    // icon long, 0.5 − 1 = −0.5. The two-unit widget is laid out 132 points long, which is 2.2
    // icons, so 1.2 are extra.
    EXPECT_DOUBLE_EQ(key.spacerAdjustment, -0.5);
    EXPECT_NEAR(key.widgetExtraUnits, 1.2, 1e-9);
    EXPECT_TRUE(key.showsWidget);
    const auto size = DockLayout::contentSize(input, key, true);
    ASSERT_TRUE(size);
    // In icons: clipboard 1, applications 4, spacer 0.5, widget 2.2, folder 1, shortcuts 2 and
    // trash 1 make 11.7, times 60 is 702. One separator of 11 and a padding of 28 bring it to 741.
    // The height is 60 + 28.
    EXPECT_NEAR(size->width, 741, 1e-9);
    EXPECT_NEAR(size->height, 88, 1e-9);
    EXPECT_FALSE(DockLayout::contentSize(input, key, false)) << "no resting size, no content size";

    // The laid-out stack adds up to the same length.
    const DockStackLayout stack = DockLayout::stack(input);
    EXPECT_NEAR(stack.size.width(), 741, 1e-9);
    EXPECT_NEAR(stack.size.height(), 88, 1e-9);
}

struct SizeCase {
    const char* name;
    DockPosition position;
    double iconSize;
    bool clipboard;
    int applications;
    bool smallSpacer;
    bool widget;
    bool recents;
    // Width and height as on screen, not length and thickness, so on a side dock the tiles add up
    // in the height.
    Size expected;
};

class ContentSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ContentSizeTest, SumsTheTiles)
{
    const SizeCase& c = GetParam();
    DockLayoutInput input;
    input.iconSize = c.iconSize;
    input.position = c.position;
    input.clipboardShown = c.clipboard;
    for (int i = 0; i < c.applications; ++i)
        input.applications.append(app(QString::number(i)));
    if (c.smallSpacer) {
        DockLayoutItem spacer = app("spacer");
        spacer.spacer = DockSpacerKind::small;
        input.applications.append(spacer);
    }
    if (c.widget) {
        DockLayoutItem widget = app("widget");
        widget.widget = DockWidgetKind::clock;
        widget.widgetUnits = 3;
        input.applications.append(widget);
    }
    input.recentCount = c.recents ? 1 : 0;
    // The key carries the spacer and widget corrections, so it has to be made from the same input
    // as the size.
    const auto size = DockLayout::contentSize(input, DockLayout::layoutKey(input), true);
    ASSERT_TRUE(size);
    EXPECT_NEAR(size->width, c.expected.width, 1e-9);
    EXPECT_NEAR(size->height, c.expected.height, 1e-9);
    const DockStackLayout stack = DockLayout::stack(input);
    EXPECT_NEAR(stack.size.width(), c.expected.width, 1e-9);
    EXPECT_NEAR(stack.size.height(), c.expected.height, 1e-9);
}

// A horizontal tile is one icon long, with 28 of padding and 11 for each separator: the empty dock
// is trash 48 + 11 + 28 = 87. A side tile is icon + 8 long, with 20 of padding along the dock and
// 28 across. A widget there takes one tile of length whatever its units, and is 1.28 icons wide
// unless icon + 8 is more: 51.2 beats 48 at size 40, but 25.6 loses to 28 at size 20. A recent
// count adds a separator and no tile.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentSizeTest,
    ::testing::Values(
        SizeCase{"EmptyBottom", DockPosition::bottom, 48, false, 0, false, false, false, {87, 76}},
        SizeCase{"SmallSpacerBottom", DockPosition::bottom, 64, false, 1, true, false, false, {64 * 2.5 + 11 + 28, 92}},
        SizeCase{"SmallSpacerLeft", DockPosition::left, 64, false, 1, true, false, false, {100, 72 * 2.5 + 11 + 20}},
        SizeCase{"VerticalWidget40", DockPosition::right, 40, false, 1, false, true, false, {79.2, 48 * 3 + 11 + 20}},
        SizeCase{"VerticalWidget20", DockPosition::left, 20, false, 0, false, true, false, {56, 28 * 2 + 11 + 20}},
        SizeCase{"RecentsAddASeparator", DockPosition::top, 50, true, 2, false, false, true, {4 * 50 + 22 + 28, 78}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DockLayout, LayoutKeyFollowsIdsWidgetsAndWidths)
{
    DockLayoutInput a;
    a.applications = {app("x"), app("y")};
    DockLayoutInput b = a;
    EXPECT_EQ(DockLayout::layoutKey(a), DockLayout::layoutKey(b));
    b.applications[1].widget = DockWidgetKind::finder;
    b.applications[1].widgetUnits = 4.3;
    b.applications[1].widgetKeyExtra = QByteArray(1, 0);
    EXPECT_NE(DockLayout::layoutKey(a).key, DockLayout::layoutKey(b).key);
    DockLayoutInput c = b;
    // The literal is split because a hex escape swallows every hex digit after it; written in one
    // piece, the 3 would become part of the first character.
    c.applications[1].widgetKeyExtra = QByteArray("\x01" "3");
    EXPECT_NE(DockLayout::layoutKey(b).key, DockLayout::layoutKey(c).key) << "the folder count changes the width";
    std::swap(c.applications[0], c.applications[1]);
    EXPECT_NE(DockLayout::layoutKey(b).key, DockLayout::layoutKey(c).key);
}

TEST(DockLayout, TileWidthsAndGaps)
{
    // u = 60 and a two-unit widget: laid out 132 wide, drawn 120 wide, centred.
    const auto wide = DockLayout::applicationTileWidth(60, DockPosition::bottom, 2.0);
    EXPECT_NEAR(wide.width, 132, 1e-9);
    EXPECT_NEAR(wide.width - wide.margin, 120, 1e-9);
    EXPECT_EQ(DockLayout::applicationTileWidth(60, DockPosition::bottom, std::nullopt).width, 60);
    // A tile on a side dock is 8 points wider than its icon. The widget below gets 1.28 × 60 =
    // 76.8 instead, which is more than 68.
    EXPECT_EQ(DockLayout::applicationTileWidth(60, DockPosition::left, std::nullopt).width, 68);
    EXPECT_NEAR(DockLayout::applicationTileWidth(60, DockPosition::right, 2.0).width, 76.8, 1e-9);

    DockLayoutInput input;
    input.iconSize = 60;
    input.clipboardShown = false;
    DockLayoutItem widget = app("w");
    widget.widget = DockWidgetKind::calendar;
    widget.widgetUnits = 2;
    input.applications = {widget};
    const DockStackLayout stack = DockLayout::stack(input);
    const DockSlot& tile = stack.pieces.front();
    EXPECT_NEAR(tile.frame.width(), 132, 1e-9);
    EXPECT_NEAR(tile.content.width(), 120, 1e-9);
    EXPECT_NEAR(tile.content.center().x(), tile.frame.center().x(), 1e-9);

    // The gap has the widget's drawn width, without the 12 points of margin that its laid-out tile
    // has. With no url the gap is one plain icon.
    EXPECT_EQ(DockLayout::insertionGapLength(input, widget.url), 120);
    EXPECT_EQ(DockLayout::insertionGapLength(input, std::nullopt), 60);
    input.position = DockPosition::left;
    EXPECT_EQ(DockLayout::insertionGapLength(input, widget.url), 60) << "a vertical gap is one icon long";
}

// A side dock centres its tiles across the stack: a widget tile widens the
// stack and the narrower icon tiles stand in its middle, on either side.
TEST(DockLayout, SideDocksCentreNarrowTiles)
{
    DockLayoutInput input;
    input.iconSize = 60;
    input.clipboardShown = false;
    DockLayoutItem widget = app("w");
    widget.widget = DockWidgetKind::calendar;
    widget.widgetUnits = 2;
    input.applications = {widget, app("a")};
    for (const DockPosition position : {DockPosition::left, DockPosition::right}) {
        input.position = position;
        const DockStackLayout stack = DockLayout::stack(input);
        // The widget sets the width of the stack: 76.8 plus 14 of padding on either side is 104.8.
        ASSERT_NEAR(stack.size.width(), 1.28 * 60 + 2 * 14, 1e-9);
        const double middle = stack.size.width() / 2;
        // Pieces follow the order of the applications, so the widget is piece 0 and the icon piece
        // 1.
        const DockSlot& wide = stack.pieces.at(0);
        const DockSlot& narrow = stack.pieces.at(1);
        EXPECT_NEAR(wide.frame.width(), 1.28 * 60, 1e-9);
        EXPECT_NEAR(narrow.frame.width(), 68, 1e-9);
        EXPECT_NEAR(wide.frame.center().x(), middle, 1e-9) << int(position);
        EXPECT_NEAR(narrow.frame.center().x(), middle, 1e-9) << int(position);
    }
}

TEST(DockLayout, BudgetReachAndHoveredIndex)
{
    const Size content{741, 88};
    // Without a content size, with an empty panel or at scale 0 there is no budget at all. To the
    // wave that means unlimited growth, which is not the same as a budget of 0.
    EXPECT_FALSE(DockLayout::magnificationBudget(std::nullopt, {1000, 200}, 1, DockPosition::bottom));
    EXPECT_FALSE(DockLayout::magnificationBudget(content, {0, 0}, 1, DockPosition::bottom));
    EXPECT_FALSE(DockLayout::magnificationBudget(content, {1000, 200}, 0, DockPosition::bottom));
    // The panel's length less 24 and less the content: 235 points.
    EXPECT_DOUBLE_EQ(*DockLayout::magnificationBudget(content, {1000, 200}, 1, DockPosition::bottom), 1000 - 24 - 741);
    // A side dock is measured along its height, and the panel is first brought to the dock's
    // scale: (700 − 24) / 0.5 − 88 = 1264.
    EXPECT_DOUBLE_EQ(*DockLayout::magnificationBudget(content, {200, 700}, 0.5, DockPosition::left), 676 * 2 - 88);

    const Size panel{1000, 200};
    // The depth is 60 + 28 + 12 = 100, and magnification adds 60 × 0.4 = 24. This y grows
    // downwards, so a pointer at 77 is 200 − 77 = 123 away from the bottom edge: inside 124,
    // outside 100.
    EXPECT_NEAR(DockLayout::pointerInReach({10, 77}, panel, DockPosition::bottom, 60, false, true, 1.4, 1).depth, 124, 1e-9);
    EXPECT_NEAR(DockLayout::pointerInReach({10, 77}, panel, DockPosition::bottom, 60, false, false, 1.4, 1).depth, 100, 1e-9);
    EXPECT_TRUE(DockLayout::pointerInReach({10, 77}, panel, DockPosition::bottom, 60, false, true, 1.4, 1).inside);
    EXPECT_FALSE(DockLayout::pointerInReach({10, 77}, panel, DockPosition::bottom, 60, false, false, 1.4, 1).inside);
    // A dock with a widget is 1.28 × 50 = 64 thick before padding, more than the 58 of a plain
    // side tile.
    EXPECT_NEAR(DockLayout::pointerInReach({0, 0}, panel, DockPosition::left, 50, true, false, 1.4, 1).depth,
                64 + 28 + 12, 1e-9);

    // Positions are rounded to the nearest tile, with halves going away from zero: 2.5 becomes 3,
    // and −0.5 becomes −1, which is off the dock. The last argument is itself a valid index, so
    // 10.4 still hits a tile and 10.5 does not.
    EXPECT_EQ(DockLayout::hoveredItemIndex(2.5, false, 10), 3);
    EXPECT_EQ(DockLayout::hoveredItemIndex(-0.5, false, 10), std::nullopt);
    EXPECT_EQ(DockLayout::hoveredItemIndex(10.4, false, 10), 10) << "the trash is the last tile";
    EXPECT_EQ(DockLayout::hoveredItemIndex(10.5, false, 10), std::nullopt);
    EXPECT_EQ(DockLayout::hoveredItemIndex(3, true, 10), std::nullopt);
}

// --- Tile metrics ---

TEST(DockTileMetrics, BadgesAndDots)
{
    // The parts grow with the icon, 0.21 × 60 = 12.6 for the font, 0.36 × 60 = 21.6 and 0.08 × 60
    // = 4.8, but have lower limits. At 32 the font would be 6.72 and is held at 9.
    const auto large = DockTileMetrics::badge(60);
    EXPECT_NEAR(large.fontSize, 12.6, 1e-9);
    EXPECT_NEAR(large.minimum, 21.6, 1e-9);
    EXPECT_NEAR(large.margin, 4.8, 1e-9);
    const auto small = DockTileMetrics::badge(32);
    EXPECT_EQ(small.fontSize, 9);
    EXPECT_EQ(small.minimum, 16);
    EXPECT_EQ(small.margin, 4);
    // Four points are a whole number of pixels at each of these scales, for example 5 at 1.25 and
    // 6 at 1.5.
    for (double scale : {1.0, 1.25, 1.5, 2.0, 3.0})
        EXPECT_DOUBLE_EQ(DockTileMetrics::runningDotSide(scale), 4) << scale;
    EXPECT_DOUBLE_EQ(DockTileMetrics::runningDotWhite(false), 0.2);
    EXPECT_DOUBLE_EQ(DockTileMetrics::runningDotWhite(true), 0.86);
}

TEST(DockTileMetrics, IconBitmapSides)
{
    struct Case {
        double side, backing;
        bool magnified;
        double zoom;
        int expected;
    };
    // Side times backing, times the zoom when magnified, is raised to the next power of two and is
    // at least 16. 48 × 2 = 96 gives 128, with zoom 1.5 it is 144 and gives 256, and an exact 128
    // stays.
    for (const Case& c : {Case{48, 2, false, 1.5, 128}, Case{48, 2, true, 1.5, 256}, Case{48, 2, true, 0.8, 128},
                          Case{4, 1, false, 1, 16}, Case{60, 2, false, 1, 128}, Case{64, 2, false, 1, 128}})
        EXPECT_EQ(DockTileMetrics::iconBitmapSide(c.side, c.side, c.backing, c.magnified, c.zoom), c.expected)
            << c.side << "@" << c.backing << " magnified " << c.magnified << " zoom " << c.zoom;
    // Snaps to whole pixels: 45.3 × 2 = 90.6 rounds to 91, and 91 / 2 = 45.5.
    EXPECT_DOUBLE_EQ(DockTileMetrics::snappedIconSide(45.3, 2), 45.5);
    EXPECT_DOUBLE_EQ(DockTileMetrics::tooltipClearance(1, 60), 24);
    // The tooltip moves up with the grown tile: 24 + 0.5 × 60 = 54.
    EXPECT_DOUBLE_EQ(DockTileMetrics::tooltipClearance(1.5, 60), 54);
}

TEST(DockTileMetrics, ViewportScalesWithTheTile)
{
    const QMarginsF insets(1, 2, 3, 4);
    // The tile is 75 / 50 = 1.5 times its base height, and radius and insets grow with it: 16 ×
    // 1.5 = 24, left 1.5, top 3, width 100 + 1.5 + 4.5 = 106, height 75 + 3 + 6 = 84.
    const auto grown = DockTileMetrics::tileViewport(QRectF(0, 0, 100, 75), insets, 50);
    EXPECT_DOUBLE_EQ(grown.cornerRadius, 24);
    EXPECT_EQ(grown.rect, QRectF(-1.5, -3, 106, 84));
    // 40 / 50 would shrink the radius to 12.8, but the factor does not go below 1. A base height
    // of 0, as in the next line, also gives factor 1 instead of a division by zero.
    EXPECT_DOUBLE_EQ(DockTileMetrics::tileViewport(QRectF(0, 0, 100, 40), insets, 50).cornerRadius, 16);
    EXPECT_DOUBLE_EQ(DockTileMetrics::tileViewport(QRectF(0, 0, 100, 400), insets, 0).cornerRadius, 16);
}

TEST(DockTileMetrics, CardReachByEdge)
{
    using R = DockTileMetrics::Reach;
    // s = 1.5, G = 40, C = 68, L = 60: P = 42, A = 15 + 20 + 8 = 43.
    EXPECT_EQ(DockTileMetrics::cardReach(true, 1.5, 40, 68, 60, DockPosition::bottom), (R{42, 43, 0, 43}));
    // The order is top, leading, bottom, trailing, and the side at the screen edge stays 0. P =
    // 0.5 × 68 + 8 points away from that edge, and A runs along the dock, which is up and down on
    // a side dock.
    EXPECT_EQ(DockTileMetrics::cardReach(true, 1.5, 40, 68, 60, DockPosition::right), (R{43, 42, 43, 0}));
    EXPECT_EQ(DockTileMetrics::cardReach(true, 1.5, 40, 68, 60, DockPosition::top), (R{0, 43, 42, 43}));
    EXPECT_EQ(DockTileMetrics::cardReach(true, 1.5, 40, 68, 60, DockPosition::left), (R{43, 0, 43, 42}));
    EXPECT_EQ(DockTileMetrics::cardReach(false, 1.5, 40, 68, 60, DockPosition::bottom), R{});
}

TEST(DockTileMetrics, MinimizerTargetsTrimTheEdgeMargin)
{
    // This y grows upwards, so a bottom dock has its 8-point margin at the low end: the origin
    // moves from 10 to 18 and the height drops from 68 to 60. A top dock loses the far end and
    // keeps its origin.
    const Rect tile{100, 10, 60, 68};
    EXPECT_EQ(DockTileMetrics::minimizerTarget(tile, false, 60, DockPosition::bottom), (Rect{100, 18, 60, 60}));
    EXPECT_EQ(DockTileMetrics::minimizerTarget(tile, false, 60, DockPosition::top), (Rect{100, 10, 60, 60}));
    const Rect side{0, 300, 68, 68};
    EXPECT_EQ(DockTileMetrics::minimizerTarget(side, false, 60, DockPosition::left), (Rect{8, 300, 60, 68}));
    EXPECT_EQ(DockTileMetrics::minimizerTarget(side, false, 60, DockPosition::right), (Rect{0, 300, 60, 68}));
    // 6 − 8 would be negative; the height is held at 1 so that the target never turns inside out.
    EXPECT_EQ(DockTileMetrics::minimizerTarget(Rect{0, 0, 60, 6}, false, 60, DockPosition::bottom).height, 1);
    // A 60-point widget: a 48-point square 10 right of and 14 above the frame's origin.
    EXPECT_EQ(DockTileMetrics::minimizerTarget(Rect{200, 10, 132, 68}, true, 60, DockPosition::bottom),
              (Rect{210, 24, 48, 48}));
}

// --- Colours ---

TEST(DockColors, AccentFromThePreferences)
{
    DockPreferences preferences;
    preferences.dockColorMode = "system";
    // No accent set and unknown values are blue; -1 is gray.
    const struct {
        std::optional<int> value;
        QColor colour;
    } systemAccents[] = {
        {std::nullopt, QColor(0x00, 0x7A, 0xFF)}, {-1, QColor(0x8E, 0x8E, 0x93)}, {0, QColor(0xFF, 0x3B, 0x30)},
        {4, QColor(0x00, 0x7A, 0xFF)},            {6, QColor(0xFF, 0x2D, 0x55)},  {7, QColor(0x00, 0x7A, 0xFF)},
    };
    // The 99 is a label for the failure message; the call itself receives the missing value.
    for (const auto& c : systemAccents)
        EXPECT_EQ(DockColors::accent(preferences, c.value).base, c.colour) << c.value.value_or(99);

    preferences.dockColorMode = "custom";
    preferences.dockCustomColor = "FFD60A";
    // The chosen colour is used as it is on dark. On light it is darkened until white on it has a
    // contrast of at least 4.5, where 1.05 is the luminance of white plus the usual 0.05.
    EXPECT_EQ(DockColors::accentColor(preferences, {}, true), QColor(0xFF, 0xD6, 0x0A));
    const QColor light = DockColors::accentColor(preferences, {}, false);
    EXPECT_LT(light.lightness(), QColor(0xFF, 0xD6, 0x0A).lightness());
    EXPECT_GE(1.05 / (DockColors::relativeLuminance(light.redF(), light.greenF(), light.blueF()) + 0.05), 4.5);

    // Text that does not read as a hexadecimal number, and a negative number, give one fixed
    // colour instead.
    for (const char* fallback : {"#FF0000", "", "zz", "-12"}) {
        preferences.dockCustomColor = fallback;
        EXPECT_EQ(DockColors::accent(preferences, {}).base, QColor(0xC9, 0x9D, 0x32)) << fallback;
    }
    // The lowest 24 bits count: 0x1FF0000 loses its leading 1 and is plain red. A plus sign and
    // small letters are accepted as well.
    preferences.dockCustomColor = "1FF0000";
    EXPECT_EQ(DockColors::accent(preferences, {}).base, QColor(255, 0, 0));
    preferences.dockCustomColor = "+00ff00";
    EXPECT_EQ(DockColors::accent(preferences, {}).base, QColor(0, 255, 0));

    // A mode that is not known behaves like the brand mode.
    for (const char* mode : {"morvick", "sparkly"}) {
        preferences.dockColorMode = mode;
        EXPECT_EQ(DockColors::accentColor(preferences, {}, false), DockColors::brandColor()) << mode;
    }
    EXPECT_EQ(DockColors::readableAccent(false, Qt::black), QColor(Qt::black));
}

TEST(DockColors, SurfaceTables)
{
    EXPECT_EQ(DockColors::surfaceFill(false, DockSurfaceStyle::standard), QColor(0xE9, 0xE9, 0xEB));
    EXPECT_EQ(DockColors::surfaceFill(true, DockSurfaceStyle::standard), QColor(0x26, 0x26, 0x28));
    EXPECT_EQ(DockColors::tileFill(true, DockSurfaceStyle::system), QColor(0x3A, 0x3E, 0x46));
    EXPECT_EQ(DockColors::surfaceFill(false, DockSurfaceStyle::tonal), QColor(0xEE, 0xE6, 0xD8));
    EXPECT_EQ(DockColors::surfaceFill(true, DockSurfaceStyle::contrast), QColor(0x0B, 0x0B, 0x0C));
    // Without the second flag a widget tile is a thin white veil over what lies behind it. With
    // the flag it takes the same solid colour as tileFill, and isTranslucent below turns false for
    // the same style.
    EXPECT_EQ(DockColors::widgetTileFill(true, false, DockSurfaceStyle::system), QColor::fromRgbF(1, 1, 1, 0.10f));
    EXPECT_EQ(DockColors::widgetTileFill(true, true, DockSurfaceStyle::system), QColor(0x3A, 0x3E, 0x46));
    EXPECT_TRUE(DockColors::isTranslucent(DockSurfaceStyle::system, false));
    EXPECT_FALSE(DockColors::isTranslucent(DockSurfaceStyle::system, true));
    EXPECT_FALSE(DockColors::isTranslucent(DockSurfaceStyle::standard, false));
}
