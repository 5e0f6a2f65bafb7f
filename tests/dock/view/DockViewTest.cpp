/*
 * Drives a dock view over a simulated desktop and checks its layout, menus, clicks, hover, drags
 * and animations. Most tests follow one path: `populate()` fills the store, `makeView()` builds
 * the view on it, a change to the store, the interaction state or the mouse follows, and the nodes
 * are then read back through `at(key)`. Time moves only by hand in most of them: `tick` plays
 * animation frames, while `world.scheduler` runs delayed work, so a test must drive the one its
 * effect depends on. Layout frames change at once, whereas scales, offsets and standing positions
 * catch up over frames. Switching animations off in the preferences is the usual way to check that
 * the same change lands without a tick.
 */
#include "DockViewFixture.h"

#include "dock/interaction/DockDragPayload.h"
#include "dock/interaction/ui/DockDragSlideBack.h"
#include "dock/interaction/ui/DockMenus.h"
#include "integrations/clipboard/ClipboardPasteService.h"
#include "integrations/files/TrashService.h"
#include "model/DockItemURL.h"
#include "platform/sim/SimWorkspace.h"
#include "system/workspace/SystemHelperApplicationFilter.h"
#include "widgets/framework/DockCardHoverIntent.h"
#include "widgets/framework/DockTileAnimations.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QTest>

using namespace morvick;
using namespace morvick::test;

namespace {

// Flattens a menu into one list, with a dash for each separator, so that a single comparison
// covers the wording, the order and the grouping of its entries.
QStringList titles(QMenu* menu)
{
    QStringList result;
    for (QAction* action : menu->actions())
        result << (action->isSeparator() ? QStringLiteral("—") : action->text());
    return result;
}

// Matches the whole text, including the ellipsis character, and returns the first hit or nullptr.
// The tests use the result without checking it, so the title they ask for has to be in the menu.
QAction* actionNamed(QMenu* menu, const QString& title)
{
    for (QAction* action : menu->actions())
        if (action->text() == title)
            return action;
    return nullptr;
}

} // namespace

// Checks the row three ways: the order of the keys, the tile indices, and the frames. Keys include
// the separators while indices skip them, so a position in `nodes()` is not in general a tile
// index.
TEST_F(DockViewFixture, LaysTheSectionsOutInOrderAlongTheEdge)
{
    populate();
    DockView& dock = makeView();
    DockStore& store = *world.store;
    ASSERT_EQ(store.recentCount(), 1);
    const QStringList ids = world.ids();
    ASSERT_EQ(ids.size(), 5); // Mail, spacer, Notes, Safari, then recent Xcode
    const QString spacer = QStringLiteral("app:") + ids[1];
    const QString folderKey = QStringLiteral("folder:") + folder->id;
    const QString folderShortcut = QStringLiteral("shortcut:") + store.shortcuts()[0].id;
    const QString fileShortcut = QStringLiteral("shortcut:") + store.shortcuts()[1].id;
    // The number in a separator's key is a name and not a position: `separator:1` stands before
    // the recent application and `separator:0` after it.
    EXPECT_EQ(keys(), (QStringList{"clipboard", "app:" + ids[0], spacer, "app:" + ids[2], "app:" + ids[3],
                                   "separator:1", "app:" + ids[4], "separator:0", folderKey, folderShortcut,
                                   fileShortcut, "trash"}));

    // Tile indices: the clipboard entry first, the trash last; separators apart.
    EXPECT_EQ(at("clipboard").slot.index, 0);
    EXPECT_EQ(at("app:" + ids[0]).slot.index, 1);
    // The clipboard takes 0, the four pinned entries 1 to 4 with the spacer counted among them,
    // and Xcode 5. The two separators around Xcode use no number, which leaves 6 for the folder.
    EXPECT_EQ(at(folderKey).slot.index, 6);
    EXPECT_EQ(at(fileShortcut).slot.index, 8);
    EXPECT_EQ(at("trash").slot.index, store.itemCount());

    // Frames run edge to edge along the bottom: tiles 60 long, a small spacer
    // 30, separators 11; all 68 high, 12 points above the panel's bottom.
    double x = at("clipboard").frame.left();
    // Each frame has to start exactly where the one before it ended, so `x` carries the right edge
    // along and any gap or overlap fails at the first node that has it.
    for (const auto& node : dock.nodes()) {
        EXPECT_DOUBLE_EQ(node->frame.left(), x) << node->key.toStdString();
        EXPECT_DOUBLE_EQ(node->frame.bottom(), 200 - 12 - 10) << node->key.toStdString();
        // The spacer is recognised by its key and the separators by their slot kind; whatever is
        // left must be a full tile of 60.
        const double expected = node->key == spacer ? 30 : node->slot.kind == DockSlot::Kind::separator ? 11 : 60;
        EXPECT_DOUBLE_EQ(node->frame.width(), expected) << node->key.toStdString();
        if (node->slot.kind != DockSlot::Kind::separator) {
            EXPECT_DOUBLE_EQ(node->frame.height(), 68) << node->key.toStdString();
        }
        x = node->frame.right();
    }
    ASSERT_TRUE(dock.contentSize());
    // Of the twelve nodes nine are full tiles: 540, plus 30 for the spacer, 22 for two separators
    // and 28 beyond the tiles, gives 620. Centred on 700, the shelf therefore runs from 390 to
    // 1010.
    EXPECT_DOUBLE_EQ(dock.contentSize()->width, 9 * 60 + 30 + 22 + 28);
    EXPECT_DOUBLE_EQ(dock.shelfRect().width(), dock.contentSize()->width);
    EXPECT_DOUBLE_EQ(dock.shelfRect().center().x(), 700);

    // Pausing clipboard history removes the entry and renumbers the tiles.
    store.clipboard().setPaused(true);
    // The view has followed the store by the time `setPaused` returns, with no tick or scheduler
    // step in between. Mail moves from index 1 to 0, so an index taken before such a change must
    // not be used after it.
    EXPECT_FALSE(dock.node(QStringLiteral("clipboard")));
    EXPECT_EQ(at("app:" + ids[0]).slot.index, 0);
}

