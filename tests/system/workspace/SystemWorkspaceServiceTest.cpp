/*
 * Tests the service that launches, activates, hides and quits applications and keeps the list of
 * running ones, against a simulated desktop, window list and Accessibility tree. The fixture
 * installs Notes and Mail without starting them and builds the service from the world. A test
 * changes the desktop, refreshes or advances the scheduler, then compares the service's answers
 * with the state of the desktop. Workspace failures are armed as named faults before the call they
 * should hit. The link and folder tests work with real files, and the last test checks the
 * metadata cache by itself.
 */
#include "system/workspace/SystemWorkspaceService.h"

#include "model/DockApplication.h"
#include "platform/FileReadScope.h"
#include "platform/Workspace.h"
#include "support/TestSupport.h"
#include "system/workspace/WorkspaceTestWorld.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

namespace morvick {
namespace {

// Accessibility that holds the answer to the first read of an application's
// windows until the test lets it through; everything else goes to the simulated desktop.
class HeldAccessibility final : public Accessibility {
public:
    explicit HeldAccessibility(Accessibility& inner)
        : m_inner(inner)
    {
    }

    test::Latch entered;
    test::Latch release;
    std::atomic<QThread*> thread { nullptr };

    bool isProcessTrusted(bool prompt) override { return m_inner.isProcessTrusted(prompt); }
    AXResult<AXValue> copyAttributeValue(const AXElement& element, const QString& attribute) override
    {
        // The answer is taken before the hold, so it describes the desktop as it was when the step
        // began. Whatever the test changes during the hold makes this answer stale, which is what
        // the in-flight test needs.
        auto answer = m_inner.copyAttributeValue(element, attribute);
        // The attribute is compared first, so reads of other attributes do not use up the one
        // hold. exchange then holds a single caller, even when several threads read windows
        // together.
        if (attribute == QLatin1String(ax::windows) && !m_held.exchange(true)) {
            thread = QThread::currentThread();
            entered.open();
            release.wait();
        }
        return answer;
    }
    AXResult<QStringList> attributeNames(const AXElement& element) override
    {
        return m_inner.attributeNames(element);
    }
    AXResult<bool> isAttributeSettable(const AXElement& element, const QString& attribute) override
    {
        return m_inner.isAttributeSettable(element, attribute);
    }
    AXStatus setAttributeValue(
        const AXElement& element, const QString& attribute, const AXValue& value) override
    {
        return m_inner.setAttributeValue(element, attribute, value);
    }
    AXResult<QStringList> actionNames(const AXElement& element) override
    {
        return m_inner.actionNames(element);
    }
    AXStatus performAction(const AXElement& element, const QString& action) override
    {
        return m_inner.performAction(element, action);
    }
    AXResult<quint32> windowNumber(const AXElement& element) override
    {
        return m_inner.windowNumber(element);
    }
    AXStatus setMessagingTimeout(const AXElement& element, double seconds) override
    {
        return m_inner.setMessagingTimeout(element, seconds);
    }
    AXResult<std::unique_ptr<AXObserver>> createObserver(int pid) override
    {
        return m_inner.createObserver(pid);
    }

private:
    Accessibility& m_inner;
    std::atomic<bool> m_held { false };
};

class SystemWorkspaceServiceTest : public ::testing::Test {
protected:
    static constexpr const char* ownIdentifier = "app.morvick.Morvick";

    SystemWorkspaceServiceTest()
    {
        notes = world.install(QStringLiteral("com.apple.Notes"), QStringLiteral("Notes"));
        mail = world.install(QStringLiteral("com.apple.mail"), QStringLiteral("Mail"));
        makeService();
    }

    // Tests in which the service must spare its own process pass that process's id; the others
    // leave it at 0.
    void makeService(int ownProcessID = 0) { makeService(world.accessibility, ownProcessID); }
    void makeService(Accessibility& accessibility, int ownProcessID = 0)
    {
        // The old service goes before the new one is built, so two never work on the same desktop
        // at once.
        service.reset();
        service = std::make_unique<SystemWorkspaceService>(
            SystemWorkspaceService::Dependencies { world.platform.workspace(), world.platform.bundles(),
                world.platform.images(), world.platform.windowList(), accessibility, world.scheduler,
                world.gate, QString::fromLatin1(ownIdentifier), ownProcessID,
                { world.desktop.applicationsFolder(),
                    world.desktop.homeFolder() + QStringLiteral("/Applications") } });
    }

    // Valid while the process is still listed. For one that has ended the desktop gives null, so
    // tests of that case ask the desktop directly.
    const SimRunningApplication& running(int pid) { return *world.desktop.application(pid); }
    QList<QUrl> shownAfterRefresh()
    {
        service->refreshRunningApplications();
        return service->runningApplicationURLs();
    }
    std::optional<Status> launch(const QString& path)
    {
        // Stays empty when no answer came, which a test can tell from a failure. The callback
        // writes to this local, so the answer has to arrive before the function returns; the
        // timeout test therefore calls the service itself and keeps its own variable.
        std::optional<Status> result;
        service->launch(QUrl::fromLocalFile(path), &context, [&](Status status) { result = status; });
        world.scheduler.runDue();
        return result;
    }
    std::optional<Status> activate(const QString& path, double wait = 0.0)
    {
        std::optional<Status> result;
        service->activate(QUrl::fromLocalFile(path), &context, [&](Status status) { result = status; });
        world.scheduler.advance(wait);
        return result;
    }

