/*
 * Follows the dock's cards from the request to the open card and back to a dock with nothing
 * counted. A hover, a click or a direct call sets the id the view has selected; the card itself
 * may follow on a later turn of the scheduler, so the tests run due work before they ask for it.
 * The popover depth and the store's card counts show whether a closed or replaced card gave back
 * its share. Time moves when the manual scheduler is advanced. Mouse positions are measured
 * upwards from the bottom of the screen and view points downwards from the top, hence the 1080 −
 * y.
 */
#include "DockViewFixture.h"
#include "foundation/Clock.h"
#include "platform/sim/SimScriptWorld.h"
#include "widgets/framework/DockCardHoverIntent.h"
#include "widgets/framework/ui/DockCardAnchor.h"

#include <QCursor>
#include <QTest>

using namespace morvick;
using namespace morvick::test;

TEST(DockCardHoverIntent, OpensAfterTheDelayOrSoonerInsideTheSwitchWindow)
{
    ManualScheduler scheduler;
    DockCardHoverIntent intent(scheduler);
    QStringList opened;
    auto open = [&opened](const QString& key) { opened << key; };

    intent.schedule(QStringLiteral("a"), open);
    // Stops just short of the delay. If the repeat that follows restarted it, "a" would still be
    // closed 0.01 s later.
    scheduler.advance(0.39);
    intent.schedule(QStringLiteral("a"), open); // a repeat changes nothing
    scheduler.advance(0.01);
    EXPECT_EQ(opened, QStringList{"a"});

    intent.schedule(QStringLiteral("b"), open);
    intent.schedule(std::nullopt, open); // no target cancels
    // Well past the delay that opened "a", so a request for "b" that was still waiting would have
    // shown itself.
    scheduler.advance(1);
    EXPECT_EQ(opened, QStringList{"a"});

    // This is a point in time on the continuous clock, not a duration. Scheduling uses it to
    // choose the shorter delay and clears it, so one window speeds up one opening.
    intent.switchUntil = scheduler.clock().continuousSeconds() + 1;
    intent.schedule(QStringLiteral("c"), open);
    EXPECT_FALSE(intent.switchUntil) << "each scheduling closes the switch window";
    scheduler.advance(DockCardHoverIntent::switchDelay);
    EXPECT_EQ(opened, (QStringList{"a", "c"}));
    intent.cancel();
    EXPECT_FALSE(intent.target());
}

TEST_F(DockViewFixture, HoveringAWidgetTileOpensItsCardWhenTheUserAllowsIt)
{
    populate();
    DockView& dock = makeView();
    dock.show();
    DockStore& store = *world.store;
    store.setWidget(world.application(QStringLiteral("com.apple.mail")), DockWidgetKind::email);
    // The live widget changes the tile's width and pushes its neighbours, so the spring must
    // finish before a tile's centre is read.
    world.scheduler.advance(DockView::dockSpringDuration);
    const QPointF over = centre("app:com.apple.mail");

    mouse = {over.x(), 1080 - over.y()};
    hover.send(HoverPhase::at(Point::fromQPointF(over)));
    // One second is longer than the hover delay, so a card that was merely late would be open by
    // now.
    world.scheduler.advance(1);
    EXPECT_FALSE(dock.selectedApplicationID()) << "cards on hover are off by default";
    // Ends the first hover, so the next one starts afresh under the new preference.
    hover.send(HoverPhase::ended());

    DockPreferences preferences = store.preferences();
    preferences.openCardsOnHover = true;
    store.setPreferences(preferences);
    mouse = {over.x() + 1, 1080 - over.y()};
    hover.send(HoverPhase::at(Point::fromQPointF(over)));
    world.scheduler.advance(DockCardHoverIntent::defaultDelay);
    EXPECT_EQ(dock.selectedApplicationID(), "com.apple.mail");
    // Marks the selected card as opened by hover. Leaving the tile closes a card with this mark
    // and leaves others alone.
    EXPECT_EQ(dock.hoverOpenedID(), "com.apple.mail");
    EXPECT_EQ(interaction.popoverDepth(), 1);

    // An icon tile never opens a card on hover.
    EXPECT_FALSE(dock.hoverCardTarget(at("app:com.apple.Notes").slot.index));
    EXPECT_FALSE(dock.hoverCardTarget(at("trash").slot.index));

    // Leaving the tile by more than 0.9 of an item closes the hover-opened card.
    const QPointF away = centre("app:com.apple.Safari");
    dock.leaveHoverCard(Point::fromQPointF(away), false);
    EXPECT_FALSE(dock.selectedApplicationID());
    world.scheduler.runDue(); // the card closes on the next turn
    EXPECT_EQ(interaction.popoverDepth(), 0);
    // Leaving starts the switch window, in which the next widget tile opens its card after the
    // shorter delay.
    EXPECT_TRUE(dock.hoverIntent().switchUntil);
}