// The same chain of edges as along the bottom, but followed downwards. The icon size is 50 here,
// and a tile's height is 8 more than the icon, just as 60 gives 68 in the bottom dock.
TEST_F(DockViewFixture, SideDocksStackTilesDownTheEdge)
{
    populate();
    DockView& dock = makeView(DockPosition::left, QSize(200, 1000), 50);
    double y = dock.nodes().front()->frame.top();
    for (const auto& node : dock.nodes()) {
        EXPECT_DOUBLE_EQ(node->frame.top(), y);
        // Only applications and the trash are measured; for the other kinds the loop checks just
        // that they join on without a gap.
        if (node->slot.kind == DockSlot::Kind::application || node->slot.kind == DockSlot::Kind::trash) {
            EXPECT_DOUBLE_EQ(node->frame.height(), 58) << node->key.toStdString();
            EXPECT_DOUBLE_EQ(node->frame.left(), 12 + 14) << "pinned to the left edge";
        }
        y = node->frame.bottom();
    }
    // The stack is centred in the panel's height of 1000.
    EXPECT_DOUBLE_EQ(dock.shelfRect().center().y(), 500);
}

TEST_F(DockViewFixture, WidgetTilesAreWiderAndDrawTheirContentInside)
{
    populate();
    DockView& dock = makeView();
    DockStore& store = *world.store;
    const DockApplication application = world.application(QStringLiteral("com.apple.mail"));
    store.setWidget(application, DockWidgetKind::email);
    const DockTileNode& tile = at(QStringLiteral("app:com.apple.mail"));
    EXPECT_TRUE(tile.face.widget);
    // At an icon size of 60 the tile is 3.5 × 60 = 210 wide and its content 3.3 × 60 = 198, which
    // leaves 6 on either side because both share a centre.
    EXPECT_DOUBLE_EQ(tile.frame.width(), (3.3 + 0.2) * 60);
    EXPECT_DOUBLE_EQ(tile.content.width(), 3.3 * 60);
    EXPECT_DOUBLE_EQ(tile.content.center().x(), tile.frame.center().x());
    EXPECT_TRUE(dock.widgetTransitionActive()) << "the layout key changed";
    // The transition is ended by the scheduler and not by animation frames, so advancing its clock
    // by the spring's duration is enough and no tick is needed.
    world.scheduler.advance(DockView::dockSpringDuration);
    EXPECT_FALSE(dock.widgetTransitionActive());
}

// A widget toggle that leaves the layout as it was (an application that is
// neither running nor kept active shows no widget yet) still ends its
// transition, so hover comes back.
TEST_F(DockViewFixture, AWidgetToggleThatKeepsTheLayoutEndsItsTransition)
{
    populate();
    DockView& dock = makeView();
    dock.show();
    const DockApplication notesApp = world.application(QStringLiteral("com.apple.Notes"));
    // Notes is not running, so taking away the keep-active setting leaves it with no reason to
    // show a widget. That is what lets the toggle below change the store and yet not the layout.
    world.store->setKeepActiveWhenClosed(notesApp, false);
    world.scheduler.advance(DockView::dockSpringDuration);
    // Read only after the scheduler has been advanced, so that the comparison below sees the
    // effect of the toggle alone.
    const auto key = dock.layoutKey().key;
    dock.toggleWidget(notesApp);
    // Shows that the toggle did reach the store. Without this, an unchanged layout key could just
    // as well mean that nothing had happened.
    ASSERT_TRUE(world.store->widgetModes().contains(notesApp.id));
    EXPECT_EQ(dock.layoutKey().key, key);
    EXPECT_TRUE(dock.widgetTransitionActive());
    world.scheduler.advance(DockView::dockSpringDuration);
    EXPECT_FALSE(dock.widgetTransitionActive());

    const QPointF over = centre("app:com.apple.Notes");
    // The simulated mouse has its y turned over against a height of 1080, while the hover event
    // keeps the view's own y. A point at 144 in the view becomes 936 for the mouse; the two must
    // name the same spot.
    mouse = { over.x(), 1080 - over.y() };
    hover.send(HoverPhase::at(Point::fromQPointF(over)));
    EXPECT_EQ(dock.pointer().index, at("app:com.apple.Notes").slot.index) << "hover is alive";
}