    test::WorkspaceTestWorld world;
    QObject context;
    QString notes;
    QString mail;
    // Last member, so it is destroyed before the callback context and the world it was built from.
    std::unique_ptr<SystemWorkspaceService> service;
};

TEST_F(SystemWorkspaceServiceTest, LaunchOpensAnInstalledApplicationWhichThenShowsAsRunning)
{
    QList<QString> launched;
    QObject::connect(&world.platform.workspace(), &Workspace::didLaunch,
                     [&](const RunningApplicationInfo& info) { launched.append(info.bundleIdentifier); });

    const auto result = launch(notes);

    // The outer optional says that an answer came, the inner Status whether it was a success.
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->has_value());
    EXPECT_EQ(launched, QList<QString>{QStringLiteral("com.apple.Notes")});
    EXPECT_EQ(shownAfterRefresh(), QList<QUrl>{QUrl::fromLocalFile(notes)});
    // The second argument comes back as isPinned, while isRunning comes from the refresh just
    // made.
    const auto record = service->makeApplication(QUrl::fromLocalFile(notes), true);
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->isRunning);
    EXPECT_TRUE(record->isPinned);
    EXPECT_EQ(record->id, QStringLiteral("com.apple.Notes"));
    EXPECT_EQ(record->name, QStringLiteral("Notes"));
    EXPECT_EQ(world.desktop.frontmostApplication()->bundleIdentifier, QStringLiteral("com.apple.Notes"));
}

TEST_F(SystemWorkspaceServiceTest, LaunchFailuresReachTheCallerAndOpenNothing)
{
    // The workspace's own error comes back unchanged.
    const Error refused{QStringLiteral("Morvick.Workspace"), 5, QStringLiteral("The application is damaged.")};
    // Fails once, so the later refusal comes from the suspended gate and not from a fault left
    // over.
    world.desktop.faults().arm(QStringLiteral("workspace.launch"), SimFault::fail(refused, 1));
    auto result = launch(notes);
    ASSERT_TRUE(result && !result->has_value());
    EXPECT_EQ(result->error(), refused);

    // While the screen is locked a launch is cancelled at once.
    world.gate.setSuspended(true);
    result = launch(notes);
    ASSERT_TRUE(result && !result->has_value());
    EXPECT_TRUE(result->error().isCancellation());

    EXPECT_TRUE(world.desktop.runningApplications().isEmpty());
}

TEST_F(SystemWorkspaceServiceTest, LaunchOfARunningApplicationRestoresItsMinimisedWindowInstead)
{
    const int pid = world.desktop.launch(QStringLiteral("com.apple.Notes"), {true, true});
    const AXElement app = world.axWorld.addApplication(pid, QStringLiteral("Notes"));
    const AXElement window = world.axWorld.add(app, QStringLiteral("AXWindow"), QStringLiteral("Note"));
    world.axWorld.set(window, QStringLiteral("AXSubrole"), QStringLiteral("AXStandardWindow"));
    world.axWorld.set(app, QStringLiteral("AXWindows"), AXValue(QList<AXElement>{window}));
    world.axWorld.set(window, QStringLiteral("AXMinimized"), AXValue(true));
    // Restoring writes AXMinimized and raises the window, so the simulated element has to offer
    // the attribute as settable and AXRaise as an action.
    world.axWorld.setSettable(window, QStringLiteral("AXMinimized"));
    world.axWorld.setAction(window, QStringLiteral("AXRaise"));
    // Tells the service that Notes is running, so the launch below can take the restoring path.
    service->refreshRunningApplications();

    const auto result = launch(notes);

    ASSERT_TRUE(result && result->has_value());
    EXPECT_FALSE(running(pid).info.isHidden);
    EXPECT_EQ(world.axWorld.value(window, QStringLiteral("AXMinimized")), AXValue(false));
    EXPECT_EQ(world.desktop.runningApplications().size(), 1);
}

TEST_F(SystemWorkspaceServiceTest, ActivatingAHiddenApplicationUnhidesItAndHidesOnlyOtherRegularOnes)
{
    const QString own = world.install(QString::fromLatin1(ownIdentifier), QStringLiteral("Morvick"));
    world.install(QStringLiteral("com.example.menu"), QStringLiteral("Menu Tool"), true);
    // Four kinds of process: the target, a regular one to be hidden, this program itself and an
    // agent. The last two must stay as they are.
    const int notesPid = world.desktop.launch(QStringLiteral("com.apple.Notes"));
    const int mailPid = world.desktop.launch(QStringLiteral("com.apple.mail"));
    const int ownPid = world.desktop.launch(QString::fromLatin1(ownIdentifier));
    const int menuPid = world.desktop.launch(QStringLiteral("com.example.menu"));
    world.desktop.hide(notesPid);
    service->refreshRunningApplications();
    Q_UNUSED(own);

    const auto result = activate(notes);

    ASSERT_TRUE(result && result->has_value());
    EXPECT_FALSE(running(notesPid).info.isHidden);
    EXPECT_EQ(world.desktop.frontmostApplication()->pid, notesPid);
    EXPECT_TRUE(running(mailPid).info.isHidden);
    EXPECT_FALSE(running(ownPid).info.isHidden);
    EXPECT_FALSE(running(menuPid).info.isHidden);
}

