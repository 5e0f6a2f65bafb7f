/*
 * Exercises the calendar and reminders cards, their rows, event editor and dock tiles against a
 * simulated platform and calendar store. The usual path is to write into the simulated store,
 * refresh or reload the service that reads it, build a widget over that service, call settle(),
 * then look at accessors, child widgets or painted pixels. Calendar card tests mostly share one
 * fixture whose callbacks only count or record, while tests that need a whole dock store build
 * their own world. Time comes from a manual scheduler where the code under test takes one; widget
 * animations run in real time and are polled with generous limits.
 */
#include "dock/model/DockStore.h"
#include "dock/model/DockStoreTestWorld.h"
#include "foundation/Clock.h"
#include "integrations/calendar/CalendarEventsService.h"
#include "integrations/calendar/CalendarFormatting.h"
#include "integrations/calendar/RemindersService.h"
#include "integrations/calendar/ui/CalendarCards.h"
#include "integrations/calendar/ui/CalendarTiles.h"
#include "platform/SimPlatform.h"
#include "platform/UserDefaults.h"
#include "platform/sim/SimCalendarStore.h"
#include "support/TestSupport.h"
#include "system/session/DesktopActivityGate.h"
#include "widgets/framework/DockCardCalendar.h"
#include "widgets/framework/DockCardMotionWindow.h"
#include "widgets/framework/DockColors.h"
#include "widgets/framework/DockInteractionState.h"
#include "widgets/framework/ui/DockCardAnchor.h"
#include "widgets/framework/ui/DockCardDateControls.h"
#include "widgets/framework/ui/DockWidgetView.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPainter>
#include <QMenu>
#include <QGraphicsOpacityEffect>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QEnterEvent>
#include <QVariantAnimation>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace morvick {
namespace {

// Runs one round of the event loop and also destroys what deleteLater() has queued. Checks that a
// QPointer has become null depend on this, because processEvents() called straight from a test
// body does not deliver deferred deletes by itself. It does not wait for timers, animations or
// worker threads, so tests of those poll with waitUntil and call settle() inside the condition.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    // A second pass, because the events just processed may have replaced widgets and queued the
    // old ones for deletion; without it findChildren would still return them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Collects the words of every label and button below `root`, labels first and then buttons. Hidden
// children are included, since findChildren ignores visibility. A contains() check therefore shows
// that the text exists, not that it can be seen, while a failed contains() means that no such
// widget was made, not even a hidden one.
QStringList texts(const QWidget& root)
{
    QStringList result;
    for (const QLabel* label : root.findChildren<QLabel*>())
        result.append(label->text());
    for (const QAbstractButton* button : root.findChildren<QAbstractButton*>())
        result.append(button->text());
    return result;
}

// What `widget` paints over white: its own look, children included.
QImage paintedOverWhite(QWidget& widget)
{
    // The white ground turns a translucent black fill into a grey that can be worked out: a fill
    // of opacity p leaves 255 * (1 - p) in each channel. Passing DrawChildren alone leaves out
    // DrawWindowBackground, so the palette's window colour does not get into the result.
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// White under black at `opacity`, one channel.
int whiteUnder(double opacity) { return int(std::lround(255 * (1 - opacity))); }

// The shared setting for calendar card tests: one writable default calendar, one read-only
// calendar, one reminders list, full access to both kinds, and services reading them. Tests steer
// the card through plain members such as `filter`, `joinOpens` and `motion`, which its callbacks
// read at the time of the call, so changing a member also affects a card that already exists.
// Cards capture `this`, so they have to be destroyed before the fixture; as locals of the test
// body they are.
class CalendarCardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // In these entries the last value inside the braces says whether the calendar can be
        // written, and the trailing argument makes it the default for its kind. "home" is both, so
        // new events land there; "holidays" is neither and serves the tests of rows that must not
        // open the editor.
        store.addCalendar(CalendarEntity::event, {"home", "Home", QColor(0x1b, 0x7c, 0xf5), true}, true);
        store.addCalendar(CalendarEntity::event, {"holidays", "Holidays", QColor(0x34, 0xc7, 0x59), false});
        store.addCalendar(CalendarEntity::reminder, {"list", "Reminders", QColor(Qt::blue), true}, true);
        store.setAuthorization(CalendarEntity::event, CalendarAuthorization::fullAccess);
        store.setAuthorization(CalendarEntity::reminder, CalendarAuthorization::fullAccess);
    }
    QDateTime now() const { return scheduler.clock().now(); }
    // Days are counted from the fixture's manual clock, not the computer's, so at(0, 9) is nine
    // o'clock on the day the card calls today, and at(1, 9) the same hour on the next.
    QDateTime at(int days, int hour, int minute = 0) const
    {
        return CalendarSystem::current().at(now().date().addDays(days), hour, minute);
    }
    // Writes to the simulated store only. The service goes on showing its earlier list until
    // refresh() is called, and several tests use that gap to imitate a change made in another
    // application. The returned identifier is what editEvent and removeSeries take.
    QString add(const QString& title, const QDateTime& start, const QDateTime& end, const QString& calendar = "home")
    {
        SimCalendarStore::Event event;
        event.title = title;
        event.start = start;
        event.end = end;
        event.calendarID = calendar;
        return store.addEvent(event);
    }
    // "Call", an online meeting in ten minutes, in the service.
    void addCall()
    {
        // The link stands in the notes and the url field stays empty, so a join button for this
        // event also shows that links are found in the notes. Starting in 600 seconds makes it an
        // upcoming event, and unlike add() this helper refreshes the service itself.
        SimCalendarStore::Event call;
        call.title = QStringLiteral("Call");
        call.calendarID = QStringLiteral("home");
        call.start = now().addSecs(600);
        call.end = now().addSecs(3600);
        call.notes = QStringLiteral("https://zoom.us/j/5551234567");
        store.addEvent(call);
        service.refresh();
    }
    std::unique_ptr<CalendarCard> makeCard()
    {
        // The dependencies are filled in by position, so the order of these arguments has to
        // follow the struct's fields. Callbacks with an outside effect only record it: joining
        // counts the click and then, through the comma operator, returns `joinOpens`, so one click
        // raises `joins` by one whatever the answer. The card is sized but not shown; tests that
        // need visibility or animation call show() themselves.
        auto card = std::make_unique<CalendarCard>(CalendarCard::Dependencies{service, reminders,
            platform.defaults().standard(), [this] { return filter; },
            [this](const CalendarEventFilter& value) {
                // Both steps are needed. The card reads the filter back through the getter above,
                // while the service does the hiding from its own copy, so updating only one would
                // leave the card's menu and its lists in disagreement.
                filter = value;
                service.setFilter(value.hiddenCalendarIDs, value.hideAllDay);
            },
            [] {}, [this](const MeetingLink&) { return ++joins, joinOpens; },
            [this](const QUrl& url) { opened.append(url); }, [this] { ++calendarOpenings; }, [this] { return now(); },
            &platform.workspace(), [this] { return motion; }, &filterSource});
        card->resize(408, 900);
        settle();
        return card;
    }

    // The order of these members is their order of construction. The references bind into
    // `platform`, and the services are built from the gate, the store and the scheduler, so those
    // must stay above them. Destruction runs the other way round, which ends the services before
    // the things they were given.
    SimPlatform platform;
    ManualScheduler& scheduler = platform.manualScheduler();
    DesktopActivityGate gate;
    SimCalendarStore& store = platform.simCalendarStore();
    CalendarEventsService service{{gate, store, scheduler}};
    RemindersService reminders{{gate, store, scheduler}};
    // Plays the part of the stored filter: the card reads it through a getter and writes it
    // through a setter. A test may also write it directly, but then has to tell the service and
    // `filterSource` itself.
    CalendarEventFilter filter;
    Observable filterSource; // stands for the dock store the settings write the filter into
    int joins = 0;
    // What the join callback answers. True makes a join button report that the meeting opened,
    // false that it did not; the click is counted in both cases.
    bool joinOpens = true;
    int calendarOpenings = 0;
    QList<QUrl> opened;
    // Off by default, so that rows and bodies change at once and a settle() is enough before
    // looking. Tests of fading switch it on and then have to poll.
    bool motion = false;
};

TEST_F(CalendarCardTest, FirstOpeningShowsTodayAtOnce)
{
    add("Planning", at(0, 9), at(0, 10));
    service.refresh();
    auto card = makeCard();
    EXPECT_EQ(card->tab(), CalendarCardModel::Tab::month);
    EXPECT_EQ(card->selectedDate(), now().date());
    ASSERT_EQ(card->eventRows().size(), 1);
    EXPECT_EQ(card->eventRows().front()->event().title, "Planning");
    // A card counts as a user of the reminders service for as long as it lives. The count
    // returning to zero after reset() shows that the destructor gives that use back; a card that
    // kept it would leave the service believing somebody is still looking.
    EXPECT_EQ(reminders.users(), 1);
    card.reset();
    EXPECT_EQ(reminders.users(), 0);
}

TEST_F(CalendarCardTest, ReloadsWhenAnyApplicationComesToTheFront)
{
    service.refresh();
    auto card = makeCard();
    EXPECT_TRUE(card->eventRows().isEmpty());
    add("Added elsewhere", at(0, 15), at(0, 16)); // the store changed behind the service's back
    // Nothing refreshes the service or reloads the card after the event was added, so the row
    // found below can only come from the card noticing the application. It has to be registered
    // first, because launch() looks it up by its identifier and the pid must not be zero for
    // activate() to mean anything.
    platform.desktop().addApplication({QStringLiteral("org.example.Notes"), QStringLiteral("Notes")});
    const int pid = platform.desktop().launch(QStringLiteral("org.example.Notes"));
    ASSERT_NE(pid, 0);
    platform.desktop().activate(pid);
    settle();
    ASSERT_EQ(card->eventRows().size(), 1);
    EXPECT_EQ(card->eventRows().front()->event().title, "Added elsewhere");
}

TEST_F(CalendarCardTest, TheUpNextCardEditsOnlyAnEditableEvent)
{
    struct Case {
        const char* calendar;
        bool opensEditor;
    };
    for (const Case& c : {Case{"home", true}, Case{"holidays", false}}) {
        SCOPED_TRACE(c.calendar);
        // Both cases share one store. Without clearing it, the editable "Standup" of the first
        // round would still be there in the second and could be the event that gets clicked.
        for (const SimCalendarStore::Event& event : store.allEvents())
            store.removeSeries(event.identifier);
        add("Standup", now().addSecs(40 * 60), now().addSecs(55 * 60), QString::fromLatin1(c.calendar));
        service.refresh();
        // The card takes its tab from the defaults when it is built, so the value has to be
        // written before makeCard(). Writing "today" here spares the test a setTab() call.
        platform.defaults().standard().set("calendar.cardTab", PlistValue(QStringLiteral("today")));
        auto card = makeCard();
        QWidget* upcoming = card->findChild<QWidget*>(QStringLiteral("calendarUpcoming"));
        ASSERT_TRUE(upcoming);
        card->show();
        settle();
        QTest::mouseClick(upcoming, Qt::LeftButton, {}, QPoint(4, 4));
        settle();
        EXPECT_EQ(card->editorOpen(), c.opensEditor);
        // Opening the editor also moves the card to the month tab, where the editor lives. A
        // refused click must change neither, so the read-only case expects the today tab to stay.
        EXPECT_EQ(card->tab(), c.opensEditor ? CalendarCardModel::Tab::month : CalendarCardModel::Tab::today);
        if (c.opensEditor) {
            EXPECT_EQ(card->editor()->titleField()->text(), "Standup");
        }
    }
}

TEST_F(CalendarCardTest, TodayStrikesThroughADeclinedInvitationAndNeverFeaturesIt)
{
    SimCalendarStore::Event declined;
    declined.title = QStringLiteral("Skipped");
    declined.calendarID = QStringLiteral("home");
    // The declined event starts in 20 minutes and "Kept" in 30. A choice by start time alone would
    // feature "Skipped", so seeing "Kept" proves that the answer to the invitation is taken into
    // account.
    declined.start = now().addSecs(20 * 60);
    declined.end = now().addSecs(50 * 60);
    declined.selfParticipation = StoreParticipation::declined;
    store.addEvent(declined);
    add("Kept", now().addSecs(30 * 60), now().addSecs(60 * 60));
    service.refresh();
    platform.defaults().standard().set("calendar.cardTab", PlistValue(QStringLiteral("today")));
    auto card = makeCard();
    QWidget* upcoming = card->findChild<QWidget*>(QStringLiteral("calendarUpcoming"));
    ASSERT_TRUE(upcoming);
    EXPECT_EQ(upcoming->accessibleName(), "Kept") << "a declined event is never the featured one";
    // Comparing the whole map checks three things at once: both events have a row, no other title
    // appears, and only the declined one is struck through. A row without its title label would be
    // missing from the map and fail the comparison too.
    QMap<QString, bool> struck;
    for (CalendarAgendaEventRow* row : card->agendaRows())
        if (auto* title = row->findChild<QLabel*>(QStringLiteral("calendarEventTitle")))
            struck.insert(row->event().title, title->font().strikeOut());
    EXPECT_EQ(struck, (QMap<QString, bool>{{"Kept", false}, {"Skipped", true}}));
}

TEST_F(CalendarCardTest, TodaysRowsHaveTheirOwnLookAndOnlyOpenTheEditor)
{
    // Four events cover the states of a row. "Call" began 600 seconds ago and has 1200 to go, so
    // it is running; its copies keep the meeting link and differ in title and time, one being over
    // for an hour and the other due tomorrow; the last one sits in the read-only calendar.
    SimCalendarStore::Event call;
    call.title = QStringLiteral("Call");
    call.calendarID = QStringLiteral("home");
    call.start = now().addSecs(-600);
    call.end = now().addSecs(1200);
    call.url = QUrl(QStringLiteral("https://meet.google.com/abc"));
    store.addEvent(call);
    SimCalendarStore::Event earlier = call;
    earlier.title = QStringLiteral("Earlier call");
    earlier.start = now().addSecs(-7200);
    earlier.end = now().addSecs(-3600);
    store.addEvent(earlier);
    SimCalendarStore::Event tomorrowCall = call;
    tomorrowCall.title = QStringLiteral("Tomorrow's call");
    tomorrowCall.start = at(1, 10);
    tomorrowCall.end = at(1, 11);
    store.addEvent(tomorrowCall);
    add("Read-only later", now().addSecs(3 * 3600), now().addSecs(4 * 3600), "holidays");
    service.refresh();
    platform.defaults().standard().set("calendar.cardTab", PlistValue(QStringLiteral("today")));
    auto card = makeCard();
    EXPECT_TRUE(card->eventRows().isEmpty()) << "the month tab's row, with its delete button, is not used here";

    // What each row should look like and offer. The join button appears only on the running event,
    // while the join menu item also remains on the one that has ended and is missing from
    // tomorrow's. The `editable` flag is about the edit item being enabled, since the item itself
    // is listed for read-only events as well.
    struct Case {
        const char* title;
        bool inProgress, dimmed, joinButton;
        QStringList menu;
        bool editable;
    };
    const Case cases[] = {
        {"Call", true, false, true, {"Edit event", "Join on Google Meet"}, true},
        {"Earlier call", false, true, false, {"Edit event", "Join on Google Meet"}, true},
        {"Tomorrow's call", false, false, false, {"Edit event"}, true},
        {"Read-only later", false, false, false, {"Edit event"}, false},
    };
    QMap<QString, CalendarAgendaEventRow*> rows;
    for (CalendarAgendaEventRow* row : card->agendaRows())
        rows.insert(row->event().title, row);
    // Colours are taken from the card's own environment rather than written as constants, so the
    // expected background follows whatever theme the card resolved.
    const DockCardEnvironment environment = DockCardEnvironment::of(card.get());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        CalendarAgendaEventRow* row = rows.value(QString::fromUtf8(c.title));
        ASSERT_TRUE(row);
        EXPECT_EQ(row->inProgress(), c.inProgress);
        if (c.inProgress)
            EXPECT_NEAR(row->background().alphaF(), 0.12, 0.001) << "the running event's own colour at 12 %";
        else
            EXPECT_EQ(row->background(), environment.wash(0.035));
        // A row that is not dimmed may carry no effect at all, in which case the cast gives null.
        // The check asks for an effect with an opacity of exactly 0.5, so it answers false both
        // for a missing effect and for one used at another strength.
        auto* dim = qobject_cast<QGraphicsOpacityEffect*>(row->graphicsEffect());
        EXPECT_EQ(dim != nullptr && dim->opacity() == 0.5, c.dimmed);
        EXPECT_EQ(row->findChildren<CalendarJoinButton*>().size(), c.joinButton ? 1 : 0);
        QStringList menu;
        // The item texts are gathered in order and compared as a list below, so an additional item
        // such as a delete entry, a missing one or a changed order would each fail.
        for (const auto& [text, enabled] : row->menuItems()) {
            menu.append(text);
            if (text == "Edit event")
                EXPECT_EQ(enabled, c.editable);
        }
        EXPECT_EQ(menu, c.menu) << "no delete here";
        EXPECT_TRUE(row->findChildren<CalendarColorBar*>().size() == 1) << "the colour bar";
    }
    // A click on a read-only row does nothing; on another it opens the month tab's editor.
    rows.value("Read-only later")->click();
    settle();
    EXPECT_FALSE(card->editorOpen());
    // This click comes last because it takes the card to the month tab. The pointers in `rows`
    // belong to the today tab and are not used after it.
    rows.value("Call")->click();
    settle();
    EXPECT_TRUE(card->editorOpen());
    EXPECT_EQ(card->tab(), CalendarCardModel::Tab::month);
}

