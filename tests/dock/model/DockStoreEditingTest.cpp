/*
 * Checks how the dock store's contents change when items are dropped, pinned, moved, foldered or
 * trashed. A test world supplies installed applications, files, a scheduler and persistence; a
 * test calls the store and then compares the order of applications, the shortcuts, the files on
 * disk and the recorded saves. Calling makeStore() again builds a store from what was persisted,
 * which stands for a restart. Work that the store hands to the scheduler takes effect only once
 * the test calls runDue().
 */
#include "dock/model/DockStoreTestWorld.h"

#include "integrations/files/FolderContentService.h"
#include "integrations/files/TrashService.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace morvick {
namespace {

// Starts each test with A, B and C pinned in that order and X and Y installed but unpinned, so a
// newly pinned item can be told from one that was already there.
class DockStoreEditingTest : public ::testing::Test {
protected:
    DockStoreEditingTest()
    {
        a = world.install(QStringLiteral("com.example.a"), QStringLiteral("A"));
        b = world.install(QStringLiteral("com.example.b"), QStringLiteral("B"));
        c = world.install(QStringLiteral("com.example.c"), QStringLiteral("C"));
        x = world.install(QStringLiteral("com.example.x"), QStringLiteral("X"));
        y = world.install(QStringLiteral("com.example.y"), QStringLiteral("Y"));
        // The pinned list has to be stored before the store is built, because the tests expect the
        // store to start with these three.
        world.pin({a, b, c});
        world.makeStore();
    }
    // Looks the store up on each call, so that code following another makeStore() reaches the
    // current store. A reference kept across that call could point to the old one.
    DockStore& store() { return *world.store; }
    // Turns "a" into "com.example.a", the form in which insertions name their target and
    // world.ids() lists applications.
    static QString id(const char* letter) { return QStringLiteral("com.example.") + QLatin1String(letter); }
    // Keeps the store's order, so a comparison with this list checks the position of each shortcut
    // as well as its presence.
    QStringList shortcutNames() const
    {
        QStringList names;
        for (const DockShortcut& shortcut : world.store->shortcuts())
            names.append(shortcut.name);
        return names;
    }