TEST_F(SystemWorkspaceServiceTest, ActivationFailuresNameTheirErrorAndHideNothing)
{
    // Not running: the file-not-found error of the platform.
    auto result = activate(notes);
    ASSERT_TRUE(result && !result->has_value());
    EXPECT_EQ(result->error().domain, QStringLiteral("NSCocoaErrorDomain"));
    EXPECT_EQ(result->error().code, 4);

    // It never comes to the front: error 2 after the twenty checks.
    const int notesPid = world.desktop.launch(QStringLiteral("com.apple.Notes"));
    const int mailPid = world.desktop.launch(QStringLiteral("com.apple.mail"));
    service->refreshRunningApplications();
    // Without a count the fault stays armed, so none of the checks finds Notes in front.
    world.desktop.faults().arm(QStringLiteral("workspace.activate"), SimFault::timeout());
    std::optional<Status> pending;
    service->activate(QUrl::fromLocalFile(notes), &context, [&](Status status) { pending = status; });
    // Twenty checks that end after 0.4 and by 0.6 seconds are about 20 to 30 milliseconds apart,
    // so a clear change to the count or the interval shows here.
    world.scheduler.advance(0.4);
    EXPECT_FALSE(pending.has_value());
    world.scheduler.advance(0.2);
    ASSERT_TRUE(pending && !pending->has_value());
    EXPECT_EQ(pending->error(),
              (Error{QStringLiteral("Morvick.Workspace"), 2, QStringLiteral("The app could not be activated. Try again.")}));
    EXPECT_FALSE(running(notesPid).info.isHidden);
    EXPECT_FALSE(running(mailPid).info.isHidden);
}

TEST_F(SystemWorkspaceServiceTest, QuitAndForceQuitReachTheApplicationAndTheIndexForgetsIt)
{
    const int notesPid = world.desktop.launch(QStringLiteral("com.apple.Notes"));
    const int mailA = world.desktop.launch(QStringLiteral("com.apple.mail"));
    const int mailB = world.desktop.launch(QStringLiteral("com.apple.mail"));
    // Three processes but two entries, since both Mail processes share one path.
    ASSERT_EQ(shownAfterRefresh().size(), 2);

    EXPECT_TRUE(service->quit(QUrl::fromLocalFile(notes)).has_value());
    EXPECT_TRUE(service->forceQuit(QUrl::fromLocalFile(mail)).has_value());
    // The calls above report that the requests were accepted; the scheduler has to run before the
    // desktop is asked whether the processes ended.
    world.scheduler.runDue();

    EXPECT_EQ(world.desktop.application(notesPid), nullptr);
    EXPECT_EQ(world.desktop.application(mailA), nullptr);
    EXPECT_EQ(world.desktop.application(mailB), nullptr);
    EXPECT_TRUE(shownAfterRefresh().isEmpty());
    EXPECT_FALSE(service->runningApplication(QUrl::fromLocalFile(notes)));

    // Commands on applications that do not run do nothing and report nothing.
    service->hide(QUrl::fromLocalFile(notes));
    // Success here means that nothing was left to quit, so callers need not check first whether
    // the application runs.
    EXPECT_TRUE(service->quit(QUrl::fromLocalFile(notes)).has_value());
    EXPECT_TRUE(service->forceQuit(QUrl::fromLocalFile(notes)).has_value());
}

TEST_F(SystemWorkspaceServiceTest, HideAndQuitReachEveryProcessTheTileGroups)
{
    const int mailA = world.desktop.launch(QStringLiteral("com.apple.mail"));
    const int mailB = world.desktop.launch(QStringLiteral("com.apple.mail"));
    const int mailC = world.desktop.launch(QStringLiteral("com.apple.mail"));
    const int notesPid = world.desktop.launch(QStringLiteral("com.apple.Notes"));
    ASSERT_EQ(shownAfterRefresh().size(), 2);

    service->hide(QUrl::fromLocalFile(mail));
    world.scheduler.runDue();
    for (const int pid : { mailA, mailB, mailC })
        EXPECT_TRUE(running(pid).info.isHidden) << pid;
    EXPECT_FALSE(running(notesPid).info.isHidden);

    // One instance that refuses leaves the others asked, and says so.
    world.desktop.faults().arm(QStringLiteral("workspace.terminate"), SimFault::refuse(Error{}, 1));
    // One of three refuses: the result is error 1, yet the other two have been asked and end,
    // which leaves a single Mail process.
    EXPECT_EQ(service->quit(QUrl::fromLocalFile(mail)).error().code, 1);
    world.scheduler.runDue();
    EXPECT_EQ(world.platform.workspace().runningApplications(QStringLiteral("com.apple.mail")).size(), 1);
    EXPECT_TRUE(service->quit(QUrl::fromLocalFile(mail)).has_value());
    world.scheduler.runDue();
    EXPECT_TRUE(world.platform.workspace().runningApplications(QStringLiteral("com.apple.mail")).isEmpty());
    EXPECT_NE(world.desktop.application(notesPid), nullptr);
}

