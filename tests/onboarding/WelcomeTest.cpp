/*
 * Checks the first-run onboarding in two layers. The early tests build the step state, the summary
 * counts and the sample showcase directly; the later ones share a fixture that starts the whole
 * window over simulated platform services. There a test seeds the stored step and the installed
 * applications, calls launch() and then acts through clicks, keys or the controller. Work queued
 * on the manual scheduler moves only when a test runs it, and Qt's own events need
 * processEvents(), so many checks come after one or both. Step content is built again as states
 * change, so widgets are looked up afresh rather than kept.
 */
#include "app/ShellArtwork.h"
#include "dock/model/DockStoreTestWorld.h"
#include "foundation/DesktopWords.h"
#include "foundation/Localization.h"
#include "foundation/Scheduler.h"
#include "onboarding/WelcomeShowcase.h"
#include "onboarding/WelcomeState.h"
#include "onboarding/WelcomeSummary.h"
#include "onboarding/ui/WelcomeAppShowcase.h"
#include "onboarding/ui/WelcomeKit.h"
#include "onboarding/ui/WelcomeWindow.h"
#include "onboarding/ui/WelcomeWindowController.h"
#include "platform/LoginItem.h"
#include "platform/SimPlatform.h"
#include "platform/sim/SimCalendarStore.h"
#include "platform/sim/SimConnectivity.h"
#include "platform/UserDefaults.h"
#include "settings/ui/IntegrationPermissionsView.h"
#include "support/TestSupport.h"
#include "system/connectivity/SystemSettingsServices.h"
#include "system/session/DesktopActivityGate.h"
#include "system/workspace/PermissionsCenter.h"
#include "system/workspace/ui/NetworkAccessWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace morvick {
namespace {

// Reading and writing follow different rules: a value outside 0 to 4 is clamped when read but left
// as it is in the defaults, while setStep() writes even when the step stays the same.
TEST(WelcomeState, TheStoredStepIsClampedAndEveryAssignmentWritten)
{
    SimPlatform platform;
    UserDefaults& defaults = platform.defaults().standard();
    // Each pair is the stored number and the step read from it: 7 is beyond the last step and
    // gives 4, -3 gives 0, and 2 passes through unchanged.
    for (auto [stored, step] : {std::pair{7, 4}, {-3, 0}, {2, 2}}) {
        defaults.set(WelcomeState::stepKey, PlistValue(qint64(stored)));
        WelcomeState state(defaults);
        EXPECT_EQ(state.step(), step);
        EXPECT_EQ(defaults.integerValue(WelcomeState::stepKey), std::optional<qint64>(stored)); // nothing written
    }
    // With the key gone, setStep(0) assigns the step the state already has. The 0 must still reach
    // the defaults, but no changed signal may follow, so listeners do not rebuild for nothing.
    defaults.remove(WelcomeState::stepKey);
    WelcomeState state(defaults);
    int notices = 0;
    QObject::connect(&state, &WelcomeState::changed, [&] { ++notices; });
    state.setStep(0);
    EXPECT_EQ(defaults.integerValue(WelcomeState::stepKey), std::optional<qint64>(0));
    EXPECT_EQ(notices, 0);
    // The conversion to a step does not clamp as the stored value does: 5 and -1 give no step at
    // all, and 4 is the last number that names one.
    EXPECT_EQ(welcomeStepFromRawValue(5), std::nullopt);
    EXPECT_EQ(welcomeStepFromRawValue(-1), std::nullopt);
    EXPECT_EQ(welcomeStepFromRawValue(4), std::optional(WelcomeStep::ready));
}

// An entry counts when its access is allowed and its application is of a kind that counts; the
// other access states add nothing. Calendar, reminders, chatGPT, terminal and jwLibrary stay at
// zero even when allowed.
TEST(WelcomeSummary, CountsOnlyAllowedScriptedAppsAndTheCodingAgent)
{
    using I = IntegrationPermission;
    using A = PermissionAccess;
    // The last case mixes both rules: mail, spotify and systemDock are allowed and give 3, while
    // claude, which would count if allowed, is left out because it still needs setup.
    const struct {
        QHash<IntegrationPermission, PermissionAccess> access;
        int connected;
    } cases[] = {
        {{}, 0},
        {{{I::calendar, A::allowed}}, 0},
        {{{I::claude, A::allowed}}, 1},
        {{{I::chatGPT, A::allowed}, {I::terminal, A::allowed}, {I::reminders, A::allowed}}, 0},
        {{{I::jwLibrary, A::allowed}}, 0},
        {{{I::mail, A::denied}, {I::spotify, A::notRunning}, {I::safari, A::notInstalled}, {I::notes, A::needsSetup},
          {I::finder, A::notRequested}},
         0},
        {{{I::mail, A::allowed}, {I::spotify, A::allowed}, {I::claude, A::needsSetup}, {I::systemDock, A::allowed}}, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WelcomeSummary::connectedAppCount(c.access), c.connected);
    // The calendar follows the centre once it has an entry, else the service.
    EXPECT_EQ(WelcomeSummary::calendarAccess(std::nullopt, true), PermissionAccess::allowed);
    // With no entry from the centre, a service that says no reads as not yet requested rather than
    // denied, so the user can still be asked.
    EXPECT_EQ(WelcomeSummary::calendarAccess(std::nullopt, false), PermissionAccess::notRequested);
    // An entry from the centre wins over the service: denied stays denied even though the service
    // reports true.
    EXPECT_EQ(WelcomeSummary::calendarAccess(PermissionAccess::denied, true), PermissionAccess::denied);
    // Two of the five flags are true, so the count is 2.
    EXPECT_EQ(WelcomeSummary::enabledCount({true, false, true, false, false}), 2);
}

// The featured row holds at most four applications. Preferred ones take their places first, free
// places are filled from the remaining ones in order, and what is left goes to the second list.
TEST(WelcomeShowcase, FillsTheFeaturedPlacesByPreferenceThenInOrder)
{
    // In the first case music takes the second place although spotify is listed before it, so
    // spotify leads the second list. In the second case neither music nor chrome is installed, and
    // spotify and safari stand in for them. In the third no calendar is there, so the row closes
    // up and spotify fills the fourth place. With two applications the row is simply short.
    const struct {
        QStringList installed;
        QStringList row;
        QStringList more;
    } cases[] = {
        {{"calendar", "spotify", "music", "chrome", "safari", "mail", "chatGPT", "claude", "xcode", "calculator",
          "notes", "reminders", "terminal", "iTerm", "ghostty", "finder"},
         {"calendar", "music", "calculator", "chrome"},
         {"spotify", "safari", "mail", "chatGPT", "claude", "xcode", "notes", "reminders", "terminal", "iTerm",
          "ghostty", "finder"}},
        {{"spotify", "safari", "calendar", "calculator"}, {"calendar", "spotify", "calculator", "safari"}, {}},
        {{"spotify", "music", "calculator", "chrome"}, {"music", "calculator", "chrome", "spotify"}, {}},
        {{"mail", "notes"}, {"mail", "notes"}, {}},
    };
    for (const auto& c : cases) {
        // Maps bundle identifiers to paths for the lookup below, which is how the showcase learns
        // what is installed: an identifier missing from the map yields nullopt and its sample is
        // left out. The raw names in the cases must be known ones, because the result of
        // fromRawValue is used without a check.
        QHash<QString, QString> paths;
        for (const QString& raw : c.installed)
            paths.insert(IntegrationPermission::fromRawValue(raw)->bundleIdentifier(), QStringLiteral("/Applications/") + raw);
        WelcomeShowcase showcase;
        showcase.setApplications(WelcomeShowcase::simulatedSamples([&](const QString& identifier) {
            return paths.contains(identifier) ? std::optional(paths.value(identifier)) : std::nullopt;
        }));
        QStringList row, more;
        for (const WelcomePreviewApp& app : showcase.featuredApplications())
            row.append(app.id);
        for (const WelcomePreviewApp& app : showcase.moreApplications())
            more.append(app.id);
        // The installed list is added to the message because the loop runs several cases through
        // the same two checks.
        EXPECT_EQ(row, c.row) << c.installed.join(u',').toStdString();
        EXPECT_EQ(more, c.more) << c.installed.join(u',').toStdString();
    }
}

// Follows one showcase through a chain of choices; every step starts from the state the one before
// it left, so the order of the calls matters.
TEST(WelcomeShowcase, ChoosingTogglingAndPickingKinds)
{
    WelcomeShowcase showcase;
    // The helper takes the bundle identifier before the title, while WelcomePreviewApp is filled
    // with the title first. Swapping them would still compile, since both are strings.
    const auto sample = [](const char* id, const char* bundle, const char* title) {
        return WelcomePreviewApp{QString::fromLatin1(id), QString::fromLatin1(title), QString::fromLatin1(bundle),
                                 QUrl::fromLocalFile(QStringLiteral("/x")), {}, std::nullopt, 0};
    };
    showcase.setApplications({sample("calendar", "com.apple.iCal", "Calendar"),
                              sample("safari", "com.apple.Safari", "Safari")});
    // Setting the applications already selects the first of them, without an explicit choice.
    EXPECT_EQ(showcase.selectedApplication()->id, QStringLiteral("calendar"));
    showcase.appear();
    EXPECT_EQ(showcase.kind(), std::optional(DockWidgetKind::calendar));
    // Moves away from the first kind on purpose. If toggling off and on merely restored the last
    // kind, the week view would come back below instead of the plain calendar.
    showcase.setKind(DockWidgetKind::calendarWeek);
    showcase.toggleWidget();
    EXPECT_EQ(showcase.kind(), std::nullopt);
    showcase.selectApplication(QStringLiteral("calendar"), true); // the Option gesture on the shown one
    EXPECT_EQ(showcase.kind(), std::optional(DockWidgetKind::calendar)); // the first kind again
    showcase.selectApplication(QStringLiteral("safari"), true); // not the shown one: a plain choice
    EXPECT_EQ(showcase.selectedApplication()->id, QStringLiteral("safari"));
    EXPECT_EQ(showcase.kind(), std::optional(DockWidgetKind::browser));
}

// The simulated desktop, the services and the callback counters that the window tests share.
// Members are initialised in the order they are declared, so world must come before the references
// taken from it, and network after the platform, gate and scheduler it points to.
struct WelcomeWorld : ::testing::Test {
    test::DockStoreTestWorld world;
    SimPlatform& platform = world.platform;
    ManualScheduler& scheduler = platform.manualScheduler();
    DesktopActivityGate gate;
    UserDefaults& defaults = platform.defaults().standard();
    // Stays null until launch() creates it, so a test can change the store's preferences only
    // after its first launch.
    DockStore* store = nullptr;
    // Counts calls of the first callback given to the controller; closed counts calls of the
    // second. Both keep adding up over several launches within a test.
    int docksShown = 0;
    int closed = 0;
    std::unique_ptr<WelcomeWindowController> controller;

    // Read when launch() fills in the dependencies, so a test has to set it before that call.
    bool realDesktop = false;
    // The bundle of services behind the network controls, filled by a lambda that runs at once as
    // the member is initialised. It uses the same gate and scheduler as the controller, so
    // suspending the gate or running due work reaches both.
    SystemSettingsServices network = [this] {
        SystemSettingsServices services;
        services.wifi = &platform.wifi();
        services.bluetooth = &platform.bluetooth();
        services.location = &platform.locationAuthorization();
        services.gate = &gate;
        services.scheduler = &scheduler;
        services.workspace = &platform.workspace();
        services.images = &platform.images();
        services.appearance = &platform.appearance();
        return services;
    }();

    ~WelcomeWorld() override
    {
        // The controller was given a pointer to network, which is declared after it and would
        // therefore be destroyed before it. Ending the controller here keeps that pointer valid
        // for its whole life.
        controller.reset();
        // The process's Location window must not outlive this world's platform.
        delete &NetworkAccessWindow::shared(
            {scheduler, platform.workspace(), platform.appearance(), platform.images()});
    }

    // A start of the program: a new controller over the same defaults.
    WelcomeWindowController& launch()
    {
        // The store is made once and reused, so a second launch in a test is a restart over the
        // same dock and the same defaults.
        if (!store)
            store = &world.makeStore();
        // Without this the assignment below would build the new controller while the old one still
        // lives, and two windows would share the state for a moment. References to the former
        // controller are no longer valid after this point.
        controller.reset();
        controller = std::make_unique<WelcomeWindowController>(
            WelcomeWindowController::Dependencies{*store, defaults, gate, scheduler, platform.loginItem(),
                                                  &network, &platform.workspace(),
                                                  &platform.bundles(), &platform.appearance(), realDesktop, brandIcon(104, 2.0), {}},
            [this] { ++docksShown; }, [this] { ++closed; });
        return *controller;
    }
    // The content widget's object name carries the step number counted from zero, so the first
    // step reads "welcomeStep_0" and the last "welcomeStep_4".
    QString shownStep() const { return controller->view().stepContent()->objectName(); }
};

// One user's way through the window: 0 to 1 by click, on to 3 by two presses of Return, closed,
// started again at 3, then finished from 4.
TEST_F(WelcomeWorld, ResumesAtTheStoredStepAfterARestartAndCompletesOnce)
{
    WelcomeWindowController* welcome = &launch();
    welcome->show();
    EXPECT_EQ(shownStep(), QStringLiteral("welcomeStep_0"));
    EXPECT_TRUE(welcome->view().backButton()->isHidden());
    QTest::mouseClick(welcome->view().primaryButton(), Qt::LeftButton);
    EXPECT_EQ(defaults.integerValue(WelcomeState::stepKey), std::optional<qint64>(1)); // stored at once
    // Return presses the main button wherever the keyboard is.
    QTest::keyClick(welcome->window(), Qt::Key_Return);
    QTest::keyClick(welcome->window(), Qt::Key_Return);
    EXPECT_EQ(shownStep(), QStringLiteral("welcomeStep_3"));

    // Closed on the apps step: nothing completes; the next start opens there.
    welcome->window()->close();
    // The closed callback is checked after the due work has run, so the counter should not be read
    // straight after close().
    scheduler.runDue();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(welcome->state().isCompleted());
    // launch() destroys the controller that welcome pointed to, so the pointer has to be assigned
    // again. The state survives through the defaults alone.
    welcome = &launch();
    welcome->show();
    EXPECT_EQ(shownStep(), QStringLiteral("welcomeStep_3"));

    QTest::mouseClick(welcome->view().primaryButton(), Qt::LeftButton);
    EXPECT_EQ(shownStep(), QStringLiteral("welcomeStep_4"));
    EXPECT_TRUE(welcome->view().laterButton()->isHidden());
    QTest::keyClick(welcome->window(), Qt::Key_Return); // "Start using Morvick"
    EXPECT_TRUE(welcome->state().isCompleted());
    // Finishing also puts the stored step back to 0, so the number 4 does not linger beside the
    // completed mark.
    EXPECT_EQ(defaults.integerValue(WelcomeState::stepKey), std::optional<qint64>(0));
    EXPECT_FALSE(welcome->isWindowVisible());
    EXPECT_EQ(docksShown, 1);
    scheduler.runDue();
    // One call came from closing the window on the apps step and one from finishing, which makes
    // two, while the dock was shown just once.
    EXPECT_EQ(closed, 2);
    // Once: a finished onboarding reads as completed at every later start.
    EXPECT_TRUE(WelcomeState(defaults).isCompleted());
}

// Starts in the middle, at step 2, to show that leaving early has the same result as finishing:
// completed, stored step back to 0, the dock shown once and the closed callback called once.
TEST_F(WelcomeWorld, SettingUpLaterCompletesFromAnyStep)
{
    defaults.set(WelcomeState::stepKey, PlistValue(qint64(2)));
    WelcomeWindowController& welcome = launch();
    welcome.show();
    EXPECT_EQ(shownStep(), QStringLiteral("welcomeStep_2"));
    QTest::mouseClick(welcome.view().laterButton(), Qt::LeftButton);
    EXPECT_TRUE(welcome.state().isCompleted());
    EXPECT_EQ(defaults.integerValue(WelcomeState::stepKey), std::optional<qint64>(0));
    EXPECT_EQ(docksShown, 1);
    scheduler.runDue();
    EXPECT_EQ(closed, 1);
}

// Pills behind the current step lead back and those ahead are disabled, whereas goToStep() may
// jump forward and clamps its argument. Polling goes with the step: on for 2 and 4, off for 0.
TEST_F(WelcomeWorld, PillsGoBackButNeverAheadAndPollingFollowsTheStep)
{
    defaults.set(WelcomeState::stepKey, PlistValue(qint64(2)));
    WelcomeWindowController& welcome = launch();
    welcome.show();
    WelcomeProgress& pills = *welcome.view().progress();
    EXPECT_TRUE(welcome.view().isPolling()); // the access step keeps its states current
    EXPECT_FALSE(pills.pill(3)->isEnabled());
    EXPECT_EQ(pills.pill(1)->phase(), WelcomePill::Phase::done);
    // The spoken name counts from one, so stored step 2 is announced as step 3.
    EXPECT_EQ(pills.accessibleName(), QStringLiteral("Step 3 of 5"));

    // Clearing the key turns it into a detector: if the click on the current pill wrote anything,
    // even the same number, the key would exist again.
    defaults.remove(WelcomeState::stepKey);
    QTest::mouseClick(pills.pill(2), Qt::LeftButton); // the current one: nothing, nothing stored
    EXPECT_EQ(defaults.integerValue(WelcomeState::stepKey), std::nullopt);
    QTest::mouseClick(pills.pill(0), Qt::LeftButton);
    EXPECT_EQ(shownStep(), QStringLiteral("welcomeStep_0"));
    EXPECT_FALSE(welcome.view().lastMoveWentForward());
    EXPECT_FALSE(welcome.view().isPolling());
    // A jump from 0 to 4 that the pills would not allow; the last step polls as the access step
    // does.
    welcome.view().goToStep(4);
    EXPECT_TRUE(welcome.view().isPolling());
    welcome.view().goToStep(9); // clamped
    EXPECT_EQ(welcome.state().step(), 4);
}

// Compares the count text before and after the login item changes, rather than a fixed number, so
// the starting states of the other cards do not matter.
TEST_F(WelcomeWorld, TheAccessStepCountsTheCardsThatAreOn)
{
    defaults.set(WelcomeState::stepKey, PlistValue(qint64(2)));
    // Set before the launch so that the first count already includes the login item.
    platform.simLoginItem().setStatus(LoginItem::Status::Enabled);
    WelcomeWindowController& welcome = launch();
    welcome.show();
    // Finds the label on every call, because leaving the step and coming back replaces the
    // content, and a label kept from before could be gone.
    auto count = [&] {
        return welcome.view().stepContent()->findChild<QLabel*>(QStringLiteral("welcomeAccessCount"))->text();
    };
    const QString before = count();
    EXPECT_TRUE(before.endsWith(QStringLiteral(" of 5 enabled"))) << before.toStdString();
    // Turning the login item off outside shows on the next refresh.
    platform.simLoginItem().setStatus(LoginItem::Status::NotRegistered);
    // Leaving the step and returning to it brings about the refresh; the due work and the events
    // then have to run before the new count can be read.
    welcome.view().goToStep(3);
    welcome.view().goToStep(2);
    scheduler.runDue();
    QCoreApplication::processEvents();
    EXPECT_NE(count(), before);
    QList<WelcomePermissionCard*> cards
        = welcome.view().stepContent()->findChildren<WelcomePermissionCard*>(QStringLiteral("welcomePermissionCard"));
    // Stops the test here if the number is wrong, since last() below must not be called on an
    // empty list. The last card is the one for the login item, which is off by now and offers to
    // turn it on.
    ASSERT_EQ(cards.size(), 5);
    EXPECT_FALSE(cards.last()->granted());
    EXPECT_EQ(cards.last()->findChild<QPushButton*>()->text(), QStringLiteral("Turn on"));
}

// A show asked for while the desktop is suspended is remembered and carried out on return. The
// tests go through the three cases in turn: pending, minimised and closed.
TEST_F(WelcomeWorld, TheDesktopSessionHidesAndBringsTheWindowBack)
{
    WelcomeWindowController& welcome = launch();
    // The gate is suspended before show(), so the window stays hidden and resumeAfterUnlock()
    // records that it is wanted.
    gate.setSuspended(true);
    welcome.show();
    EXPECT_FALSE(welcome.isWindowVisible());
    EXPECT_TRUE(welcome.resumeAfterUnlock());
    welcome.setDesktopInactive(true); // a second notice keeps the show pending
    // The gate has to open before the controller hears that the desktop is active again; the
    // pending show then finds nothing in its way.
    gate.setSuspended(false);
    welcome.setDesktopInactive(false);
    EXPECT_TRUE(welcome.isWindowVisible());
    // Minimised, it is off screen already: locking leaves it and unlocking brings nothing forward.
    welcome.window()->showMinimized();
    welcome.setDesktopInactive(true);
    EXPECT_FALSE(welcome.resumeAfterUnlock());
    welcome.setDesktopInactive(false);
    EXPECT_TRUE(welcome.window()->isMinimized());
    // Back to a normal window first, so that what follows tests a closed window and not a
    // minimised one.
    welcome.window()->showNormal();
    welcome.window()->close();
    scheduler.runDue();
    welcome.setDesktopInactive(true); // not visible: nothing pending
    welcome.setDesktopInactive(false);
    EXPECT_FALSE(welcome.isWindowVisible());
}

// The Location card counts only with Location Services on, and its button
// opens the window that explains a refusal and asks for these controls.
TEST_F(WelcomeWorld, TheLocationCardCountsWithServicesOnAndOpensTheLocationWindow)
{
    defaults.set(WelcomeState::stepKey, PlistValue(qint64(2)));
    WelcomeWindowController& welcome = launch();
    welcome.show();
    // Searches by title on each call, since the step is built again after a change of status;
    // gives null when no such card is shown.
    auto locationCard = [&]() -> WelcomePermissionCard* {
        for (WelcomePermissionCard* card : welcome.view().stepContent()->findChildren<WelcomePermissionCard*>(
                 QStringLiteral("welcomePermissionCard")))
            if (card->title() == QLatin1String("Location for Wi-Fi"))
                return card;
        return nullptr;
    };
    // Granted needs both halves: authorised with services on is the one case that counts.
    // Authorised with services off does not, and neither does a restricted or denied status with
    // services on. Denied comes last because the button is tested in that state afterwards.
    const struct {
        int status;
        bool services;
        bool granted;
    } cases[] = {
        {LocationAuthorization::authorized, true, true},
        {LocationAuthorization::authorized, false, false},
        {LocationAuthorization::restricted, true, false},
        {LocationAuthorization::denied, true, false},
    };
    for (const auto& c : cases) {
        platform.simLocation().setServicesEnabled(c.services);
        platform.simLocation().setStatus(c.status);
        scheduler.runDue();
        QCoreApplication::processEvents(); // the step is built again after the change
        ASSERT_TRUE(locationCard());
        EXPECT_EQ(locationCard()->granted(), c.granted) << c.status << c.services;
    }
    // Denied: the button still opens the window, which explains the state.
    QPushButton* allow = locationCard()->findChild<QPushButton*>();
    ASSERT_TRUE(allow);
    EXPECT_EQ(allow->text(), QStringLiteral("Allow location"));
    // The number of prompts so far is the baseline; it must be the same after the click, which
    // shows that the button opened the window without asking the system itself.
    const int prompts = platform.simLocation().promptCount();
    QTest::mouseClick(allow, Qt::LeftButton);
    SystemSettingsControls* controls = welcome.view().networkControls();
    ASSERT_TRUE(controls);
    EXPECT_TRUE(controls->networkAccessWindowPresented());
    // Asks for the process-wide window with the same services as the view uses, then checks that
    // it is tied to this view's controls and not to those of some other owner.
    NetworkAccessWindow& window
        = NetworkAccessWindow::shared({scheduler, platform.workspace(), platform.appearance(), platform.images()});
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.controls(), controls);
    EXPECT_EQ(platform.simLocation().promptCount(), prompts); // not asked behind the window's back
    // Closing the window must also clear the flag in the controls, or they would go on reporting
    // it as presented.
    window.close();
    EXPECT_FALSE(controls->networkAccessWindowPresented());
}

// Every step draws itself; with MORVICK_SCREENSHOT_DIR set each is saved
// there as "onboarding-<step>.png" for the documentation.
TEST_F(WelcomeWorld, EveryStepDrawsItselfAndThePracticeDockShowsALiveWidget)
{
    // Five applications for a row of four: the fifth, Safari, ends up outside the row, which is
    // why the button for more applications must exist below.
    world.install(QStringLiteral("com.apple.iCal"), QStringLiteral("Calendar"));
    world.install(QStringLiteral("com.apple.Music"), QStringLiteral("Music"));
    world.install(QStringLiteral("com.apple.calculator"), QStringLiteral("Calculator"));
    world.install(QStringLiteral("com.google.Chrome"), QStringLiteral("Google Chrome"));
    world.install(QStringLiteral("com.apple.Safari"), QStringLiteral("Safari"));
    WelcomeWindowController& welcome = launch();
    // Each step as it settles, without its entrance.
    DockPreferences still = store->preferences();
    // Preferences can be changed now that launch() has made the store, and before show() so that
    // no entrance starts. The pictures would otherwise catch a step halfway through its animation.
    still.animationsEnabled = false;
    store->setPreferences(still);
    welcome.show();
    const QString folder = qEnvironmentVariable("MORVICK_SCREENSHOT_DIR");
    // Indexed by the step from zero, while the file numbers start at one: step 1 is saved as
    // "onboarding-2-practice.png". The list must keep the order of the steps and have an entry for
    // each.
    const char* names[] = {"welcome", "practice", "access", "apps", "ready"};
    for (int step = 0; step < welcomeStepCount; ++step) {
        welcome.view().goToStep(step);
        scheduler.runDue();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents(); // the header lays out the pills' new widths
        // The showcase belongs to the content of this step, so it is found and used within this
        // block and not carried over to the next round.
        if (step == 1) {
            auto* showcase = welcome.view().stepContent()->findChild<WelcomeAppShowcase*>();
            ASSERT_TRUE(showcase);
            QStringList row;
            for (QToolButton* tile : showcase->tiles())
                row.append(tile->text());
            EXPECT_EQ(row, (QStringList{"Calendar", "Music", "Calculator", "Google Chrome"}));
            ASSERT_TRUE(showcase->moreButton());
            // Opens on the first sample with its first widget, live.
            EXPECT_EQ(showcase->previewDock()->kind(), std::optional(DockWidgetKind::calendar));
            ASSERT_TRUE(showcase->previewDock()->face());
            EXPECT_TRUE(showcase->previewDock()->face()->live);
            // The switch shows the plain icon and then the first widget again.
            QTest::mouseClick(showcase->toggleButton(), Qt::LeftButton);
            EXPECT_EQ(showcase->previewDock()->kind(), std::nullopt);
            EXPECT_EQ(showcase->toggleButton()->text(), QStringLiteral("Show widget"));
            EXPECT_TRUE(showcase->kindPicker()->isHidden());
            QTest::mouseClick(showcase->toggleButton(), Qt::LeftButton);
            EXPECT_EQ(showcase->previewDock()->kind(), std::optional(DockWidgetKind::calendar));
            // Nothing of this reaches the user's dock.
            EXPECT_TRUE(store->widgetModes().isEmpty());
        }
        // Drawing happens in every run, whether or not a folder is set, so a step that cannot be
        // rendered shows up without the pictures being saved.
        const QImage image = welcome.window()->grab().toImage();
        EXPECT_FALSE(image.isNull());
        if (!folder.isEmpty())
            image.save(folder + QStringLiteral("/onboarding-%1-%2.png").arg(step + 1).arg(QLatin1String(names[step])));
    }
}

// On this machine's desktop the access step names what the desktop has, in
// its own words, and the try-out dock offers the installed applications by
// the widgets the catalogue gives them.
TEST_F(WelcomeWorld, TheDesktopShowsItsOwnAccessAndItsOwnApplications)
{
    // Has to precede launch(), which copies the flag into the controller's dependencies.
    realDesktop = true;
    setDesktopWords(DesktopWords::thisDesktop);
    // Puts the simulated wording back when the test ends. A failed ASSERT returns from the
    // function early and would skip a plain call at the bottom, leaving the wrong words for the
    // tests that follow.
    struct Restore {
        ~Restore() { setDesktopWords(DesktopWords::simulated); }
    } restore;
    // Installed with the calculator ahead of the calendar, so the expected row, which starts with
    // the calendar, cannot come from the order of installation.
    world.install(QStringLiteral("com.apple.calculator"), QStringLiteral("Calculator"));
    world.install(QStringLiteral("com.apple.iCal"), QStringLiteral("Calendar"));
    world.install(QStringLiteral("com.apple.mail"), QStringLiteral("Mail"));
    defaults.set(WelcomeState::stepKey, PlistValue(qint64(1)));
    WelcomeWindowController& welcome = launch();
    DockPreferences still = store->preferences();
    still.animationsEnabled = false;
    store->setPreferences(still);
    welcome.show();
    auto* showcase = welcome.view().stepContent()->findChild<WelcomeAppShowcase*>();
    ASSERT_TRUE(showcase);
    QStringList row;
    for (QToolButton* tile : showcase->tiles())
        row.append(tile->text());
    // The calendar and the calculator take their places; the rest follow in order.
    EXPECT_EQ(row, (QStringList{"Calendar", "Calculator", "Mail"}));

    welcome.view().goToStep(2);
    scheduler.runDue();
    QCoreApplication::processEvents();
    QStringList titles;
    for (WelcomePermissionCard* card : welcome.view().stepContent()->findChildren<WelcomePermissionCard*>(
             QStringLiteral("welcomePermissionCard")))
        titles.append(card->title());
    // Four cards in this order, against five on the simulated desktop; the total in the count
    // label has to follow the number of cards.
    EXPECT_EQ(titles, (QStringList{"Window control", "Window pictures", "Calendar", "Start at login"}));
    const QString count
        = welcome.view().stepContent()->findChild<QLabel*>(QStringLiteral("welcomeAccessCount"))->text();
    EXPECT_TRUE(count.endsWith(QStringLiteral(" of 4 enabled"))) << count.toStdString();
    if (const QString folder = qEnvironmentVariable("MORVICK_SCREENSHOT_DIR"); !folder.isEmpty())
        welcome.window()->grab().toImage().save(folder + QStringLiteral("/onboarding-3-access-linux-desktop.png"));
}


// Uses one application that should appear once located and one that is installed too but excluded,
// so its absence comes from the exclusion and not from its not being found.
TEST_F(WelcomeWorld, TheConnectionListShowsLocatedAppsAndTheCodingAgentButNeverExcludedOnes)
{
    world.install(QStringLiteral("com.apple.Music"), QStringLiteral("Music"));
    world.install(QStringLiteral("org.jw.jwlibrary"), QStringLiteral("JW Library"));
    defaults.set(WelcomeState::stepKey, PlistValue(qint64(3)));
    WelcomeWindowController& welcome = launch();
    auto* shown = welcome.view().stepContent()->findChild<IntegrationPermissionsView*>(QStringLiteral("welcomeConnections"));
    ASSERT_TRUE(shown); // the apps step shows the settings window's list
    // A list of its own with jwLibrary excluded, over the same store as the window, so its filter
    // and its polling can be tested apart from the window.
    IntegrationPermissionsView list(*store, true, {IntegrationPermission::jwLibrary});
    using I = IntegrationPermission;
    // Before the first refresh nothing is located: the coding agent only.
    EXPECT_EQ(list.visibleIntegrations(), (QList<IntegrationPermission>{I::claude}));
    // The refresh reports back through a callback once queued work has run. The loop is limited to
    // 50 turns, so a refresh that never answers fails the check below instead of hanging the test.
    bool refreshed = false;
    store->permissions().refresh([&] { refreshed = true; });
    for (int turn = 0; turn < 50 && !refreshed; ++turn) {
        scheduler.runDue();
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(refreshed);
    EXPECT_EQ(list.visibleIntegrations(), (QList<IntegrationPermission>{I::claude, I::music}));
    list.setShowAll(true);
    const QList<IntegrationPermission> all = list.visibleIntegrations();
    // Showing all lifts the need to be located but not the exclusion, which leaves every
    // integration but one.
    EXPECT_EQ(all.size(), IntegrationPermission::caseCount - 1);
    EXPECT_FALSE(all.contains(I::jwLibrary));
    // It reads the states again every two seconds only while it is shown.
    list.show();
    EXPECT_TRUE(list.isPolling());
    list.hide();
    EXPECT_FALSE(list.isPolling());
}

// The window follows the interface language while it is open.
TEST_F(WelcomeWorld, FollowsTheInterfaceLanguage)
{
    // The last step is chosen because its main button has a text of its own, which shows that the
    // content is translated along with the pills and the window title.
    defaults.set(WelcomeState::stepKey, PlistValue(qint64(4)));
    WelcomeWindowController& welcome = launch();
    welcome.show();
    Translations translations;
    ASSERT_TRUE(translations.setLanguage(QStringLiteral("fr")));
    // The open window takes in the change of language through Qt events, so these have to be
    // delivered before its texts are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(welcome.view().progress()->pill(0)->accessibleName(), QStringLiteral("Bienvenue"));
    EXPECT_EQ(welcome.view().primaryButton()->text(), QStringLiteral("Commencer à utiliser Morvick"));
    EXPECT_EQ(welcome.window()->windowTitle(), QStringLiteral("Bienvenue dans Morvick"));
    // The other tests compare English texts in the same process, so English is set again at the
    // end.
    ASSERT_TRUE(translations.setLanguage(QStringLiteral("en")));
}

// The calendar card follows the permissions centre once it has read the
// calendar: a refusal leads to the settings, anything else not yet allowed
// asks, and an allowed one shows so.
TEST_F(WelcomeWorld, TheCalendarCardOffersTheActionItsStateCallsFor)
{
    world.install(QStringLiteral("com.apple.iCal"), QStringLiteral("Calendar"));
    defaults.set(WelcomeState::stepKey, PlistValue(qint64(2)));
    WelcomeWindowController& welcome = launch();
    welcome.show();
    // A null action stands for a granted card, for which no button is looked up. The cases run one
    // after the other in the same open window, so each also tests the change from the state before
    // it.
    const struct {
        CalendarAuthorization authorization;
        const char* action; // none: granted
    } cases[] = {
        {CalendarAuthorization::denied, "Open Settings…"},
        {CalendarAuthorization::notDetermined, "Allow Calendar"},
        {CalendarAuthorization::fullAccess, nullptr},
    };
    for (const auto& c : cases) {
        platform.simCalendarStore().setAuthorization(CalendarEntity::event, c.authorization);
        // Changing the simulated authorisation is not enough: the centre has to read it again, and
        // the card follows the centre. The turns are limited, so a missing answer fails rather
        // than blocks.
        bool refreshed = false;
        store->permissions().refresh([&] { refreshed = true; });
        for (int turn = 0; turn < 50 && !refreshed; ++turn) {
            scheduler.runDue();
            QCoreApplication::processEvents();
        }
        ASSERT_TRUE(refreshed);
        QCoreApplication::processEvents(); // the step is built again after the change
        WelcomePermissionCard* calendar = nullptr;
        for (WelcomePermissionCard* card : welcome.view().stepContent()->findChildren<WelcomePermissionCard*>(
                 QStringLiteral("welcomePermissionCard")))
            if (card->title() == QLatin1String("Calendar"))
                calendar = card;
        ASSERT_TRUE(calendar);
        EXPECT_EQ(calendar->granted(), c.action == nullptr) << int(c.authorization);
        if (c.action) {
            ASSERT_TRUE(calendar->findChild<QPushButton*>());
            // Read as UTF-8 because the ellipsis in "Open Settings…" is not a Latin-1 character
            // and would not match otherwise.
            EXPECT_EQ(calendar->findChild<QPushButton*>()->text(), QString::fromUtf8(c.action));
        }
    }
}

// With motion allowed the preview's tile crossfades when it switches.
TEST_F(WelcomeWorld, ThePreviewSwitchesWithMotionAllowed)
{
    // With the calculator as the sole installed application, the preview has to open on it and its
    // widget.
    world.install(QStringLiteral("com.apple.calculator"), QStringLiteral("Calculator"));
    defaults.set(WelcomeState::stepKey, PlistValue(qint64(1)));
    WelcomeWindowController& welcome = launch();
    welcome.show();
    QCoreApplication::processEvents(); // laid out
    auto* showcase = welcome.view().stepContent()->findChild<WelcomeAppShowcase*>();
    ASSERT_TRUE(showcase);
    EXPECT_EQ(showcase->previewDock()->kind(), std::optional(DockWidgetKind::calculator));
    QTest::mouseClick(showcase->toggleButton(), Qt::LeftButton);
    // Waits in real time, unlike the scheduler work elsewhere. The kind must already be none while
    // the tile is still fading, and grabbing it now makes the preview paint in that state.
    QTest::qWait(60); // mid-fade
    EXPECT_EQ(showcase->previewDock()->kind(), std::nullopt);
    EXPECT_FALSE(showcase->previewDock()->grab().isNull());
    QTest::mouseClick(showcase->toggleButton(), Qt::LeftButton);
    QTest::qWait(250); // settled
    EXPECT_EQ(showcase->previewDock()->kind(), std::optional(DockWidgetKind::calculator));

    // Running as the desktop reports it, though the dock does not list it.
    ASSERT_TRUE(showcase->previewDock()->application());
    EXPECT_FALSE(showcase->previewDock()->application()->isRunning);
    // Starts the application on the simulated desktop, not through the dock, so the preview has to
    // learn of it from the desktop's own report.
    world.desktop.launch(QStringLiteral("com.apple.calculator"));
    // The manual scheduler does not move by itself, so the condition runs the due work each time
    // it is asked. The application is tested for null again on each turn, because the preview may
    // replace it while it refreshes.
    test::waitUntil([&] {
        scheduler.runDue();
        return showcase->previewDock()->application() && showcase->previewDock()->application()->isRunning;
    }, 20000);
    EXPECT_TRUE(showcase->previewDock()->application()->isRunning);
}

// While another application's request runs, the calendar cannot be asked for.
TEST_F(WelcomeWorld, AllowCalendarWaitsForAnotherRequest)
{
    world.install(QStringLiteral("com.apple.iCal"), QStringLiteral("Calendar"));
    world.install(QStringLiteral("com.apple.mail"), QStringLiteral("Mail"));
    defaults.set(WelcomeState::stepKey, PlistValue(qint64(2)));
    WelcomeWindowController& welcome = launch();
    welcome.show();
    // Finds the button by its text on each call, since the step may be built again once a request
    // starts; null means that no card offers to ask for the calendar now.
    auto allowCalendar = [&]() -> QPushButton* {
        for (QPushButton* button : welcome.view().stepContent()->findChildren<QPushButton*>())
            if (button->text() == QLatin1String("Allow Calendar"))
                return button;
        return nullptr;
    };
    ASSERT_TRUE(allowCalendar());
    EXPECT_TRUE(allowCalendar()->isEnabled());
    bool answered = false;
    // Leaves a request for Mail open on the centre that the calendar card also depends on. If it
    // is answered before request() returns, there is no waiting state to look at, and the test is
    // skipped rather than failed.
    store->permissions().request(IntegrationPermission::mail, [&] { answered = true; });
    if (answered)
        GTEST_SKIP() << "the request ended at once";
    // Lets the step take in the running request before the button is looked up again.
    QCoreApplication::processEvents();
    ASSERT_TRUE(allowCalendar());
    EXPECT_FALSE(allowCalendar()->isEnabled()); // Mail's consent is still being asked for
}

} // namespace
} // namespace morvick
