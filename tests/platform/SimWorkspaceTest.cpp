/*
 * Drives a simulated desktop through the Workspace interface and checks the events, answers and
 * errors that come back. The fixture ties one ManualScheduler, one SimDesktop and one SimWorkspace
 * together: a test changes the world on the desktop side, asks on the workspace side and reads the
 * recorded signals as plain strings. The end of a quit and the answer to an open wait in the
 * scheduler, so a test has to call runDue or advance before it looks at them. Faults armed on the
 * desktop change how a launch or a quit is answered.
 */
#include "platform/Images.h"
#include "foundation/Clock.h"
#include "foundation/Scheduler.h"
#include "platform/ApplicationBundles.h"
#include "platform/PropertyList.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimWorkspace.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QImage>
#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace morvick;

namespace {

class SimWorkspaceTest : public ::testing::Test {
protected:
    SimWorkspaceTest() : desktop(folder.path(), scheduler.clock()), workspace(desktop, scheduler)
    {
        // Installing starts nothing: each test launches what it needs, so the first launch in a
        // test has no earlier front application to deactivate.
        desktop.addApplication({.bundleIdentifier = "com.apple.finder", .name = "Finder"});
        desktop.addApplication({.bundleIdentifier = "com.apple.Safari", .name = "Safari"});
        desktop.addApplication({.bundleIdentifier = "com.example.menu", .name = "Menu Helper", .agent = true});
        record(&Workspace::didLaunch, "launch");
        record(&Workspace::didTerminate, "terminate");
        record(&Workspace::didActivate, "activate");
        record(&Workspace::didDeactivate, "deactivate");
        record(&Workspace::didHide, "hide");
        record(&Workspace::didUnhide, "unhide");
    }

    // Turns one signal into "name application" entries, for example "launch Finder". The
    // connection keeps the bare pointer, so name must outlive the workspace; the string literals
    // passed above do.
    void record(void (Workspace::*signal)(const RunningApplicationInfo&), const char* name)
    {
        QObject::connect(&workspace, signal, &workspace, [this, name](const RunningApplicationInfo& app) {
            events.append(QStringLiteral("%1 %2").arg(QLatin1String(name), app.localizedName));
        });
    }
    // Empties the list as it returns it, so each check sees just the events since the previous
    // call.
    QStringList takeEvents() { return std::exchange(events, {}); }
    // The id must be installed: the lookup gives null for an unknown one, and the result is
    // dereferenced without a check.
    QString path(const QString& bundleId) const { return desktop.installedApplication(bundleId)->path; }

