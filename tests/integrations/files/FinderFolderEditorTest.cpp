/*
 * Checks the editing of a Finder item's folder list, first as plain functions on lists and then
 * through the editor's buttons and dialog. The fixture builds a dock store with one installed and
 * pinned application, and each test opens an editor on it. Clicks and dialog choices change the
 * store, so the tests compare the store's list with the rows shown. One test goes the other way
 * and changes the store to see the rows follow.
 */
#include "integrations/files/ui/FinderFolderEditor.h"

#include "dock/model/DockStoreTestWorld.h"
#include "integrations/files/FinderFolders.h"
#include "support/TestSupport.h"

#include <QFileDialog>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace morvick {
namespace {

// An index outside the list, or a step past either end, gives the list back as it was, so callers
// need no range check. Removing from a list of one also changes nothing, which keeps at least one
// folder.
TEST(FinderFolderListsTest, MovingAndRemovingOutsideTheListChangeNothing)
{
    const QList<QUrl> list{QUrl(QStringLiteral("file:///a/")), QUrl(QStringLiteral("file:///b/")),
                           QUrl(QStringLiteral("file:///c/"))};
    const QList<QUrl> one{list[0]};
    const struct {
        const char* name;
        QList<QUrl> result;
        QList<QUrl> expected;
    } cases[] = {
        {"up", moveFinderFolder(1, -1, list), {list[1], list[0], list[2]}},
        {"down", moveFinderFolder(1, 1, list), {list[0], list[2], list[1]}},
        {"first up", moveFinderFolder(0, -1, list), list},
        {"last down", moveFinderFolder(2, 1, list), list},
        {"outside", moveFinderFolder(7, -1, list), list},
        {"remove", removeFinderFolder(1, list), {list[0], list[2]}},
        {"remove outside", removeFinderFolder(3, list), list},
        {"remove negative", removeFinderFolder(-1, list), list},
        {"remove the last one", removeFinderFolder(0, one), one},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.name;
}

// The application is installed and pinned before the store is made, and looked up in the world
// afterwards. It stays without a folder list of its own, so the editor starts from the defaults.
class FinderFolderEditorTest : public ::testing::Test {
protected:
    FinderFolderEditorTest()
    {
        world.pin({world.install(QStringLiteral("org.gnome.Nautilus"), QStringLiteral("Files"))});
        world.makeStore();
        application = world.application(QStringLiteral("org.gnome.Nautilus"));
    }
    QUrl folder(const QString& name) const
    {
        // The trailing slash is part of the URL and counts when two are compared; the stored
        // folders carry it, so the expected ones must too.
        return QUrl::fromLocalFile(world.desktop.homeFolder() + QLatin1Char('/') + name + QLatin1Char('/'));
    }
    QList<QUrl> stored() const { return world.store->finderFolders(application); }

    test::DockStoreTestWorld world;
    DockApplication application;
};

TEST_F(FinderFolderEditorTest, TheControlsEditTheStoresListAndAreOffWhereTheyWouldChangeNothing)
{
    FinderFolderEditor editor(*world.store, application);
    const QList<QUrl> defaults = defaultFinderFolders(world.store->files());
    ASSERT_EQ(editor.shownFolders(), defaults);
    EXPECT_FALSE(editor.restoreButton()->isEnabled()) << "the defaults are shown";
    EXPECT_TRUE(editor.addButton()->isEnabled());
    EXPECT_FALSE(editor.rowButton(0, QStringLiteral("Move Up"))->isEnabled());
    EXPECT_TRUE(editor.rowButton(0, QStringLiteral("Move Down"))->isEnabled());
    EXPECT_FALSE(editor.rowButton(2, QStringLiteral("Move Down"))->isEnabled());
    EXPECT_TRUE(editor.rowButton(2, QStringLiteral("Remove Folder"))->isEnabled());

    // Moving row 2 up swaps it with row 1: folders 0, 1, 2 become 0, 2, 1. Store and rows are
    // compared right after the click, with no waiting.
    editor.rowButton(2, QStringLiteral("Move Up"))->click();
    EXPECT_EQ(stored(), (QList<QUrl>{defaults[0], defaults[2], defaults[1]}));
    EXPECT_EQ(editor.shownFolders(), stored());
    EXPECT_TRUE(editor.restoreButton()->isEnabled());

    // Folders already listed (spelled otherwise) keep their place; beyond six are dropped.
    editor.addFolders({folder(QStringLiteral("Desktop/./")), folder(QStringLiteral("Music")),
                       folder(QStringLiteral("x/../Pictures")), folder(QStringLiteral("Videos")),
                       folder(QStringLiteral("Public")), folder(QStringLiteral("Templates"))});
    // Three folders were there. Desktop is a repeat once "/./" is resolved, then Music, Pictures
    // (from "x/../Pictures") and Videos make six, so Public and Templates find no room.
    EXPECT_EQ(stored(), (QList<QUrl>{defaults[0], defaults[2], defaults[1], folder(QStringLiteral("Music")),
                                     folder(QStringLiteral("Pictures")), folder(QStringLiteral("Videos"))}));
    EXPECT_FALSE(editor.addButton()->isEnabled()) << "six folders";

    editor.restoreButton()->click();
    EXPECT_EQ(stored(), defaults);
    // Restoring clears the stored value and does not write the defaults into it.
    EXPECT_FALSE(world.store->itemConfiguration(application).finderFolders) << "the defaults are no stored list";
    EXPECT_FALSE(editor.restoreButton()->isEnabled());

    // The button is looked up anew for each click, since the row at 0 is a different folder after
    // a removal: 0, 1, 2 becomes 1, 2 and then just 2.
    for (int i = 0; i < 2; ++i)
        editor.rowButton(0, QStringLiteral("Remove Folder"))->click();
    EXPECT_EQ(stored(), QList<QUrl>{defaults[2]});
    EXPECT_FALSE(editor.rowButton(0, QStringLiteral("Remove Folder"))->isEnabled()) << "the last folder stays";
}

TEST_F(FinderFolderEditorTest, TheRowsFollowAChangeMadeElsewhere)
{
    FinderFolderEditor editor(*world.store, application);
    world.store->setFinderFolders(application, {folder(QStringLiteral("Projects"))});
    // The change did not come from the editor, so its rows are given time to catch up.
    ASSERT_TRUE(test::waitUntil([&] { return editor.shownFolders() == QList<QUrl>{folder(QStringLiteral("Projects"))}; }));
    // These two check that a button exists, not that it is enabled: one folder gives a row 0, and
    // rowButton() returns null for row 1.
    EXPECT_TRUE(editor.rowButton(0, QStringLiteral("Move Up")));
    EXPECT_FALSE(editor.rowButton(1, QStringLiteral("Move Up")));
}

TEST_F(FinderFolderEditorTest, TheFolderDialogChoosesSeveralFoldersAndAddsThem)
{
    FinderFolderEditor editor(*world.store, application);
    editor.chooseFolders();
    // The dialog is still open when chooseFolders() returns, which is what lets the test reach it
    // and fill it in.
    QFileDialog* dialog = editor.folderDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
    EXPECT_EQ(dialog->labelText(QFileDialog::Accept), QStringLiteral("Add"));
    EXPECT_TRUE(dialog->sidebarUrls().contains(QUrl::fromLocalFile(world.desktop.homeFolder())));
    // The folder must exist, because the dialog accepts only an existing one in Directory mode.
    QDir().mkpath(world.desktop.homeFolder() + QStringLiteral("/Music"));
    dialog->selectFile(world.desktop.homeFolder() + QStringLiteral("/Music"));
    // QFileDialog declares accept() protected, so it is called by name through the meta-object.
    QMetaObject::invokeMethod(dialog, "accept"); // the Add button
    EXPECT_EQ(stored().last(), folder(QStringLiteral("Music")));
}

} // namespace
} // namespace morvick
