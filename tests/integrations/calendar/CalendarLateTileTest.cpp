#include "dock/model/DockStore.h"
#include "dock/model/DockStoreTestWorld.h"
#include "integrations/calendar/CalendarEventsService.h"
#include "integrations/calendar/ui/CalendarTiles.h"
#include "platform/SimPlatform.h"
#include "platform/sim/SimCalendarStore.h"
#include "support/TestSupport.h"
#include "widgets/framework/ui/DockWidgetLiveBodies.h"

#include <gtest/gtest.h>

namespace morvick {
namespace {

// A dock that started with no calendar tile runs no calendar service. When a
// calendar tile appears later, the service starts then and the tile shows the
// event, read on the service's own thread, with no more than a second of the
// dock's time passed: no wait of the service's stands between the two.
class CalendarLateTileTest : public ::testing::Test {
protected:
    CalendarLateTileTest()
    {
        world.pin({world.install(QStringLiteral("com.apple.iCal"), QStringLiteral("Calendar"))});
        calendars.addCalendar(CalendarEntity::event, {"home", "Home", QColor(Qt::blue), true}, true);
        calendars.setAuthorization(CalendarEntity::event, CalendarAuthorization::fullAccess);
    }
    void addEvent(const QString& title, int inSeconds)
    {
        SimCalendarStore::Event event;
        event.title = title;
        event.calendarID = QStringLiteral("home");
        event.start = world.platform.clock().now().addSecs(inSeconds);
        event.end = event.start.addSecs(3600);
        calendars.addEvent(event);
    }
    // What the dock's calendar tile reads out now.
    QString tileReads()
    {
        const auto body = DockWidgetLiveBodies::make(DockWidgetKind::calendar, *world.store, tile(), nullptr);
        return body ? body->accessibilityValue() : QString();
    }
    DockApplication tile() const { return world.application(QStringLiteral("com.apple.iCal")); }

    // Readers on threads of their own, as in the running program.
    test::ThreadedWorkers workers;
    test::DockStoreTestWorld world;
    SimCalendarStore& calendars = world.platform.simCalendarStore();
};

TEST_F(CalendarLateTileTest, ATileAddedAfterStartShowsItsEventWithinASecond)
{
    addEvent(QStringLiteral("Planning"), 600);
    DockStore& store = world.makeStore();
    store.start();
    world.scheduler.advance(30.0);
    ASSERT_FALSE(store.calendar().isRunning()) << "nothing shows the calendar yet";
    EXPECT_TRUE(store.calendar().events().isEmpty());

    store.setWidget(tile(), DockWidgetKind::calendar);
    world.scheduler.advance(1.0);
    EXPECT_TRUE(test::waitUntil([&] { return tileReads().contains(QStringLiteral("Planning")); }, 30000))
        << tileReads().toStdString();

    // Gone and back: the service stops with the tile and starts again with
    // the next one, which shows what was added meanwhile.
    store.setWidget(tile(), std::nullopt);
    EXPECT_FALSE(store.calendar().isRunning());
    addEvent(QStringLiteral("Review"), 300);
    store.setWidget(tile(), DockWidgetKind::calendar);
    world.scheduler.advance(1.0);
    EXPECT_TRUE(test::waitUntil([&] { return tileReads().contains(QStringLiteral("Review")); }, 30000))
        << tileReads().toStdString();
    store.stop();
}

} // namespace
} // namespace morvick