TEST_F(DockViewFixture, CardsByClickStayAndCloseOnlyTheirOwnState)
{
    populate();
    DockView& dock = makeView();
    dock.openApplicationCard(world.application(QStringLiteral("com.apple.mail")));
    EXPECT_EQ(dock.selectedApplicationID(), "com.apple.mail");
    // The missing hover mark is what keeps this card open when the pointer leaves in the next
    // line.
    EXPECT_FALSE(dock.hoverOpenedID());
    dock.leaveHoverCard(Point::fromQPointF(centre("trash")), false);
    EXPECT_EQ(dock.selectedApplicationID(), "com.apple.mail") << "a card opened by click stays";

    // Folders: clicking twice opens and closes; another folder takes over.
    const auto second = world.store->createAppFolder(QStringLiteral("Games"), {});
    dock.toggleAppFolder(folder->id);
    EXPECT_EQ(dock.presentedFolderID(), folder->id);
    // The second folder takes over without the first being closed by hand: a single id is
    // presented at a time.
    dock.toggleAppFolder(second->id);
    EXPECT_EQ(dock.presentedFolderID(), second->id);
    dock.toggleAppFolder(second->id);
    EXPECT_FALSE(dock.presentedFolderID());

    // A pinned folder opens its stack card instead of a window.
    dock.openShortcut(world.store->shortcuts()[0]);
    EXPECT_EQ(dock.selectedShortcutID(), world.store->shortcuts()[0].id);
    // A session restore closes every card.
    interaction.setSessionRestoring(true);
    EXPECT_FALSE(dock.selectedApplicationID());
    EXPECT_FALSE(dock.selectedShortcutID());
    EXPECT_EQ(interaction.popoverDepth(), 0);
}

