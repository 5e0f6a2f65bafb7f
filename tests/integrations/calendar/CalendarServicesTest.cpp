/*
 * Drives the calendar and reminder services, and the event reader beneath them, against a
 * simulated store and a hand-turned clock, so re-read delays, access answers and edits made
 * elsewhere can be checked without real waiting. A test fills or edits the store, calls the reader
 * or a service, and moves time with scheduler.advance() where a delayed re-read is expected. Both
 * services are built on first use from the fixture's one gate, store and scheduler. Except in the
 * test that turns on threaded workers, results are checked right after the call that asks for
 * them, which relies on reads finishing before that call returns.
 */
#include "foundation/Clock.h"
#include "foundation/Scheduler.h"
#include "integrations/calendar/CalendarEventsService.h"
#include "integrations/calendar/RemindersService.h"
#include "platform/sim/SimCalendarStore.h"
#include "system/session/DesktopActivityGate.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTimeZone>

namespace morvick {
namespace {

using Event = SimCalendarStore::Event;

class CalendarServices : public ::testing::Test {
protected:
    // Every test starts with full access to both kinds of entry and overrides what it needs. The
    // last field of a calendar entry says whether it can be written: "holidays" gets false, which
    // is why the tests below expect saves into it to be refused and its events to be not editable.
    void SetUp() override
    {
        // 10:00 local time on a Wednesday.
        scheduler.manualClock().setUnixSeconds(
            QDateTime(QDate(2026, 6, 3), QTime(10, 0)).toMSecsSinceEpoch() / 1000.0);
        store.addCalendar(CalendarEntity::event, {"home", "Home", QColor(Qt::blue), true}, true);
        store.addCalendar(CalendarEntity::event, {"work", "Work", QColor(Qt::red), true});
        store.addCalendar(CalendarEntity::event, {"holidays", "Holidays", QColor(Qt::green), false});
        store.addCalendar(CalendarEntity::reminder, {"list", "Reminders", QColor(Qt::blue), true}, true);
        store.setAuthorization(CalendarEntity::event, CalendarAuthorization::fullAccess);
        store.setAuthorization(CalendarEntity::reminder, CalendarAuthorization::fullAccess);
    }

    QDateTime now() const { return scheduler.clock().now(); }
    // Days count from the clock's current date: with the clock at Wednesday 3 June, at(-2, 9) is
    // Monday 09:00 and at(1, 0) is the midnight that ends today. Advancing the clock past midnight
    // would shift later results, so the tests advance it by seconds only.
    QDateTime at(int days, int hour, int minute = 0) const
    {
        return QDateTime(now().date().addDays(days), QTime(hour, minute));
    }
    QString add(const QString& title, const QDateTime& start, const QDateTime& end, const QString& calendar = "home",
        SimCalendarStore::Repeat repeat = SimCalendarStore::Repeat::none)
    {
        Event event;
        event.title = title;
        event.start = start;
        event.end = end;
        event.calendarID = calendar;
        event.repeat = repeat;
        return store.addEvent(event);
    }
    QStringList titles(const QList<CalendarEventSummary>& events) const
    {
        QStringList result;
        for (const CalendarEventSummary& event : events)
            result.append(event.title);
        return result;
    }
    // Builds the service on the first call, so a test can arrange events and access beforehand,
    // and tests of the reader alone never create one. Later calls return the same object.
    CalendarEventsService& calendar()
    {
        if (!service)
            service = std::make_unique<CalendarEventsService>(
                CalendarEventsService::Dependencies{gate, store, scheduler, nullptr, nullptr});
        return *service;
    }