TEST_F(SystemWorkspaceServiceTest, RefusedQuitsAndForceQuitsGiveTheirErrors)
{
    world.desktop.launch(QStringLiteral("com.apple.Notes"));
    world.desktop.launch(QStringLiteral("com.apple.mail"));
    world.desktop.launch(QStringLiteral("com.apple.mail"));
    service->refreshRunningApplications();

    world.desktop.faults().arm(QStringLiteral("workspace.terminate"), SimFault::refuse());
    EXPECT_EQ(service->quit(QUrl::fromLocalFile(notes)).error(),
              (Error{QStringLiteral("Morvick.Workspace"), 1,
                     QStringLiteral("The app refused the quit request. It may be waiting for confirmation.")}));

    // Force quit falls back to the kill signal; it fails only when every instance does.
    world.desktop.faults().arm(QStringLiteral("workspace.forceTerminate"), SimFault::refuse());
    // Both Mail processes refuse forceTerminate. The kill then fails for one and works for the
    // other, so the whole counts as a success and one process is left.
    world.desktop.faults().arm(QStringLiteral("workspace.kill"), SimFault::refuse(Error{}, 1));
    EXPECT_TRUE(service->forceQuit(QUrl::fromLocalFile(mail)).has_value());
    world.scheduler.runDue();
    EXPECT_EQ(world.platform.workspace().runningApplications(QStringLiteral("com.apple.mail")).size(), 1);

    // Now the kill fails too for the one process left, so no instance ended and error 3 comes
    // back.
    world.desktop.faults().arm(QStringLiteral("workspace.kill"), SimFault::refuse());
    EXPECT_EQ(service->forceQuit(QUrl::fromLocalFile(mail)).error(),
              (Error{QStringLiteral("Morvick.Workspace"), 3, QStringLiteral("The system refused to force quit the app.")}));
}

TEST_F(SystemWorkspaceServiceTest, ForceQuitNeverTargetsThisProgramsOwnProcess)
{
    const QString own = world.install(QString::fromLatin1(ownIdentifier), QStringLiteral("Morvick"));
    const int ownPid = world.desktop.launch(QString::fromLatin1(ownIdentifier));
    makeService(ownPid);

    EXPECT_TRUE(service->forceQuit(QUrl::fromLocalFile(own)).has_value());
    world.scheduler.runDue();
    // A command on an application that does not run also reports success, so this check is the one
    // that shows the process was spared.
    EXPECT_NE(world.desktop.application(ownPid), nullptr);
}

TEST_F(SystemWorkspaceServiceTest, QuitAndForceQuitSendNothingToAGroupIdOrThisProcess)
{
    const QString own = world.install(QString::fromLatin1(ownIdentifier), QStringLiteral("Morvick"));
    const int ownPid = world.desktop.launch(QString::fromLatin1(ownIdentifier));
    makeService(ownPid);
    const Error quitRefused { QStringLiteral("Morvick.Workspace"), 1,
        QStringLiteral("The app refused the quit request. It may be waiting for confirmation.") };
    const Error forceQuitFailed { QStringLiteral("Morvick.Workspace"), 3,
        QStringLiteral("The system refused to force quit the app.") };

    // A listed process without a usable id (a real list shows -1 for one that
    // is gone) that this desktop cannot end by its windows either.
    const int ghost
        = world.desktop.launch(QStringLiteral("com.apple.Notes"), { .activate = false, .pid = -1 });
    // The test depends on the simulated desktop taking the id as given. To kill(), -1 means every
    // process the caller may signal, so such an id must not reach it.
    ASSERT_EQ(ghost, -1);
    service->refreshRunningApplications();
    EXPECT_EQ(service->quit(QUrl::fromLocalFile(notes)).error(), quitRefused);
    EXPECT_EQ(service->forceQuit(QUrl::fromLocalFile(notes)).error(), forceQuitFailed);
    EXPECT_EQ(service->quit(QUrl::fromLocalFile(own)).error(), quitRefused);

    // Another instance of Notes ends; the one without an id is never signalled.
    const int notesPid = world.desktop.launch(QStringLiteral("com.apple.Notes"), { .activate = false });
    // One ended instance is enough for success, even though the process with id -1 is left alone.
    EXPECT_TRUE(service->forceQuit(QUrl::fromLocalFile(notes)).has_value());
    world.scheduler.runDue();
    EXPECT_EQ(world.desktop.application(notesPid), nullptr);
    EXPECT_NE(world.desktop.application(ghost), nullptr);
    EXPECT_NE(world.desktop.application(ownPid), nullptr);
}

TEST_F(SystemWorkspaceServiceTest, TheRunningListLeavesOutTerminatedAgentsHelpersAndItself)
{
    world.install(QString::fromLatin1(ownIdentifier), QStringLiteral("Morvick"));
    world.install(QStringLiteral("com.example.agent"), QStringLiteral("Agent"), true);
    world.install(QStringLiteral("com.example.daemon"), QStringLiteral("Daemon"), false, true);
    world.install(QStringLiteral("com.apple.BluetoothUIServer"), QStringLiteral("BluetoothUIServer"));
    const int mailPid = world.desktop.launch(QStringLiteral("com.apple.mail"));
    const int notesPid = world.desktop.launch(QStringLiteral("com.apple.Notes"));
    const int agentPid = world.desktop.launch(QStringLiteral("com.example.agent"));
    // These three get a window too, so a missing window cannot be the reason they are left out.
    for (const char* other : {ownIdentifier, "com.example.daemon", "com.apple.BluetoothUIServer"})
        world.addWindow(world.desktop.launch(QString::fromLatin1(other)));

    // Sorted by path, not launch order; the agent has no window yet.
    EXPECT_EQ(shownAfterRefresh(), (QList<QUrl>{QUrl::fromLocalFile(mail), QUrl::fromLocalFile(notes)}));

    // An agent with a real window is listed while the window lasts.
    const quint32 window = world.addWindow(agentPid);
    EXPECT_EQ(shownAfterRefresh().size(), 3);
    world.desktop.removeWindow(window);
    EXPECT_EQ(shownAfterRefresh().size(), 2);

    // Marked terminated while the workspace still lists it: gone from both maps.
    service->markTerminated(notesPid);
    EXPECT_EQ(shownAfterRefresh(), QList<QUrl>{QUrl::fromLocalFile(mail)});
    EXPECT_FALSE(service->runningApplication(QUrl::fromLocalFile(notes)));
    EXPECT_FALSE(service->makeApplication(QUrl::fromLocalFile(notes), false)->isRunning);
    world.desktop.terminate(notesPid);
    service->refreshRunningApplications();
    // The mark goes once the workspace no longer lists the process. A kept mark would hide a later
    // process that the system gives the same id.
    EXPECT_FALSE(service->terminatedProcessIDs().contains(notesPid));
    EXPECT_TRUE(service->makeApplication(QUrl::fromLocalFile(mail), false)->isRunning);
    Q_UNUSED(mailPid);
}

