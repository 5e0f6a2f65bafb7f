/*
 * Checks how dock cards behave over time: the wait before a hover opens a card, the spring that
 * moves its height, and the resizer that plays this spring frame by frame. Time comes from a
 * manual scheduler and a manual frame clock, so the tests step it by hand and never sleep. The
 * resizer reads the size through one callback and writes it through another, and both use the same
 * field of the fixture, so each applied size is the starting point of what follows. The sizing
 * helpers at the end are plain arithmetic.
 */
#include "foundation/Clock.h"
#include "foundation/FrameClock.h"
#include "widgets/framework/DockCardHeightMotion.h"
#include "widgets/framework/DockCardHoverIntent.h"
#include "widgets/framework/DockCardSizing.h"

#include <QPointer>
#include <gtest/gtest.h>

using namespace morvick;

TEST(DockCardHoverIntent, TimingsAndTheSwitchWindow)
{
    // One action on the hover intent. The target matters for schedule, where an empty one means
    // that the pointer is over no tile; seconds is the time to pass for advance and the length of
    // the window for openSwitch.
    struct Step {
        enum Kind { schedule, cancel, advance, openSwitch } kind;
        std::optional<QString> target = std::nullopt;
        double seconds = 0;
    };
    using S = Step;
    struct Case {
        const char* name;
        QList<Step> steps;
        QStringList opened;
    };
    const QString a = QStringLiteral("a"), b = QStringLiteral("b");
    // A target waits 0.4 s, or 0.09 s inside the switch window. In "another tile restarts the
    // wait" b is scheduled at 0.3 s and is due at 0.7 s, so nothing has opened by 0.6 s. In "a
    // switch window serves one opening" scheduling a already uses up the window, so b is back to
    // the full wait.
    const Case cases[] = {
        { "resting opens after 0.4 s", { { S::schedule, a }, { S::advance, {}, 0.399 } }, {} },
        { "exactly 0.4 s", { { S::schedule, a }, { S::advance, {}, 0.4 } }, { "a" } },
        { "a repeat keeps the first deadline",
            { { S::schedule, a }, { S::advance, {}, 0.3 }, { S::schedule, a }, { S::advance, {}, 0.1 } },
            { "a" } },
        { "another tile restarts the wait",
            { { S::schedule, a }, { S::advance, {}, 0.3 }, { S::schedule, b }, { S::advance, {}, 0.3 } },
            {} },
        { "another tile opens after its own 0.4 s",
            { { S::schedule, a }, { S::advance, {}, 0.3 }, { S::schedule, b }, { S::advance, {}, 0.4 } },
            { "b" } },
        { "no target cancels, the same tile waits in full again",
            { { S::schedule, a }, { S::schedule }, { S::schedule, a }, { S::advance, {}, 0.39 } }, {} },
        { "inside the switch window 0.09 s",
            { { S::openSwitch, {}, 1 }, { S::advance, {}, 0.5 }, { S::schedule, a },
                { S::advance, {}, 0.09 } },
            { "a" } },
        { "after the switch window 0.4 s",
            { { S::openSwitch, {}, 1 }, { S::advance, {}, 1.01 }, { S::schedule, a },
                { S::advance, {}, 0.09 } },
            {} },
        { "a switch window serves one opening",
            { { S::openSwitch, {}, 1 }, { S::schedule, a }, { S::schedule, b }, { S::advance, {}, 0.09 } },
            {} },
        { "after an opening the same target does nothing",
            { { S::schedule, a }, { S::advance, {}, 0.4 }, { S::schedule, a }, { S::advance, {}, 1 } },
            { "a" } },
        { "cancel, then the same target opens again",
            { { S::schedule, a }, { S::advance, {}, 0.4 }, { S::cancel }, { S::schedule, a },
                { S::advance, {}, 0.4 } },
            { "a", "a" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own scheduler and intent; a pending opening or the last opened target
        // would otherwise leak into the next one.
        ManualScheduler scheduler;
        DockCardHoverIntent intent(scheduler);
        QStringList opened;
        for (const Step& step : c.steps) {
            switch (step.kind) {
            case S::schedule:
                intent.schedule(step.target, [&opened](const QString& key) { opened << key; });
                break;
            case S::cancel:
                intent.cancel();
                break;
            case S::advance:
                scheduler.advance(step.seconds);
                break;
            case S::openSwitch:
                // switchUntil is a point in time on the scheduler's continuous clock, not a
                // duration, so it has to be worked out when the step runs.
                intent.switchUntil = scheduler.clock().continuousSeconds() + step.seconds;
                break;
            }
        }
        EXPECT_EQ(opened, c.opened);
    }
}

TEST(DockCardHeightMotion, TheSpringSettlesOnItsTarget)
{
    // The values are start height, target height, starting velocity, starting time and spring
    // rate.
    DockCardHeightMotion rest { 100, 200, 0, 10, 24 };
    const auto start = rest.step(9); // before it began: the start
    EXPECT_DOUBLE_EQ(start.height, 100);
    EXPECT_DOUBLE_EQ(start.velocity, 0);
    EXPECT_FALSE(start.done);
    double passed198 = -1, done = -1;
    double previous = 100;
    for (double t = 0; t <= 1; t += 0.001) {
        const auto step = rest.step(10 + t);
        // The margin of 1e-9 absorbs rounding close to the target, where successive heights are
        // almost equal.
        EXPECT_GE(step.height, previous - 1e-9) << "never turns back from rest";
        EXPECT_LE(step.height, 200 + 1e-9) << "never overshoots";
        previous = step.height;
        if (passed198 < 0 && step.height >= 198)
            passed198 = t;
        if (done < 0 && step.done)
            done = t;
    }
    // A critically damped spring of rate 24 still has 100 × (1 + 6) × e^-6, about 1.7 points, to
    // go after 0.25 s, which puts it just past 198.
    EXPECT_NEAR(passed198, 0.25, 0.01);
    EXPECT_NEAR(done, 0.26, 0.01);

    // Pushed away from the target it still ends there.
    DockCardHeightMotion away { 100, 200, -3000, 0, 24 };
    EXPECT_TRUE(away.step(0.701).done);
    EXPECT_NEAR(away.step(0.701).height, 200, 2);
    // A slow spring is ended by time: the first frame after 0.7 s.
    DockCardHeightMotion slow { 100, 200, 0, 0, 1 };
    // At rate 1 the spring has covered about 15 of its 100 points by now, so it is the time limit
    // that ends it and not its closeness to the target.
    EXPECT_FALSE(slow.step(0.69).done);
    EXPECT_TRUE(slow.step(0.71).done);
}

namespace {

struct ResizerFixture : ::testing::Test {
    ResizerFixture()
    {
        auto made = std::make_unique<ManualFrameClock>();
        // The pointer is taken before the clock moves into the resizer, which owns it from then
        // on. It stays usable as long as the resizer keeps that clock.
        clock = made.get();
        resizer = std::make_unique<DockCardResizer>(std::move(made));
        resizer->currentSize = [this] { return size; };
        resizer->applySize = [this](const Size& s) {
            size = s;
            applied << s;
        };
        // Two device pixels to a point, so heights may fall on half points.
        resizer->backingScale = [] { return 2.0; };
    }
    // Frames until the motion ends; -1 when it never does in `limit`.
    int settle(int limit = 120)
    {
        // The limit of 120 frames is two seconds at 60 frames a second, well beyond the 0.7 s a
        // motion may last, so -1 means that it is stuck.
        for (int frame = 1; frame <= limit; ++frame) {
            clock->tick();
            if (!resizer->isMoving())
                return frame;
        }
        return -1;
    }

    ManualFrameClock* clock;
    std::unique_ptr<DockCardResizer> resizer;
    Size size { 300, 100 };
    QList<Size> applied;
};

} // namespace

TEST_F(ResizerFixture, TheHeightFollowsTheSpringOnDevicePixelsAndEndsExactlyOnTarget)
{
    resizer->resize({ 300, 200 }, true);
    EXPECT_TRUE(clock->isRunning());
    EXPECT_EQ(clock->minimumRate(), 30);
    EXPECT_EQ(clock->maximumRate(), 60);
    const int frames = settle();
    ASSERT_GT(frames, 1);
    EXPECT_LE(frames * (1.0 / 60), 0.72) << "within 0.7 s and one frame";
    EXPECT_EQ(size, (Size { 300, 200 }));
    EXPECT_FALSE(clock->isRunning()) << "no link once the motion ends";
    for (const Size& step : applied) {
        EXPECT_DOUBLE_EQ(step.height * 2, std::round(step.height * 2)) << "on a device pixel";
        EXPECT_DOUBLE_EQ(step.width, 300);
    }
}

TEST_F(ResizerFixture, WhatChangesAtOnceAndWhatMoves)
{
    struct Case {
        const char* name;
        Size wanted;
        bool animated;
        bool moves;
        int appliedAtOnce;
    };
    // Height changes of less than about half a point are dropped. A height that moves writes
    // nothing until the first frame, hence 0 applied sizes at once; a changed width is written
    // immediately, hence 1.
    const Case cases[] = {
        { "0.4 points changes nothing", { 300, 100.4 }, true, false, 0 },
        { "0.6 points moves", { 300, 100.6 }, true, true, 0 },
        { "a width-only change is at once", { 340, 100 }, true, false, 1 },
        { "not animated is at once", { 300, 400 }, false, false, 1 },
        { "width and height: the width at once, the height moves", { 340, 200 }, true, true, 1 },
        { "an unusable size is ignored", { 300, std::numeric_limits<double>::infinity() }, true, false, 0 },
        { "a zero size is ignored", { 0, 200 }, true, false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset comes first so that a motion left by the previous case cannot touch the size set
        // on the next line.
        resizer->reset();
        size = { 300, 100 };
        applied.clear();
        resizer->resize(c.wanted, c.animated);
        EXPECT_EQ(resizer->isMoving(), c.moves);
        EXPECT_EQ(applied.size(), c.appliedAtOnce);
    }
}

TEST_F(ResizerFixture, ARetargetKeepsItsSpeedOnlyInTheSameDirection)
{
    resizer->resize({ 300, 300 }, true);
    for (int i = 0; i < 4; ++i)
        clock->tick();
    const double growing = resizer->motion()->step(clock->timestamp()).velocity;
    ASSERT_GT(growing, 0);
    resizer->resize({ 300, 320 }, true);
    // With a speed above rate times distance a critically damped spring would shoot past its
    // target; the cap rules this out.
    EXPECT_NEAR(resizer->motion()->velocity, std::min(growing, 24 * (320 - size.height)), 1e-6)
        << "a taller target keeps the speed, capped at 24 x the distance";
    // The new motion starts at the height now on screen, so a retarget causes no jump.
    EXPECT_DOUBLE_EQ(resizer->motion()->start, size.height);
    resizer->resize({ 300, 120 }, true);
    EXPECT_DOUBLE_EQ(resizer->motion()->velocity, 0) << "a shorter one starts from rest";
    EXPECT_EQ(resizer->target(), (Size { 300, 120 }));
    resizer->resize({ 300, 120 }, true);
    EXPECT_EQ(resizer->target(), (Size { 300, 120 })) << "the same target changes nothing";
    EXPECT_GT(settle(), 0);
    EXPECT_EQ(size, (Size { 300, 120 }));
    // Reset stops everything: a later frame changes nothing.
    resizer->resize({ 300, 500 }, true);
    resizer->reset();
    applied.clear();
    clock->tick();
    EXPECT_TRUE(applied.isEmpty());
    EXPECT_FALSE(clock->isRunning());
}

// Content that shrinks for a moment as the card opens (rebuilt while it
// shows) and grows back keeps the card at its size.
TEST_F(ResizerFixture, ABackToTheCurrentSizeStopsAMotionHeadingElsewhere)
{
    // With 0 frames the request is taken back before anything has moved, at 265; with 3 it is
    // taken back part of the way down to 93.
    for (const int framesFirst : { 0, 3 }) {
        SCOPED_TRACE(framesFirst);
        resizer->reset();
        size = { 300, 265 };
        resizer->resize({ 300, 93 }, true);
        for (int i = 0; i < framesFirst; ++i)
            clock->tick();
        const Size standing = size;
        // The wanted size equals the current one, so this looks like a change too small to matter.
        // It still has to cancel the running motion, or the card would go on shrinking to 93.
        resizer->resize(standing, true);
        EXPECT_FALSE(resizer->isMoving());
        // Ticking once more shows that no late frame moves the card after the stop.
        settle();
        EXPECT_EQ(size, standing);
    }
}

TEST(DockCardSizing, TheHeightLimitFollowsTheScreen)
{
    EXPECT_DOUBLE_EQ(DockCardSizing::maximumHeight(1000), 860);
    EXPECT_DOUBLE_EQ(DockCardSizing::maximumHeight(400), 320);
    // Without a screen there is still a limit, 760, so a card cannot grow without end.
    EXPECT_DOUBLE_EQ(DockCardSizing::maximumHeight(std::nullopt), 760);
    EXPECT_TRUE(DockCardSizing::overflows(900, 860));
    EXPECT_FALSE(DockCardSizing::overflows(860, 860)) << "exactly as tall as the limit fits";
    // The value is rounded in device pixels: 100.25 × 2 = 200.5 goes up to 201, which is 100.5
    // points, while 100.2 × 2 = 200.4 goes down to 200.
    EXPECT_DOUBLE_EQ(DockCardSizing::snapped(100.25, 2), 100.5) << "halves away from zero";
    EXPECT_DOUBLE_EQ(DockCardSizing::snapped(100.2, 2), 100);
}