    ManualScheduler scheduler;
    DesktopActivityGate gate;
    SimCalendarStore store;
    // Declared last so that it is destroyed first, while the gate, store and scheduler it was
    // built from still exist.
    std::unique_ptr<CalendarEventsService> service;
};

TEST_F(CalendarServices, ReaderFiltersSortsAndCaps)
{
    // The third argument of readEvents names the calendars to leave out and the fourth drops
    // all-day events. An empty set therefore hides nothing, and hiding "work" with the flag set
    // leaves the lunch alone.
    CalendarEventsReader reader(store);
    add("Work call", at(0, 9), at(0, 9, 30), "work");
    add("Home lunch", at(0, 12), at(0, 13));
    Event allDay;
    allDay.title = QStringLiteral("Holiday");
    allDay.calendarID = QStringLiteral("holidays");
    allDay.allDay = true;
    allDay.start = at(0, 0);
    allDay.end = at(1, 0);
    store.addEvent(allDay);
    const QDateTime from = at(0, 0), to = at(1, 0);
    // Order follows the start time, not the order of insertion: the holiday was added last but
    // starts at 00:00, before the 09:00 call and the 12:00 lunch.
    EXPECT_EQ(titles(reader.readEvents(from, to, {}, false)), (QStringList{"Holiday", "Work call", "Home lunch"}));
    EXPECT_EQ(titles(reader.readEvents(from, to, {"work"}, true)), QStringList{"Home lunch"});
    EXPECT_TRUE(reader.readEvents(from, to, {"home", "work", "holidays"}, false).isEmpty());
    // 350 occurrences: the 300 earliest.
    for (int i = 0; i < 350; ++i)
        add(QStringLiteral("e%1").arg(i, 3, 10, QChar('0')), at(2, 0).addSecs(60 * i), at(2, 0).addSecs(60 * i + 30));
    // The events start one minute apart from midnight, so all 350 fit in the first six hours of
    // that day and the range cuts none off. Titles are padded to three digits and numbered from
    // zero, which makes e299 the 300th.
    const QList<CalendarEventSummary> capped = reader.readEvents(at(2, 0), at(3, 0), {}, false);
    ASSERT_EQ(capped.size(), 300);
    EXPECT_EQ(capped.back().title, "e299");
    // Without access: nothing.
    store.setAuthorization(CalendarEntity::event, CalendarAuthorization::writeOnly);
    EXPECT_TRUE(reader.readEvents(from, to, {}, false).isEmpty());
    EXPECT_TRUE(reader.readCalendars().isEmpty());
}

// An event must end strictly after now to count as upcoming. At 10:00 "running" (until 11:00)
// stays, while "ends now" (until 10:00) is dropped together with "ended".
TEST_F(CalendarServices, UpcomingDropsEndedEventsBeforeTheCap)
{
    CalendarEventsReader reader(store);
    add("running", at(0, 8), at(0, 11));
    add("ended", at(0, 8), at(0, 9));
    add("ends now", at(0, 9), at(0, 10));
    // A busy morning of 320 ended events must not push out the afternoon.
    for (int i = 0; i < 320; ++i)
        add(QStringLiteral("past"), at(0, 0).addSecs(i), at(0, 0).addSecs(i + 60));
    // The 320 past events start between 00:00:00 and 00:05:19, earlier than everything else. If
    // the limit of 300 were applied before ended events are dropped, they would fill it and both
    // expected titles would be lost.
    add("afternoon", at(0, 15), at(0, 16));
    EXPECT_EQ(titles(reader.readUpcoming(now(), {}, false, CalendarSystem::current())),
        (QStringList{"running", "afternoon"}));
}

TEST_F(CalendarServices, RecurringAndAllDayEventsAcrossTimeZones)
{
    CalendarEventsReader reader(store);
    Event weekly;
    weekly.title = QStringLiteral("Sync");
    weekly.calendarID = QStringLiteral("work");
    const QTimeZone newYork("America/New_York");
    // The start carries its own time zone, and the repetition has to follow the wall clock there
    // rather than a fixed number of seconds.
    weekly.start = QDateTime(QDate(2026, 2, 25), QTime(10, 0), newYork);
    weekly.end = weekly.start.addSecs(3600);
    weekly.repeat = SimCalendarStore::Repeat::weekly;
    store.addEvent(weekly);
    // Before and after New York's clocks change on 8 March the meeting stays at 10:00 there.
    const QList<CalendarEventSummary> march
        = reader.readEvents(QDateTime(QDate(2026, 3, 1), QTime(0, 0), newYork),
            QDateTime(QDate(2026, 3, 15), QTime(0, 0), newYork), {}, false);
    // The series starts on Wednesday 25 February, so the two weeks from 1 March hold the
    // occurrences of 4 and 11 March. The assertion also protects the indexing below, since a
    // failed ASSERT leaves the test.
    ASSERT_EQ(march.size(), 2);
    EXPECT_EQ(march[0].start.toTimeZone(newYork).time(), QTime(10, 0));
    EXPECT_EQ(march[1].start.toTimeZone(newYork).time(), QTime(10, 0));
    // The night of 8 March is an hour short in New York, so two meetings at 10:00 there lie 167
    // hours apart instead of 168.
    EXPECT_EQ(march[0].start.secsTo(march[1].start), 7 * 86400 - 3600);
    // Occurrences of a series share the store's identifier, so it cannot tell rows apart; the
    // summary's own id has to differ for each occurrence.
    EXPECT_EQ(march[0].eventIdentifier, march[1].eventIdentifier);
    EXPECT_NE(march[0].id, march[1].id);
    EXPECT_TRUE(march[0].recurring);
}

TEST_F(CalendarServices, SummariesReadTheStoresFields)
{
    Event event;
    event.title = QStringLiteral("Call");
    event.calendarID = QStringLiteral("holidays");
    event.start = at(0, 11);
    event.end = at(0, 12);
    event.notes = QStringLiteral("Join https://zoom.us/j/42 please");
    event.selfParticipation = StoreParticipation::declined;
    store.addEvent(event);
    // The same object is changed and added again, so the all-day event keeps the Zoom notes and
    // the declined answer. That makes the checks below meaningful: the reader has to leave both
    // out for all-day events even though the store holds them.
    event.title = QStringLiteral("Day off");
    event.allDay = true;
    event.start = at(0, 0);
    event.end = at(1, 0);
    store.addEvent(event);
    Event anonymous;
    anonymous.title = QStringLiteral("No id");
    anonymous.calendarID = QStringLiteral("home");
    anonymous.start = at(0, 14);
    anonymous.end = at(0, 15);
    // The second argument makes the store hand out this event without an identifier; the summary
    // then carries an empty one.
    store.addEvent(anonymous, true);

    CalendarEventsReader reader(store);
    const QList<CalendarEventSummary> events = reader.readEvents(at(0, 0), at(1, 0), {}, false);
    ASSERT_EQ(events.size(), 3);
    EXPECT_EQ(events[0].title, "Day off");
    EXPECT_FALSE(events[0].meeting) << "all-day events carry no meeting";
    EXPECT_FALSE(events[0].declined);
    EXPECT_EQ(events[1].meeting->displayName(), "Zoom");
    EXPECT_TRUE(events[1].declined);
    EXPECT_FALSE(events[1].editable);
    EXPECT_EQ(events[1].calendarName, "Holidays");
    EXPECT_EQ(events[1].tint, (CalendarTint{0, 1, 0}));
    EXPECT_TRUE(events[2].eventIdentifier.isEmpty());
    // Equality includes the event without an identifier, so its id must be derived from stable
    // data. A counter or a random value would make each re-read look like a change.
    EXPECT_EQ(reader.readEvents(at(0, 0), at(1, 0), {}, false), events) << "a second read is equal, ids included";
}

// save() creates when no original is given and edits when it gets the summary that was read
// earlier. That summary serves as the expected state: if the stored event no longer matches it,
// the edit is refused.
TEST_F(CalendarServices, CreateEditAndDeleteRoundTrip)
{
    CalendarEventsReader reader(store);
    const CalendarSystem calendar = CalendarSystem::current();
    CalendarEventDraft draft;
    draft.title = QStringLiteral("  Dentist\n");
    draft.start = at(1, 9);
    draft.end = at(1, 10);
    draft.calendarID = QStringLiteral("home");
    draft.link = QStringLiteral("   ");
    // Surrounding white space, line breaks included, is trimmed from the title, and a link made of
    // blanks counts as no link.
    ASSERT_TRUE(reader.save(draft, std::nullopt, calendar));
    QList<CalendarEventSummary> events = reader.readEvents(at(1, 0), at(2, 0), {}, false);
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].title, "Dentist");
    EXPECT_FALSE(events[0].url);

