/*
 * Checks a monitor that calls back when another program's window comes to matter. A fake watch
 * sends focus changes and newly opened windows; the monitor remembers which program is in front
 * and reports an ordinary window that this program opens, even if it doesn't take the focus.
 * Nothing is reported before start(), after stop() or while the activity gate is suspended.
 */
#include "support/FakeFocusedWindowWatch.h"
#include "system/session/DesktopActivityGate.h"
#include "system/windows/ExternalWindowFocusMonitor.h"

#include <gtest/gtest.h>

namespace morvick {
namespace {

FocusedWindow focusedAt(quint64 id, int pid, bool own = false) { return FocusedWindow{id, pid, own, {}, false}; }

// This is a plain struct and not a fixture, so the loop below can build a fresh one for each row.
// The monitor comes last because it uses the members above it.
struct FocusMonitorWorld {
    test::FakeFocusedWindowWatch watch;
    DesktopActivityGate gate;
    int reports = 0;
    ExternalWindowFocusMonitor monitor{watch, gate, [this] { ++reports; }};
};

TEST(ExternalWindowFocusMonitor, ReportsAnOrdinaryWindowTheFrontProgramOpensEvenWithoutTheFocus)
{
    struct Row {
        const char* name;
        std::optional<FocusedWindow> front;
        int pid;
        bool ordinary;
        bool reported;
    };
    // A process number of 0 means unknown, so 0 in front and 0 on the new window are not a match.
    // In the row with our own window the numbers match too, but such a window doesn't make its
    // process the front program.
    const Row rows[] = {
        {"the front program's dialog", focusedAt(10, 42), 42, true, true},
        {"the front program's menu", focusedAt(10, 42), 42, false, false},
        {"another program's window", focusedAt(10, 42), 43, true, false},
        {"a window naming no process", focusedAt(10, 0), 0, true, false},
        {"only our own window so far", focusedAt(10, 42, true), 42, true, false},
        {"no window in front", std::nullopt, 42, true, false},
    };
    for (const Row& row : rows) {
        FocusMonitorWorld world;
        // The focus is set before start(), so the monitor has to pick up the window already in
        // front. The rows that expect 0 also show that doing so is not itself a report.
        world.watch.focus(row.front);
        world.monitor.start();
        emit world.watch.windowOpened(11, row.pid, row.ordinary);
        EXPECT_EQ(world.reports, row.reported ? 1 : 0) << row.name;
    }

    // One of our panels took the keyboard over the program in front: that
    // program's new window still counts, so the panel lets the keyboard go.
    FocusMonitorWorld world;
    world.monitor.start();
    world.watch.focus(focusedAt(10, 42));
    world.watch.focus(focusedAt(20, 7, true));
    // The focus changes above can be reported too, so the test counts from here and looks at the
    // difference.
    const int before = world.reports;
    emit world.watch.windowOpened(11, 42, true);
    EXPECT_EQ(world.reports, before + 1);
}

TEST(ExternalWindowFocusMonitor, HearsNoOpenedWindowOrFocusChangeWhileStoppedOrWhileTheDesktopIsInactive)
{
    FocusMonitorWorld world;
    world.watch.focus(focusedAt(10, 42));
    // The new window belongs to the program in front, as do those opened below under the closed
    // gate and after stop(). So the silence can't come from a mismatch.
    emit world.watch.windowOpened(11, 42, true);
    EXPECT_EQ(world.reports, 0) << "not started";

    world.monitor.start();
    world.gate.setSuspended(true);
    emit world.watch.windowOpened(12, 42, true);
    world.watch.focus(focusedAt(14, 43));
    EXPECT_EQ(world.reports, 0) << "desktop inactive";
    world.gate.setSuspended(false);
    world.watch.focus(focusedAt(15, 44));
    // One report, for the new focus. What happened while the gate was shut isn't made up for
    // later.
    EXPECT_EQ(world.reports, 1) << "desktop active again";

    world.monitor.stop();
    emit world.watch.windowOpened(13, 44, true);
    world.watch.focus(focusedAt(16, 45));
    EXPECT_EQ(world.reports, 1) << "stopped";
}

} // namespace
} // namespace morvick
