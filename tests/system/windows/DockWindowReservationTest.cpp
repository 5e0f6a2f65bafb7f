/*
 * Checks the geometry that keeps windows out of the strip a dock occupies. One function trims a
 * window's frame on the dock's side or answers nothing when the window should be left as it is;
 * the other picks, from several screens, the one a dock's frame belongs to. Both are plain
 * calculations on rectangles, without shared state or any order of calls.
 */
#include "system/windows/DockWindowReservation.h"

#include "model/DockPreferences.h"
#include "support/GeometryPrinters.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace morvick {
namespace {

// Comparisons with this value are false, so a frame holding it could slip past a check written as
// "reject if smaller". The tables include it for that reason.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Window-server coordinates: a 1440 × 900 screen with a 25-point menu bar and
// a 100-point dock strip on the given edge.
const Rect screen{0, 0, 1440, 900};

// The second rectangle is the screen less menu bar and strip. At the bottom the height is 900 − 25
// − 100 = 775, so the strip starts at 800. At the top the room starts at 25 + 100 = 125, and at
// the left at 100.
DockWindowReservation reservation(DockPosition position)
{
    switch (position) {
    case DockPosition::left:
        return {screen, {100, 25, 1340, 875}, position, 100};
    case DockPosition::right:
        return {screen, {0, 25, 1340, 875}, position, 100};
    case DockPosition::top:
        return {screen, {0, 125, 1440, 775}, position, 100};
    case DockPosition::bottom:
        break;
    }
    return {screen, {0, 25, 1440, 775}, DockPosition::bottom, 100};
}

TEST(DockWindowReservationTest, fittedFrameTrimsOnlyTheDockSide)
{
    struct Case {
        const char* name;
        DockPosition position;
        Rect window;
        // No value means that the window keeps its frame, whether it is already clear, can't be
        // trimmed to a useful size or lies partly on another screen.
        std::optional<Rect> expected;
    };
    // One point of slack applies at both limits. A window from 100 with height 701 ends at 801,
    // one past the strip's start, and is left; 701.5 is trimmed. Ending at 901, one past the
    // screen, still counts as this screen, but 902 doesn't. What remains must be at least 160 wide
    // and 120 high: from 680 to 800 is 120 and passes, from 700 it is 100 and fails. On the left,
    // 20 to 820 becomes 100 to 820, so the width shrinks to 720 and the right edge stays.
    const Case cases[] = {
        {"bottom: crosses the strip", DockPosition::bottom, {100, 100, 800, 750}, Rect{100, 100, 800, 700}},
        {"bottom: crosses by 1.5", DockPosition::bottom, {100, 100, 800, 701.5}, Rect{100, 100, 800, 700}},
        {"bottom: crosses by exactly 1", DockPosition::bottom, {100, 100, 800, 701}, std::nullopt},
        {"bottom: reaches the screen edge plus 1", DockPosition::bottom, {100, 100, 800, 801}, Rect{100, 100, 800, 700}},
        {"bottom: spills onto the next screen", DockPosition::bottom, {100, 100, 800, 802}, std::nullopt},
        {"bottom: wholly inside the strip", DockPosition::bottom, {100, 810, 800, 80}, std::nullopt},
        {"bottom: too low once trimmed", DockPosition::bottom, {100, 700, 800, 150}, std::nullopt},
        {"bottom: exactly 120 high once trimmed", DockPosition::bottom, {100, 680, 160, 150}, Rect{100, 680, 160, 120}},
        {"bottom: clear of the strip", DockPosition::bottom, {100, 100, 800, 600}, std::nullopt},
        {"left: crosses the strip", DockPosition::left, {20, 100, 800, 600}, Rect{100, 100, 720, 600}},
        {"left: spills past the screen", DockPosition::left, {-5, 100, 800, 600}, std::nullopt},
        {"left: too narrow once trimmed", DockPosition::left, {20, 100, 200, 600}, std::nullopt},
        {"right: crosses the strip", DockPosition::right, {600, 100, 800, 600}, Rect{600, 100, 740, 600}},
        {"right: by exactly 1", DockPosition::right, {600, 100, 741, 600}, std::nullopt},
        {"top: crosses the strip", DockPosition::top, {100, 50, 800, 600}, Rect{100, 125, 800, 525}},
        {"top: wholly inside the strip", DockPosition::top, {100, 30, 800, 90}, std::nullopt},
        {"not on this screen", DockPosition::bottom, {2000, 100, 800, 750}, std::nullopt},
        {"touches the screen only at its edge", DockPosition::right, {1440, 100, 800, 600}, std::nullopt},
        {"not a number", DockPosition::bottom, {nan, 100, 800, 750}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reservation(c.position).fittedFrame(c.window), c.expected) << c.name;
}

TEST(DockWindowReservationTest, aScreenWithTooLittleRoomFitsNothing)
{
    // The first two are one point short of the smallest width and height, and the third has no
    // usable width. The window covers the whole screen, so lack of overlap can't be the reason for
    // the refusal.
    for (const Rect& available : {Rect{0, 25, 159, 775}, Rect{0, 25, 1440, 119}, Rect{0, 0, nan, 775}}) {
        DockWindowReservation r = reservation(DockPosition::bottom);
        r.available = available;
        EXPECT_FALSE(r.fittedFrame({0, 0, 1440, 900})) << available.width << "x" << available.height;
    }
    // 160 × 120 is just enough.
    DockWindowReservation r = reservation(DockPosition::bottom);
    r.available = {0, 25, 160, 120};
    // The window runs from 25 to 325 and the room ends at 25 + 120 = 145, so the height is cut
    // from 300 to 120.
    EXPECT_EQ(r.fittedFrame({0, 25, 160, 300}), (Rect{0, 25, 160, 120}));
}

TEST(DockWindowReservationTest, forDockFramePicksTheScreenHoldingMostOfTheFrame)
{
    // The screens meet at x = 1440 without overlapping. The frames that straddle the line lie
    // within both screens' heights, so the widths on either side decide.
    const DockWindowReservation first{{0, 0, 1440, 900}, {0, 25, 1440, 775}, DockPosition::bottom, 100};
    const DockWindowReservation second{{1440, 0, 1920, 1080}, {1440, 0, 1820, 1080}, DockPosition::right, 100};
    const std::vector<DockWindowReservation> both{first, second};

    struct Case {
        const char* name;
        Rect frame;
        std::optional<DockWindowReservation> expected;
    };
    // From 1300 to 1700, 140 points lie on the first screen and 260 on the second. From 1200 to
    // 1600 it is 240 against 160, and from 1340 to 1540 it is 100 each.
    const Case cases[] = {
        {"mostly on the second", {1300, 100, 400, 300}, second},
        {"mostly on the first", {1200, 100, 400, 300}, first},
        {"equal parts: the earlier wins", {1340, 100, 200, 300}, first},
        {"only on the second", {1500, 100, 100, 100}, second},
        {"on no screen", {5000, 100, 100, 100}, std::nullopt},
        {"no area", {100, 100, 0, 100}, std::nullopt},
        {"not a number", {nan, 100, 100, 100}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DockWindowReservation::forDockFrame(both, c.frame), c.expected) << c.name;

    EXPECT_FALSE(DockWindowReservation::forDockFrame({}, {0, 0, 100, 100}));
    // The same tie with the list turned round gives the other screen, so position in the list
    // decides it and not the coordinates.
    EXPECT_EQ(DockWindowReservation::forDockFrame(std::vector{second, first}, {1340, 100, 200, 300}), second);
}

} // namespace
} // namespace morvick
