/*
 * Checks a hub that turns focus changes into window events for other programs' windows. Events and
 * questions share one whole-number key for the owner: the process number where it is known, a
 * negative number made from the window's identifier where it isn't, and a special key for the bare
 * desktop. A change of window gives a focused event, and a change of the same window gives a moved
 * one. Events flow from begin() until stop().
 */
#include "system/windows/FocusedWindowObserverHub.h"

#include "platform/SimPlatform.h"
#include "support/FakeFocusedWindowWatch.h"

#include <gtest/gtest.h>

using namespace morvick;

namespace {

using Event = WindowObserverHub::WindowEvent;
using Kind = Event::Kind;
constexpr int ownPid = 4242;

// Windows made here belong to other programs. The tests spell out our own windows in full, with
// the flag set and process number 0, so the flag has to be what identifies them.
FocusedWindow window(quint64 id, int pid, std::optional<Rect> frame = Rect{10, 20, 300, 200}, bool fullScreen = false)
{
    return FocusedWindow{id, pid, false, frame, fullScreen};
}

struct FocusedHub : ::testing::Test {
    SimPlatform platform;
    test::FakeFocusedWindowWatch watch;
    FocusedWindowObserverHub hub{watch, platform.accessibility(), ownPid};
    QList<Event> events;

    // This is not done in SetUp because the tests differ in whether they want frames.
    void begin(bool reportsFrames = true)
    {
        hub.begin({}, {}, [this](const Event& event) { events << event; }, reportsFrames);
    }
    std::optional<Event> reported(int pid)
    {
        // The answer starts out as an event, so a callback that is never called can't pass for the
        // answer "no window". The callback writes to this local, so it has to come before the
        // function returns.
        std::optional<Event> answer = Event{};
        hub.reportFocusedWindow(pid, [&](std::optional<Event> event) { answer = event; });
        return answer;
    }
};

TEST(FocusedWindowOwners, EveryWindowHasAnOwnerAndTheDesktopHasItsOwn)
{
    // Without a process number, the key is the identifier negated, less one: 0x10 gives −17, which
    // can't meet a real process number. 0xFFFFFFFF comes out as −0x7FFFFFFF − 1, the lowest 32-bit
    // int, so the result still fits and keeps its sign.
    const struct {
        const char* name;
        std::optional<FocusedWindow> focused;
        int expected;
    } table[] = {
        {"a window that names its process", window(7, 311), 311},
        {"one of ours, whatever it says", FocusedWindow{8, 0, true, {}, false}, ownPid},
        {"a window that does not say", window(0x10, 0), -0x10 - 1},
        {"a high identifier stays negative", window(0xFFFFFFFF, 0), -0x7FFFFFFF - 1},
        {"no window has the focus", std::nullopt, FocusedWindowObserverHub::desktopKey},
    };
    for (const auto& row : table)
        EXPECT_EQ(FocusedWindowObserverHub::frontKey(row.focused, ownPid), row.expected) << row.name;
}

TEST_F(FocusedHub, FollowsTheFocusedWindowOfOtherProgramsOnly)
{
    begin();
    watch.focus(window(7, 311, Rect{10, 20, 300, 200}));
    watch.focus(window(7, 311, Rect{10, 500, 300, 200}, true));
    watch.focus(FocusedWindow{9, 0, true, Rect{0, 0, 50, 50}, false}); // ours
    watch.focus(window(0x10, 0, std::nullopt));
    watch.focus(std::nullopt);

    // Five changes give three events. Our own window and the loss of focus give none, and the
    // second notice for window 7 is a move because its identifier is unchanged.
    ASSERT_EQ(events.size(), 3);
    EXPECT_EQ(events[0].kind, Kind::focused);
    EXPECT_EQ(events[0].pid, 311);
    EXPECT_EQ(events[0].window, AXElement::node(311, 7));
    EXPECT_EQ(events[0].frame, (Rect{10, 20, 300, 200}));
    EXPECT_FALSE(events[0].fullScreen);
    EXPECT_EQ(events[1].kind, Kind::moved) << "the same window moved and went full screen";
    EXPECT_EQ(events[1].frame, (Rect{10, 500, 300, 200}));
    EXPECT_TRUE(events[1].fullScreen);
    EXPECT_EQ(events[2].kind, Kind::focused);
    EXPECT_EQ(events[2].pid, -0x10 - 1);
    EXPECT_EQ(events[2].frame, std::nullopt);

    hub.stop();
    watch.focus(window(7, 311));
    EXPECT_EQ(events.size(), 3) << "nothing after stop";
}

TEST_F(FocusedHub, FramesAreLeftOutUnlessAskedFor)
{
    begin(false);
    // The watch supplies both a frame and full screen, so their absence from the event is the
    // hub's doing.
    watch.focus(window(7, 311, Rect{10, 20, 300, 200}, true));
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].frame, std::nullopt);
    EXPECT_FALSE(events[0].fullScreen);
}

TEST_F(FocusedHub, ReportsTheFocusedWindowOfTheOwnerAskedAbout)
{
    begin();
    watch.focus(window(7, 311));
    const std::optional<Event> front = reported(311);
    ASSERT_TRUE(front);
    EXPECT_EQ(front->kind, Kind::focused);
    EXPECT_EQ(front->window, AXElement::node(311, 7));
    EXPECT_EQ(front->frame, (Rect{10, 20, 300, 200}));
    EXPECT_EQ(reported(312), std::nullopt) << "another owner has no focused window";
    EXPECT_EQ(reported(FocusedWindowObserverHub::desktopKey), std::nullopt);

    // The covering window closed and nothing took the focus: the desktop is
    // in front, without a window.
    watch.focus(std::nullopt);
    EXPECT_EQ(reported(FocusedWindowObserverHub::desktopKey), std::nullopt);
    // The answer follows the current focus, so this program, which had a window a moment ago, now
    // has none.
    EXPECT_EQ(reported(311), std::nullopt);

    watch.focus(FocusedWindow{9, 0, true, Rect{0, 0, 50, 50}, false});
    // frontKey() gives ownPid for this window, so the question names the right owner and is still
    // answered with nothing.
    EXPECT_EQ(reported(ownPid), std::nullopt) << "our own windows are never followed";
}

} // namespace
