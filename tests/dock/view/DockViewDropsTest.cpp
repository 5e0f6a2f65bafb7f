#include "DockViewFixture.h"

#include "dock/interaction/DockDragPayload.h"
#include "dock/interaction/ui/DockClickTarget.h"
#include "integrations/files/TrashService.h"
#include "model/DockItemURL.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>

using namespace morvick;
using namespace morvick::test;

namespace {

QStringList shortcutPaths(const DockStore& store)
{
    QStringList result;
    for (const DockShortcut& shortcut : store.shortcuts())
        result << QFileInfo(shortcut.url.toLocalFile()).fileName();
    return result;
}

} // namespace

// Each destination hands the drop to the store operation it stands for.
TEST_F(DockViewFixture, DropsReachTheStoreOperationOfTheirDestination)
{
    populate();
    DockView& dock = makeView();
    DockStore& store = *world.store;
    const QUrl calendarApp = calendar;

    // The insertion gap before Notes: insertItems puts Calendar there.
    interaction.setInsertion(DockInsertion{QStringLiteral("com.apple.Notes"), false, DockInsertion::Section::applications});
    const DockTileNode* gap = nullptr;
    for (const auto& node : dock.nodes())
        if (node->slot.kind == DockSlot::Kind::gap)
            gap = node.get();
    ASSERT_TRUE(gap);
    EXPECT_TRUE(dock.performDrop({calendarApp}, false, gap->frame.center(), DockStore::dragOperationCopy));
    QStringList ids = world.ids();
    EXPECT_EQ(ids.indexOf("com.apple.iCal") + 1, ids.indexOf("com.apple.Notes"));
    EXPECT_FALSE(interaction.insertion()) << "every drop ends in the clean-up";
    EXPECT_FALSE(interaction.isReceivingDrop());

    // The background without an insertion: addApplications and addShortcuts.
    const QString document = world.file(QStringLiteral("Letter.txt"));
    const QPointF background(5, 150);
    EXPECT_TRUE(dock.performDrop({QUrl::fromLocalFile(document)}, false, background, DockStore::dragOperationCopy));
    EXPECT_TRUE(shortcutPaths(store).contains("Letter.txt"));
    // A tile of the dock let go there never becomes a shortcut of its file.
    const QString other = world.file(QStringLiteral("Other.txt"));
    dock.performDrop({QUrl::fromLocalFile(other)}, true, background, DockStore::dragOperationMove);
    EXPECT_FALSE(shortcutPaths(store).contains("Other.txt"));

    // The app folder takes application bundles only.
    const QString folderKey = QStringLiteral("folder:") + folder->id;
    EXPECT_FALSE(dock.previewDrop({QUrl::fromLocalFile(document)}, false, centre(folderKey)));
    EXPECT_FALSE(dock.targetedFolderID());
    EXPECT_TRUE(dock.previewDrop({xcode}, false, centre(folderKey)));
    EXPECT_TRUE(dock.targetedFolderID());
    EXPECT_TRUE(at(folderKey).face.highlighted);
    EXPECT_TRUE(dock.performDrop({xcode}, false, centre(folderKey), DockStore::dragOperationCopy));
    EXPECT_EQ(store.appFolders().front().applications.size(), 2);
    EXPECT_FALSE(dock.targetedFolderID());

    // A pinned folder takes files from outside into the folder.
    const QString folderShortcut = QStringLiteral("shortcut:") + store.shortcuts()[0].id;
    const QString loose = world.file(QStringLiteral("Loose.txt"));
    EXPECT_TRUE(dock.previewDrop({QUrl::fromLocalFile(loose)}, false, centre(folderShortcut)));
    EXPECT_EQ(dock.targetedFolderID(), store.shortcuts()[0].id);
    EXPECT_TRUE(dock.performDrop({QUrl::fromLocalFile(loose)}, false, centre(folderShortcut), DockStore::dragOperationMove));
    world.scheduler.runDue();
    EXPECT_TRUE(QFileInfo::exists(folderPath + "/Loose.txt"));

    // The trash takes files, grows while targeted, and moves them to the Trash.
    const QString junk = world.file(QStringLiteral("Junk.txt"));
    EXPECT_FALSE(dock.previewDrop({QUrl(QStringLiteral("https://example.com"))}, false, centre("trash")));
    EXPECT_TRUE(dock.previewDrop({QUrl::fromLocalFile(junk)}, false, centre("trash")));
    EXPECT_TRUE(dock.trashTargeted());
    EXPECT_DOUBLE_EQ(at("trash").face.fixedScale, 1.06);
    EXPECT_TRUE(dock.performDrop({QUrl::fromLocalFile(junk)}, false, centre("trash"), DockStore::dragOperationMove));
    world.scheduler.runDue();
    EXPECT_FALSE(QFileInfo::exists(junk));
    EXPECT_FALSE(dock.trashTargeted());

    // A file over the trailing half of a pinned file lands right after it.
    const QString fileShortcut = QStringLiteral("shortcut:") + store.shortcuts()[1].id;
    const QString second = world.file(QStringLiteral("Second.txt"));
    const QRectF tile = at(fileShortcut).frame;
    const QPointF trailing(tile.right() - 5, tile.center().y());
    EXPECT_TRUE(dock.performDrop({QUrl::fromLocalFile(second)}, false, trailing, DockStore::dragOperationCopy));
    const QStringList paths = shortcutPaths(store);
    EXPECT_EQ(paths.indexOf("Second.txt"), paths.indexOf("Notes.txt") + 1);

    // Spacers and the clipboard entry refuse everything.
    const QPointF spacer = dock.nodes()[2]->frame.center();
    EXPECT_FALSE(dock.previewDrop({QUrl::fromLocalFile(second)}, false, spacer));
    EXPECT_FALSE(dock.previewDrop({QUrl::fromLocalFile(second)}, false, centre("clipboard")));
}