    test::DockStoreTestWorld world;
    // The URLs that install() returned. Drops take these, while insertion targets take the
    // identifiers from id().
    QUrl a, b, c, x, y;
};

// X and Y are dropped together and must land as one block in the order given, wherever the
// insertion points.
TEST_F(DockStoreEditingTest, DropsAtEveryInsertionPointOfTheApplications)
{
    using S = DockInsertion::Section;
    struct Case {
        const char* name;
        DockInsertion insertion;
        QStringList expected;
    };
    // An insertion holds a target, whether to go after it, and the section. {b, false} therefore
    // turns A B C into A X Y B C. A missing target, an unknown one and the shortcuts section all
    // put the applications at the end instead of refusing them.
    const Case cases[] = {
        {"after a", {id("a"), true, S::applications}, {id("a"), id("x"), id("y"), id("b"), id("c")}},
        {"before a", {id("a"), false, S::applications}, {id("x"), id("y"), id("a"), id("b"), id("c")}},
        {"after c", {id("c"), true, S::applications}, {id("a"), id("b"), id("c"), id("x"), id("y")}},
        {"before b", {id("b"), false, S::applications}, {id("a"), id("x"), id("y"), id("b"), id("c")}},
        {"no target", {std::nullopt, true, S::applications}, {id("a"), id("b"), id("c"), id("x"), id("y")}},
        {"unknown target", {QStringLiteral("gone"), true, S::applications}, {id("a"), id("b"), id("c"), id("x"), id("y")}},
        {"shortcuts section", {std::nullopt, false, S::shortcuts}, {id("a"), id("b"), id("c"), id("x"), id("y")}},
    };
    for (const Case& testCase : cases) {
        // The pinned list and the application order are stored separately, so both are reset.
        // Otherwise the order saved by the previous case would carry over into this one through
        // makeStore().
        world.pin({a, b, c});
        world.defaultsPersistence.saveApplicationOrder({});
        world.makeStore();
        EXPECT_TRUE(store().insertItems({x, y}, testCase.insertion)) << testCase.name;
        EXPECT_EQ(world.ids(), testCase.expected) << testCase.name;
        // The stored order and pinned list follow, and survive a restart.
        world.makeStore();
        EXPECT_EQ(world.ids(), testCase.expected) << testCase.name << " after restart";
    }
}

// The steps share one store, so each expected list includes what the earlier accepted drops have
// added.
TEST_F(DockStoreEditingTest, MixedAndRefusedDrops)
{
    using S = DockInsertion::Section;
    const QUrl document = QUrl::fromLocalFile(world.file(QStringLiteral("Notes.txt")));
    const QUrl otherScheme(QStringLiteral("ftp://example.com/file"));
    const QUrl web(QStringLiteral("https://example.com/page"));

    EXPECT_FALSE(store().insertItems({}, {}));
    // One unsupported URL refuses the whole drop: the ftp link takes the usable document down with
    // it, and the shortcut list stays empty.
    EXPECT_FALSE(store().insertItems({document, otherScheme}, {}));
    EXPECT_FALSE(store().insertItems({QUrl(QStringLiteral("https:///nohost"))}, {}));
    EXPECT_TRUE(store().shortcuts().isEmpty());

    // Next to an application only the document is added, as a shortcut.
    EXPECT_TRUE(store().insertItems({x, document}, {id("a"), true, S::applications}));
    // The drop returned true although X was left out, so success does not mean that every item was
    // taken.
    EXPECT_EQ(world.ids(), (QStringList{id("a"), id("b"), id("c")}));
    EXPECT_EQ(shortcutNames(), QStringList{QStringLiteral("Notes.txt")});

    // Without a target: the application pinned at the end, the web link a shortcut.
    EXPECT_TRUE(store().insertItems({y, web}, {std::nullopt, true, S::applications}));
    EXPECT_EQ(world.ids().last(), id("y"));
    EXPECT_EQ(shortcutNames(), (QStringList{QStringLiteral("Notes.txt"), QStringLiteral("example.com")}));

    // Next to a shortcut: placed before it, and the application pinned.
    const QUrl second = QUrl::fromLocalFile(world.file(QStringLiteral("Second.txt")));
    // Shortcuts are targeted by their own id, so it is read from the store after the document has
    // been added.
    const QString notesID = store().shortcuts().first().id;
    EXPECT_TRUE(store().insertItems({second, x}, {notesID, false, S::shortcuts}));
    EXPECT_EQ(shortcutNames(),
              (QStringList{QStringLiteral("Second.txt"), QStringLiteral("Notes.txt"), QStringLiteral("example.com")}));
    EXPECT_TRUE(world.ids().contains(id("x")));

    // Spacers: refused in the shortcuts section; dropped on a spacer they follow it.
    store().addSpacer(DockSpacerKind::small, id("a"));
    store().addSpacer(DockSpacerKind::large, std::nullopt);
    // A spacer given a target follows it, which puts the small one at index 1, right behind A;
    // without a target it goes to the end. Both are listed among the applications and have a URL
    // by which they can be dragged.
    const QUrl small = store().applications().at(1).url;
    const QUrl large = store().applications().last().url;
    EXPECT_EQ(store().spacerAdjustment(), -0.5);
    EXPECT_FALSE(store().insertItems({large}, {std::nullopt, true, S::shortcuts}));
    // As a target, a spacer is named by the text of its URL, where an application is named by its
    // identifier. The large one moves from the end to index 2, giving A, small, large.
    EXPECT_TRUE(store().insertItems({large}, {small.toString(), true, S::applications}));
    EXPECT_EQ(store().applications().at(2).url, large);
    // The second argument tells whether the items come out of the dock itself. It is false here,
    // and the spacer is refused even with a valid target.
    EXPECT_FALSE(store().placeItems({large}, false, store().applications().at(0), true));
    // Spacers are persisted in the pinned list together with the applications, so the refused drop
    // must not have removed this one.
    EXPECT_TRUE(world.defaultsPersistence.loadPinnedApplications()->contains(large));
}

// placeItems() treats each kind of item differently: applications are pinned beside the target, a
// plain folder becomes a shortcut, and a document is opened with the target unless it came out of
// the dock.
TEST_F(DockStoreEditingTest, DropsOnAnApplicationTile)
{
    const DockApplication target = world.application(id("a"));
    const QUrl document = QUrl::fromLocalFile(world.file(QStringLiteral("Report.txt")));
    // section() with 0 and -2 cuts off the last path component, so ".../Projects/keep" becomes
    // ".../Projects", the folder that holds the file.
    const QString folderPath = world.file(QStringLiteral("Projects/keep")).section('/', 0, -2);

    // Applications after the target keep their order.
    EXPECT_TRUE(store().placeItems({x, y}, false, target, true));
    EXPECT_EQ(world.ids(), (QStringList{id("a"), id("x"), id("y"), id("b"), id("c")}));

    // Plain folders become shortcuts; documents open in the application.
    EXPECT_TRUE(store().placeItems({QUrl::fromLocalFile(folderPath)}, false, target, false));
    EXPECT_EQ(shortcutNames(), QStringList{QStringLiteral("Projects")});
    int activations = 0;
    store().willActivateExternalItem = [&] { ++activations; };
    EXPECT_TRUE(store().placeItems({document}, false, target, false));
    // The open is queued on the scheduler, so its outcome can be checked only after this call.
    world.scheduler.runDue();
    EXPECT_EQ(activations, 1);
    EXPECT_FALSE(store().errorMessage());
    // The same document dragged out of the dock is only re-added as a shortcut.
    EXPECT_TRUE(store().placeItems({document}, true, target, false));
    EXPECT_EQ(shortcutNames(), (QStringList{QStringLiteral("Projects"), QStringLiteral("Report.txt")}));
}

TEST_F(DockStoreEditingTest, RecentApplicationsStayAtTheEnd)
{
    using S = DockInsertion::Section;
    DockPreferences preferences = store().preferences();
    preferences.showRecentApps = true;
    store().setPreferences(preferences);
    // X and Y are quit again before they are noted, so that they appear as recent applications and
    // not as running ones.
    for (const char* letter : {"x", "y"}) {
        const int pid = world.desktop.launch(id(letter));
        world.desktop.terminate(pid);
        store().noteRecentApplication(QUrl::fromLocalFile(world.desktop.installedApplication(id(letter))->path));
    }
    store().refreshApplications();
    // The application noted last comes first: X was noted before Y, so Y stands ahead of X behind
    // the pinned ones.
    ASSERT_EQ(world.ids(), (QStringList{id("a"), id("b"), id("c"), id("y"), id("x")}));
    ASSERT_EQ(store().recentCount(), 2);

    const DockInsertion afterSecondRecent{id("x"), true, S::applications};
    const DockInsertion afterLastPinned{id("c"), true, S::applications};
    // The second argument is the dragged item. With none, a point behind the last recent
    // application moves back to just after C, the last pinned one. When X itself is dragged, the
    // point stays where it was.
    EXPECT_EQ(store().clampInsertionBeforeRecents(afterSecondRecent, std::nullopt), afterLastPinned);
    EXPECT_EQ(store().clampInsertionBeforeRecents(afterSecondRecent, x), afterSecondRecent);
    const DockInsertion shortcuts{std::nullopt, true, S::shortcuts};
    // Insertions in the shortcuts section pass through unchanged, since the recents concern the
    // applications alone.
    EXPECT_EQ(store().clampInsertionBeforeRecents(shortcuts, std::nullopt), shortcuts);

    // Only recent applications dropped among the recents: refused.
    EXPECT_FALSE(store().insertItems({x}, afterSecondRecent));
    const QUrl d = world.install(QStringLiteral("com.example.d"), QStringLiteral("D"));
    // The insertion is passed as it is, without clamping it first, and D still lands right after
    // C. insertItems() therefore keeps the recents at the end by itself.
    EXPECT_TRUE(store().insertItems({d}, afterSecondRecent));
    EXPECT_EQ(world.ids(), (QStringList{id("a"), id("b"), id("c"), id("d"), id("y"), id("x")}));
}

// What is dropped into the applications is pinned, and pinned items come
// first: a point among the running applications lands after the last pinned one.
TEST_F(DockStoreEditingTest, AnInsertionAmongTheRunningApplicationsMovesToTheEndOfThePinnedOnes)
{
    using S = DockInsertion::Section;
    world.desktop.launch(id("x"));
    world.desktop.launch(id("y"));
    store().refreshApplications();
    ASSERT_EQ(world.ids(), (QStringList{id("a"), id("b"), id("c"), id("x"), id("y")}));

    // Pairs the insertion under the pointer and the dragged item with the insertion that
    // clampInsertion() must return.
    struct Case {
        DockInsertion shown;
        QUrl dragged;
        DockInsertion landing;
    };
    // The dragged item is set aside before the last pinned one is looked up. With X dragged to a
    // point after Y, that is C, so the result is after C. With C itself dragged, the last one left
    // is B, so the result is after B. Points that already lie among the pinned ones, or directly
    // behind them, stay as they are.
    const Case cases[] = {
        {{id("x"), false, S::applications}, y, {id("x"), false, S::applications}}, // right after the pinned ones
        {{id("y"), true, S::applications}, x, {id("c"), true, S::applications}},
        {{id("y"), false, S::applications}, c, {id("b"), true, S::applications}}, // its own place
        {{id("b"), false, S::applications}, y, {id("b"), false, S::applications}},
        {{std::nullopt, true, S::shortcuts}, y, {std::nullopt, true, S::shortcuts}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(store().clampInsertion(k.shown, k.dragged), k.landing) << k.shown.target.value_or(QString()).toStdString();

    // The drop lands where the insertion was shown.
    EXPECT_TRUE(store().insertItems({x}, store().clampInsertion({id("y"), true, S::applications}, x)));
    EXPECT_EQ(world.ids(), (QStringList{id("a"), id("b"), id("c"), id("x"), id("y")}));
    // With X pinned, a point before it lies among the pinned applications and is not moved, so Y
    // goes in ahead of X.
    EXPECT_TRUE(store().insertItems({y}, store().clampInsertion({id("x"), false, S::applications}, y)));
    EXPECT_EQ(world.ids(), (QStringList{id("a"), id("b"), id("c"), id("y"), id("x")}));
}

// The second argument of dropOnTrash() decides the meaning: true takes an item out of the dock and
// leaves its file alone, false moves the file itself to the trash.
TEST_F(DockStoreEditingTest, TrashTakesFilesAndDockItems)
{
    const QString loose = world.file(QStringLiteral("Desktop/loose.txt"));
    const QString kept = world.file(QStringLiteral("Desktop/kept.txt"));
    store().addShortcuts({QUrl::fromLocalFile(kept)});

    EXPECT_FALSE(store().dropOnTrash({}, false));
    // Neither a web link nor a spacer stands for a file, so with false there is nothing to move
    // and the drop is refused.
    EXPECT_FALSE(store().dropOnTrash({QUrl(QStringLiteral("https://example.com"))}, false));
    EXPECT_FALSE(store().dropOnTrash({QUrl(QStringLiteral("morvick-spacer://small/S"))}, false));

    // A dock shortcut leaves the dock; its file stays.
    EXPECT_TRUE(store().dropOnTrash({QUrl::fromLocalFile(kept)}, true));
    EXPECT_TRUE(store().shortcuts().isEmpty());
    EXPECT_TRUE(QFile::exists(kept));
    // An application dragged out of the dock is unpinned.
    EXPECT_TRUE(store().dropOnTrash({a}, true));
    EXPECT_EQ(world.ids(), (QStringList{id("b"), id("c")}));

    EXPECT_TRUE(store().dropOnTrash({QUrl::fromLocalFile(loose)}, false));
    EXPECT_FALSE(QFile::exists(loose));
    // Finding the file in the trash folder under its own name shows that it was moved there and
    // not simply deleted.
    EXPECT_TRUE(QFile::exists(world.desktop.trashFolder() + QStringLiteral("/loose.txt")));
}

TEST_F(DockStoreEditingTest, FolderDropsMoveOrCopyWithoutReplacingAnything)
{
    // The folder already holds a report.txt with known contents, so the later move of another
    // report.txt meets a name that is taken.
    const QString folder = world.file(QStringLiteral("Inbox/report.txt"), "already there").section('/', 0, -2);
    const QString moving = world.file(QStringLiteral("Desktop/report.txt"), "new");
    const QString copying = world.file(QStringLiteral("Desktop/photo.png"), "png");
    QSignalSpy posted(&store(), &DockStore::folderContentsChanged);
    const QUrl folderURL = QUrl::fromLocalFile(folder);

    EXPECT_FALSE(store().dropFilesOnFolder({QUrl::fromLocalFile(moving)}, folderURL, 2)); // link
    // A folder dropped on itself is refused before anything is announced, as the signal count of
    // zero below confirms.
    EXPECT_FALSE(store().dropFilesOnFolder({folderURL}, folderURL, DockStore::dragOperationMove));
    EXPECT_FALSE(store().dropFilesOnFolder({QUrl::fromLocalFile(world.desktop.homeFolder())},
                                           folderURL, DockStore::dragOperationMove));
    EXPECT_EQ(posted.count(), 0);

    EXPECT_TRUE(store().dropFilesOnFolder({QUrl::fromLocalFile(moving)}, folderURL, DockStore::dragOperationMove));
    EXPECT_TRUE(store().dropFilesOnFolder({QUrl::fromLocalFile(copying)}, folderURL, DockStore::dragOperationCopy));
    EXPECT_FALSE(QFile::exists(moving));
    EXPECT_TRUE(QFile::exists(copying));
    // The name is taken, so the moved file arrives as "report 2.txt" and the one already there
    // keeps its contents.
    QFile existing(folder + QStringLiteral("/report.txt"));
    existing.open(QIODevice::ReadOnly);
    EXPECT_EQ(existing.readAll(), QByteArray("already there"));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/report 2.txt")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/photo.png")));
    // One signal for each accepted drop, none for the refused ones. The assertion stops the test
    // here if the list is empty, since first() below needs an entry.
    ASSERT_EQ(posted.count(), 2);
    EXPECT_EQ(posted.first().first().toUrl(), folderURL);

