/*
 * Checks the wave that enlarges dock items around the pointer, from its numbers to what is drawn
 * and hit. A geometry and a focus go into the magnifier, and applying them yields scales and
 * offsets, which then reach the registered tile targets and the shelf as transforms. A frame clock
 * ticked by hand plays the animated return to rest and the settle pass that follows it. Other
 * tests use the pure calculations alone, such as the growth limit and the transform of a single
 * part.
 */
#include "dock/interaction/DockMagnifier.h"
#include "dock/interaction/DockShelfStretch.h"
#include "foundation/FrameClock.h"

#include <QPointer>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <numeric>

using namespace morvick;

namespace {

struct Magnifier : ::testing::Test {
    // The magnifier owns the clock; this pointer only watches it and turns null if the clock is
    // destroyed.
    QPointer<ManualFrameClock> clock;
    std::unique_ptr<DockMagnifier> magnifier;

    Magnifier()
    {
        auto made = std::make_unique<ManualFrameClock>();
        // Taken before the move below, which leaves `made` empty.
        clock = made.get();
        magnifier = std::make_unique<DockMagnifier>(std::move(made));
    }

    // Items are 60 points long, so an item's growth in points is 60 times its scale above 1.
    // Without a budget the growth is not cut.
    DockMagnifier::Geometry geometry(int items, double maximum = 2, std::optional<double> budget = std::nullopt)
    {
        DockMagnifier::Geometry g;
        g.spans.assign(std::size_t(items), 60.0);
        g.maximum = maximum;
        g.enabled = true;
        g.budget = budget;
        g.iconSize = 60;
        return g;
    }

    // Sets the pointer position, counted in items and possibly fractional, and applies it at once.
    // The result refers to the magnifier's own wave, so a test that needs it after another update
    // takes a copy.
    const DockZoomWave& waveAt(double position, double presence = 1)
    {
        magnifier->focus = DockHoverSampler::Focus{position, presence};
        magnifier->apply();
        EXPECT_TRUE(magnifier->wave());
        return *magnifier->wave();
    }

    // A tile target resting at `rest` (window coordinates) that answers hits.
    std::shared_ptr<DockZoomTarget> tile(QRectF rest, int* zooms = nullptr, QObject* answer = nullptr)
    {
        auto target = std::make_shared<DockZoomTarget>();
        target->bounds = rest.size();
        target->restingRect = [rest] { return std::optional<QRectF>(rest); };
        target->hitTest = [answer](QPointF) {
            DockHitAnswer hit;
            hit.view = answer;
            hit.clickTarget = true;
            return hit;
        };
        // Index 0 counts calls that turn the enlarged detail on, index 1 calls with a zoom of 0
        // that turn it off.
        if (zooms)
            target->applyZoom = [zooms](double zoom) { zooms[zoom > 0 ? 0 : 1] += 1; };
        return target;
    }
};

} // namespace

TEST_F(Magnifier, RaisedCosineScalesAroundAFractionalPointer)
{
    // Maximum 2: the excess over 1 is the weight itself.
    struct Case {
        double position;
        std::vector<double> excess; // items 0…5
    };
    // The weights fit ((1 + cos(πd/2)) / 2)^1.4 for a distance of d items, and 0 from d = 2 on. At
    // d = 1 the cosine is 0, so 0.5^1.4 = 0.3789; at d = 0.5 it is 0.7071, so 0.8536^1.4 = 0.8012.
    const Case cases[] = {
        {3, {0, 0, 0.3789, 1, 0.3789, 0}},
        {2.5, {0, 0.0679, 0.8012, 0.8012, 0.0679, 0}},
        {0, {1, 0.3789, 0, 0, 0, 0}},
        {5.25, {0, 0, 0, 0, 0.1929, 0.9471}},
    };
    magnifier->update(geometry(6));
    for (const Case& c : cases) {
        const DockZoomWave& wave = waveAt(c.position);
        for (std::size_t i = 0; i < c.excess.size(); ++i)
            EXPECT_NEAR(wave.scales[i] - 1, c.excess[i], 5e-4) << "pointer " << c.position << " item " << i;
    }
    // Presence scales the amplitude.
    EXPECT_NEAR(waveAt(3, 0.5).scales[3], 1.5, 1e-12);
    // Items two or more away keep exactly 1.
    EXPECT_EQ(waveAt(3).scales[1], 1.0);
    EXPECT_EQ(waveAt(3).scales[5], 1.0);
}