// Applications that come grow from the screen edge and fade in; those that
// go shrink and fade before they leave; a running dot fades with its state;
// the trash shakes when something lands in it. Without animations all of it
// happens at once.
TEST_F(DockViewFixture, TilesComeAndGoDotsFadeAndTheTrashMoves)
{
    populate();
    DockView& dock = makeView();
    dock.show();
    world.desktop.launch(QStringLiteral("com.apple.iCal"));
    world.store->refreshApplications();
    const DockTileNode& arriving = at("app:com.apple.iCal");
    // Before any frame has played the tile already stands in the layout, but at the start values
    // of its arrival.
    EXPECT_DOUBLE_EQ(arriving.transitionScale, 0.35);
    EXPECT_DOUBLE_EQ(arriving.transitionOpacity, 0);
    EXPECT_EQ(arriving.dotOpacity, 1) << "a new tile shows its dot as it is";
    // The first tick gives the animation its starting time, and progress counts from there. Six
    // more at a sixtieth of a second make 0.1 s, which is why the pair is kept apart.
    tick(1);
    tick(6); // 0.1 s
    EXPECT_GT(arriving.transitionScale, 0.35);
    EXPECT_LT(arriving.transitionScale, 1);
    EXPECT_GT(arriving.transitionOpacity, 0.5);
    tick(60);
    EXPECT_DOUBLE_EQ(arriving.transitionScale, 1);
    EXPECT_DOUBLE_EQ(arriving.transitionOpacity, 1);

    // Safari quits: its tile leaves, drawn until its removal has played.
    int safariPid = 0;
    // The simulated desktop ends applications by process id, so the id has to be looked up from
    // the bundle identifier first.
    for (const RunningApplicationInfo& running : world.platform.workspace().runningApplications())
        if (running.bundleIdentifier == QLatin1String("com.apple.Safari"))
            safariPid = running.pid;
    world.desktop.terminate(safariPid);
    world.store->refreshApplications();
    // A leaving tile can no longer be found by its key. It lives on in `leavingNodes()` only to be
    // drawn, and drops out of that list once its animation is over: still there after 6 frames,
    // gone after 18.
    EXPECT_FALSE(dock.node(QStringLiteral("app:com.apple.Safari")));
    ASSERT_EQ(dock.leavingNodes().size(), 1u);
    tick(1);
    tick(6);
    ASSERT_EQ(dock.leavingNodes().size(), 1u);
    EXPECT_LT(dock.leavingNodes().front()->transitionScale, 1);
    tick(12);
    EXPECT_TRUE(dock.leavingNodes().empty());

    // Mail quits but stays pinned: its dot fades out over 0.35 s.
    int mailPid = 0;
    for (const RunningApplicationInfo& running : world.platform.workspace().runningApplications())
        if (running.bundleIdentifier == QLatin1String("com.apple.mail"))
            mailPid = running.pid;
    world.desktop.terminate(mailPid);
    world.store->refreshApplications();
    const DockTileNode& mailTile = at("app:com.apple.mail");
    EXPECT_EQ(mailTile.dotOpacity, 1);
    tick(1);
    // Nine frames are 0.15 s of the 0.35 s fade, so the dot must be strictly between its two ends.
    // The thirty that follow bring it to 0.65 s, well past the end.
    tick(9); // 0.15 s
    EXPECT_GT(mailTile.dotOpacity, 0);
    EXPECT_LT(mailTile.dotOpacity, 1);
    tick(30);
    EXPECT_EQ(mailTile.dotOpacity, 0);

    // Mail switches to its widget: its icon face dissolves into the widget.
    world.store->setWidget(world.application(QStringLiteral("com.apple.mail")), DockWidgetKind::email);
    // Looked up after the widget is set, so the checks read the node that stands for Mail now.
    const DockTileNode& morphing = at("app:com.apple.mail");
    ASSERT_TRUE(morphing.face.widget);
    EXPECT_FALSE(morphing.morphFrom.isNull()) << "the icon face as it was drawn";
    tick(1);
    tick(9);
    EXPECT_GT(morphing.morph, 0);
    EXPECT_LT(morphing.morph, 1);
    tick(30);
    EXPECT_EQ(morphing.morph, 1);
    // The old face is kept only while it is needed for the dissolve and is let go once `morph`
    // reaches 1.
    EXPECT_TRUE(morphing.morphFrom.isNull());

    // A file goes to the Trash: it shrinks and tips, then settles.
    world.store->trash().recycle({ QUrl::fromLocalFile(filePath) });
    const DockTileNode& trash = at("trash");
    tick(1);
    tick(6); // 0.1 s: the first keyframe
    EXPECT_NEAR(trash.motionScale, 0.88, 0.02);
    EXPECT_NEAR(trash.motionAngle, -7, 0.5);
    tick(30);
    EXPECT_EQ(trash.motionScale, 1);
    EXPECT_EQ(trash.motionAngle, 0);
    // Guards against a clock that keeps ticking after the last animation, which would leave the
    // dock redrawing while nothing moves.
    EXPECT_FALSE(anyClockRunning()) << "everything has settled";

    // Without animations tiles, dots and the trash change at once.
    DockPreferences preferences = world.store->preferences();
    preferences.animationsEnabled = false;
    world.store->setPreferences(preferences);
    world.desktop.launch(QStringLiteral("com.apple.mail"));
    world.store->refreshApplications();
    world.store->removeItem(notes);
    // No tick comes between the changes and these checks, so the new values must have been set
    // directly and not at the end of a very short animation.
    EXPECT_EQ(at("app:com.apple.mail").dotOpacity, 1);
    EXPECT_TRUE(dock.leavingNodes().empty());
    world.store->trash().recycle({ QUrl::fromLocalFile(world.file(QStringLiteral("Other.txt"))) });
    // With animations off the shake is not even started, so there is no start time to find.
    EXPECT_FALSE(at("trash").motionStart);
    EXPECT_FALSE(anyClockRunning());
}

