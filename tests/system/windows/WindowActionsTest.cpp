/*
 * Checks the window commands of a dock's menu against a simulated desktop. The service finds an
 * application's windows through accessibility and builds menu entries whose actions the tests call
 * as a click would. The actions go back through accessibility, and the tests read the result from
 * the desktop. When an action fails, the service keeps an error message, while the remaining
 * windows are still dealt with. The permission for accessibility decides whether windows are
 * listed at all.
 */
#include "system/windows/WindowManagementService.h"
#include "system/windows/WindowPreviewService.h"

#include "model/DockApplication.h"
#include "platform/Screens.h"
#include "platform/SimPlatform.h"
#include "platform/Workspace.h"
#include "platform/sim/SimAccessibilityWorld.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFaults.h"
#include "platform/sim/SimWindowAccessibility.h"

#include <gtest/gtest.h>

using namespace morvick;

namespace {

// Separators appear as a dash, so one comparison covers the titles, their order and where the
// section ends.
QStringList entryTitles(const QList<DockMenuEntry>& entries)
{
    QStringList titles;
    for (const DockMenuEntry& entry : entries)
        titles << (entry.separator ? QStringLiteral("—") : entry.title);
    return titles;
}

// The accessibility view is built on the desktop, and the service on the platform, so both follow
// them. Windows are known to the desktop by number; element() gives the matching accessibility
// element.
struct WindowActions : ::testing::Test {
    SimPlatform platform;
    SimDesktop& desktop = platform.desktop();
    SimWindowAccessibility windows{desktop};
    WindowManagementService service{platform.workspace(), platform.accessibility()};
    DockApplication notes;
    int pid = 0;

