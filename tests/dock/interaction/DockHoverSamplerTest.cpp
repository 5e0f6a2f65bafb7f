#include "dock/interaction/DockHoverSampler.h"
#include "foundation/FrameClock.h"

#include <QPointer>
#include <gtest/gtest.h>

#include <cmath>

using namespace morvick;

namespace {

struct Sampler : ::testing::Test {
    QPointer<ManualFrameClock> clock;
    std::unique_ptr<DockHoverSampler> sampler;
    QList<std::optional<DockHoverSampler::Focus>> applied;

    Sampler()
    {
        auto made = std::make_unique<ManualFrameClock>();
        clock = made.get();
        sampler = std::make_unique<DockHoverSampler>(std::move(made));
        sampler->apply = [this](const std::optional<DockHoverSampler::Focus>& focus) { applied << focus; };
    }

    // A new hover as the dock view starts one.
    void hover(double position)
    {
        sampler->pointer = position;
        if (!sampler->focus) {
            sampler->focus = DockHoverSampler::Focus{position, sampler->eases ? 0.0 : 1.0};
            if (sampler->eases)
                sampler->start();
        } else {
            sampler->start();
        }
    }
};

} // namespace

TEST(DockHoverSamplerEasing, OneStepTowardsTheTarget)
{
    struct Case {
        double presence, target, dt, expected;
    };
    const double rise = 1 - std::exp(-0.05 / 0.045);
    const Case cases[] = {
        {0, 1, 1.0 / 120, 1 - std::exp(-(1.0 / 120) / 0.045)}, // ≈ 0.169
        {0, 1, 10, rise},                                      // any pause counts as 0.05 s
        {0, 1, 0.0002, 1 - std::exp(-0.001 / 0.045)},          // and at least 0.001 s
        {0, 1, std::nan(""), 1 - std::exp(-0.001 / 0.045)},
        {1, 0, 1.0 / 120, std::exp(-(1.0 / 120) / 0.06)},      // falling is slower
        {0.997, 1, 0.0002, 1},                                 // within 0.004: snaps
        {0.003, 0, 0.0002, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(DockHoverSampler::eased(c.presence, c.target, c.dt), c.expected, 1e-12)
            << c.presence << "→" << c.target << " in " << c.dt;
    EXPECT_NEAR(DockHoverSampler::eased(0, 1, 1.0 / 120), 0.169, 5e-4);
}

TEST_F(Sampler, RisesOnTheFrameClockAndStopsWhenSettled)
{
    hover(2.5);
    ASSERT_TRUE(clock->isRunning());
    EXPECT_EQ(clock->maximumRate(), 120);
    EXPECT_EQ(clock->minimumRate(), 60);
    clock->tick(1.0 / 120);
    ASSERT_EQ(applied.size(), 1);
    EXPECT_NEAR(applied[0]->presence, 0.169, 5e-4) << "the first frame counts one frame interval";
    EXPECT_EQ(applied[0]->position, 2.5);
    // From 0 a steady hover reaches full presence in about 0.25 s.
    int frames = 1;
    while (sampler->focus->presence < 1 && frames < 100) {
        clock->tick(1.0 / 120);
        ++frames;
    }
    EXPECT_NEAR(frames / 120.0, 0.045 * std::log(250.0), 2.0 / 120);
    // Four unchanged frames stop the run; none of them applies anything. The
    // clock itself rests through them: settled, nothing can change before
    // the pointer moves.
    EXPECT_FALSE(clock->isRunning());
    const qsizetype before = applied.size();
    for (int i = 0; i < 3; ++i) {
        clock->tick(1.0 / 120);
        EXPECT_TRUE(sampler->isRunning());
    }
    clock->tick(1.0 / 120);
    EXPECT_FALSE(sampler->isRunning()) << "the fourth idle frame stops it";
    EXPECT_EQ(applied.size(), before);
    EXPECT_TRUE(sampler->focus) << "the focus stays for the next movement";

    // The pointer moves on: the link starts again and follows it.
    hover(4);
    clock->tick(1.0 / 120);
    EXPECT_EQ(applied.back()->position, 4);

    // A move within fewer than four frames of the last change goes on with
    // the same run: the frames between count as unchanged.
    clock->tick(1.0 / 120);
    clock->tick(1.0 / 120);
    EXPECT_TRUE(sampler->isRunning());
    EXPECT_EQ(sampler->idleFrames(), 2);
    hover(4.5);
    EXPECT_EQ(sampler->idleFrames(), 0);
    clock->tick(1.0 / 120);
    EXPECT_EQ(applied.back()->position, 4.5);
    EXPECT_EQ(applied.back()->presence, 1);
}

TEST_F(Sampler, FadesInPlaceAfterThePointerLeaves)
{
    hover(1.5);
    for (int i = 0; i < 60; ++i)
        clock->tick(1.0 / 120);
    sampler->pointer.reset();
    sampler->start();
    clock->tick(1.0 / 120);
    ASSERT_TRUE(applied.back());
    EXPECT_EQ(applied.back()->position, 1.5) << "the wave fades where it was";
    EXPECT_LT(applied.back()->presence, 1);
    while (clock->isRunning())
        clock->tick(1.0 / 120);
    EXPECT_FALSE(applied.back()) << "the last application passes nothing";
    EXPECT_FALSE(sampler->focus);
}

// A pointer that leaves while the settled hover's clock rests fades from
// one frame's step, as if the clock had ticked through the rest.
TEST_F(Sampler, LeavingDuringTheRestFadesByOneFrame)
{
    hover(2);
    while (sampler->focus->presence < 1)
        clock->tick(1.0 / 120);
    clock->tick(1.0 / 120);
    clock->tick(1.0 / 120);
    ASSERT_TRUE(sampler->isRunning());
    sampler->pointer.reset();
    sampler->start();
    clock->tick(1.0 / 120);
    ASSERT_TRUE(applied.back());
    EXPECT_NEAR(applied.back()->presence, std::exp(-(1.0 / 120) / 0.06), 1e-9);
}

TEST_F(Sampler, WithoutEasingAndAfterADetach)
{
    sampler->eases = false;
    hover(3);
    EXPECT_FALSE(clock->isRunning()) << "a new hover shows at full presence without a clock";
    EXPECT_EQ(sampler->focus->presence, 1);
    hover(3.5);
    clock->tick(1.0 / 60);
    EXPECT_EQ(applied.back()->presence, 1);
    EXPECT_EQ(applied.back()->position, 3.5);

    // A frame already on its way after a detach only stops the clock.
    sampler->detach();
    const qsizetype before = applied.size();
    clock->start();
    clock->tick(1.0 / 60);
    EXPECT_EQ(applied.size(), before);
    EXPECT_FALSE(clock->isRunning());
    EXPECT_FALSE(sampler->pointer);
    EXPECT_FALSE(sampler->lastScreenPoint);
}
