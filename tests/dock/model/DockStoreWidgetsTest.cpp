/*
 * Checks how a tile's widget choice, its application's state and its open cards decide which
 * services run. The fixture pins a music player and a calendar, and the tests change one condition
 * at a time and then look at the connected players or the calendar service. A widget shows only
 * for an application that runs or is kept active, and a player is connected only while it really
 * runs. After a launch or an unlock the tests call refreshApplications() before they look again.
 */
#include "dock/model/DockStoreTestWorld.h"

#include "integrations/calendar/CalendarEventsService.h"
#include "integrations/media/MediaPlaybackService.h"

#include <gtest/gtest.h>

namespace morvick {
namespace {

class DockStoreWidgetsTest : public ::testing::Test {
protected:
    // The order matters: pinning needs the URLs that installing returns, and the pins are in place
    // before the store is made.
    DockStoreWidgetsTest()
    {
        spotify = world.install(QStringLiteral("com.spotify.client"), QStringLiteral("Spotify"));
        calendar = world.install(QStringLiteral("com.apple.iCal"), QStringLiteral("Calendar"));
        world.pin({spotify, calendar});
        world.makeStore();
    }
    DockApplication tile(const char* id) const { return world.application(QString::fromLatin1(id)); }

    test::DockStoreTestWorld world;
    QUrl spotify, calendar;
};

TEST_F(DockStoreWidgetsTest, WidgetChoiceIsSavedAndSwitchesItsService)
{
    DockStore& store = *world.store;
    const DockApplication player = tile("com.spotify.client");
    // The default differs by application. The calendar is kept active when closed, which is why
    // its widget can start the service below without a launch.
    EXPECT_EQ(store.itemConfiguration(player).keepActiveWhenClosed, false);
    EXPECT_EQ(store.itemConfiguration(tile("com.apple.iCal")).keepActiveWhenClosed, true);

    // Cycling: plain icon, music, musicCompact, plain icon.
    store.cycleWidget(player);
    EXPECT_EQ(store.widgetModes().value(player.id), DockWidgetKind::music);
    store.cycleWidget(player);
    EXPECT_EQ(store.widgetModes().value(player.id), DockWidgetKind::musicCompact);
    world.persistence.saves.clear();
    store.setWidget(player, DockWidgetKind::musicCompact); // unchanged: nothing saved
    EXPECT_EQ(world.persistence.saves.value("configurations"), 0);
    store.cycleWidget(player);
    // A plain icon has no entry among the modes at all, while the saved configuration still
    // remembers the last widget chosen.
    EXPECT_FALSE(store.widgetModes().contains(player.id));
    EXPECT_EQ(world.defaultsPersistence.loadItemConfigurations().value(player.id).preferredWidget,
              DockWidgetKind::musicCompact);

    // Not running and not kept active: no widget, no player connected.
    store.setWidget(player, DockWidgetKind::music);
    EXPECT_EQ(store.widgetKind(player), std::nullopt);
    EXPECT_TRUE(store.media().connected().isEmpty());
    store.setKeepActiveWhenClosed(player, true);
    EXPECT_EQ(store.widgetKind(player), DockWidgetKind::music);
    EXPECT_TRUE(store.media().connected().isEmpty()) << "a player is connected only while it runs";
    world.desktop.launch(QStringLiteral("com.spotify.client"));
    store.refreshApplications();
    EXPECT_EQ(store.media().connected(), QSet<QString>{QStringLiteral("com.spotify.client")});

    // Dropped players linger for the grace period.
    store.setWidget(player, std::nullopt);
    // Still connected after 44 seconds and gone after 46, so the grace period ends between the
    // two.
    world.scheduler.advance(44.0);
    EXPECT_FALSE(store.media().connected().isEmpty());
    world.scheduler.advance(2.0);
    EXPECT_TRUE(store.media().connected().isEmpty());
}

TEST_F(DockStoreWidgetsTest, OpenCardsKeepTheirServiceRunning)
{
    DockStore& store = *world.store;
    const DockApplication app = tile("com.apple.iCal");
    EXPECT_FALSE(store.calendar().isRunning());
    store.cardDidOpen(app);
    // Opens are counted for each application: 1, 2, then 1 after the first close, which keeps the
    // service running, and 0 after the second, which stops it.
    store.cardDidOpen(app);
    EXPECT_TRUE(store.calendar().isRunning());
    store.cardDidClose(app);
    EXPECT_TRUE(store.calendar().isRunning());
    store.cardDidClose(app);
    EXPECT_FALSE(store.calendar().isRunning());
    store.cardDidClose(app); // no negative count
    // The entry goes when its count reaches zero, and a surplus close does not bring it back as
    // -1.
    EXPECT_TRUE(store.cardCounts().isEmpty());

    // While the desktop is locked a choice is saved but switches nothing.
    world.gate.setSuspended(true);
    store.setWidget(app, DockWidgetKind::calendar);
    EXPECT_FALSE(store.calendar().isRunning());
    world.gate.setSuspended(false);
    store.refreshApplications();
    EXPECT_TRUE(store.calendar().isRunning());
}

} // namespace
} // namespace morvick
