#include "dock/interaction/DockAppFanGeometry.h"
#include "dock/interaction/ui/DockAppFan.h"
#include "foundation/FrameClock.h"

#include <gtest/gtest.h>

using namespace morvick;

namespace {

using G = DockAppFanGeometry;

QList<DockApplication> applications(int count)
{
    QList<DockApplication> list;
    for (int i = 0; i < count; ++i) {
        DockApplication application;
        application.id = QStringLiteral("app%1").arg(i);
        application.name = QStringLiteral("App %1").arg(i);
        list.append(application);
    }
    return list;
}

DockAppFanRequest request(int count, DockPosition position, Rect tile, Rect screen = {0, 0, 1600, 1000})
{
    DockAppFanRequest r;
    r.applications = applications(count);
    r.folderName = QStringLiteral("Work");
    r.tile = tile;
    r.screen = screen;
    r.position = position;
    return r;
}

bool contains(const Rect& outer, const Rect& inner)
{
    return outer.minX() <= inner.minX() && outer.minY() <= inner.minY() && outer.maxX() >= inner.maxX()
        && outer.maxY() >= inner.maxY();
}

} // namespace

TEST(DockAppFanGeometry, AnEmptyFolderIsAFanWithItsHint)
{
    const Rect tiles[] = {{700, 0, 60, 60}, {0, 500, 60, 60}, {1540, 500, 60, 60}, {700, 940, 60, 60}};
    const DockPosition positions[] = {DockPosition::bottom, DockPosition::left, DockPosition::right, DockPosition::top};
    for (int i = 0; i < 4; ++i) {
        for (const Rect screen : {Rect{0, 0, 1600, 1000}, Rect{0, 0, 300, 120}}) {
            const G g = G::make(request(0, positions[i], tiles[i], screen), true);
            EXPECT_EQ(g.mode, G::Mode::fan) << i;
            EXPECT_TRUE(g.entries.isEmpty());
            EXPECT_FALSE(g.edit) << "an empty folder has no edit item";
            ASSERT_TRUE(g.emptyLabel);
        }
    }
    // The hint's slot is the first slot: 40 points beyond a 60-point tile's half.
    const G g = G::make(request(0, DockPosition::bottom, {700, 0, 60, 60}), false);
    EXPECT_EQ(g.frame.maxY() - g.emptyLabel->center.y(), 30 + 70);
}

TEST(DockAppFanGeometry, ChoosesBetweenFanAndGrid)
{
    const Rect tile{700, 0, 60, 60};
    struct Case {
        int count;
        bool editable;
        Rect screen;
        G::Mode mode;
        int columns;
        double width, height;
    };
    const Case cases[] = {
        {8, false, {0, 0, 1600, 1000}, G::Mode::fan, 0, 0, 0},
        {8, true, {0, 0, 1600, 1000}, G::Mode::fan, 0, 0, 0},    // 900 / 62: 14 rows fit nine
        {9, false, {0, 0, 1600, 1000}, G::Mode::grid, 3, 286, 324},
        {10, false, {0, 0, 1600, 1000}, G::Mode::grid, 4, 372, 324},
        {12, false, {0, 0, 1600, 1000}, G::Mode::grid, 4, 372, 324},
        {13, false, {0, 0, 1600, 1000}, G::Mode::grid, 5, 458, 324},
        {2, false, {0, 0, 1600, 150}, G::Mode::grid, 3, 286, 144}, // a short screen: one row of three
    };
    for (const Case& c : cases) {
        const G g = G::make(request(c.count, DockPosition::bottom, tile, c.screen), c.editable);
        EXPECT_EQ(g.mode, c.mode) << c.count;
        if (c.mode == G::Mode::grid) {
            EXPECT_EQ(g.columns, c.columns);
            EXPECT_EQ(g.frame.width, c.width);
            EXPECT_EQ(g.frame.height, c.height);
            EXPECT_EQ(g.panel, QRectF(0, 0, c.width, c.height));
        } else {
            EXPECT_EQ(g.entries.size(), c.count);
            EXPECT_EQ(g.edit.has_value(), c.editable);
        }
    }
}

TEST(DockAppFanGeometry, FansBendTowardsTheMiddleAndStayOnTheScreen)
{
    // A tile exactly at the screen's middle bends right, pills on the right.
    const G centre = G::make(request(3, DockPosition::bottom, {770, 0, 60, 60}), false);
    ASSERT_EQ(centre.entries.size(), 3);
    EXPECT_FALSE(centre.entries[2].labelLeading);
    EXPECT_GT(centre.entries[2].center.x(), centre.entries[0].center.x());
    EXPECT_NEAR(centre.entries[2].center.x() - centre.entries[0].center.x(), 0.7 * 4, 1e-9);
    EXPECT_EQ(centre.entries[0].center.y() - centre.entries[1].center.y(), 62) << "rising in 62-point steps";
    // Right of the middle it bends left.
    const G right = G::make(request(3, DockPosition::bottom, {1200, 0, 60, 60}), false);
    EXPECT_TRUE(right.entries[2].labelLeading);
    EXPECT_LT(right.entries[2].center.x(), right.entries[0].center.x());

    // A side column near the screen's top moves down: its top icon ends at the top edge.
    const Rect screen{0, 0, 1600, 1000};
    const G side = G::make(request(6, DockPosition::left, {0, 930, 60, 60}, screen), false);
    ASSERT_EQ(side.mode, G::Mode::fan);
    const double topIconTop = side.frame.maxY() - (side.entries[0].center.y() - 26);
    EXPECT_DOUBLE_EQ(topIconTop, screen.maxY());
    EXPECT_FALSE(side.entries[0].labelLeading) << "a left dock's pills sit on the right";

    // The fan's frame holds the tile; the label allowance is cut at the screen's edge.
    for (const Rect tile : {Rect{0, 0, 60, 60}, Rect{1540, 0, 60, 60}, Rect{770, 0, 60, 60}}) {
        const G g = G::make(request(4, DockPosition::bottom, tile, screen), true);
        EXPECT_TRUE(contains(g.frame, tile));
        EXPECT_TRUE(contains(Rect{0, 0, 1600, 1000}, g.frame));
    }
    // The animation grows out of the tile's centre.
    const G g = G::make(request(4, DockPosition::bottom, {770, 0, 60, 60}), false);
    EXPECT_EQ(g.origin, QPointF(800 - g.frame.x, g.frame.maxY() - 30));
}

