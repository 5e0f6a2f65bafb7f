#include "dock/model/DockStore.h"
#include "dock/model/DockStoreTestWorld.h"
#include "integrations/utilities/ui/StopwatchTile.h"
#include "model/StopwatchState.h"

#include <gtest/gtest.h>

namespace morvick::stopwatch_test {

TEST(StopwatchState, CountsMinutesSecondsAndTenthsWithoutRounding)
{
    const std::pair<double, const char*> cases[] = {
        {0, "00:00.0"}, {59.96, "00:59.9"}, {75.36, "01:15.3"}, {3725, "62:05.0"}, {6000, "100:00.0"}, {-3, "00:00.0"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(StopwatchState::format(seconds), text) << seconds;
}

TEST(StopwatchState, TogglesAndNeverLosesCountedTime)
{
    const QDateTime start(QDate(2026, 12, 17), QTime(10, 0, 0));
    StopwatchState state;
    // Pausing in the instant it started counts nothing.
    EXPECT_EQ(state.toggled(start).toggled(start), StopwatchState{});

    state = state.toggled(start);
    EXPECT_TRUE(state.isRunning());
    EXPECT_DOUBLE_EQ(state.elapsed(start.addSecs(90)), 90);
    state = state.toggled(start.addSecs(90));
    EXPECT_FALSE(state.isRunning());
    EXPECT_DOUBLE_EQ(state.accumulated, 90);

    // A clock set back while running counts the span as nothing, never less.
    state = state.toggled(start.addSecs(100));
    EXPECT_DOUBLE_EQ(state.elapsed(start), 90);
    EXPECT_DOUBLE_EQ(state.toggled(start).accumulated, 90);
}

TEST(StopwatchTile, ItsButtonsDriveTheOneStopwatchOfTheStore)
{
    test::DockStoreTestWorld world;
    DockStore& store = world.makeStore();
    DockWidgetView::Face face;
    face.kind = DockWidgetKind::stopwatch;
    face.iconSize = 60;
    face.time = store.now();
    const QRectF body(0, 0, 200, 60);
    const auto parts = StopwatchTile::layout(body, face);

    auto tile = StopwatchTile::make(store);
    EXPECT_FALSE(tile->timelineInterval()) << "a stopped stopwatch is not redrawn";
    auto start = tile->controlAt(body, face, parts.toggle.center());
    ASSERT_TRUE(start);
    EXPECT_EQ(tile->toolTipAt(body, face, parts.toggle.center()), "Start stopwatch");
    start();
    EXPECT_TRUE(store.stopwatch().isRunning());

    tile = StopwatchTile::make(store);
    EXPECT_EQ(tile->timelineInterval(), 0.1);
    EXPECT_EQ(tile->toolTipAt(body, face, parts.toggle.center()), "Pause stopwatch");
    world.scheduler.advance(5);
    tile->controlAt(body, face, parts.toggle.center())();
    EXPECT_FALSE(store.stopwatch().isRunning());
    EXPECT_DOUBLE_EQ(store.stopwatch().accumulated, 5);
    EXPECT_FALSE(tile->controlAt(body, face, parts.caption.center())) << "the digits take no click";

    tile->controlAt(body, face, parts.reset.center())();
    EXPECT_EQ(store.stopwatch(), StopwatchState{});
}

} // namespace morvick::stopwatch_test