    // Members are built in this order, and the order matters: the desktop takes the folder's path
    // and the scheduler's clock, and the workspace takes the desktop and the scheduler.
    test::TempFolder folder;
    ManualScheduler scheduler;
    SimDesktop desktop;
    SimWorkspace workspace;
    QStringList events;
};

// Compares whole event lists, so a changed order fails as much as a missing event. On a switch the
// old front application is deactivated before the new one is activated.
TEST_F(SimWorkspaceTest, CommandsRaiseTheEventsOfARealDesktop)
{
    const int finder = desktop.launch("com.apple.finder");
    EXPECT_EQ(takeEvents(), (QStringList{"launch Finder", "activate Finder"}));
    const int safari = desktop.launch("com.apple.Safari");
    // The window adds no event to the list below. It is there to show later that hiding, unhiding
    // and quitting carry the windows along.
    desktop.addWindow(safari, {.title = "Start", .bounds = QRectF(0, 30, 800, 600)});
    EXPECT_EQ(takeEvents(), (QStringList{"launch Safari", "deactivate Finder", "activate Safari"}));
    EXPECT_EQ(workspace.frontmostApplication()->pid, safari);
    EXPECT_TRUE(workspace.runningApplication(safari)->ownsMenuBar);

    // Hiding the front application hands the front to the next one.
    ASSERT_TRUE(workspace.hide(safari));
    EXPECT_EQ(takeEvents(), (QStringList{"hide Safari", "deactivate Safari", "activate Finder"}));
    EXPECT_FALSE(desktop.windows(safari).first().onscreen);
    ASSERT_TRUE(workspace.unhide(safari));
    // Unhiding does not give the front back. Finder stays active until the explicit activate
    // below, which is why a single event is expected here.
    EXPECT_EQ(takeEvents(), (QStringList{"unhide Safari"}));
    EXPECT_TRUE(desktop.windows(safari).first().onscreen);
    ASSERT_TRUE(workspace.activate(safari));
    EXPECT_EQ(takeEvents(), (QStringList{"deactivate Finder", "activate Safari"}));

    // A quit is answered first; the process ends a moment later.
    ASSERT_TRUE(workspace.terminate(safari));
    // The accepted quit has raised nothing yet, since the process end is still queued in the
    // scheduler.
    EXPECT_TRUE(takeEvents().isEmpty());
    scheduler.runDue();
    // Finder is activated after Safari has terminated, so a listener to the terminate event can
    // find no application in front yet.
    EXPECT_EQ(takeEvents(), (QStringList{"deactivate Safari", "terminate Safari", "activate Finder"}));
    EXPECT_FALSE(workspace.runningApplication(safari));
    EXPECT_TRUE(desktop.windows(safari).isEmpty());
    EXPECT_EQ(workspace.frontmostApplication()->pid, finder);

    // The old process id is no longer valid, and activating it is an error rather than a silent
    // success.
    EXPECT_EQ(workspace.activate(safari).error().code, Workspace::NotRunning);
}

// Adding an application writes a bundle to disk that the ordinary property list and icon code can
// read, and removing it deletes that bundle again.
TEST_F(SimWorkspaceTest, InstalledApplicationsAreRealBundles)
{
    const SimInstalledApplication* helper = desktop.installedApplication("com.example.menu");
    ASSERT_TRUE(helper);
    EXPECT_EQ(helper->path, folder.path() + "/Applications/Menu Helper.app");
    EXPECT_EQ(workspace.urlForApplication("com.example.menu"), helper->path);
    EXPECT_FALSE(workspace.urlForApplication("com.example.missing"));

    auto info = readPropertyListFile(helper->infoPlistPath());
    ASSERT_TRUE(info) << info.error().message.toStdString();
    EXPECT_EQ(info->value("CFBundleIdentifier").toString(), "com.example.menu");
    // The agent flag set in the fixture arrives as LSUIElement in the property list, and the
    // shared bundle code must read the same dictionary as an agent.
    EXPECT_EQ(info->value("LSUIElement").toBool(), true);
    EXPECT_TRUE(ApplicationBundles::isAgentApplication(*info->toDictionary()));
    // Its icon is the icon theme's art (here the generic application icon).
    const QImage icon = Images().applicationIcon(helper->path, QSize(64, 64));
    EXPECT_EQ(icon.size(), QSize(64, 64));
    // A size alone would also fit an empty image; an opaque or half-opaque centre pixel shows that
    // something was drawn.
    EXPECT_GT(icon.pixelColor(32, 32).alpha(), 0);

    // The path is copied first because helper describes an entry that the next line removes from
    // the desktop.
    const QString bundle = helper->path;
    desktop.removeApplication("com.example.menu");
    EXPECT_FALSE(QFileInfo::exists(bundle));
    EXPECT_FALSE(desktop.installedApplication("com.example.menu"));
}

TEST_F(SimWorkspaceTest, OpeningAnswersThroughTheSchedulerAndHonoursFaults)
{
    // One way a launch can be answered. The times are simulated seconds counted from the call to
    // openApplication.
    struct Case {
        const char* name;
        std::optional<SimFault> fault;
        double answeredAfter; // < 0: never answers
        bool succeeds;
    };
    const Error refusal{"Test", 42, "No."};
    const Case cases[] = {
        {"normal", std::nullopt, 0.0, true},
        {"late", SimFault::late(2.0), 2.0, true},
        {"fail", SimFault::fail(refusal), 0.0, false},
        {"refuse", SimFault::refuse(), 0.0, false},
        {"timeout", SimFault::timeout(), -1.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts with nothing running and no fault armed. A Safari left over from an
        // earlier round would spoil the check that a failed launch leaves none behind.
        for (const RunningApplicationInfo& app : workspace.runningApplications())
            desktop.terminate(app.pid);
        desktop.faults().clearAll();
        if (c.fault)
            desktop.faults().arm("workspace.launch", *c.fault);

        // Three outcomes stay apart: an empty optional means no answer yet, a held error means a
        // failed launch, and a held value is the application.
        std::optional<Result<RunningApplicationInfo>> answer;
        // Stays alive through both advances, so a missing answer comes from the fault and not from
        // a context that is gone.
        QObject context;
        workspace.openApplication(path("com.apple.Safari"), {}, &context,
                                  [&](Result<RunningApplicationInfo> result) { answer = std::move(result); });
        EXPECT_FALSE(answer) << "answers never arrive during the call";
        // Two steps tell a late answer from an immediate one. After 1 second "normal", "fail" and
        // "refuse" have answered; "late" is due at 2 and appears once the second step reaches 6;
        // "timeout" is still silent then.
        scheduler.advance(1.0);
        EXPECT_EQ(answer.has_value(), c.answeredAfter >= 0 && c.answeredAfter <= 1.0);
        scheduler.advance(5.0);
        EXPECT_EQ(answer.has_value(), c.answeredAfter >= 0);
        if (answer) {
            EXPECT_EQ(answer->has_value(), c.succeeds);
        }
        // Failed, refused and unanswered launches must leave no Safari process behind.
        EXPECT_EQ(desktop.applicationByBundleId("com.apple.Safari") != nullptr, c.succeeds);
        if (c.succeeds) {
            EXPECT_EQ(workspace.frontmostApplication()->bundleIdentifier, "com.apple.Safari");
        }
    }
    // The timeout of the last round is still there because faults are cleared at the start of a
    // round, not at its end.
    EXPECT_EQ(desktop.faults().isArmed("workspace.launch"), true) << "an unlimited fault stays armed";
}

TEST_F(SimWorkspaceTest, OpeningReusesTheRunningInstanceAndDropsAnswersForAGoneContext)
{
    // Started in the background, so that the active state checked below can only come from the
    // open request.
    const int safari = desktop.launch("com.apple.Safari", {.activate = false});
    std::optional<Result<RunningApplicationInfo>> answer;
    workspace.openApplication(path("com.apple.Safari"), {}, nullptr,
                              [&](Result<RunningApplicationInfo> result) { answer = std::move(result); });
    scheduler.runDue();
    ASSERT_TRUE(answer && answer->has_value());
    // The same process id shows that the running instance was taken instead of a second launch.
    EXPECT_EQ((*answer)->pid, safari);
    EXPECT_TRUE((*answer)->isActive);

    bool called = false;
    auto context = std::make_unique<QObject>();
    workspace.openApplication(path("com.apple.Safari"), {.createsNewApplicationInstance = true}, context.get(),
                              [&](auto) { called = true; });
    // The context goes after the request and before the scheduler runs, which is the moment when a
    // pending answer has to be dropped.
    context.reset();
    scheduler.runDue();
    EXPECT_FALSE(called);
    EXPECT_EQ(workspace.runningApplications("com.apple.Safari").size(), 2) << "the launch itself still happened";

    // Without the reset the answer of the first open would satisfy the check below.
    answer.reset();
    workspace.openApplication(folder.file("Applications/Nothing.app"), {}, nullptr,
                              [&](Result<RunningApplicationInfo> result) { answer = std::move(result); });
    scheduler.runDue();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->error().code, Workspace::ApplicationNotFound);
}

TEST_F(SimWorkspaceTest, QuitsCanBeRefusedOrLeftUnansweredByTheApplication)
{
    const int safari = desktop.launch("com.apple.Safari");

    // The limit of 1 uses the fault up on the next quit, so the later calls to terminate reach the
    // application itself.
    desktop.faults().arm("workspace.terminate", SimFault::refuse({}, 1));
    auto refused = workspace.terminate(safari);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().domain, Workspace::errorDomain);
    EXPECT_EQ(refused.error().code, Workspace::QuitRefused);