// `face` holds what the tile is to show, which is not the same as the state of the application.
TEST_F(DockViewFixture, DotsAndBadgesFollowTheStore)
{
    populate();
    makeView();
    badgeMail(QStringLiteral("3"));
    EXPECT_TRUE(at("app:com.apple.mail").face.running);
    EXPECT_FALSE(at("app:com.apple.Notes").face.running);
    EXPECT_FALSE(at("app:com.apple.dt.Xcode").face.running) << "a recent application shows no dot";
    EXPECT_EQ(at("app:com.apple.mail").face.badge, "3");
    EXPECT_EQ(at("app:com.apple.Notes").face.badge, "");

    DockPreferences preferences = world.store->preferences();
    preferences.showIndicators = false;
    world.store->setPreferences(preferences);
    // Mail is still running; `face.running` turns false because it says whether to draw the dot,
    // and the indicators are now off.
    EXPECT_FALSE(at("app:com.apple.mail").face.running);
}

// `menuForTile` hands the menu over to its caller, hence the `unique_ptr` around each one. A tile
// index selects that tile's menu, and `nullopt` the menu of the dock's background.
TEST_F(DockViewFixture, MenusOfEachTile)
{
    populate();
    DockView& dock = makeView();
    DockStore& store = *world.store;

    std::unique_ptr<QMenu> mailMenu(dock.menuForTile(at("app:com.apple.mail").slot.index));
    EXPECT_TRUE(qobject_cast<TrackingDockMenu*>(mailMenu.get()));
    EXPECT_TRUE(titles(mailMenu.get()).contains("Quit"));
    EXPECT_TRUE(titles(mailMenu.get()).contains("Show Controls")) << "Mail can show a live widget";
    std::unique_ptr<QMenu> notesMenu(dock.menuForTile(at("app:com.apple.Notes").slot.index));
    EXPECT_FALSE(titles(notesMenu.get()).contains("Quit")) << "Notes is not running";
    EXPECT_TRUE(titles(notesMenu.get()).contains("Open"));

    std::unique_ptr<QMenu> trash(dock.menuForTile(at("trash").slot.index));
    // Before the first refresh the entry is listed all the same. What the trash holds decides
    // whether it is enabled, not whether it is there.
    EXPECT_EQ(titles(trash.get()), (QStringList{"Open", "—", "Empty Trash…"}));
    // Erasing is offered once the trash is known to hold something.
    store.trash().requestRefresh(true);
    // The earlier menu keeps the state it was built with, so it has to be replaced after each
    // refresh to see the new one.
    trash.reset(dock.menuForTile(at("trash").slot.index));
    EXPECT_FALSE(actionNamed(trash.get(), "Empty Trash…")->isEnabled()) << "known empty";
    store.trash().recycle({QUrl::fromLocalFile(world.file(QStringLiteral("Old.txt")))});
    store.trash().requestRefresh(true);
    ASSERT_TRUE(store.trash().isFull());
    trash.reset(dock.menuForTile(at("trash").slot.index));
    EXPECT_TRUE(actionNamed(trash.get(), "Empty Trash…")->isEnabled());
    // Node 2 is the spacer, after the clipboard and Mail. Its tile index is read from the slot,
    // since the two kinds of position part ways after the first separator.
    std::unique_ptr<QMenu> spacer(dock.menuForTile(dock.nodes()[2]->slot.index));
    EXPECT_EQ(titles(spacer.get()), (QStringList{"Remove Spacer"}));
    std::unique_ptr<QMenu> clipboard(dock.menuForTile(0));
    // The clipboard tile gets a menu without actions and not a null pointer, so the result can be
    // used like the others.
    EXPECT_TRUE(clipboard->actions().isEmpty());

    const QString folderKey = QStringLiteral("folder:") + folder->id;
    std::unique_ptr<QMenu> folderMenu(dock.menuForTile(at(folderKey).slot.index));
    EXPECT_EQ(titles(folderMenu.get()), (QStringList{"Open", "Edit Folder…", "—", "Remove from Dock"}));
    actionNamed(folderMenu.get(), "Open")->trigger();
    EXPECT_EQ(dock.presentedFolderID(), folder->id);
    actionNamed(folderMenu.get(), "Edit Folder…")->trigger();
    // The counter runs on through the whole test: editing the folder makes it 1, the settings
    // entry 2, and the two new folders 4, because each new folder opens the settings as well.
    EXPECT_EQ(settingsShown, 1);
    actionNamed(folderMenu.get(), "Remove from Dock")->trigger();
    EXPECT_TRUE(store.appFolders().isEmpty()) << "the folder goes, not its applications";
    EXPECT_TRUE(store.widgetModes().isEmpty());

    std::unique_ptr<QMenu> background(dock.menuForTile(std::nullopt));
    EXPECT_EQ(titles(background.get()),
              (QStringList{"Settings…", "New App Folder", "Add Spacer", "Add Small Spacer", "—", "Quit Morvick"}));
    actionNamed(background.get(), "Settings…")->trigger();
    EXPECT_EQ(settingsShown, 2);
    actionNamed(background.get(), "New App Folder")->trigger();
    actionNamed(background.get(), "New App Folder")->trigger();
    // The old folder was removed above, so both of these are new, and the second is called plain
    // "Apps" just like a first one would be.
    ASSERT_EQ(store.appFolders().size(), 2);
    EXPECT_EQ(store.appFolders()[1].name, "Apps");
    EXPECT_EQ(settingsShown, 4);
    // Each call builds a new menu from the store as it is now.
    auto spacers = [&store] {
        return std::count_if(store.applications().begin(), store.applications().end(),
                             [](const DockApplication& application) { return isSpacerURL(application.url); });
    };
    // `populate()` has already put a spacer in the dock, so the test compares with the count
    // before and does not expect a fixed number.
    const auto before = spacers();
    std::unique_ptr<QMenu> spacerAdded(dock.menuForTile(std::nullopt));
    actionNamed(spacerAdded.get(), "Add Small Spacer")->trigger();
    EXPECT_EQ(spacers(), before + 1);
}