TEST_F(DockViewFixture, AClickOnAWidgetTileOpensItsCardAndItsIconOpensTheApplication)
{
    populate();
    // Mail stays unconnected, so its card is the short prompt and fits above the tile.
    world.desktop.scripting().setConsent(QStringLiteral("com.apple.mail"), SimScriptWorld::Consent::denied);
    DockView& dock = makeView();
    dock.move(0, 400); // at the bottom of the screen, which is 800 × 600 here
    dock.show();
    DockStore& store = *world.store;
    const DockApplication mailApp = world.application(QStringLiteral("com.apple.mail"));
    store.setWidget(mailApp, DockWidgetKind::email);
    world.scheduler.advance(DockView::dockSpringDuration);
    tick(60); // the tiles glide to their new places
    // The reference is taken after the tiles have settled, so the points worked out from it below
    // are where the clicks will land.
    const DockTileNode& tile = at("app:com.apple.mail");
    ASSERT_TRUE(tile.face.widget);

    // The body: the card opens above the tile, without taking the keyboard.
    const QPointF body(tile.content.right() - 20, tile.content.center().y());
    // The dock was moved down by 400, which has to come off the upward screen position as well.
    mouse = { body.x(), 1080 - 400 - body.y() };
    QTest::mouseClick(&dock, Qt::LeftButton, {}, body.toPoint());
    world.scheduler.runDue();
    EXPECT_EQ(dock.selectedApplicationID(), "com.apple.mail");
    ASSERT_TRUE(dock.applicationCard().isOpen());
    EXPECT_FALSE(dock.applicationCard().closesOnPointerExit()) << "opened by a click";
    EXPECT_TRUE(world.workspace.launched.empty());
    const Rect card = *dock.applicationCard().cardFrame();
    const Rect drawn = *dock.cardAnchorRect(tile.key);
    // These rects grow upwards, so the card's lower edge is its minY and the tile's upper edge its
    // maxY.
    EXPECT_GE(card.minY(), drawn.maxY()) << "above its tile";
    EXPECT_EQ(interaction.popoverDepth(), 1);

    // The application's icon beside the body opens the application and closes the card.
    DockWidgetView::Face face = *tile.face.widget;
    // The click point comes from the view's own icon geometry for this content and face, so the
    // test follows a change in the tile's layout.
    const QRectF icon = DockWidgetView::applicationIconRect(
        QRectF(tile.content.x(), tile.content.y(), tile.content.width(), tile.content.height()), face);
    ASSERT_FALSE(icon.isEmpty());
    QTest::mouseClick(&dock, Qt::LeftButton, {}, icon.center().toPoint());
    world.scheduler.runDue();
    EXPECT_FALSE(dock.selectedApplicationID());
    EXPECT_FALSE(dock.applicationCard().isOpen());
    // The list was empty after the click on the body, so one entry means that the icon alone
    // launched Mail, and did it once.
    ASSERT_EQ(world.workspace.launched.size(), 1);
    EXPECT_EQ(world.workspace.launched.front(), mail);
}

TEST_F(DockViewFixture, AHoverOpenedCardClosesWhenThePointerLeavesOrTheDesktopGoesInactive)
{
    populate();
    world.desktop.scripting().setConsent(QStringLiteral("com.apple.mail"), SimScriptWorld::Consent::denied);
    DockView& dock = makeView();
    dock.show();
    DockStore& store = *world.store;
    store.setWidget(world.application(QStringLiteral("com.apple.mail")), DockWidgetKind::email);
    DockPreferences preferences = store.preferences();
    preferences.openCardsOnHover = true;
    store.setPreferences(preferences);
    world.scheduler.advance(DockView::dockSpringDuration);
    const QPointF over = centre("app:com.apple.mail");
    // Hovers over Mail, lets the delay pass, gives the card a turn to open and tells whether it
    // did. The hover before it must have ended, or the second use would not start from an empty
    // dock.
    auto hoverOpen = [&] {
        mouse = { over.x(), 1080 - over.y() };
        hover.send(HoverPhase::at(Point::fromQPointF(over)));
        world.scheduler.advance(DockCardHoverIntent::defaultDelay);
        world.scheduler.runDue();
        return dock.applicationCard().isOpen();
    };
    ASSERT_TRUE(hoverOpen());
    // A card opened by hover closes when the pointer goes away; the same question is answered with
    // false for a card opened by a click.
    EXPECT_TRUE(dock.applicationCard().closesOnPointerExit());

    // The pointer leaves the dock and the card: 0.35 s later the card closes.
    mouse = { over.x(), 600 };
    hover.send(HoverPhase::ended());
    world.scheduler.advance(DockCardAnchor::exitCloseDelay);
    world.scheduler.runDue();
    EXPECT_FALSE(dock.applicationCard().isOpen());
    EXPECT_FALSE(dock.selectedApplicationID());
    EXPECT_FALSE(dock.hoverOpenedID());

    // The desktop going inactive closes it too.
    hover.send(HoverPhase::ended());
    ASSERT_TRUE(hoverOpen());
    interaction.setSessionRestoring(true);
    world.scheduler.runDue();
    EXPECT_FALSE(dock.applicationCard().isOpen());
    EXPECT_EQ(interaction.popoverDepth(), 0);
}