    // The application is installed but not started, which lets a test look at the menu of a
    // program that isn't running.
    void SetUp() override
    {
        const QString path = desktop.addApplication({QStringLiteral("com.apple.Notes"), QStringLiteral("Notes")}).path;
        notes.id = QStringLiteral("com.apple.Notes");
        notes.url = QUrl::fromLocalFile(path);
        notes.bundleIdentifier = QStringLiteral("com.apple.Notes");
        notes.name = QStringLiteral("Notes");
    }
    void launch()
    {
        pid = desktop.launch(QStringLiteral("com.apple.Notes"));
        // The application record doesn't follow the simulator, so the flag is set by hand along
        // with the launch.
        notes.isRunning = true;
    }
    // The window goes to the process launched last, so launch() has to come first. A test with two
    // processes chooses between them by when it calls this.
    quint32 add(const QString& title, QRectF bounds = QRectF(200, 200, 400, 300), bool minimized = false)
    {
        SimWindow window;
        window.title = title;
        window.bounds = bounds;
        window.minimized = minimized;
        return desktop.addWindow(pid, window);
    }
    AXElement element(quint32 number) const { return windows.element(number); }
};

TEST_F(WindowActions, TheWindowsSectionListsStandardWindowsAndTheWholeApplicationCommands)
{
    EXPECT_TRUE(service.menuEntries(notes).isEmpty()) << "not running";
    launch();
    EXPECT_TRUE(service.menuEntries(notes).isEmpty()) << "no window: not even the separator";

    SimWindow panel;
    panel.title = QStringLiteral("Fonts");
    panel.bounds = QRectF(0, 0, 200, 200);
    // The subrole is what keeps this window off the list; it has a title and a size like the
    // others.
    panel.subrole = QStringLiteral("AXFloatingWindow");
    desktop.addWindow(pid, panel);
    add(QString());
    add(QStringLiteral("Groceries"), QRectF(200, 200, 400, 300), true);
    const QList<DockMenuEntry> entries = service.menuEntries(notes);
    EXPECT_EQ(entryTitles(entries), (QStringList{"Windows", "Minimize All Windows", "Restore All Windows",
                                                 "Close All Windows", "Bring All Windows Here", "—"}));
    EXPECT_EQ(entryTitles(entries[0].children), (QStringList{"Notes", "Groceries — Minimized"}))
        << "untitled takes the application's name; panels are not listed";
    EXPECT_TRUE(entries[0].children[0].checked) << "the main window";

    desktop.permissions().accessibilityTrusted = false;
    // The windows are still there, but without the permission one entry that offers to allow it
    // replaces the whole section.
    EXPECT_EQ(entryTitles(service.menuEntries(notes)), (QStringList{"Allow Window Controls", "—"}));
}

TEST_F(WindowActions, ThirtyWindowsAreListedAndEveryOneIsMinimised)
{
    launch();
    QList<quint32> numbers;
    // 31 is one more than the list holds. The limit applies to the list alone, and the checks
    // below run over all 31 windows.
    for (int i = 0; i < 31; ++i)
        numbers << add(QStringLiteral("Note %1").arg(i));
    const QList<DockMenuEntry> entries = service.menuEntries(notes);
    EXPECT_EQ(entries[0].children.size(), 30);
    entries[1].action();
    for (const quint32 number : numbers)
        EXPECT_TRUE(desktop.window(number)->minimized) << number;
    EXPECT_FALSE(service.errorMessage());

    // The entries were built while the windows were still up, and this action still finds and
    // restores them after they were minimised.
    entries[2].action();
    for (const quint32 number : numbers)
        EXPECT_FALSE(desktop.window(number)->minimized) << number;
}

TEST_F(WindowActions, ClosingReportsAWindowWithoutACloseButtonAfterClosingTheOthers)
{
    launch();
    const quint32 stubborn = add(QStringLiteral("Stubborn"));
    const quint32 plain = add(QStringLiteral("Plain"));
    desktop.accessibility().unset(element(stubborn), QStringLiteral("AXCloseButton"));
    // The window that can't be closed is first in the list, so closing the other one proves that
    // the loop goes on after a failure. The error still stands at the end, although the last
    // window closed well.
    service.closeAll({element(stubborn), element(plain)});
    EXPECT_FALSE(desktop.window(plain));
    EXPECT_TRUE(desktop.window(stubborn));
    EXPECT_EQ(service.errorMessage(), WindowManagementService::failureMessage());
}

TEST_F(WindowActions, GatheringCascadesFromTheTopLeftOfTheScreenUnderThePointer)
{
    ScreenInfo left;
    left.frame = QRectF(0, 0, 1440, 900);
    left.visibleFrame = QRectF(0, 0, 1440, 875);
    desktop.addScreen(left);
    ScreenInfo right;
    right.frame = QRectF(1440, 0, 1920, 1080);
    // Screen frames count upwards from the bottom, while window positions count downwards from the
    // top of the primary screen. The 80 points are taken off the bottom here, so the visible top
    // is 80 + 1000 = 1080, level with the top of the screen.
    right.visibleFrame = QRectF(1440, 80, 1920, 1000);
    desktop.addScreen(right);
    // 2000 lies between 1440 and 3360, so the pointer is on the right screen. The windows start
    // out at (10, 10) on the left one, so they have to cross over.
    service.setPlacement(&platform.screens(), [] { return std::optional(Point{2000, 500}); });
    launch();
    QList<AXElement> elements;
    for (int i = 0; i < 7; ++i)
        elements << element(add(QStringLiteral("Note %1").arg(i), QRectF(10, 10, 300, 200), i == 3));
    service.bringAllWindowsHere(elements);
    // The right screen's visible area begins 1440 across, and 900 − 1080 = −180
    // down from the primary screen's top.
    const QList<double> offsets{24, 48, 72, 96, 120, 24, 48};
    for (int i = 0; i < 7; ++i) {
        const std::optional<QPointF> origin
            = desktop.accessibility().value(elements[i], QString::fromLatin1(ax::position))->point();
        ASSERT_TRUE(origin);
        EXPECT_EQ(*origin, QPointF(1440 + offsets[i], -180 + offsets[i])) << i;
    }
    EXPECT_FALSE(desktop.accessibility().value(elements[3], QString::fromLatin1(ax::minimized))->flag().value())
        << "restored on the way";
}

TEST_F(WindowActions, AProgramStartedTwiceListsTheWindowsOfBothAndRaisesTheOneChosen)
{
    // A terminal per window: each window a process of its own, the same title.
    launch();
    // The second launch overwrites pid, so the first number is kept for the checks on which
    // process is in front.
    const int firstPid = pid;
    const quint32 first = add(QStringLiteral("Terminal"), QRectF(0, 0, 400, 300));
    pid = desktop.launch(QStringLiteral("com.apple.Notes"));
    ASSERT_NE(pid, firstPid);
    const quint32 second = add(QStringLiteral("Terminal"), QRectF(500, 400, 400, 300));
    // The desktop lists its windows from front to back.
    const auto front = [&] { return desktop.windows().first().number; };

    const QList<DockMenuEntry> entries = service.menuEntries(notes);
    ASSERT_FALSE(entries.isEmpty());
    ASSERT_EQ(entryTitles(entries[0].children), (QStringList{"Terminal", "Terminal"}));
    // The titles are equal, so the entry must hold on to its own window and process. The second is
    // chosen first and then the first, and the program in front is checked as well as the window.
    entries[0].children[1].action();
    EXPECT_EQ(front(), second);
    EXPECT_EQ(platform.workspace().frontmostApplication()->pid, pid);
    entries[0].children[0].action();
    EXPECT_EQ(front(), first);
    EXPECT_EQ(platform.workspace().frontmostApplication()->pid, firstPid);

    // The preview of the second process's window raises that window, not
    // the first process's window of the same title.
    WindowPreview preview;
    // The first process's window is in front at this point. The title fits both windows, so the
    // identifier and the frame have to lead to the right one.
    preview.id = second;
    preview.title = QStringLiteral("Terminal");
    preview.frame = QRectF(500, 400, 400, 300);
    service.focus(preview, notes);
    EXPECT_EQ(front(), second);
    EXPECT_EQ(platform.workspace().frontmostApplication()->pid, pid);

    // Minimise All reaches both processes' windows.
    entries[1].action();
    EXPECT_TRUE(desktop.window(first)->minimized);
    EXPECT_TRUE(desktop.window(second)->minimized);
    EXPECT_FALSE(service.errorMessage());
}

TEST_F(WindowActions, RestoringTheMinimisedWindowFailsWhenItWillNotRaise)
{
    launch();
    add(QStringLiteral("Away"), QRectF(100, 100, 400, 300), true);
    // The fault refuses one action and is then used up, which is why the second attempt below
    // succeeds without disarming it.
    desktop.faults().arm(QStringLiteral("accessibility.performAction"), SimFault::refuse({}, 1));
    EXPECT_FALSE(service.restoreMinimizedWindow(notes));
    EXPECT_EQ(service.errorMessage(), WindowManagementService::failureMessage());
    service.setErrorMessage(std::nullopt);
    // A second minimised window makes sure there is something to restore, whatever state the
    // failed attempt left the first one in.
    add(QStringLiteral("Again"), QRectF(100, 100, 400, 300), true);
    EXPECT_TRUE(service.restoreMinimizedWindow(notes));
}

} // namespace