TEST_F(CalendarCardTest, AFilterChangedInTheSettingsReloadsTheCard)
{
    add("Holiday thing", at(0, 9), at(0, 10), "holidays");
    service.refresh();
    auto card = makeCard();
    ASSERT_EQ(card->eventRows().size(), 1);
    // The settings write the store's filter, not the card's menu.
    filter.hiddenCalendarIDs = {"holidays"};
    // The test changes `filter` and the service directly and so goes round the card's own setter.
    // The card can learn of it only from the changed() signal that follows, and the filter must
    // already be in place when that signal is sent, because the card reads it in response.
    service.setFilter(filter.hiddenCalendarIDs, false);
    emit filterSource.changed();
    settle();
    EXPECT_TRUE(card->eventRows().isEmpty());
    filter.hiddenCalendarIDs.clear();
    service.setFilter(filter.hiddenCalendarIDs, false);
    emit filterSource.changed();
    settle();
    EXPECT_EQ(card->eventRows().size(), 1);
}

TEST_F(CalendarCardTest, WorkShowsAProgressIndicatorAndRowsTheirColourBar)
{
    add("Planning", at(0, 9), at(0, 10));
    service.refresh();
    auto card = makeCard();
    ASSERT_EQ(card->eventRows().size(), 1);
    ASSERT_EQ(card->eventRows().front()->findChildren<CalendarColorBar*>().size(), 1);
    EXPECT_GE(card->eventRows().front()->findChildren<CalendarColorBar*>().front()->minimumHeight(), 34);
    // The third argument says that the deletion is under way: with it the confirmation shows a
    // progress bar and disables its buttons, so a second click cannot start another deletion. The
    // one built below differs only in that flag and shows no bar.
    CalendarDeleteConfirmation working(QStringLiteral("Planning"), false, true);
    EXPECT_EQ(working.findChildren<QProgressBar*>().size(), 1);
    for (QPushButton* button : working.buttons())
        EXPECT_FALSE(button->isEnabled());
    CalendarDeleteConfirmation idle(QStringLiteral("Planning"), false, false);
    EXPECT_TRUE(idle.findChildren<QProgressBar*>().isEmpty());
}

TEST_F(CalendarCardTest, OpenCalendarOpensTheDesktopsCalendar)
{
    auto card = makeCard();
    QToolButton* open = nullptr;
    // The button is found by its text, so a changed wording shows up as a null pointer at the
    // assertion rather than as a wrong click. The callback behind it only counts, and a count of
    // exactly one also excludes a click that is handled twice.
    for (QToolButton* button : card->findChildren<QToolButton*>())
        if (button->text() == "Open Calendar")
            open = button;
    ASSERT_TRUE(open);
    open->click();
    EXPECT_EQ(calendarOpenings, 1);
}

TEST(CalendarApplicationTest, TheStoreOpensTheDefaultCalendarNotTheTilesApplication)
{
    test::DockStoreTestWorld world;
    world.install(QStringLiteral("org.example.Planner"), QStringLiteral("Calendar")); // a tile named Calendar
    DockStore& dock = world.makeStore();
    // The only installed application so far is named Calendar but does not declare that it handles
    // calendar files. The store must not fall for the name, and so reports that none is set up.
    // The message is read after the manual clock has moved and the events have run, since the
    // request is not expected to finish inside the call.
    dock.openCalendarApplication();
    world.scheduler.advance(0.1);
    settle();
    EXPECT_EQ(dock.errorMessage().value_or(QString()), "No calendar application is set up on this computer.");
    EXPECT_FALSE(world.desktop.applicationByBundleId(QStringLiteral("org.example.Planner")));

    SimInstalledApplication agenda{QStringLiteral("org.example.Agenda"), QStringLiteral("Agenda")};
    // The declared content type is what makes this application the calendar, not its name, which
    // is Agenda.
    agenda.contentTypes = {QStringLiteral("text/calendar")};
    world.desktop.addApplication(agenda);
    dock.openCalendarApplication();
    world.scheduler.advance(0.1);
    settle();
    EXPECT_TRUE(test::waitUntil([&] { return world.desktop.applicationByBundleId(QStringLiteral("org.example.Agenda")); }));
    EXPECT_FALSE(world.desktop.applicationByBundleId(QStringLiteral("org.example.Planner")));
}

TEST_F(CalendarCardTest, ChangesFadeInOnlyWhenMotionIsAllowed)
{
    add("Planning", at(0, 9), at(0, 10));
    service.refresh();
    // Each pass builds a new card after setting `motion`. The same steps are expected to end in
    // the same state both times; only the way there differs.
    for (bool allowed : {false, true}) {
        SCOPED_TRACE(allowed);
        motion = allowed;
        auto card = makeCard();
        card->show();
        card->beginCreating();
        settle();
        ASSERT_TRUE(card->editor());
        // A guarded pointer, since the body may be destroyed when the editor closes or a fade
        // ends. The conditions below accept a null pointer as finished and thereby avoid reading a
        // deleted widget.
        QPointer<QWidget> body = card->editor()->parentWidget();
        // Without motion nothing plays; with it the fade may already be over on a loaded machine.
        if (!allowed)
            EXPECT_EQ(body->graphicsEffect(), nullptr) << "the editor shows at once";
        // The effect goes once the fade has played (real time).
        EXPECT_TRUE(test::waitUntil([&] { return !body || body->graphicsEffect() == nullptr; }));
        card->closeEditor();
        settle();
        ASSERT_TRUE(card->monthView());
        body = card->monthView()->parentWidget();
        EXPECT_TRUE(test::waitUntil([&] { return !body || body->graphicsEffect() == nullptr; }));

        // A row that arrives fades in; rows already shown stay as they are.
        add("Added", at(0, 11), at(0, 12));
        // The card reads its selected day from the store again here, which is enough for the new
        // row to appear; the service's own lists are not refreshed.
        card->reloadAll();
        settle();
        ASSERT_EQ(card->eventRows().size(), 2);
        for (CalendarEventRow* row : card->eventRows())
            if (!allowed || row->event().title != "Added")
                EXPECT_EQ(row->graphicsEffect(), nullptr) << row->event().title.toStdString();
        // Takes "Added" out again so that the next pass starts from the single "Planning" row.
        // Otherwise the second card would show the row from the beginning, and it would not be
        // arriving at all.
        for (const SimCalendarStore::Event& event : store.allEvents())
            if (event.title == QStringLiteral("Added"))
                store.removeSeries(event.identifier);
    }
}

TEST(CalendarJoinButtonTest, FeedbackFadesInAndClearsAfterItsPause)
{
    // The callback holds this variable by reference, so changing it further down changes what the
    // same button gets on its second click.
    bool answer = true;
    CalendarJoinButton button(MeetingLink{MeetingLink::Service::zoom, QUrl(QStringLiteral("https://zoom.us/j/1"))},
        CalendarJoinButton::Style::hero, [&](const MeetingLink&) { return answer; });
    button.show();
    // Progress rests at 1 while nothing is playing, and a click sets it back below 1 to fade the
    // answer in. The outcome is an optional: empty while idle, true once the link opened, false
    // when it did not. Comparing it with a bool also fails when it is empty, so each check covers
    // the presence of an answer as well.
    EXPECT_EQ(button.feedbackProgress(), 1.0);
    button.click();
    EXPECT_EQ(button.outcome(), true);
    EXPECT_LT(button.feedbackProgress(), 1.0) << "the checkmark fades in";
    EXPECT_TRUE(test::waitUntil([&] { return button.feedbackProgress() == 1.0; }));
    // The 10000 ms are only the longest the test will wait; the poll ends as soon as the outcome
    // clears, so a fast machine does not pay for the margin.
    EXPECT_TRUE(test::waitUntil([&] { return !button.outcome().has_value(); }, 10000)) << "back after 1.5 s";
    answer = false;
    button.click();
    EXPECT_EQ(button.outcome(), false);
    EXPECT_EQ(button.toolTip(), "The meeting link did not open.");
    // The failure is told through the tooltip alone. The accessible name keeps naming the action,
    // so the button can still be recognised and tried again.
    EXPECT_EQ(button.accessibleName(), "Join on Zoom");
}

TEST_F(CalendarCardTest, EmptyNotesAndFilter)
{
    add("Holiday thing", at(0, 9), at(0, 10), "holidays");
    service.refresh();
    auto card = makeCard();
    EXPECT_EQ(card->eventRows().size(), 1);
    // Hiding both event calendars gives a note of its own. Once one of them is visible again, an
    // empty day gets the ordinary wording, so the note can tell a filtered list from a free day.
    filter.hiddenCalendarIDs = {"home", "holidays"};
    service.setFilter(filter.hiddenCalendarIDs, false);
    card->reloadAll();
    settle();
    EXPECT_TRUE(card->eventRows().isEmpty());
    EXPECT_EQ(card->emptyNote(), "All calendars are hidden");
    filter.hiddenCalendarIDs = {"home"};
    service.setFilter(filter.hiddenCalendarIDs, false);
    // Three days ahead nothing was added, so the day is empty whatever the filter says, and the
    // note has to name both kinds because reminders can still be read.
    card->selectDate(now().date().addDays(3));
    settle();
    EXPECT_EQ(card->emptyNote(), "No events or reminders on this day");
    store.setAuthorization(CalendarEntity::reminder, CalendarAuthorization::denied);
    // With reminders denied the note must not claim that there are none, so the wording drops
    // them. The reload makes the service take in the changed permission.
    reminders.reload();
    settle();
    EXPECT_EQ(card->emptyNote(), "No events on this day");
}

TEST_F(CalendarCardTest, TheTabIsRememberedAndNeedsAccess)
{
    auto card = makeCard();
    card->setTab(CalendarCardModel::Tab::today);
    EXPECT_EQ(platform.defaults().standard().stringValue("calendar.cardTab"), "today");
    // The new card is built before the assignment destroys the old one, so for a moment two cards
    // share the same defaults. The tab can come only from the stored value, since the new card is
    // not told about it.
    card = makeCard();
    EXPECT_EQ(card->tab(), CalendarCardModel::Tab::today);
    EXPECT_TRUE(texts(*card).contains("No events or reminders today"));
    // A stored value that names no known tab must not leave the card without a body; it falls back
    // to the month tab.
    platform.defaults().standard().set("calendar.cardTab", PlistValue(QStringLiteral("year")));
    card = makeCard();
    EXPECT_EQ(card->tab(), CalendarCardModel::Tab::month);

    // Without access: the month body with the connect prompt, in every state's words.
    store.setAuthorization(CalendarEntity::event, CalendarAuthorization::notDetermined);
    service.refresh();
    settle();
    EXPECT_TRUE(texts(*card).contains("Connect your calendars to see events here."));
    EXPECT_EQ(card->accessButtonTitle(), "Connect Calendar");
    QPushButton* connectButton = card->findChild<QPushButton*>(QStringLiteral("calendarConnect"));
    ASSERT_TRUE(connectButton);
    EXPECT_TRUE(connectButton->property("prominent").toBool());
    store.setAuthorization(CalendarEntity::event, CalendarAuthorization::denied);
    // There is no refresh or settle() between the change of permission and this check, so the
    // title has to follow the store's state straight away.
    EXPECT_EQ(card->accessButtonTitle(), "Open System Settings");
    store.setAuthorization(CalendarEntity::event, CalendarAuthorization::restricted);
    // Asking under a restriction cannot grant anything. The request still makes the card explain
    // the state in words, which is what the text check below looks for.
    service.requestAccess();
    settle();
    EXPECT_TRUE(texts(*card).contains("Calendar access is restricted on this Mac."));
}

// Where no calendar service runs the widgets say so, show no events and
// offer nothing to connect.
TEST(CalendarServiceMissingTest, TheWidgetsSayNoCalendarServiceRuns)
{
    test::DockStoreTestWorld world;
    SimCalendarStore& store = world.platform.simCalendarStore();
    // The store is given a calendar and an event on purpose. Empty lists further down then prove
    // that the `unavailable` state hides the data, and not merely that there was nothing to show.
    store.addCalendar(CalendarEntity::event, {"home", "Home", QColor(Qt::blue), true}, true);
    SimCalendarStore::Event event;
    event.title = QStringLiteral("Planning");
    event.start = world.platform.clock().now().addSecs(600);
    event.end = event.start.addSecs(3600);
    event.calendarID = QStringLiteral("home");
    store.addEvent(event);
    for (CalendarEntity entity : {CalendarEntity::event, CalendarEntity::reminder})
        store.setAuthorization(entity, CalendarAuthorization::unavailable);
    DockStore& dock = world.makeStore();
    dock.calendar().refresh();
    // Announces a user of the reminders service, as an open card would. It is paired with
    // endUsing() at the end of the test.
    dock.reminders().beginUsing();
    settle();

    const auto calendarTile = CalendarTile::make(dock);
    // Only the end of the text is compared, because other words stand in front of the state. On
    // failure the whole value is printed.
    EXPECT_TRUE(calendarTile->accessibilityValue().endsWith(QStringLiteral(", Calendar unavailable")))
        << calendarTile->accessibilityValue().toStdString();
    const auto remindersTile = ReminderTile::make(dock);
    EXPECT_TRUE(remindersTile->accessibilityValue().contains(QStringLiteral("Reminders unavailable")))
        << remindersTile->accessibilityValue().toStdString();

    // Built by hand because this test has a dock store of its own and no fixture. The callbacks do
    // nothing, motion is off, and the last argument, the source of filter changes, may be null.
    auto card = std::make_unique<CalendarCard>(CalendarCard::Dependencies{dock.calendar(), dock.reminders(),
        world.platform.defaults().standard(), [] { return CalendarEventFilter{}; }, [](const CalendarEventFilter&) {},
        [] {}, [](const MeetingLink&) { return false; }, [](const QUrl&) {}, [] {}, [&] { return world.platform.clock().now(); },
        &world.platform.workspace(), [] { return false; }, nullptr});
    card->resize(408, 900);
    settle();
    const QStringList cardTexts = texts(*card);
    EXPECT_TRUE(cardTexts.contains(
        "No calendar service is running on this computer. Events appear here once Evolution Data Server runs."));
    // The list also holds the texts of hidden widgets, so these two checks mean that no button for
    // connecting was created at all, not only that none is visible.
    EXPECT_FALSE(cardTexts.contains("Connect Calendar"));
    EXPECT_FALSE(cardTexts.contains("Open System Settings"));
    EXPECT_TRUE(card->eventRows().isEmpty());
    // Asking anyway does nothing: there is nobody to ask, and nothing to open.
    dock.calendar().requestAccess();
    dock.reminders().requestAccess();
    settle();
    EXPECT_FALSE(dock.calendar().requesting());
    EXPECT_FALSE(dock.calendar().errorMessage());
    EXPECT_FALSE(dock.reminders().errorMessage());

    DockApplication application;
    application.id = QStringLiteral("com.apple.reminders");
    application.name = QStringLiteral("Reminders");
    auto remindersCard = std::make_unique<RemindersCard>(application, dock, nullptr);
    settle();
    const QStringList reminderTexts = texts(*remindersCard);
    EXPECT_TRUE(reminderTexts.contains(
        "No calendar service is running on this computer. Reminders appear here once Evolution Data Server runs."));
    // Without a service the card leaves out its text field altogether: field() is null. Code that
    // uses it has to check first.
    EXPECT_FALSE(remindersCard->field());
    EXPECT_FALSE(reminderTexts.contains("Allow access to Reminders"));
    dock.reminders().endUsing();
}