TEST_F(DockViewFixture, AnApplicationThatStartsAskingForAttentionBouncesOnce)
{
    populate();
    DockView& dock = makeView();
    dock.show();
    auto& workspace = static_cast<SimWorkspace&>(world.platform.workspace());
    const QString mailPath = resolvedStandardPath(mail);
    // The workspace names the asking application by its resolved path, while the view counts
    // bounces by bundle identifier.
    workspace.setAskingForAttention({mailPath});
    settle();
    EXPECT_EQ(dock.bounceCount("com.apple.mail"), 1);
    EXPECT_TRUE(dock.isAnimating());
    // Asking on does not bounce again; asking anew does.
    world.store->notificationBadges().refresh();
    dock.update();
    settle();
    EXPECT_EQ(dock.bounceCount("com.apple.mail"), 1);
    // The request has to be seen to end before it can begin again, so `settle()` must run between
    // clearing and setting. Two sets in a row would look like one long request.
    workspace.setAskingForAttention({});
    settle();
    workspace.setAskingForAttention({mailPath});
    settle();
    EXPECT_EQ(dock.bounceCount("com.apple.mail"), 2);
    EXPECT_EQ(dock.bounceCount("com.apple.Notes"), 0);
}

TEST_F(DockViewFixture, ClicksOpenApplicationsWithTheLaunchBounce)
{
    populate();
    DockView& dock = makeView();
    dock.show();
    QTest::mouseClick(&dock, Qt::LeftButton, {}, centre("app:com.apple.Notes").toPoint());
    // The click only queues the launch; the scheduler has to run what is due before the workspace
    // records it.
    world.scheduler.runDue();
    ASSERT_EQ(world.workspace.launched.size(), 1);
    EXPECT_EQ(world.workspace.launched.front(), notes);
    EXPECT_EQ(dock.bounceCount("com.apple.Notes"), 1);
    EXPECT_TRUE(dock.isAnimating());
    // Ninety frames are 1.5 s, more than the bounce needs. The offset must then be exactly 0, or
    // the icon would rest a little off its place.
    tick(90);
    EXPECT_FALSE(dock.isAnimating()) << "the bounce ends";
    EXPECT_DOUBLE_EQ(at("app:com.apple.Notes").bounce, 0);

    // A running application opens without a bounce.
    QTest::mouseClick(&dock, Qt::LeftButton, {}, centre("app:com.apple.mail").toPoint());
    EXPECT_EQ(dock.bounceCount("com.apple.mail"), 0);
    // Option toggles the live widget of an application that has one.
    QTest::mouseClick(&dock, Qt::LeftButton, Qt::AltModifier, centre("app:com.apple.mail").toPoint());
    EXPECT_TRUE(at("app:com.apple.mail").face.widget);
    // The clipboard entry toggles its card; only opening captures the destination.
    dock.toggleClipboard();
    // The first call opens the card and the second closes it. One capture after both shows that
    // closing leaves the remembered paste destination alone.
    dock.toggleClipboard();
    EXPECT_EQ(world.store->clipboardPaste().destinationCaptures(), 1);
    EXPECT_FALSE(dock.showingClipboard());
}

