/*
 * Drives the store's application tiles through a simulated desktop: how pinned, running and recent
 * applications merge, and what launching and quitting do to them. Tests that need pins or saved
 * lists write them before makeStore(), and those about workspace events also call start(). Time
 * stands still until a test moves world.scheduler, so deferred work can be caught both before and
 * after it runs. The counters of world.workspace tell how many rebuilds and launches took place,
 * mostly measured against a value read just before.
 */
#include "dock/model/DockStoreTestWorld.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

namespace morvick {
namespace {

using test::DockStoreTestWorld;

TEST(StoredOrderTest, PlacesUnknownItemsAfterTheirPredecessor)
{
    struct Case {
        QStringList items, order, expected;
    };
    const auto L = [](std::initializer_list<const char*> ids) {
        QStringList list;
        for (const char* id : ids)
            list.append(QString::fromLatin1(id));
        return list;
    };
    // Stored ids come in stored order, and an unknown one goes behind the item it follows in the
    // first list. With a, b, c and the order b, a, the unknown c follows b, which gives b, c, a.
    // In the second case c has no predecessor and goes to the front. A stored id that matches no
    // item, such as "gone", is passed over.
    const Case applyCases[] = {
        {L({"a", "b", "c"}), L({"b", "a"}), L({"b", "c", "a"})},
        {L({"c", "a", "b"}), L({"b", "a"}), L({"c", "b", "a"})},
        {L({"a", "b"}), L({}), L({"a", "b"})},
        {L({"a", "b", "x", "y"}), L({"b", "gone", "a"}), L({"b", "x", "y", "a"})},
        {L({"a", "b"}), L({"b", "a", "b"}), L({"b", "a"})}, // a repeated stored id counts once
    };
    for (const Case& c : applyCases)
        EXPECT_EQ(applyStoredOrder(c.items, c.order), c.expected) << c.items.join(',').toStdString();

    // The first list sets the order. The id b, known only to the second, is put behind a, its
    // predecessor there, so it is not lost when the first list lacks it.
    EXPECT_EQ(mergeStoredOrder(L({"a", "c"}), L({"a", "b", "c"})), L({"a", "b", "c"}));
    EXPECT_EQ(mergeStoredOrder(L({"c", "a"}), L({"a", "b", "c"})), L({"c", "a", "b"}));
}

// Installs five applications for each test but makes no store, so that a test can first lay down
// pins, saved lists and running applications for the store to start from.
class DockStoreApplicationsTest : public ::testing::Test {
protected:
    DockStoreApplicationsTest()
    {
        notes = world.install(QStringLiteral("com.apple.Notes"), QStringLiteral("Notes"));
        mail = world.install(QStringLiteral("com.apple.mail"), QStringLiteral("Mail"));
        safari = world.install(QStringLiteral("com.apple.Safari"), QStringLiteral("Safari"));
        xcode = world.install(QStringLiteral("com.apple.dt.Xcode"), QStringLiteral("Xcode"));
        // The last argument makes this one an accessory application, which gets no tile and never
        // becomes recent.
        helper = world.install(QStringLiteral("com.example.helper"), QStringLiteral("Helper"), true);
    }
    // Call this after makeStore(), as it reads and writes through world.store. It changes a copy
    // of the current preferences, so the other settings keep their values.
    void showRecent(bool running, bool recent)
    {
        DockPreferences preferences = world.store->preferences();
        preferences.showRunningApps = running;
        preferences.showRecentApps = recent;
        world.store->setPreferences(preferences);
    }

