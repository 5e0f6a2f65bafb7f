/*
 * Feeds a fixed series of focused windows, through a fake watch, to one
 * FocusedWindowFrontApplication. After each step it compares the pid reported in front and the
 * number of change signals so far. The steps share one object and one spy, so their order matters.
 */
#include "dock/window/FrontApplication.h"

#include "support/FakeFocusedWindowWatch.h"
#include "system/windows/FocusedWindowObserverHub.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace morvick;

namespace {

constexpr int ownPid = 4242;

TEST(FocusedWindowFront, TheFocusedWindowsOwnerOrTheDesktopIsInFront)
{
    test::FakeFocusedWindowWatch watch;
    FocusedWindowFrontApplication front(watch, ownPid);
    QSignalSpy activated(&front, &FrontApplication::activated);

    // The window that names no process is told apart by its id instead: 0x10 is 16, so the key is
    // -16 - 1 = -17.
    const struct {
        const char* name;
        std::optional<FocusedWindow> focused;
        std::optional<int> expected;
        // A running total, not a count per step: the moved window keeps its owner 311 and leaves
        // it at 1.
        int activations;
    } steps[] = {
        {"another program's window", FocusedWindow{7, 311, false, Rect{0, 0, 100, 100}, false}, 311, 1},
        {"the same window moves: nobody new in front", FocusedWindow{7, 311, false, Rect{0, 50, 100, 100}, false}, 311,
         1},
        {"one of ours", FocusedWindow{8, 0, true, Rect{0, 0, 10, 10}, false}, ownPid, 2},
        {"a window that names no process", FocusedWindow{0x10, 0, false, std::nullopt, false}, -0x10 - 1, 3},
        {"no window has the focus: the desktop, not nobody", std::nullopt, FocusedWindowObserverHub::desktopKey, 4},
    };
    for (const auto& step : steps) {
        watch.focus(step.focused);
        EXPECT_EQ(front.frontmostPid(), step.expected) << step.name;
        EXPECT_EQ(activated.count(), step.activations) << step.name;
    }
}

} // namespace