// Months that start on each day of the week, laid out from each first weekday.
TEST(CalendarMonthGridTest, EveryFirstWeekdayAndEveryStartingDay)
{
    // 2026 has months starting on every day of the week.
    QList<QDate> months;
    // Picks one month of 2026 for each weekday, counting 1 for Monday to 7 for Sunday. The first
    // of the month falls on a Monday in June, then Tuesday in September, Wednesday in April,
    // Thursday in January, Friday in May, Saturday in August and Sunday in February. The break
    // leaves only the loop over months, so each weekday adds one entry and seven are expected.
    for (int weekday = 1; weekday <= 7; ++weekday)
        for (int month = 1; month <= 12; ++month)
            if (QDate(2026, month, 1).dayOfWeek() == weekday) {
                // The middle of the month is passed on, so the grid has to work out the first day
                // by itself.
                months.append(QDate(2026, month, 15));
                break;
            }
    ASSERT_EQ(months.size(), 7);
    // Seven first weekdays times seven starting days make 49 grids, which covers each possible
    // number of cells before the first of the month.
    for (int first = 1; first <= 7; ++first) {
        for (const QDate& month : months) {
            SCOPED_TRACE(QStringLiteral("weeks from day %1, %2").arg(first).arg(month.toString(Qt::ISODate)).toStdString());
            const auto grid = DockCardCalendar::monthGrid(month, month, std::nullopt, first, QDate());
            const QDate firstDay(month.year(), month.month(), 1), lastDay = firstDay.addDays(month.daysInMonth() - 1);
            ASSERT_EQ(grid.weekdays.size(), 7);
            // The header starts at the first weekday and wraps after Sunday. With weeks from
            // Sunday, `first` is 7: column 0 gives (6 + 0) % 7 + 1 = 7 and column 1 gives (6 + 1)
            // % 7 + 1 = 1, so Monday follows Sunday.
            for (int column = 0; column < 7; ++column)
                EXPECT_EQ(grid.weekdays[column], (first - 1 + column) % 7 + 1);
            // The number of rows depends on the month. February 2026 starts on a Sunday and has 28
            // days: with weeks from Sunday it fills exactly 4 rows, and a fifth would begin on 1
            // March and fail the check on the last week. With weeks from Monday 6 cells come
            // first, so 34 are needed and there are 5 rows.
            ASSERT_EQ(grid.days.size(), grid.rows * 7);
            EXPECT_EQ(grid.days.front().date.dayOfWeek(), first) << "the grid starts on the first weekday";
            // `leading` is the number of cells that belong to the month before, and so also the
            // index of the 1st. It may be 0 but not 7, which would mean a whole foreign week at
            // the top.
            EXPECT_TRUE(grid.leading >= 0 && grid.leading < 7);
            EXPECT_EQ(grid.days[grid.leading].date, firstDay);
            // Each cell is the day after the one before it, so the grid runs across both ends of
            // the month without a gap or a repeated day. An ASSERT is used because one wrong date
            // would make the following ones fail as well.
            for (int i = 1; i < grid.days.size(); ++i)
                ASSERT_EQ(grid.days[i].date, grid.days[i - 1].date.addDays(1));
            // No week without a day of the month, and the last one holds its last day.
            EXPECT_TRUE(grid.days[(grid.rows - 1) * 7].date <= lastDay && grid.days.back().date >= lastDay);
            // The first cell lies inside the month only when nothing leads it; otherwise it shows
            // a day of the previous month and must be marked as such.
            EXPECT_EQ(grid.days.front().inMonth, grid.leading == 0);
        }
    }
}

// The card's grid and title follow the locale: its first weekday, its words and order.
TEST(CalendarMonthGridTest, TheCardsGridFollowsTheLocale)
{
    // A default-constructed QLocale is a copy of the current default. It is put back at the end,
    // because the default is shared by the whole process and later tests compare English texts.
    const QLocale before;
    struct Case {
        const char* locale;
        Qt::DayOfWeek first;
        QDate gridStart; // 1 December 2026 is a Tuesday
        const char* title;
    };
    // The grid goes back from Tuesday, 1 December, to the locale's first weekday: two days to
    // Sunday the 29th, one to Monday the 30th, three to Saturday the 28th. The Arabic case has no
    // literal title and is compared with calendarMonthTitle() instead.
    const Case cases[] = {
        {"en_US", Qt::Sunday, QDate(2026, 11, 29), "December 2026"},
        {"de_DE", Qt::Monday, QDate(2026, 11, 30), "Dezember 2026"},
        {"ar_EG", Qt::Saturday, QDate(2026, 11, 28), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        ASSERT_EQ(QLocale().firstDayOfWeek(), c.first);
        // The view is created after the default locale was changed, so that its grid, names and
        // title are all made under the locale of this case.
        MonthCalendarView view(QDate(2026, 12, 1), QDate(2026, 12, 17));
        ASSERT_FALSE(view.dayCells().isEmpty());
        // The accessible name of the first cell is the full date, which lets one comparison check
        // both where the grid starts and how the date is spoken in this locale.
        EXPECT_EQ(view.dayCells().front()->accessibleName(), QLocale().toString(c.gridStart, QLocale::LongFormat));
        if (c.title)
            EXPECT_EQ(view.title(), QString::fromUtf8(c.title));
        else
            EXPECT_EQ(view.title(), calendarMonthTitle(QDate(2026, 12, 1)));
    }
    QLocale::setDefault(before);
}

// The pointer's look fades in and out over its own short ease; a row being
// deleted is dimmed whole, its texts and buttons with its background.
TEST(CalendarEventRowTest, TheHoverLookFadesAndADeleteDimsTheWholeRow)
{
    CalendarEventSummary event;
    event.id = QStringLiteral("planning");
    event.title = QStringLiteral("Planning");
    event.start = QDateTime::currentDateTime().addSecs(3600);
    event.end = event.start.addSecs(3600);
    event.editable = true;
    // The two flags are off for an ordinary row and both on for the one below that is being
    // deleted. The trailing empty braces stand for the callbacks, which this test does not need.
    CalendarEventRow row(event, false, false, QDateTime::currentDateTime(), {});
    row.resize(360, 80);
    row.show();
    EXPECT_EQ(row.graphicsEffect(), nullptr);
    EXPECT_EQ(row.hoverFade().duration(), 120);
    EXPECT_EQ(row.hoverFade().easingCurve().type(), QEasingCurve::OutQuad);

    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    // The event is sent to the row directly, so the result does not depend on where the real
    // pointer is or whether the window system reports it.
    QCoreApplication::sendEvent(&row, &enter);
    EXPECT_TRUE(row.hovering());
    // Two states are involved: hovering() flips at once, while hoverAmount() runs from 0 to 1 over
    // the 120 ms checked above. The painted look follows the amount, so it is read immediately
    // here and polled afterwards.
    EXPECT_LT(row.hoverAmount(), 1) << "the look comes in over time, not at once";
    QTRY_COMPARE_WITH_TIMEOUT(row.hoverAmount(), 1.0, 10000);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&row, &leave);
    EXPECT_FALSE(row.hovering());
    QTRY_COMPARE_WITH_TIMEOUT(row.hoverAmount(), 0.0, 10000);

    CalendarEventRow deleting(event, true, true, QDateTime::currentDateTime(), {});
    // An opacity effect on the row itself covers its children too. A paler background alone would
    // leave the texts and buttons at full strength.
    auto* dimmed = qobject_cast<QGraphicsOpacityEffect*>(deleting.graphicsEffect());
    ASSERT_TRUE(dimmed) << "the whole row, not only its background";
    EXPECT_DOUBLE_EQ(dimmed->opacity(), 0.6);
    // Buttons without an accessible name are left out, and so is the one that opens the event's
    // link, which this test makes no claim about. Each remaining button has to be disabled while
    // the deletion runs.
    for (QToolButton* button : deleting.findChildren<QToolButton*>())
        if (!button->accessibleName().isEmpty() && button->accessibleName() != QStringLiteral("Open event link"))
            EXPECT_FALSE(button->isEnabled()) << button->accessibleName().toStdString();
}

// A new event's draft in a writable "Home" calendar.
struct HomeDraft {
    // The two members belong together through the id "home": the editor matches the draft's
    // calendar with the list it is given by that id. A test can break the link by changing the
    // draft's id, as the title bar test does with "gone".
    CalendarEventDraft draft;
    CalendarSource home;
    HomeDraft()
    {
        draft.calendarID = QStringLiteral("home");
        // A fixed Wednesday at 10:00 with an hour's length, independent of today's date, so the
        // order of start and end is known exactly.
        draft.start = QDateTime(QDate(2026, 6, 3), QTime(10, 0));
        draft.end = draft.start.addSecs(3600);
        home.id = QStringLiteral("home");
        home.title = QStringLiteral("Home");
        home.writable = true;
    }
};

// The editor's calendar menu: the calendar's dot and title, then the
// up-and-down chevron of a menu.
TEST(CalendarEventEditorTest, TheCalendarMenuShowsItsChevron)
{
    HomeDraft fixture;
    CalendarEventDraft& draft = fixture.draft;
    CalendarSource& home = fixture.home;
    home.tint = CalendarTint{0, 0, 1};
    CalendarEventEditor editor(draft, {home}, false, false, false);
    QToolButton* menu = editor.calendarMenuButton();
    EXPECT_EQ(menu->text(), "Home");
    // The editor is not on screen, so no layout has given the button its size; without this the
    // picture would have some arbitrary size and the chevron would not be where the loop looks.
    menu->resize(menu->sizeHint());
    QImage image(menu->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    menu->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // The chevron's place, between the title and the right padding, carries ink.
    const int right = image.width() - 10;
    // Counts clearly drawn pixels in the 8 columns that end 10 pixels before the right edge. For a
    // button 100 pixels wide those are columns 82 to 89. Requiring an alpha above 100 leaves out a
    // faint button fill and the soft edges of lines, and asking for more than 4 pixels keeps the
    // test independent of the exact shape.
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = right - 8; x < right; ++x)
            inked += image.pixelColor(x, y).alpha() > 100;
    EXPECT_GT(inked, 4);
}

TEST(CalendarEventEditorTest, DeleteShowsTheTrashAndAnErrorItsWarning)
{
    HomeDraft fixture;
    CalendarEventDraft& draft = fixture.draft;
    CalendarSource& home = fixture.home;
    CalendarEventEditor editor(draft, {home}, true, false, true);
    QToolButton* remove = nullptr;
    for (QToolButton* button : editor.findChildren<QToolButton*>())
        if (button->text() == QStringLiteral("Delete"))
            remove = button;
    ASSERT_TRUE(remove);
    EXPECT_FALSE(remove->icon().isNull());
    EXPECT_EQ(remove->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);

    // The error may arrive at any time after the editor was built, so it is set afterwards here.
    // The loop then finds the label by its text.
    editor.setError(QStringLiteral("The server refused the change."));
    QLabel* message = nullptr;
    for (QLabel* label : editor.findChildren<QLabel*>())
        if (label->text() == QStringLiteral("The server refused the change."))
            message = label;
    ASSERT_TRUE(message);
    // isVisibleTo() asks whether the label would show if the editor did. That lets the test check
    // it without putting a window on screen, where isVisible() would answer false.
    EXPECT_TRUE(message->isVisibleTo(&editor));
    // The symbol is a label as well, one that carries a pixmap instead of text. The search stays
    // within the message's own parent, so a picture somewhere else in the editor does not count.
    const QList<QLabel*> beside = message->parentWidget()->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(beside.begin(), beside.end(), [](QLabel* label) { return !label->pixmap().isNull(); }))
        << "the warning symbol stands beside the message";
    // An empty optional clears the error. The label stays alive and is only hidden, so the pointer
    // found above can still be asked.
    editor.setError(std::nullopt);
    EXPECT_FALSE(message->isVisibleTo(&editor));
}

// The brightest ink a widget paints by itself.
int strongestInk(QWidget& widget)
{
    // Renders with no flags, so neither the window background nor child widgets are included, and
    // on a transparent ground the alpha is exactly the widget's own paint. The result runs from 0
    // for nothing drawn to 255 for opaque. It serves to compare one widget in two states.
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    int strongest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            strongest = std::max(strongest, image.pixelColor(x, y).alpha());
    return strongest;
}

// A new event's editor on screen, moving only when `motion` allows.
struct ShownEditor {
    // The editor's initializer reads the fixture, so the fixture has to be declared first.
    HomeDraft fixture;
    CalendarEventEditor editor{fixture.draft, {fixture.home}, false, false, false};
    explicit ShownEditor(bool motion)
    {
        // Motion is settled before the editor is shown, so the first change a test makes already
        // follows it. The value is captured by copy, because the editor keeps the function beyond
        // the end of this constructor.
        editor.setMotionAllowed([motion] { return motion; });
        editor.resize(360, 900);
        editor.show();
    }
};

// A timed draft that ends before it starts is warned about with the warning
// symbol; the warning comes and goes with a fade, at once under reduced motion.
TEST(CalendarEventEditorTest, TheOrderWarningShowsItsSymbolAndFadesInAndOut)
{
    for (const bool motion : {true, false}) {
        SCOPED_TRACE(motion ? "animated" : "reduced motion");
        ShownEditor shown(motion);
        CalendarEventEditor& editor = shown.editor;
        const CalendarEventDraft& draft = shown.fixture.draft;
        // The warning widget exists from the beginning and is hidden. The test can therefore hold
        // one pointer through showing, fading and hiding.
        QWidget* warning = editor.orderWarning();
        EXPECT_FALSE(warning->isVisibleTo(&editor));

        // The draft starts at 10:00, so this sets the end to 09:59, the smallest step on a clock
        // of minutes that puts it before the start.
        editor.setEnd(draft.start.addSecs(-60));
        ASSERT_TRUE(warning->isVisibleTo(&editor));
        const QList<QLabel*> parts = warning->findChildren<QLabel*>();
        EXPECT_TRUE(std::any_of(parts.begin(), parts.end(), [](QLabel* label) { return !label->pixmap().isNull(); }))
            << "the warning symbol";
        EXPECT_TRUE(std::any_of(parts.begin(), parts.end(),
            [](QLabel* label) { return label->text() == QStringLiteral("The event ends before it starts."); }));
        // The opacity effect exists only while a fade is playing. Its removal is the sign that the
        // fade has ended, which is why later checks expect no effect at all instead of an effect
        // at full opacity.
        auto* fade = qobject_cast<QGraphicsOpacityEffect*>(warning->graphicsEffect());
        if (motion) {
            ASSERT_TRUE(fade) << "it fades in";
            EXPECT_LT(fade->opacity(), 1.0);
            QTRY_VERIFY_WITH_TIMEOUT(!warning->graphicsEffect(), 10000);
        } else {
            EXPECT_FALSE(fade);
        }

        // The end goes back to 11:00 and the draft is in order again. With motion the warning
        // stays visible and carries an effect until it has faded; without motion it has to be
        // hidden as soon as the call returns, since nothing is waited for in that case.
        editor.setEnd(draft.start.addSecs(3600));
        if (motion) {
            EXPECT_TRUE(warning->isVisibleTo(&editor)) << "it fades out where it stood";
            EXPECT_TRUE(qobject_cast<QGraphicsOpacityEffect*>(warning->graphicsEffect()));
            QTRY_VERIFY_WITH_TIMEOUT(!warning->isVisibleTo(&editor), 10000);
        }
        EXPECT_FALSE(warning->isVisibleTo(&editor));
        EXPECT_FALSE(warning->graphicsEffect());
    }
}

