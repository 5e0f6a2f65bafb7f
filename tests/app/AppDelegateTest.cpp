/*
 * Runs a whole AppDelegate against a simulated desktop and checks what it does from launch to
 * termination. Apart from one test that builds its own platform, each test makes a ShellTestWorld,
 * gets the delegate from it, and drives it through the simulated desktop, its windows or the
 * application callbacks. The world logs named steps in `steps`, which is how the order of start-up
 * and tear-down is compared. Work the delegate defers runs when the test calls
 * `scheduler.runDue()` or `advance()`, so the state before and after such a call can be checked
 * separately. Preferences and files that the launch reads must be written before `launch()`.
 */
#include "ShellTestWorld.h"
#include "support/TestSupport.h"

#include "system/shell/AppLocalization.h"
#include "app/MorvickMaintenance.h"
#include "app/MorvickMenuBarController.h"
#include "app/ui/MorvickMenuView.h"
#include "dock/model/DockImportCoordinator.h"
#include "dock/model/DockStore.h"
#include "integrations/developer/EditorProjectsService.h"
#include "platform/DesktopPlatform.h"
#include "dock/model/SystemDockImportService.h"
#include "dock/window/DockWindowController.h"
#include "dock/window/ScreenDockPanel.h"
#include "onboarding/WelcomeState.h"
#include "onboarding/ui/WelcomeWindowController.h"
#include "platform/LoginItem.h"
#include "platform/UserDefaults.h"
#include "platform/sim/SimAlerts.h"
#include "settings/SettingsNavigation.h"
#include "settings/SettingsRequests.h"
#include "settings/ui/SettingsWindow.h"
#include "settings/ui/SettingsWindowController.h"
#include "platform/Accessibility.h"
#include "platform/sim/SimAccessibilityWorld.h"
#include "platform/sim/SimWindowAccessibility.h"
#include "system/windows/WindowManagementService.h"
#include "system/shell/AppLocalization.h"
#include "system/shell/MemoryRelief.h"
#include "system/shell/NativeAlertQueue.h"
#include "system/session/DesktopSessionMonitor.h"
#include "system/windows/DockWindowMinimizer.h"
#include "system/windows/WindowObserverHub.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QLabel>
#include <QJsonDocument>
#include <QJsonObject>
#include <QAction>
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace morvick {
namespace {

using test::ShellTestWorld;

// Stores the flag that marks the onboarding as done. Call it before `launch()`: the delegate then
// opens no welcome window and makes no welcome controller, so a test that needs that controller
// must leave this out.
void completeOnboarding(ShellTestWorld& world)
{
    world.platform.defaults().standard().set(QString::fromLatin1(WelcomeState::completedKey), PlistValue(true));
}

// Stops at the first visible panel, and gives false where there are no panels. The dock controller
// is used without a null check, so call this only once the "dockController.create" step has
// passed.
bool anyPanelVisible(AppDelegate& delegate)
{
    for (ScreenDockPanel* panel : delegate.dockController()->panels()) {
        if (panel->window().isVisible())
            return true;
    }
    return false;
}

TEST(AppDelegate, StartsUpInItsOrderAndImportsBeforeTheOnboarding)
{
    ShellTestWorld world;
    QStringList facts;
    // Called at each step while the launch is still going on, so it catches states that can no
    // longer be seen afterwards. The delegate is dereferenced before the step is looked at, so
    // `world.delegate` has to be set by the first step.
    world.atStep = [&](const QString& step) {
        AppDelegate& d = *world.delegate;
        if (step == QLatin1String("store.start"))
            facts << QStringLiteral("store suspended: %1").arg(d.store().isSuspended());
        if (step == QLatin1String("docks.show"))
            facts << QStringLiteral("item before docks: %1").arg(world.statusItem().isVisible());
        if (step == QLatin1String("import"))
            facts << QStringLiteral("docks before import: %1").arg(anyPanelVisible(d));
    };
    AppDelegate& delegate = world.launch();
    const QStringList launch = {
        "accessory", "localization", "desktopSession.start", "session.active", "memoryRelief.start",
        "store.start", "maintenance.start", "updates.start", "dockController.create", "menuBarController.create",
        "settingsSection.observe", "docks.show", "minimizer.refresh", "importCoordinator.create"};
    // Compares the whole list, so an added, missing or moved step fails here, not only a wrong
    // one.
    EXPECT_EQ(world.steps, launch);
    EXPECT_TRUE(delegate.store().started());
    EXPECT_FALSE(delegate.welcomeController());

    // The import and the onboarding wait for the next turn of the main loop.
    world.scheduler.runDue();
    // The launch made 14 steps, so `mid(14)` leaves only what the deferred turn added: the import
    // first, then the onboarding.
    EXPECT_EQ(world.steps.mid(launch.size()), (QStringList{"import", "onboarding.show"}));
    ASSERT_TRUE(delegate.welcomeController());
    EXPECT_TRUE(delegate.welcomeController()->isWindowVisible());
    // The facts stand in the order of their steps, with 0 for false and 1 for true: the store was
    // already active as it started, the status item showed before the docks, and the docks showed
    // before the import.
    EXPECT_EQ(facts, (QStringList{"store suspended: 0", "item before docks: 1", "docks before import: 1"}));
}

TEST(AppDelegate, LaunchingOnALockedScreenHoldsEverythingUntilUnlock)
{
    ShellTestWorld world;
    world.lockBeforeLaunch();
    AppDelegate& delegate = world.launch();
    // Gives the deferred work its turn while the screen is still locked; what is checked next is
    // therefore held back by the lock and not merely waiting for the scheduler.
    world.scheduler.runDue();

    // Skips "accessory" and "localization" and takes the next two steps. A launch on an unlocked
    // screen has "session.active" in the second place.
    EXPECT_EQ(world.steps.mid(2, 2), (QStringList{"desktopSession.start", "session.inactive"}));
    EXPECT_FALSE(world.steps.contains("minimizer.refresh"));
    EXPECT_TRUE(delegate.store().isSuspended());
    EXPECT_FALSE(delegate.updates().started());
    EXPECT_TRUE(delegate.memoryRelief().isPending());
    EXPECT_FALSE(anyPanelVisible(delegate));
    // The onboarding is prepared but not shown: the controller exists, its window is hidden, and
    // `resumeAfterUnlock()` records that the unlock has to bring the window up.
    ASSERT_TRUE(delegate.welcomeController());
    EXPECT_FALSE(delegate.welcomeController()->isWindowVisible());
    EXPECT_TRUE(delegate.welcomeController()->resumeAfterUnlock());

    world.desktop.unlock();
    world.scheduler.runDue();
    EXPECT_FALSE(delegate.store().isSuspended());
    EXPECT_TRUE(delegate.updates().started());
    EXPECT_TRUE(delegate.welcomeController()->isWindowVisible());
    EXPECT_TRUE(anyPanelVisible(delegate));
}

TEST(AppDelegate, CompletedOnboardingStillImportsButOpensNoWindow)
{
    ShellTestWorld world;
    completeOnboarding(world);
    AppDelegate& delegate = world.launch();
    world.scheduler.runDue();
    EXPECT_TRUE(world.steps.contains("import"));
    EXPECT_FALSE(world.steps.contains("onboarding.show"));
    EXPECT_FALSE(delegate.welcomeController());
}

TEST(AppDelegate, ADiagnosticSwitchReplacesTheStartUpAndReportsTheRealSession)
{
    // Both cases expect the Wi-Fi diagnostic. In the first, a second diagnostic switch follows and
    // adds no step of its own; in the second, `--request-location` only changes what the report
    // says.
    const struct {
        QStringList arguments;
        bool locked;
        const char* step;
    } cases[] = {
        {{"--diagnose-wifi", "--diagnose-badges"}, true, "diagnostic.wifi"},
        {{"--diagnose-wifi", "--request-location"}, false, "diagnostic.wifi"},
    };
    for (const auto& c : cases) {
        ShellTestWorld world;
        if (c.locked)
            world.lockBeforeLaunch();
        // `make` leaves the start-up call to the test, so that its return value can be checked: a
        // diagnostic run gives 0 where the optional could also be empty.
        AppDelegate& delegate = world.make(c.arguments);
        EXPECT_EQ(delegate.applicationDidFinishLaunching(), std::optional<int>(0));
        // The list is complete, so a diagnostic run gets no further than these three steps: no
        // session is started, no store and no dock.
        EXPECT_EQ(world.steps, (QStringList{"accessory", "localization", c.step}));
        EXPECT_FALSE(delegate.store().started());
        EXPECT_FALSE(delegate.menuBarController());
        const QJsonObject report = QJsonDocument::fromJson(world.diagnostic).object();
        // `toBool()` also gives false for a missing key or unreadable JSON, so one case alone
        // would prove little. The first case expects `suspended` true and `requestedPermission`
        // false, the second the reverse; between them each key has to be present and true once.
        EXPECT_EQ(report.value("suspended").toBool(), c.locked) << world.diagnostic.constData();
        EXPECT_EQ(report.value("requestedPermission").toBool(), c.arguments.contains("--request-location"));
        EXPECT_TRUE(world.diagnostic.endsWith('\n'));
    }
}

TEST(AppDelegate, LockAndSleepReachEveryPartAndUnlockBringsThemBack)
{
    ShellTestWorld world;
    AppDelegate& delegate = world.launch();
    world.scheduler.runDue();
    // The popover is opened only here, before the loop. The lock in the first round closes it, and
    // the later rounds begin with it closed, as the last check of each round requires.
    delegate.menuBarController()->toggle();
    ASSERT_TRUE(world.statusItem().isPopoverShown());
    // The minimizer has to be active beforehand, or the check that it stops on lock would pass
    // without proving anything.
    delegate.minimizer().setEnabled(true);
    ASSERT_TRUE(delegate.minimizer().active());

    // Pairs of member functions, each of which must undo the other: a round that left the desktop
    // inactive would spoil the start of the next one.
    for (auto [goAway, comeBack] : {std::pair{&SimDesktop::lock, &SimDesktop::unlock},
                                    std::pair{&SimDesktop::sleep, &SimDesktop::wake},
                                    std::pair{&SimDesktop::startScreenSaver, &SimDesktop::stopScreenSaver}}) {
        (world.desktop.*goAway)();
        // No scheduler turn comes before these checks: going away must take effect within the call
        // itself. Coming back may use deferred work, so there `runDue()` runs first.
        EXPECT_TRUE(delegate.store().isSuspended());
        EXPECT_TRUE(delegate.dockController()->suspended());
        EXPECT_FALSE(world.statusItem().isPopoverShown());
        EXPECT_FALSE(world.statusItem().lastCloseAnimated());
        EXPECT_FALSE(delegate.minimizer().active());
        EXPECT_FALSE(delegate.maintenance()->hasPendingAttempt());
        // Needs the welcome controller, which is why this test does not mark the onboarding as
        // completed and ran the deferred work before the loop.
        EXPECT_FALSE(delegate.welcomeController()->isWindowVisible());
        EXPECT_TRUE(delegate.memoryRelief().isPending());

        (world.desktop.*comeBack)();
        world.scheduler.runDue();
        EXPECT_FALSE(delegate.store().isSuspended());
        EXPECT_FALSE(delegate.dockController()->suspended());
        EXPECT_TRUE(delegate.minimizer().active());
        EXPECT_TRUE(delegate.maintenance()->hasPendingAttempt());
        EXPECT_TRUE(delegate.welcomeController()->isWindowVisible());
        // The popover stays closed.
        EXPECT_FALSE(world.statusItem().isPopoverShown());
    }
}

TEST(AppDelegate, AlertsQueuedWhileLockedShowAfterUnlock)
{
    ShellTestWorld world;
    completeOnboarding(world);
    AppDelegate& delegate = world.launch();
    world.scheduler.runDue();
    world.desktop.lock();
    delegate.store().setErrorMessage(QStringLiteral("Could not open Mail: gone"));
    // Gives the queue a chance to show the alert while locked. It must stay pending, and the
    // unlock must show it exactly once.
    world.scheduler.runDue();
    EXPECT_TRUE(world.platform.simAlerts().shown().isEmpty());
    EXPECT_EQ(delegate.alerts().pending(), QStringList{"Could not open Mail: gone"});

    world.desktop.unlock();
    world.scheduler.runDue();
    ASSERT_EQ(world.platform.simAlerts().shown().size(), 1);
    EXPECT_EQ(world.platform.simAlerts().shown().first().informativeText, QStringLiteral("Could not open Mail: gone"));
}

TEST(AppDelegate, TerminationAnswersLaterRunsOneShutdownAndTearsDownInOrder)
{
    ShellTestWorld world;
    completeOnboarding(world);
    AppDelegate& delegate = world.launch();
    world.scheduler.runDue();
    // Drops the steps of the launch, so the lists below hold only those of the termination.
    world.steps.clear();

    EXPECT_EQ(delegate.applicationShouldTerminate(), AppDelegate::TerminateReply::later);
    // Asked a second time while the first shutdown is still under way, it gives the same answer
    // but starts nothing more: the step list and the count of terminations below both allow just
    // one.
    EXPECT_EQ(delegate.applicationShouldTerminate(), AppDelegate::TerminateReply::later);
    // Moves the scheduler on by four step timeouts, which lets the shutdown come to its end
    // without the test waiting in real time.
    world.scheduler.advance(DockStore::terminationStepTimeout * 4);
    EXPECT_EQ(world.terminations, 1);
    EXPECT_EQ(world.steps, (QStringList{"store.prepareForTermination", "terminate.now"}));

    world.steps.clear();
    // In this world "terminate.now" is only recorded and counted, so the test makes the final
    // callback itself. Tear-down begins with the release of the reservation and ends with the
    // store.
    delegate.applicationWillTerminate();
    EXPECT_EQ(world.steps, (QStringList{"reservation.release", "desktopSession.stop", "maintenance.stop",
                                        "menuBar.tearDown", "minimizer.stop", "store.stop"}));
    EXPECT_TRUE(world.statusItem().isRemoved());
    EXPECT_FALSE(delegate.desktopSession().isRunning());
    EXPECT_FALSE(delegate.store().started());
}

TEST(AppDelegate, TheImportReadsTheSystemDockOfTheSimulatedHomeAtTheFirstStartAndOnRequest)
{
    ShellTestWorld world;
    completeOnboarding(world);
    const QString path = SystemDockImportService::preferencesFilePath(world.desktop.homeFolder());
    // Opening a QFile for writing does not create missing folders, so the folder is made first.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    // An ASSERT inside a lambda leaves only the lambda, not the test, and requires it to return
    // void. Truncating replaces the earlier contents completely, and the QFile closes as it goes
    // out of scope, so the bytes are on file before anything reads them.
    auto writeDockFile = [&](const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    // Has to be written before the launch, since the first import runs in the first scheduler
    // turn.
    writeDockFile(serializePropertyList(PlistValue(PlistDictionary{{"orientation", PlistValue(QStringLiteral("left"))}}),
                                        PlistFormat::Xml)
                      .value());
    AppDelegate& delegate = world.launch();
    world.scheduler.runDue();
    EXPECT_EQ(delegate.store().preferences().position, DockPosition::left) << "the first start imports once";

    // Asked for again from the settings: the file as it is now.
    writeDockFile(serializePropertyList(PlistValue(PlistDictionary{{"orientation", PlistValue(QStringLiteral("right"))}}),
                                        PlistFormat::Xml)
                      .value());
    // Opening the settings makes the controller whose import button is clicked next. The file now
    // says right where the first import gave left, so the position can change only if the file is
    // read again.
    delegate.openSettings(SettingsSection::general);
    delegate.settingsController()->settingsWindow().importButton()->click();
    world.scheduler.runDue();
    EXPECT_EQ(delegate.store().preferences().position, DockPosition::right);
}

TEST(AppDelegate, QuittingWhileLockedStillRunsTheWholeShutdown)
{
    ShellTestWorld world;
    completeOnboarding(world);
    AppDelegate& delegate = world.launch();
    // No scheduler turn has run since the launch, so the quit arrives with the import still due as
    // well as with the screen locked.
    world.desktop.lock();
    delegate.applicationShouldTerminate();
    world.scheduler.advance(DockStore::terminationStepTimeout * 4);
    EXPECT_EQ(world.terminations, 1);
}

TEST(AppDelegate, SettingsOpenAtTheAskedPageAndAreReleasedWhenClosed)
{
    ShellTestWorld world;
    completeOnboarding(world);
    AppDelegate& delegate = world.launch();

    world.desktop.lock();
    delegate.openSettings(SettingsSection::widgets);
    EXPECT_FALSE(delegate.settingsController()); // dropped, not queued
    world.desktop.unlock();

    delegate.openSettings(std::nullopt);
    ASSERT_TRUE(delegate.settingsController());
    // The appearance page, not the widgets page asked for while locked, shows that the dropped
    // request left no trace in the navigation either.
    EXPECT_EQ(delegate.settingsNavigation().selection(), SettingsSection::appearance);

    // The rows build on one another. The first selects the clipboard page; a wrongly capitalised
    // name, a number and an empty value must then leave it selected; the last row shows that valid
    // requests still get through after the rejected ones.
    const struct {
        QVariant object;
        SettingsSection expected;
    } posts[] = {
        {QStringLiteral("clipboard"), SettingsSection::clipboard},
        {QStringLiteral("Widgets"), SettingsSection::clipboard},
        {42, SettingsSection::clipboard},
        {QVariant(), SettingsSection::clipboard},
        {QStringLiteral("applications"), SettingsSection::applications},
    };
    for (const auto& post : posts) {
        SettingsRequests::shared().post(post.object);
        QCoreApplication::processEvents(); // delivered on the main loop
        EXPECT_EQ(delegate.settingsNavigation().selection(), post.expected) << post.object.toString().toStdString();
    }

    // Kept only to compare the controller's identity and to close its window. Once the close has
    // been handled the delegate no longer holds this controller, so the pointer must not be used
    // after that.
    SettingsWindowController* first = delegate.settingsController();
    delegate.openSettings(std::nullopt);
    EXPECT_EQ(delegate.settingsController(), first); // one window

    first->window()->close();
    // The release is deferred: closing the window alone does not drop the controller, this turn
    // does.
    world.scheduler.runDue();
    EXPECT_FALSE(delegate.settingsController());
    EXPECT_TRUE(delegate.memoryRelief().isPending());

    EXPECT_TRUE(delegate.applicationShouldHandleReopen());
    ASSERT_TRUE(delegate.settingsController());
    EXPECT_TRUE(delegate.settingsController()->isWindowVisible());
    // The applications page was selected before the window closed. The navigation therefore
    // outlives the settings controller, and a reopened window returns to the last page.
    EXPECT_EQ(delegate.settingsNavigation().selection(), SettingsSection::applications);
}

// Ctrl+, is the application's command: it opens the settings from any window
// of the program in front, not only from the ones that carry the command,
// and does nothing while the desktop is inactive.
TEST(AppDelegate, TheSettingsShortcutWorksInEveryWindowOfTheProgram)
{
    ShellTestWorld world;
    completeOnboarding(world);
    AppDelegate& delegate = world.launch();
    QWidget other; // a window of ours with no commands of its own (the update panel, a card)
    other.show();
    // The key presses below are sent to this window, which knows nothing of the shortcut, so the
    // command has to be found at the level of the application.
    QApplication::setActiveWindow(&other);

    world.desktop.lock();
    QTest::keyClick(&other, Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_FALSE(delegate.settingsController());
    world.desktop.unlock();

    // Tried after the unlock, so that a wrong modifier or none is the only reason left for nothing
    // to open.
    QTest::keyClick(&other, Qt::Key_Comma, Qt::AltModifier);
    QTest::keyClick(&other, Qt::Key_Comma);
    EXPECT_FALSE(delegate.settingsController());
    QTest::keyClick(&other, Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_TRUE(delegate.settingsController());
    EXPECT_TRUE(delegate.settingsController()->isWindowVisible());
    delegate.settingsController()->window()->close();
}

// "Check for Updates…" and "Settings…" are in the context menu of the windows
// that carry them, and the update check runs from there.
TEST(AppDelegate, TheApplicationCommandsAreInTheWindowsContextMenus)
{
    ShellTestWorld world;
    AppDelegate& delegate = world.launch();
    world.scheduler.runDue();
    ASSERT_TRUE(delegate.welcomeController());
    delegate.openSettings(std::nullopt);
    ASSERT_TRUE(delegate.settingsController());
    // Both windows must exist here, so the onboarding is left uncompleted in this test and the
    // settings are opened by hand.
    for (QWidget* window : {delegate.welcomeController()->window(), delegate.settingsController()->window()}) {
        EXPECT_EQ(window->contextMenuPolicy(), Qt::ActionsContextMenu);
        QStringList titles;
        for (QAction* action : window->actions())
            titles << action->text();
        // The order counts too: the trigger below takes the first action as the update check.
        EXPECT_EQ(titles, (QStringList{QStringLiteral("Check for Updates…"), QStringLiteral("Settings…")}));
    }
    // Checked beforehand, so that the trigger is what brings the update check to the foreground.
    EXPECT_FALSE(delegate.updates().foreground());
    delegate.settingsController()->window()->actions().constFirst()->trigger();
    EXPECT_TRUE(delegate.updates().foreground());
    delegate.settingsController()->window()->close();
    delegate.welcomeController()->window()->close();
}

TEST(AppDelegate, AWindowReopenedBeforeItsCloseReportKeepsItsController)
{
    ShellTestWorld world;
    completeOnboarding(world);
    AppDelegate& delegate = world.launch();
    delegate.openSettings(std::nullopt);
    delegate.settingsController()->window()->close();
    // Reopened before the scheduler has had its turn, so the release that the close put off is
    // still to come. When it runs it must find the window showing again and keep the controller;
    // with no reopening in between, the same turn drops it.
    delegate.openSettings(SettingsSection::about);
    world.scheduler.runDue();
    ASSERT_TRUE(delegate.settingsController());
    EXPECT_TRUE(delegate.settingsController()->isWindowVisible());
}

TEST(AppDelegate, ThePickerSwitchesTheLanguageOfOpenWindowsAndThePopover)
{
    ShellTestWorld world;
    AppDelegate& delegate = world.launch();
    world.scheduler.runDue();
    delegate.openSettings(SettingsSection::general);
    // These windows and the popover are looked up once and used through all the language changes,
    // so they must take on the new texts in place and not be built anew.
    SettingsWindow& settings = delegate.settingsController()->settingsWindow();
    QWidget* welcome = delegate.welcomeController()->window();
    delegate.menuBarController()->toggle();
    auto* popover = qobject_cast<MorvickMenuView*>(delegate.menuBarController()->content());
    ASSERT_TRUE(popover);
    QComboBox* picker = settings.languagePicker();
    ASSERT_EQ(settings.windowTitle(), QStringLiteral("Dock Settings"));
    // Entry 0 follows the system; entries 1 to 4 are the languages.
    ASSERT_EQ(picker->count(), 5);

    // Each row differs in language from the one before it, starting from the English checked
    // above, so no title can pass by being left over. English comes last, which is the choice the
    // stored list is compared with after the loop.
    const struct {
        int index;
        const char* settingsTitle;
        const char* welcomeTitle;
        const char* settingsRow;
        const char* sameAsSystem;
        QLocale::Language locale;
    } cases[] = {
        {4, "Réglages du Dock", "Bienvenue dans Morvick", "Réglages…", "Comme macOS", QLocale::French},
        {2, "Definições da Dock", "Bem-vindo ao Morvick", "Definições…", "Igual ao macOS", QLocale::Portuguese},
        {3, "Ajustes del Dock", "Te damos la bienvenida a Morvick", "Ajustes…", "Igual que macOS", QLocale::Spanish},
        {1, "Dock Settings", "Welcome to Morvick", "Settings…", "Same as macOS", QLocale::English},
    };
    for (const auto& c : cases) {
        // The user picks a language from the list.
        picker->setCurrentIndex(c.index);
        // `setCurrentIndex()` does not emit `activated`, which Qt keeps for choices made by the
        // user, so the test emits it itself.
        emit picker->activated(c.index);
        // Qt posts the change to every window; the main loop delivers it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        EXPECT_EQ(settings.windowTitle(), QString::fromUtf8(c.settingsTitle));
        EXPECT_EQ(welcome->windowTitle(), QString::fromUtf8(c.welcomeTitle));
        EXPECT_EQ(popover->settingsRow()->text(), QString::fromUtf8(c.settingsRow));
        EXPECT_EQ(picker->itemText(0), QString::fromUtf8(c.sameAsSystem));
        EXPECT_EQ(picker->itemText(2), QStringLiteral("Português")); // names stay as written
        EXPECT_EQ(picker->currentIndex(), c.index);
        // A default-constructed QLocale is the one set for the whole process, so the choice
        // reaches the formatting of dates and numbers outside these windows too.
        EXPECT_EQ(QLocale().language(), c.locale);
    }
    EXPECT_EQ(world.platform.defaults().standard().stringListValue(AppLocalization::languagesKey),
              std::optional(QStringList{"en"}));
    emit picker->activated(0);
    // Following the system means that no language is stored at all: the key itself has to be gone,
    // not merely hold an empty list.
    EXPECT_FALSE(world.platform.defaults().standard().persistentDomain().contains(AppLocalization::languagesKey));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

TEST(AppDelegate, TheStartAtLoginSwitchRegistersAndShowsAFailure)
{
    ShellTestWorld world;
    completeOnboarding(world);
    AppDelegate& delegate = world.launch();
    delegate.openSettings(SettingsSection::general);
    SettingsWindow& settings = delegate.settingsController()->settingsWindow();
    SimLoginItem& item = world.platform.simLoginItem();
    QCheckBox* toggle = settings.loginSwitch();
    // `isVisibleTo` asks whether the switch would show if the settings window did, so the check
    // does not depend on the window being on screen.
    ASSERT_TRUE(toggle->isVisibleTo(&settings));
    EXPECT_FALSE(toggle->isChecked());

    toggle->click();
    EXPECT_EQ(item.status(), LoginItem::Status::Enabled);
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_FALSE(settings.loginNote()->isVisibleTo(&settings));

    item.setFailure(Error{QString::fromLatin1(LoginItem::errorDomain), 1, QStringLiteral("The autostart folder is read-only.")});
    // The click first unticks the box, then the change fails and the status remains Enabled, so
    // the box must be ticked again and the note must give the error's own text.
    toggle->click();
    EXPECT_EQ(item.status(), LoginItem::Status::Enabled);
    EXPECT_TRUE(toggle->isChecked()); // back to the status as read
    EXPECT_TRUE(settings.loginNote()->isVisibleTo(&settings));
    EXPECT_EQ(settings.loginNote()->text(), QStringLiteral("The autostart folder is read-only."));

    // Removed outside the program: the next showing reads it again.
    item.setFailure(std::nullopt);
    item.setStatus(LoginItem::Status::NotRegistered);
    // The changed status is picked up when the window is shown, so it has to go away and come
    // back. Hiding it, unlike closing it, does not lead to the release of the controller that
    // `toggle` belongs to.
    settings.hide();
    delegate.openSettings(std::nullopt);
    EXPECT_FALSE(toggle->isChecked());
}

// The simulated desktop's applications keep their records in the simulated
// home: the code editor's recent projects come from there, not from the
// user's own home.
TEST(AppDelegate, OnTheSimulatedDesktopTheEditorsProjectsComeFromTheSimulatedHome)
{
    // The order of these declarations matters: locals are destroyed in reverse, so the delegate
    // goes before the gate, the platform and the folder it was built on.
    test::TempFolder folder;
    DesktopPlatform platform(folder.path(), DesktopPlatform::Applications::Simulated);
    DesktopActivityGate gate;
    AppDelegate::Options options;
    options.gate = &gate;
    // The delegate is never launched here; its store and the projects service are there as soon as
    // it is constructed.
    AppDelegate delegate(platform, std::move(options));
    EditorProjectsService& editors = delegate.store().editorProjects();
    EXPECT_EQ(editors.home(), platform.desktop().homeFolder());
    editors.retainEditors({QStringLiteral("com.microsoft.VSCode")});
    // The projects arrive some time after the editor is retained. `qWaitFor` keeps the event loop
    // running while it waits, for at most 20 seconds, and gives false if they have not come by
    // then.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editors.projects(QStringLiteral("com.microsoft.VSCode")).isEmpty(); }, 20000));
    QStringList names;
    for (const EditorProject& project : editors.projects(QStringLiteral("com.microsoft.VSCode")))
        names << project.url.toLocalFile();
    // Sorted because only the set of projects matters here, not the order in which the service
    // lists them.
    names.sort();
    const QString home = platform.desktop().homeFolder();
    EXPECT_EQ(names, (QStringList{home + QStringLiteral("/Projects/morvick"), home + QStringLiteral("/Projects/website")}));
}

} // namespace
TEST(AppDelegate, BringAllWindowsHereGathersOnAScreen)
{
    ShellTestWorld world;
    AppDelegate& delegate = world.launch();
    world.desktop.addApplication({QStringLiteral("com.apple.Notes"), QStringLiteral("Notes")});
    const int pid = world.desktop.launch(QStringLiteral("com.apple.Notes"));
    SimWindow window;
    window.title = QStringLiteral("Far away");
    // Far outside the 1440 by 900 area checked below in both directions, so the window must be
    // moved for the test to pass.
    window.bounds = QRectF(5000, 4000, 300, 200);
    SimWindowAccessibility windows(world.desktop);
    const AXElement element = windows.element(world.desktop.addWindow(pid, window));
    delegate.store().windows().bringAllWindowsHere({element});
    const std::optional<QPointF> origin
        = world.desktop.accessibility().value(element, QString::fromLatin1(ax::position))->point();
    ASSERT_TRUE(origin);
    // Only the top-left corner is tested, so the window may be placed anywhere its origin falls
    // within the area; the corner starts at 5000, 4000.
    EXPECT_TRUE(QRectF(0, 0, 1440, 900).contains(*origin)) << origin->x() << "," << origin->y();
}

} // namespace morvick
