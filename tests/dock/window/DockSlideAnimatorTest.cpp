/*
 * Pins down the dock's slide in two parts: the curve, which is pure arithmetic from a start, an
 * end and a time, and the animator, which puts such a curve on a layer and reports its end. Time
 * moves only when a test ticks the manual clock, and the first tick after a slide only marks its
 * start. A finished hide stays on the layer to hold the content out, while a finished show is
 * removed, and a slide that is replaced, cancelled or orphaned must not run its completion.
 */
#include "dock/window/DockSlideAnimator.h"

#include "dock/window/DockSlideCurve.h"
#include "dock/window/DockSlideLayer.h"
#include "support/GeometryPrinters.h"
#include "foundation/FrameClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace morvick {
namespace {

const Point hiddenBottom{0, -120};

TEST(DockSlideCurveTest, durationScalesWithTheDistanceLeft)
{
    // An empty current means the content rests at the end the slide starts from: shown when
    // hiding, fully out when showing.
    struct Case {
        const char* name;
        std::optional<Point> current;
        bool hidden;
        Point offset;
        Point from, to;
        double duration;
    };
    // Duration is 0.35 s times the distance left over the offset's length, held between 0.05 and
    // 0.35. A quarter way out leaves 90 of 120 points, so 0.75 * 0.35 = 0.2625; 10 points left
    // would give 0.029 and rise to 0.05; 200 points would give 0.58 and are cut to 0.35.
    const Case cases[] = {
        {"hide from rest", std::nullopt, true, hiddenBottom, {0, 0}, hiddenBottom, 0.35},
        {"show from fully hidden", std::nullopt, false, hiddenBottom, hiddenBottom, {0, 0}, 0.35},
        {"show from half way", Point{0, -60}, false, hiddenBottom, {0, -60}, {0, 0}, 0.175},
        {"hide from a quarter way", Point{-30, 0}, true, {-120, 0}, {-30, 0}, {-120, 0}, 0.2625},
        {"almost there: the minimum", Point{0, -110}, true, hiddenBottom, {0, -110}, hiddenBottom, 0.05},
        {"zero offset", std::nullopt, true, {0, 0}, {0, 0}, {0, 0}, 0.05},
        {"farther than the offset: capped", Point{0, 200}, false, hiddenBottom, {0, 200}, {0, 0}, 0.35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DockSlideCurve curve = DockSlideCurve::make(c.current, c.hidden, c.offset);
        EXPECT_EQ(curve.from, c.from);
        EXPECT_EQ(curve.to, c.to);
        EXPECT_NEAR(curve.duration, c.duration, 1e-12);
        EXPECT_EQ(curve.timing, c.hidden ? DockSlideCurve::hidingTiming : DockSlideCurve::showingTiming);
        // A show ends at no translation, so its curve can go; a hide's curve has to stay, or the
        // content would jump back into view.
        EXPECT_EQ(curve.removedOnCompletion, !c.hidden);
        EXPECT_EQ(curve.translationAt(0), c.from);
        EXPECT_EQ(curve.translationAt(c.duration), c.to);
        EXPECT_EQ(curve.translationAt(99), c.to);
    }
}

TEST(DockSlideCurveTest, timingCurvesFollowTheirControlPoints)
{
    // For any curve parameter u, the eased value at x(u) must be y(u).
    const auto bezier = [](double u, double p1, double p2) {
        return 3 * (1 - u) * (1 - u) * u * p1 + 3 * (1 - u) * u * u * p2 + u * u * u;
    };
    for (const DockTimingCurve& curve :
         {DockSlideCurve::hidingTiming, DockSlideCurve::showingTiming, DockTimingCurve{0.42, 0, 0.58, 1}}) {
        double previous = 0;
        for (double u = 0.05; u < 1; u += 0.05) {
            const double x = bezier(u, curve.x1, curve.x2);
            // valueAt is given x, not u, so it has to find the u belonging to x before it can work
            // out y.
            const double value = curve.valueAt(x);
            EXPECT_NEAR(value, bezier(u, curve.y1, curve.y2), 1e-7) << u;
            EXPECT_GE(value, previous);
            previous = value;
        }
        EXPECT_EQ(curve.valueAt(0), 0);
        EXPECT_EQ(curve.valueAt(-1), 0);
        EXPECT_EQ(curve.valueAt(1), 1);
        EXPECT_EQ(curve.valueAt(2), 1);
        // NaN compares false with everything, so a plain range check would let it through; it has
        // to come out as 0.
        EXPECT_EQ(curve.valueAt(std::nan("")), 0);
    }
    EXPECT_NEAR((DockTimingCurve{}).valueAt(0.3), 0.3, 1e-9);
    // Hiding starts slowly, showing arrives quickly.
    EXPECT_LT(DockSlideCurve::hidingTiming.valueAt(0.5), 0.5);
    EXPECT_GT(DockSlideCurve::showingTiming.valueAt(0.5), 0.5);
}

class DockSlideAnimatorTest : public ::testing::Test {
protected:
    DockSlideAnimatorTest()
    {
        auto clock = std::make_unique<ManualFrameClock>();
        frames = clock.get();
        layer = std::make_unique<DockSlideLayer>(std::move(clock));
    }

    // The first frame after a slide starts its clock.
    void startFrame() { frames->tick(0.01); }

    // Owned by the layer through its clock, so it must not be used once the layer is reset.
    ManualFrameClock* frames = nullptr;
    std::unique_ptr<DockSlideLayer> layer;
    DockSlideAnimator animator;
    int hideDone = 0;
    int showDone = 0;
};

TEST_F(DockSlideAnimatorTest, aFinishedHideHoldsTheContentOut)
{
    int changes = 0;
    QObject::connect(layer.get(), &DockSlideLayer::translationChanged, [&] { ++changes; });

    animator.slide(layer.get(), true, hiddenBottom, [&] { ++hideDone; });
    EXPECT_TRUE(frames->isRunning());
    EXPECT_TRUE(animator.isSliding());
    startFrame();
    EXPECT_EQ(layer->translation(), (Point{0, 0}));
    frames->tick(0.2);
    EXPECT_LT(layer->translation().y, 0);
    EXPECT_GT(layer->translation().y, -120);
    EXPECT_EQ(hideDone, 0);
    // 0.2 + 0.16 = 0.36 s since the start frame, just past the full 0.35.
    frames->tick(0.16);
    EXPECT_EQ(hideDone, 1);
    EXPECT_EQ(layer->translation(), hiddenBottom);
    EXPECT_EQ(layer->qtTranslation(), QPointF(0, 120)); // Qt's y grows downwards
    // A finished hide still counts as sliding, because its curve remains on the layer; only the
    // clock stops.
    EXPECT_TRUE(animator.isSliding());
    EXPECT_FALSE(frames->isRunning());
    EXPECT_GT(changes, 2);

    frames->start();
    frames->tick(1);
    EXPECT_EQ(hideDone, 1);
    EXPECT_EQ(layer->translation(), hiddenBottom);

    // Showing from there travels the whole way back.
    animator.slide(layer.get(), false, hiddenBottom, [&] { ++showDone; });
    startFrame();
    EXPECT_EQ(layer->translation(), hiddenBottom);
    frames->tick(0.349);
    EXPECT_EQ(showDone, 0);
    frames->tick(0.002);
    EXPECT_EQ(showDone, 1);
    EXPECT_EQ(layer->translation(), (Point{0, 0}));
    EXPECT_FALSE(layer->hasSlide());
    EXPECT_FALSE(animator.isSliding());
}

TEST_F(DockSlideAnimatorTest, aShowMidwayStartsWhereTheHideGotToAndDropsItsCompletion)
{
    animator.slide(layer.get(), true, hiddenBottom, [&] { ++hideDone; });
    startFrame();
    frames->tick(0.2);
    const Point midway = layer->translation();
    ASSERT_LT(midway.y, -1);

    animator.slide(layer.get(), false, hiddenBottom, [&] { ++showDone; });
    startFrame();
    EXPECT_EQ(layer->translation(), midway);
    // Same rule as the curve: a hide caught at -60 would need 60 / 120 * 0.35 = 0.175 s to come
    // back. The ticks then stop 2 ms before and 2 ms after that moment.
    const double duration = std::max(0.05, -midway.y / 120 * 0.35);
    frames->tick(duration - 0.002);
    EXPECT_EQ(showDone, 0);
    frames->tick(0.004);
    EXPECT_EQ(showDone, 1);
    EXPECT_EQ(layer->translation(), (Point{0, 0}));

    frames->start();
    frames->tick(1);
    EXPECT_EQ(hideDone, 0);
    EXPECT_EQ(showDone, 1);
}

TEST_F(DockSlideAnimatorTest, cancelAndTeardownDropCompletions)
{
    animator.slide(layer.get(), true, hiddenBottom, [&] { ++hideDone; });
    startFrame();
    frames->tick(0.1);
    const auto before = animator.generation();
    animator.cancel();
    EXPECT_GT(animator.generation(), before);
    EXPECT_FALSE(animator.isSliding());
    // Cancelling takes the curve off the layer, so the content is back at rest at once instead of
    // finishing its way.
    EXPECT_EQ(layer->translation(), (Point{0, 0}));
    frames->start();
    frames->tick(1);
    EXPECT_EQ(hideDone, 0);

    // An animator that is gone never calls back.
    auto shortLived = std::make_unique<DockSlideAnimator>();
    shortLived->slide(layer.get(), true, hiddenBottom, [&] { ++hideDone; });
    startFrame();
    shortLived.reset();
    frames->tick(1);
    EXPECT_EQ(hideDone, 0);
    // The layer keeps the curve it was given and runs it to the end without the animator; only the
    // callback is lost.
    EXPECT_EQ(layer->translation(), hiddenBottom);

    // A layer that is gone leaves the animator harmless.
    animator.slide(layer.get(), false, hiddenBottom);
    layer.reset();
    EXPECT_FALSE(animator.isSliding());
    animator.cancel();
    animator.slide(nullptr, true, hiddenBottom, [&] { ++hideDone; });
    EXPECT_FALSE(animator.isSliding());
}

} // namespace
} // namespace morvick