// The title's calendar colour is a short rounded bar at the leading edge of
// the rounded title field, not an edge of the whole field.
TEST(CalendarEventEditorTest, TheTitleCarriesTheCalendarColourAsAShortRoundedBar)
{
    HomeDraft fixture;
    fixture.home.tint = CalendarTint{0.9, 0.1, 0.1};
    CalendarEventEditor editor(fixture.draft, {fixture.home}, false, false, false);
    CalendarTitleRow* row = editor.titleRow();
    // The row is given a fixed size so that the bar can be checked in whole numbers: 22 high in a
    // row of 44 leaves 11 above and below, and the bar spans x from 12 to 16.
    row->resize(320, 44);
    EXPECT_EQ(row->barRect(), QRectF(12, 11, 4, 22));
    QImage image(row->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    row->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    const QColor bar = row->barColour();
    EXPECT_GT(bar.red(), bar.green() + 100) << "the calendar's colour";
    // The point (13, 22) lies inside the bar at half its height, away from the rounded ends, so it
    // must be fully opaque. The colour may differ by 4 to allow for rounding.
    const QColor middle = image.pixelColor(13, 22);
    EXPECT_EQ(middle.alpha(), 255);
    EXPECT_NEAR(middle.red(), bar.red(), 4);
    EXPECT_NEAR(middle.green(), bar.green(), 4);
    // One point above the bar, one below and one to its right. The bar runs from y 11 to 33 and
    // ends at x 16, so all three meet only the faint fill of the field. If the colour ran along
    // the whole edge, the first two would be opaque.
    for (const QPoint outside : {QPoint(13, 6), QPoint(13, 38), QPoint(20, 22)})
        EXPECT_LT(image.pixelColor(outside).alpha(), 40) << outside.x() << "," << outside.y();
    // A rounded corner covers its outermost pixel only in part, so the pixel is not fully opaque
    // there. A plain rectangle would give 255.
    EXPECT_LT(image.pixelColor(12, 11).alpha(), 250) << "the bar's corners are rounded";
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "the field's corners are rounded";
    EXPECT_GT(image.pixelColor(30, 2).alpha(), 0) << "the field is filled";

    // A draft in no calendar of the list takes the dock's accent.
    fixture.draft.calendarID = QStringLiteral("gone");
    CalendarEventEditor orphan(fixture.draft, {fixture.home}, false, false, false);
    EXPECT_EQ(orphan.titleRow()->barColour(), DockCardEnvironment::of(&orphan).accent);
}

// A month picker slides down from its top edge as it fades in and leaves the
// same way; under reduced motion it is simply there or gone.
TEST(CalendarEventEditorTest, AMonthPickerSlidesAndFadesInAndOut)
{
    for (const bool motion : {true, false}) {
        SCOPED_TRACE(motion ? "animated" : "reduced motion");
        ShownEditor shown(motion);
        CalendarEventEditor& editor = shown.editor;
        // Box 1 belongs to the start and box 2 to the end, the same numbers that togglePicker()
        // takes. The box exists while closed; its content is asserted only after the toggle.
        CalendarPickerReveal* start = editor.pickerBox(1);
        EXPECT_FALSE(start->isVisibleTo(&editor));

        editor.togglePicker(1);
        ASSERT_TRUE(start->content());
        EXPECT_TRUE(start->isVisibleTo(&editor));
        if (motion) {
            EXPECT_LT(start->progress(), 1.0);
            EXPECT_LT(start->content()->y(), 0) << "it comes from the top edge";
            EXPECT_TRUE(qobject_cast<QGraphicsOpacityEffect*>(start->content()->graphicsEffect()));
            // Waits for the slide to finish, so that the checks that follow hold for both cases.
            // Under reduced motion they have to be true already, with no waiting.
            QTRY_COMPARE_WITH_TIMEOUT(start->progress(), 1.0, 10000);
        }
        EXPECT_EQ(start->progress(), 1.0);
        EXPECT_EQ(start->content()->y(), 0);
        EXPECT_FALSE(start->content()->graphicsEffect());
        // The open box asks for its content's height and 8 pixels more. The comparison uses size
        // hints, so it holds even before a layout has given the box its final size.
        EXPECT_EQ(start->sizeHint().height(), start->content()->sizeHint().height() + 8);

        // Opening the end's picker closes the start's.
        editor.togglePicker(2);
        ASSERT_TRUE(editor.pickerBox(2)->content());
        if (motion) {
            EXPECT_TRUE(start->isVisibleTo(&editor)) << "it leaves by sliding back up";
            QTRY_VERIFY_WITH_TIMEOUT(!start->isVisibleTo(&editor), 10000);
        }
        EXPECT_FALSE(start->isVisibleTo(&editor));
        // The start's picker is only queued for deletion when its box closes. Running the deferred
        // deletes first lets the count below show that a single picker is left, the one of the
        // end.
        settle();
        EXPECT_EQ(editor.findChildren<DockCardMonthPicker*>().size(), 1);
    }
}

// Nothing leaves the editor while its save runs: the back button waits too,
// and looks it.
TEST(CalendarEventEditorTest, TheBackButtonWaitsForASave)
{
    HomeDraft fixture;
    CalendarEventEditor editor(fixture.draft, {fixture.home}, true, false, true);
    QSignalSpy cancelled(&editor, &CalendarEventEditor::cancelled);
    QAbstractButton* back = editor.backButton();
    ASSERT_TRUE(back->isEnabled());
    // The button's strength when enabled depends on the theme, so it is measured here and the
    // dimmed look is compared with it. At full strength, 255, the limit would be 255 * 6 / 10 =
    // 153.
    const int enabledInk = strongestInk(*back);

    editor.setSaving(true);
    EXPECT_FALSE(back->isEnabled());
    // click() on a disabled button does nothing, so the signal must not have been sent. After the
    // save the same call has to send it exactly once, which shows that the state is really given
    // back.
    back->click();
    EXPECT_EQ(cancelled.count(), 0);
    EXPECT_LT(strongestInk(*back), enabledInk * 6 / 10) << "it is drawn dimmed";

    editor.setSaving(false);
    EXPECT_TRUE(back->isEnabled());
    back->click();
    EXPECT_EQ(cancelled.count(), 1);
}

TEST_F(CalendarCardTest, CreateEditAndDeleteThroughTheCard)
{
    service.refresh();
    auto card = makeCard();
    // Picks tomorrow so that the new event belongs to the day on view. Its row then appears in the
    // card's list after saving, which is checked without an explicit reload.
    card->selectDate(now().date().addDays(1));
    card->beginCreating();
    settle();
    ASSERT_TRUE(card->editor());
    EXPECT_FALSE(card->editor()->saveButton()->isEnabled()) << "no title yet";
    EXPECT_TRUE(card->editor()->saveButton()->property("prominent").toBool()) << "Create event leads";
    // The surrounding spaces are deliberate: the stored title must come out as "Dentist". The save
    // button reacts to the text alone, without further input.
    card->editor()->titleField()->setText(QStringLiteral("  Dentist "));
    EXPECT_TRUE(card->editor()->saveButton()->isEnabled());
    card->editor()->saveButton()->click();
    settle();
    EXPECT_FALSE(card->editorOpen());
    ASSERT_EQ(store.allEvents().size(), 1);
    EXPECT_EQ(store.allEvents().front().title, "Dentist");
    EXPECT_EQ(store.allEvents().front().calendarID, "home") << "the default calendar";
    ASSERT_EQ(card->eventRows().size(), 1);

    // Edit: the read-only calendar is not offered; a conflicting edit shows the reader's words.
    const CalendarEventSummary dentist = card->eventRows().front()->event();
    // Editing starts from a copy of the summary, taken before the store is changed below. That
    // copy is what the editor knows of the event.
    card->beginEditing(dentist);
    settle();
    EXPECT_TRUE(card->editor()->saveButton()->property("prominent").toBool()) << "Save changes leads";
    // Two event calendars exist, but only the writable one can take the event, so the menu has a
    // single entry.
    EXPECT_EQ(card->editor()->calendarMenuButton()->menu()->actions().size(), 1);
    // The event changes in the store while the editor is open. Saving now would overwrite the
    // other change, so the save is refused, the editor stays open with its message, and the store
    // keeps "Moved", as the confirmation's wording further down shows.
    store.editEvent(dentist.eventIdentifier, [](SimCalendarStore::Event& event) { event.title = QStringLiteral("Moved"); });
    card->editor()->titleField()->setText(QStringLiteral("Dentist at 9"));
    card->save();
    settle();
    EXPECT_TRUE(card->editorOpen());
    EXPECT_TRUE(texts(*card).contains("This event changed in Calendar. Refresh it before saving."));
    // Closing drops the refused edit. The reload afterwards brings the title from the store into
    // the row, without which the row might still carry the earlier one.
    card->closeEditor();
    card->reloadAll();
    settle();

    // Delete from the row's confirmation.
    ASSERT_EQ(card->eventRows().size(), 1);
    // The delete item is expected last, and the menu is triggered by index, so the index is the
    // size less one. The cast is needed because the size type is wider than int.
    const QList<std::pair<QString, bool>> menu = card->eventRows().front()->menuItems();
    EXPECT_EQ(menu.back().first, "Delete event…");
    card->eventRows().front()->triggerMenuItem(int(menu.size()) - 1);
    settle();
    auto confirmations = card->findChildren<CalendarDeleteConfirmation*>();
    ASSERT_EQ(confirmations.size(), 1);
    EXPECT_EQ(confirmations.front()->heading(), "Delete this event?");
    EXPECT_EQ(confirmations.front()->message(), QString::fromUtf8("“Moved” is removed from Calendar on all your devices."));
    // The signal is sent directly instead of pressing one of the confirmation's buttons, so this
    // part checks how the card answers it: the event leaves the store and its row leaves the list.
    emit confirmations.front()->remove(false);
    settle();
    EXPECT_TRUE(store.allEvents().isEmpty());
    EXPECT_TRUE(card->eventRows().isEmpty());
}

TEST_F(CalendarCardTest, ReadOnlyRowsAndJoining)
{
    // The event is in the read-only calendar yet has a meeting link. Editing and joining are
    // independent: the edit item is disabled and a click on the row opens nothing, while the join
    // button works as usual.
    SimCalendarStore::Event meeting;
    meeting.title = QStringLiteral("Sync");
    meeting.calendarID = QStringLiteral("holidays");
    meeting.start = now().addSecs(600);
    meeting.end = now().addSecs(1800);
    meeting.url = QUrl(QStringLiteral("https://meet.google.com/abc"));
    store.addEvent(meeting);
    service.refresh();
    auto card = makeCard();
    ASSERT_EQ(card->eventRows().size(), 1);
    CalendarEventRow* row = card->eventRows().front();
    const auto menu = row->menuItems();
    EXPECT_EQ(menu[0], std::make_pair(QStringLiteral("Edit event"), false));
    EXPECT_EQ(menu[1].first, "Join on Google Meet");
    row->click();
    settle();
    EXPECT_FALSE(card->editorOpen()) << "a read-only event does not open the editor";
    // Named differently from the fixture's `joins`, which counts the clicks and is compared with
    // it below. The outcome is true because `joinOpens` was left at its default.
    auto joins2 = row->findChildren<CalendarJoinButton*>();
    ASSERT_EQ(joins2.size(), 1);
    joins2.front()->click();
    EXPECT_EQ(joins, 1);
    EXPECT_EQ(joins2.front()->outcome(), true);
}

TEST_F(CalendarCardTest, LoadsNeverWriteIntoAClosedCard)
{
    // Declared first, so real worker threads are in place before the service is built and remain
    // until it is gone. The fixture's own service was made earlier, hence the separate one here.
    test::ThreadedWorkers threaded;
    CalendarEventsService threadedService({gate, store, scheduler});
    add("Late", at(0, 9), at(0, 10));
    threadedService.refresh();
    // The first load is awaited, so that the loop below deals only with the reads started by each
    // card.
    ASSERT_TRUE(test::waitUntil([&] { return !threadedService.todayEvents().isEmpty(); }));
    for (int i = 0; i < 5; ++i) {
        // The last three dependencies are left out and take their defaults, as this test has no
        // need of a workspace, motion or a filter source.
        auto card = std::make_unique<CalendarCard>(CalendarCard::Dependencies{threadedService, reminders,
            platform.defaults().standard(), [] { return CalendarEventFilter{}; }, [](const CalendarEventFilter&) {},
            [] {}, [](const MeetingLink&) { return false; }, [](const QUrl&) {}, [] {}, [this] { return now(); }});
        card->reloadAll();
        card.reset(); // closed while its reads are on the worker
    }
    // After the worker has finished, its answers may still be queued for the main thread. settle()
    // delivers them while the cards they were meant for no longer exist. There is no value to
    // compare: the test passes if nothing is touched that has been destroyed.
    threadedService.reader().worker().waitForIdle();
    settle();
    SUCCEED();
}

TEST_F(CalendarCardTest, OverlappingReloadsOnRealThreadsNeverGoBack)
{
    test::ThreadedWorkers threaded;
    CalendarEventsService threadedService({gate, store, scheduler});
    const QString id = add("v0", at(0, 9), at(0, 10));
    // Every published list is at least as new as the one before it.
    QList<int> published;
    // Records the version each published list shows: the title "v12" without its first letter
    // becomes 12. Lists without an event are skipped, since they carry no version.
    QObject::connect(&threadedService, &Observable::changed, &threadedService, [&] {
        if (!threadedService.todayEvents().isEmpty())
            published.append(threadedService.todayEvents().front().title.mid(1).toInt());
    });
    int finished = 0;
    // Thirty edits, each followed by a refresh that nobody waits for, so reads overlap with later
    // edits and with one another. The counter must still reach 30, which means that a refresh
    // overtaken by a newer one reports its end too.
    for (int version = 1; version <= 30; ++version) {
        store.editEvent(id, [version](SimCalendarStore::Event& event) { event.title = QStringLiteral("v%1").arg(version); });
        threadedService.refresh([&] { ++finished; });
    }
    ASSERT_TRUE(test::waitUntil([&] { return finished == 30; }, 20000));
    ASSERT_FALSE(published.isEmpty());
    // Equal neighbours and missing numbers are allowed, because one read may already see several
    // edits. Only a step backwards fails, say 7 after 9, which would mean that an old answer
    // replaced a newer one.
    EXPECT_TRUE(std::is_sorted(published.begin(), published.end()));
    EXPECT_EQ(threadedService.todayEvents().front().title, "v30");

    // The card's day list follows the last day picked, whatever arrives in between.
    for (int day = 1; day <= 6; ++day)
        add(QStringLiteral("day %1").arg(day), at(day, 9), at(day, 10));
    threadedService.refresh();
    auto card = std::make_unique<CalendarCard>(CalendarCard::Dependencies{threadedService, reminders,
        platform.defaults().standard(), [] { return CalendarEventFilter{}; }, [](const CalendarEventFilter&) {},
        [] {}, [](const MeetingLink&) { return false; }, [](const QUrl&) {}, [] {}, [this] { return now(); }});
    // Six days are picked in one go while their reads are still under way. Only the answer for the
    // last pick may stay in the list, whatever the order in which the others arrive.
    for (int day = 1; day <= 6; ++day)
        card->selectDate(now().date().addDays(day));
    ASSERT_TRUE(test::waitUntil([&] {
        return card->dayEvents().size() == 1 && card->dayEvents().front().title == QStringLiteral("day 6");
    }, 20000));
    // The condition above may become true while older reads are still running. Once the worker is
    // idle and its answers are delivered, the list is checked again to see that none of them
    // replaced day 6.
    threadedService.reader().worker().waitForIdle();
    settle();
    ASSERT_EQ(card->dayEvents().size(), 1);
    EXPECT_EQ(card->dayEvents().front().title, "day 6") << "no older day's answer came after";
}

// --- Reminders card ---

TEST(RemindersCardTest, ListsFiveAndAddsTrimmed)
{
    test::DockStoreTestWorld world;
    SimCalendarStore& store = world.platform.simCalendarStore();
    store.addCalendar(CalendarEntity::reminder, {"list", "Reminders", QColor(Qt::blue), true}, true);
    store.setAuthorization(CalendarEntity::reminder, CalendarAuthorization::fullAccess);
    // Six reminders, one more than the card lists, each a second later than the one before. The
    // subtitle counts all six, five get rows, and the line below names the remaining one.
    for (int i = 0; i < 6; ++i)
        store.addReminder({QStringLiteral("r%1").arg(i), QStringLiteral("Task %1").arg(i), std::nullopt, "list",
            QDateTime::fromSecsSinceEpoch(1000 + i), false});
    DockStore& dock = world.makeStore();
    DockApplication application;
    application.id = QStringLiteral("com.apple.reminders");
    application.name = QStringLiteral("Reminders");
    auto card = std::make_unique<RemindersCard>(application, dock, nullptr);
    settle();
    EXPECT_EQ(card->subtitle(), "6 open");
    EXPECT_EQ(card->rows().size(), 5);
    ASSERT_TRUE(card->moreButton());
    EXPECT_EQ(card->moreButton()->text(), "1 more in Reminders");
    {
        // A plain caption line in the secondary colour, 4 points below the rows.
        QPushButton* more = card->moreButton();
        more->resize(more->sizeHint());
        const QImage image = paintedOverWhite(*more);
        // Draws the same text with the same font at the very top of an image of equal size.
        // Comparing where the ink begins in both pictures gives the button's padding, whatever the
        // font's own space above the letters.
        QImage text(more->size(), QImage::Format_ARGB32);
        text.fill(Qt::white);
        {
            // The painter has its own block so that it has finished with the image before the
            // pixels are read.
            QPainter painter(&text);
            painter.setFont(more->font());
            painter.setPen(Qt::black);
            painter.drawText(text.rect(), Qt::AlignLeft | Qt::AlignTop, more->text());
        }
        // Returns the first row from the top that holds a pixel clearly darker than white, or -1
        // for a blank picture. The limit of 250 skips the faintest smoothing at the edges of
        // letters.
        const auto inkTop = [](const QImage& picture) {
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    if (qRed(picture.pixel(x, y)) < 250)
                        return y;
            return -1;
        };
        EXPECT_EQ(inkTop(image) - inkTop(text), 4) << "the padding above the text";
        // The darkest pixel tells the text colour apart from both extremes. Above 60 it is not the
        // near-black of primary text, and below 200 something was really drawn.
        int darkest = 255;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                darkest = std::min(darkest, qRed(image.pixel(x, y)));
        EXPECT_GT(darkest, 60) << "secondary, not primary text";
        EXPECT_LT(darkest, 200) << "the text is drawn";
        EXPECT_EQ(image.pixel(0, image.height() - 1), qRgb(255, 255, 255)) << "no button face";
    }

    // Text made only of spaces and a line break is empty after trimming, so submit() must not even
    // enter its busy state.
    card->field()->setText(QStringLiteral(" \n "));
    card->submit();
    EXPECT_FALSE(card->submitting()) << "blank text does nothing";
    card->field()->setText(QStringLiteral("  Buy bread  "));
    EXPECT_EQ(dock.noteDrafts().value(application.id), "  Buy bread  ") << "the unsent text is the item's note";
    card->submit();
    settle();
    // Success empties the field and the item's note together. The title in the store is trimmed,
    // while the note held the text exactly as typed, spaces included.
    EXPECT_TRUE(card->field()->text().isEmpty());
    EXPECT_TRUE(dock.noteDrafts().value(application.id).isEmpty());
    bool found = false;
    for (const auto& reminder : store.allReminders())
        found = found || reminder.title == QStringLiteral("Buy bread");
    EXPECT_TRUE(found);
    EXPECT_TRUE(card->submitting()) << "the confirmation shows a moment";

    // A failing save keeps the text and shows the error.
    card = std::make_unique<RemindersCard>(application, dock, nullptr);
    settle();
    // Takes the default list away so that the reminder has nowhere to go. Unlike a success, the
    // failure ends the busy state at once and leaves the text, so the user can try again.
    store.setDefaultCalendar(CalendarEntity::reminder, std::nullopt);
    card->field()->setText(QStringLiteral("No list"));
    card->submit();
    settle();
    EXPECT_EQ(card->field()->text(), "No list");
    EXPECT_EQ(dock.reminders().errorMessage(), "Choose a default list in Reminders first.");
    EXPECT_FALSE(card->submitting());

    // Without access the prompt leads with its button.
    store.setAuthorization(CalendarEntity::reminder, CalendarAuthorization::denied);
    // The service has to read the permission anew before the card can change. The prompt then
    // takes the field's place, so field() is null from here on.
    dock.reminders().reload();
    settle();
    EXPECT_FALSE(card->field());
    QPushButton* access = nullptr;
    for (QPushButton* button : card->findChildren<QPushButton*>())
        if (button->text() == "Open System Settings")
            access = button;
    ASSERT_TRUE(access);
    EXPECT_TRUE(access->property("prominent").toBool());
}

namespace {

// A reminders store with full access, a default list and `count` open
// reminders "r0"… ("Task 0"…), and the Reminders item whose card shows them.
DockStore& remindersDock(test::DockStoreTestWorld& world, int count)
{
    // Expects a new world without calendars. The returned store belongs to `world`, so the world
    // has to outlive both the reference and any card built on it. Access and reminders are set up
    // before the store is made, so its first load finds them.
    SimCalendarStore& store = world.platform.simCalendarStore();
    store.addCalendar(CalendarEntity::reminder, {"list", "Reminders", QColor(Qt::blue), true}, true);
    store.setAuthorization(CalendarEntity::reminder, CalendarAuthorization::fullAccess);
    for (int i = 0; i < count; ++i)
        store.addReminder({QStringLiteral("r%1").arg(i), QStringLiteral("Task %1").arg(i), std::nullopt, "list",
            QDateTime::fromSecsSinceEpoch(1000 + i), false});
    return world.makeStore();
}

// The id is also the key under which the unsent text is kept, in noteDrafts() as well as in the
// saved item configurations. Two cards built from this value therefore share one draft.
DockApplication remindersApplication()
{
    DockApplication application;
    application.id = QStringLiteral("com.apple.reminders");
    application.name = QStringLiteral("Reminders");
    return application;
}

} // namespace

TEST(RemindersCardTest, AChangeWhileTypingKeepsTheFieldTextAndCursor)
{
    test::DockStoreTestWorld world;
    DockStore& dock = remindersDock(world, 1);
    auto card = std::make_unique<RemindersCard>(remindersApplication(), dock, nullptr);
    card->show();
    settle();
    ASSERT_EQ(card->rows().size(), 1);
    // The guarded pointer turns null if the card throws its field away and makes another. The text
    // alone could be copied into a new field, so the identity of the widget is checked as well.
    QPointer<QLineEdit> field = card->field();
    ASSERT_TRUE(field);
    field->setText(QStringLiteral("Call the plumber"));
    // setText() leaves the cursor at the end, position 16. Putting it at 4 makes visible any later
    // setText(), even one with the same words.
    field->setCursorPosition(4);

    // The service changes while the user types.
    dock.reminders().setErrorMessage(QStringLiteral("The list is read-only."));
    // Waits until the error is on view, for only then has the card really updated itself. Checking
    // the field earlier could succeed because nothing had happened yet.
    ASSERT_TRUE(test::waitUntil([&] {
        settle();
        const QList<QLabel*> labels = card->findChildren<QLabel*>();
        return std::any_of(labels.begin(), labels.end(),
            [](QLabel* label) { return label->text() == QStringLiteral("The list is read-only."); });
    }, 30000));
    ASSERT_TRUE(field) << "the field is kept, not made again";
    EXPECT_EQ(card->field(), field.data());
    EXPECT_EQ(field->text(), "Call the plumber");
    EXPECT_EQ(field->cursorPosition(), 4);
    EXPECT_TRUE(field->isVisibleTo(card.get()));
}

// A card closed while its reminder is saved is left alone, yet the saved
// draft still empties once the reminder exists (in a card opened again too,
// unless other text was typed there), and a failure keeps the text and shows
// in the next card.
TEST(RemindersCardTest, ACreateThatOutlivesItsCardStillSettlesTheDraft)
{
    // Each case gives the conditions of the save and the draft expected at the end. An empty
    // `note` means that the draft was cleared; other text typed in the meantime and the text of a
    // failed save both have to remain.
    const struct {
        const char* name;
        bool defaultList;
        bool reopened; // the card opens again while the reminder is saved
        QString typedMeanwhile; // there
        QString note; // the saved draft afterwards
    } cases[] = {
        {"created", true, false, {}, {}},
        {"created while open again", true, true, {}, {}},
        {"other text typed meanwhile", true, true, QStringLiteral("Buy milk"), QStringLiteral("Buy milk")},
        {"failed", false, false, {}, QStringLiteral("Buy bread")},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Real threads are needed so that submit() returns before the reminder is saved and the
        // card can be closed in between. They are declared before the world and so outlive it.
        test::ThreadedWorkers threaded;
        test::DockStoreTestWorld world;
        DockStore& dock = remindersDock(world, 0);
        if (!row.defaultList)
            world.platform.simCalendarStore().setDefaultCalendar(CalendarEntity::reminder, std::nullopt);
        const DockApplication application = remindersApplication();
        auto card = std::make_unique<RemindersCard>(application, dock, nullptr);
        // The permission is read on a worker too, so the card has no field at first. The field has
        // to exist before anything can be typed.
        ASSERT_TRUE(test::waitUntil([&] {
            settle();
            return card->field() != nullptr;
        }));
        card->field()->setText(QStringLiteral("Buy bread"));
        card->submit();
        card.reset(); // closed before the worker's answer reaches the main thread
        if (row.reopened) {
            // No events have been processed since submit(), so the worker's answer cannot have
            // reached the main thread. The draft is still there, and the card opened again starts
            // with it.
            card = std::make_unique<RemindersCard>(application, dock, nullptr);
            ASSERT_TRUE(card->field());
            EXPECT_EQ(card->field()->text(), "Buy bread");
            if (!row.typedMeanwhile.isEmpty())
                card->field()->setText(row.typedMeanwhile);
        }
        // The create reports once the list is read again, or with its error.
        ASSERT_TRUE(test::waitUntil([&] {
            const QList<ReminderSummary>& items = dock.reminders().items();
            return dock.reminders().errorMessage()
                || std::any_of(items.begin(), items.end(), [](const ReminderSummary& item) { return item.title == "Buy bread"; });
        }, 20000));
        // The condition above is met as soon as the list or the error is there. The draft may be
        // settled by an answer still on its way, so the worker is drained and the events are
        // delivered before anything is compared.
        dock.reminders().reader().worker().waitForIdle();
        settle();
        if (card) {
            EXPECT_EQ(card->field()->text(), row.note) << "the card open again follows the draft";
            card.reset();
        }
        EXPECT_EQ(dock.noteDrafts().value(application.id), row.note);
        // The draft is compared in memory above and here in what was written to storage. A draft
        // cleared only in memory would come back after a restart.
        EXPECT_EQ(world.defaultsPersistence.loadItemConfigurations().value(application.id).note, row.note)
            << "the draft as saved";
        if (row.defaultList) {
            EXPECT_FALSE(dock.reminders().errorMessage());
            continue;
        }
        // The next card shows the kept text and the error.
        card = std::make_unique<RemindersCard>(application, dock, nullptr);
        settle();
        ASSERT_TRUE(card->field());
        EXPECT_EQ(card->field()->text(), "Buy bread");
        EXPECT_TRUE(texts(*card).contains("Choose a default list in Reminders first."));
        card.reset();
    }
}

// The create button's plus and a row's circle cross-fade into their checks
// while the card may move, and change at once otherwise.
TEST(RemindersCardTest, SymbolsCrossFadeOnlyWhenMotionIsAllowed)
{
    for (const test::DockCardMotionCase& row : test::dockCardMotionCases) {
        SCOPED_TRACE(row.name);
        // The case itself says whether motion is expected under its conditions. Each comparison
        // below is made against this flag, so a fade that plays where none should is caught as
        // well as a missing one.
        const bool fades = row.moves();
        test::DockStoreTestWorld world;
        DockStore& dock = remindersDock(world, 1);
        test::DockCardMotionWindow shown(row, world.scheduler);
        // Created with the window as its parent, which therefore owns and deletes it; there is no
        // unique_ptr to go with it.
        auto* card = new RemindersCard(remindersApplication(), dock, nullptr, &shown.window);
        settle();
        ASSERT_EQ(card->rows().size(), 1);
        ReminderRow* reminder = card->rows().front();
        ASSERT_TRUE(card->createSymbol());
        EXPECT_EQ(card->createSymbol()->symbol(), "plus.circle.fill");
        EXPECT_EQ(reminder->symbol().symbol(), "circle");

        card->field()->setText(QStringLiteral("Buy bread"));
        card->submit(); // the create answers at once here
        EXPECT_EQ(card->createSymbol()->symbol(), "checkmark.circle.fill");
        // Progress below 1 means that the change is still playing. It is read right after the
        // symbol changed, before any events run, so a fade has had no time to finish.
        EXPECT_EQ(card->createSymbol()->progress() < 1, fades);
        reminder->setState(reminder->item(), true, QDateTime());
        EXPECT_EQ(reminder->symbol().symbol(), "checkmark.circle.fill");
        EXPECT_EQ(reminder->symbol().progress() < 1, fades);
        // Without motion the progress is already 1 and the wait ends at once; with motion this
        // shows that the fade comes to its end.
        EXPECT_TRUE(test::waitUntil([&] { return reminder->symbol().progress() == 1; })) << "the fade plays out";
    }
}

// The card keeps its rows by reminder: a change elsewhere leaves a row as it
// is, and a row shows its reminder's new state in place. Its states and
// header show their symbols.
TEST(RemindersCardTest, RowsStayAcrossChangesAndStatesShowTheirSymbols)
{
    test::DockStoreTestWorld world;
    DockStore& dock = remindersDock(world, 2);
    SimCalendarStore& store = world.platform.simCalendarStore();
    auto card = std::make_unique<RemindersCard>(remindersApplication(), dock, nullptr);
    card->show();
    // Lists the names of the symbols on view, read from a property on the labels. Hidden labels
    // are left out because a state that does not apply may only be hidden, and sorting makes the
    // result independent of the order of the widgets.
    const auto symbols = [&card] {
        QStringList names;
        for (const QLabel* label : card->findChildren<QLabel*>())
            if (label->isVisibleTo(card.get()) && label->property("symbol").isValid())
                names.append(label->property("symbol").toString());
        names.sort();
        return names;
    };
    ASSERT_TRUE(test::waitUntil([&] {
        settle();
        return card->rows().size() == 2;
    }));
    // The order of the rows is not assumed; the row of "r0" is looked up. It is held by a guarded
    // pointer, so a row that was made again would be noticed as null.
    QPointer<ReminderRow> first = card->rows().front()->item().id == "r0" ? card->rows()[0] : card->rows()[1];
    EXPECT_EQ(symbols(), QStringList({"checklist"}));

    // Two unrelated changes, an error and another reminder, arrive together. Neither concerns
    // "r0", so its row has to stay the same object, while the symbol of the error joins that of
    // the header.
    dock.reminders().setErrorMessage(QStringLiteral("The list is read-only."));
    store.addReminder({"r2", "Task 2", std::nullopt, "list", QDateTime::fromSecsSinceEpoch(1002), false});
    dock.reminders().reload();
    ASSERT_TRUE(test::waitUntil([&] {
        settle();
        return card->rows().size() == 3;
    }));
    ASSERT_TRUE(first) << "kept, not made again";
    EXPECT_TRUE(card->rows().contains(first.data()));
    EXPECT_EQ(symbols(), QStringList({"checklist", "exclamationmark.circle"}));

    // Completing shows in the same row until the reminder leaves.
    first->click();
    // Also ends when the row has vanished, so that the assertion below reports the real reason
    // instead of this wait running into its limit.
    ASSERT_TRUE(test::waitUntil([&] {
        settle();
        return !first || first->isDone();
    }));
    ASSERT_TRUE(first) << "the reminder leaves only after a pause";
    EXPECT_TRUE(card->rows().contains(first.data()));

    // Nothing open: "All done" with its check.
    test::DockStoreTestWorld emptyWorld;
    // emptyWorld is declared after `card` and would be destroyed before it at the end of the test,
    // leaving the card with a store that is gone. That is why the card is reset by hand on the
    // last line.
    card = std::make_unique<RemindersCard>(remindersApplication(), remindersDock(emptyWorld, 0), nullptr);
    card->show();
    ASSERT_TRUE(test::waitUntil([&] {
        settle();
        return card->subtitle() == "No open reminders";
    }));
    EXPECT_EQ(symbols(), QStringList({"checklist", "checkmark.circle"}));
    card.reset(); // before its world goes
}

// The last rows, "All done" and the more line come and go by fading while the
// card may move, and at once otherwise.
TEST(RemindersCardTest, EveryLineOfTheListFadesOnlyWhenMotionIsAllowed)
{
    for (const test::DockCardMotionCase& row : test::dockCardMotionCases) {
        SCOPED_TRACE(row.name);
        const bool fades = row.moves();
        test::DockStoreTestWorld world;
        DockStore& dock = remindersDock(world, 6);
        SimCalendarStore& store = world.platform.simCalendarStore();
        test::DockCardMotionWindow shown(row, world.scheduler);
        auto* card = new RemindersCard(remindersApplication(), dock, nullptr, &shown.window);
        // Completes the reminders directly in the store and reloads, as if it happened elsewhere,
        // then waits for the subtitle. An ASSERT inside a lambda leaves only the lambda, so after
        // a failure the test goes on to its next checks.
        const auto completeAndWait = [&](const QStringList& ids, const QString& subtitle) {
            for (const QString& id : ids)
                ASSERT_TRUE(store.setReminderCompleted(id, true));
            dock.reminders().reload();
            ASSERT_TRUE(test::waitUntil([&] {
                settle();
                return card->subtitle() == subtitle;
            }));
        };
        ASSERT_TRUE(test::waitUntil([&] {
            settle();
            return card->rows().size() == 5;
        }));
        QPointer<QPushButton> more = card->moreButton();
        ASSERT_TRUE(more);
        EXPECT_EQ(more->text(), "1 more in Reminders");

        // Five of the six remain, which is exactly what the card lists, so the line for further
        // ones has nothing left to say. moreButton() stops returning it at once, although the
        // widget may still be fading.
        completeAndWait({"r0"}, "5 open");
        EXPECT_FALSE(card->moreButton());
        // The column fades the button's parent, so that is the widget to ask. Without motion the
        // button is deleted already, the guarded pointer is null and the expression is false, as
        // `fades` is.
        EXPECT_EQ(more && CalendarKeyedColumn::isLeaving(more->parentWidget()), fades) << "the more line";
        // Waits until the row of "r0" has gone as well. Otherwise it would be counted among the
        // leaving rows below and make six instead of five.
        ASSERT_TRUE(test::waitUntil([&] {
            settle();
            return !more && card->findChildren<ReminderRow*>().size() == 5;
        }));

        completeAndWait({"r1", "r2", "r3", "r4", "r5"}, "No open reminders");
        EXPECT_TRUE(card->rows().isEmpty());
        // rows() no longer lists a row on its way out, but findChildren still finds it. With
        // motion all five are there for a while; without motion none is.
        const QList<ReminderRow*> leaving = card->findChildren<ReminderRow*>();
        EXPECT_EQ(leaving.size(), fades ? 5 : 0) << "the last rows";
        QPointer<QWidget> done = card->findChild<QWidget*>(QStringLiteral("remindersAllDone"));
        ASSERT_TRUE(done);
        EXPECT_EQ(done->graphicsEffect() != nullptr, fades) << "\"All done\" fades in";
        ASSERT_TRUE(test::waitUntil([&] {
            settle();
            return card->findChildren<ReminderRow*>().isEmpty() && !more && done && !done->graphicsEffect();
        })) << "the fades play out";
    }
}

// A long subtitle (the French one is about as wide as the card) wraps and
// leaves the open button its size, inside the card.
TEST(RemindersCardTest, ALongSubtitleWrapsBesideTheOpenButton)
{
    test::DockStoreTestWorld world;
    DockStore& dock = remindersDock(world, 0);
    // Permission is withdrawn before the card is built, so the card starts in the state whose
    // header this test measures.
    world.platform.simCalendarStore().setAuthorization(CalendarEntity::reminder, CalendarAuthorization::denied);
    RemindersCard card(remindersApplication(), dock, nullptr);
    settle();
    auto* subtitle = card.findChild<QLabel*>(QStringLiteral("remindersSubtitle"));
    auto* open = card.findChild<QToolButton*>(QStringLiteral("remindersOpen"));
    ASSERT_TRUE(subtitle && open);
    EXPECT_EQ(open->iconSize(), QSize(11, 11)) << "the symbol at the size of 11-point text";
    for (const QString& text : {QStringLiteral("Consultez et ajoutez des rappels sans quitter votre travail."),
             QStringLiteral("Consultez et ajoutez des rappels sans quitter votre travail, ").repeated(3)}) {
        SCOPED_TRACE(text.toStdString());
        subtitle->setText(text);
        // As the card window sizes its content.
        card.resize(320, std::max(card.sizeHint().height(), card.heightForWidth(320)));
        // The card is not shown, so its layout would not place the children by itself. Activating
        // it makes the geometries valid for the checks that follow.
        card.layout()->activate();
        EXPECT_EQ(card.width(), 320);
        EXPECT_EQ(open->size(), open->sizeHint());
        EXPECT_TRUE(card.rect().contains(open->geometry()));
        // QRect::right() is the last pixel inside the rectangle, so the free space between the two
        // is left - right - 1. With the subtitle ending at pixel 99 and the button starting at 132
        // that makes 32, the smallest gap allowed.
        EXPECT_GE(open->geometry().left() - subtitle->geometry().right() - 1, 10 + 12 + 10) << "the space and the spacing on its sides";
        // Measures how high the wrapped text becomes at the width the label really has. The height
        // of 10000 only gives the measurement room and is no limit of the layout.
        const QRect wrapped = subtitle->fontMetrics().boundingRect(
            QRect(0, 0, subtitle->width(), 10000), Qt::TextWordWrap, text);
        EXPECT_GE(subtitle->height(), wrapped.height()) << "every line shows, none clipped";
    }
}

TEST(ReminderRowTest, ALongTitleTakesTwoLinesAtMost)
{
    const QString word = QStringLiteral("plumber ");
    const struct {
        const char* name;
        QString title;
        qsizetype lines;
        bool elided;
    } cases[] = {
        {"short", QStringLiteral("Call mum"), 1, false},
        {"two lines", word.repeated(5).trimmed(), 2, false},
        {"longer", word.repeated(40).trimmed(), 2, true},
    };
    // All three cases are laid out at this width. "Call mum" fits on one line, five repetitions of
    // the word need two, and forty would need many more, so the second line is cut with an
    // ellipsis.
    const int width = 260;
    // Serves as the measure for one line. A row is expected to be higher than this one exactly
    // when its title takes two lines.
    ReminderRow shortRow({"s", "Call mum", std::nullopt, "List", {}, std::nullopt}, false, QDateTime());
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ReminderRow reminder({"r", row.title, std::nullopt, "List", {}, std::nullopt}, false, QDateTime());
        const QStringList lines = reminder.titleLines(width);
        ASSERT_EQ(lines.size(), row.lines) << lines.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(lines.last().endsWith(QChar(0x2026)), row.elided);
        // A title that was not cut must come back whole when its lines are joined with spaces,
        // which shows that breaking the line loses no word. A cut title cannot be compared this
        // way.
        if (!row.elided)
            EXPECT_EQ(lines.join(QLatin1Char(' ')), row.title);
        EXPECT_EQ(reminder.heightForWidth(width) > shortRow.heightForWidth(width), row.lines == 2);
    }
}