    // Unsaved work: the request is delivered, the application stays.
    desktop.setRefusesToQuit(safari, true);
    // Success means here that the request was delivered. Whether the application ended shows only
    // after the scheduler has run.
    EXPECT_TRUE(workspace.terminate(safari));
    scheduler.runDue();
    EXPECT_TRUE(workspace.runningApplication(safari));

    // Forcing ends it regardless.
    EXPECT_TRUE(workspace.forceTerminate(safari));
    scheduler.runDue();
    EXPECT_FALSE(workspace.runningApplication(safari));
}

TEST_F(SimWorkspaceTest, HideOthersLeavesAccessoryApplicationsAlone)
{
    const int finder = desktop.launch("com.apple.finder");
    // Installed as an agent in the fixture, it runs with the accessory policy, and that is what
    // spares it below.
    const int helper = desktop.launch("com.example.menu");
    const int safari = desktop.launch("com.apple.Safari");
    EXPECT_EQ(workspace.runningApplication(helper)->activationPolicy, ActivationPolicy::Accessory);
    ASSERT_TRUE(workspace.hideOtherApplications(safari));
    EXPECT_TRUE(workspace.runningApplication(finder)->isHidden);
    EXPECT_FALSE(workspace.runningApplication(helper)->isHidden);
    EXPECT_FALSE(workspace.runningApplication(safari)->isHidden);
    EXPECT_TRUE(workspace.runningApplication(safari)->isActive);
}

