#include "foundation/FrameClock.h"

#include "foundation/Clock.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <vector>

namespace morvick {
namespace {

TEST(FrameClock, ManualClockTicksOnlyWhileRunning)
{
    ManualFrameClock clock;
    std::vector<double> frames;
    QObject::connect(&clock, &FrameClock::frame, [&](double at) { frames.push_back(at); });

    clock.tick(0.5);
    clock.start();
    clock.tick(0.25);
    clock.tick();
    clock.stop();
    clock.tick();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_DOUBLE_EQ(frames[0], 0.75);
    EXPECT_DOUBLE_EQ(frames[1], 0.75 + 1.0 / 60.0);
}

TEST(FrameClock, TimerClockStampsFramesWithContinuousTime)
{
    auto clock = makeTimerFrameClock();
    clock->setPreferredFrameRate(60, 240);
    std::vector<double> frames;
    QObject::connect(clock.get(), &FrameClock::frame, [&](double at) { frames.push_back(at); });

    const double before = SystemClock::shared().continuousSeconds();
    clock->start();
    ASSERT_TRUE(test::waitUntil([&] { return frames.size() >= 3; }));
    clock->stop();
    EXPECT_FALSE(clock->isRunning());
    EXPECT_GE(frames.front(), before);
    EXPECT_LE(frames.back(), SystemClock::shared().continuousSeconds());
    EXPECT_TRUE(std::is_sorted(frames.begin(), frames.end()));
}

// A prompted clock ticks at once where its last frame lies an interval back,
// and otherwise not before an interval after it: a change is shown as soon
// as it comes, never faster than the display's rate.
TEST(FrameClock, APromptedTimerClockTicksAtOnceButNotSoonerThanAFrameAfterTheLast)
{
    setDisplayRefreshRate([] { return 60.0; });
    auto clock = makeTimerFrameClock();
    clock->setPreferredFrameRate(60, 120);
    std::vector<double> frames;
    QObject::connect(clock.get(), &FrameClock::frame, [&](double at) { frames.push_back(at); });

    clock->prompt();
    ASSERT_EQ(frames.size(), 1u) << "a clock that never ticked ticks at once";
    EXPECT_TRUE(clock->isRunning());
    clock->stop();
    const bool soon = SystemClock::shared().continuousSeconds() - frames[0] < 0.012;
    clock->prompt();
    if (soon)
        EXPECT_EQ(frames.size(), 1u) << "the last frame lies less than an interval back";
    ASSERT_TRUE(test::waitUntil([&] { return frames.size() >= 2; }));
    EXPECT_GE(frames[1] - frames[0], 0.016);
    clock->stop();

    const double last = frames.back();
    ASSERT_TRUE(test::waitUntil([&] { return SystemClock::shared().continuousSeconds() - last > 0.02; }));
    clock->prompt();
    EXPECT_EQ(frames.size(), 2u + 1) << "a frame back: at once";
    clock->stop();
    setDisplayRefreshRate({});
}

// A timer clock ticks at the display's rate, kept within the range asked
// for, and at the range's top while the rate is unknown.
TEST(FrameClock, TimerClockFollowsTheDisplaysRateWithinThePreferredRange)
{
    const struct {
        double display;
        double interval; // milliseconds
    } cases[] = {{60, 17}, {59.95, 17}, {144, 8}, {30, 17}, {0, 8}, {-1, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display);
        setDisplayRefreshRate([&c] { return c.display; });
        auto clock = makeTimerFrameClock();
        clock->setPreferredFrameRate(60, 120);
        clock->start();
        EXPECT_DOUBLE_EQ(clock->frameInterval(), c.interval / 1000);
        clock->stop();
    }
    // A new rate counts from the next start.
    double display = 60;
    setDisplayRefreshRate([&display] { return display; });
    auto clock = makeTimerFrameClock();
    clock->setPreferredFrameRate(60, 120);
    clock->start();
    display = 120;
    clock->start();
    EXPECT_DOUBLE_EQ(clock->frameInterval(), 0.017) << "a running clock keeps its rate";
    clock->stop();
    clock->start();
    EXPECT_DOUBLE_EQ(clock->frameInterval(), 0.008);
    clock->stop();
    setDisplayRefreshRate({});
}

} // namespace
} // namespace morvick
