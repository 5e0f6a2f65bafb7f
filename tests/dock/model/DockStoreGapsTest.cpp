/*
 * Covers the settings kept for a single dock item, the import of the system Dock, and file
 * operations that fail. Tests read a value from the store, read it again from persistence, and
 * count the saves of each kind, so a change that is merely held in memory differs from a stored
 * one. Failures come from a named pipe on disk or from faults armed on the simulated desktop.
 * Queued work runs when the test calls runDue(), which lets a test look at the state before and
 * after it.
 */
#include "dock/model/DockStoreTestWorld.h"

#include "dock/model/SystemDockSnapshot.h"
#include "integrations/files/FinderFolders.h"
#include "platform/sim/SimFaults.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace morvick {
namespace {

// The constructor pins Notes but builds no store, so each test must call world.makeStore() before
// it uses store(). This lets a test persist preferences first, as the import test does.
class DockStoreGapsTest : public ::testing::Test {
protected:
    DockStoreGapsTest()
    {
        notes = world.install(QStringLiteral("com.example.notes"), QStringLiteral("Notes"));
        editor = world.install(QStringLiteral("com.example.editor"), QStringLiteral("Editor"));
        world.pin({notes});
    }
    DockStore& store() { return *world.store; }
    DockApplication tile() const { return world.application(QStringLiteral("com.example.notes")); }
    int configurationSaves() const { return world.persistence.saves.value("configurations"); }
    // Reads the persisted configuration, not the one in the store. An item without an entry yields
    // a default configuration, so a missing entry has to be tested with contains() instead.
    DockItemConfiguration saved()
    {
        return world.defaultsPersistence.loadItemConfigurations().value(QStringLiteral("com.example.notes"));
    }
    // The trailing slash matters: the store returns folders in this form, and a QUrl without the
    // slash would not compare equal.
    QUrl folderURL(const QString& relativePath) const
    {
        return QUrl::fromLocalFile(world.desktop.homeFolder() + QLatin1Char('/') + relativePath + QLatin1Char('/'));
    }

