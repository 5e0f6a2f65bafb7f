/*
 * Takes a dock store through construction, start, suspension, stop and termination on a simulated
 * desktop, and checks what it loads, saves, starts and frees. Stored state is laid down before
 * makeStore(), because the store reads it while it is built; the world's counters and the store's
 * own queries then show what happened. Time moves only when a test drives the manual scheduler, so
 * deferred rebuilds, releases and timeouts fall at a chosen point. Calling makeStore() again puts
 * a new store over the same defaults, which stands for a second launch. The termination queue is
 * also run alone, without a store.
 */
#include "dock/model/DockStoreTestWorld.h"
#include "dock/model/DockStoreTermination.h"

#include "dock/window/SystemDockVisibilityService.h"
#include "integrations/calendar/CalendarEventsService.h"
#include "integrations/claude_code/ClaudeCodeHookSettings.h"
#include "integrations/claude_code/ClaudeCodeService.h"
#include "integrations/clipboard/ClipboardHistoryService.h"
#include "integrations/files/TrashService.h"
#include "platform/SystemEvents.h"

#include <QFile>
#include <gtest/gtest.h>

namespace morvick {
namespace {

using test::DockStoreTestWorld;

// With one argument the preferred kind stays empty, so a case written that way also checks that
// loading does not fill it in.
DockItemConfiguration widget(std::optional<DockWidgetKind> kind, std::optional<DockWidgetKind> preferred = {})
{
    DockItemConfiguration configuration;
    configuration.widget = kind;
    configuration.preferredWidget = preferred;
    return configuration;
}

// The rewrite depends on both the kind and the bundle identifier. Six of the seven entries change,
// yet they must reach storage in a single save.
TEST(DockStoreInitTest, RewritesWidgetChoicesOfOlderVersionsAndSavesOnce)
{
    using K = DockWidgetKind;
    struct Case {
        const char* id;
        DockItemConfiguration stored;
        DockItemConfiguration loaded;
    };
    // The same stored kind can end differently: claudeCode becomes terminal for the three terminal
    // applications but stays for com.example.editor. The reader loses its shown widget and keeps
    // the preferred one. Where the preferred kind was empty, as for iterm2, it stays empty.
    const Case cases[] = {
        {"com.example.reader", widget(K::reading, K::reading), widget(std::nullopt, K::reading)},
        {"com.apple.Terminal", widget(K::claudeCode, K::claudeCode), widget(K::terminal, K::terminal)},
        {"com.googlecode.iterm2", widget(K::claudeCode), widget(K::terminal)},
        {DockStore::ghosttyBundleIdentifier, widget(K::claudeCode), widget(K::terminal)},
        {"com.example.editor", widget(K::claudeCode), widget(K::claudeCode)},
        {"com.apple.systempreferences", widget(K::volume, K::volumeCompact), widget(K::systemSettings, K::systemSettings)},
        {"com.spotify.client", widget(K::volumeCompact), widget(K::music)},
    };
    DockStoreTestWorld world;
    DockItemConfigurations stored;
    for (const Case& c : cases)
        stored.insert(QString::fromLatin1(c.id), c.stored);
    // Written through the inner persistence, past the counting wrapper, so the count checked below
    // holds the store's own saves only.
    world.defaultsPersistence.saveItemConfigurations(stored);

    DockStore& store = world.makeStore();
    for (const Case& c : cases) {
        EXPECT_EQ(store.itemConfigurations().value(QString::fromLatin1(c.id)), c.loaded) << c.id;
        // The reader has no mode, and value() on a missing key gives a value-initialised kind,
        // which is expected to equal clock. The contains() check after the loop tells a missing
        // entry from a stored clock.
        EXPECT_EQ(store.widgetModes().value(QString::fromLatin1(c.id)), c.loaded.widget.value_or(K::clock)) << c.id;
    }
    EXPECT_FALSE(store.widgetModes().contains(QStringLiteral("com.example.reader")));
    EXPECT_EQ(world.persistence.saves.value("configurations"), 1);
    EXPECT_EQ(world.defaultsPersistence.loadItemConfigurations(), store.itemConfigurations());

    // Nothing left to rewrite: nothing written back.
    world.persistence.saves.clear();
    // The second store loads what the first one rewrote, so this also shows that the rewritten
    // values are not themselves rewritten.
    world.makeStore();
    EXPECT_EQ(world.persistence.saves.value("configurations"), 0);
}

// Stores more than the limits allow: 15 folders load as the first 12 and 5 recents as the first 3,
// both in stored order.
TEST(DockStoreInitTest, AppliesLimitsAndTheDefaultPinnedApplications)
{
    DockStoreTestWorld world;
    QList<DockAppFolder> folders;
    for (int i = 0; i < 15; ++i)
        folders.append(DockAppFolder::create(QStringLiteral("F%1").arg(i), {}));
    world.defaultsPersistence.saveAppFolders(folders);
    QList<QUrl> recents;
    for (int i = 0; i < 5; ++i)
        recents.append(world.install(QStringLiteral("com.example.r%1").arg(i), QStringLiteral("R%1").arg(i)));
    world.defaultsPersistence.saveRecentApplications(recents);
    // A Mac without Clock.app.
    for (const QString& path : DockStore::defaultPinnedApplicationPaths()) {
        // The application is left out of the desktop, so its default path leads nowhere and must
        // drop out of the pinned list instead of leaving a dead tile.
        if (path.endsWith(QLatin1String("Clock.app")))
            continue;
        SimInstalledApplication application;
        // Only the spaces go: "System Settings.app" gives the name "System Settings" and the
        // identifier com.apple.SystemSettings.
        application.bundleIdentifier = QStringLiteral("com.apple.") + QFileInfo(path).completeBaseName().remove(' ');
        application.name = QFileInfo(path).completeBaseName();
        // Drops the leading slash, so the path is relative and the application lands below the
        // simulated root.
        application.path = path.mid(1);
        world.desktop.addApplication(application);
    }

    DockStore& store = world.makeStore();
    EXPECT_EQ(store.appFolders(), folders.mid(0, 12));
    EXPECT_EQ(store.recentURLs(), recents.mid(0, 3));
    QStringList pinnedNames;
    for (const QUrl& url : store.pinnedURLs())
        pinnedNames.append(QFileInfo(url.toLocalFile()).completeBaseName());
    EXPECT_EQ(pinnedNames, (QStringList{"Finder", "Safari", "Messages", "Mail", "Calendar", "Notes",
                                        "System Settings"}));
    // Seven pins give seven tiles: the loaded recents and the empty folders add nothing to
    // applications().
    EXPECT_EQ(store.applications().size(), 7);
    // A default list is not saved by loading it.
    EXPECT_FALSE(world.defaultsPersistence.loadPinnedApplications().has_value());

    // A stored empty list stays empty.
    world.pin({});
    // Loading returns an optional list, so no list (use the defaults) and an empty list (the user
    // removed everything) must stay two different cases.
    EXPECT_TRUE(world.makeStore().pinnedURLs().isEmpty());
}

TEST(DockStoreInitTest, ServicesMadeOnFirstUseAreMadeOnce)
{
    DockStoreTestWorld world;
    world.pin({world.install(QStringLiteral("com.apple.dt.Xcode"), QStringLiteral("Xcode"))});
    DockStore& store = world.makeStore();
    // Nothing shows them: the first rebuild makes none of them.
    for (const char* service :
         {"xcode", "meetings", "calculator", "chatGPT", "jwLibrary", "editorProjects", "claudeCode", "windows"})
        EXPECT_FALSE(store.hasCreated(service)) << service;
    // A card of Xcode is a user of its service: made then, and kept.
    const DockApplication xcode = world.application(QStringLiteral("com.apple.dt.Xcode"));
    store.cardDidOpen(xcode);
    ASSERT_TRUE(store.hasCreated("xcode"));
    // The address is kept to compare identity. No scheduler step runs between closing the card and
    // the comparison, so the deferred release covered by the next test does not come into play
    // here.
    XcodeSession* made = &store.xcode();
    store.cardDidClose(xcode);
    EXPECT_EQ(&store.xcode(), made);
    EXPECT_EQ(&store.claudeCode(), &store.claudeCode());
    EXPECT_EQ(store.claudeCode().hookPort(), 58371);

    // Declared before the other world, so it is destroyed after the store that holds a pointer to
    // it.
    ClaudeCodeService given(world.platform.defaults().standard(), std::nullopt, 1234);
    DockStoreTestWorld other;
    // Filled by position instead of through makeStore(), so the order must follow the fields of
    // Dependencies. The store goes into the world's own pointer, which keeps its lifetime tied to
    // the services it refers to.
    other.store = std::make_unique<DockStore>(DockStore::Dependencies{
        other.workspace, other.persistence, other.platform.workspace(), other.platform.systemEvents(),
        other.scheduler, other.gate, other.platform.files(), other.platform.trash(), other.platform.images(), other.platform.sounds(),
        other.platform.defaults(), other.platform.accessibility(), other.platform.keyEvents(),
        other.platform.scriptHost(), other.platform.automationConsent(), other.platform.windowServer(),
        other.desktop.rootFolder(), &other.favicons, nullptr, &given});
    EXPECT_EQ(&other.store->claudeCode(), &given);
}

// Each held service is made by its first hold, outlives every hold but the
// last, is freed a moment after that one goes, and is made anew by the next.
// A service an item of the dock wants (an open card) stays without holds.
TEST(DockStoreInitTest, AServiceNothingHoldsIsFreedAndMadeAgainByTheNextHold)
{
    using Held = DockStore::HeldService;
    DockStoreTestWorld world;
    world.pin({world.install(QStringLiteral("com.apple.dt.Xcode"), QStringLiteral("Xcode"))});
    DockStore& store = world.makeStore();
    store.start();
    // Shortcuts and timer share one service. Each round must therefore leave its service freed, or
    // the timer round would fail on its first expectation.
    const std::pair<DockWidgetKind, Held> kinds[] = {
        {DockWidgetKind::xcode, Held::xcode},       {DockWidgetKind::calculator, Held::calculator},
        {DockWidgetKind::chatGPT, Held::chatGPT},   {DockWidgetKind::jwLibrary, Held::jwLibrary},
        {DockWidgetKind::projects, Held::editorProjects}, {DockWidgetKind::meeting, Held::meetings},
        {DockWidgetKind::shortcuts, Held::shortcutsApp}, {DockWidgetKind::timer, Held::shortcutsApp}};
    for (const auto& [kind, service] : kinds) {
        SCOPED_TRACE(int(kind));
        EXPECT_FALSE(store.hasService(service));
        std::shared_ptr<const void> first = store.holdService(kind);
        // Each call is a hold of its own and is counted: two pointers give a count of 2, and
        // dropping one must leave the other in force.
        std::shared_ptr<const void> second = store.holdService(kind);
        ASSERT_TRUE(store.hasService(service));
        EXPECT_EQ(store.holdCount(service), 2);
        first.reset();
        // Runs whatever the first reset may have queued, so a release that ignored the remaining
        // hold would show up here.
        world.scheduler.runDue();
        EXPECT_TRUE(store.hasService(service)) << "one hold is left";
        second.reset();
        EXPECT_TRUE(store.hasService(service)) << "freed a moment later, not under the caller";
        world.scheduler.runDue();
        EXPECT_FALSE(store.hasService(service));
        std::shared_ptr<const void> again = store.holdService(kind);
        EXPECT_TRUE(store.hasService(service));
        again.reset();
        world.scheduler.runDue();
        EXPECT_FALSE(store.hasService(service));
    }
    // Kinds that read only the store's lasting services get no hold.
    EXPECT_EQ(store.holdService(DockWidgetKind::calendar), nullptr);
    EXPECT_EQ(store.holdService(DockWidgetKind::clock), nullptr);

    // An open card wants its application's service: it stays until the card closes.
    const DockApplication xcode = world.application(QStringLiteral("com.apple.dt.Xcode"));
    // The hold, the card and the dropped hold overlap, so at no point is the service unwanted.
    // Once the hold is gone, the open card alone keeps it.
    std::shared_ptr<const void> tile = store.holdService(DockWidgetKind::xcode);
    store.cardDidOpen(xcode);
    tile.reset();
    world.scheduler.runDue();
    EXPECT_TRUE(store.hasService(Held::xcode));
    store.cardDidClose(xcode);
    // Closing the card ends the last use, and the release is again deferred: without this step the
    // service would still be there.
    world.scheduler.runDue();
    EXPECT_FALSE(store.hasService(Held::xcode));

    // A hold that outlives its store releases nothing.
    std::shared_ptr<const void> late = store.holdService(DockWidgetKind::calculator);
    // The store goes first and the hold second. No expectation follows, since the point is that
    // the hold's release code can run without reaching into the destroyed store.
    world.store.reset();
    late.reset();
}

// A world with Notes installed and pinned but no store yet, so each test can choose its settings
// and its order of calls. GoogleTest builds a new fixture for each test, so nothing carries over
// in the world itself.
class DockStoreLifecycleTest : public ::testing::Test {
protected:
    DockStoreLifecycleTest()
    {
        notes = world.install(QStringLiteral("com.apple.Notes"), QStringLiteral("Notes"));
        world.pin({notes});
    }
    DockStoreTestWorld world;
    QUrl notes;
};

TEST_F(DockStoreLifecycleTest, StartsOnceAndFollowsSuspension)
{
    DockStore& store = world.makeStore();
    store.start();
    // The repeated call must have no effect: no second server start and no second set of
    // observers.
    store.start();
    EXPECT_TRUE(store.trash().isStarted());
    EXPECT_TRUE(store.clipboard().isStarted());
    EXPECT_TRUE(world.workspace.scanning);
    // Reading claudeCode() makes the service if it does not exist yet, and a running store starts
    // what it makes. The count is therefore 1 whether start() or this line made it.
    EXPECT_EQ(store.claudeCode().serverStarts(), 1);

    // One event, one deferred rebuild: the observers were added once.
    const int before = world.workspace.refreshes;
    world.desktop.launch(QStringLiteral("com.apple.Notes"));
    // The rebuild is deferred, so the counter moves only once time has passed; a tenth of a second
    // covers the delay.
    world.scheduler.advance(0.1);
    EXPECT_EQ(world.workspace.refreshes, before + 1);

    store.setSuspended(true);
    EXPECT_FALSE(store.trash().isStarted());
    EXPECT_FALSE(world.workspace.scanning);
    EXPECT_TRUE(store.claudeCode().isServing()); // the hook server stays
    store.setSuspended(false);
    EXPECT_TRUE(store.trash().isStarted());
    // Still 1: resuming starts the trash again but must not start a server that kept running.
    EXPECT_EQ(store.claudeCode().serverStarts(), 1);

    store.stop();
    EXPECT_FALSE(store.claudeCode().isServing());
    // Read after stop(), so that only rebuilds caused by the events below would count.
    const int afterStop = world.workspace.refreshes;
    world.desktop.terminate(world.desktop.applicationByBundleId(QStringLiteral("com.apple.Notes"))->info.pid);
    emit world.platform.systemEvents().clockChanged();
    // Ten times the wait that was enough for a rebuild above, so an unchanged counter means that
    // neither the ended application nor the clock change is still observed.
    world.scheduler.advance(1.0);
    EXPECT_EQ(world.workspace.refreshes, afterStop);
}

// What no first frame shows waits for it: the clipboard history (and its
// keyring) and the badges start once the caller says the dock has drawn, or
// with the next unlock when the desktop was locked by then.
TEST_F(DockStoreLifecycleTest, BackgroundServicesWaitForTheFirstFrame)
{
    DockStore& store = world.makeStore();
    // Has to come before start(), which would otherwise start the clipboard history straight away.
    store.deferBackgroundServices();
    store.start();
    EXPECT_TRUE(store.trash().isStarted()) << "the trash tile shows whether it is full";
    EXPECT_FALSE(store.clipboard().isStarted());
    store.startBackgroundServices();
    EXPECT_TRUE(store.clipboard().isStarted());

    DockStoreTestWorld locked;
    DockStore& other = locked.makeStore();
    other.deferBackgroundServices();
    other.start();
    other.setSuspended(true);
    // The call arrives while the store is suspended. It has to be remembered, because nobody
    // repeats it: setSuspended(false) alone must start the clipboard afterwards.
    other.startBackgroundServices();
    EXPECT_FALSE(other.clipboard().isStarted());
    other.setSuspended(false);
    EXPECT_TRUE(other.clipboard().isStarted());
}

// The hook endpoint is wanted only where the agent's hooks name it: a dock
// without them never makes the service at start, one with them serves once
// it has drawn, and a lock or a quit makes none of the services made on
// first use.
TEST_F(DockStoreLifecycleTest, HookEndpointStartsOnlyForHooksInPlace)
{
    const QString settings = world.platform.files().homeDirectory() + QStringLiteral("/.claude/settings.json");
    // The round without hooks comes first, because both rounds share one world and the token
    // stored by the second round stays in its defaults.
    for (const bool installed : {false, true}) {
        SCOPED_TRACE(installed ? "hooks in place" : "no hooks");
        // Clears the file before each round, so only the branch below decides whether hooks exist.
        QFile::remove(settings);
        if (installed) {
            const QString token = QStringLiteral("0123ABCD-4567-4567-89AB-0123456789AB");
            world.platform.defaults().standard().set(QString::fromLatin1(ClaudeCodeService::tokenKey), token);
            // The file gets the store's own port and the same token as the defaults, so that the
            // hooks match the service that is made later and installed() holds.
            ASSERT_TRUE(ClaudeCodeHookSettings::writeHookSettings(
                settings, ClaudeCodeHookSettings::endpointURL(DockStore::claudeCodeHookPort), token, true));
        }
        DockStore& store = world.makeStore();
        store.start();
        // Asked through hasCreated(), because claudeCode() would make the very service whose
        // absence is checked.
        EXPECT_FALSE(store.hasCreated("claudeCode"));
        // The hook check waits for its own delay after start; the extra 0.1 puts the clock safely
        // past it.
        world.scheduler.advance(DockStore::claudeCodeHookCheckDelay + 0.1);
        EXPECT_EQ(store.hasCreated("claudeCode"), installed);
        if (installed) {
            EXPECT_TRUE(store.claudeCode().isServing());
            EXPECT_TRUE(store.claudeCode().installed());
        }

        // Suspending, resuming and stopping all deal with the services. They must ask which ones
        // exist and not go through the accessors, each of which would make one.
        store.setSuspended(true);
        store.setSuspended(false);
        store.stop();
        for (const char* service :
             {"xcode", "meetings", "calculator", "chatGPT", "jwLibrary", "editorProjects", "windows"})
            EXPECT_FALSE(store.hasCreated(service)) << service;
        EXPECT_EQ(store.hasCreated("claudeCode"), installed);
    }

    // Made later (the settings page opens) while the dock runs: it is started at once.
    QFile::remove(settings);
    DockStore& store = world.makeStore();
    store.start();
    // No time is advanced here: the accessor both makes and starts the service, since the store is
    // already running.
    EXPECT_TRUE(store.claudeCode().isServing());
    EXPECT_EQ(store.claudeCode().serverStarts(), 1);
}

TEST_F(DockStoreLifecycleTest, LockedAtLaunchStartsNothingUntilUnlocked)
{
    DockStore& store = world.makeStore();
    store.setSuspended(true);
    store.start();
    EXPECT_FALSE(store.trash().isStarted());
    // The && matters: when the service has not been made, the right side is skipped, and so the
    // check does not make it.
    EXPECT_FALSE(store.hasCreated("claudeCode") && store.claudeCode().isServing());
    store.setSuspended(false);
    EXPECT_TRUE(store.trash().isStarted());
    // The accessor may make the service only now; it serves at once because the store has been
    // started and is no longer suspended.
    EXPECT_TRUE(store.claudeCode().isServing());

    // Before start, clearing the flag only clears it.
    DockStore& fresh = world.makeStore();
    // The last makeStore() destroyed the store that the first reference names, so only this one
    // may be used from here on.
    fresh.setSuspended(true);
    fresh.setSuspended(false);
    EXPECT_FALSE(fresh.trash().isStarted());
}

TEST_F(DockStoreLifecycleTest, TerminationGivesTheSystemDockBackAsTheUserWants)
{
    DockStore& store = world.makeStore();
    store.start();
    DockPreferences preferences = store.preferences();
    // Set against restoring, so the value checked at the end shows that the preference was passed
    // on at exit.
    preferences.restoreSystemDockOnExit = false;
    store.setPreferences(preferences);

    bool done = false;
    store.prepareForTermination([&] { done = true; });
    // Gives the steps ample time. The empty timeout list then shows that they finished by
    // themselves and were not cut off by the clock.
    world.scheduler.advance(DockStore::terminationStepTimeout * 3);
    EXPECT_TRUE(done);
    EXPECT_TRUE(store.terminationTimedOut().isEmpty()) << store.terminationTimedOut().join(", ").toStdString();
    EXPECT_EQ(store.systemDock().finishedWithRestore(), false);
    // Exactly one flush: the clipboard history must be written before the process ends, and not
    // twice.
    EXPECT_EQ(store.clipboard().flushCount(), 1);
    EXPECT_FALSE(store.trash().isStarted());
}

// Steps run one after another and each reports its end through the function it is given. One that
// never reports is given up after the timeout, so that the rest still run and quitting is not
// blocked.
TEST(DockStoreTerminationTest, AStepThatHangsIsLoggedAndLeftBehind)
{
    ManualScheduler scheduler;
    QObject owner;
    DockStoreTermination termination(scheduler, &owner, DockStore::terminationStepTimeout);
    QStringList ran;
    // Keeps the hanging step's finish function beyond its time, so it can be called after the
    // queue has moved on.
    std::function<void()> lateFinish;
    termination.add(QStringLiteral("quick"), [&](std::function<void()> finished) {
        ran.append(QStringLiteral("quick"));
        finished();
    });
    termination.add(QStringLiteral("hangs"), [&](std::function<void()> finished) {
        ran.append(QStringLiteral("hangs"));
        lateFinish = finished;
    });
    termination.add(QStringLiteral("last"), [&](std::function<void()> finished) {
        ran.append(QStringLiteral("last"));
        // This step ends by a timer, which shows that a slow step within its timeout is waited for
        // and not reported.
        scheduler.after(&owner, 1.0, finished);
    });
    int done = 0;
    termination.run([&] { ++done; });

    // The quick step ends at 0 and the hanging one begins there. At 2.9 seconds the queue is not
    // done; by 3.1 the hanging step has been given up and the last one has run. Its timer of one
    // second is then over by 4.1, where the callback must have come.
    scheduler.advance(2.9);
    EXPECT_EQ(done, 0);
    scheduler.advance(0.2);
    EXPECT_EQ(ran, (QStringList{"quick", "hangs", "last"}));
    EXPECT_EQ(termination.timedOut(), QStringList{QStringLiteral("hangs")});
    // A stale finish must not be taken for the end of the step now running, and must not take its
    // own step off the timed-out list.
    lateFinish(); // too late: changes nothing
    scheduler.advance(1.0);
    EXPECT_EQ(done, 1);
    // Leaves room for any leftover timeout timer, which must not report the end a second time.
    scheduler.advance(10.0);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(termination.timedOut(), QStringList{QStringLiteral("hangs")});
}

// The tiles' icons are decoded again when a sharper screen comes (and back
// when it goes), at the size that screen draws them.
TEST_F(DockStoreLifecycleTest, IconsFollowTheSharpestScreen)
{
    double scale = 1;
    // The function reads the variable through a reference, so a later change of scale reaches the
    // store without another makeStore().
    world.displayScale = [&scale] { return scale; };
    DockStore& store = world.makeStore();
    store.start();
    // Looks the tile up again at each call, because a rebuild replaces the applications. It
    // returns 0 if Notes is missing, which fails the comparison.
    const auto iconSide = [&store] {
        for (const DockApplication& application : store.applications())
            if (application.bundleIdentifier == QStringLiteral("com.apple.Notes"))
                return application.icon.width();
        return 0;
    };
    // Icon size 60 magnified 1.4 times: 84 pixels, then 168.
    const int expected = DockStore::iconRenderSizeFor(store.preferences().iconSize,
                                                      store.preferences().magnification
                                                          ? store.preferences().magnificationScale
                                                          : 1.0,
                                                      1);
    // The result is a power of two: 84 drawn pixels ask for 128 and 168 for 256, so doubling the
    // scale doubles it. The world's constructor left 256 here, so the smaller value comes from the
    // store.
    EXPECT_EQ(applicationIconRenderSize.load(), expected);
    EXPECT_EQ(iconSide(), expected);
    scale = 2;
    // The store learns of the new scale through this call; changing the variable alone does
    // nothing. The icons are checked with no time advanced, so they must be replaced before it
    // returns.
    store.displayScaleChanged();
    EXPECT_EQ(applicationIconRenderSize.load(), 2 * expected);
    EXPECT_EQ(iconSide(), 2 * expected);
    scale = 1;
    store.displayScaleChanged();
    EXPECT_EQ(iconSide(), expected);
}

TEST_F(DockStoreLifecycleTest, PreferenceReactionDoesOnlyWhatChanged)
{
    DockStore& store = world.makeStore();
    store.start();
    world.persistence.saves.clear();
    const int rebuilds = world.workspace.refreshes;
    // Baselines are read after start(), which has saves, rebuilds and synchronisations of its own.
    const int syncs = store.systemDock().requestCount();

    store.setPreferences(store.preferences()); // equal: nothing
    EXPECT_EQ(world.persistence.saves.value("preferences"), 0);

    DockPreferences preferences = store.preferences();
    preferences.hiddenCalendarIDs = {QStringLiteral("work")};
    store.setPreferences(preferences);
    EXPECT_EQ(world.persistence.saves.value("preferences"), 1);
    EXPECT_EQ(store.calendar().hiddenCalendarIDs(), QSet<QString>{QStringLiteral("work")});
    // A change of hidden calendars is saved and handed to the calendar service, but neither the
    // tiles nor the system Dock depend on it.
    EXPECT_EQ(world.workspace.refreshes, rebuilds);
    EXPECT_EQ(store.systemDock().requestCount(), syncs);

    // One synchronisation for two changes. Hiding fails in this world (it has
    // no System Events): the message shows, the preference goes back off, and
    // the system Dock is given back.
    preferences.position = DockPosition::left;
    preferences.hideSystemDock = true;
    preferences.displayPositions = {{QStringLiteral("D2"), DockPosition::bottom}};
    store.setPreferences(preferences);
    EXPECT_EQ(store.errorMessage(), QStringLiteral("Can't get application \"System Events\"."));
    EXPECT_FALSE(store.preferences().hideSystemDock);
    EXPECT_FALSE(world.defaultsPersistence.loadPreferences().hideSystemDock);
    // One request for the combined change, and one more to give the system Dock back after hiding
    // failed.
    EXPECT_EQ(store.systemDock().requestCount(), syncs + 2);
    // The edges are gathered from the main position and from each display's own: left, plus bottom
    // for D2.
    EXPECT_EQ(*store.systemDock().lastRequest(),
              (SystemDockVisibilityService::Request{false, QSet<QString>{"left", "bottom"}}));
    // Read back because the store switched hiding off again. Going on with the old copy would ask
    // for hiding once more in every later call.
    preferences = store.preferences();

    struct Case {
        double iconSize;
        double scale;
        int renderSize;
    };
    // No display scale was set, so 2 applies: 60 x 1.4 x 2 = 168 gives 256, 96 x 1.4 x 2 = 268.8
    // gives 512, and 64 x 2 x 2 is exactly 256 and is not rounded further.
    for (const Case& c : {Case{60, 1.4, 256}, Case{96, 1.4, 512}, Case{64, 2.0, 256}}) {
        preferences.iconSize = c.iconSize;
        preferences.magnificationScale = c.scale;
        store.setPreferences(preferences);
        EXPECT_EQ(applicationIconRenderSize.load(), c.renderSize) << c.iconSize;
    }
    // Icons are decoded no larger than drawn: the magnified side at the
    // display scale, as the power of two the tiles cut their faces from.
    struct Drawn {
        double iconSize, magnification, displayScale;
        int renderSize;
    };
    // The edge cases: a side of 16 still gets 64, 128 doubled twice gives exactly 512, and a
    // magnification below 1 with a display scale of 0 gives 64, not an empty icon.
    for (const Drawn& d : {Drawn{60, 1.4, 1, 128}, Drawn{60, 1.0, 1, 64}, Drawn{64, 2.0, 1, 128},
                           Drawn{60, 1.4, 2, 256}, Drawn{16, 1.0, 1, 64}, Drawn{128, 2.0, 2, 512},
                           Drawn{60, 0.5, 0, 64}})
        EXPECT_EQ(DockStore::iconRenderSizeFor(d.iconSize, d.magnification, d.displayScale), d.renderSize)
            << d.iconSize << " x" << d.magnification << " @" << d.displayScale;

    // While suspended: saved at once, synchronised on resumption.
    store.setSuspended(true);
    // Read after suspending, so a request made by the suspension itself would not be mistaken for
    // one made by the new position.
    const int requests = store.systemDock().requestCount();
    world.persistence.saves.clear();
    preferences.position = DockPosition::right;
    store.setPreferences(preferences);
    EXPECT_EQ(world.persistence.saves.value("preferences"), 1);
    EXPECT_EQ(store.systemDock().requestCount(), requests);
    store.setSuspended(false);
    // The copy still carries bottom for D2, so the request made on resumption names that edge
    // along with the new one.
    EXPECT_EQ(store.systemDock().lastRequest()->edges, (QSet<QString>{"right", "bottom"}));
}

} // namespace
} // namespace morvick
