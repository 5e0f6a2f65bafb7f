/*
 * Checks how the strip of screen kept free for the dock becomes the dock area of a simulated
 * window server, and how it is handed back. A request goes through reserve, which does not write
 * again for a strip it already holds, and the outcome shows as published, postponed or refused. A
 * postponed strip is asked for again, while a refusal ends all writing. The scheduler is moved by
 * hand, so the delayed answers to outside changes run only when a test advances it.
 */
#include "dock/window/DockSpaceReservation.h"
#include "foundation/Scheduler.h"
#include "model/DockPreferences.h"
#include "platform/SimPlatform.h"
#include "platform/sim/SimDesktop.h"

#include <QByteArray>
#include <gtest/gtest.h>

using namespace morvick;

namespace {

struct SpaceWorld : ::testing::Test {
    SimPlatform platform;
    SimDesktop& desktop = platform.desktop();
    quint32 display = desktop.addScreen(
        ScreenInfo{0, {}, QStringLiteral("Main"), QRectF(0, 0, 1440, 900), QRectF(0, 80, 1440, 795), 2});
    DockSpaceReservation space{platform.windowServer(), platform.screens(), platform.workspace(),
                               platform.manualScheduler()};
    // The shelf gives only the extent along the edge, here x and width, with no height; the
    // strip's depth is the last value, 80.
    DockSpaceReservation::Request request{display, Rect{0, 0, 1440, 900}, Rect{340.5, 0, 759, 0},
                                          DockPosition::bottom, 80};
    SimDockServer& server() { return desktop.dockServer(); }
};

TEST_F(SpaceWorld, StripsAreWholePointsInWindowServerCoordinates)
{
    struct Case {
        DockPosition position;
        Rect expected;
    };
    // The y axis turns over against the 900-point primary screen: the bottom strip starts at 900 -
    // 80 = 820, and the upright ones at 900 - (199.5 + 500) = 200.5. Half points are rounded up,
    // to 201 here and from 340.5 to 341 for x.
    const Case cases[] = {
        {DockPosition::bottom, {341, 820, 759, 80}},
        {DockPosition::top, {341, 0, 759, 80}},
        {DockPosition::left, {0, 201, 80, 500}},
        {DockPosition::right, {1360, 201, 80, 500}},
    };
    for (const Case& c : cases) {
        DockSpaceReservation::Request r = request;
        r.position = c.position;
        if (isVertical(c.position))
            r.shelf = Rect{0, 199.5, 0, 500};
        EXPECT_EQ(DockSpaceReservation::serverRect(r, 900), c.expected) << rawValue(c.position).toStdString();
    }
}

TEST_F(SpaceWorld, ReservesOnceGivesBackOnceAndWidensOnlyItsScreen)
{
    const DockArea original = server().area;
    space.reserve(request);
    space.reserve(request);
    ASSERT_EQ(server().writes.size(), 1);
    EXPECT_EQ(server().area.rect, QRectF(341, 820, 759, 80));
    EXPECT_EQ(server().area.orientation, 2);

    ScreenInfo screen = platform.screens().screens().first();
    // The reservation is the dock's own, so the 80 points at the bottom count as usable again: y
    // goes from 80 to 0 and the height from 795 to 875, with the top edge staying at 875.
    EXPECT_EQ(space.visibleFrame(screen), (Rect{0, 0, 1440, 875}));
    screen.displayNumber = display + 1;
    EXPECT_EQ(space.visibleFrame(screen), (Rect{0, 80, 1440, 795}));

    // Someone else moves the area: it is asked for again shortly after.
    desktop.moveDockArea(QRectF(0, 1000, 10, 10));
    platform.manualScheduler().advance(DockSpaceReservation::foreignChangeDelay);
    EXPECT_EQ(server().area.rect, QRectF(341, 820, 759, 80));

    space.reserve(std::nullopt);
    space.release();
    EXPECT_EQ(server().area, original);
    // The three are the first reservation, the one after the foreign move and the giving back; the
    // repeated request and the final release write nothing.
    EXPECT_EQ(server().writes.size(), 3);
}

TEST_F(SpaceWorld, TheOlderPairOfCallsDoesNotDisableTheFeature)
{
    server().calls = WindowServer::DockRectCalls::Reason;
    space.reserve(request);
    EXPECT_FALSE(space.refused());
    EXPECT_TRUE(space.published().has_value());
}

TEST_F(SpaceWorld, OnceRefusedNothingMoreIsWritten)
{
    desktop.faults().arm(QStringLiteral("windowServer.setDockRect"), SimFault::refuse());
    space.reserve(request);
    EXPECT_TRUE(space.refused());
    const qsizetype writes = server().writes.size();
    // With the fault gone the server would accept again, so what keeps the count still from here
    // is the remembered refusal alone.
    desktop.faults().clearAll();
    space.reserve(request);
    space.reserve(std::nullopt);
    desktop.moveDockArea(QRectF(0, 1000, 10, 10));
    platform.manualScheduler().advance(2.0);
    EXPECT_EQ(server().writes.size(), writes);
    EXPECT_EQ(space.visibleFrame(platform.screens().screens().first()), (Rect{0, 80, 1440, 795}));
}

TEST_F(SpaceWorld, AStripThatCannotBeCarriedNowStaysAskedForAndIsTriedAgain)
{
    const DockArea original = server().area;
    space.reserve(request);
    ASSERT_TRUE(space.published());

    // The dock moves where the window server cannot reserve (this request only).
    DockSpaceReservation::Request left = request;
    left.position = DockPosition::left;
    left.shelf = Rect{0, 199.5, 0, 500};
    desktop.faults().arm(QStringLiteral("windowServer.setDockRect"), SimFault::fail({}, 1));
    space.reserve(left);
    // A failed write is not a refusal: it leaves the request standing, whereas a refusal would
    // stop further tries.
    EXPECT_FALSE(space.refused());
    EXPECT_EQ(space.request(), left) << "still asked for";
    EXPECT_FALSE(space.published());
    ASSERT_TRUE(space.postponed());
    EXPECT_EQ(space.postponed()->rect, QRectF(0, 201, 80, 500));
    EXPECT_EQ(server().area, original) << "the strip the dock left is given back";
    EXPECT_EQ(space.visibleFrame(platform.screens().screens().first()), (Rect{0, 80, 1440, 795}))
        << "nothing reserved: the plain visible frame";

    // The next layout asks again, and now it can be carried.
    space.reserve(left);
    EXPECT_EQ(server().area.rect, QRectF(0, 201, 80, 500));
    EXPECT_TRUE(space.published());
    EXPECT_FALSE(space.postponed());

    // A screen change tries again by itself, too.
    desktop.faults().arm(QStringLiteral("windowServer.setDockRect"), SimFault::fail({}, 1));
    space.reserve(request);
    ASSERT_TRUE(space.postponed());
    // No call to reserve follows; the added screen and the passing delay are enough to bring the
    // strip back.
    desktop.addScreen(ScreenInfo{0, {}, QStringLiteral("Side"), QRectF(1440, 0, 1280, 800), QRectF(1440, 0, 1280, 800), 1});
    platform.manualScheduler().advance(DockSpaceReservation::screenChangeDelay);
    EXPECT_EQ(server().area.rect, QRectF(341, 820, 759, 80));
    EXPECT_FALSE(space.postponed());
    EXPECT_FALSE(space.refused());

    space.release();
    EXPECT_EQ(server().area, original);
}

} // namespace