TEST(CalendarFilterTest, TheStoresFilterWritesEachChangedPreference)
{
    test::DockStoreTestWorld world;
    DockStore& dock = world.makeStore();
    // Creating the store may already have written preferences, so the counts below are taken
    // relative to this one.
    const int before = world.persistence.saves.value("preferences");
    // Only the hidden calendars differ from the initial filter, so one write is expected. The same
    // value again adds none, and the third call changes both fields and adds two, which gives
    // before + 3.
    dock.setCalendarFilter({{"work"}, false});
    EXPECT_EQ(world.persistence.saves.value("preferences"), before + 1);
    EXPECT_EQ(dock.calendar().hiddenCalendarIDs(), QSet<QString>{"work"});
    dock.setCalendarFilter({{"work"}, false});
    EXPECT_EQ(world.persistence.saves.value("preferences"), before + 1) << "nothing changed";
    dock.setCalendarFilter({{}, true});
    EXPECT_EQ(world.persistence.saves.value("preferences"), before + 3) << "both fields: two changes";
    EXPECT_EQ(dock.calendarFilter(), (CalendarEventFilter{{}, true}));
    EXPECT_TRUE(dock.calendar().hideAllDay());
}

// --- Tiles ---

TEST(CalendarTilesTest, JoinButtonIsAControlAndAnAction)
{
    // The content is filled in by hand, so the tile is tested without a service. The link appears
    // both in the event and in `content.link`.
    CalendarTileContent content;
    content.layout = CalendarTileContent::Layout::countdown;
    CalendarUpcoming upcoming;
    upcoming.event.title = QStringLiteral("Call");
    upcoming.event.meeting = MeetingLink{MeetingLink::Service::zoom, QUrl(QStringLiteral("https://zoom.us/j/1"))};
    content.upcoming = upcoming;
    content.link = upcoming.event.meeting;
    content.title = QStringLiteral("Call");
    content.accessibilityLabel = QStringLiteral("Call, in 5 min");
    int joined = 0;
    CalendarTile tile(content, [&](const MeetingLink&) { return ++joined, true; });
    DockWidgetView::Face face;
    face.kind = DockWidgetKind::calendar;
    face.iconSize = 60;
    const QRectF body(0, 0, 180, 50);
    const QRectF join = tile.joinButtonRect(body, face);
    // Checked before its centre is used: an empty rectangle would mean that there is no button,
    // and the hit tests below would then ask about a meaningless point.
    ASSERT_FALSE(join.isEmpty());
    EXPECT_TRUE(body.contains(join));
    // controlAt() gives the function to call for a point, or an empty one where a click belongs to
    // the card. The test calls it just as a click would.
    auto control = tile.controlAt(body, face, join.center());
    ASSERT_TRUE(control);
    control();
    EXPECT_EQ(joined, 1);
    ASSERT_EQ(tile.actions().size(), 1);
    EXPECT_EQ(tile.actions().front().title, "Join on Zoom");
    EXPECT_EQ(tile.accessibilityValue(), "Call, in 5 min");
    EXPECT_EQ(tile.timelineInterval(), 60.0);
    EXPECT_EQ(tile.toolTipAt(body, face, join.center()), "Join on Zoom");
    EXPECT_TRUE(tile.dateBadgeRect(body, face).isEmpty()) << "no badge beside a countdown";
}

