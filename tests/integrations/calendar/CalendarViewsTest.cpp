/*
 * Checks the calendar's presentation rules, which are functions of their arguments: texts for
 * times, dates and durations, the contents of the event and reminder tiles, and the card's editing
 * logic. No service, store or clock takes part; each test passes its own "now", locale and
 * calendar, so outcomes do not depend on the machine's time or zone. Summaries built by the
 * helpers go into the formatting, tile or card functions, and the returned text or value is
 * compared. The last test covers the darkening of colours for light backgrounds.
 */
#include "integrations/calendar/CalendarCardModel.h"
#include "integrations/calendar/CalendarFormatting.h"
#include "integrations/calendar/CalendarTileContent.h"
#include "widgets/framework/DockReadableColor.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace morvick {
namespace {

// A fixed zone with daylight saving time, which the test of the skipped hour in March needs. It
// must stay above viewCalendar, which is initialised from it.
const QTimeZone viewZone("Europe/Berlin");
const CalendarSystem viewCalendar{viewZone, Qt::Monday};

QDateTime on(int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute), viewZone);
}

// The title doubles as the id, so tests can predict identities such as "Review:soon". Two events
// with the same title would share an id.
CalendarEventSummary viewEvent(const QString& title, const QDateTime& start, const QDateTime& end,
    const QString& calendar = QStringLiteral("home"))
{
    CalendarEventSummary event;
    event.id = title;
    event.title = title;
    event.start = start;
    event.end = end;
    event.calendarID = calendar;
    event.tint = CalendarTint{0.2, 0.4, 0.9};
    return event;
}

const MeetingLink zoomLink{MeetingLink::Service::zoom, QUrl(QStringLiteral("https://zoom.us/j/1"))};

TEST(CalendarFormattingTest, ShortTimesNeverShowSeconds)
{
    // Hour, minute and second have distinct digits, so finding "07" in the text can only mean that
    // the seconds were printed, and "05" proves the minutes are there.
    const QTime time(9, 5, 7);
    for (const char* name : {"C", "en_US", "en_GB", "de_DE", "pt_BR", "fr_FR", "es_ES", "ja_JP"}) {
        SCOPED_TRACE(name);
        const QLocale locale(QString::fromLatin1(name));
        const QString text = calendarTimeOfDay(time, locale);
        EXPECT_FALSE(text.contains(QStringLiteral("07"))) << text.toStdString();
        EXPECT_FALSE(calendarShortTimeFormat(locale).contains(QLatin1Char('s')));
        EXPECT_TRUE(text.contains(QStringLiteral("05"))) << text.toStdString();
    }
    EXPECT_EQ(calendarTimeOfDay(time, QLocale::c()), "09:05");
}

