/*
 * Checks how the permissions centre reads and requests access for its integrations, on a simulated
 * desktop with scripted consent and a fake for the remaining services. A test sets up
 * applications, refreshes the centre and compares the access states, or makes a request and looks
 * at prompts, opened settings panes and logged service calls. The centre starts without any
 * states, so a refresh comes before they are read, and delayed work runs when the scheduler is
 * advanced. The last test uses real worker threads and destroys the centre, then the permission
 * worker, during a consent check.
 */
#include "system/workspace/PermissionsCenter.h"

#include "platform/AutomationConsent.h"
#include "platform/sim/SimAutomationConsent.h"
#include "platform/sim/SimScriptWorld.h"
#include "platform/sim/SimWorldLoader.h"
#include "support/TestSupport.h"
#include "system/workspace/AutomationPermission.h"
#include "system/workspace/WorkspaceTestWorld.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace morvick {
namespace {

using Consent = SimScriptWorld::Consent;

// Commands are logged in one list, so a test can check both which service was reached and in what
// order.
struct FakeServices : PermissionServices {
    bool hooks = false;
    CalendarAuthorization events = CalendarAuthorization::notDetermined;
    CalendarAuthorization reminders = CalendarAuthorization::notDetermined;
    QStringList calls;

    bool claudeCodeHooksInstalled() const override { return hooks; }
    void installClaudeCodeHooks() override
    {
        hooks = true;
        calls << QStringLiteral("hooks");
    }
    CalendarAuthorization eventsAuthorization() const override { return events; }
    CalendarAuthorization remindersAuthorization() const override { return reminders; }
    void requestCalendarAccess() override { calls << QStringLiteral("calendar"); }
    void requestRemindersAccess() override { calls << QStringLiteral("reminders"); }
    void connectBrowser(const QString& identifier) override { calls << QStringLiteral("browser ") + identifier; }
    void connectMediaPlayer(const QString& identifier) override { calls << QStringLiteral("player ") + identifier; }
    void refreshXcode(std::function<void()> done) override
    {
        calls << QStringLiteral("xcode");
        done();
    }
};

class PermissionsCenterTest : public ::testing::Test {
protected:
    PermissionsCenterTest()
    {
        // The script world asks the desktop about an application: no state when it is not
        // installed, otherwise a state with its running flag. Installing or launching on the
        // desktop is therefore enough, and the two worlds cannot disagree.
        scripts.setLookup([this](const QString& identifier, const QString&) {
            std::optional<SimScriptWorld::ApplicationState> state;
            if (world.desktop.installedApplication(identifier))
                state = SimScriptWorld::ApplicationState{
                    identifier, {}, world.desktop.applicationByBundleId(identifier) != nullptr};
            return state;
        });
        // System Settings as the default world has it: it answers its settings URLs.
        world.desktop.addApplication(
            *SimWorldLoader::defaultApplication(QStringLiteral("com.apple.systempreferences")));
        QDir().mkpath(world.desktop.trashFolder());
        center = std::make_unique<PermissionsCenter>(PermissionsCenter::Dependencies{
            world.platform.workspace(), world.accessibility, world.platform.windowServer(), automation,
            world.scheduler, world.gate, services, world.desktop.trashFolder()});
    }

    void install(IntegrationPermission integration, bool run = false, Consent consent = Consent::allowed)
    {
        world.install(integration.bundleIdentifier(), integration.rawValue());
        if (run)
            world.desktop.launch(integration.bundleIdentifier(), {false, false});
        scripts.setConsent(integration.bundleIdentifier(), consent);
    }
    // Needs a refresh before it, because there are no entries until then and the result is
    // dereferenced here.
    PermissionAccess state(IntegrationPermission integration) { return *center->access(integration); }
    QStringList openedPanes() const
    {
        QStringList panes;
        // Takes what follows the first Privacy_ of each URL, so a URL ending in Privacy_Automation
        // gives Automation. One without that marker adds an empty string and still counts in the
        // size.
        for (const auto& opened : world.desktop.openedURLs())
            for (const QUrl& url : opened.urls)
                panes << url.toString().section(QStringLiteral("Privacy_"), 1);
        return panes;
    }