TEST_F(DockViewFixture, OnASideDockAWidgetTileShowsItsCompactFaceTickingWhileTheDockIsSeen)
{
    populate();
    DockView& dock = makeView(DockPosition::left, QSize(200, 1000));
    dock.show();
    DockStore& store = *world.store;
    const QList<DockWidgetKind> kinds
        = supportedWidgetKinds(QStringLiteral("com.apple.iCal"), QStringLiteral("Calendar"));
    ASSERT_FALSE(kinds.isEmpty());
    // The running application gets its tile in two steps: the launch changes the desktop, and the
    // store picks it up on the refresh. Without the refresh there would be no tile to give a
    // widget to.
    world.desktop.launch(QStringLiteral("com.apple.iCal"));
    store.refreshApplications();
    store.setWidget(world.application(QStringLiteral("com.apple.iCal")), DockWidgetKind::calendar);
    world.scheduler.advance(DockView::dockSpringDuration);
    const DockTileNode& tile = at("app:com.apple.iCal");
    ASSERT_TRUE(tile.face.widget);
    EXPECT_TRUE(DockWidgetView::isCompact(*tile.face.widget));
    // A copy, because the face in the dock moves on with the clock.
    const QDateTime shown = tile.face.widget->time;
    EXPECT_TRUE(shown.isValid());
    // Sixty seconds cross a minute boundary wherever in the minute the clock stands.
    world.scheduler.advance(60);
    EXPECT_GT(at("app:com.apple.iCal").face.widget->time, shown) << "the next minute";
    interaction.setDockVisible(false);
    // Read after hiding and before time moves on. The 180 seconds that follow would bring three
    // ticks on a visible dock.
    const QDateTime hidden = at("app:com.apple.iCal").face.widget->time;
    world.scheduler.advance(180);
    EXPECT_EQ(at("app:com.apple.iCal").face.widget->time, hidden) << "no ticks while the dock is hidden";
}

TEST_F(DockViewFixture, AnotherCardOpeningReplacesTheOpenOneAndHoverWorksAfterwards)
{
    populate();
    DockView& dock = makeView();
    dock.show();
    DockStore& store = *world.store;
    const DockApplication mailApp = world.application(QStringLiteral("com.apple.mail"));
    const DockApplication notesApp = world.application(QStringLiteral("com.apple.Notes"));
    // Counts how many of the three cards are open; isOpen adds 0 or 1. The popover depth alone
    // could be right while two cards were showing.
    auto openCards = [&] {
        int open = 0;
        for (const DockCardAnchor* card :
            { &dock.applicationCard(), &dock.stackCard(), &dock.clipboardCard() })
            open += card->isOpen();
        return open;
    };

    // Starts with the clipboard card open, so the first step already has a card to replace.
    dock.toggleClipboard();
    world.scheduler.runDue();
    ASSERT_TRUE(dock.clipboardCard().isOpen());

    // Each step: one card open, counted once, its application's card counted once.
    struct Step {
        const char* name;
        std::function<void()> act;
        // Expected counts by application id. The clipboard card belongs to no application, so its
        // step expects an empty table.
        QHash<QString, int> cardCounts;
    };
    // The order matters, because each step opens over the card the step before it left. Together
    // they cover an application over the clipboard, one application over another and the clipboard
    // over an application.
    const Step steps[] = {
        { "Mail over the clipboard", [&] { dock.openApplicationCard(mailApp); }, { { mailApp.id, 1 } } },
        { "Notes over Mail", [&] { dock.openApplicationCard(notesApp); }, { { notesApp.id, 1 } } },
        { "the clipboard over Notes", [&] { dock.toggleClipboard(); }, {} },
        { "Mail over the clipboard again", [&] { dock.openApplicationCard(mailApp); }, { { mailApp.id, 1 } } },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        world.scheduler.runDue();
        EXPECT_EQ(openCards(), 1);
        // A replaced card that kept its share would make this 2.
        EXPECT_EQ(interaction.popoverDepth(), 1);
        EXPECT_EQ(store.cardCounts(), step.cardCounts);
    }
    EXPECT_FALSE(dock.showingClipboard()) << "the replaced card's own state is cleared";
    EXPECT_EQ(dock.selectedApplicationID(), mailApp.id);

    // Closing leaves nothing counted, and the next hover opens a card again.
    dock.applicationCard().dismissCard();
    world.scheduler.runDue();
    EXPECT_EQ(interaction.popoverDepth(), 0);
    EXPECT_TRUE(store.cardCounts().isEmpty());
    EXPECT_FALSE(dock.selectedApplicationID());

    // Mail gets its widget only here. The steps above opened its card by a direct call, but a
    // hover needs a widget tile.
    store.setWidget(mailApp, DockWidgetKind::email);
    DockPreferences preferences = store.preferences();
    preferences.openCardsOnHover = true;
    store.setPreferences(preferences);
    world.scheduler.advance(DockView::dockSpringDuration);
    const QPointF over = centre("app:com.apple.mail");
    mouse = { over.x(), 1080 - over.y() };
    hover.send(HoverPhase::at(Point::fromQPointF(over)));
    world.scheduler.advance(DockCardHoverIntent::defaultDelay);
    world.scheduler.runDue();
    EXPECT_TRUE(dock.applicationCard().isOpen());
    EXPECT_EQ(dock.hoverOpenedID(), mailApp.id);
}