    // A read-only calendar is refused before anything is searched.
    draft.calendarID = QStringLiteral("holidays");
    auto refused = reader.save(draft, events[0], calendar);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, "Choose a writable calendar and a valid event time.");
    EXPECT_EQ(refused.error().domain, "Morvick.Calendar");

    // Edit: the title changed elsewhere since it was read.
    draft.calendarID = QStringLiteral("work");
    draft.title = QStringLiteral("Dentist (moved)");
    // A copy of what was read before the outside edits, used for both the refused and the accepted
    // save.
    const CalendarEventSummary read = events[0];
    store.editEvent(read.eventIdentifier, [](Event& event) { event.title = QStringLiteral("Renamed"); });
    auto changed = reader.save(draft, read, calendar);
    ASSERT_FALSE(changed);
    EXPECT_EQ(changed.error().message, "This event changed in Calendar. Refresh it before saving.");
    // With the title put back, only the start differs from the earlier read, by 400 ms. The save
    // must accept that, so starts are not compared to the millisecond.
    store.editEvent(read.eventIdentifier, [&](Event& event) {
        event.title = QStringLiteral("Dentist");
        event.start = event.start.addMSecs(400); // less than a second: still the same occurrence
    });
    ASSERT_TRUE(reader.save(draft, read, calendar));
    events = reader.readEvents(at(1, 0), at(2, 0), {}, false);
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].title, "Dentist (moved)");
    EXPECT_EQ(events[0].calendarID, "work");

    // Gone elsewhere.
    store.removeSeries(events[0].eventIdentifier);
    auto gone = reader.save(draft, events[0], calendar);
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.error().message, "This event is no longer available for editing. Refresh the calendar.");
    EXPECT_EQ(reader.remove(events[0], false).error().message,
        "This event is no longer available. Refresh the calendar.");
    store.setAuthorization(CalendarEntity::event, CalendarAuthorization::denied);
    // The event is still missing, yet the message is about access: access is checked before the
    // event is looked up.
    EXPECT_EQ(reader.remove(events[0], false).error().message, "Calendar access is off.");
}