    test::WorkspaceTestWorld world;
    SimScriptWorld scripts{world.desktop.faults()};
    SimAutomationConsent consent{scripts};
    AutomationPermission automation{consent, world.gate};
    FakeServices services;
    // Declared last so that it is destroyed first, while the world, the automation permission and
    // the services it was given still exist.
    std::unique_ptr<PermissionsCenter> center;
};

TEST_F(PermissionsCenterTest, EveryStateFollowsTheDesktopsAnswers)
{
    install(IntegrationPermission::mail, true, Consent::allowed);
    install(IntegrationPermission::music, true, Consent::denied);
    install(IntegrationPermission::spotify, true, Consent::notDetermined);
    install(IntegrationPermission::safari, false);
    install(IntegrationPermission::calendar);
    install(IntegrationPermission::reminders);
    install(IntegrationPermission::jwLibrary);
    install(IntegrationPermission::terminal);
    world.install(QStringLiteral("com.openai.ChatGPT"), QStringLiteral("ChatGPT"));
    services.events = CalendarAuthorization::fullAccess;
    services.reminders = CalendarAuthorization::writeOnly;
    world.axWorld.setTrusted(false);

    center->refresh();

    // Automation targets differ by consent and by whether they run: Safari is installed but
    // stopped, Chrome was not installed at all. Write-only access to reminders counts as denied.
    // Terminal and ChatGPT wait for Accessibility trust, which is off here, while jwLibrary is
    // allowed without it.
    const std::pair<IntegrationPermission, PermissionAccess> expected[] = {
        {IntegrationPermission::mail, PermissionAccess::allowed},
        {IntegrationPermission::music, PermissionAccess::denied},
        {IntegrationPermission::spotify, PermissionAccess::notRequested},
        {IntegrationPermission::safari, PermissionAccess::notRunning},
        {IntegrationPermission::chrome, PermissionAccess::notInstalled},
        {IntegrationPermission::claude, PermissionAccess::needsSetup},
        {IntegrationPermission::calendar, PermissionAccess::allowed},
        {IntegrationPermission::reminders, PermissionAccess::denied},
        {IntegrationPermission::jwLibrary, PermissionAccess::allowed},
        {IntegrationPermission::terminal, PermissionAccess::notRequested},
        {IntegrationPermission::chatGPT, PermissionAccess::notRequested},
    };
    for (const auto& [integration, access] : expected)
        EXPECT_EQ(state(integration), access) << integration.rawValue().toStdString();
    EXPECT_EQ(center->access().size(), IntegrationPermission::caseCount);
    EXPECT_EQ(center->appURLs().value(IntegrationPermission::chatGPT).fileName(), QStringLiteral("ChatGPT.app"));
    EXPECT_TRUE(scripts.prompts().isEmpty()); // a refresh never asks
    EXPECT_FALSE(center->accessibility());
    EXPECT_TRUE(center->screenRecording());
    EXPECT_TRUE(center->fullDiskAccess());

    // Both changes reach the states through the refresh below: trust moves Terminal from
    // notRequested to allowed, and the hooks move Claude from needsSetup to allowed.
    world.axWorld.setTrusted(true);
    services.hooks = true;
    center->refresh();
    EXPECT_EQ(state(IntegrationPermission::terminal), PermissionAccess::allowed);
    EXPECT_EQ(state(IntegrationPermission::claude), PermissionAccess::allowed);
}

TEST_F(PermissionsCenterTest, NothingIsRefreshedRequestedOrOpenedWhileTheDesktopIsInactive)
{
    install(IntegrationPermission::safari);
    world.gate.setSuspended(true);

    center->refresh();
    center->request(IntegrationPermission::safari);
    center->openPrivacySettings(QStringLiteral("Automation"));
    center->requestAccessibility();
    // Longer than the wait between opening an application and asking it, so a request that was
    // merely delayed would show up below.
    world.scheduler.advance(1.0);

    EXPECT_TRUE(center->access().isEmpty());
    EXPECT_FALSE(center->busy());
    EXPECT_TRUE(world.desktop.runningApplications().isEmpty());
    EXPECT_TRUE(world.desktop.openedURLs().isEmpty());
    EXPECT_EQ(world.axWorld.promptCount(), 0);
}

TEST_F(PermissionsCenterTest, RequestingAStoppedApplicationOpensItQuietlyThenAsks)
{
    install(IntegrationPermission::safari, false, Consent::notDetermined);
    install(IntegrationPermission::music, true, Consent::notDetermined);
    center->refresh();
    ASSERT_EQ(state(IntegrationPermission::safari), PermissionAccess::notRunning);

    bool done = false;
    center->request(IntegrationPermission::safari, [&]() { done = true; });
    // The launch is due at once; the question to the application comes later, after more than 0.25
    // and at most 0.35 seconds.
    world.scheduler.runDue();
    const auto* safari = world.desktop.applicationByBundleId(IntegrationPermission(IntegrationPermission::safari).bundleIdentifier());
    ASSERT_NE(safari, nullptr);
    EXPECT_FALSE(safari->info.isActive); // opened in the background
    EXPECT_EQ(center->busy(), std::optional<IntegrationPermission>(IntegrationPermission::safari));

    // A second request meanwhile, of any integration, does nothing.
    center->request(IntegrationPermission::music);
    world.scheduler.advance(0.25);
    EXPECT_TRUE(scripts.prompts().isEmpty());

    world.scheduler.advance(0.1);
    // One prompt, for Safari alone: Music is running and undecided too, so its request would have
    // added a second had it been queued.
    EXPECT_EQ(scripts.prompts(), QStringList{safari->info.bundleIdentifier});
    EXPECT_TRUE(done);
    EXPECT_FALSE(center->busy());
    EXPECT_FALSE(center->error());
    EXPECT_EQ(state(IntegrationPermission::safari), PermissionAccess::allowed);
    // Once consent is given, the centre goes on to connect the browser; the dropped request for
    // Music leaves no player call.
    EXPECT_EQ(services.calls, QStringList{QStringLiteral("browser com.apple.Safari")});
}

TEST_F(PermissionsCenterTest, RequestsTakeTheRoadOfTheirIntegration)
{
    install(IntegrationPermission::music, true, Consent::denied);
    install(IntegrationPermission::calculator);
    install(IntegrationPermission::reminders);
    center->refresh();

    // Denied Automation: the Automation pane, no prompt.
    center->request(IntegrationPermission::music);
    world.scheduler.runDue();
    // Accessibility-only without trust: the system prompt and the pane.
    world.axWorld.setTrusted(false);
    center->request(IntegrationPermission::calculator);
    world.scheduler.runDue();
    // The coding agent: hooks installed, and the state follows.
    center->request(IntegrationPermission::claude);
    center->request(IntegrationPermission::reminders);

    EXPECT_EQ(openedPanes(), (QStringList{QStringLiteral("Automation"), QStringLiteral("Accessibility")}));
    EXPECT_TRUE(scripts.prompts().isEmpty());
    EXPECT_EQ(world.axWorld.promptCount(), 1);
    EXPECT_EQ(services.calls, (QStringList{QStringLiteral("hooks"), QStringLiteral("reminders")}));
    // The test did not refresh after the request, so the request itself has to renew the state
    // once the hooks are installed.
    EXPECT_EQ(state(IntegrationPermission::claude), PermissionAccess::allowed);
    EXPECT_FALSE(center->busy());

    // A pane name is never more than a name.
    center->openPrivacySettings(QStringLiteral("Automation&x=1"));
    world.scheduler.runDue();
    // Still the two panes from before: the name with an ampersand was refused, so it could not add
    // a parameter to the settings URL.
    EXPECT_EQ(openedPanes().size(), 2);
}

TEST_F(PermissionsCenterTest, AFailedOpeningOrAnOddAnswerLeavesAMessage)
{
    install(IntegrationPermission::notes, false, Consent::notDetermined);
    center->refresh();
    const Error damaged{QStringLiteral("Morvick.Workspace"), 5, QStringLiteral("Notes is damaged.")};
    // Armed for one failure, so the second request below can open Notes and get as far as the
    // consent check.
    world.desktop.faults().arm(QStringLiteral("workspace.launch"), SimFault::fail(damaged, 1));
    center->request(IntegrationPermission::notes);
    world.scheduler.runDue();
    EXPECT_EQ(center->error(), std::optional<QString>(damaged.message));
    // A failed request has to release the centre, or the next one would be ignored as a second
    // request.
    EXPECT_FALSE(center->busy());

    // This error carries no text of its own, so the centre has to supply the message.
    world.desktop.faults().arm(QStringLiteral("automation.consent"),
                               SimFault::fail(Error{QString(), -600, QString()}, 1));
    center->request(IntegrationPermission::notes);
    world.scheduler.advance(0.35);
    EXPECT_EQ(center->error(), std::optional<QString>(QStringLiteral("Open the app, then try enabling access again.")));
    EXPECT_FALSE(center->busy());
}

// A consent query that holds its worker until the test lets it answer.
struct HeldConsent : AutomationConsent {
    // entered tells the test that the check has begun; release lets it finish. The thread and the
    // flag are atomic because the worker writes them and the test reads them.
    test::Latch entered;
    test::Latch release;
    std::atomic<QThread*> thread { nullptr };
    std::atomic<bool> answered { false };