TEST_F(DockViewFixture, PausingTheClipboardClosesItsCard)
{
    populate();
    DockView& dock = makeView();
    dock.show();
    dock.toggleClipboard();
    world.scheduler.runDue();
    ASSERT_TRUE(dock.clipboardCard().isOpen());
    ASSERT_EQ(interaction.popoverDepth(), 1);

    // The pause is set on the store's clipboard and not on the view. The view has to notice it and
    // give up its own state, the card and the popover count.
    world.store->clipboard().setPaused(true);
    world.scheduler.runDue();
    EXPECT_FALSE(dock.showingClipboard());
    EXPECT_FALSE(dock.clipboardCard().isOpen());
    EXPECT_EQ(interaction.popoverDepth(), 0);
}

TEST_F(DockViewFixture, ACardStandsWithinTheVisibleFrameItIsGiven)
{
    populate();
    // A visible frame that starts right of the tile's centre: the card moves into it.
    std::optional<Rect> visible;
    std::optional<Rect> asked;
    cardScreen = [&](const Rect& anchor) {
        asked = anchor;
        return visible;
    };
    DockView& dock = makeView();
    dock.show();
    const QString key = QStringLiteral("app:com.apple.mail");
    const Rect tile = *dock.cardAnchorRect(key);
    // The frame runs from the middle of the tile to the right edge at 1920. A card centred on the
    // tile would stick out on the left by half its width.
    visible = Rect { tile.midX(), 0, 1920 - tile.midX(), 1080 };
    dock.openApplicationCard(world.application(QStringLiteral("com.apple.mail")));
    world.scheduler.runDue();
    ASSERT_TRUE(dock.applicationCard().isOpen());
    ASSERT_TRUE(asked);
    // The hook is asked with the card's anchor, so the screen can be chosen by where the tile
    // stands.
    EXPECT_EQ(*asked, tile);
    const Rect card = *dock.applicationCard().cardFrame();
    EXPECT_GE(card.minX(), visible->minX());
    EXPECT_LE(card.maxX(), visible->maxX());
}