    // A failed transfer is reported and still announced.
    const QString vanishing = world.file(QStringLiteral("Desktop/gone.txt"));
    // The service is called directly because its return value tells whether the transfer worked,
    // while dropFilesOnFolder() on the store can return true for a drop whose transfer then fails.
    FolderContentService service(world.platform.files());
    QFile::remove(vanishing);
    EXPECT_FALSE(service.moveItems({QUrl::fromLocalFile(vanishing)}, folderURL, false));
}

// The limits are twelve folders, sixty characters in a name and fifteen members in a folder. Calls
// that change nothing must not save either.
TEST_F(DockStoreEditingTest, AppFoldersKeepTheirLimits)
{
    // Fills eleven of the twelve places, so the folder created next is the last one allowed.
    for (int i = 0; i < 11; ++i)
        ASSERT_TRUE(store().createAppFolder(QStringLiteral("F%1").arg(i), {}));
    // A name of blanks falls back to "Apps", and of the three URLs only one A remains: the
    // duplicate and the document are dropped.
    const auto twelfth = store().createAppFolder(QStringLiteral("   "), {a, a, QUrl::fromLocalFile(world.file("doc.txt"))});
    ASSERT_TRUE(twelfth);
    EXPECT_EQ(twelfth->name, QStringLiteral("Apps"));
    EXPECT_EQ(twelfth->applications, QList<QUrl>{a});
    // Clearing the counters makes the check for zero cover the refused thirteenth folder alone.
    world.persistence.saves.clear();
    EXPECT_FALSE(store().createAppFolder(QStringLiteral("13th"), {}));
    EXPECT_EQ(store().appFolders().size(), 12);
    EXPECT_EQ(world.persistence.saves.value("folders"), 0);

    const QString folder = twelfth->id;
    // Eighty characters go in and sixty remain: a long name is cut, not refused.
    store().renameAppFolder(folder, QString(80, QLatin1Char('n')));
    EXPECT_EQ(store().appFolders().last().name.size(), 60);

    // A link to a member, a document: nothing new, nothing saved.
    const QString link = world.desktop.rootFolder() + QStringLiteral("/A-link.app");
    QFile::link(a.toLocalFile(), link);
    world.persistence.saves.clear();
    store().addApplicationsToFolder(folder, {QUrl::fromLocalFile(link), QUrl::fromLocalFile(world.file("n.txt"))});
    // The added blanks are trimmed, which gives the current name again, so nothing is saved.
    store().renameAppFolder(folder, QStringLiteral("  ") + store().appFolders().last().name);
    // The first member has no place before it, so the move is ignored instead of wrapping around.
    store().moveApplicationInFolder(folder, 0, -1);
    store().removeApplicationFromFolder(folder, QStringLiteral("/nowhere/Z.app"));
    store().removeAppFolder(QStringLiteral("unknown"));
    EXPECT_EQ(world.persistence.saves.value("folders"), 0);

    // At most fifteen members.
    QList<QUrl> many;
    for (int i = 0; i < 16; ++i)
        many.append(world.install(QStringLiteral("com.example.m%1").arg(i), QStringLiteral("M%1").arg(i)));
    store().addApplicationsToFolder(folder, many);
    // A already takes one of the fifteen places, so just fourteen of the sixteen fit. M0 at index
    // 1 shows that new members go in behind the existing ones.
    EXPECT_EQ(store().appFolders().last().applications.size(), 15);
    EXPECT_EQ(store().appFolders().last().applications.at(1), many.at(0));

    store().moveApplicationInFolder(folder, 0, 2);
    EXPECT_EQ(store().appFolders().last().applications.at(2), a);
    // Members are removed by path. The link resolves to the bundle of A, so A is the one that
    // goes.
    store().removeApplicationFromFolder(folder, Files::resolved(link));
    EXPECT_FALSE(store().appFolders().last().applications.contains(a));
    store().removeAppFolder(folder);
    EXPECT_EQ(store().appFolders().size(), 11);
    // After all the edits and refusals, the persisted folders must equal those in the store.
    EXPECT_EQ(world.defaultsPersistence.loadAppFolders(), store().appFolders());
}