TEST_F(SimWorkspaceTest, NoSignalReachesAGroupIdOrThisProcess)
{
    // To the system's kill call, 0 means the caller's own process group and -1 every process it
    // may signal. The third id would end the test program itself.
    const int own = int(QCoreApplication::applicationPid());
    for (const int pid : {0, -1, own}) {
        SCOPED_TRACE(pid);
        // The simulation accepts such ids when given by hand, so the refusals below come from the
        // workspace and not from a process that is not running.
        ASSERT_EQ(desktop.launch("com.apple.Safari", {.activate = false, .pid = pid}), pid);
        EXPECT_FALSE(Workspace::mayBeSignalled(pid));
        for (const auto& send : {&Workspace::terminate, &Workspace::forceTerminate, &Workspace::killProcess}) {
            const Status sent = (workspace.*send)(pid);
            ASSERT_FALSE(sent);
            EXPECT_EQ(sent.error().code, Workspace::Refused);
        }
        scheduler.runDue();
        EXPECT_TRUE(workspace.runningApplication(pid));
        // The desktop's own terminate is not bound by the workspace's rule and clears the process
        // away for the next round.
        desktop.terminate(pid);
    }
    EXPECT_TRUE(Workspace::mayBeSignalled(1));
    // An id given by hand is never handed out again while it runs.
    EXPECT_EQ(desktop.launch("com.apple.Safari", {.pid = own}), own);
    // The id is taken by the launch just above, and 0 reports that nothing was started.
    EXPECT_EQ(desktop.launch("com.apple.Safari", {.pid = own}), 0);
}

TEST_F(SimWorkspaceTest, OpensURLsWithTheirHandlerAndRevealsInTheFileManager)
{
    // The scheme list is what links a URL to its application; the three applications of the
    // fixture claim none.
    desktop.addApplication({.bundleIdentifier = "com.apple.mail", .name = "Mail", .urlSchemes = {"mailto"}});
    std::optional<Result<RunningApplicationInfo>> answer;
    workspace.openURLs({QUrl("mailto:someone@example.com")}, {}, {}, nullptr,
                       [&](Result<RunningApplicationInfo> result) { answer = std::move(result); });
    scheduler.runDue();
    ASSERT_TRUE(answer && answer->has_value());
    EXPECT_EQ((*answer)->bundleIdentifier, "com.apple.mail");
    ASSERT_EQ(desktop.openedURLs().size(), 1);
    EXPECT_EQ(desktop.openedURLs().first().urls.first(), QUrl("mailto:someone@example.com"));

    answer.reset();
    workspace.openURLs({QUrl("gopher://old")}, {}, {}, nullptr,
                       [&](Result<RunningApplicationInfo> result) { answer = std::move(result); });
    scheduler.runDue();
    ASSERT_TRUE(answer);
    // No installed application claims this scheme, so the failure arrives as an answer through the
    // scheduler like a success would.
    EXPECT_EQ(answer->error().code, Workspace::OpenFailed);

    ASSERT_TRUE(workspace.activateFileViewerSelecting({folder.file("a.txt")}));
    // One inner list for each reveal request, holding the items of that request.
    EXPECT_EQ(desktop.revealedItems(), (QList<QStringList>{{folder.file("a.txt")}}));
    // Finder was installed but not launched in this test, so revealing an item also has to start
    // it. No scheduler run is needed for that.
    EXPECT_EQ(workspace.frontmostApplication()->bundleIdentifier, "com.apple.finder");
}

} // namespace
