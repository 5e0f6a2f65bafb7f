/*
 * Drives the dock's accessibility tree the way a screen reader would and compares the answers with
 * the dock's own state. The tests fill the fixture's world, make a view, ask QAccessible for its
 * interface and walk the children, reading texts and roles. Where a test runs an action, it goes
 * in through the interface and its effect is read from the store, the tile nodes or the workspace,
 * so both ends of the path are checked. Work that is scheduled or posted has to run before its
 * result is read.
 */
#include "DockViewFixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QTranslator>

using namespace morvick;
using namespace morvick::test;

namespace {

// Holds copies of the texts, so a reading stays usable after the tile changes or leaves the dock.
struct Spoken {
    QString name;
    QString value;
    QString description;
    QAccessible::Role role;
};

Spoken speak(QAccessibleInterface* tile)
{
    return { tile->text(QAccessible::Name), tile->text(QAccessible::Value),
        tile->text(QAccessible::Description), tile->role() };
}

// Gives the names shown to the user, not the internal action names. A tile without an action
// interface gives an empty list, so a check that an action is absent also passes for a tile with
// no actions at all.
QStringList actions(QAccessibleInterface* tile)
{
    QStringList result;
    if (QAccessibleActionInterface* a = tile->actionInterface())
        for (const QString& name : a->actionNames())
            result << a->localizedActionName(name);
    return result;
}

// Stands for a language table of the dock: every text comes back in capitals.
class ShoutingTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // A null string tells Qt that this translator has no text, and the lookup falls through to
        // the source text. Texts of other contexts therefore stay in their usual spelling.
        return QLatin1String(context) == QLatin1String("morvick::DockView")
            ? QString::fromUtf8(source).toUpper()
            : QString();
    }
    // A QTranslator without loaded data counts as empty, and installTranslator returns false for
    // an empty one without announcing a language change.
    bool isEmpty() const override { return false; }
};

} // namespace

// Assistive technology reads every tile of the dock, in dock order, by name
// and state, and can open it, show its menu or switch its live widget.
TEST_F(DockViewFixture, TilesSpeakTheirNamesStatesAndActions)
{
    populate();
    DockView& dock = makeView();
    badgeMail(QStringLiteral("3"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&dock);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->role(), QAccessible::ToolBar);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Dock"));
    // Every tile but the two separators.
    ASSERT_EQ(accessible->childCount(), int(dock.nodes().size()) - 2);

    // Child numbers leave out the two separators. The spacer at 2 is a tile all the same, although
    // its role is Separator. An empty text in this table also matches a null one, because QString
    // compares the two as equal.
    const struct {
        int child;
        QString name, value, description;
        QAccessible::Role role;
    } expected[] = {
        { 0, "Clipboard History", "", "", QAccessible::Button },
        { 1, "Mail", "Running", "Notifications: 3", QAccessible::Button },
        { 2, "Spacer", "", "", QAccessible::Separator },
        { 3, "Notes", "Not running", "", QAccessible::Button },
        { 4, "Safari", "Running", "", QAccessible::Button },
        { 5, "Xcode", "Not running", "", QAccessible::Button },
        { 6, "Work", "", "", QAccessible::Button },
        { 9, "Trash", "", "", QAccessible::Button },
    };
    for (const auto& row : expected) {
        QAccessibleInterface* tile = accessible->child(row.child);
        ASSERT_TRUE(tile) << row.child;
        const Spoken spoken = speak(tile);
        EXPECT_EQ(spoken.name, row.name) << row.child;
        EXPECT_EQ(spoken.value, row.value) << row.child;
        EXPECT_EQ(spoken.description, row.description) << row.child;
        EXPECT_EQ(spoken.role, row.role) << row.child;
        // Index and parent must lead back to where the tile was found, since a reader walks the
        // tree in both directions.
        EXPECT_EQ(accessible->indexOfChild(tile), row.child);
        EXPECT_EQ(tile->parent(), accessible);
    }
    EXPECT_EQ(accessible->child(1), accessible->child(1)) << "one interface per tile";

    // Mail can switch to its live widget; the trash and a spacer cannot.
    QAccessibleInterface* mailTile = accessible->child(1);
    EXPECT_TRUE(actions(mailTile).contains(QStringLiteral("Use Live Widget")));
    EXPECT_FALSE(actions(accessible->child(9)).contains(QStringLiteral("Use Live Widget")));
    // These are the untranslated names, so they can be compared with Qt's constant in any
    // language.
    EXPECT_EQ(accessible->child(2)->actionInterface()->actionNames(),
        QStringList { QAccessibleActionInterface::showMenuAction() });
    mailTile->actionInterface()->doAction(QStringLiteral("Use Live Widget"));
    // The stored choice is checked first and the tile second: the action changes the store, and
    // the view must follow without a turn of the scheduler.
    EXPECT_TRUE(world.store->widgetKind(world.application(QStringLiteral("com.apple.mail"))));
    EXPECT_TRUE(at("app:com.apple.mail").face.widget);
    EXPECT_EQ(speak(mailTile).name, QStringLiteral("Mail")) << "the widget tile is still Mail";

    // Pressing Notes opens it.
    accessible->child(3)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Due work runs before the list is read, so a launch that was put off to the scheduler is
    // counted too.
    world.scheduler.runDue();
    ASSERT_FALSE(world.workspace.launched.isEmpty());
    EXPECT_EQ(world.workspace.launched.last(), notes);

    // A tile that leaves the dock is no longer valid; the list follows.
    QAccessibleInterface* folderTile = accessible->child(6);
    world.store->removeAppFolder(folder->id);
    EXPECT_FALSE(folderTile->isValid());
    EXPECT_EQ(speak(accessible->child(6)).name, QStringLiteral("Projects"));
}

