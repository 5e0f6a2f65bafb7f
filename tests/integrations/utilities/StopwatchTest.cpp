/*
 * Checks the stopwatch as a plain value, then the dock tile that drives the one held by the store.
 * A tile is built from the stopwatch's state at that moment, so the tests make another after a
 * change, while its controls act on the store. Time comes from the test world's scheduler, which
 * makes the counted spans exact.
 */
#include "dock/model/DockStore.h"
#include "dock/model/DockStoreTestWorld.h"
#include "integrations/utilities/ui/StopwatchTile.h"
#include "model/StopwatchState.h"

#include <gtest/gtest.h>

namespace morvick::stopwatch_test {

DockWidgetView::Face stopwatchFace()
{
    DockWidgetView::Face face;
    face.kind = DockWidgetKind::stopwatch;
    face.iconSize = 60;
    return face;
}

TEST(StopwatchState, CountsMinutesSecondsAndTenthsWithoutRounding)
{
    // Tenths are cut off, so 59.96 stays at 59.9 and does not show a second that has not passed.
    // Minutes run on past the hour: 3725 seconds are 62 minutes and 5 seconds. A negative time
    // shows as zero.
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

    // toggled() returns the new state and leaves the old one as it was, so its result has to be
    // assigned.
    state = state.toggled(start);
    EXPECT_TRUE(state.isRunning());
    EXPECT_DOUBLE_EQ(state.elapsed(start.addSecs(90)), 90);
    state = state.toggled(start.addSecs(90));
    EXPECT_FALSE(state.isRunning());
    EXPECT_DOUBLE_EQ(state.accumulated, 90);

    // A clock set back while running counts the span as nothing, never less.
    state = state.toggled(start.addSecs(100));
    // The clock now stands 100 seconds before the restart. That negative span counts as zero, and
    // the 90 seconds gathered earlier remain.
    EXPECT_DOUBLE_EQ(state.elapsed(start), 90);
    EXPECT_DOUBLE_EQ(state.toggled(start).accumulated, 90);
}

TEST(StopwatchTile, ItsButtonsDriveTheOneStopwatchOfTheStore)
{
    test::DockStoreTestWorld world;
    DockStore& store = world.makeStore();
    DockWidgetView::Face face = stopwatchFace();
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

    // A running stopwatch asks to be redrawn every tenth of a second, the smallest step its text
    // shows.
    tile = StopwatchTile::make(store);
    EXPECT_EQ(tile->timelineInterval(), 0.1);
    EXPECT_EQ(tile->toolTipAt(body, face, parts.toggle.center()), "Pause stopwatch");
    world.scheduler.advance(5);
    tile->controlAt(body, face, parts.toggle.center())();
    EXPECT_FALSE(store.stopwatch().isRunning());
    EXPECT_DOUBLE_EQ(store.stopwatch().accumulated, 5);
    EXPECT_FALSE(tile->controlAt(body, face, parts.caption.center())) << "the digits take no click";

    // The tile made while it was running still resets the paused stopwatch, because the control
    // reaches the store itself.
    tile->controlAt(body, face, parts.reset.center())();
    EXPECT_EQ(store.stopwatch(), StopwatchState{});
}

// From a hundred minutes the frame fits three minute digits, reads what the
// store's clock says, and keeps its width after a reset while the tile lives.
TEST(StopwatchTile, WidensForMoreMinuteDigitsAndKeepsItsWidth)
{
    test::DockStoreTestWorld world;
    DockStore& store = world.makeStore();
    const DockWidgetView::Face face = stopwatchFace();
    const QRectF body(0, 0, 260, 60);
    // Shared by the successive tiles, so the widest frame reached survives when a tile is
    // replaced.
    const auto kept = std::make_shared<StopwatchTileState>();
    const auto narrow = StopwatchTile::layout(body, face, 2);

    store.setStopwatch(store.stopwatch().toggled(store.now()));
    // 5999.9 seconds are 99:59.9, the last reading with two minute digits. The next tenth makes it
    // 6000 seconds, or 100:00.0, and needs the third.
    world.scheduler.advance(5999.9);
    auto tile = StopwatchTile::make(store, kept);
    EXPECT_EQ(kept->minuteDigits, 2);
    EXPECT_EQ(tile->accessibilityValue(), "99:59.9");
    world.scheduler.advance(0.1);
    tile = StopwatchTile::make(store, kept);
    EXPECT_EQ(kept->minuteDigits, 3);
    EXPECT_EQ(tile->accessibilityValue(), "100:00.0");
    const auto wide = StopwatchTile::layout(body, face, 3);
    EXPECT_GT(wide.digits.width(), narrow.digits.width());
    EXPECT_GE(wide.toggle.left(), wide.digits.right()) << "the buttons stand clear of the digits";
    // The play button moved with the wider frame: a click there still reaches it.
    tile->controlAt(body, face, wide.toggle.center())();
    EXPECT_FALSE(store.stopwatch().isRunning());

    store.setStopwatch(StopwatchState{});
    tile = StopwatchTile::make(store, kept);
    EXPECT_EQ(kept->minuteDigits, 3);
    // The digit count is part of the comparison: a reset tile equals one of width three, and not
    // one of width two with the same time.
    EXPECT_TRUE(tile->sameAs(StopwatchTile(store, StopwatchState{}, 3)));
    EXPECT_FALSE(tile->sameAs(StopwatchTile(store, StopwatchState{}, 2)));
    EXPECT_EQ(StopwatchTile::minuteDigitsOf("1234:00.0"), 4);
}

} // namespace morvick::stopwatch_test