TEST_F(Magnifier, OffsetsLayTheGrownItemsEndToEndAboutTheMiddle)
{
    DockMagnifier::Geometry g = geometry(6);
    // One separator inside the row and two indices far outside it, to show that those are clamped
    // to the ends.
    g.separatorsBefore = {2, 99, -3};
    magnifier->update(g);
    const DockZoomWave& wave = waveAt(2.5);
    std::vector<double> growth;
    for (double scale : wave.scales)
        growth.push_back((scale - 1) * 60);
    const double total = std::accumulate(growth.begin(), growth.end(), 0.0);
    EXPECT_NEAR(wave.expansion, total, 1e-9) << "the shelf stretches by the sum of the growth";
    // Offsets move item centres. The row grows equally to both sides, so its leading edge moves by
    // −total/2 and the first centre lies half its own growth further in.
    EXPECT_NEAR(wave.offsets.front(), -total / 2 + growth.front() / 2, 1e-9);
    EXPECT_NEAR(wave.offsets.back(), total / 2 - growth.back() / 2, 1e-9);
    EXPECT_NEAR(wave.offsets[2] + wave.offsets[3], 0, 1e-9) << "symmetric about the middle";
    ASSERT_EQ(wave.separatorOffsets.size(), 3u);
    // A separator moves by the growth of the items ahead of it, less half the total. Here items 0
    // and 1 grow by 0 and about 4.07, and the total is about 104.3, which gives about −48.1.
    EXPECT_NEAR(wave.separatorOffsets[0], growth[0] + growth[1] - total / 2, 1e-9);
    EXPECT_NEAR(wave.separatorOffsets[1], total / 2, 1e-9) << "clamped to the last item";
    EXPECT_NEAR(wave.separatorOffsets[2], -total / 2, 1e-9) << "clamped to the first";
}

TEST_F(Magnifier, BudgetsLimitTheGrowth)
{
    magnifier->update(geometry(5));
    // A copy, because the updates in the loop replace the magnifier's wave.
    const DockZoomWave free = waveAt(2);
    const double growth = free.expansion;
    struct Case {
        double budget;
        double factor; // of every excess
    };
    // The free wave has excesses 0.3789, 1 and 0.3789, so it grows by about 105.5 points. Half of
    // that as budget halves each excess and brings the middle item to 1.5. A budget above the
    // growth changes nothing, and a negative one counts as 0.
    for (const Case c : {Case{0, 0}, Case{-10, 0}, Case{growth, 1}, Case{growth * 3, 1}, Case{growth / 2, 0.5}}) {
        magnifier->update(geometry(5, 2, c.budget));
        const DockZoomWave& wave = waveAt(2);
        for (std::size_t i = 0; i < wave.scales.size(); ++i)
            EXPECT_NEAR(wave.scales[i] - 1, (free.scales[i] - 1) * c.factor, 1e-9) << "budget " << c.budget;
        EXPECT_NEAR(wave.expansion, growth * c.factor, 1e-9);
        if (c.factor == 0) {
            for (double offset : wave.offsets)
                EXPECT_EQ(offset, 0.0);
        }
    }
}

TEST_F(Magnifier, GrowthLimitOfAGeometry)
{
    struct Case {
        double maximum;
        std::optional<double> budget;
        double limit;
    };
    // Four spans of 60 at an excess of 0.5 give 120. A budget can lower this limit but not raise
    // it, and a maximum below 1 gives 0 instead of a negative limit.
    for (const Case c : {Case{1.5, std::nullopt, 120}, Case{1.5, 50, 50}, Case{1.5, -10, 0}, Case{0.8, std::nullopt, 0},
                         Case{1.5, 500, 120}}) {
        DockMagnifier::Geometry g = geometry(4, c.maximum, c.budget);
        EXPECT_DOUBLE_EQ(g.growthLimit(), c.limit) << c.maximum;
    }
    // The five largest spans only.
    DockMagnifier::Geometry seven = geometry(7, 2);
    // The five largest are 200 and four times 60, so 440 at an excess of 1; adding all seven would
    // give 455.
    seven.spans = {10, 60, 60, 200, 60, 60, 5};
    EXPECT_DOUBLE_EQ(seven.growthLimit(), 440);
}