TEST_F(SystemWorkspaceServiceTest, AccessoriesAndAgentsShowAsRunningOnlyWhileTheyOwnAWindow)
{
    world.install(QStringLiteral("com.example.agent"), QStringLiteral("Agent"), true);
    const QString agent = world.desktop.installedApplication(QStringLiteral("com.example.agent"))->path;
    const int notesPid = world.desktop.launch(QStringLiteral("com.apple.Notes"));
    const int agentPid = world.desktop.launch(QStringLiteral("com.example.agent"));
    // Refreshes on each use, so a check is also a step of the scenario, not just a look at it.
    const auto shows
        = [&](const QString& path) { return shownAfterRefresh().contains(QUrl::fromLocalFile(path)); };
    ASSERT_TRUE(shows(notes));

    // A regular application that turns accessory leaves the list...
    world.desktop.setActivationPolicy(notesPid, ActivationPolicy::Accessory);
    // This refresh is the one that lets the service see Notes as an accessory. Without it, the way
    // back to the regular policy would go unnoticed and Notes would show without a window.
    EXPECT_FALSE(shows(notes));
    // ...and, once seen so, comes back as a regular one only with a window.
    world.desktop.setActivationPolicy(notesPid, ActivationPolicy::Regular);
    EXPECT_FALSE(shows(notes));
    const quint32 notesWindow = world.addWindow(notesPid);
    EXPECT_TRUE(shows(notes));
    world.desktop.removeWindow(notesWindow);
    EXPECT_FALSE(shows(notes));

    // An agent bundle running with the regular policy is still an agent.
    world.desktop.setActivationPolicy(agentPid, ActivationPolicy::Regular);
    // The policy alone would make it a regular application; that the bundle was installed as an
    // agent weighs more.
    EXPECT_FALSE(shows(agent));
    world.addWindow(agentPid);
    EXPECT_TRUE(shows(agent));
    // Background-only never shows, window or not.
    world.desktop.setActivationPolicy(agentPid, ActivationPolicy::Prohibited);
    // Its window from the step before is still open, so the policy alone keeps it out.
    EXPECT_FALSE(shows(agent));

    // A fresh process of the same bundle starts with a clean slate.
    world.desktop.terminate(notesPid);
    // Lets the service see that the old process is gone. The new one is regular and has no window,
    // yet it shows, as the accessory past belonged to the old process.
    service->refreshRunningApplications();
    world.desktop.launch(QStringLiteral("com.apple.Notes"));
    EXPECT_TRUE(shows(notes));
}

TEST_F(SystemWorkspaceServiceTest, OnlyLargeOpaqueWindowsOnTheNormalLayerMakeAWindowOwner)
{
    struct Case {
        QRectF bounds;
        int layer;
        double alpha;
        bool owner;
    };
    // Width must exceed 40 and height 30: 41 by 31 passes, while 40 by 300 and 300 by 30 each fail
    // on one side. The last two rows are large enough and fail on alpha 0 and on layer 3.
    const Case cases[] = {
        {QRectF(0, 0, 41, 31), 0, 1.0, true},
        {QRectF(0, 0, 40, 300), 0, 1.0, false},
        {QRectF(0, 0, 300, 30), 0, 1.0, false},
        {QRectF(0, 0, 300, 300), 0, 0.0, false},
        {QRectF(0, 0, 300, 300), 3, 1.0, false},
    };
    for (const Case& c : cases) {
        // A new process for each row, so a window from an earlier row cannot make this pid an
        // owner.
        const int pid = world.desktop.launch(QStringLiteral("com.apple.Notes"));
        SimWindow window;
        window.bounds = c.bounds;
        window.layer = c.layer;
        window.alpha = c.alpha;
        world.desktop.addWindow(pid, window);
        EXPECT_EQ(service->onScreenWindowOwners().contains(pid), c.owner)
            << c.bounds.width() << "x" << c.bounds.height() << " layer " << c.layer << " alpha " << c.alpha;
    }
}