    DockStoreTestWorld world;
    QUrl notes, mail, safari, xcode, helper;
};

TEST_F(DockStoreApplicationsTest, MergesPinnedRunningAndRecentApplications)
{
    const QUrl spacer(QStringLiteral("morvick-spacer://small/S1"));
    // Mail pinned twice: once through a link to the same bundle.
    const QString link = world.desktop.rootFolder() + QStringLiteral("/Links/Mail.app");
    QDir().mkpath(world.desktop.rootFolder() + QStringLiteral("/Links"));
    QFile::link(mail.toLocalFile(), link);
    world.pin({notes, spacer, mail, QUrl::fromLocalFile(link)});
    // Only Mail and Notes have a stored place. The spacer has none, so its position has to come
    // from the pinned list.
    world.defaultsPersistence.saveApplicationOrder({QStringLiteral("com.apple.mail"), QStringLiteral("com.apple.Notes")});
    world.defaultsPersistence.saveRecentApplications({safari, xcode});
    world.desktop.launch(QStringLiteral("com.apple.mail"));
    world.desktop.launch(QStringLiteral("com.apple.Safari"));
    world.desktop.launch(QStringLiteral("com.example.helper"));

    DockStore& store = world.makeStore();
    showRecent(true, true);

    // Pinned in stored order (the spacer after its predecessor Notes), then
    // running Safari (also recent, so not in the recent part), then recent Xcode;
    // the helper never shows.
    EXPECT_EQ(world.ids(), (QStringList{QStringLiteral("com.apple.mail"), QStringLiteral("com.apple.Notes"),
                                        spacer.toString(), QStringLiteral("com.apple.Safari"),
                                        QStringLiteral("com.apple.dt.Xcode")}));
    EXPECT_EQ(store.recentCount(), 1);
    EXPECT_TRUE(world.application(QStringLiteral("com.apple.mail")).isRunning);
    EXPECT_TRUE(world.application(QStringLiteral("com.apple.mail")).isPinned);
    EXPECT_FALSE(world.application(QStringLiteral("com.apple.Safari")).isPinned);

    // With both parts switched off Safari and Xcode go, while Mail stays although it is running,
    // because it is pinned too.
    showRecent(false, false);
    EXPECT_EQ(world.ids(), (QStringList{QStringLiteral("com.apple.mail"), QStringLiteral("com.apple.Notes"),
                                        spacer.toString()}));
    EXPECT_EQ(store.recentCount(), 0);
    EXPECT_EQ(store.itemCount(), 3 + 1); // the clipboard entry counts while not paused
}

TEST_F(DockStoreApplicationsTest, UnchangedRebuildPublishesNothing)
{
    world.pin({notes});
    DockStore& store = world.makeStore();
    int changes = 0;
    // Connected only after makeStore(), so that changes published while the store is built are not
    // counted.
    QObject::connect(&store, &Observable::changed, [&] { ++changes; });
    store.refreshApplications();
    EXPECT_EQ(changes, 0);
}

TEST_F(DockStoreApplicationsTest, WorkspaceEventsFoldIntoOneDeferredRebuild)
{
    world.pin({notes});
    DockStore& store = world.makeStore();
    store.start();
    // Read after start(), which leaves the refreshes of starting up out of the count.
    const int before = world.workspace.refreshes;

    world.desktop.launch(QStringLiteral("com.apple.mail"));
    world.scheduler.advance(0.010);
    world.desktop.launch(QStringLiteral("com.apple.Safari"));
    world.scheduler.advance(0.025);
    EXPECT_EQ(world.workspace.refreshes, before);
    world.scheduler.advance(0.010); // 45 ms after the first event
    // The delay runs from the first event and is not restarted by the second. At this point the
    // second event is only 35 ms old, an age at which the first had not yet brought a rebuild.
    // Restarting the delay would let a steady stream of events put the rebuild off again and
    // again.
    EXPECT_EQ(world.workspace.refreshes, before + 1);
    world.scheduler.advance(1.0);
    EXPECT_EQ(world.workspace.refreshes, before + 1);
    // Pinned Notes, and Mail and Safari because they are running.
    EXPECT_EQ(world.ids().size(), 3);

    // A direct rebuild overtakes the deferred one.
    world.desktop.launch(QStringLiteral("com.apple.dt.Xcode"));
    world.scheduler.advance(0.020);
    // At 20 ms the deferred rebuild is still waiting. The direct one has to cancel it: the total
    // grows by one to before + 2, where a surviving deferred rebuild would make it before + 3.
    store.refreshApplications();
    world.scheduler.advance(1.0);
    EXPECT_EQ(world.workspace.refreshes, before + 2);
}

TEST_F(DockStoreApplicationsTest, QuitApplicationsBecomeRecentUnlessPinnedOrNoApplication)
{
    world.pin({notes});
    DockStore& store = world.makeStore();
    showRecent(true, true);
    store.start();
    const QUrl tools = world.install(QStringLiteral("com.example.tools"), QStringLiteral("Tools"));
    // The 0.1 s after each quit is longer than the delay of the deferred rebuild, so the next
    // check sees the finished result.
    const auto quit = [&](const QString& id) {
        world.desktop.terminate(world.desktop.applicationByBundleId(id)->info.pid);
        world.scheduler.advance(0.1);
    };
    for (const char* id : {"com.apple.Notes", "com.apple.mail", "com.apple.Safari", "com.apple.dt.Xcode",
                           "com.example.tools", "com.example.helper"})
        world.desktop.launch(QString::fromLatin1(id));
    world.scheduler.advance(0.1);

    quit(QStringLiteral("com.apple.Notes")); // pinned
    quit(QStringLiteral("com.example.helper")); // accessory
    EXPECT_TRUE(store.recentURLs().isEmpty());

    quit(QStringLiteral("com.apple.mail"));
    quit(QStringLiteral("com.apple.Safari"));
    quit(QStringLiteral("com.apple.dt.Xcode"));
    quit(QStringLiteral("com.example.tools"));
    // Newest first and three at most: four applications quit after one another, so Mail, the
    // oldest, has dropped out.
    EXPECT_EQ(store.recentURLs(), (QList<QUrl>{tools, xcode, safari}));
    // The list is saved as it changes, without a separate call.
    EXPECT_EQ(world.defaultsPersistence.loadRecentApplications(), store.recentURLs());
    EXPECT_EQ(store.recentCount(), 3);
    // The recent part ends the row in the order of the list, so its oldest entry is the last tile.
    EXPECT_EQ(world.ids().last(), QStringLiteral("com.apple.Safari"));

    // Running again: listed in the running part, not twice.
    world.desktop.launch(QStringLiteral("com.apple.Safari"));
    world.scheduler.advance(0.1);
    // recentCount() counts the recent tiles shown, not the entries remembered. Safari leaves the
    // count while it runs but keeps its place in recentURLs(), as the last check of this test
    // shows.
    EXPECT_EQ(store.recentCount(), 2);
    EXPECT_EQ(world.ids().count(QStringLiteral("com.apple.Safari")), 1);

    // Pinning a recent application takes it out of the recent list.
    store.addApplications({xcode});
    EXPECT_EQ(store.recentURLs(), (QList<QUrl>{tools, safari}));
}

TEST_F(DockStoreApplicationsTest, RecentBundlesWithATrailingSlashCountAndLinksToNothingAreGone)
{
    DockStore& store = world.makeStore();
    showRecent(true, true);
    // As a bundle URL often comes: a folder URL with its trailing slash.
    const QUrl withSlash = QUrl::fromLocalFile(mail.toLocalFile() + "/");
    store.noteRecentApplication(withSlash);
    // The URL is kept exactly as it was given, slash included.
    EXPECT_EQ(store.recentURLs(), QList<QUrl> { withSlash });

    const QString link = world.desktop.rootFolder() + "/Linked Safari.app";
    ASSERT_TRUE(QFile::link(safari.toLocalFile(), link));
    store.noteRecentApplication(QUrl::fromLocalFile(link));
    ASSERT_EQ(store.recentURLs().size(), 2);
    // The bundle goes; the link stays behind, pointing at nothing.
    world.desktop.removeApplication(QStringLiteral("com.apple.Safari"));
    // The link is still an entry in its folder, so looking for the entry alone would find
    // something. Whether the application exists has to be decided by the link's target.
    ASSERT_TRUE(QFileInfo(link).isSymLink());
    store.refreshApplications();
    EXPECT_EQ(store.recentURLs(), QList<QUrl> { withSlash });
    // Entries dropped during a rebuild also leave the saved list, so they do not return at the
    // next start.
    EXPECT_EQ(world.defaultsPersistence.loadRecentApplications(), store.recentURLs());
}

TEST_F(DockStoreApplicationsTest, LaunchGuardsAgainstDoubleClicksAndReportsFailures)
{
    world.pin({notes});
    DockStore& store = world.makeStore();
    int activations = 0;
    store.willActivateExternalItem = [&] { ++activations; };
    const DockApplication tile = world.application(QStringLiteral("com.apple.Notes"));

    // The launch is started but its completion is kept in heldLaunch. The tile therefore stays
    // among the opening ones until the test reports the outcome.
    world.workspace.holdLaunches = true;
    store.launchApplication(tile);
    // Ignored, because the first call has already marked the tile as opening. Both come before
    // runDue(), so the mark must be set by the call itself and not by the task that launches.
    store.launchApplication(tile);
    world.scheduler.runDue();
    EXPECT_EQ(world.workspace.launched.size(), 1);
    EXPECT_EQ(activations, 1);
    EXPECT_TRUE(store.openingApplications().contains(tile.id));
    // An empty Status reports success. Failure has to clear the mark just as well, or the tile
    // could not be launched a second time.
    world.workspace.heldLaunch(Status{});
    EXPECT_TRUE(store.openingApplications().isEmpty());

    world.workspace.holdLaunches = false;
    world.workspace.launchFailure = Error{QStringLiteral("Morvick.Workspace"), 5, QStringLiteral("The app is damaged.")};
    store.launchApplication(tile);
    world.scheduler.runDue();
    // The message names the application first and then gives the cause as the workspace worded it.
    EXPECT_EQ(store.errorMessage(), QStringLiteral("Could not open Notes: The app is damaged."));
    EXPECT_TRUE(store.openingApplications().isEmpty());

    // Locked screen: nothing, before the task or when it starts.
    world.gate.setSuspended(true);
    store.launchApplication(tile);
    EXPECT_TRUE(store.openingApplications().isEmpty());
    world.gate.setSuspended(false);
    store.launchApplication(tile);
    // Here the launch is accepted and the lock comes before its task runs. The task must check
    // again and also take back the opening mark, which would otherwise block later launches of
    // this tile.
    world.gate.setSuspended(true);
    world.scheduler.runDue();
    EXPECT_TRUE(store.openingApplications().isEmpty());
    // The held launch and the failed one; neither attempt around the lock reached the workspace.
    EXPECT_EQ(world.workspace.launched.size(), 2);

    world.workspace.activationFailure =
        Error{QStringLiteral("Morvick.Workspace"), 2, QStringLiteral("The app could not be activated. Try again.")};
    // Activation reports its failure within the call, with no task to run first, and shows the
    // workspace's text without a prefix.
    store.activateApplication(tile);
    EXPECT_EQ(store.errorMessage(), QStringLiteral("The app could not be activated. Try again."));
}

TEST_F(DockStoreApplicationsTest, AQuitRefusedLaterIsToldLikeOneRefusedAtOnce)
{
    DockStore& store = world.makeStore();
    store.start();
    RunningApplicationInfo kept;
    kept.pid = 4242;
    kept.localizedName = QStringLiteral("Notes");
    // Emitted by hand, as such a refusal arrives on its own, long after the call that asked for
    // the quit has returned.
    emit world.platform.workspace().didRefuseQuit(kept);
    EXPECT_EQ(store.errorMessage(), WorkspaceService::quitRefusedMessage());

    // Nobody sees it while the desktop is locked.
    store.setErrorMessage(std::nullopt);
    world.gate.setSuspended(true);
    emit world.platform.workspace().didRefuseQuit(kept);
    EXPECT_FALSE(store.errorMessage());
}

TEST_F(DockStoreApplicationsTest, ALanguageOrIconThemeSwitchBuildsTheTilesWithTheirNamesAndIconsReadAnew)
{
    world.pin({notes});
    DockStore& store = world.makeStore();
    store.start();
    // Runs whatever start() left due, so that it cannot be mistaken for work caused by the event.
    world.scheduler.runDue();
    for (const QEvent::Type type : {QEvent::LanguageChange, QEvent::ThemeChange}) {
        SCOPED_TRACE(int(type));
        const int resets = world.workspace.metadataResets, refreshes = world.workspace.refreshes;
        QEvent change(type);
        // sendEvent() delivers before it returns. Counts that have not moved right afterwards thus
        // prove that the work was put off.
        QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
        // Once the switch has run to its end.
        EXPECT_EQ(world.workspace.metadataResets, resets);
        world.scheduler.runDue();
        EXPECT_EQ(world.workspace.metadataResets, resets + 1);
        EXPECT_EQ(world.workspace.refreshes, refreshes + 1);
    }
}

TEST_F(DockStoreApplicationsTest, QuitRefreshLooksAgainUntilTheApplicationIsGone)
{
    world.pin({notes});
    world.desktop.launch(QStringLiteral("com.apple.Notes"));
    DockStore& store = world.makeStore();
    const DockApplication tile = world.application(QStringLiteral("com.apple.Notes"));
    ASSERT_TRUE(tile.isRunning);

    // Stays open: rebuilds at 150, 500, 1250 and 2750 ms, then gives up.
    int base = world.workspace.refreshes;
    store.refreshAfterQuit(tile);
    QList<int> rebuildsAt;
    // Steps of 10 ms note when each rebuild happens, and the run to 4000 ms leaves room to see
    // that none follows the fourth.
    for (int ms = 10; ms <= 4000; ms += 10) {
        const int before = world.workspace.refreshes;
        world.scheduler.advance(0.010);
        if (world.workspace.refreshes != before)
            rebuildsAt.append(ms);
    }
    // The waits between the looks grow: 150, 350, 750 and 1500 ms.
    EXPECT_EQ(rebuildsAt, (QList<int>{150, 500, 1250, 2750}));
    EXPECT_FALSE(store.hasQuitRefresh(tile.id));

    // A second quit replaces the first; closing at once ends after one look.
    store.refreshAfterQuit(tile);
    // At 200 ms the first refresh has done its look at 150 ms and would be due again at 500 ms.
    world.scheduler.advance(0.2);
    store.refreshAfterQuit(tile);
    world.desktop.terminate(world.desktop.applicationByBundleId(QStringLiteral("com.apple.Notes"))->info.pid);
    base = world.workspace.refreshes;
    world.scheduler.advance(5.0);
    // The one rebuild is the second refresh's look at 150 ms, which finds the application gone and
    // stops. Had the first refresh survived, its next look would have been counted as well.
    EXPECT_EQ(world.workspace.refreshes - base, 1);
    EXPECT_FALSE(store.hasQuitRefresh(tile.id));
}

} // namespace
} // namespace morvick
