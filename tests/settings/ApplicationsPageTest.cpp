/*
 * Works the applications settings page through its buttons and name fields and checks the dock
 * store behind it: pinned apps, shortcuts, app folders and their limits. A test world supplies
 * three installed apps, and a callback stands in for the file chooser. The store changes at once
 * on a click, while widgets the page has replaced wait for deferred deletion. The tests therefore
 * call settle() after a change and look widgets up again.
 */
#include "dock/model/DockStoreTestWorld.h"
#include "model/DockAppFolder.h"
#include "settings/ui/ApplicationsSettingsPage.h"
#include "settings/ui/SettingsKit.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace morvick {
namespace {

class ApplicationsPage : public ::testing::Test {
protected:
    // Must come first: the apps and the store below are made from it in order of declaration, so
    // the apps are installed before the store is made.
    test::DockStoreTestWorld world;
    QUrl notes = world.install(QStringLiteral("org.example.Notes"), QStringLiteral("Notes Example"));
    QUrl paint = world.install(QStringLiteral("org.example.Paint"), QStringLiteral("Paint Example"));
    QUrl sketch = world.install(QStringLiteral("org.example.Sketch"), QStringLiteral("Sketch Example"));
    DockStore& store = world.makeStore();

    // Gives the first folder's id however many there are, and an empty string when there is none.
    QString onlyFolderID() const { return store.appFolders().isEmpty() ? QString() : store.appFolders().first().id; }
    // Lets the page drop what it built before.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(ApplicationsPage, ChosenItemsArePinnedOrKeptAsShortcutsWhicheverButtonAsked)
{
    ApplicationsSettingsPage page(store);
    EXPECT_TRUE(page.noPinnedNote());
    const QString document = world.file(QStringLiteral("Documents/plan.txt"));
    QList<ApplicationsSettingsPage::ImportKind> asked;
    // Notes which kind was asked for and answers with an app and a document together, so a single
    // click shows how each is sorted.
    page.chooseFiles = [&](ApplicationsSettingsPage::ImportKind kind) {
        asked << kind;
        return QList<QUrl>{paint, QUrl::fromLocalFile(document)};
    };
    page.importButton(ApplicationsSettingsPage::ImportKind::files)->click();
    EXPECT_EQ(asked, QList{ApplicationsSettingsPage::ImportKind::files});
    ASSERT_EQ(store.shortcuts().size(), 1);
    EXPECT_EQ(store.shortcuts().first().url, QUrl::fromLocalFile(document));
    // The button asked for files, yet the app ends up pinned and only the document becomes a
    // shortcut: the item decides, not the button.
    const bool paintPinned = std::ranges::any_of(store.applications(), [&](const DockApplication& application) {
        return application.isPinned && application.name == QLatin1String("Paint Example");
    });
    EXPECT_TRUE(paintPinned);

    settle();
    EXPECT_FALSE(page.noPinnedNote());
    ASSERT_EQ(page.pinnedRemoveButtons().size(), 1);
    ASSERT_EQ(page.shortcutRemoveButtons().size(), 1);
    page.shortcutRemoveButtons().first()->click();
    EXPECT_TRUE(store.shortcuts().isEmpty());
    // Removing the shortcut changed the store, so the page settles before the pinned app's button
    // is looked up afresh.
    settle();
    page.pinnedRemoveButtons().first()->click();
    EXPECT_FALSE(std::ranges::any_of(store.applications(), [](const DockApplication& a) { return a.isPinned; }));
}

TEST_F(ApplicationsPage, FoldersAreMadeUpToTwelveRenamedAsTheStoreNormalisesAndRemovedSafely)
{
    ApplicationsSettingsPage page(store);
    // The clicks follow the page's constant while the expected count is written out as 12, so a
    // changed limit shows up here.
    for (int i = 0; i < ApplicationsSettingsPage::mostAppFolders; ++i)
        page.newFolderButton()->click();
    EXPECT_EQ(store.appFolders().size(), 12);
    EXPECT_FALSE(page.newFolderButton()->isEnabled());
    // A disabled button ignores click(), so the method is called directly to show that it keeps
    // the limit by itself.
    page.createFolder();
    EXPECT_EQ(store.appFolders().size(), 12);
    // Kept now because the folders removed next are taken from the end, which leaves this one as
    // the last remaining.
    const QString first = onlyFolderID();
    store.removeAppFolder(store.appFolders().last().id);
    settle();
    EXPECT_TRUE(page.newFolderButton()->isEnabled());
    while (store.appFolders().size() > 1)
        store.removeAppFolder(store.appFolders().last().id);
    settle();

    QLineEdit* name = page.folderNameField(first);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), DockAppFolder::normalizedName(QString()));
    // Spaces around a name are trimmed, an empty name becomes the default one, and 70 characters
    // are cut to 60.
    const struct {
        QString typed;
        QString stored;
    } names[] = {
        {QStringLiteral("  Games  "), QStringLiteral("Games")},
        {QString(), DockAppFolder::normalizedName(QString())},
        {QString(70, QLatin1Char('x')), QString(60, QLatin1Char('x'))},
    };
    for (const auto& entry : names) {
        name->setText(entry.typed);
        // setText() does not emit this signal, so it is sent by hand as if the user had left the
        // field. The field must then show the stored name, not the typed one.
        emit name->editingFinished();
        EXPECT_EQ(store.appFolders().first().name, entry.stored);
        EXPECT_EQ(name->text(), entry.stored);
    }