TEST_F(SystemWorkspaceServiceTest, WindowScanSeesAnAccessoryWindowAppearAndGo)
{
    world.install(QStringLiteral("com.example.menu"), QStringLiteral("Menu Tool"), true);
    const int pid = world.desktop.launch(QStringLiteral("com.example.menu"));
    const AXElement app = world.axWorld.addApplication(pid);
    world.axWorld.set(app, QStringLiteral("AXWindows"), AXValue(QList<AXElement>{}));
    int calls = 0;
    // The callback is expected once for each change in the window owners, not for each step.
    service->startWindowScan([&]() { ++calls; });
    EXPECT_FALSE(service->windowPIDs().contains(pid));

    // A settings window opens: the next step lists it, once.
    const quint32 number = world.addWindow(pid);
    // The window is entered in both the window list and the Accessibility tree, as the scan
    // depends on both: below, a changed subrole alone takes it away.
    const AXElement window = world.axWorld.add(app, QStringLiteral("AXWindow"));
    world.axWorld.set(window, QStringLiteral("AXSubrole"), AXValue(QStringLiteral("AXStandardWindow")));
    world.axWorld.set(app, QStringLiteral("AXWindows"), AXValue(QList<AXElement>{window}));
    world.scheduler.advance(2.0);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(service->windowPIDs().contains(pid));
    service->refreshRunningApplications();
    EXPECT_EQ(service->runningApplicationURLs().size(), 1);
    world.scheduler.advance(2.0);
    EXPECT_EQ(calls, 1);

    // A floating panel is not a real window, whatever the window server says.
    world.axWorld.set(window, QStringLiteral("AXSubrole"), AXValue(QStringLiteral("AXFloatingWindow")));
    world.scheduler.advance(2.0);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(service->windowPIDs().contains(pid));

    // The window comes back, but the screen is locked: nothing is scanned.
    world.axWorld.set(window, QStringLiteral("AXSubrole"), AXValue(QStringLiteral("AXDialog")));
    world.gate.setSuspended(true);
    world.scheduler.advance(4.0);
    EXPECT_EQ(calls, 2);
    world.gate.setSuspended(false);
    // The scan goes on by itself after the suspension, without a new start. AXDialog counts as a
    // real window, so the owner is back.
    world.scheduler.advance(2.0);
    EXPECT_EQ(calls, 3);

    // It closes; once stopped, the scan reports nothing more.
    world.desktop.removeWindow(number);
    world.axWorld.set(app, QStringLiteral("AXWindows"), AXValue(QList<AXElement>{}));
    world.scheduler.advance(2.0);
    EXPECT_EQ(calls, 4);
    EXPECT_FALSE(service->windowPIDs().contains(pid));
    service->stopWindowScan();
    world.addWindow(pid);
    world.axWorld.set(app, QStringLiteral("AXWindows"), AXValue(QList<AXElement>{window}));
    // The window is open again in both places and several step times pass, so a scan still running
    // would have called.
    world.scheduler.advance(10.0);
    EXPECT_EQ(calls, 4);
    EXPECT_FALSE(service->isWindowScanRunning());
}

TEST_F(SystemWorkspaceServiceTest, AScanStepInFlightWhenTheScanStopsPublishesNothing)
{
    test::ThreadedWorkers threads;
    HeldAccessibility held(world.accessibility);
    // The service now reads through held, a local that goes out of scope before the fixture's
    // members do, so the service has to be ended inside the test.
    makeService(held);
    world.install(QStringLiteral("com.example.menu"), QStringLiteral("Menu Tool"), true);
    const int menuPid = world.desktop.launch(QStringLiteral("com.example.menu"));
    const AXElement app = world.axWorld.addApplication(menuPid);
    const AXElement window = world.axWorld.add(app, QStringLiteral("AXWindow"));
    world.axWorld.set(window, QStringLiteral("AXSubrole"), AXValue(QStringLiteral("AXStandardWindow")));
    world.axWorld.set(app, QStringLiteral("AXWindows"), AXValue(QList<AXElement> { window }));
    const quint32 number = world.addWindow(menuPid);

    // The step's Accessibility half runs on the scan worker and is held there.
    int stale = 0;
    service->startWindowScan([&]() { ++stale; });
    ASSERT_TRUE(held.entered.wait());
    EXPECT_NE(held.thread.load(), QThread::currentThread());
    // Stops the scan while its step still waits for release, so the step can finish only after the
    // stop, when its answer is no longer wanted.
    service->stopWindowScan();

    // Meanwhile the menu tool's window closes and Notes opens one.
    world.desktop.removeWindow(number);
    world.axWorld.set(app, QStringLiteral("AXWindows"), AXValue(QList<AXElement> {}));
    const int notesPid = world.desktop.launch(QStringLiteral("com.apple.Notes"));
    world.addWindow(notesPid);
    // Released only after the desktop has changed, so the held answer and the present state
    // differ: the first has the menu tool, the second Notes.
    held.release.open();

    // A new scan's step queues behind the held one, so once it publishes, the
    // stopped step's answer (the menu tool as a window owner) was dropped.
    int fresh = 0;
    service->startWindowScan([&]() { ++fresh; });
    ASSERT_TRUE(test::waitUntil([&]() { return fresh > 0; }));
    EXPECT_EQ(service->windowPIDs(), QSet<int> { notesPid });
    EXPECT_EQ(stale, 0);
    EXPECT_EQ(fresh, 1);
    service.reset(); // it reads through `held`
}