TEST(DockAppFanGeometry, GridsKeepEightPointsFromTheScreenEdges)
{
    const Rect screen{0, 0, 1600, 1000};
    const G corner = G::make(request(12, DockPosition::bottom, {1570, 0, 60, 60}, screen), false);
    ASSERT_EQ(corner.mode, G::Mode::grid);
    EXPECT_EQ(corner.frame.maxX(), 1600 - 8);
    EXPECT_EQ(corner.frame.y, 72) << "12 points above the tile";
    EXPECT_EQ(corner.origin.x(), corner.frame.width) << "the origin clamped into the grid";
    const G left = G::make(request(9, DockPosition::left, {0, 10, 60, 60}, screen), false);
    EXPECT_EQ(left.frame.x, 72);
    EXPECT_EQ(left.frame.y, 8);
    // Cells fill rows left to right under the title band.
    EXPECT_EQ(left.entries[0].center, QPointF(14 + 43, 40 + 32));
    EXPECT_EQ(left.entries[4].center, QPointF(14 + 86 + 43, 40 + 90 + 32));
    EXPECT_EQ(G::gridHitRect(left.entries[0].center), QRectF(17, 48, 80, 84));
    EXPECT_EQ(G::gridNameRect(left.entries[0].center), QRectF(18, 102, 78, 28));
    EXPECT_EQ(G::gridEditRect(286, 80), QRectF(192, 9, 80, 22));
}

TEST(DockAppFanGeometry, PillsSitBesideTheirIcons)
{
    const QRectF icon = G::iconRect(QPointF(100, 100));
    EXPECT_EQ(icon, QRectF(74, 74, 52, 52));
    const QSizeF pill = G::pillSize(QSizeF(60.2, 15.5));
    EXPECT_EQ(pill, QSizeF(61 + 22, 16 + 10));
    EXPECT_EQ(G::pillSize(QSizeF(400, 15)).width(), 222) << "text at most 200 wide";
    EXPECT_EQ(G::pillRect(icon, pill, false), QRectF(136, 87, 83, 26));
    EXPECT_EQ(G::pillRect(icon, pill, true), QRectF(74 - 10 - 83, 87, 83, 26));
    EXPECT_EQ(G::fanHitRect(icon, G::pillRect(icon, pill, false)), QRectF(72, 70, 219 - 72 + 2, 60));
    // The empty-folder hint stays inside the panel.
    EXPECT_EQ(G::emptyHintRect({QPointF(20, 50), true}, QSizeF(120, 40), 300).x(), 0);
    EXPECT_EQ(G::emptyHintRect({QPointF(290, 50), false}, QSizeF(120, 40), 300).x(), 180);
}

namespace {

// A fan closes over 0.16 s, easing from where it stood when the close began,
// at any frame rate: a motion stepped from its previous frame would compound
// and snap shut after a few frames.
TEST(DockAppFanView, ClosesOverItsDurationFromWhereItStood)
{
    const DockAppFanGeometry geometry
        = G::make(request(1, DockPosition::bottom, Rect{700, 0, 68, 68}), false);
    ASSERT_EQ(geometry.mode, G::Mode::fan);
    for (const double dt : {1.0 / 60, 1.0 / 120}) {
        SCOPED_TRACE(dt);
        auto clock = std::make_unique<ManualFrameClock>();
        ManualFrameClock* ticks = clock.get();
        DockAppFanView view(geometry, DockSurfaceStyle::standard, false, true, {}, 1, nullptr, std::move(clock));
        view.animateOpen();
        for (int i = 0; i < 120; ++i)
            ticks->tick(dt);
        ASSERT_DOUBLE_EQ(view.shownOpacity(0), 1);
        ASSERT_DOUBLE_EQ(view.shownProgress(0), 1);
        const double duration = view.animateClose();
        EXPECT_DOUBLE_EQ(duration, 0.16);
        ticks->tick(dt); // the close's first frame
        double elapsed = 0;
        while (elapsed + dt <= 0.08 + 1e-9) {
            ticks->tick(dt);
            elapsed += dt;
        }
        // Halfway: the quadratic ease-out has taken three quarters of the
        // opacity; the closing curve has not yet taken half the way.
        const double p = elapsed / 0.16;
        EXPECT_NEAR(view.shownOpacity(0), 1 - (1 - (1 - p) * (1 - p)), 0.02);
        EXPECT_GT(view.shownProgress(0), 0.5);
        for (int i = 0; i < 40; ++i)
            ticks->tick(dt);
        EXPECT_DOUBLE_EQ(view.shownOpacity(0), 0);
        EXPECT_DOUBLE_EQ(view.shownProgress(0), 0);
    }
}

} // namespace