// Goes through a whole hover: the pointer picks the tile, the wave grows over frames, and its end
// brings every checked value back to rest.
TEST_F(DockViewFixture, HoverMagnifiesWithTheWaveAndSettles)
{
    populate();
    DockView& dock = makeView();
    dock.show();
    const QPointF over = centre("app:com.apple.Notes");
    mouse = {over.x(), 1080 - over.y()};
    hover.send(HoverPhase::at(Point::fromQPointF(over)));
    EXPECT_EQ(dock.pointer().index, at("app:com.apple.Notes").slot.index);
    tick(30);
    EXPECT_NEAR(at("app:com.apple.Notes").scale, 1.4, 0.01);
    EXPECT_GT(at("app:com.apple.Safari").scale, 1.0);
    // The spacer lies between Mail and Notes, so Mail is the second neighbour and keeps its size,
    // while Safari is next to Notes and grows.
    EXPECT_DOUBLE_EQ(at("app:com.apple.mail").scale, 1.0) << "two places away";
    EXPECT_DOUBLE_EQ(at("trash").scale, 1.0);
    // The enlarged tiles need more room, so those to the left are pushed left and those to the
    // right are pushed right. Mail moves although its own scale stays at 1.
    EXPECT_LT(at("app:com.apple.mail").offset, 0) << "the row grows at both ends";
    EXPECT_GT(at("app:com.apple.Safari").offset, 0);
    // The layout never changes: only the transform.
    EXPECT_DOUBLE_EQ(at("app:com.apple.Notes").frame.width(), 60);
    // At full scale the drawn tile is 60 × 1.4 = 84 wide; 83 leaves room for the last bit of the
    // approach, as the tolerance on the scale does.
    EXPECT_GT(dock.drawnFrame(at("app:com.apple.Notes")).width(), 83);

    hover.send(HoverPhase::ended());
    tick(60);
    EXPECT_DOUBLE_EQ(at("app:com.apple.Notes").scale, 1.0);
    EXPECT_FALSE(magnifier->hasWave());
    EXPECT_FALSE(anyClockRunning()) << "idle again";

    // Without animations the whole wave shows at once.
    DockPreferences preferences = world.store->preferences();
    preferences.animationsEnabled = false;
    world.store->setPreferences(preferences);
    mouse = {over.x() + 1, 1080 - over.y()};
    hover.send(HoverPhase::at(Point::fromQPointF(over)));
    // No tick has been played since the hover, so the handler itself must have set the full scale;
    // hence the much tighter tolerance than above.
    EXPECT_NEAR(at("app:com.apple.Notes").scale, 1.4, 1e-9);
}

// Hit testing has to go by what is drawn and not by the resting frames, or the upper part of a
// magnified icon would not react.
TEST_F(DockViewFixture, AClickOnAMagnifiedIconGoesToItsTile)
{
    populate();
    DockView& dock = makeView();
    dock.show();
    DockPreferences preferences = world.store->preferences();
    preferences.animationsEnabled = false;
    preferences.magnificationScale = 2;
    world.store->setPreferences(preferences);
    const QPointF over = centre("app:com.apple.Notes");
    mouse = {over.x(), 1080 - over.y()};
    hover.send(HoverPhase::at(Point::fromQPointF(over)));
    // The top of the doubled icon lies above every resting tile.
    const QRectF drawn = dock.drawnFrame(at("app:com.apple.Notes"));
    const QPoint top(int(drawn.center().x()), int(drawn.top() + 10));
    // A resting tile spans 110 to 178 from the top. Unless the point lies above that, the click
    // would hit Notes by its resting frame as well and prove nothing about the drawn one.
    ASSERT_LT(top.y(), at("app:com.apple.Notes").frame.top());
    QTest::mouseClick(&dock, Qt::LeftButton, {}, top);
    world.scheduler.runDue();
    ASSERT_EQ(world.workspace.launched.size(), 1);
    EXPECT_EQ(world.workspace.launched.front(), notes);
}

// The dragged tile goes through two stages: dimmed in its place while no drop position is known,
// then taken out of the row once a gap shows where it would land.
TEST_F(DockViewFixture, CollapsesADraggedTileWhileItsGapShows)
{
    populate();
    makeView();
    interaction.setDragging(true);
    interaction.setDraggedURL(notes);
    EXPECT_DOUBLE_EQ(at("app:com.apple.Notes").face.opacity, 0.35);
    interaction.setInsertion(DockInsertion{QStringLiteral("com.apple.mail"), false, DockInsertion::Section::applications});
    // The node stays, with no width, so it can still be looked up by its key during the drag.
    EXPECT_DOUBLE_EQ(at("app:com.apple.Notes").frame.width(), 0);
    EXPECT_DOUBLE_EQ(at("app:com.apple.Notes").face.opacity, 0);
    int gaps = 0;
    for (const auto& node : view->nodes())
        gaps += node->slot.kind == DockSlot::Kind::gap;
    EXPECT_EQ(gaps, 1) << "only the gap the insertion names";
}

