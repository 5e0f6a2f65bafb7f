/*
 * Checks a calendar store that makes its real store only when first needed. The fixture's factory
 * counts how often it is called and keeps a pointer to what it made, so the tests can tell when,
 * how often and on which thread that happened. One test reads from two worker threads while the
 * main thread waits; the other has a factory that yields no store. In both, one call to the
 * factory must serve all later requests.
 */
#include "platform/DeferredCalendarStore.h"
#include "platform/sim/SimCalendarStore.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <atomic>
#include <thread>

namespace morvick {
namespace {

// The factory captures this fixture by pointer, so the fixture must outlive every use of the
// factory. The tests declare it before the store for that reason.
struct DeferredStoreFixture {
    std::atomic<int> made{0};
    SimCalendarStore* inner = nullptr;
    // A store made on demand, holding one calendar and one event.
    DeferredCalendarStore::Factory factory(bool available = true)
    {
        return [this, available]() -> std::unique_ptr<CalendarStore> {
            // Counted before the availability check, so an attempt that yields no store counts
            // too.
            ++made;
            if (!available)
                return nullptr;
            auto store = std::make_unique<SimCalendarStore>();
            store->addCalendar(CalendarEntity::event, {"home", "Home", QColor(Qt::blue), true}, true);
            store->setAuthorization(CalendarEntity::event, CalendarAuthorization::fullAccess);
            SimCalendarStore::Event event;
            event.title = QStringLiteral("Planning");
            event.calendarID = QStringLiteral("home");
            // Starts ten minutes from now and lasts an hour, which puts it inside the one-day
            // window that nextDay() asks for.
            event.start = QDateTime::currentDateTime().addSecs(600);
            event.end = event.start.addSecs(3600);
            store->addEvent(event);
            // Only borrowed: ownership leaves with the returned pointer. It stays null when the
            // factory yields nothing.
            inner = store.get();
            return store;
        };
    }
    static QList<StoreEvent> nextDay(const CalendarStore& store)
    {
        const QDateTime now = QDateTime::currentDateTime();
        return store.events(now, now.addDays(1), std::nullopt);
    }
};

TEST(DeferredCalendarStoreTest, NothingIsMadeUntilReadAndAReaderThreadWaitsForIt)
{
    DeferredStoreFixture fixture;
    DeferredCalendarStore store(fixture.factory(),
                                [] { return CalendarAuthorization::fullAccess; });
    // The main thread's question of access is answered without making it.
    EXPECT_EQ(store.authorization(CalendarEntity::event), CalendarAuthorization::fullAccess);
    EXPECT_EQ(fixture.made, 0);
    EXPECT_FALSE(store.made());

    // Two readers at once: the store is made once, on the main thread, and both read it.
    std::atomic<int> read{0};
    const auto reader = [&] {
        const QList<StoreEvent> events = DeferredStoreFixture::nextDay(store);
        if (events.size() == 1 && events.first().title == QStringLiteral("Planning"))
            ++read;
    };
    std::thread first(reader), second(reader);
    // Wait before joining: the store is made on this thread, so joining at once would block the
    // very thread the readers are waiting for.
    EXPECT_TRUE(test::waitUntil([&] { return read == 2; }, 30000));
    first.join();
    second.join();
    EXPECT_EQ(fixture.made, 1);
    ASSERT_TRUE(store.made());
    EXPECT_EQ(fixture.inner->thread(), store.thread());

    // Its changes are the deferred store's.
    QSignalSpy changes(&store, &CalendarStore::changed);
    // Changed on the inner store directly, so both the signal and the new value must come through
    // the deferred one.
    fixture.inner->setAuthorization(CalendarEntity::reminder, CalendarAuthorization::denied);
    EXPECT_TRUE(test::waitUntil([&] { return !changes.isEmpty(); }));
    EXPECT_EQ(store.authorization(CalendarEntity::reminder), CalendarAuthorization::denied);
}

TEST(DeferredCalendarStoreTest, WithoutAServiceItAnswersAsAStoreThatCannotBeAsked)
{
    DeferredStoreFixture fixture;
    // No function for access is given here, so the question of authorization has to go to the
    // factory.
    DeferredCalendarStore store(fixture.factory(false));
    // Asked on the main thread: made at once.
    EXPECT_EQ(store.authorization(CalendarEntity::event), CalendarAuthorization::unavailable);
    EXPECT_EQ(fixture.made, 1);
    EXPECT_TRUE(DeferredStoreFixture::nextDay(store).isEmpty());
    EXPECT_FALSE(store.createReminder(QStringLiteral("Milk"), QString()));
    // The failed attempt is remembered: reading and creating afterwards did not call the factory
    // again.
    EXPECT_EQ(fixture.made, 1);
}

} // namespace
} // namespace morvick