// A drag over a tile is answered by the tile's click target, which takes the
// drop: the operation comes from what the tile prefers and what the drag allows.
TEST_F(DockViewFixture, ATilesClickTargetAnswersTheDragOverItAndTakesTheDrop)
{
    populate();
    DockView& dock = makeView();
    const QString notesKey = QStringLiteral("app:com.apple.Notes");
    struct Case {
        QString key;
        Qt::DropActions allowed;
        Qt::DropAction expected;
    };
    // An application prefers copy, the trash move; each takes what the drag allows.
    for (const Case& c : {Case{notesKey, Qt::CopyAction | Qt::MoveAction, Qt::CopyAction},
                          Case{notesKey, Qt::MoveAction, Qt::MoveAction},
                          Case{notesKey, Qt::LinkAction, Qt::LinkAction},
                          Case{QStringLiteral("trash"), Qt::CopyAction | Qt::MoveAction, Qt::MoveAction},
                          Case{QStringLiteral("trash"), Qt::CopyAction, Qt::CopyAction}}) {
        const QUrl file = QUrl::fromLocalFile(world.file(QStringLiteral("Letter.txt")));
        EXPECT_EQ(dock.dragUpdate({file}, false, centre(c.key), c.allowed), c.expected)
            << c.key.toStdString() << " " << int(c.allowed);
        dock.clearDropPreview();
    }
    // Refused by the tile: nothing, also where the dock's background would take it.
    const QUrl link(QStringLiteral("https://example.com"));
    EXPECT_EQ(dock.dragUpdate({link}, false, centre("trash"), Qt::CopyAction), Qt::IgnoreAction);
    EXPECT_EQ(dock.dragUpdate({link}, false, QPointF(5, 150), Qt::CopyAction), Qt::CopyAction);
    dock.clearDropPreview();

    // The drop itself is the click target's: it counts as the press having become a drag.
    const QString junk = world.file(QStringLiteral("Junk.txt"));
    ASSERT_TRUE(at("trash").click);
    EXPECT_FALSE(at("trash").click->didDrag());
    EXPECT_TRUE(dock.previewDrop({QUrl::fromLocalFile(junk)}, false, centre("trash")));
    EXPECT_TRUE(dock.performDrop({QUrl::fromLocalFile(junk)}, false, centre("trash"), DockStore::dragOperationMove));
    EXPECT_TRUE(at("trash").click->didDrag());
    EXPECT_FALSE(dock.trashTargeted());
}