    test::DockStoreTestWorld world;
    QUrl notes, editor;
};

TEST_F(DockStoreGapsTest, NotesAreDraftedThenSavedOnceAndKeepTheOtherSettings)
{
    world.makeStore();
    QSignalSpy changed(&store(), &Observable::changed);

    // With false the text is merely a draft: the item already shows it as its note, but nothing is
    // written.
    store().setNote(tile(), QStringLiteral("draft"), false);
    EXPECT_EQ(store().noteDrafts().value(tile().id), QStringLiteral("draft"));
    EXPECT_EQ(store().itemConfiguration(tile()).note, QStringLiteral("draft"));
    EXPECT_EQ(configurationSaves(), 0);
    EXPECT_FALSE(world.defaultsPersistence.loadItemConfigurations().contains(tile().id));

    store().setNote(tile(), QStringLiteral("final"), true);
    EXPECT_EQ(configurationSaves(), 1);
    EXPECT_EQ(saved().note, QStringLiteral("final"));
    EXPECT_EQ(saved().keepActiveWhenClosed, true); // the effective default is stored with it

    // Saving the stored text again must neither write nor notify, so the number of signals is
    // remembered first.
    const qsizetype notified = changed.count();
    store().setNote(tile(), QStringLiteral("final"), true);
    EXPECT_EQ(configurationSaves(), 1);
    EXPECT_EQ(changed.count(), notified);

    // A later setting writes the whole item back: the note survives it.
    store().setSettingsActions(tile(), {SystemSettingsAction::sound});
    EXPECT_EQ(saved().note, QStringLiteral("final"));
    EXPECT_EQ(saved().settingsActions, QList<SystemSettingsAction>{SystemSettingsAction::sound});
}

// A draft already appears as the item's note, so comparing the new text with itemConfiguration()
// would find no change and the text would never be stored. The save has to happen although the
// visible note stays the same.
TEST_F(DockStoreGapsTest, ADraftIsCommittedBySavingTheSameText)
{
    world.makeStore();
    store().setNote(tile(), QStringLiteral("typed"), false);
    ASSERT_EQ(configurationSaves(), 0);

    store().setNote(tile(), QStringLiteral("typed"), true);
    EXPECT_EQ(configurationSaves(), 1);
    EXPECT_EQ(world.defaultsPersistence.loadItemConfigurations().value(tile().id).note, QStringLiteral("typed"));

    // The draft is now stored, so the same call that saved a moment ago has nothing left to write.
    store().setNote(tile(), QStringLiteral("typed"), true);
    EXPECT_EQ(configurationSaves(), 1);
}

TEST_F(DockStoreGapsTest, FinderFoldersAreNormalizedAndTheDefaultListIsNotStored)
{
    world.makeStore();
    // An item without a list of its own shows these folders, and this is also the list that the
    // later cases hand back to the store.
    const QList<QUrl> defaults = defaultFinderFolders(world.platform.files());
    ASSERT_EQ(store().finderFolders(tile()), defaults);

    const QUrl projects = folderURL(QStringLiteral("Projects"));
    const QUrl music = folderURL(QStringLiteral("Music"));
    const QList<QUrl> chosen{projects, music};
    // "listed" is what the item shows and "stored" is its own list, where nullopt means that it
    // follows the defaults. The cases run in order on one store, so each starts from the result of
    // the one before and the saves add up.
    struct Case {
        const char* what;
        QList<QUrl> given;
        QList<QUrl> listed;
        std::optional<QList<QUrl>> stored;
        int saves; // total after the step
    };
    // In the second case Projects comes without a slash, then with one, then a web link and Music.
    // The first two become the same folder and the link is dropped, which leaves Projects and
    // Music and costs one save. Going back to the defaults costs a second one, because the stored
    // list has to be removed.
    const Case cases[] = {
        {"only web links: ignored", {QUrl(QStringLiteral("https://example.com/"))}, defaults, std::nullopt, 0},
        {"duplicates and links dropped, paths as folders",
         {QUrl::fromLocalFile(world.desktop.homeFolder() + QStringLiteral("/Projects")), projects,
          QUrl(QStringLiteral("https://example.com/")), music},
         chosen, chosen, 1},
        {"the same list again: nothing saved", chosen, chosen, chosen, 1},
        {"the default list: the stored list goes", defaults, defaults, std::nullopt, 2},
        {"the default list again: nothing saved", defaults, defaults, std::nullopt, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().setFinderFolders(tile(), c.given);
        EXPECT_EQ(store().finderFolders(tile()), c.listed);
        EXPECT_EQ(store().itemConfiguration(tile()).finderFolders, c.stored);
        EXPECT_EQ(configurationSaves(), c.saves);
    }
    // The persisted configuration must have lost the list too, not just the one in the store.
    EXPECT_EQ(saved().finderFolders, std::nullopt);
}

TEST_F(DockStoreGapsTest, SettingsActionsAreFilteredAndSavedOnEveryWrite)
{
    world.makeStore();
    using A = SystemSettingsAction;
    struct Case {
        QList<A> given;
        QList<A> kept;
    };
    // Actions keep the order in which they are given, and a repeated one counts once: displays,
    // sound, wifi, sound, bluetooth becomes sound, wifi, bluetooth. If nothing usable remains, as
    // with battery and privacy or an empty list, the defaults take over.
    const Case cases[] = {
        {{A::displays, A::sound, A::wifi, A::sound, A::bluetooth}, {A::sound, A::wifi, A::bluetooth}},
        {{A::battery, A::privacy}, DockItemConfiguration::defaultSettingsActions()},
        {{}, DockItemConfiguration::defaultSettingsActions()},
        {{A::bluetooth}, {A::bluetooth}},
        {{A::bluetooth}, {A::bluetooth}}, // no comparison: saved again
    };
    int expectedSaves = 0;
    for (const Case& c : cases) {
        store().setSettingsActions(tile(), c.given);
        // Each write counts as a save, even one with an unchanged list, unlike notes and Finder
        // folders, where an unchanged value is skipped.
        ++expectedSaves;
        EXPECT_EQ(store().itemConfiguration(tile()).settingsActions, c.kept);
        EXPECT_EQ(saved().settingsActions, c.kept);
        EXPECT_EQ(configurationSaves(), expectedSaves);
    }
}

TEST_F(DockStoreGapsTest, SystemDockImportReplacesItemsAndKeepsTheUsersOwnChoices)
{
    // The first four are expected to outlive the import. The status HUD is switched off as a
    // counterexample that the import must overwrite.
    DockPreferences mine;
    mine.hideSystemDock = true;
    mine.restoreSystemDockOnExit = false;
    mine.animationsEnabled = false;
    mine.musicProgressStyle = MusicProgressStyle::white;
    mine.showStatusHUD = false;
    // Preferences have to be persisted before the store is built, since it reads them at that
    // point.
    world.defaultsPersistence.savePreferences(mine);
    world.makeStore();
    ASSERT_EQ(store().preferences(), mine);
    // The edge stays: moving it would also re-hide the system Dock, which
    // the simulated desktop refuses.
    world.persistence.saves.clear();

    const QString documents = world.file(QStringLiteral("Documents/keep.txt")).section('/', 0, -2);
    const QString report = world.file(QStringLiteral("Report.txt"));
    SystemDockSnapshot snapshot;
    snapshot.preferences.iconSize = 48;
    snapshot.preferences.magnification = false;
    snapshot.preferences.autoHide = true;
    // Notes was the only pinned application; the new list puts Editor ahead of it, which shows
    // that both the items and their order come from the snapshot.
    snapshot.pinnedURLs = {editor, notes};
    snapshot.shortcutURLs = {QUrl::fromLocalFile(documents), QUrl::fromLocalFile(report)};

    store().applySystemDockSnapshot(snapshot);

    EXPECT_EQ(store().pinnedURLs(), snapshot.pinnedURLs);
    EXPECT_EQ(world.defaultsPersistence.loadPinnedApplications(), snapshot.pinnedURLs);
    EXPECT_EQ(world.ids(), (QStringList{QStringLiteral("com.example.editor"), QStringLiteral("com.example.notes")}));
    QStringList names;
    for (const DockShortcut& shortcut : store().shortcuts())
        names.append(shortcut.name);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Documents"), QStringLiteral("Report.txt")}));
    EXPECT_EQ(world.defaultsPersistence.loadShortcuts(), snapshot.shortcutURLs);

    // The system Dock's settings win, except the four it knows nothing about.
    DockPreferences expected = snapshot.preferences;
    expected.hideSystemDock = true;
    expected.restoreSystemDockOnExit = false;
    expected.animationsEnabled = false;
    expected.musicProgressStyle = MusicProgressStyle::white;
    EXPECT_EQ(store().preferences(), expected);
    EXPECT_TRUE(store().preferences().showStatusHUD); // not kept: the snapshot's default
    EXPECT_EQ(world.defaultsPersistence.loadPreferences(), expected);
    // The import writes each kind once, however many items it brings.
    EXPECT_EQ(world.persistence.saves.value("pinned"), 1);
    EXPECT_EQ(world.persistence.saves.value("shortcuts"), 1);
    EXPECT_EQ(world.persistence.saves.value("preferences"), 1);
    EXPECT_FALSE(store().errorMessage());
}

TEST_F(DockStoreGapsTest, AFailedFolderTransferIsReportedAndLeavesNothingBehind)
{
    world.makeStore();
    const QString inbox = world.file(QStringLiteral("Inbox/old.txt")).section('/', 0, -2);
    const QString bundle = world.file(QStringLiteral("Desktop/Bundle/a.txt")).section('/', 0, -2);
    // A pipe is neither file nor folder: copying the folder that holds it fails.
    const QString pipe = bundle + QStringLiteral("/pipe");
    // mkfifo() takes the path as bytes in the file system's encoding, hence encodeName(), and
    // returns 0 on success. Without the pipe the copy would succeed and the test would prove
    // nothing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QSignalSpy posted(&store(), &DockStore::folderContentsChanged);
    ASSERT_FALSE(store().errorMessage());

    // The result tells that the drop was accepted, not that the copy worked. The failure shows up
    // in errorMessage() instead.
    EXPECT_TRUE(store().dropFilesOnFolder({QUrl::fromLocalFile(bundle)}, QUrl::fromLocalFile(inbox),
                                          DockStore::dragOperationCopy));

    ASSERT_TRUE(store().errorMessage());
    EXPECT_TRUE(store().errorMessage()->contains(QStringLiteral("pipe")));
    EXPECT_TRUE(store().errorMessage()->endsWith(QStringLiteral("is not a file or folder.")));
    // Hidden entries are listed as well, so a partly copied Bundle or a hidden leftover would be
    // noticed.
    EXPECT_EQ(QDir(inbox).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("old.txt")});
    EXPECT_TRUE(QFileInfo::exists(bundle + QStringLiteral("/a.txt")));
    ASSERT_EQ(posted.count(), 1); // announced all the same
    EXPECT_EQ(posted.first().first().toUrl(), QUrl::fromLocalFile(inbox));
}

TEST_F(DockStoreGapsTest, DocumentsThatTheApplicationFailsToOpenSetTheError)
{
    world.makeStore();
    const QUrl document = QUrl::fromLocalFile(world.file(QStringLiteral("Report.txt")));
    const Error refusal{QStringLiteral("Sim.Workspace"), 7, QStringLiteral("The document could not be opened.")};
    // The fault lasts for one open: the first request uses it up, which is why it is armed again
    // below.
    world.desktop.faults().arm(QStringLiteral("workspace.open"), SimFault::fail(refusal, 1));

    EXPECT_TRUE(store().placeItems({document}, false, tile(), false));
    EXPECT_FALSE(store().errorMessage()); // the open waits for the next turn
    world.scheduler.runDue();
    EXPECT_EQ(store().errorMessage(), refusal.message);
    // The refused document must not be recorded as opened.
    EXPECT_TRUE(world.desktop.openedURLs().isEmpty());

    // A store gone before the answer comes is left alone.
    world.desktop.faults().arm(QStringLiteral("workspace.open"), SimFault::fail(refusal, 1));
    EXPECT_TRUE(store().placeItems({document}, false, tile(), false));
    // Destroys the store while the open is still queued. The queued work must notice this and do
    // nothing, or it would reach into an object that no longer exists. The fault that is still
    // armed afterwards shows that no open was requested.
    world.store.reset();
    world.scheduler.runDue();
    EXPECT_TRUE(world.desktop.faults().isArmed(QStringLiteral("workspace.open"))); // never asked
}

} // namespace
} // namespace morvick