TEST_F(CalendarServices, RepeatingEventsEditAndDeleteThisOrFuture)
{
    CalendarEventsReader reader(store);
    const CalendarSystem calendar = CalendarSystem::current();
    // Starting two days back means the week read below shows one occurrence on each of its seven
    // days, none of them the first of the series.
    add("Stand-up", at(-2, 9), at(-2, 9, 15), "work", SimCalendarStore::Repeat::daily);
    auto week = [&] { return reader.readEvents(at(0, 0), at(7, 0), {}, false); };
    QList<CalendarEventSummary> events = week();
    ASSERT_EQ(events.size(), 7);

    // Editing one occurrence changes only it.
    CalendarEventDraft draft;
    draft.title = QStringLiteral("Stand-up (long)");
    // The draft keeps the occurrence's start and makes it 15 minutes longer, 09:00 to 09:30. The
    // start of the original summary is what picks this occurrence out of the series.
    draft.start = events[1].start;
    draft.end = events[1].end.addSecs(900);
    draft.calendarID = QStringLiteral("work");
    ASSERT_TRUE(reader.save(draft, events[1], calendar));
    events = week();
    ASSERT_EQ(events.size(), 7);
    EXPECT_EQ(titles(events).count("Stand-up"), 6);
    EXPECT_EQ(events[1].title, "Stand-up (long)");
    // The changed occurrence still carries the series' identifier, so code that looks up by
    // identifier alone would find the whole series.
    EXPECT_EQ(events[1].eventIdentifier, events[0].eventIdentifier);

    // This event only.
    ASSERT_TRUE(reader.remove(events[2], false));
    events = week();
    EXPECT_EQ(events.size(), 6);
    // This and the future ones.
    ASSERT_TRUE(reader.remove(events[3], true));
    EXPECT_EQ(titles(week()), (QStringList{"Stand-up", "Stand-up (long)", "Stand-up"}));

    // Future on an event without repetition removes that one.
    add("Once", at(1, 14), at(1, 15));
    const QList<CalendarEventSummary> once = reader.readEvents(at(1, 14), at(1, 15), {}, false);
    ASSERT_EQ(titles(once).count("Once"), 1);
    for (const CalendarEventSummary& event : once) {
        if (event.title == "Once") {
            ASSERT_TRUE(reader.remove(event, true));
        }
    }
    EXPECT_FALSE(titles(week()).contains("Once"));
}