TEST_F(SystemWorkspaceServiceTest, RecordsShareMetadataAcrossLinksAndDropHelpersAndMissingBundles)
{
    const QString link = world.desktop.rootFolder() + QStringLiteral("/Notes link.app");
    ASSERT_TRUE(QFile::link(notes, link));
    const auto direct = service->makeApplication(QUrl::fromLocalFile(notes), false);
    const auto linked = service->makeApplication(QUrl::fromLocalFile(link), false);
    ASSERT_TRUE(direct && linked);
    EXPECT_EQ(direct->id, linked->id);
    // The record keeps the URL it was asked for, while the metadata behind it is shared: two
    // records, one cache entry.
    EXPECT_EQ(linked->url, QUrl::fromLocalFile(link));
    EXPECT_EQ(service->metadata().count(), 1);

    // Only the bundle's own trailing ".app" goes; a removed bundle still
    // answers from the cache.
    const QString odd = world.install(QStringLiteral("com.example.odd"), QStringLiteral("My.app Tool"));
    // The bundle on disk is My.app Tool.app, so the name loses the last four characters and keeps
    // the .app in the middle.
    EXPECT_EQ(service->makeApplication(QUrl::fromLocalFile(odd), false)->name, QStringLiteral("My.app Tool"));
    world.desktop.removeApplication(QStringLiteral("com.example.odd"));
    EXPECT_TRUE(service->makeApplication(QUrl::fromLocalFile(odd), false));

    EXPECT_FALSE(service->makeApplication(QUrl::fromLocalFile(QStringLiteral("/nowhere/Gone.app")), false));
    const QString helper = world.install(QStringLiteral("com.apple.BluetoothUIServer"), QStringLiteral("Bluetooth"));
    // The bundle exists under an ordinary name, so it is the identifier that rules the helper out.
    EXPECT_FALSE(service->makeApplication(QUrl::fromLocalFile(helper), false));
}

TEST_F(SystemWorkspaceServiceTest, ARetargetedLinkAnywhereAlongThePathGivesTheNewApplication)
{
    const QString root = world.desktop.rootFolder();
    const QString direct = root + QStringLiteral("/Direct.app");
    const QString chained = root + QStringLiteral("/Chained.app");
    const QString middle = root + QStringLiteral("/Middle.app");
    ASSERT_TRUE(QFile::link(notes, direct));
    ASSERT_TRUE(QFile::link(notes, middle));
    ASSERT_TRUE(QFile::link(middle, chained));
    const auto idOf = [&](const QString& path) {
        const auto record = service->makeApplication(QUrl::fromLocalFile(path), true);
        return record ? record->id : QString();
    };
    // These two lookups come first so that Notes is already known for both links; if their targets
    // were simply remembered, the later lookups would still give Notes.
    EXPECT_EQ(idOf(direct), QStringLiteral("com.apple.Notes"));
    EXPECT_EQ(idOf(chained), QStringLiteral("com.apple.Notes"));

    // The link asked for changes, then only a link further along the chain.
    ASSERT_TRUE(QFile::remove(direct) && QFile::link(mail, direct));
    // chained itself is untouched and still points to middle; the change lies one link further on.
    // The old link is removed first because QFile::link does not overwrite.
    ASSERT_TRUE(QFile::remove(middle) && QFile::link(mail, middle));
    EXPECT_EQ(idOf(direct), QStringLiteral("com.apple.mail"));
    EXPECT_EQ(idOf(chained), QStringLiteral("com.apple.mail"));
}

TEST_F(SystemWorkspaceServiceTest, ApplicationsInUseKeepTheirMetadataBeyondTheCacheBound)
{
    // More applications than the cache holds, all in use in one pass.
    QStringList paths;
    for (int i = 0; i < ApplicationMetadataCache::countLimit + 6; ++i)
        paths.append(world.install(QStringLiteral("com.example.app%1").arg(i), QStringLiteral("App %1").arg(i)));
    // Starts a pass: applications asked for from here to the next refresh count as in use.
    service->refreshRunningApplications();
    for (const QString& path : paths)
        ASSERT_TRUE(service->makeApplication(QUrl::fromLocalFile(path), true));
    EXPECT_EQ(service->metadata().count(), ApplicationMetadataCache::countLimit);

    // The first one, out of the cache by now, is still known in the next pass
    // without reading its bundle again (here: gone from disk).
    world.desktop.removeApplication(QStringLiteral("com.example.app0"));
    const QUrl first = QUrl::fromLocalFile(paths.first());
    service->refreshRunningApplications();
    // Neither the cache nor the disk has it any more, so the record can come only from what the
    // previous pass had in use. Asking again also marks it as used in this pass.
    const auto record = service->makeApplication(first, true);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->name, QStringLiteral("App 0"));

    // Out of use for a full pass, it goes; a reset drops the rest at once.
    service->refreshRunningApplications();
    // The first of these two refreshes still carries the application over from the pass that used
    // it; the second closes a pass in which nobody asked for it.
    service->refreshRunningApplications();
    EXPECT_FALSE(service->makeApplication(first, true));
    service->refreshRunningApplications();
    // Its bundle is still on disk, so its metadata is in use again. Once the bundle is removed
    // below, the reset is what makes the record unavailable.
    ASSERT_TRUE(service->makeApplication(QUrl::fromLocalFile(paths[1]), true));
    world.desktop.removeApplication(QStringLiteral("com.example.app1"));
    service->resetApplicationMetadata();
    EXPECT_FALSE(service->makeApplication(QUrl::fromLocalFile(paths[1]), true));
}