TEST(CalendarTilesTest, TheDateBadgeOpensCalendarAndTheRestShowsTheCard)
{
    CalendarTileContent content;
    content.layout = CalendarTileContent::Layout::day;
    content.date = QDate(2026, 12, 17);
    content.weekday = QStringLiteral("Thu");
    content.day = QStringLiteral("17");
    content.message = QStringLiteral("No events on this day");
    content.accessibilityLabel = content.message;
    int openings = 0;
    // There is no join callback, since nothing can be joined here; the third argument is what the
    // date badge runs.
    CalendarTile tile(content, nullptr, [&] { ++openings; });
    DockWidgetView::Face face;
    face.kind = DockWidgetKind::calendar;
    face.iconSize = 60;
    const QRectF body(0, 0, 180, 50);
    const QRectF badge = tile.dateBadgeRect(body, face);
    ASSERT_FALSE(badge.isEmpty());
    auto control = tile.controlAt(body, face, badge.center());
    ASSERT_TRUE(control) << "the badge is a control of its own, not the card";
    control();
    EXPECT_EQ(openings, 1);
    EXPECT_EQ(tile.toolTipAt(body, face, badge.center()), "Open Calendar");
    // A point 5 pixels from the right edge at half height lies over the day list. The empty
    // function means that the tile claims no click there, so the card opens.
    EXPECT_FALSE(tile.controlAt(body, face, QPointF(body.right() - 5, body.center().y())))
        << "the day list opens the card";
    // Assistive technology reads the date and the day, and can open Calendar.
    EXPECT_EQ(tile.accessibilityValue(),
        QLocale().toString(content.date, QLocale::LongFormat) + QStringLiteral(", No events on this day"));
    ASSERT_EQ(tile.actions().size(), 1);
    EXPECT_EQ(tile.actions().front().title, "Open Calendar");
    // The action for assistive technology has to lead to the same callback as the click, so the
    // count goes from 1 to 2.
    tile.actions().front().run();
    EXPECT_EQ(openings, 2);
}

// The reminders tile's done button explains itself, and a click on it never
// opens the card, not even while the completion it started is saved.
TEST(CalendarTilesTest, TheRemindersDoneButtonStaysAControlWhileItCompletes)
{
    test::DockStoreTestWorld world;
    DockStore& dock = remindersDock(world, 2);
    dock.reminders().beginUsing();
    settle();
    const QRectF rect(0, 0, 240, 66);
    // Both passes work on the same world. The first click starts completing "r0", and the second
    // pass makes a new tile from that state, which therefore reports `done`. Clicking again must
    // add nothing: the set of reminders being finished still holds only "r0".
    for (bool done : {false, true}) {
        SCOPED_TRACE(done ? "completing" : "open");
        DockWidgetView::Face face;
        face.kind = DockWidgetKind::reminder;
        face.live = ReminderTile::make(dock);
        // The cast relies on the line above, where the face was given a tile made by
        // ReminderTile::make().
        const auto& tile = static_cast<const ReminderTile&>(*face.live);
        ASSERT_TRUE(tile.content().first);
        EXPECT_EQ(tile.content().done, done);
        const QRectF body = DockWidgetView::bodyRect(rect, face);
        const QPointF button = tile.completeButtonRect(body, face).center();
        EXPECT_EQ(DockWidgetView::toolTipAt(rect, face, button), "Mark as done");
        EXPECT_EQ(DockWidgetView::hitTest(rect, face, button), DockWidgetView::Hit::control);
        EXPECT_EQ(DockWidgetView::hitTest(rect, face, QPointF(body.center().x(), body.center().y())),
            DockWidgetView::Hit::showCard) << "the reminder itself opens the card";
        EXPECT_TRUE(DockWidgetView::toolTipAt(rect, face, QPointF(body.center().x(), body.center().y())).isEmpty());
        // Looks up the function at the button's centre and calls it in the same statement. An
        // empty function here would throw, so the test also depends on the button staying a
        // control in the second pass.
        DockWidgetView::controlAt(rect, face, button)();
        EXPECT_EQ(dock.reminders().finishing(), QSet<QString>{"r0"});
    }
    dock.reminders().endUsing();
}