// A switch of the interface language reaches the dock's own names, their
// tooltips and what accessibility reads, while the dock runs.
TEST_F(DockViewFixture, FollowsTheInterfaceLanguageWhileRunning)
{
    populate();
    DockView& dock = makeView();
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&dock);
    // The trash is the last child. Its number stays good for the whole test because a language
    // switch adds or removes no tiles.
    const int trashChild = accessible->childCount() - 1;
    ASSERT_EQ(at("trash").face.name, QStringLiteral("Trash"));

    ShoutingTranslator shouting;
    ASSERT_TRUE(QCoreApplication::installTranslator(&shouting));
    // QApplication posts the language change to its top-level widgets, so the names change when
    // the event queue runs and not inside installTranslator.
    QCoreApplication::processEvents();
    EXPECT_EQ(at("trash").face.name, QStringLiteral("TRASH"));
    EXPECT_EQ(at("clipboard").face.name, QStringLiteral("CLIPBOARD HISTORY"));
    EXPECT_EQ(dock.pointer().labels().value(at("trash").slot.index).name, QStringLiteral("TRASH"));
    EXPECT_EQ(accessible->child(trashChild)->text(QAccessible::Name), QStringLiteral("TRASH"));
    EXPECT_EQ(accessible->child(2)->text(QAccessible::Name), QStringLiteral("SPACER"));
    EXPECT_EQ(accessible->child(1)->text(QAccessible::Value), QStringLiteral("RUNNING"));
    EXPECT_EQ(at("app:com.apple.mail").face.name, QStringLiteral("Mail"))
        << "application names are their own";

    // The first names must come back, which they can do only if each switch looks them up again
    // from the source text.
    QCoreApplication::removeTranslator(&shouting);
    QCoreApplication::processEvents();
    EXPECT_EQ(at("trash").face.name, QStringLiteral("Trash"));
    EXPECT_EQ(dock.pointer().labels().value(at("trash").slot.index).name, QStringLiteral("Trash"));
}

// A system-settings tile tells which settings it offers and opens each one's panel.
TEST_F(DockViewFixture, ASystemSettingsTileSpeaksItsSettings)
{
    const QUrl settings = world.install(QStringLiteral("com.apple.systempreferences"), QStringLiteral("System Settings"));
    world.pin({settings});
    DockStore& store = world.makeStore();
    const DockApplication app = store.applications().first();
    store.setWidget(app, DockWidgetKind::systemSettings);
    store.setSettingsActions(app, {SystemSettingsAction::sound, SystemSettingsAction::wifi});
    DockView& dock = makeView();
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&dock);
    QAccessibleInterface* tile = nullptr;
    for (int i = 0; i < accessible->childCount(); ++i)
        if (accessible->child(i)->text(QAccessible::Name) == QLatin1String("System Settings"))
            tile = accessible->child(i);
    ASSERT_TRUE(tile);
    // The expected text is built with the same locale call, so the check holds whatever mark or
    // word the default locale puts between two items.
    EXPECT_EQ(tile->text(QAccessible::Value), QLocale().createSeparatedList({"Sound", "Wi-Fi"}));
    EXPECT_TRUE(actions(tile).contains("Wi-Fi"));
    EXPECT_TRUE(actions(tile).contains("Sound"));
}