// A card's anchor reaches away from the screen edge and along the dock by
// what the wave can add to its tile, never towards the edge: a fully
// magnified tile is covered whole, and nothing below a bottom dock's tiles.
TEST_F(DockViewFixture, ACardAnchorReachesAsFarAsItsTileGrowsOnItsOwnSides)
{
    populate();
    const double u = 60;
    const double m = world.store->preferences().magnificationScale - 1;
    ASSERT_TRUE(world.store->preferences().magnification);
    const struct {
        DockPosition position;
        QSize panel;
    } cases[] = {{DockPosition::bottom, QSize(1400, 200)}, {DockPosition::left, QSize(200, 1000)},
                 {DockPosition::top, QSize(1400, 200)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.position));
        DockView& dock = makeView(c.position, c.panel, u, 1);
        dock.show();
        // Here the name means the tile and hides the fixture's own member of that name. The
        // reference belongs to the view of this round, since makeView replaces the view before.
        const DockTileNode& mail = at("app:com.apple.mail");
        const double g = magnifier->geometry().growthLimit();
        // The thickness that grows away from the edge: a side dock takes the tile's real width, a
        // horizontal one the icon plus 8 points of margin.
        const double cross = isVertical(c.position) ? mail.frame.width() : u + 8;
        // With a scale of 1.5 and a growth limit of 40, a 60-point bottom dock gives p = 68 × 0.5
        // + 8 = 42 and a = 0.5 × 60 / 2 + 40 / 2 + 8 = 43.
        const double p = cross * m + 8;
        const double length = isVertical(c.position) ? u + 8 : u;
        const double a = m * length * 0.5 + g * 0.5 + 8;
        const DockTileMetrics::Reach reach = dock.cardReach(mail);
        const DockTileMetrics::Reach expected = c.position == DockPosition::bottom ? DockTileMetrics::Reach{p, a, 0, a}
                                                : c.position == DockPosition::left ? DockTileMetrics::Reach{a, 0, a, p}
                                                                                   : DockTileMetrics::Reach{0, a, p, a};
        EXPECT_NEAR(reach.top, expected.top, 1e-9);
        EXPECT_NEAR(reach.leading, expected.leading, 1e-9);
        EXPECT_NEAR(reach.bottom, expected.bottom, 1e-9);
        EXPECT_NEAR(reach.trailing, expected.trailing, 1e-9);

        // The wave at its peak on Mail: the anchor is the tile as drawn.
        magnifier->focus = DockHoverSampler::Focus{double(mail.slot.index), 1.0};
        magnifier->apply();
        const QRectF drawn = dock.drawnFrame(mail);
        // Makes sure the wave has really grown the tile. Otherwise the comparison below could pass
        // on two resting rects.
        ASSERT_GT(drawn.height() * drawn.width(), mail.frame.height() * mail.frame.width() * 1.5);
        const Rect anchor = *dock.cardAnchorRect(mail.key);
        EXPECT_NEAR(anchor.width, drawn.width(), 0.01);
        EXPECT_NEAR(anchor.height, drawn.height(), 0.01);
    }
    // Without magnification the anchor is the resting tile.
    DockPreferences preferences = world.store->preferences();
    preferences.magnification = false;
    world.store->setPreferences(preferences);
    // A fresh view, made after the preference was switched off.
    DockView& dock = makeView();
    dock.show();
    EXPECT_EQ(dock.cardReach(at("app:com.apple.mail")), DockTileMetrics::Reach{});
}