TEST_F(DockViewFixture, TilePreviewsPickTheInsertionOrTheDropTarget)
{
    populate();
    DockView& dock = makeView();
    const QRectF notesTile = at("app:com.apple.Notes").frame;
    // A document over a running or stopped application: no gap, the tile is
    // the drop target.
    const QString document = world.file(QStringLiteral("Letter.txt"));
    EXPECT_TRUE(dock.previewDrop({QUrl::fromLocalFile(document)}, false, notesTile.center()));
    EXPECT_EQ(interaction.dropTargetID(), "com.apple.Notes");
    EXPECT_FALSE(interaction.insertion());
    EXPECT_TRUE(at("app:com.apple.Notes").face.dropTargeted);

    // An application over the trailing half: the gap after it (before its
    // follower, once normalised).
    mouse = {500, 50};
    EXPECT_TRUE(dock.previewDrop({calendar}, false, {notesTile.right() - 5, notesTile.center().y()}));
    EXPECT_FALSE(interaction.dropTargetID());
    ASSERT_TRUE(interaction.insertion());
    EXPECT_EQ(*interaction.insertion(),
              (DockInsertion{QStringLiteral("com.apple.Safari"), false, DockInsertion::Section::applications}));
    // A plain folder over an application points at the end of the shortcuts.
    dock.finishDrop();
    mouse = {800, 50};
    EXPECT_TRUE(dock.previewDrop({QUrl::fromLocalFile(folderPath)}, false, notesTile.center()));
    EXPECT_EQ(*interaction.insertion(), (DockInsertion{std::nullopt, true, DockInsertion::Section::shortcuts}));

    // Leaving clears the insertion after the short delay.
    dock.clearDropPreview();
    EXPECT_TRUE(interaction.insertion());
    world.scheduler.advance(DockInteractionState::insertionResetDelay);
    EXPECT_FALSE(interaction.insertion());
}

TEST_F(DockViewFixture, QtDropEventsReachTheView)
{
    populate();
    DockView& dock = makeView();
    dock.show();
    const QString document = world.file(QStringLiteral("Letter.txt"));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(document)});
    const QPointF background(5, 150);
    QDragEnterEvent enter(background.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&dock, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(interaction.isReceivingDrop());
    QDropEvent drop(background, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&dock, &drop);
    EXPECT_TRUE(shortcutPaths(*world.store).contains("Letter.txt"));
    EXPECT_FALSE(interaction.isReceivingDrop());
}

// A drop counts as the dock's own only when this process started the drag
// and the drag carries the dragged item: the type alone proves nothing.
TEST(DockDragPayload, OnlyOurOwnDragOfTheDraggedItemCountsAsFromTheDock)
{
    const QUrl mail = QUrl::fromLocalFile("/Applications/Mail.app");
    const QUrl notes = QUrl::fromLocalFile("/Applications/Notes.app");

    QMimeData forged;
    forged.setData(DockDragPayload::mimeType, "{\"token\":\"guess\",\"serial\":\"1\"}");
    forged.setUrls({mail});
    EXPECT_FALSE(DockDragPayload::isFromDock(&forged, mail)) << "no drag of ours in flight";

    std::unique_ptr<QMimeData> ours(DockDragPayload::make(mail));
    EXPECT_TRUE(DockDragPayload::isFromDock(ours.get(), mail));
    EXPECT_FALSE(DockDragPayload::isFromDock(ours.get(), notes)) << "another item is the dragged one";
    EXPECT_FALSE(DockDragPayload::isFromDock(ours.get(), std::nullopt)) << "nothing is being dragged";
    EXPECT_FALSE(DockDragPayload::isFromDock(&forged, mail)) << "the type is present, the token is not ours";
    EXPECT_EQ(ours->urls(), QList<QUrl>{mail}) << "other programs read a plain URL list";

    std::unique_ptr<QMimeData> stale(DockDragPayload::make(mail));
    std::unique_ptr<QMimeData> current(DockDragPayload::make(mail));
    EXPECT_FALSE(DockDragPayload::isFromDock(stale.get(), mail)) << "an earlier drag's payload";
    EXPECT_TRUE(DockDragPayload::isFromDock(current.get(), mail));
    DockDragPayload::finish();
    EXPECT_FALSE(DockDragPayload::isFromDock(current.get(), mail)) << "the drag ended";
}