TEST_F(CalendarServices, ServicePublishesAndFollowsTheStore)
{
    add("Review", at(0, 10, 30), at(0, 10, 45));
    add("Earlier", at(0, 8), at(0, 9));
    CalendarEventsService& service = calendar();
    EXPECT_TRUE(service.authorized());
    // Started twice but stopped only once at the end of the test, after which nothing may update:
    // starts are not counted, unlike the users of the reminders service.
    service.start();
    service.start();
    // events() holds what has not ended yet, while todayEvents() keeps the whole day, including
    // the meeting that ended at 09:00.
    EXPECT_EQ(titles(service.events()), QStringList{"Review"});
    EXPECT_EQ(titles(service.todayEvents()), (QStringList{"Earlier", "Review"}));
    EXPECT_EQ(service.calendars().size(), 3);

    // A burst of changes gives one re-read 0.3 s after the last.
    QSignalSpy changes(&service, &Observable::changed);
    // The burst lasts a full second in steps of 0.1 s. Each change has to restart the 0.3 s delay;
    // a delay running from the first change would read in the middle of it.
    for (int i = 0; i < 10; ++i) {
        add(QStringLiteral("burst%1").arg(i), at(0, 12), at(0, 13));
        scheduler.advance(0.1);
    }
    EXPECT_EQ(service.events().size(), 1) << "nothing read during the burst";
    // The loop already advanced 0.1 s after the last change, so this makes 0.35 s and passes the
    // delay. The 11 events are the review and the ten of the burst.
    scheduler.advance(0.25);
    EXPECT_EQ(service.events().size(), 11);

    // A colour change alone republishes the calendars.
    const int before = changes.count();
    // No event lies in "work", so the event list is unchanged by the new colour and the
    // notification has to come from comparing the calendars themselves.
    store.updateCalendar(CalendarEntity::event, {"work", "Work", QColor(Qt::darkRed), true});
    scheduler.advance(0.3);
    EXPECT_GT(changes.count(), before);
    EXPECT_EQ(service.calendars()[1].tint, CalendarTint::fromCalendarColor(QColor(Qt::darkRed)));

    // The next end is 10:45, more than half an hour away: the loop wakes after 30 minutes.
    const double untilWake = now().msecsTo(CalendarEventsService::nextRefreshDate(now(), service.events(),
                                  CalendarSystem::current())) / 1000.0;
    // The clock now stands at 10:00:01.55, so the review starts in 1798.45 s. The expected 1800 s
    // shows that a start does not bring the wake-up forward; the tolerance absorbs rounding to
    // milliseconds.
    EXPECT_NEAR(untilWake, 1800, 0.01);

    // The filter hides a calendar and all-day events.
    service.setFilter({"home"}, true);
    EXPECT_TRUE(service.events().isEmpty());
    EXPECT_TRUE(service.todayEvents().isEmpty());
    service.setFilter({}, false);
    EXPECT_EQ(service.events().size(), 11);

    // Stopped: changes cause nothing.
    service.stop();
    add("ignored", at(0, 14), at(0, 15));
    scheduler.advance(1);
    EXPECT_EQ(service.events().size(), 11);
}

