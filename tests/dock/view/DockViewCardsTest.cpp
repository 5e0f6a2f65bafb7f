#include "DockViewFixture.h"

#include "foundation/Clock.h"
#include "widgets/framework/DockCardHoverIntent.h"

using namespace morvick;
using namespace morvick::test;

TEST(DockCardHoverIntent, OpensAfterTheDelayOrSoonerInsideTheSwitchWindow)
{
    ManualScheduler scheduler;
    DockCardHoverIntent intent(scheduler);
    QStringList opened;
    auto open = [&opened](const QString& key) { opened << key; };

    intent.schedule(QStringLiteral("a"), open);
    scheduler.advance(0.39);
    intent.schedule(QStringLiteral("a"), open); // a repeat changes nothing
    scheduler.advance(0.01);
    EXPECT_EQ(opened, QStringList{"a"});

    intent.schedule(QStringLiteral("b"), open);
    intent.schedule(std::nullopt, open); // no target cancels
    scheduler.advance(1);
    EXPECT_EQ(opened, QStringList{"a"});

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
    world.scheduler.advance(DockView::dockSpringDuration);
    const QPointF over = centre("app:com.apple.mail");

    mouse = {over.x(), 1080 - over.y()};
    hover.send(HoverPhase::at(Point::fromQPointF(over)));
    world.scheduler.advance(1);
    EXPECT_FALSE(dock.selectedApplicationID()) << "cards on hover are off by default";
    hover.send(HoverPhase::ended());

    DockPreferences preferences = store.preferences();
    preferences.openCardsOnHover = true;
    store.setPreferences(preferences);
    mouse = {over.x() + 1, 1080 - over.y()};
    hover.send(HoverPhase::at(Point::fromQPointF(over)));
    world.scheduler.advance(DockCardHoverIntent::defaultDelay);
    EXPECT_EQ(dock.selectedApplicationID(), "com.apple.mail");
    EXPECT_EQ(dock.hoverOpenedID(), "com.apple.mail");
    EXPECT_EQ(interaction.popoverDepth(), 1);

    // An icon tile never opens a card on hover.
    EXPECT_FALSE(dock.hoverCardTarget(at("app:com.apple.Notes").slot.index));
    EXPECT_FALSE(dock.hoverCardTarget(at("trash").slot.index));

    // Leaving the tile by more than 0.9 of an item closes the hover-opened card.
    const QPointF away = centre("app:com.apple.Safari");
    dock.leaveHoverCard(Point::fromQPointF(away), false);
    EXPECT_FALSE(dock.selectedApplicationID());
    EXPECT_EQ(interaction.popoverDepth(), 0);
    EXPECT_TRUE(dock.hoverIntent().switchUntil);
}

TEST_F(DockViewFixture, CardsByClickStayAndCloseOnlyTheirOwnState)
{
    populate();
    DockView& dock = makeView();
    dock.openApplicationCard(world.application(QStringLiteral("com.apple.mail")));
    EXPECT_EQ(dock.selectedApplicationID(), "com.apple.mail");
    EXPECT_FALSE(dock.hoverOpenedID());
    dock.leaveHoverCard(Point::fromQPointF(centre("trash")), false);
    EXPECT_EQ(dock.selectedApplicationID(), "com.apple.mail") << "a card opened by click stays";

    // Folders: clicking twice opens and closes; another folder takes over.
    const auto second = world.store->createAppFolder(QStringLiteral("Games"), {});
    dock.toggleAppFolder(folder->id);
    EXPECT_EQ(dock.presentedFolderID(), folder->id);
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