TEST_F(DockViewFixture, ADraggedTileFindsItsNewPlaceByItsEdges)
{
    populate();
    DockView& dock = makeView();
    // The dock's screen frame spans the view, so screen x is view x.
    interaction.setDockScreenFrame(Rect{0, 0, 1400, 200});
    const QStringList ids = [&] {
        QStringList result;
        for (const DockApplication& application : world.store->applications())
            result << application.id;
        return result;
    }();
    const QRectF notesTile = at("app:com.apple.Notes").frame;
    const QRectF mailTile = at("app:com.apple.mail").frame;
    const QRectF safariTile = at("app:com.apple.Safari").frame;
    QRectF spacerTile;
    for (const auto& node : dock.nodes())
        if (node->slot.kind == DockSlot::Kind::spacer)
            spacerTile = node->frame;
    ASSERT_FALSE(spacerTile.isEmpty());
    ASSERT_LT(spacerTile.width(), notesTile.width()) << "the small spacer sits between Mail and Notes";
    const double s = notesTile.width();
    const DockInsertion before_spacer{ids[ids.indexOf(QStringLiteral("com.apple.Notes")) - 1], false,
                                      DockInsertion::Section::applications};
    const DockInsertion before_mail{QStringLiteral("com.apple.mail"), false, DockInsertion::Section::applications};
    const DockInsertion stays =
        DockInsertion{QStringLiteral("com.apple.Notes"), true, DockInsertion::Section::applications}.normalized(ids);
    const DockInsertion after_safari =
        DockInsertion{QStringLiteral("com.apple.Safari"), true, DockInsertion::Section::applications}.normalized(ids);
    struct Case {
        double grab, x;
        DockInsertion expected;
        const char* why;
    };
    // The leading edge sits `grab` of the tile before the pointer; passing a
    // neighbour's centre with it (or the trailing edge) moves the tile.
    const Case cases[] = {
        {0.5, notesTile.center().x(), stays, "held in place"},
        {0.5, spacerTile.center().x() + s / 2 + 1, stays, "the leading edge short of the spacer's centre"},
        {0.5, spacerTile.center().x() + s / 2 - 1, before_spacer, "past the spacer's centre"},
        {0.5, mailTile.center().x() + s / 2 - 1, before_mail, "past Mail's centre too"},
        {0.0, spacerTile.center().x() - 1, before_spacer, "grabbed at the leading edge"},
        {1.0, spacerTile.center().x() + s - 1, before_spacer, "grabbed at the trailing edge"},
        {0.5, safariTile.center().x() - s / 2 + 1, after_safari, "the trailing edge past Safari's centre"},
        {0.5, safariTile.center().x() - s / 2 - 1, stays, "the trailing edge short of Safari's centre"},
    };
    interaction.setDraggedURL(notes);
    for (const Case& c : cases) {
        DockClickTarget::setDragGrabFraction(c.grab);
        mouse = {c.x, 50};
        const std::optional<DockInsertion> insertion = dock.reorderInsertion(notes);
        ASSERT_TRUE(insertion) << c.why;
        EXPECT_EQ(*insertion, c.expected) << c.why;
    }
    // Only the tile in flight, and only while the dock's frame is known.
    DockClickTarget::setDragGrabFraction(0.5);
    EXPECT_FALSE(dock.reorderInsertion(mail));
    EXPECT_FALSE(dock.reorderInsertion(QUrl::fromLocalFile(filePath)));
    interaction.setDockScreenFrame(Rect{});
    EXPECT_FALSE(dock.reorderInsertion(notes));
}

// A drag over the trash grows it to 1.06 easing out over 0.15 s and back when
// the drag leaves; without animations it grows at once.
TEST_F(DockViewFixture, TheTrashGrowsEasingWhileADragIsOverIt)
{
    populate();
    const QString junk = world.file(QStringLiteral("Junk.txt"));
    for (const bool animated : {true, false}) {
        SCOPED_TRACE(animated ? "animated" : "at once");
        DockPreferences preferences = world.store->preferences();
        preferences.animationsEnabled = animated;
        world.store->setPreferences(preferences);
        DockView& dock = makeView();
        dock.show();
        settle();
        ASSERT_DOUBLE_EQ(at("trash").growScale, 1);
        EXPECT_TRUE(dock.previewDrop({QUrl::fromLocalFile(junk)}, false, centre("trash")));
        EXPECT_DOUBLE_EQ(at("trash").face.fixedScale, 1.06);
        if (!animated) {
            EXPECT_DOUBLE_EQ(at("trash").growScale, 1.06);
            continue;
        }
        EXPECT_DOUBLE_EQ(at("trash").growScale, 1) << "not yet";
        tick(1, 0.0); // the first frame starts the clock
        tick(3, 0.025);
        const double partway = at("trash").growScale;
        EXPECT_GT(partway, 1.0);
        EXPECT_LT(partway, 1.06);
        EXPECT_GT(partway, 1 + 0.06 * 0.5) << "ease-out: past half the growth at half the time";
        tick(4, 0.025);
        EXPECT_DOUBLE_EQ(at("trash").growScale, 1.06);
        // The drag leaves: back to rest the same way.
        dock.clearDropPreview();
        EXPECT_DOUBLE_EQ(at("trash").face.fixedScale, 1);
        tick(1, 0.0);
        tick(8, 0.025);
        EXPECT_DOUBLE_EQ(at("trash").growScale, 1);
    }
}