// The count keeps its capsule's size as its digits change, in the locale's
// digits; a state line takes two lines at most, elided.
TEST(CalendarTilesTest, TheRemindersBadgeAndStateKeepTheirRoom)
{
    DockWidgetView::Face face;
    face.kind = DockWidgetKind::reminder;
    face.iconSize = 60;
    const QRectF body(0, 0, 180, 50);
    ReminderSummary item;
    item.id = QStringLiteral("r");
    item.title = QStringLiteral("Task");
    // Builds a tile from a count and an optional line of state. A first reminder is set only for a
    // positive count, so the content stays consistent: no count without an item to show.
    const auto tileWith = [&item](int count, const QString& state = {}) {
        ReminderTileContent content;
        content.fullAccess = true;
        if (count > 0)
            content.first = item;
        content.count = count;
        content.state = state;
        return ReminderTile(content, {});
    };
    EXPECT_TRUE(tileWith(1).badgeRect(body, face).isEmpty()) << "one reminder shows no badge";
    const QRectF eleven = tileWith(11).badgeRect(body, face);
    ASSERT_FALSE(eleven.isEmpty());
    EXPECT_TRUE(body.contains(eleven));
    // The digit 1 is usually among the narrow ones and 8 among the wide ones, so equal widths for
    // 11 and 88 show that the capsule does not follow the digits it holds.
    EXPECT_DOUBLE_EQ(tileWith(88).badgeRect(body, face).width(), eleven.width());
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
        // Both this text and the spoken value are made while the Arabic locale is in force. The
        // default is restored before the last comparison, so a failure there cannot carry the
        // locale into other tests.
        const QString count = QLocale().toString(11);
        EXPECT_DOUBLE_EQ(tileWith(11).badgeRect(body, face).width(),
            tileWith(88).badgeRect(body, face).width()) << "Arabic-Indic digits keep one width too";
        const QString spoken = tileWith(11).accessibilityValue();
        QLocale::setDefault(before);
        EXPECT_TRUE(spoken.endsWith(count + QStringLiteral(" open"))) << spoken.toStdString();
    }

    EXPECT_EQ(tileWith(0, QStringLiteral("All done")).stateLines(body, face), QStringList{"All done"});
    // Thirty words are far too many for the tile, so the text is cut to two lines and the second
    // ends in an ellipsis. The short state above stays a single line without one.
    const QStringList lines = tileWith(0, QStringLiteral("Connect ").repeated(30).trimmed()).stateLines(body, face);
    ASSERT_EQ(lines.size(), 2) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(lines.last().endsWith(QChar(0x2026)));
}