TEST(CalendarFormattingTest, TheDayHeaderFollowsTheLocale)
{
    const QDate day(2026, 12, 17);
    struct Case {
        const char* locale;
        const char* format;
    };
    const Case cases[] = {
        {"en_US", "ddd, MMM d"},
        {"fr_FR", "ddd d MMM"},
        {"de_DE", "ddd, d. MMM"},
        {"pt_BR", "ddd, d 'de' MMM"},
        {"ja_JP", "M月d日ddd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        const QLocale locale(QString::fromLatin1(c.locale));
        // The long date's own order and words, without the year.
        if (locale.dateFormat(QLocale::LongFormat).contains(QStringLiteral("dddd")))
            EXPECT_EQ(calendarDayHeaderFormat(locale), QString::fromUtf8(c.format));
        const QString header = calendarDayHeader(day, locale);
        EXPECT_FALSE(header.contains(QStringLiteral("2026"))) << header.toStdString();
        EXPECT_TRUE(header.contains(locale.toString(day, QStringLiteral("MMM")))) << header.toStdString();
    }
    EXPECT_EQ(calendarDayHeader(day, QLocale(QStringLiteral("en_US"))), "Thu, Dec 17");
}

TEST(CalendarFormattingTest, TheMonthTitleFollowsTheLocale)
{
    struct Case {
        const char* locale;
        int month;
        const char* title;
    };
    // The day is taken out of the locale's long date together with the words that belong to it,
    // while the rest keeps its order: Spanish retains the "de" before the year, and Hungarian and
    // Japanese put the year first.
    const Case cases[] = {
        {"en_US", 1, "January 2026"},
        {"fr_FR", 2, "février 2026"},
        {"de_DE", 3, "März 2026"},
        {"es_ES", 1, "enero de 2026"},
        {"pt_BR", 12, "dezembro de 2026"},
        {"ja_JP", 1, "2026年1月"},
        {"hu_HU", 1, "2026. január"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(calendarMonthTitle(QDate(2026, c.month, 1), QLocale(QString::fromLatin1(c.locale))),
            QString::fromUtf8(c.title));
    }
    // A locale whose long date has no month or year still names both.
    EXPECT_EQ(calendarMonthTitle(QDate(2026, 1, 1), QLocale::c()), "January 2026");
}

TEST(CalendarFormattingTest, AbbreviatedDurations)
{
    // The flag "days" allows a day unit; without it, hours run past 24. The number "units" limits
    // how many units appear, counted from the largest.
    struct Case {
        qint64 seconds;
        bool days;
        int units;
        const char* expected;
    };
    // Values are cut, not rounded, so 59 s gives "0m", and negative input counts as zero. For
    // 94200 s (1 d 2 h 10 min) two units give "1d 2h" and three add "10m". For 86700 s (1 d 0 h 5
    // min) the empty hour still takes the second place, so the minutes are dropped and "1d"
    // remains.
    const Case cases[] = {
        {0, true, 2, "0m"},
        {59, true, 2, "0m"},
        {60, true, 2, "1m"},
        {90 * 60, true, 2, "1h 30m"},
        {2 * 3600, true, 2, "2h"},
        {26 * 3600 + 600, true, 2, "1d 2h"},
        {24 * 3600 + 300, true, 2, "1d"},
        {26 * 3600 + 600, false, 2, "26h 10m"},
        {26 * 3600 + 600, true, 3, "1d 2h 10m"},
        {-60, true, 2, "0m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(calendarAbbreviatedDuration(c.seconds, c.days, c.units, QLocale::c()), c.expected);
    }
    // The locale's own digits.
    EXPECT_EQ(calendarAbbreviatedDuration(5 * 60, false, 2, QLocale(QStringLiteral("ar_EG"))),
        QString::fromUtf8("\u0665m"));
}

TEST(CalendarTileContentTest, Layouts)
{
    const QDateTime now = on(6, 3, 10);
    CalendarEventSummary soon = viewEvent("Review", now.addSecs(5 * 60), now.addSecs(35 * 60));
    CalendarEventSummary running = viewEvent("Workshop", now.addSecs(-30 * 60), now.addSecs(90 * 60));
    CalendarEventSummary allDay = viewEvent("Holiday", on(6, 3, 0), on(6, 4, 0));
    allDay.allDay = true;

    // A countdown preference of 0 minutes: never a countdown.
    CalendarTileContent content = CalendarTileContent::make(true, {soon}, {soon}, now, 0, viewCalendar);
    EXPECT_EQ(content.layout, CalendarTileContent::Layout::day);
    EXPECT_EQ(content.entry->title, "Review");

    content = CalendarTileContent::make(true, {soon}, {soon}, now, 3600, viewCalendar);
    EXPECT_EQ(content.layout, CalendarTileContent::Layout::countdown);
    EXPECT_EQ(content.countdown, "in 5 min");
    EXPECT_EQ(content.suffix, " · " + calendarShortTime(soon.start, viewCalendar));
    // Progress is the used-up part of the lead time: with 300 s of 3600 s left it is about 0.917,
    // and it reaches 1 at the start.
    EXPECT_DOUBLE_EQ(content.progress, 1 - 300.0 / 3600);
    EXPECT_EQ(content.accessibilityLabel, "Review, in 5 min");
    // The identity combines the event's id with its phase, so it changes when the same event goes
    // from "soon" to "now".
    EXPECT_EQ(content.fillIdentity(), "Review:soon");

    soon.meeting = zoomLink;
    content = CalendarTileContent::make(true, {soon}, {soon}, now, 3600, viewCalendar);
    EXPECT_EQ(content.link, zoomLink);
    EXPECT_EQ(content.countdown, "5m") << "beside a join button: the abbreviated duration";
    EXPECT_TRUE(content.suffix.isEmpty());

    // The workshop ends at 11:30, 90 minutes from now, so its end time is shown. Moved to 11:00 it
    // has exactly 60 minutes left, which still counts as minutes.
    content = CalendarTileContent::make(true, {running}, {running}, now, 3600, viewCalendar);
    EXPECT_EQ(content.countdown, "until " + calendarShortTime(running.end, viewCalendar)) << "above 60 minutes";
    running.end = now.addSecs(60 * 60);
    content = CalendarTileContent::make(true, {running}, {running}, now, 3600, viewCalendar);
    EXPECT_EQ(content.countdown, "60 min left") << "exactly 60 minutes";
    EXPECT_EQ(content.fillIdentity(), "Workshop:now");
    running.meeting = zoomLink;
    content = CalendarTileContent::make(true, {running}, {running}, now, 3600, viewCalendar);
    EXPECT_TRUE(content.countdown.isEmpty()) << "the join button stands alone";

    CalendarEventSummary untitled = viewEvent(QString(), now.addSecs(60), now.addSecs(600));
    EXPECT_EQ(CalendarTileContent::make(true, {untitled}, {}, now, 3600, viewCalendar).title, "Untitled event");

    // The day layout's messages.
    EXPECT_EQ(CalendarTileContent::make(false, {soon}, {soon}, now, 3600, viewCalendar).message, "Connect Calendar");
    EXPECT_EQ(CalendarTileContent::make(true, {}, {}, now, 3600, viewCalendar).message, "No events on this day");
    CalendarEventSummary ended = viewEvent("Early", on(6, 3, 8), on(6, 3, 9));
    EXPECT_EQ(CalendarTileContent::make(true, {}, {ended}, now, 3600, viewCalendar).message, "Nothing else today");
    content = CalendarTileContent::make(true, {allDay}, {allDay}, now, 3600, viewCalendar);
    EXPECT_EQ(content.entry->title, "Holiday");
    EXPECT_EQ(content.entryDetail, "All day");
    // The day number comes from "now", not from the events; after midnight below it reads 4
    // although the list is still that of the 3rd.
    EXPECT_EQ(content.day, "3");
    // Just after midnight, before the new day's list: only what reaches into the new day.
    const QDateTime afterMidnight = on(6, 4, 0, 1);
    CalendarEventSummary overnight = viewEvent("Overnight", on(6, 3, 23), on(6, 4, 1));
    // The list still belongs to 3 June. The event from 08:00 to 09:00 must not return as an entry,
    // while the one that runs until 01:00 on the 4th is still going on.
    content = CalendarTileContent::make(true, {}, {ended, overnight}, afterMidnight, 0, viewCalendar);
    EXPECT_EQ(content.entry->title, "Overnight");
    EXPECT_EQ(content.day, "4");
}

TEST(CalendarTileContentTest, WeekColumnsFollowTheFirstWeekday)
{
    const QDateTime wednesday = on(6, 3, 10);
    // Event "a" runs from 22:00 on Wednesday to 02:00 on Thursday and marks both days. Thursday
    // therefore has four calendars, one more than the three dots allowed.
    QList<CalendarEventSummary> events = {viewEvent("a", on(6, 3, 22), on(6, 4, 2), "one"),
        viewEvent("b", on(6, 4, 9), on(6, 4, 10), "two"), viewEvent("c", on(6, 4, 11), on(6, 4, 12), "three"),
        viewEvent("d", on(6, 4, 13), on(6, 4, 14), "four"), viewEvent("e", on(6, 5, 0), on(6, 5, 0), "one")};
    QList<CalendarWeekColumn> monday = calendarWeekColumns(events, wednesday, viewCalendar);
    ASSERT_EQ(monday.size(), 7);
    EXPECT_EQ(monday.front().date, QDate(2026, 6, 1));
    EXPECT_TRUE(monday[2].today);
    EXPECT_EQ(monday[2].markers.size(), 1);
    EXPECT_EQ(monday[3].markers.size(), 3) << "four calendars on one day: three dots";
    EXPECT_TRUE(monday[4].markers.isEmpty()) << "a zero-length event at midnight marks nothing";
    const QList<CalendarWeekColumn> sunday
        = calendarWeekColumns(events, wednesday, CalendarSystem{viewZone, Qt::Sunday});
    // Wednesday 3 June belongs to the week from Monday 1 June or from Sunday 31 May, depending on
    // the first weekday.
    EXPECT_EQ(sunday.front().date, QDate(2026, 5, 31));
    // Two events of one nameless calendar count once.
    CalendarEventSummary x = viewEvent("x", on(6, 3, 9), on(6, 3, 10), QString());
    x.calendarName = QStringLiteral("Shared");
    CalendarEventSummary y = x;
    y.tint = CalendarTint{1, 0, 0};
    // Without a calendar id the calendar's name tells calendars apart, and the tint of the first
    // event wins; the red of "y" does not add a second dot.
    EXPECT_EQ(calendarDayMarkerTints({x, y}, QDate(2026, 6, 3), viewCalendar), QList<CalendarTint>{x.tint});
}

TEST(CalendarTileContentTest, ReminderTileStates)
{
    const QDateTime now = on(6, 3, 10);
    // No title and due an hour ago: the tile has to fill in a title and mark the reminder as
    // overdue.
    ReminderSummary first;
    first.id = QStringLiteral("1");
    first.due = now.addSecs(-3600);
    ReminderSummary second = first;
    second.id = QStringLiteral("2");
    second.title = QStringLiteral("Second");
    auto make = [&](CalendarAuthorization status, QList<ReminderSummary> items, QSet<QString> finishing, bool loaded) {
        return ReminderTileContent::make(status, items, finishing, loaded, now, viewCalendar);
    };
    ReminderTileContent content = make(CalendarAuthorization::fullAccess, {first, second}, {}, true);
    EXPECT_EQ(content.title, "New Reminder");
    EXPECT_TRUE(content.overdue);
    EXPECT_EQ(content.count, 2);
    content = make(CalendarAuthorization::fullAccess, {first}, {"1"}, true);
    EXPECT_TRUE(content.done);
    EXPECT_FALSE(content.overdue) << "a reminder being completed is not red";
    // An empty list means two things: before the first load it is still loading, afterwards
    // everything is done.
    EXPECT_EQ(make(CalendarAuthorization::fullAccess, {}, {}, false).state, "Loading…");
    EXPECT_EQ(make(CalendarAuthorization::fullAccess, {}, {}, true).state, "All done");
    // Without full access the tile asks to connect, even if items are still passed in; write-only
    // access is not enough.
    for (CalendarAuthorization status : {CalendarAuthorization::notDetermined, CalendarAuthorization::restricted,
             CalendarAuthorization::denied, CalendarAuthorization::writeOnly})
        EXPECT_EQ(make(status, {first}, {}, true).state, "Connect Reminders");
}

TEST(CalendarCardModelTest, NewEventsStartAtTheNextHalfHour)
{
    const QDate selected(2026, 6, 10);
    // Pairs of current time and expected start. Times round up to the next half hour and stay if
    // they are already on one. 23:50 becomes 00:00 of the selected day itself, not of the day
    // after it.
    const QList<std::pair<QTime, QTime>> cases = {{QTime(10, 7), QTime(10, 30)}, {QTime(10, 30), QTime(10, 30)},
        {QTime(10, 45), QTime(11, 0)}, {QTime(23, 50), QTime(0, 0)}, {QTime(9, 0), QTime(9, 0)}};
    for (const auto& [now, start] : cases) {
        const CalendarEventDraft draft = CalendarCardModel::newEventDraft(
            QDateTime(QDate(2026, 6, 3), now, viewZone), selected, QStringLiteral("home"), viewCalendar);
        // The date comes from the selected day and only the time from "now", which lies a week
        // earlier.
        EXPECT_EQ(draft.start, QDateTime(selected, start, viewZone)) << now.toString().toStdString();
        EXPECT_EQ(draft.start.secsTo(draft.end), 3600);
        EXPECT_EQ(draft.calendarID, "home");
    }
}

TEST(CalendarCardModelTest, EditorRules)
{
    CalendarEventDraft draft;
    draft.start = on(6, 3, 10);
    draft.end = on(6, 3, 11);
    // Moving the start moves the end along and keeps the length: 10:00 to 11:00 becomes 14:30 to
    // 15:30.
    EXPECT_EQ(CalendarCardModel::endAfterStartMoved(draft, draft.start, on(6, 3, 14, 30)), on(6, 3, 15, 30));
    draft.end = on(6, 3, 10, 5);
    // A length of 5 minutes, and below one that is negative, is raised to 15 minutes, so the moved
    // event gets a valid end.
    EXPECT_EQ(CalendarCardModel::endAfterStartMoved(draft, draft.start, on(6, 3, 14)), on(6, 3, 14, 15));
    draft.end = on(6, 3, 9);
    EXPECT_EQ(CalendarCardModel::endAfterStartMoved(draft, draft.start, on(6, 3, 14)), on(6, 3, 14, 15));
    // All day, Monday to Wednesday.
    draft.allDay = true;
    draft.start = on(6, 1, 0);
    draft.end = on(6, 3, 0);
    // All-day events follow another rule: the end stays as long as the new start does not pass it.
    // Moving the start to the 2nd keeps the 3rd; moving it to the 4th would pass it, so the span
    // of two days is kept and the end becomes the 6th.
    EXPECT_EQ(CalendarCardModel::endAfterStartMoved(draft, draft.start, on(6, 2, 0)), on(6, 3, 0));
    EXPECT_EQ(CalendarCardModel::endAfterStartMoved(draft, draft.start, on(6, 4, 0)), on(6, 6, 0));
    // The last day counts in an all-day draft, so the 1st to the 3rd makes three days. A single
    // day gets no text.
    EXPECT_EQ(CalendarCardModel::durationText(draft, viewCalendar), "3 days");
    draft.end = draft.start;
    EXPECT_TRUE(CalendarCardModel::durationText(draft, viewCalendar).isEmpty());
    draft.allDay = false;
    EXPECT_TRUE(CalendarCardModel::durationText(draft, viewCalendar).isEmpty()) << "end equals start";
    draft.end = draft.start.addSecs(60);
    EXPECT_EQ(CalendarCardModel::durationText(draft, viewCalendar), "1m");
    draft.end = draft.start.addSecs(90 * 60);
    EXPECT_EQ(CalendarCardModel::durationText(draft, viewCalendar), "1h 30m");
    draft.end = draft.start.addSecs(26 * 3600 + 600);
    // The duration text shows at most two units, so the 10 minutes are dropped.
    EXPECT_EQ(CalendarCardModel::durationText(draft, viewCalendar), "1d 2h");
    // A picked day keeps the hour and minute; 02:30 on 29 March does not exist and moves forward.
    EXPECT_EQ(CalendarCardModel::pickedDay(on(3, 28, 2, 30), QDate(2026, 3, 29), viewCalendar), on(3, 29, 3, 30));
    EXPECT_EQ(CalendarCardModel::pickedDay(on(6, 3, 14, 45), QDate(2026, 6, 9), viewCalendar), on(6, 9, 14, 45));
}

TEST(CalendarCardModelTest, MonthStepsAndDrafts)
{
    // The day is kept if the target month has it and otherwise becomes that month's last day: 31
    // January goes to 28 February, or to the 29th in the leap year 2028, while the 15th stays.
    EXPECT_EQ(CalendarCardModel::steppedMonth(QDate(2026, 1, 31), QDate(2026, 1, 31), 1),
        std::make_pair(QDate(2026, 2, 28), QDate(2026, 2, 28)));
    EXPECT_EQ(CalendarCardModel::steppedMonth(QDate(2028, 1, 31), QDate(2028, 1, 31), 1).second, QDate(2028, 2, 29));
    EXPECT_EQ(CalendarCardModel::steppedMonth(QDate(2026, 3, 31), QDate(2026, 3, 31), -1).second, QDate(2026, 2, 28));
    EXPECT_EQ(CalendarCardModel::steppedMonth(QDate(2026, 3, 15), QDate(2026, 3, 15), -1).second, QDate(2026, 2, 15));

    CalendarEventSummary allDay = viewEvent("Trip", on(6, 1, 0), on(6, 2, 0));
    allDay.allDay = true;
    allDay.url = QUrl(QStringLiteral("https://example.com/trip"));
    const CalendarEventDraft draft = CalendarCardModel::editingDraft(allDay, viewCalendar);
    // The summary ends at the midnight after the last day, 2 June, but the draft stores the last
    // day itself. durationText() relies on the same convention when it counts days.
    EXPECT_EQ(draft.end, on(6, 1, 0)) << "an all-day event ends on its own day";
    EXPECT_EQ(draft.link, "https://example.com/trip");

    // The last two fields are "can be written" and "is the default". The read-only calendar is
    // marked as default too, so the checks show that it is still passed over.
    const QList<CalendarSource> calendars = {{"ro", "Read only", {}, false, true}, {"a", "A", {}, true, false},
        {"b", "B", {}, true, true}};
    EXPECT_EQ(CalendarCardModel::defaultCalendarID(calendars, {}), "b");
    // With the default hidden, a visible writable calendar is preferred. If no calendar can be
    // written, the id is empty.
    EXPECT_EQ(CalendarCardModel::defaultCalendarID(calendars, {"b"}), "a");
    EXPECT_EQ(CalendarCardModel::defaultCalendarID(calendars, {"a", "b"}), "b") << "none visible: among all writable";
    EXPECT_EQ(CalendarCardModel::defaultCalendarID({calendars[0]}, {}), "");
    EXPECT_TRUE(CalendarCardModel::allCalendarsHidden(calendars, {"ro", "a", "b"}));
    // With no calendars at all the answer is false, so an empty list is not mistaken for one the
    // user has hidden.
    EXPECT_FALSE(CalendarCardModel::allCalendarsHidden({}, {"x"}));
    EXPECT_EQ(CalendarCardModel::tabFromRaw("today"), CalendarCardModel::Tab::today);
    // An unknown name falls back to the month tab.
    EXPECT_EQ(CalendarCardModel::tabFromRaw("year"), CalendarCardModel::Tab::month);
}

TEST(CalendarCardModelTest, RowTexts)
{
    CalendarEventSummary event = viewEvent("Call", on(6, 3, 9), on(6, 3, 10));
    EXPECT_EQ(CalendarCardModel::eventTimeText(event, viewCalendar),
        calendarShortTime(event.start, viewCalendar) + " – " + calendarShortTime(event.end, viewCalendar));
    // An end at the following midnight is not shown as a time, which leaves the start alone.
    event.end = on(6, 4, 0);
    EXPECT_EQ(CalendarCardModel::eventTimeText(event, viewCalendar), calendarShortTime(event.start, viewCalendar));
    event.meeting = zoomLink;
    event.url = zoomLink.url;
    EXPECT_FALSE(CalendarCardModel::eventWebLink(event)) << "its own meeting's address";
    event.url = QUrl(QStringLiteral("mailto:someone@example.com"));
    EXPECT_FALSE(CalendarCardModel::eventWebLink(event));
    // Only web addresses count, and the scheme is matched whatever its case.
    event.url = QUrl(QStringLiteral("HTTPS://example.com/agenda"));
    EXPECT_TRUE(CalendarCardModel::eventWebLink(event));
}

TEST(ReadableColorTest, DarkensUntilItReadsOnWhite)
{
    const QColor yellow(255, 230, 0);
    // With true as the second argument the colour comes back unchanged; with false it is darkened
    // until the contrast is enough.
    EXPECT_EQ(readableColor(yellow, true), yellow);
    const QColor light = readableColor(yellow, false);
    EXPECT_GE(contrastAgainstWhite(light), 4.5);
    // Dividing each channel by 0.95 undoes one darkening step. That colour must still fall short
    // of 4.5, which shows that darkening stops at the first step that is enough.
    EXPECT_LT(contrastAgainstWhite(QColor::fromRgbF(light.redF() / 0.95f, light.greenF() / 0.95f, light.blueF() / 0.95f)),
        4.5);
    // Black already has enough contrast; its half transparency has to survive the call.
    EXPECT_EQ(readableColor(QColor(0, 0, 0, 128), false).alpha(), 128);
}

} // namespace
} // namespace morvick