// `frame` is where the layout puts a tile and `standing()` where it is seen at the moment. A
// change moves the first at once, and the second follows.
TEST_F(DockViewFixture, TilesGlideToTheirNewPlacesWithTheDockSpring)
{
    populate();
    DockView& dock = makeView();
    const double trashBefore = at("trash").frame.center().x();
    world.store->addApplications({calendar});
    const DockTileNode& trash = at("trash");
    const double trashAfter = trash.frame.center().x();
    // The shelf stays centred, so one more tile of 60 moves the trash by about half of that, 30,
    // which clears the threshold of 20.
    ASSERT_GT(std::abs(trashAfter - trashBefore), 20) << "the layout makes room at once";
    EXPECT_DOUBLE_EQ(trash.standing().center().x(), trashBefore) << "the tile still stands where it was";
    tick(6);
    const double midway = trash.standing().center().x();
    EXPECT_GT(std::abs(midway - trashBefore), 1);
    EXPECT_GT(std::abs(midway - trashAfter), 1);
    tick(120);
    EXPECT_DOUBLE_EQ(trash.standing().center().x(), trashAfter);
    EXPECT_FALSE(dock.isAnimating()) << "the clock stops once everything stands";

    // Without animations tiles jump.
    DockPreferences preferences = world.store->preferences();
    preferences.animationsEnabled = false;
    world.store->setPreferences(preferences);
    world.store->removeItem(calendar);
    // Taking the calendar out again restores the first layout, so the old position serves as the
    // expected value, and it must hold without a single tick.
    EXPECT_DOUBLE_EQ(at("trash").standing().center().x(), trashBefore);
}

// A tile's face change dissolves with the timing of the face it goes to: to
// a widget in 0.24 s along (0.25, 0.1), (0.25, 1); back to the icon in 0.45 s
// along (0.45, 0), (0.6, 1). Neither is the dock's 0.5 s layout spring.
TEST_F(DockViewFixture, FaceChangesDissolveWithTheirOwnTiming)
{
    populate();
    makeView();
    const DockApplication mail = world.application(QStringLiteral("com.apple.mail"));
    const struct {
        std::optional<DockWidgetKind> widget;
        double duration;
        double x1, y1, x2, y2;
    } cases[] = {{DockWidgetKind::email, 0.24, 0.25, 0.1, 0.25, 1}, {std::nullopt, 0.45, 0.45, 0, 0.6, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.duration);
        if (c.widget)
            world.store->setWidget(mail, *c.widget);
        else
            world.store->setWidget(mail, std::nullopt);
        const DockTileNode& tile = at("app:com.apple.mail");
        // Makes sure that the face has really changed in this round; otherwise the timing below
        // would be measured on nothing.
        ASSERT_EQ(tile.face.widget.has_value(), c.widget.has_value());
        ASSERT_FALSE(tile.morphFrom.isNull());
        // Eighths make the steps independent of the duration. For 0.24 s a step is 0.03 s: four
        // reach the middle, where the curve is compared, three more reach 0.21 s, and two more
        // pass the end at 0.27 s.
        const double dt = c.duration / 8;
        tick(1, 0); // the first frame starts the dissolve
        tick(4, dt);
        EXPECT_NEAR(tile.morph, DockTileAnimations::timingCurve(c.x1, c.y1, c.x2, c.y2, 0.5), 1e-6);
        tick(3, dt);
        EXPECT_LT(tile.morph, 1) << "still fading at seven eighths";
        tick(2, dt);
        EXPECT_EQ(tile.morph, 1);
        EXPECT_TRUE(tile.morphFrom.isNull());
        // Lets the scheduled end of the transition and the layout glide run out, so that the way
        // back to the icon starts from a dock at rest.
        world.scheduler.advance(1);
        tick(60);
    }
}

// Tiles making room for a drop glide with the insertion's own spring
// (response 0.3, damping 0.88); a change of the items keeps the dock spring.
TEST_F(DockViewFixture, TilesMakeRoomForADropWithTheInsertionSpring)
{
    populate();
    makeView();
    const struct {
        bool insertion;
        double response, damping;
    } cases[] = {{true, DockTileAnimations::insertionGlideResponse, DockTileAnimations::insertionGlideDamping},
                 {false, DockTileAnimations::dockSpringResponse, DockTileAnimations::dockSpringDamping}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.insertion ? "insertion" : "items");
        // Taken anew in each round, as the layout the first case leaves behind is the starting
        // point of the second.
        const double before = at("trash").frame.center().x();
        if (c.insertion)
            interaction.setInsertion(
                DockInsertion{QStringLiteral("com.apple.mail"), false, DockInsertion::Section::applications});
        else
            world.store->addApplications({calendar});
        const DockTileNode& trash = at("trash");
        const double after = trash.frame.center().x();
        ASSERT_GT(std::abs(after - before), 20);
        tick(1, 0);
        tick(6, 1.0 / 60);
        // Expressed as a share of the way, the result does not depend on the distance or the
        // direction, so both cases can be compared with the bare spring at 0.1 s.
        const double progress = (trash.standing().center().x() - before) / (after - before);
        EXPECT_NEAR(progress, DockTileAnimations::spring(0.1, c.response, c.damping), 1e-6);
        tick(120);
        // Closes the gap of the first case and lets that glide finish too; otherwise the second
        // would begin with tiles still moving on the wrong spring. In the second case there is
        // nothing to close.
        interaction.setInsertion(std::nullopt);
        tick(120);
    }
}