TEST(CalendarTilesTest, TheJoinButtonShowsWhetherTheMeetingOpened)
{
    ManualScheduler scheduler;
    CalendarTileJoinFeedback feedback(scheduler);
    const MeetingLink zoom{MeetingLink::Service::zoom, QUrl(QStringLiteral("https://zoom.us/j/1"))};
    const MeetingLink meet{MeetingLink::Service::meet, QUrl(QStringLiteral("https://meet.google.com/abc"))};
    QSignalSpy changed(&feedback, &Observable::changed);
    bool answer = false;
    const auto open = [&](const MeetingLink&) { return answer; };
    // join() passes on what the callback answered and keeps it as the outcome for this link.
    // Outcomes are asked for by link, so the other meeting stays without one, and the single
    // change signal covers the recording.
    EXPECT_FALSE(feedback.join(zoom, open));
    EXPECT_EQ(feedback.outcome(zoom), false);
    EXPECT_EQ(feedback.outcome(meet), std::nullopt) << "another meeting's button stays idle";
    EXPECT_EQ(changed.count(), 1);
    // The failure is cleared 3 seconds after the click: it still shows at 2.9 and is gone after
    // another 0.1. The manual clock makes both sides of the limit exact.
    scheduler.advance(2.9);
    EXPECT_EQ(feedback.outcome(zoom), false);
    scheduler.advance(0.1);
    EXPECT_EQ(feedback.outcome(zoom), std::nullopt) << "the failure shows for 3 s";
    // Two clicks 1 s apart: the earlier click's pause clears what shows.
    answer = true;
    feedback.join(zoom, open);
    scheduler.advance(1);
    feedback.join(zoom, open);
    // The first click was at 0 and the second at 1 second, so this is 1.5 seconds after the first,
    // when the pause of a successful join ends. The outcome is gone although the second click is
    // only half a second old.
    scheduler.advance(0.5);
    EXPECT_EQ(feedback.outcome(zoom), std::nullopt);

    // The tile draws the outcome and says it in its tooltip.
    CalendarTileContent content;
    content.layout = CalendarTileContent::Layout::countdown;
    CalendarUpcoming upcoming;
    upcoming.event.title = QStringLiteral("Call");
    upcoming.event.meeting = zoom;
    content.upcoming = upcoming;
    content.link = zoom;
    content.title = QStringLiteral("Call");
    DockWidgetView::Face face;
    face.kind = DockWidgetKind::calendar;
    face.iconSize = 60;
    face.accent = QColor(0xC2, 0x96, 0x4A);
    const QRectF body(0, 0, 180, 50);
    // Paints the tile with the given outcome and returns the colour of its button together with
    // the tooltip. The pixel is taken 2 below the top edge and half the button's height in from
    // the right, where the rounded end begins and no text is in the way.
    const auto capsule = [&](std::optional<bool> outcome) {
        CalendarTile tile(content, nullptr, nullptr, outcome);
        QImage image(180, 50, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        tile.paintBody(painter, body, face);
        painter.end();
        const QRectF join = tile.joinButtonRect(body, face);
        return std::make_pair(image.pixelColor(int(join.right() - join.height() / 2), int(join.top() + 2)),
            tile.toolTipAt(body, face, join.center()));
    };
    const auto [idle, idleTip] = capsule(std::nullopt);
    const auto [failed, failedTip] = capsule(false);
    EXPECT_EQ(idle, face.accent);
    EXPECT_EQ(failed, QColor(0xff, 0x95, 0x00)) << "orange when the meeting did not open";
    EXPECT_EQ(idleTip, "Join on Zoom");
    EXPECT_EQ(failedTip, "The meeting link did not open.");
    // Equality of tiles has to include the outcome. If it were left out, the two would count as
    // the same and the change of the button would not be drawn.
    EXPECT_FALSE(CalendarTile(content, nullptr, nullptr, true).sameAs(CalendarTile(content, nullptr, nullptr, {})))
        << "a new outcome redraws the tile";
}

// Makes a countdown tile with just what a transition depends on: the event, which serves as both
// id and title, whether it is running, and how far the fill has come.
std::shared_ptr<const CalendarTile> countdownTile(const QString& event, bool running, double progress)
{
    CalendarTileContent content;
    content.layout = CalendarTileContent::Layout::countdown;
    CalendarUpcoming upcoming;
    upcoming.event.id = event;
    upcoming.event.title = event;
    upcoming.event.tint = CalendarTint{0, 0, 1};
    upcoming.phase = running ? CalendarUpcoming::Phase::now : CalendarUpcoming::Phase::soon;
    content.upcoming = upcoming;
    content.title = event;
    content.progress = progress;
    return std::make_shared<CalendarTile>(content, nullptr);
}

TEST(CalendarTilesTest, TheFillGlidesWithinOneEventAndFadesBetweenEvents)
{
    const auto dayTile = std::make_shared<CalendarTile>(CalendarTileContent{}, nullptr);
    struct Case {
        std::shared_ptr<const CalendarTile> from, to;
        // The length of the transition in seconds; an empty value means that the face changes
        // without one.
        std::optional<double> seconds;
        const char* what;
    };
    // Within one event and phase only the fill moves, in 1.5 seconds when it grows and in 0.3 when
    // it shrinks. A start, another event or a change of layout cross-fades in 0.5 seconds, even
    // where the fill goes down as well, as from 0.9 to 0.0. Where nothing visible differs there is
    // no transition.
    const Case cases[] = {
        {countdownTile("a", false, 0.2), countdownTile("a", false, 0.4), 1.5, "grows slowly"},
        {countdownTile("a", false, 0.4), countdownTile("a", false, 0.2), 0.3, "shrinks quickly"},
        {countdownTile("a", false, 0.4), countdownTile("a", false, 0.4), std::nullopt, "unchanged"},
        {countdownTile("a", false, 0.9), countdownTile("a", true, 0.0), 0.5, "the event starts"},
        {countdownTile("a", false, 0.4), countdownTile("b", false, 0.1), 0.5, "another event"},
        {dayTile, countdownTile("a", false, 0.1), 0.5, "a countdown begins"},
        {dayTile, dayTile, std::nullopt, "the day layout stays"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.to->transitionFrom(*c.from), c.seconds);
    }

    // Halfway through a glide from 20 % to 60 %, the fill reaches 40 % of the tile.
    DockWidgetView::Face face;
    face.kind = DockWidgetKind::calendar;
    face.transition = DockWidgetView::FaceTransition{countdownTile("a", false, 0.2), {}, 0.5};
    // Tells whether the fill covers column x, looking at a single row of a tile 200 wide. Any
    // colour other than the white ground counts, so a half-faded fill is found too.
    const auto fillAt = [&](const CalendarTile& tile, double x) {
        QImage image(200, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        tile.paintBackground(painter, QRectF(0, 0, 200, 40), face);
        painter.end();
        return image.pixelColor(int(x), 10) != QColor(Qt::white);
    };
    // The fill stands at 0.2 + (0.6 - 0.2) * 0.5 = 0.4 of 200 pixels, which is 80. Column 75 is
    // therefore covered and column 85 is not.
    const auto glide = countdownTile("a", false, 0.6);
    EXPECT_TRUE(fillAt(*glide, 75));
    EXPECT_FALSE(fillAt(*glide, 85));
    // Between events both fills show, each half faded; the old one's 20 % and the new one's 60 %.
    face.transition = DockWidgetView::FaceTransition{countdownTile("b", false, 0.2), {}, 0.5};
    // The new fill's full 60 % reach pixel 120, so 110 is covered although the transition is only
    // half done. Had the fill glided as before, it would end at 80 and leave this column white.
    EXPECT_TRUE(fillAt(*glide, 110));
    EXPECT_FALSE(fillAt(*glide, 130));
    face.transition.reset();
    EXPECT_TRUE(fillAt(*glide, 110)) << "settled: the whole 60 %";
}

// The join button's answer to a click is feedback: it fades even where the
// dock plays no other face change; the countdown's own changes are not.
TEST(CalendarTilesTest, OnlyTheJoinFeedbackAnswersAClick)
{
    CalendarTileContent content = countdownTile("a", false, 0.4)->content();
    content.link = MeetingLink{MeetingLink::Service::zoom, QUrl(QStringLiteral("https://zoom.us/j/1"))};
    // Makes a tile from a copy of the content, so each call may set its own progress without
    // touching the next. Outcome and progress are the only things that differ between two tiles
    // made here.
    const auto tile = [&content](std::optional<bool> outcome, double progress) {
        CalendarTileContent shown = content;
        shown.progress = progress;
        return CalendarTile(shown, nullptr, {}, outcome);
    };
    struct Case {
        std::optional<bool> from, to;
        double toProgress;
        bool answers;
        const char* what;
    };
    const Case cases[] = {
        {std::nullopt, true, 0.4, true, "the meeting opened"},
        {std::nullopt, false, 0.4, true, "it did not open"},
        {true, std::nullopt, 0.4, true, "the feedback clears"},
        {std::nullopt, std::nullopt, 0.5, false, "the fill moves on"},
        {true, true, 0.5, false, "the fill moves on under the feedback"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The earlier tile always stands at 0.4, so the cases with 0.5 have a moving fill. The
        // answer must depend on the outcome alone: a moving fill does not count, not even while
        // feedback is showing.
        EXPECT_EQ(tile(c.to, c.toProgress).answersClickFrom(tile(c.from, 0.4)), c.answers);
    }
    // The outcome differs here too, from none to true, but the tiles belong to different events.
    // The change is then one of the event and no answer to a click.
    EXPECT_FALSE(tile(true, 0.4).answersClickFrom(*countdownTile("b", false, 0.4)));
}

// Content shown in a card window of its own, as the dock shows a card: on
// the window's surface, inside the application card's margins.
class ShownCard {
public:
    explicit ShownCard(QWidget& content, int width = 408)
        : m_content(content)
        , m_window(nullptr)
    {
        // The frame has no parent here; the scroll area takes ownership of it with setWidget() and
        // deletes it together with the window.
        auto* frame = new QWidget;
        m_layout = new QVBoxLayout(frame);
        m_layout->setContentsMargins(16, 16, 16, 16);
        m_layout->addWidget(&content);
        m_window.scrollArea()->setWidget(frame);
        frame->setAutoFillBackground(false);
        // heightForWidth() gives -1 for a layout whose height does not depend on its width, and
        // the size hint is used then. The window is thus tall enough to show the content without
        // scrolling.
        m_window.resize(width, frame->heightForWidth(width) > 0 ? frame->heightForWidth(width) : frame->sizeHint().height());
        m_window.show();
        settle();
    }
    // Runs before the members are destroyed, while the window still holds the content. Unless the
    // content is taken out of the layout and loses its parent here, the window would delete it
    // together with its frame, and the test's own pointer would delete it a second time.
    ~ShownCard()
    {
        // The content belongs to the test.
        m_layout->removeWidget(&m_content);
        m_content.setParent(nullptr);
    }
    QImage picture() { return m_window.grab().toImage(); }
    // Where `point` of `widget` is in the picture.
    QPoint at(const QWidget& widget, const QPoint& point) const { return widget.mapTo(&m_window, point); }

private:
    QWidget& m_content;
    DockCardWindow m_window;
    // Owned by the frame inside the window, not by this class; it is kept only so that the
    // destructor can take the content out.
    QVBoxLayout* m_layout;
};

// A row is kept across an update that does not touch its event: what it
// holds of its own, a failed join's feedback say, stays; a change of the
// card's state for the event shows in the same row.
TEST_F(CalendarCardTest, RowsAreKeptAcrossUpdatesWithTheirFeedback)
{
    addCall();
    joinOpens = false;
    auto card = makeCard();
    card->show();
    settle();
    ASSERT_EQ(card->eventRows().size(), 1);
    // Guarded pointers to the row and its button. Feedback lives in the button itself, so a row
    // that was built again would lose it even if it looked the same.
    QPointer<CalendarEventRow> row = card->eventRows().front();
    QPointer<CalendarJoinButton> join = row->findChild<CalendarJoinButton*>();
    ASSERT_TRUE(join);
    // Started before the click, so the time it shows is never less than the age of the feedback.
    // The guard further down can then only skip a check too early, not make one too late.
    QElapsedTimer shown;
    shown.start();
    join->click();
    ASSERT_EQ(join->outcome(), std::optional<bool>(false)) << "the meeting did not open";

    // Three updates that do not touch the call: another event in the same list, a message from the
    // reminders service, and a plain redraw. The first one adds the second row that is counted
    // after the loop.
    const std::function<void()> updates[] = {
        [&] { add("Later", at(0, 20), at(0, 21)); service.refresh(); card->reloadAll(); },
        [&] { reminders.setErrorMessage(QStringLiteral("Something else changed.")); },
        [&] { card->refreshView(); },
    };
    for (const auto& update : updates) {
        update();
        settle();
        ASSERT_TRUE(row && join) << "kept, not made again";
        EXPECT_TRUE(card->eventRows().contains(row.data()));
        // (A loaded machine may have let the feedback's own 3 s pass.)
        if (shown.elapsed() < CalendarJoinButton::failureFeedbackMs - 500)
            EXPECT_EQ(join->outcome(), std::optional<bool>(false)) << "the feedback stays for its 3 s";
    }
    EXPECT_EQ(card->eventRows().size(), 2);

    // Asking to delete it opens the confirmation in the same row.
    const auto items = row->menuItems();
    // The delete item is looked up by its text, and its distance from the beginning is the index
    // that triggerMenuItem() takes. This keeps the test independent of how many items come before
    // it.
    const auto remove = std::find_if(items.begin(), items.end(), [](const auto& item) { return item.first == "Delete event…"; });
    ASSERT_NE(remove, items.end());
    row->triggerMenuItem(int(remove - items.begin()));
    settle();
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->confirming());
    EXPECT_EQ(row->findChildren<CalendarDeleteConfirmation*>().size(), 1);
}

// Today's featured event and its agenda row follow the clock in place: a
// failed join's feedback in either outlives the minute's redraw and an
// unrelated change.
TEST_F(CalendarCardTest, TodaysJoinFeedbackOutlivesTheClockAndOtherChanges)
{
    addCall();
    platform.defaults().standard().set("calendar.cardTab", PlistValue(QStringLiteral("today")));
    joinOpens = false;
    auto card = makeCard();
    card->show();
    settle();
    // Hides the fixture's counter of the same name inside this test. Guarded pointers show whether
    // each button outlives the updates.
    QList<QPointer<CalendarJoinButton>> joins;
    for (CalendarJoinButton* button : card->findChildren<CalendarJoinButton*>())
        joins.append(button);
    ASSERT_EQ(joins.size(), 2) << "the featured event's and its row's";
    QElapsedTimer shown;
    shown.start();
    for (const auto& join : joins) {
        join->click();
        ASSERT_EQ(join->outcome(), std::optional<bool>(false));
    }
    // Moves the fixture's clock by a minute, which changes the times the card shows. The button's
    // feedback runs in real time and is not shortened by it, so it should still be there.
    scheduler.advance(60);
    card->refreshView(); // the minute's redraw
    reminders.setErrorMessage(QStringLiteral("Something else changed."));
    settle();
    for (const auto& join : joins) {
        ASSERT_TRUE(join) << "kept, not made again";
        // (A loaded machine may have let the feedback's own 3 s pass.)
        if (shown.elapsed() < CalendarJoinButton::failureFeedbackMs - 500)
            EXPECT_EQ(join->outcome(), std::optional<bool>(false));
    }
}

// Rows that come fade in and rows that go fade out while motion is allowed;
// otherwise both happen at once.
TEST_F(CalendarCardTest, RowsThatGoFadeOutOnlyWhenMotionIsAllowed)
{
    for (bool allowed : {false, true}) {
        SCOPED_TRACE(allowed);
        motion = allowed;
        // The events are added anew in each pass, because the end of the loop empties the store.
        // The identifier is kept for the one that is removed while the card is open.
        const QString id = add("Going", at(0, 9), at(0, 10));
        add("Staying", at(0, 11), at(0, 12));
        service.refresh();
        auto card = makeCard();
        card->show();
        settle();
        ASSERT_EQ(card->eventRows().size(), 2);
        QPointer<CalendarEventRow> going;
        for (CalendarEventRow* row : card->eventRows())
            if (row->event().title == "Going")
                going = row;
        ASSERT_TRUE(going);
        store.removeSeries(id);
        service.refresh();
        card->reloadAll();
        settle();
        ASSERT_EQ(card->eventRows().size(), 1) << "a row on its way out is no longer listed";
        EXPECT_EQ(card->eventRows().front()->event().title, "Staying");
        if (!allowed) {
            // settle() has run the deferred deletes, so without motion the widget itself is gone,
            // not merely hidden or taken off the list.
            EXPECT_FALSE(going) << "gone at once";
        } else if (going) {
            // The fade may be over already on a loaded machine.
            EXPECT_TRUE(CalendarKeyedColumn::isLeaving(going));
            EXPECT_TRUE(test::waitUntil([&] {
                settle();
                return !going;
            }));
        }
        // Leaves nothing behind for the next pass, which expects exactly two rows at its
        // beginning.
        for (const SimCalendarStore::Event& event : store.allEvents())
            store.removeSeries(event.identifier);
        service.refresh();
    }
}

// The column keeps a row whose key stays, replaces one that cannot show its
// new state, and fades what comes and goes only when asked to.
TEST(CalendarKeyedColumnTest, KeepsReplacesAndFades)
{
    struct Case {
        const char* what;
        int fadeMs;
    };
    const Case cases[] = {{"at once", 0}, {"fading", 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CalendarKeyedColumn column(2);
        column.show();
        int updates = 0;
        // An entry consists of a key, a function that makes the widget and one that updates an
        // existing widget. The update returns whether the widget could take the new state; on
        // false the column makes a new one. Each update is counted, whatever its answer.
        const auto entry = [&updates](const QString& key, bool updatable) {
            return CalendarKeyedColumn::Entry{key,
                [key](QWidget* parent) {
                    auto* label = new QLabel(key, parent);
                    return label;
                },
                [&updates, updatable](QWidget*) {
                    ++updates;
                    return updatable;
                }};
        };
        column.setEntries({entry("a", true), entry("b", true), entry("c", true)}, 0);
        QPointer<QWidget> a = column.widget("a"), b = column.widget("b"), c2 = column.widget("c");
        // The second list covers each case: "c" moves to the front and is kept, "b" refuses its
        // update and is replaced, "d" is new and "a" is gone.
        column.setEntries({entry("c", true), entry("b", false), entry("d", true)}, c.fadeMs);
        EXPECT_EQ(column.keys(), QStringList({"c", "b", "d"}));
        // Only "c" and "b" were there before and are asked to update. "d" is made and not updated,
        // and the first call found nothing to update at all.
        EXPECT_EQ(updates, 2);
        EXPECT_EQ(column.widget("c"), c2.data()) << "kept";
        EXPECT_NE(column.widget("b"), b.data()) << "replaced";
        EXPECT_EQ(column.widget("b")->graphicsEffect(), nullptr) << "a replacement shows at once";
        EXPECT_EQ(column.widget("d")->graphicsEffect() != nullptr, c.fadeMs > 0) << "new: fades in";
        // Only "a" counts as leaving. The old "b" does not, because its replacement takes its
        // place at once instead of fading.
        EXPECT_EQ(column.leavingCount(), c.fadeMs > 0 ? 1 : 0);
        if (c.fadeMs > 0) {
            ASSERT_TRUE(a);
            EXPECT_TRUE(CalendarKeyedColumn::isLeaving(a));
            EXPECT_TRUE(a->testAttribute(Qt::WA_TransparentForMouseEvents)) << "no clicks on the way out";
        }
        EXPECT_TRUE(test::waitUntil([&] {
            settle();
            return !a && !b && column.leavingCount() == 0;
        }));
    }
}

// The card's faint surfaces: the empty note on the label colour at 3.5 %, the
// month's "Today" on a 28-point capsule at 6 %, today's reminder rows on the
// faint background.
TEST_F(CalendarCardTest, FaintSurfacesUseTheLabelColour)
{
    // Due today at 23:30 and still open, so it gives the today tab one reminder row. The month
    // part below looks three days ahead, where it leaves the day empty.
    store.addReminder({"r1", "Water the plants", at(0, 23, 30), "list", now().addDays(-1), false});
    reminders.reload();
    auto card = makeCard();
    card->show();
    card->selectDate(now().date().addDays(3));
    settle();
    auto* note = card->findChild<CalendarRoundedFill*>(QStringLiteral("calendarEmptyState"));
    ASSERT_TRUE(note);
    EXPECT_DOUBLE_EQ(note->fillOpacity(), 0.035);
    EXPECT_DOUBLE_EQ(note->radius(), 12);
    // The sample is 6 pixels from the left edge at half height, in the note's padding and clear of
    // text. The expected grey is 255 * (1 - 0.035) = 246.08, so 246, and one step either way
    // allows for rounding when blending.
    EXPECT_NEAR(qRed(paintedOverWhite(*note).pixel(6, note->height() / 2)), whiteUnder(0.035), 1);

    auto* today = card->findChild<CalendarCapsuleButton*>(QStringLiteral("calendarTodayButton"));
    ASSERT_TRUE(today);
    EXPECT_EQ(today->height(), 28);
    EXPECT_EQ(today->text(), "Today");
    const QImage capsule = paintedOverWhite(*today);
    // Near the top edge and halfway along, above the text. At 6 % the expected grey is 255 * 0.94
    // = 239.7, rounded to 240, far enough from the 246 of the fainter surfaces to tell the two
    // apart.
    EXPECT_NEAR(qRed(capsule.pixel(today->width() / 2, 2)), whiteUnder(0.06), 1) << "the capsule's fill";
    EXPECT_EQ(capsule.pixel(0, 0), qRgb(255, 255, 255)) << "outside the capsule's round end";

    card->setTab(CalendarCardModel::Tab::today);
    settle();
    const QList<CalendarRoundedFill*> rows = card->findChildren<CalendarRoundedFill*>(QStringLiteral("calendarReminderRow"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_DOUBLE_EQ(rows.front()->fillOpacity(), 0.035);
    EXPECT_DOUBLE_EQ(rows.front()->radius(), 10);
    EXPECT_EQ(rows.front()->layout()->contentsMargins(), QMargins(2, 1, 2, 1));
    // Taken just 1 pixel from the left edge, because this row's margins are only 2 wide and its
    // contents begin right after them. At half height the rounded corners do not reach that far.
    EXPECT_NEAR(qRed(paintedOverWhite(*rows.front()).pixel(1, rows.front()->height() / 2)), whiteUnder(0.035), 1);

    // The reminders prompt, while nobody was asked yet.
    store.setAuthorization(CalendarEntity::reminder, CalendarAuthorization::notDetermined);
    // The service reads the changed permission first, and the card then goes back to the month
    // tab, where the prompt for reminders is looked up.
    reminders.reload();
    card->setTab(CalendarCardModel::Tab::month);
    settle();
    auto* prompt = card->findChild<CalendarRoundedFill*>(QStringLiteral("calendarRemindersAccess"));
    ASSERT_TRUE(prompt);
    EXPECT_DOUBLE_EQ(prompt->fillOpacity(), 0.035);
    EXPECT_DOUBLE_EQ(prompt->radius(), 12);
    EXPECT_NEAR(qRed(paintedOverWhite(*prompt).pixel(6, prompt->height() / 2)), whiteUnder(0.035), 1);
}

// Renders the calendar tile with a countdown and the card's month tab when
// MORVICK_SCREENSHOT_DIR names a folder (for the documentation).
TEST_F(CalendarCardTest, Screenshots)
{
    // Without the variable the test is skipped, so an ordinary run writes no files. With it, the
    // folder is created if needed and two pictures are saved there.
    const QString folder = qEnvironmentVariable("MORVICK_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "MORVICK_SCREENSHOT_DIR is not set";
    QDir().mkpath(folder);
    SimCalendarStore::Event review;
    review.title = QStringLiteral("Design review");
    review.calendarID = QStringLiteral("home");
    review.start = now().addSecs(25 * 60);
    review.end = now().addSecs(70 * 60);
    review.notes = QStringLiteral("https://zoom.us/j/5551234567");
    store.addEvent(review);
    add("Lunch with Sam", at(0, 12, 30), at(0, 13, 30));
    add("Conference", at(2, 9), at(2, 17));
    add("Public holiday", at(5, 0), at(6, 0), "holidays");
    service.refresh();

    DockWidgetView::Face face;
    face.kind = DockWidgetKind::calendar;
    face.applicationName = QStringLiteral("Calendar");
    face.iconSize = 60;
    face.accent = QColor(0xC2, 0x96, 0x4A);
    // Built from the service's present lists and the fixture's clock. With the review 25 minutes
    // away, the 3600 seconds given here as the span for counting down include it, so the tile
    // shows the countdown.
    face.live = std::make_shared<CalendarTile>(CalendarTileContent::make(service.authorized(), service.events(),
        service.todayEvents(), now(), 3600, CalendarSystem::current()), nullptr);
    // Drawn at twice the density: 480 by 136 pixels with a ratio of 2, so the painter still works
    // in the tile's own measure of 240 by 68.
    QImage tile(QSize(2 * 240, 2 * 68), QImage::Format_ARGB32_Premultiplied);
    tile.setDevicePixelRatio(2);
    tile.fill(QColor(0xe8, 0xe8, 0xec));
    {
        // The painter has a block of its own, so it has finished with the image before it is
        // saved.
        QPainter painter(&tile);
        DockWidgetView::paint(painter, QRectF(0, 0, 240, 68), face);
    }
    EXPECT_TRUE(tile.save(folder + QStringLiteral("/calendar-tile-countdown.png")));

    auto card = makeCard();
    ShownCard shown(*card);
    EXPECT_TRUE(shown.picture().save(folder + QStringLiteral("/calendar-card-month.png")));
}

// The card's picture is the card as it shows: on the card window's own
// surface, every part drawing its own look.
TEST_F(CalendarCardTest, ThePictureShowsTheCardOnItsSurface)
{
    auto card = makeCard();
    // A day without events, so that the empty note is part of the picture and can be sampled
    // below.
    card->selectDate(now().date().addDays(3));
    settle();
    ShownCard shown(*card);
    const QImage picture = shown.picture();
    // The window's colour is made opaque before comparing, because the picture is expected to show
    // the solid colour around the card.
    QColor surface = DockColors::tileFill(false, DockSurfaceStyle::system);
    surface.setAlphaF(1);
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << "the window's rounded corner";
    // Eight pixels above the card is halfway into the 16-pixel margin that ShownCard puts around
    // it, so the point shows the window's own surface and nothing of the card.
    EXPECT_EQ(picture.pixelColor(shown.at(*card, QPoint(card->width() / 2, -8))), surface) << "the surface around it";
    auto* note = card->findChild<CalendarRoundedFill*>(QStringLiteral("calendarEmptyState"));
    ASSERT_TRUE(note);
    const QColor fill = picture.pixelColor(shown.at(*note, QPoint(6, note->height() / 2)));
    // A black fill of 3.5 % leaves 96.5 % of the surface's red. For a surface at 200 that would be
    // 193. Comparing with the real surface and not with white shows that nothing opaque lies
    // between the note and the window.
    EXPECT_NEAR(fill.red(), std::lround(surface.red() * (1 - 0.035)), 1) << "the note's 3.5 % over the surface";
    auto* today = card->findChild<CalendarCapsuleButton*>(QStringLiteral("calendarTodayButton"));
    ASSERT_TRUE(today);
    const QColor capsule = picture.pixelColor(shown.at(*today, QPoint(today->width() / 2, 2)));
    EXPECT_NEAR(capsule.red(), std::lround(surface.red() * (1 - 0.06)), 1) << "the capsule's 6 % over the surface";
}

TEST_F(CalendarCardTest, TomorrowsListFollowsAChangeMadeElsewhere)
{
    // The today tab also lists tomorrow's events, which is the part this test looks at. It has to
    // be chosen before the card is built.
    platform.defaults().standard().set("calendar.cardTab", PlistValue(QStringLiteral("today")));
    service.refresh();
    auto card = makeCard();
    settle();
    // Asks the card for its rows anew at each call, so no pointer is kept across an update and the
    // poll below sees the current list.
    auto tomorrowTitles = [&] {
        QStringList titles;
        for (CalendarAgendaEventRow* row : card->agendaRows())
            titles << row->event().title;
        return titles;
    };
    ASSERT_FALSE(tomorrowTitles().contains("Added elsewhere"));
    SimCalendarStore::Event added;
    added.title = QStringLiteral("Added elsewhere");
    added.calendarID = QStringLiteral("home");
    added.start = at(1, 9);
    added.end = at(1, 10);
    store.addEvent(added);
    // Only the service is refreshed; the card is not told to reload. The service's change signal
    // must be enough for the card to read tomorrow's list again, and the poll leaves time for
    // that.
    service.refresh();
    QTRY_VERIFY_WITH_TIMEOUT(tomorrowTitles().contains("Added elsewhere"), 5000);
}

} // namespace
} // namespace morvick