TEST_F(SystemWorkspaceServiceTest, ResolvingFindsTheLastingLocationOfAnApplication)
{
    const QString apps = world.desktop.applicationsFolder();
    // Builds outer/Wrapper/Game.app in the applications folder, so several holders can carry an
    // inner application of the same name. EXPECT is used because ASSERT cannot leave a lambda that
    // returns a value.
    const auto wrapped = [&](const QString& outer) {
        const QString inner = apps + QLatin1Char('/') + outer + QStringLiteral("/Wrapper/Game.app");
        EXPECT_TRUE(QDir().mkpath(inner));
        return inner;
    };
    const QString inner = wrapped(QStringLiteral("Game.app"));

    // The inner bundle gives way to the outer one that holds it; Notes, which has no wrapper,
    // comes back unchanged.
    EXPECT_EQ(service->resolveApplicationURL(QUrl::fromLocalFile(inner), std::nullopt),
              QUrl::fromLocalFile(apps + QStringLiteral("/Game.app")));
    EXPECT_EQ(service->resolveApplicationURL(QUrl::fromLocalFile(notes), std::nullopt), QUrl::fromLocalFile(notes));
    const QUrl translocated =
        QUrl::fromLocalFile(QStringLiteral("/private/var/folders/xy/T/AppTranslocation/1234/d/Notes.app"));
    // A translocated path is a temporary location that macOS gives an application, so the bundle
    // identifier leads back to the installed copy.
    EXPECT_EQ(service->resolveApplicationURL(translocated, QStringLiteral("com.apple.Notes")),
              QUrl::fromLocalFile(notes));

    // A moved wrapped application is found by name when exactly one holds it.
    const QUrl moved = QUrl::fromLocalFile(QStringLiteral("/nowhere/Game.app"));
    EXPECT_EQ(service->resolveApplicationURL(moved, std::nullopt),
              QUrl::fromLocalFile(apps + QStringLiteral("/Game.app")));
    // Now two holders contain Game.app; with no single match, the URL comes back as it was given.
    wrapped(QStringLiteral("Game Copy.app"));
    EXPECT_EQ(service->resolveApplicationURL(moved, std::nullopt), moved);
    // This name would lead up out of the searched folder, and it exists in each directory, so it
    // must not be taken for an application.
    EXPECT_FALSE(service->scanApplicationFolders(QStringLiteral("..")));

    // A load lists the folders once (each holder found is still checked);
    // the next load sees a new one.
    const QUrl game = QUrl::fromLocalFile(apps + QStringLiteral("/Game.app"));
    {
        const FileReadScope load;
        EXPECT_EQ(service->resolveApplicationURL(moved, std::nullopt), moved);
        // The listing made by the lookup above still names both holders, but the removed one fails
        // its check, which leaves a single match.
        ASSERT_TRUE(QDir(apps + QStringLiteral("/Game Copy.app")).removeRecursively());
        EXPECT_EQ(service->resolveApplicationURL(moved, std::nullopt), game);
        wrapped(QStringLiteral("Game Again.app"));
        // Game Again.app was made after the listing, so this load does not see it and the match
        // stays unique.
        EXPECT_EQ(service->resolveApplicationURL(moved, std::nullopt), game);
    }
    const FileReadScope nextLoad;
    // A new scope lists anew and finds Game.app and Game Again.app, so the name is ambiguous once
    // more.
    EXPECT_EQ(service->resolveApplicationURL(moved, std::nullopt), moved);
}

TEST(ApplicationMetadataCacheTest, CostLimitFollowsTheRenderSizeAndCountStaysBounded)
{
    // 100 * 100 * 4 * 64 gives 2,560,000 and 256 * 256 * 4 * 64 gives 16,777,216. For 512 the same
    // product would be 67,108,864, but the limit stops at 33,554,432, half of that.
    EXPECT_EQ(ApplicationMetadataCache::costLimitFor(100), 2'560'000);
    EXPECT_EQ(ApplicationMetadataCache::costLimitFor(256), 16'777'216);
    EXPECT_EQ(ApplicationMetadataCache::costLimitFor(512), 33'554'432);

    ApplicationMetadataCache cache(ApplicationMetadataCache::costLimitFor(512));
    // 33,554,432 has room for 32 entries of 512 * 512 * 4 = 1,048,576, so cost is the bound here.
    // Of 40 inserted the first eight go: 0 is out and 39 stays.
    for (int i = 0; i < 40; ++i)
        cache.insert(QString::number(i), std::make_shared<ApplicationMetadata>(),
                     ApplicationMetadataCache::entryCostFor(512));
    EXPECT_EQ(cache.count(), 32);
    EXPECT_FALSE(cache.object(QStringLiteral("0")));
    EXPECT_TRUE(cache.object(QStringLiteral("39")));

    cache.setTotalCostLimit(ApplicationMetadataCache::costLimitFor(100));
    cache.removeAll();
    // The cache was emptied after the limit changed, so the count comes from these smaller entries
    // alone: 70 go in and countLimit of them remain.
    for (int i = 0; i < 70; ++i)
        cache.insert(QString::number(i), std::make_shared<ApplicationMetadata>(),
                     ApplicationMetadataCache::entryCostFor(100));
    EXPECT_EQ(cache.count(), ApplicationMetadataCache::countLimit);
}

} // namespace
} // namespace morvick