TEST_F(CalendarServices, NextRefreshDates)
{
    const QDateTime ten = at(0, 10);
    const CalendarSystem calendar = CalendarSystem::current();
    // An event that started a minute before ten and ends at the given time, so only its end can
    // influence the result.
    auto ending = [&](const QDateTime& end) {
        CalendarEventSummary event;
        event.start = ten.addSecs(-60);
        event.end = end;
        return event;
    };
    // The wake-up comes one second after the end, when the event has surely ended.
    EXPECT_EQ(CalendarEventsService::nextRefreshDate(ten, {ending(at(0, 10, 20))}, calendar), at(0, 10, 20).addSecs(1));
    EXPECT_EQ(CalendarEventsService::nextRefreshDate(ten, {ending(at(0, 10, 45))}, calendar), at(0, 10, 30))
        << "never later than 30 minutes";
    // An end 10 s away would give 10:00:11; the lower limit of 30 seconds moves it to 10:00:30.
    EXPECT_EQ(CalendarEventsService::nextRefreshDate(ten, {ending(ten.addSecs(10))}, calendar), ten.addSecs(30));
    // With no event to wait for, the upper limit alone decides.
    EXPECT_EQ(CalendarEventsService::nextRefreshDate(ten, {}, calendar), at(0, 10, 30));
}

TEST_F(CalendarServices, EveryAuthorizationState)
{
    store.setAuthorization(CalendarEntity::event, CalendarAuthorization::restricted);
    CalendarEventsService& service = calendar();
    // A restricted state cannot be changed by asking, so the service reports it without passing a
    // request to the store, as the count of zero shows.
    service.requestAccess();
    EXPECT_EQ(service.errorMessage(), "Calendar access is restricted on this Mac.");
    EXPECT_EQ(store.requestCount(CalendarEntity::event), 0);

    store.setAuthorization(CalendarEntity::event, CalendarAuthorization::notDetermined);
    store.setRequestAnswer(CalendarEntity::event, false);
    service.requestAccess();
    EXPECT_FALSE(service.authorized());
    EXPECT_FALSE(service.requesting());
    EXPECT_EQ(service.errorMessage(), "Allow Calendar access in System Settings to see events.");

    // Set back to notDetermined so the second answer is also given to a first-time question. A
    // grant must clear the earlier error and read the events without a separate refresh.
    store.setAuthorization(CalendarEntity::event, CalendarAuthorization::notDetermined);
    store.setRequestAnswer(CalendarEntity::event, true);
    add("Now visible", at(0, 11), at(0, 12));
    service.requestAccess();
    EXPECT_TRUE(service.authorized());
    EXPECT_FALSE(service.errorMessage());
    EXPECT_EQ(titles(service.events()), QStringList{"Now visible"});

    store.setAuthorization(CalendarEntity::event, CalendarAuthorization::writeOnly);
    service.refresh();
    EXPECT_FALSE(service.authorized()) << "write-only access counts as none";
    EXPECT_TRUE(service.events().isEmpty());

    gate.setSuspended(true);
    service.requestAccess();
    EXPECT_FALSE(service.requesting());
}

TEST_F(CalendarServices, MonthAndDayReadsGoOnlyToALivingOwner)
{
    add("June", at(0, 11), at(0, 12));
    CalendarEventsService& service = calendar();
    service.refresh();
    QList<CalendarEventSummary> month;
    auto owner = std::make_unique<QObject>();
    service.monthEvents(now(), owner.get(), [&](QList<CalendarEventSummary> events) { month = events; });
    EXPECT_EQ(titles(month), QStringList{"June"});

    // A threaded reader whose owner goes before the answer: nothing is written.
    test::ThreadedWorkers threaded;
    CalendarEventsService threadedService({gate, store, scheduler});
    threadedService.refresh();
    // With threaded workers the refresh answers later, so the test waits until both access and
    // events have arrived before asking for a day.
    ASSERT_TRUE(test::waitUntil([&] { return threadedService.authorized() && !threadedService.todayEvents().isEmpty(); }));
    bool written = false;
    auto card = std::make_unique<QObject>();
    threadedService.dayEvents(now(), card.get(), [&](QList<CalendarEventSummary>) { written = true; });
    // The owner goes while no event loop has run on this thread since the request, so the answer
    // cannot have been delivered yet.
    card.reset();
    // Both steps are needed: the first lets the worker finish reading, the second gives a queued
    // answer its chance to be delivered. Without them the flag would stay false whether or not the
    // owner is checked.
    threadedService.reader().worker().waitForIdle();
    QCoreApplication::processEvents();
    EXPECT_FALSE(written);
}

// --- Reminders ---