    // An empty folder goes at once.
    page.folderButton(first, ApplicationsSettingsPage::tr("Remove Folder"))->click();
    EXPECT_TRUE(store.appFolders().isEmpty());

    // One with apps asks first; Keep leaves it.
    const auto folder = store.createAppFolder(QStringLiteral("Art"), {paint, sketch});
    ASSERT_TRUE(folder);
    settle();
    page.folderButton(folder->id, ApplicationsSettingsPage::tr("Remove Folder"))->click();
    settle();
    // The first click only brings up the question; the folder with its two apps is still in the
    // store.
    EXPECT_EQ(store.appFolders().size(), 1);
    ASSERT_TRUE(page.removalConfirmation(folder->id));
    page.folderButton(folder->id, ApplicationsSettingsPage::tr("Keep"))->click();
    settle();
    EXPECT_FALSE(page.removalConfirmation(folder->id));
    page.folderButton(folder->id, ApplicationsSettingsPage::tr("Remove Folder"))->click();
    settle();
    // Looked up by a fixed name, unlike the other buttons here, which are found by their
    // translated text.
    page.folderButton(folder->id, QStringLiteral("confirmRemoval"))->click();
    EXPECT_TRUE(store.appFolders().isEmpty());
}

TEST_F(ApplicationsPage, FolderMembersMoveWithinTheirEndsAndAddingStopsAtFifteen)
{
    const auto folder = store.createAppFolder(QStringLiteral("Art"), {paint, sketch});
    ASSERT_TRUE(folder);
    // Made after the folder, so the member rows are already there when the buttons are collected
    // below.
    ApplicationsSettingsPage page(store);
    QList<QPushButton*> ups;
    QList<QPushButton*> downs;
    for (QPushButton* button : page.findChildren<QPushButton*>()) {
        if (button->objectName() == ApplicationsSettingsPage::tr("Move Up"))
            ups << button;
        if (button->objectName() == ApplicationsSettingsPage::tr("Move Down"))
            downs << button;
    }
    ASSERT_EQ(ups.size(), 2);
    // The first member cannot go up and the last cannot go down; with two members each has exactly
    // one way to move.
    EXPECT_FALSE(ups.at(0)->isEnabled());
    EXPECT_TRUE(ups.at(1)->isEnabled());
    EXPECT_TRUE(downs.at(0)->isEnabled());
    EXPECT_FALSE(downs.at(1)->isEnabled());
    downs.at(0)->click();
    // The folder held paint, then sketch; moving the first one down puts sketch in front.
    EXPECT_EQ(store.appFolders().first().applications.first().fileName(), sketch.fileName());

    settle();
    // Notes is not yet a member, so adding it brings the folder from two apps to three.
    page.chooseFiles = [&](ApplicationsSettingsPage::ImportKind) { return QList<QUrl>{notes}; };
    page.folderButton(folder->id, ApplicationsSettingsPage::tr("Add Apps…"))->click();
    EXPECT_EQ(store.appFolders().first().applications.size(), 3);

    DockAppFolder full = store.appFolders().first();
    // Fills the folder to exactly its maximum with made-up paths, so the Add button is tested at
    // the limit itself.
    for (int i = 0; full.applications.size() < DockAppFolder::maximumApplications; ++i)
        full.applications << QUrl::fromLocalFile(QStringLiteral("/Applications/Filler %1.app").arg(i));
    // Set on the store directly, not through the page, so the page has to follow the store's
    // change to disable its button.
    store.setAppFolders({full});
    settle();
    EXPECT_FALSE(page.folderButton(folder->id, ApplicationsSettingsPage::tr("Add Apps…"))->isEnabled());
}

} // namespace
} // namespace morvick