TEST_F(Magnifier, EntryTransformsGrowOutOfTheScreenEdgeSide)
{
    DockZoomWave wave;
    wave.scales = {1.5};
    wave.offsets = {10};
    wave.separatorOffsets = {-4};
    const QSizeF bounds(60, 68);
    const QRectF rest(QPointF(), bounds);
    struct Case {
        DockPosition position;
        QRectF tile;      // the tile's drawn rectangle, own coordinates
        QPointF indicator; // where the dot's origin moves
    };
    // At scale 1.5 the 60 × 68 tile becomes 90 × 102. Along the dock the extra 30 is shared, 15 to
    // each side, before the offset of 10 is added. Across it, all the extra goes away from the
    // screen edge: 34 upwards for a dock at the bottom, none upwards for one at the top.
    const Case cases[] = {
        {DockPosition::bottom, QRectF(-15 + 10, -34, 90, 102), QPointF(10, 0)},
        {DockPosition::top, QRectF(-15 + 10, 0, 90, 102), QPointF(10, 0)},
        {DockPosition::left, QRectF(0, -17 + 10, 90, 102), QPointF(0, 10)},
        {DockPosition::right, QRectF(-30, -17 + 10, 90, 102), QPointF(0, 10)},
    };
    for (const Case& c : cases) {
        const QTransform t = DockMagnifier::entryTransform(wave, DockMagnifier::Part::tile(0), bounds, c.position);
        const QRectF drawn = t.mapRect(rest);
        EXPECT_NEAR(drawn.x(), c.tile.x(), 1e-9) << int(c.position);
        EXPECT_NEAR(drawn.y(), c.tile.y(), 1e-9) << int(c.position);
        EXPECT_NEAR(drawn.width(), c.tile.width(), 1e-9);
        EXPECT_NEAR(drawn.height(), c.tile.height(), 1e-9);
        const QTransform dot = DockMagnifier::entryTransform(wave, DockMagnifier::Part::indicator(0), bounds, c.position);
        EXPECT_EQ(dot.m11(), 1.0) << "a dot moves but never grows";
        EXPECT_EQ(dot.map(QPointF()), c.indicator);
    }
    EXPECT_EQ(DockMagnifier::entryTransform(wave, DockMagnifier::Part::separator(0), bounds, DockPosition::bottom)
                  .map(QPointF()),
              QPointF(-4, 0));
    EXPECT_TRUE(DockMagnifier::entryTransform(wave, DockMagnifier::Part::tile(3), bounds, DockPosition::bottom)
                    .isIdentity())
        << "an index outside the wave rests";
    EXPECT_TRUE(DockMagnifier::entryTransform(std::nullopt, DockMagnifier::Part::tile(0), bounds, DockPosition::bottom)
                    .isIdentity());
}

TEST_F(Magnifier, AppliesTransformsInOnePassAndReturnsToRest)
{
    DockShelfStretch shelf(false);
    magnifier->shelf = &shelf;
    magnifier->update(geometry(4));
    QSignalSpy applied(magnifier.get(), &DockMagnifier::waveChanged);

    // No focus and no wave: nothing happens at all.
    magnifier->apply();
    EXPECT_EQ(applied.count(), 0);

    int zooms[2] = {0, 0}; // on, off
    // The test holds the targets itself, because registering one does not keep it alive.
    std::vector<std::shared_ptr<DockZoomTarget>> tiles;
    for (int i = 0; i < 4; ++i) {
        tiles.push_back(tile(QRectF(60 * i, 0, 60, 68), zooms));
        magnifier->registerTarget(tiles.back(), DockMagnifier::Part::tile(i));
    }
    waveAt(1);
    EXPECT_EQ(applied.count(), 1);
    EXPECT_DOUBLE_EQ(tiles[1]->transform().m11(), 2);
    EXPECT_DOUBLE_EQ(shelf.expansion(), magnifier->wave()->expansion);
    // The pointer is at item 1, so tiles 0 to 2 grow and tile 3, two items away, stays at rest.
    EXPECT_EQ(zooms[0], 3) << "detail once, for the tiles that grew";
    waveAt(1.02);
    waveAt(0.98);
    EXPECT_EQ(zooms[0], 3) << "not at every frame";

    // An animated clear: the wave goes at once, the tiles glide home.
    const double peak = tiles[1]->shown().m11();
    // From here the held transform and the drawn one differ: the first rests at once, while the
    // second follows the clock.
    magnifier->clear(true);
    EXPECT_FALSE(magnifier->hasWave());
    EXPECT_TRUE(magnifier->settling());
    EXPECT_TRUE(tiles[1]->transform().isIdentity()) << "the held transform rests";
    EXPECT_DOUBLE_EQ(tiles[1]->shown().m11(), peak) << "what is drawn still shows the wave";
    clock->tick(0.13);
    clock->tick(0.001);
    EXPECT_GT(tiles[1]->shown().m11(), 1);
    EXPECT_LT(tiles[1]->shown().m11(), peak);
    EXPECT_GT(shelf.shownExpansion(), 0);
    // The ticks add up to 0.391 s, when the motion is over but the settle pass is still to come;
    // the next 0.05 s brings it.
    clock->tick(0.26);
    EXPECT_TRUE(tiles[1]->shown().isIdentity());
    EXPECT_DOUBLE_EQ(shelf.shownExpansion(), 0);
    EXPECT_EQ(zooms[1], 0) << "detail stays until the settle pass";
    clock->tick(0.05);
    EXPECT_EQ(zooms[1], 3);
    EXPECT_FALSE(clock->isRunning());
}