// A settings icon opens its panel in a card of its own, standing on the icon
// beside the tile's quick-settings card, and a press in either keeps both.
TEST_F(DockViewFixture, ASettingsPanelOpensBesideTheTilesCard)
{
    const QUrl settings = world.install(QStringLiteral("com.apple.systempreferences"), QStringLiteral("System Settings"));
    world.pin({settings});
    DockStore& store = world.makeStore();
    const DockApplication app = store.applications().first();
    store.setWidget(app, DockWidgetKind::systemSettings);
    store.setSettingsActions(app, {SystemSettingsAction::wifi, SystemSettingsAction::sound});
    DockView& dock = makeView();
    dock.move(0, 400);
    dock.show();
    world.scheduler.advance(DockView::dockSpringDuration);
    tick(60);

    dock.openApplicationCard(app);
    world.scheduler.runDue();
    ASSERT_TRUE(dock.applicationCard().isOpen());
    dock.openSettingsPanel(app, SystemSettingsAction::sound);
    world.scheduler.runDue();
    ASSERT_TRUE(dock.settingsPanelCard().isOpen());
    EXPECT_TRUE(dock.applicationCard().isOpen()) << "the quick-settings card stays";

    // The panel stands on its icon, inside the tile.
    const std::optional<Rect> tile = dock.cardAnchorRect(QStringLiteral("app:") + app.id);
    // The two keys name different things: "app:" is the whole tile, "panel:" the icon inside it
    // that the open panel belongs to.
    const std::optional<Rect> icon = dock.cardAnchorRect(QStringLiteral("panel:") + app.id);
    ASSERT_TRUE(tile && icon);
    EXPECT_LT(icon->width, tile->width);
    EXPECT_GE(icon->minX(), tile->minX());
    EXPECT_LE(icon->maxX(), tile->maxX());

    // A press in the panel leaves the tile's card open, and the other way round.
    for (DockCardAnchor* pressed : {&dock.settingsPanelCard(), &dock.applicationCard()}) {
        // The press goes to the window and not to the widget, as an event from the platform would,
        // so code that watches windows for presses sees it.
        QWindow* window = pressed->window()->windowHandle();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), window->mapToGlobal(QPointF(5, 5)),
                          Qt::LeftButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(window, &press);
        // A card that decided to close on this press would do so on the next turn, so that turn
        // has to pass before the check.
        world.scheduler.runDue();
        EXPECT_TRUE(dock.applicationCard().isOpen());
        EXPECT_TRUE(dock.settingsPanelCard().isOpen());
    }

    // Escape or the close button close the panel alone; a fresh one opens next time.
    dock.settingsPanelCard().dismissCard();
    world.scheduler.runDue();
    EXPECT_FALSE(dock.settingsPanelCard().isPresented());
    EXPECT_TRUE(dock.applicationCard().isOpen());
}

// A card the program opens by itself (an error just after the user's act)
// opens on one dock only: the one last pressed on, else the one under the
// pointer, else the first shown.
TEST_F(DockViewFixture, ACardOpenedByItselfOpensOnOneDockOnly)
{
    populate();
    DockView& first = makeView();
    // The fixture replaces its view: the first one keeps its own magnifier.
    const std::unique_ptr<DockMagnifier> firstMagnifier = std::move(magnifier);
    const std::unique_ptr<DockView> firstView = std::move(view);
    DockView& second = makeView();
    first.move(0, 0);
    second.move(0, 400);
    first.show();
    second.show();
    DockStore& store = *world.store;
    const DockApplication mailApp = world.application(QStringLiteral("com.apple.mail"));
    store.setWidget(mailApp, DockWidgetKind::email);
    world.scheduler.advance(DockView::dockSpringDuration);
    tick(60);
    // Puts the real cursor over neither dock, so the rule about the pointer cannot decide the
    // first case.
    QCursor::setPos(-5000, -5000);

    // Makes the request through the store both docks share, notes which dock presents the card and
    // then dismisses it on both. The reading comes before the dismissal, and each call leaves no
    // card behind for the next.
    const auto openedOn = [&] {
        store.requestApplicationCard(mailApp.id);
        world.scheduler.runDue();
        QList<const DockView*> opened;
        for (DockView* dock : {&first, &second}) {
            if (dock->applicationCard().isPresented())
                opened << dock;
            dock->applicationCard().dismissCard();
        }
        world.scheduler.runDue();
        return opened;
    };
    EXPECT_EQ(openedOn(), QList<const DockView*>{&first}) << "no press and no pointer: the first shown";
    QTest::mouseClick(&second, Qt::LeftButton, {}, QPoint(2, 2));
    world.scheduler.runDue();
    // Closes whatever the click may have opened, so the next result comes from the request alone.
    second.applicationCard().dismissCard();
    EXPECT_EQ(openedOn(), QList<const DockView*>{&second}) << "the dock pressed on";
    // The second dock is still the one last pressed on, but being hidden it no longer counts, and
    // the choice falls back to the first.
    second.hide();
    EXPECT_EQ(openedOn(), QList<const DockView*>{&first}) << "a hidden dock opens none";
}