class RemindersServiceTest : public CalendarServices {
protected:
    RemindersService& reminders()
    {
        if (!remindersService)
            remindersService = std::make_unique<RemindersService>(
                RemindersService::Dependencies{gate, store, scheduler, nullptr});
        return *remindersService;
    }
    // Reads the service directly without creating it, so reminders() has to be called first. A
    // reminder without a title appears as an empty string.
    QStringList itemTitles() const
    {
        QStringList result;
        for (const ReminderSummary& item : remindersService->items())
            result.append(item.title);
        return result;
    }
    // A member of the derived class, so it is destroyed before the store, gate and scheduler in
    // the base.
    std::unique_ptr<RemindersService> remindersService;
};

TEST_F(RemindersServiceTest, LoadsWhileUsedAndFollowsChanges)
{
    store.addReminder({"r1", QStringLiteral("Later"), at(1, 9), "list", std::nullopt, false});
    store.addReminder({"r2", QStringLiteral("Soon"), at(0, 11), "list", std::nullopt, false});
    store.addReminder({"r3", std::nullopt, std::nullopt, "", std::nullopt, false});
    RemindersService& service = reminders();
    EXPECT_FALSE(service.loaded());
    service.beginUsing();
    service.beginUsing();
    EXPECT_TRUE(service.loaded());
    // Sorted by due time with undated reminders last: 11:00 today, 09:00 tomorrow, then the one
    // without a date. That one also names no list, hence the fallback tint.
    EXPECT_EQ(itemTitles(), (QStringList{"Soon", "Later", ""}));
    EXPECT_EQ(service.items()[2].tint, CalendarTint::fallback());

    store.addReminder({"r4", QStringLiteral("New"), at(0, 10, 30), "list", std::nullopt, false});
    scheduler.advance(0.1);
    store.addReminder({"r5", QStringLiteral("Newer"), at(0, 10, 31), "list", std::nullopt, false});
    // This is 0.39 s after r4 but only 0.29 s after r5. Still three items means the second change
    // restarted the 0.3 s delay; 0.02 s later both arrive in one reload.
    scheduler.advance(0.29);
    EXPECT_EQ(service.items().size(), 3);
    scheduler.advance(0.02);
    EXPECT_EQ(service.items().size(), 5);

    // One call more than there were beginUsing() calls. The count must stop at zero, or the next
    // view to use the service would not bring it back above zero.
    service.endUsing();
    service.endUsing();
    service.endUsing();
    EXPECT_EQ(service.users(), 0);
    store.addReminder({"r6", QStringLiteral("Unseen"), std::nullopt, "list", std::nullopt, false});
    scheduler.advance(1);
    EXPECT_EQ(service.items().size(), 5) << "no view uses it: no reload";
}

TEST_F(RemindersServiceTest, CompletesOnceAndLeavesAfterAPause)
{
    store.addReminder({"r1", QStringLiteral("Milk"), std::nullopt, "list", std::nullopt, false});
    RemindersService& service = reminders();
    service.beginUsing();
    // No view follows the store now, so only the completion itself takes the row away.
    service.endUsing();
    // A copy, because the row leaves the service's list during the test and the summary is still
    // needed afterwards.
    const ReminderSummary milk = service.items().front();
    service.complete(milk);
    service.complete(milk);
    EXPECT_EQ(store.saveCount(), 1) << "the second completion is ignored";
    EXPECT_TRUE(service.finishing().contains("r1"));
    // The row stays for 0.7 s after completion: it is present at 0.69 s and gone at 0.71 s, and
    // its id leaves finishing() at the same time.
    scheduler.advance(0.69);
    EXPECT_EQ(service.items().size(), 1) << "still shown as done";
    scheduler.advance(0.02);
    EXPECT_TRUE(service.items().isEmpty());
    EXPECT_TRUE(service.finishing().isEmpty());

    ReminderSummary gone = milk;
    gone.id = QStringLiteral("missing");
    // A failed completion must take the id out of finishing() again, otherwise the row would stay
    // marked as done although nothing was saved.
    service.complete(gone);
    EXPECT_EQ(service.errorMessage(), "This reminder no longer exists.");
    EXPECT_FALSE(service.finishing().contains("missing"));
}