    int status(const QString&, bool) override
    {
        thread = QThread::currentThread();
        entered.open();
        release.wait();
        answered = true;
        return allowed;
    }
};

TEST_F(PermissionsCenterTest, AConsentCheckRunningAtQuitEndsBeforeThePermissionWorkerGoes)
{
    // Set up before the permission worker is made, so that its checks run on a thread of their
    // own; the thread comparison below confirms it.
    test::ThreadedWorkers threads;
    install(IntegrationPermission::mail, true);
    HeldConsent held;
    auto permission = std::make_unique<AutomationPermission>(held, world.gate);
    auto threaded = std::make_unique<PermissionsCenter>(PermissionsCenter::Dependencies {
        world.platform.workspace(), world.accessibility, world.platform.windowServer(), *permission,
        world.scheduler, world.gate, services, world.desktop.trashFolder() });
    bool refreshed = false;
    threaded->refresh([&]() { refreshed = true; });
    ASSERT_TRUE(held.entered.wait());
    EXPECT_NE(held.thread.load(), QThread::currentThread());

    // Quit: the centre goes, then the permission worker while its check runs.
    test::Latch quitting;
    // permission.reset() blocks this thread until the check ends, so another thread has to let the
    // check go. It waits for quitting, which opens after the centre is gone, to keep the order of
    // a real quit.
    std::thread user([&]() {
        quitting.wait();
        held.release.open();
    });
    threaded.reset();
    quitting.open();
    permission.reset();
    EXPECT_TRUE(held.answered); // the worker waited for the check
    user.join();
    // Delivers anything the worker posted to this thread, so a late answer meant for the destroyed
    // centre would show in refreshed.
    QCoreApplication::processEvents();
    EXPECT_FALSE(refreshed); // its answer had nobody left to reach
}

} // namespace
} // namespace morvick