// Any menu of the process raises the dock's menu-tracking depth while it is
// open, not only the dock's own: a plain menu of another window, and one
// destroyed while open.
TEST_F(DockViewFixture, EveryMenuOfTheProcessRaisesTheMenuTrackingDepth)
{
    // No menu of an earlier test is left open.
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    // Lets the closing of those popups be handled before the depth is first read, which must be 0
    // for the counts below to hold.
    settle();
    populate();
    makeView();
    ASSERT_EQ(interaction.menuTrackingDepth(), 0);
    QMenu plain;
    plain.addAction(QStringLiteral("Copy"));
    plain.popup(QPoint(10, 10));
    settle();
    EXPECT_EQ(interaction.menuTrackingDepth(), 1);
    auto* other = new QMenu;
    other->addAction(QStringLiteral("Paste"));
    other->popup(QPoint(40, 40));
    settle();
    EXPECT_EQ(interaction.menuTrackingDepth(), 2);
    // Deleting an open menu has to lower the depth just as closing does, and at once, for no
    // `settle()` follows. A missed step here would leave the dock believing that a menu is still
    // open.
    delete other;
    EXPECT_EQ(interaction.menuTrackingDepth(), 1);
    plain.hide();
    EXPECT_EQ(interaction.menuTrackingDepth(), 0);
}

// A change of icon size glides there with the dock spring; without
// animations it jumps.
TEST_F(DockViewFixture, AnIconSizeChangeGlides)
{
    populate();
    DockView& dock = makeView();
    const double before = at("trash").frame.width();
    DockPanelContent content;
    content.iconSize = 80;
    content.position = DockPosition::bottom;
    content.displayScale = 2;
    content.fittingScale = 1;
    content.restingSize = Size{100, 100};
    dock.setContent(content);
    // Setting the content only gives the target; the shown size stays at 60 until frames are
    // played.
    EXPECT_DOUBLE_EQ(dock.shownIconSize(), 60) << "not yet";
    tick(1, 0);
    tick(6, 1.0 / 60);
    // The way from 60 to 80 is 20, so the size after 0.1 s is 60 plus the spring's share of 20.
    // The layout follows this shown size, which is why the trash is between 60 and 80 as well.
    EXPECT_NEAR(dock.shownIconSize(), 60 + 20 * DockTileAnimations::dockSpring(0.1), 1e-6);
    EXPECT_GT(at("trash").frame.width(), before);
    EXPECT_LT(at("trash").frame.width(), 80);
    tick(120);
    EXPECT_DOUBLE_EQ(dock.shownIconSize(), 80);
    EXPECT_DOUBLE_EQ(at("trash").frame.width(), 80);

    DockPreferences preferences = world.store->preferences();
    preferences.animationsEnabled = false;
    world.store->setPreferences(preferences);
    content.iconSize = 48;
    dock.setContent(content);
    // Read straight after `setContent`, without a tick, so the size must have been set directly.
    EXPECT_DOUBLE_EQ(dock.shownIconSize(), 48);
}

namespace {

// A drag the test ends by hand.
class HandHeldDrag final : public DockDragSession {
public:
    // Takes over the mime data from the request and returns without ending the drag, so the test
    // can send `ended` itself at the moment it chooses.
    void start(QObject*, const Request& request) override { data.reset(request.data); }
    std::unique_ptr<QMimeData> data;
};

} // namespace

TEST_F(DockViewFixture, ACancelledDragGlidesBackOnlyWithAnimations)
{
    populate();
    // The session belongs to whoever asked the factory for it. The guarded pointer only watches
    // it, and turns null if the session is destroyed.
    QPointer<HandHeldDrag> drag;
    dragSessions = [&drag]() -> std::unique_ptr<DockDragSession> {
        auto made = std::make_unique<HandHeldDrag>();
        drag = made.get();
        return made;
    };
    for (const bool animated : {true, false}) {
        DockPreferences preferences = world.store->preferences();
        preferences.animationsEnabled = animated;
        world.store->setPreferences(preferences);
        // Each round builds its view after the preference is set, and the tile is looked up again,
        // since a node of the first view must not be used in the second.
        DockView& dock = makeView();
        dock.show();
        settle();
        const DockTileNode& notesTile = at(QStringLiteral("app:com.apple.Notes"));
        ASSERT_TRUE(notesTile.click);
        const QPointF grab = notesTile.standing().center();
        notesTile.click->mouseDown(grab, {});
        // Pressing alone does not start a drag; the move of 8 points does, and with it the call to
        // the factory that fills `drag`.
        notesTile.click->mouseDragged(grab + QPointF(8, 0), {});
        ASSERT_TRUE(drag) << "the tile is being dragged";
        emit drag->ended(Point{500, 500}, Qt::IgnoreAction, true);
        EXPECT_EQ(DockDragSlideBack::playing(), animated ? 1 : 0) << (animated ? "animated" : "still");
        // The slide back plays in real time, out of reach of `tick`, so this waits in the event
        // loop for up to 5 s. The count must be 0 again before the next round, which expects none.
        QTRY_COMPARE_WITH_TIMEOUT(DockDragSlideBack::playing(), 0, 5000);
        // Emptied so that the check in the next round can only pass if a new session was made.
        drag.clear();
    }
}