TEST_F(RemindersServiceTest, CreatesAndAsksFirstWhenNeverAsked)
{
    RemindersService& service = reminders();
    service.beginUsing();
    // Two levels: the optional tells whether the callback ran, and the status inside tells whether
    // it succeeded. Hence "result && !*result" means answered with an error. It is reset before
    // each call so an old answer cannot pass for a new one.
    std::optional<Status> result;
    QObject owner;
    auto create = [&](const QString& title) {
        result.reset();
        service.createReminder(title, &owner, [&](Status status) { result = status; });
    };
    // A blank title counts as success but saves nothing, so a caller sees no error for empty
    // input.
    create(QStringLiteral(" \n "));
    ASSERT_TRUE(result && *result);
    EXPECT_EQ(store.saveCount(), 0);
    create(QStringLiteral("  Call mum  "));
    ASSERT_TRUE(result && *result);
    EXPECT_EQ(itemTitles(), QStringList{"Call mum"});

    store.setDefaultCalendar(CalendarEntity::reminder, std::nullopt);
    create(QStringLiteral("No list"));
    ASSERT_TRUE(result && !*result);
    EXPECT_EQ(result->error().message, "Choose a default list in Reminders first.");

    store.setAuthorization(CalendarEntity::reminder, CalendarAuthorization::notDetermined);
    // The service has to reread the access state before the next call; createReminder() then asks
    // for access itself and passes the refusal to its callback.
    service.reload();
    store.setRequestAnswer(CalendarEntity::reminder, false);
    create(QStringLiteral("Refused"));
    ASSERT_TRUE(result && !*result);
    EXPECT_EQ(result->error().message, "Allow Morvick in System Settings → Privacy & Security → Reminders.");
}

TEST_F(RemindersServiceTest, EveryAuthorizationState)
{
    RemindersService& service = reminders();
    struct Case {
        CalendarAuthorization status;
        QString title;
    };
    const QList<Case> cases = {
        {CalendarAuthorization::notDetermined, "Allow access to Reminders"},
        {CalendarAuthorization::restricted, "Allow access to Reminders"},
        {CalendarAuthorization::denied, "Open System Settings"},
        {CalendarAuthorization::fullAccess, "Allow access to Reminders"},
        {CalendarAuthorization::writeOnly, "Open System Settings"},
    };
    for (const Case& c : cases) {
        store.setAuthorization(CalendarEntity::reminder, c.status);
        // Changing the store alone does not update the service; reload() makes it pick up the new
        // state.
        service.reload();
        EXPECT_EQ(service.status(), c.status);
        EXPECT_EQ(service.accessActionTitle(), c.title) << int(c.status);
    }
    store.setAuthorization(CalendarEntity::reminder, CalendarAuthorization::restricted);
    service.reload();
    service.requestAccess();
    EXPECT_EQ(service.errorMessage(), "Reminders access is restricted on this Mac.");

    store.setAuthorization(CalendarEntity::reminder, CalendarAuthorization::notDetermined);
    service.reload();
    // The request itself fails here, which differs from a refusal: the store's own message is
    // shown as it is, and the request no longer counts as running.
    store.setRequestAnswer(CalendarEntity::reminder, std::unexpected(Error{"Store", 9, "The store failed."}));
    service.requestAccess();
    EXPECT_EQ(service.errorMessage(), "The store failed.");
    EXPECT_FALSE(service.requesting());
    store.setRequestAnswer(CalendarEntity::reminder, true);
    service.requestAccess();
    EXPECT_FALSE(service.errorMessage());
    EXPECT_EQ(service.status(), CalendarAuthorization::fullAccess);

    // Access is full at this point, so the gate is the only thing keeping the new reminder out of
    // the list.
    gate.setSuspended(true);
    store.addReminder({"r1", QStringLiteral("Hidden"), std::nullopt, "list", std::nullopt, false});
    service.reload();
    EXPECT_TRUE(service.items().isEmpty()) << "nothing reloads while the desktop is inactive";
}

} // namespace
} // namespace morvick