TEST_F(DockStoreEditingTest, PinningAndRemovingItems)
{
    // Once per application, also under another path; documents ignored.
    const QString link = world.desktop.rootFolder() + QStringLiteral("/B-link.app");
    QFile::link(b.toLocalFile(), link);
    world.persistence.saves.clear();
    store().addApplications({x, x, QUrl::fromLocalFile(link), QUrl::fromLocalFile(world.file("doc.txt"))});
    EXPECT_EQ(world.ids(), (QStringList{id("a"), id("b"), id("c"), id("x")}));
    // Four URLs in one call lead to a single save, not one for each item.
    EXPECT_EQ(world.persistence.saves.value("pinned"), 1);

    store().moveApplication(world.application(id("x")), -1);
    EXPECT_EQ(world.ids(), (QStringList{id("a"), id("b"), id("x"), id("c")}));
    // A is already first and C already last, so both moves are ignored and the order stays A B X
    // C.
    store().moveApplication(world.application(id("a")), -1);
    store().moveApplication(world.application(id("c")), +1);
    EXPECT_EQ(world.ids(), (QStringList{id("a"), id("b"), id("x"), id("c")}));

    // X is pinned but not running, so unpinning it also takes it off the list.
    store().togglePinned(world.application(id("x")));
    EXPECT_EQ(world.ids(), (QStringList{id("a"), id("b"), id("c")}));
    store().removeItem(b);
    EXPECT_EQ(world.ids(), (QStringList{id("a"), id("c")}));

    const QUrl web(QStringLiteral("https://example.com"));
    // Of the four, one web link remains: the repeated link, the ftp address and the application
    // are left out.
    store().addShortcuts({web, web, QUrl(QStringLiteral("ftp://example.com")), a});
    EXPECT_EQ(store().shortcuts().size(), 1);
    // removeItem() serves both sections: the same call that unpinned B by its URL takes away a
    // shortcut here.
    store().removeItem(web);
    EXPECT_TRUE(store().shortcuts().isEmpty());
}

} // namespace
} // namespace morvick
