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

} // namespace
} // namespace morvick