TEST_F(Magnifier, ANewWaveDuringTheClearShowsTheWaveAndKeepsItsDetail)
{
    magnifier->update(geometry(3));
    int zooms[2] = {0, 0};
    auto target = tile(QRectF(60, 0, 60, 68), zooms);
    magnifier->registerTarget(target, DockMagnifier::Part::tile(1));
    waveAt(1);
    magnifier->clear(true);
    clock->tick(0.1);
    // Presence 0.5 halves the excess of 1, hence the scale of 1.5 below. It must show at once,
    // without a remainder of the clearing motion mixed in.
    waveAt(1, 0.5);
    EXPECT_FALSE(target->isClearing()) << "the clearing motion is gone";
    EXPECT_DOUBLE_EQ(target->shown().m11(), 1.5);
    clock->tick(0.32);
    EXPECT_FALSE(clock->isRunning()) << "the settle pass ran";
    EXPECT_EQ(zooms[1], 0) << "the settle pass leaves a tile magnified again alone";
}

TEST_F(Magnifier, RegistrationFollowsTheTargetsLives)
{
    magnifier->update(geometry(3));
    // The wave exists before the target is registered, so registration itself has to hand over the
    // transform.
    waveAt(0);
    auto target = tile(QRectF(0, 0, 60, 68));
    int changes = 0;
    target->changed = [&changes] { ++changes; };
    magnifier->registerTarget(target, DockMagnifier::Part::tile(0));
    EXPECT_DOUBLE_EQ(target->transform().m11(), 2) << "a new entry takes its transform at once";
    EXPECT_EQ(changes, 1);
    magnifier->registerTarget(target, DockMagnifier::Part::tile(0));
    EXPECT_EQ(changes, 1) << "registering again with the same part changes nothing";
    // Item 2 is two away from the pointer at item 0, so its transform is the resting one.
    magnifier->registerTarget(target, DockMagnifier::Part::tile(2));
    EXPECT_DOUBLE_EQ(target->transform().m11(), 1) << "another part gives the new transform at once";
    EXPECT_EQ(magnifier->entryCount(), 1);
    target.reset();
    // Applying a wave walks the entries, and that walk is what removes the one whose target is
    // gone.
    waveAt(1);
    EXPECT_EQ(magnifier->entryCount(), 0) << "a gone target is dropped by the next walk";
    EXPECT_FALSE(magnifier->tileView(2));
}

TEST_F(Magnifier, HitsGoToTheLargerDrawnTileAtTheMatchingRestingPoint)
{
    magnifier->update(geometry(3));
    QObject first, second;
    // Two hosts resting in one place, as items 0 and 1 of the wave.
    const QRectF rest(60, 0, 60, 68);
    auto a = tile(rest, nullptr, &first);
    auto b = tile(rest, nullptr, &second);
    magnifier->registerTarget(a, DockMagnifier::Part::tile(0));
    magnifier->registerTarget(b, DockMagnifier::Part::tile(1));
    EXPECT_EQ(magnifier->magnifiedTileContains(QPointF(90, 30)).kind, DockMagnifier::HitResult::Kind::noWave);

    // Item 1 doubles about the middle of the row and covers x from 30 to 150 and y from −68 to 68.
    // Item 0 grows to about 82.7 and is pushed left, covering x from about 7.3 to 90, so both
    // contain (80, 30).
    waveAt(1);
    const QRectF drawn = *b->drawnRect();
    EXPECT_DOUBLE_EQ(drawn.width(), 120);
    EXPECT_DOUBLE_EQ(drawn.bottom(), rest.bottom()) << "grown out of the screen-edge side";
    const QPointF overlap(80, 30);
    ASSERT_TRUE(a->drawnRect()->contains(overlap));
    const DockMagnifier::HitResult hit = magnifier->magnifiedTileContains(overlap);
    EXPECT_EQ(hit.kind, DockMagnifier::HitResult::Kind::view);
    EXPECT_EQ(hit.answer.view, &second) << "the larger of the overlapping tiles";
    // The point is scaled back into the resting tile: x = 60 + (80 − 30) / 2 = 85 and y = (30 +
    // 68) / 2 = 49.
    EXPECT_NEAR(hit.restingPoint.x(), rest.x() + (overlap.x() - drawn.x()) / 2, 1e-9);
    EXPECT_NEAR(hit.restingPoint.y(), (overlap.y() - drawn.y()) / 2, 1e-9);
    // Beside every drawn tile: none.
    EXPECT_EQ(magnifier->magnifiedTileContains(QPointF(500, 30)).kind, DockMagnifier::HitResult::Kind::none);
}
