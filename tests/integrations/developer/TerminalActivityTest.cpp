/*
 * Checks how a process table and a window list become the text on a terminal's tile, from the pure
 * rules up to the polling service. The first tests pass hand-made records to the foreground rule,
 * the headline and summary rules and the reader, with no desktop behind them. The fixture then
 * runs the service on a simulated terminal, where a test replaces the process table and advances
 * the manual scheduler to let the next poll see it. A last test repeats the reading with threaded
 * workers, so its result has to be waited for.
 */
#include "integrations/developer/TerminalActivity.h"
#include "integrations/developer/TerminalActivityService.h"
#include "integrations/developer/ui/TerminalTile.h"

#include "platform/SimPlatform.h"
#include "platform/WindowList.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimProcessWorld.h"
#include "system/session/DesktopActivityGate.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace morvick {
namespace {

// pid, parent, group, foreground group, name
ProcessRecord proc(int pid, int parent, int group, int foreground, const char* name)
{
    return {pid, parent, group, foreground, QString::fromUtf8(name)};
}

TEST(TerminalForegroundCommands, FollowsTheRuleOverProcessTables)
{
    // A process is listed when it descends from pid 100, its group is the foreground group and it
    // is not a shell. In the pipeline case, cat and grep share group 120, which is in the
    // foreground, while bash sits in group 101 and drops out. An idle "-zsh" is in the foreground
    // itself, so there it is the name, read without the login dash, that leaves it out. Repeated
    // names are listed once.
    const int terminal = 100;
    struct Case {
        const char* what;
        QList<ProcessRecord> processes;
        QStringList expected;
    };
    const QList<Case> cases = {
        {"an idle login shell", {proc(101, 100, 101, 101, "-zsh")}, {}},
        {"a pipeline in process-table order",
         {proc(101, 100, 101, 120, "-bash"), proc(120, 101, 120, 120, "cat"), proc(121, 101, 120, 120, "grep")},
         {"cat", "grep"}},
        {"the same command in two tabs",
         {proc(101, 100, 101, 130, "bash"), proc(130, 101, 130, 130, "vim"), proc(102, 100, 102, 131, "bash"),
          proc(131, 102, 131, 131, "vim")},
         {"vim"}},
        {"fish and nu at their prompts", {proc(101, 100, 101, 101, "fish"), proc(102, 100, 102, 102, "nu")}, {}},
        {"a background job of another group",
         {proc(101, 100, 101, 140, "bash"), proc(140, 101, 140, 140, "make"), proc(141, 101, 141, 140, "sleep")},
         {"make"}},
        {"a long name by its executable's path",
         {proc(101, 100, 101, 150, "bash"), proc(150, 101, 150, 150, "/opt/tools/bin/a-very-long-build-tool-name")},
         {"a-very-long-build-tool-name"}},
        {"a name with spaces and parentheses",
         {proc(101, 100, 101, 160, "bash"), proc(160, 101, 160, 160, "my (odd) tool")},
         {"my (odd) tool"}},
        {"a process outside the terminal", {proc(200, 1, 200, 200, "top")}, {}},
        {"no controlling terminal", {proc(101, 100, 101, -1, "daemon")}, {}},
        {"the terminal itself is never listed", {proc(100, 1, 100, 100, "xterm")}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TerminalProcesses::foregroundCommands(terminal, c.processes), c.expected) << c.what;
}

TEST(TerminalForegroundCommands, DescendantsAreFollowedThirtyTwoGenerationsDown)
{
    QList<ProcessRecord> processes;
    int parent = 100;
    // Every process leads its own foreground group, so nothing but its depth can exclude it.
    // Generation 32 is pid 132 and is still found; generation 33, its direct child, is not.
    for (int generation = 1; generation <= 34; ++generation) {
        const int pid = 100 + generation;
        processes.append(proc(pid, parent, pid, pid, qPrintable(QStringLiteral("g%1").arg(generation))));
        parent = pid;
    }
    const QStringList commands = TerminalProcesses::foregroundCommands(100, processes);
    EXPECT_TRUE(commands.contains(QStringLiteral("g32")));
    EXPECT_FALSE(commands.contains(QStringLiteral("g33")));
}

TEST(TerminalActivityTexts, HeadlineAndSummaryByTheFirstRuleThatApplies)
{
    struct Case {
        TerminalActivity activity;
        QString headline;
        QString summary;
    };
    // The first command makes the headline even when a window has a title: "w" gives way to "cat".
    // Without a command the title is used, then "Shell ready" if a window is open. The summary
    // joins at most three commands, so "d" is left out.
    const QList<Case> cases = {
        {TerminalActivity::notRunning(), "Terminal closed", "Open the terminal to start a session."},
        {TerminalActivity::unreadable(), "No open windows", "Activity unavailable"},
        {{true, {}, {}, 0, true}, "No open windows", "No open windows"},
        {{true, {}, {}, 2, true}, "Shell ready", "No command running"},
        {{true, {"user@host: ~"}, {}, 1, true}, "user@host: ~", "No command running"},
        {{true, {"w"}, {"cat", "grep"}, 3, true}, "cat", QString::fromUtf8("cat · grep")},
        {{true, {}, {"a", "b", "c", "d"}, 4, true}, "a", QString::fromUtf8("a · b · c")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.activity.headline(), c.headline);
        EXPECT_EQ(c.activity.summary(), c.summary);
    }
}

TEST(TerminalActivityReaderTest, CountsOrdinaryWindowsAndCutsTitles)
{
    QList<WindowInfo> windows;
    // Eight windows of pid 100 alternate between on screen and not, and all of them count. Titles
    // have two separate limits: five are kept, so the last is "win 4", and the first is cut from
    // 200 characters to 160.
    for (int i = 0; i < 8; ++i)
        windows.append(WindowInfo{quint32(i + 1), 100, QStringLiteral("XTerm"), 0, {}, i % 2 == 0, 1.0,
                                  i == 0 ? QString(200, QLatin1Char('x')) : QStringLiteral("win %1").arg(i)});
    // These two windows each differ from the counted ones in one respect: the menu has the right
    // pid but layer 3, the other has layer 0 but pid 999.
    windows.append(WindowInfo{50, 100, QStringLiteral("XTerm"), 3, {}, true, 1.0, QStringLiteral("a menu")});
    windows.append(WindowInfo{51, 999, QStringLiteral("Other"), 0, {}, true, 1.0, QStringLiteral("elsewhere")});
    const TerminalActivity activity = TerminalActivityReader::activity(100, {}, windows);
    EXPECT_EQ(activity.windowCount, 8); // minimised ones too, not the menu nor another program's
    ASSERT_EQ(activity.windowTitles.size(), 5);
    EXPECT_EQ(activity.windowTitles.first().size(), 160);
    EXPECT_EQ(activity.windowTitles.last(), QStringLiteral("win 4"));
}

// A process table with a fixed answer that counts how often it is read. Until an answer is set it
// returns no list at all, which stands for an unreadable table and is different from an empty
// list.
class FixedTable final : public ProcessTable {
public:
    std::optional<QList<ProcessRecord>> answer;
    // Mutable because the count goes up inside the const processes().
    mutable int reads = 0;
    std::optional<QList<ProcessRecord>> processes() const override
    {
        ++reads;
        return answer;
    }
};

TEST(TerminalActivityReaderTest, UnreadableTableEmptyRequestAndSuspendedDesktop)
{
    FixedTable table;
    DesktopActivityGate gate;
    const QHash<QString, int> asked = {{QStringLiteral("xterm"), 100}};
    EXPECT_EQ(TerminalActivityReader::read(asked, table, {}, gate).value(QStringLiteral("xterm")),
              TerminalActivity::unreadable());
    // Reset because the unreadable case has already read the table; the empty request must return
    // without touching it.
    table.reads = 0;
    EXPECT_TRUE(TerminalActivityReader::read({}, table, {}, gate).isEmpty());
    EXPECT_EQ(table.reads, 0);
    gate.setSuspended(true);
    // The table is readable now, so the empty result comes from the suspended gate. An unreadable
    // table would have given an entry for the terminal instead.
    table.answer = QList<ProcessRecord>();
    EXPECT_TRUE(TerminalActivityReader::read(asked, table, {}, gate).isEmpty());
}

// A terminal on the simulated desktop with its shells in the process table.
struct SimulatedTerminal : ::testing::Test {
    // The order of these members matters. The references below are bound from the platform, and
    // the service is given pointers into it, so the service stands last and is destroyed first.
    SimPlatform platform;
    SimDesktop& desktop = platform.desktop();
    ManualScheduler& scheduler = platform.manualScheduler();
    DesktopActivityGate gate;
    const QString id = QStringLiteral("xterm");
    int pid = 0;
    std::unique_ptr<TerminalActivityService> service;

    SimulatedTerminal()
    {
        SimInstalledApplication application;
        application.bundleIdentifier = id;
        application.name = QStringLiteral("XTerm");
        desktop.addApplication(application);
        pid = desktop.launch(id);
        SimWindow window;
        window.title = QStringLiteral("build@host: ~/src");
        desktop.addWindow(pid, window);
        // The shell is its own foreground group, which is how a shell waiting at its prompt looks
        // in the table.
        desktop.processes().setProcesses({proc(pid + 1000, pid, pid + 1000, pid + 1000, "-bash")});
        service = std::make_unique<TerminalActivityService>(TerminalActivityService::Dependencies{
            platform.workspace(), scheduler, gate, &platform.processTable(), &platform.windowList()});
    }

    void runLongCommand()
    {
        // Replaces the whole table. The shell now names pid + 2000 as the foreground group while
        // staying in its own, so it falls to the background and make, which leads that group,
        // becomes the command.
        desktop.processes().setProcesses({proc(pid + 1000, pid, pid + 1000, pid + 2000, "-bash"),
                                          proc(pid + 2000, pid + 1000, pid + 2000, pid + 2000, "make")});
    }
};

TEST_F(SimulatedTerminal, ALongCommandShowsOnItsTileAndCard)
{
    service->track({id});
    EXPECT_TRUE(service->isPolling());
    EXPECT_EQ(service->activities().value(id).headline(), QStringLiteral("build@host: ~/src"));
    EXPECT_EQ(service->activities().value(id).summary(), QStringLiteral("No command running"));

    runLongCommand();
    // Created after the first reading, so it counts just the changes that follow from the new
    // command.
    QSignalSpy changes(service.get(), &Observable::changed);
    scheduler.advance(TerminalActivityService::frontmostPause + 0.01); // the terminal is in front
    const TerminalActivity activity = service->activities().value(id);
    EXPECT_EQ(activity.commands, QStringList{QStringLiteral("make")});
    EXPECT_EQ(activity.windowCount, 1);
    EXPECT_EQ(changes.size(), 1);
    const TerminalTile tile(activity);
    // With a single command the headline and the summary are both "make", hence the word twice.
    EXPECT_EQ(tile.accessibilityValue(), QStringLiteral("make, make"));
    EXPECT_EQ(TerminalTile::symbol(activity), QStringLiteral("chevron.left.forwardslash.chevron.right"));

    // Nothing changed: nobody is told.
    scheduler.advance(TerminalActivityService::pause + 1);
    EXPECT_EQ(changes.size(), 1);
}

TEST_F(SimulatedTerminal, StopDropsTheReadAndKeepsWhatWasShown)
{
    service->track({id});
    const auto shown = service->activities();
    const quint64 revision = service->revision();
    // Tracking nothing ends the polling and raises the revision by one, yet the last activities
    // stay available to whoever still shows them.
    service->track({});
    EXPECT_FALSE(service->isPolling());
    EXPECT_EQ(service->revision(), revision + 1);
    EXPECT_TRUE(service->ids().isEmpty());
    EXPECT_EQ(service->activities(), shown);
    runLongCommand();
    // Half a minute passes with a new command in the table; a poll left running would have picked
    // up make.
    scheduler.advance(30);
    EXPECT_EQ(service->activities(), shown);
}

TEST_F(SimulatedTerminal, FollowedTerminalNotRunningAndSuspendedDesktop)
{
    // The second terminal was never launched. It still gets an entry, so a pinned but closed
    // terminal has something to show.
    service->track({id, QStringLiteral("kitty")});
    EXPECT_EQ(service->activities().value(QStringLiteral("kitty")), TerminalActivity::notRunning());
    EXPECT_EQ(service->activities().size(), 2);

    // Tracking under a suspended gate drops the ids as well as the polling, so the test names the
    // terminal again once the gate opens.
    gate.setSuspended(true);
    service->track({id});
    EXPECT_FALSE(service->isPolling());
    EXPECT_TRUE(service->ids().isEmpty());
    gate.setSuspended(false);
    service->track({id});
    EXPECT_TRUE(service->isPolling());
}

TEST_F(SimulatedTerminal, AnUnreadableTableSaysSo)
{
    desktop.processes().setReadable(false);
    service->track({id});
    EXPECT_EQ(service->activities().value(id).summary(), QStringLiteral("Activity unavailable"));
}

TEST_F(SimulatedTerminal, ReadsRunOnTheReaderThread)
{
    // Declared before the service so that it outlives it. Readings no longer arrive within
    // track(), so the test keeps the event loop running for up to five seconds until one does.
    test::ThreadedWorkers threaded;
    TerminalActivityService threadedService(TerminalActivityService::Dependencies{
        platform.workspace(), scheduler, gate, &platform.processTable(), &platform.windowList()});
    runLongCommand();
    threadedService.track({id});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !threadedService.activities().isEmpty(); }, 5000));
    EXPECT_EQ(threadedService.activities().value(id).commands, QStringList{QStringLiteral("make")});
}

} // namespace
} // namespace morvick
