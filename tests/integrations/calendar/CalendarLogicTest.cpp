/*
 * Checks the value-level calendar rules against fixed Berlin dates: event records and their
 * identifiers, meeting links, the save test for a draft, the countdown, the day agenda and
 * reminder texts and order. The tests build plain summaries with small helpers, hand them to the
 * function under test together with an explicit "now" and calendar, and compare the result.
 * Because the time is passed in, outcomes do not depend on when the tests run. Rules with many
 * edge cases are written as tables walked by one loop, with the row's name or address printed on
 * failure. One test goes further and opens links on a simulated desktop.
 */
#include "integrations/calendar/CalendarDayAgenda.h"
#include "integrations/calendar/CalendarEventDraft.h"
#include "integrations/calendar/CalendarFormatting.h"
#include "integrations/calendar/CalendarRecords.h"
#include "integrations/calendar/CalendarUpcoming.h"
#include "integrations/calendar/ReminderSummary.h"
#include "integrations/meetings/MeetingLink.h"
#include "foundation/Scheduler.h"
#include "platform/sim/SimDesktop.h"
#include "platform/SimPlatform.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimeZone>

namespace morvick {
namespace {

// Berlin: clocks go forward on 29 March 2026 and back on 25 October 2026.
const QTimeZone berlin("Europe/Berlin");
// Where a test needs to know where a day begins, it passes this calendar, so midnights are
// Berlin's and not those of the machine running the tests.
const CalendarSystem berlinCalendar{berlin, Qt::Monday};

// The year is fixed at 2026, and the arguments are wall-clock time in Berlin. Two calls on either
// side of a clock change are therefore not a multiple of 24 hours apart: 29 March 00:00 to 30
// March 00:00 is 23 hours.
QDateTime berlinAt(int month, int day, int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute, second), berlin);
}

// The identifier is built once from the title and the start. Two events with the same title and
// start share it, and changing the start afterwards leaves the old identifier in place.
CalendarEventSummary timedEvent(const QString& title, const QDateTime& start, const QDateTime& end)
{
    CalendarEventSummary event;
    event.id = title + CalendarEventSummary::startSecondsText(start);
    event.title = title;
    event.start = start;
    event.end = end;
    return event;
}

// --- Records ---

TEST(CalendarRecords, TintsComeFromSRGBWithoutAlphaAndFallBack)
{
    // A missing colour and an invalid one both give the same fallback tint, so callers need not
    // tell the two apart.
    EXPECT_EQ(CalendarTint::fromCalendarColor(std::nullopt), (CalendarTint{0.45, 0.5, 0.6}));
    EXPECT_EQ(CalendarTint::fromCalendarColor(QColor()), CalendarTint::fallback()) << "an invalid colour";
    EXPECT_EQ(CalendarTint::fromCalendarColor(QColor(255, 0, 0)), (CalendarTint{1, 0, 0}));
    // The alpha of 40 is dropped, not blended in: the tint is the same full red as for the opaque
    // colour above.
    EXPECT_EQ(CalendarTint::fromCalendarColor(QColor(255, 0, 0, 40)), (CalendarTint{1, 0, 0}));
    // Hue 0 at full saturation and value is pure red, so a colour stored as HSV must be converted
    // to RGB before its components are read.
    EXPECT_EQ(CalendarTint::fromCalendarColor(QColor::fromHsvF(0, 1, 1)), (CalendarTint{1, 0, 0}));
}

TEST(CalendarRecords, OccurrenceIdentifiersEndInTheStartSeconds)
{
    // 1,800,000,000,000 ms are 1,800,000,000 s. The text keeps one decimal even for whole seconds,
    // hence the ".0" in the expected identifiers.
    const QDateTime whole = QDateTime::fromMSecsSinceEpoch(1'800'000'000'000LL, QTimeZone::utc());
    EXPECT_EQ(CalendarEventSummary::occurrenceIdentifier(QStringLiteral("E1"), whole, QString()),
        QStringLiteral("E11800000000.0"));
    EXPECT_EQ(CalendarEventSummary::startSecondsText(whole.addMSecs(500)), QStringLiteral("1800000000.5"));
    // Times before 1970 keep their sign: minus 86,400,000 ms is one day before the epoch.
    EXPECT_EQ(CalendarEventSummary::startSecondsText(QDateTime::fromMSecsSinceEpoch(-86'400'000LL)),
        QStringLiteral("-86400.0"));
    // With no identifier of its own, the event takes the third argument as the base, and the start
    // seconds are still appended.
    EXPECT_EQ(CalendarEventSummary::occurrenceIdentifier(QString(), whole, QStringLiteral("BASE")),
        QStringLiteral("BASE1800000000.0"));
}

TEST(CalendarRecords, SummariesDifferInAnyField)
{
    CalendarEventSummary a = timedEvent(QStringLiteral("A"), berlinAt(5, 1, 9), berlinAt(5, 1, 10));
    CalendarEventSummary b = a;
    EXPECT_EQ(a, b);
    b.declined = true;
    EXPECT_NE(a, b);
    // Starting again from a undoes the declined flag, so the tint alone makes the next difference.
    b = a;
    b.tint.green = 0.51;
    EXPECT_NE(a, b);
}

// --- Meeting links ---

TEST(MeetingLinks, TheEventsOwnAddressWinsThenLocationThenNotes)
{
    const auto zoom = QUrl(QStringLiteral("https://acme.zoom.us/j/123"));
    // The location holds a valid Google Meet link too, so a Zoom result shows that the event's own
    // address is looked at first.
    auto link = MeetingLink::detect(zoom, QStringLiteral("https://meet.google.com/x"), QString());
    ASSERT_TRUE(link);
    EXPECT_EQ(link->displayName(), QStringLiteral("Zoom"));
    // Neither the event's address nor the link in the location is a meeting, so the search goes on
    // to the notes. An address that is no meeting must not end the search. The full stop closing
    // the sentence in the notes is not part of the link found.
    link = MeetingLink::detect(QUrl(QStringLiteral("https://example.com")),
        QStringLiteral("Room 4, https://example.org/x"), QStringLiteral("Call: https://meet.google.com/abc-def."));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->displayName(), QStringLiteral("Google Meet"));
    EXPECT_EQ(link->url, QUrl(QStringLiteral("https://meet.google.com/abc-def")));
    // A host has to match at a dot boundary. The first text merely begins with zoom.us and the
    // second host merely ends in those letters; neither belongs to the zoom.us domain.
    EXPECT_FALSE(MeetingLink::detect(std::nullopt, QStringLiteral("zoom.us.evil.example/j/1"), QString()));
    EXPECT_FALSE(MeetingLink::detect(std::nullopt, QStringLiteral("https://notzoom.us/j/1"), QString()));
}

TEST(MeetingLinks, EachServiceByHostAndPath)
{
    struct Case {
        const char* address;
        const char* service; // empty: not a meeting
    };
    // A known host is not enough: for several services the path decides as well. For example
    // zoom.us/j/123 is a meeting while zoom.us/pricing is not, and a Slack huddle counts while a
    // Slack archive does not. The zoommtg row shows that an address already in an application's
    // own scheme is not detected.
    const Case cases[] = {
        {"https://meet.google.com/abc-defg-hij", "Google Meet"},
        {"https://meet.google.com/", ""},
        {"https://acme.zoom.us/j/123?pwd=x", "Zoom"},
        {"https://zoomgov.com/wc/join/123", "Zoom"},
        {"https://zoom.us/pricing", ""},
        {"https://teams.microsoft.com/l/meetup-join/19%3ameeting/0", "Microsoft Teams"},
        {"https://teams.microsoft.com/meet/123", "Microsoft Teams"},
        {"https://teams.microsoft.com/l/chat/0", ""},
        {"https://teams.live.com/meet/9", "Microsoft Teams"},
        {"https://acme.webex.com/meet/x", "Webex"},
        {"https://facetime.apple.com/join#v=1", "FaceTime"},
        {"https://acme.slack.com/huddle/T1/C1", "Slack"},
        {"https://acme.slack.com/archives/C1", ""},
        {"https://meet.jit.si/Room", "Jitsi Meet"},
        {"https://whereby.com/room", "Whereby"},
        {"https://meet.goto.com/123", "GoTo Meeting"},
        {"https://gotomeet.me/name", "GoTo Meeting"},
        {"https://global.gotomeeting.com/join/123", "GoTo Meeting"},
        {"https://chime.aws/123", "Amazon Chime"},
        {"https://join.skype.com/abc", "Skype"},
        {"https://discord.gg/abc", "Discord"},
        {"https://discord.com/channels/1/2", "Discord"},
        {"https://discord.com/app", ""},
        {"zoommtg://zoom.us/join?confno=1", ""},
        // One redirect wrapper comes off; a second stays.
        {"https://eur01.safelinks.protection.outlook.com/?url=https%3A%2F%2Fteams.microsoft.com%2Fl%2Fmeetup-join%2F1&data=0",
            "Microsoft Teams"},
        {"https://www.google.com/url?q=https://meet.google.com/abc&sa=D", "Google Meet"},
        {"https://www.google.com/URL?q=https://meet.google.com/abc", ""},
        {"https://www.google.com/url?q=https%3A%2F%2Fwww.google.com%2Furl%3Fq%3Dhttps%3A%2F%2Fmeet.google.com%2Fabc", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // The address goes in as the event's own, with location and notes empty, so the text
        // search plays no part in these rows.
        const auto link = MeetingLink::detect(QUrl(QString::fromLatin1(c.address)), QString(), QString());
        // No link becomes an empty name, which equals the empty service text of the rows that
        // expect no meeting.
        EXPECT_EQ(link ? link->displayName() : QString(), QString::fromLatin1(c.service));
    }
    // Links in text: bare hosts count, short texts and texts without a hint are not searched.
    auto link = MeetingLink::detect(std::nullopt, QStringLiteral("Dial in at zoom.us/j/555 please"), QString());
    ASSERT_TRUE(link);
    // A host written without a scheme comes back with http, not https.
    EXPECT_EQ(link->url, QUrl(QStringLiteral("http://zoom.us/j/555")));
    EXPECT_FALSE(MeetingLink::detect(std::nullopt, QStringLiteral("chime.aws"), QString()));
    link = MeetingLink::detect(std::nullopt, QString(),
        QStringLiteral("Agenda https://example.com/a then https://teams.live.com/meet/1 and https://meet.google.com/x"));
    ASSERT_TRUE(link);
    // Of the two meeting links in the notes, the earlier one wins; the ordinary link before them
    // is passed over.
    EXPECT_EQ(link->displayName(), "Microsoft Teams");
}

TEST(MeetingLinks, TheServicesOwnApplicationWhenOneIsSet)
{
    struct Case {
        const char* web;
        const char* service;
        const char* native; // empty: none
    };
    // For Zoom, the number after /j/ becomes confno, and pwd and tk are carried over while x is
    // dropped. A personal room has no number to pass, so it has no native address. For Teams, the
    // host goes and the path and query stay; the lower-case %3a is expected back as %3A.
    const Case cases[] = {
        {"https://acme.zoom.us/j/123?x=1&pwd=abc&tk=t", "zoom", "zoommtg://acme.zoom.us/join?action=join&confno=123&pwd=abc&tk=t"},
        {"https://zoom.us/my/room", "zoom", ""},
        {"https://teams.microsoft.com/l/meetup-join/19%3ameeting?context=1", "teams",
            "msteams:/l/meetup-join/19%3Ameeting?context=1"},
        {"https://teams.live.com/meet/9", "teams", "msteams:/meet/9"},
        {"https://meet.google.com/abc", "meet", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.web);
        // The service text is unwrapped without a check, so each row must use a raw value that
        // serviceFromRawValue knows; an unknown one would dereference an empty optional.
        const auto native
            = MeetingLink::nativeURL({*MeetingLink::serviceFromRawValue(QString::fromLatin1(c.service)),
                                      QUrl(QString::fromLatin1(c.web))});
        EXPECT_EQ(native ? native->toString(QUrl::FullyEncoded) : QString(), QString::fromLatin1(c.native));
    }

    SimPlatform platform;
    SimDesktop& desktop = platform.desktop();
    const MeetingLink zoom{MeetingLink::Service::zoom, QUrl(QStringLiteral("https://zoom.us/j/42"))};
    EXPECT_FALSE(MeetingLink::open(zoom, platform.workspace())) << "nothing opens web addresses";
    SimInstalledApplication browser{QStringLiteral("org.example.Browser"), QStringLiteral("Browser")};
    browser.urlSchemes = {QStringLiteral("https")};
    desktop.addApplication(browser);
    // Only the browser is installed and nothing handles zoommtg, so opening falls back to the web
    // address and still succeeds.
    EXPECT_TRUE(MeetingLink::open(zoom, platform.workspace()));
    SimInstalledApplication client{QStringLiteral("org.example.Zoom"), QStringLiteral("Zoom")};
    client.urlSchemes = {QStringLiteral("zoommtg")};
    desktop.addApplication(client);
    EXPECT_TRUE(MeetingLink::open(zoom, platform.workspace()));
    // Moves the simulated clock on and lets queued Qt events run before the list of opened
    // addresses is read.
    platform.manualScheduler().advance(0.1);
    QCoreApplication::processEvents();
    ASSERT_FALSE(desktop.openedURLs().isEmpty());
    // The browser's opening came earlier, so the last entry is the one that belongs to the second
    // successful call.
    EXPECT_EQ(desktop.openedURLs().back().urls.front().scheme(), "zoommtg") << "the meeting's own application";
}

// --- Draft ---

TEST(CalendarEventDraftTest, TheSaveTest)
{
    // A draft that can be saved as it stands. Each row below changes this base, so a refusal can
    // be put down to that row's change.
    CalendarEventDraft base;
    base.title = QStringLiteral("Plan");
    base.start = berlinAt(5, 4, 10);
    base.end = berlinAt(5, 4, 11);
    base.calendarID = QStringLiteral("home");
    struct Case {
        const char* name;
        std::function<void(CalendarEventDraft&)> change;
        bool savable;
    };
    // The title is trimmed before it is counted: two spaces, 1000 letters and a newline still
    // pass. The limit of 1000 counts characters as a reader sees them, since the emoji is four
    // UTF-16 units and 1000 of them make 4000. A timed end must be later than the start, while an
    // all-day draft compares days: 09:00 after a 10:00 start on the same day is accepted. A
    // calendar identifier of spaces counts as set, a link of spaces as no link, and any other link
    // needs a scheme.
    const QList<Case> cases = {
        {"valid", [](CalendarEventDraft&) {}, true},
        {"blank title", [](CalendarEventDraft& d) { d.title = QStringLiteral(" \n\t "); }, false},
        {"1000 characters", [](CalendarEventDraft& d) { d.title = QStringLiteral("  ") + QString(1000, 'x') + "\n"; }, true},
        {"1001 characters", [](CalendarEventDraft& d) { d.title = QString(1001, 'x'); }, false},
        {"1000 emoji", [](CalendarEventDraft& d) { d.title = QString::fromUtf8("👍🏽").repeated(1000); }, true},
        {"end equals start", [](CalendarEventDraft& d) { d.end = d.start; }, false},
        {"one second later", [](CalendarEventDraft& d) { d.end = d.start.addSecs(1); }, true},
        {"all day, end earlier that day", [](CalendarEventDraft& d) { d.allDay = true; d.end = d.start.addSecs(-3600); }, true},
        {"all day, end the day before", [](CalendarEventDraft& d) { d.allDay = true; d.end = d.start.addDays(-1); }, false},
        {"no calendar", [](CalendarEventDraft& d) { d.calendarID.clear(); }, false},
        {"calendar of spaces", [](CalendarEventDraft& d) { d.calendarID = QStringLiteral("  "); }, true},
        {"link of spaces", [](CalendarEventDraft& d) { d.link = QStringLiteral("   "); }, true},
        {"custom scheme", [](CalendarEventDraft& d) { d.link = QStringLiteral("x-custom:thing"); }, true},
        {"no scheme", [](CalendarEventDraft& d) { d.link = QStringLiteral("example.com/path"); }, false},
    };
    for (const Case& c : cases) {
        // A fresh copy for each row keeps one row's change from reaching the next.
        CalendarEventDraft draft = base;
        c.change(draft);
        EXPECT_EQ(draft.canSave(berlinCalendar), c.savable) << c.name;
    }
}

TEST(CalendarEventDraftTest, AllDayDraftsCoverWholeDaysAcrossOffsetChanges)
{
    CalendarEventDraft draft;
    draft.allDay = true;
    // Monday 15:00 to Wednesday 09:00, over the change to summer time.
    draft.start = berlinAt(3, 28, 15);
    draft.end = berlinAt(3, 30, 9);
    // The start moves back to the midnight of its day, and the end moves on to the midnight after
    // its day. An end of 30 March 09:00 thus becomes 31 March 00:00, which is the first moment no
    // longer covered.
    auto [start, end] = draft.eventInterval(berlinCalendar);
    EXPECT_EQ(start, berlinAt(3, 28, 0));
    EXPECT_EQ(end, berlinAt(3, 31, 0));
    // 3 × 86,400 − 3,600 = 255,600 seconds, or 71 hours. Code that added three times 24 hours to
    // the first midnight would end at 01:00.
    EXPECT_EQ(start.secsTo(end), 3 * 86400 - 3600) << "midnight to midnight, not 72 hours";
    // An end earlier on the same day is that single day.
    draft.end = berlinAt(3, 28, 8);
    std::tie(start, end) = draft.eventInterval(berlinCalendar);
    EXPECT_EQ(start, berlinAt(3, 28, 0));
    EXPECT_EQ(end, berlinAt(3, 29, 0));
    // A timed draft keeps its times to the second.
    draft.allDay = false;
    draft.start = berlinAt(3, 28, 15, 0, 7);
    EXPECT_EQ(draft.eventInterval(berlinCalendar).first, berlinAt(3, 28, 15, 0, 7));
}

// --- Countdown ---

struct CountdownCase {
    const char* name;
    QList<CalendarEventSummary> events;
    // In seconds, as the event offsets are.
    double lead;
    // Left empty, the row expects no countdown at all and the fields after it are not read.
    std::optional<CalendarUpcoming::Phase> phase = std::nullopt;
    QString title = {};
    // Zero means that the row does not check the minutes.
    qint64 minutes = 0;
    // Zero means that the row does not check the fraction.
    double fraction = 0;
};

TEST(CalendarUpcomingTest, PhasesAndValues)
{
    const QDateTime now = berlinAt(6, 1, 10);
    // Goes through milliseconds so that offsets such as 0.5 or -0.25 seconds survive.
    auto at = [&](double seconds) { return now.addMSecs(qint64(seconds * 1000)); };
    auto ev = [&](const char* title, double start, double end) {
        return timedEvent(QString::fromLatin1(title), at(start), at(end));
    };
    // Spans now, so only its all-day flag keeps it from counting as the running event.
    CalendarEventSummary allDay = ev("all day", -3600, 3600);
    allDay.allDay = true;
    // Starts in 60 seconds, well inside the lead of its row, so only the declined flag keeps it
    // out.
    CalendarEventSummary declined = ev("declined", 60, 600);
    declined.declined = true;
    // A running event qualifies up to 10,800 s in length: -60 to 10,740 fits exactly, -61 is one
    // too many. An upcoming event shows within the lead or within 300 s, whichever is longer, and
    // from 300 s on it replaces a running one. Minutes round up, so 61 s gives 2. The fraction is
    // time left over the lead, or over the event's length when running, and stops at 1: 200 s with
    // a lead of 60 gives 1.0. The "blink" row lasts 0.75 s, but its 0.5 s left is divided by 1.
    const QList<CountdownCase> cases = {
        {"lead 0 shows nothing", {ev("running", -60, 600)}, 0, std::nullopt},
        {"negative lead", {ev("running", -60, 600)}, -5, std::nullopt},
        {"all-day and declined never", {allDay, declined}, 3600, std::nullopt},
        {"ended at now", {ev("ended", -600, 0)}, 3600, std::nullopt},
        {"starting now is current", {ev("now", 0, 600)}, 3600, CalendarUpcoming::Phase::now, "now", 10, 1.0},
        {"3 hours can be current", {ev("long", -60, 10740)}, 3600, CalendarUpcoming::Phase::now, "long", 179},
        {"over 3 hours cannot", {ev("longer", -61, 10740)}, 3600, std::nullopt},
        {"next in 300 s takes over", {ev("running", -60, 600), ev("next", 300, 900)}, 86400,
            CalendarUpcoming::Phase::soon, "next", 5, 300.0 / 86400},
        {"next in 301 s does not", {ev("running", -60, 600), ev("next", 301, 900)}, 86400,
            CalendarUpcoming::Phase::now, "running", 10},
        {"at the lead", {ev("next", 3600, 4000)}, 3600, CalendarUpcoming::Phase::soon, "next", 60, 1.0},
        {"past the lead", {ev("next", 3601, 4000)}, 3600, std::nullopt},
        {"short lead, within 300 s", {ev("next", 200, 900)}, 60, CalendarUpcoming::Phase::soon, "next", 4, 1.0},
        {"61 s rounds up", {ev("next", 61, 900)}, 3600, CalendarUpcoming::Phase::soon, "next", 2},
        {"60 s", {ev("next", 60, 900)}, 3600, CalendarUpcoming::Phase::soon, "next", 1},
        {"half a second", {ev("next", 0.5, 900)}, 3600, CalendarUpcoming::Phase::soon, "next", 1},
        {"ties go to the first", {ev("first", 120, 900), ev("second", 120, 900)}, 3600,
            CalendarUpcoming::Phase::soon, "first", 2},
        {"running ties too", {ev("first", -120, 900), ev("second", -120, 900)}, 3600,
            CalendarUpcoming::Phase::now, "first", 15},
        {"sub-second event divides by one", {ev("blink", -0.25, 0.5)}, 3600, CalendarUpcoming::Phase::now,
            "blink", 1, 0.5},
    };
    for (const CountdownCase& c : cases) {
        const auto upcoming = CalendarUpcoming::make(c.events, now, c.lead);
        // Must be an ASSERT: past this point both optionals are dereferenced, which is only valid
        // when they agree and hold a value.
        ASSERT_EQ(upcoming.has_value(), c.phase.has_value()) << c.name;
        if (!upcoming)
            continue;
        EXPECT_EQ(upcoming->phase, *c.phase) << c.name;
        EXPECT_EQ(upcoming->event.title, c.title) << c.name;
        if (c.minutes) {
            EXPECT_EQ(upcoming->minutes, c.minutes) << c.name;
        }
        if (c.fraction > 0) {
            EXPECT_DOUBLE_EQ(upcoming->remainingFraction, c.fraction) << c.name;
        }
    }
    const auto shortLead = CalendarUpcoming::make({ev("next", 200, 900)}, now, 60);
    // The window opens one lead before the start, 200 − 60 = 140 s from now. The event is already
    // shown although its window has not opened, because it is within the 300 s.
    EXPECT_EQ(shortLead->windowStart, at(140));
    EXPECT_EQ(shortLead->target, at(200));
}

TEST(CalendarUpcomingTest, JoinButtonAndCountdownText)
{
    const QDateTime now = berlinAt(6, 1, 10);
    CalendarEventSummary meeting = timedEvent(QStringLiteral("Call"), now.addSecs(600), now.addSecs(1800));
    meeting.meeting = MeetingLink{MeetingLink::Service::zoom, QUrl(QStringLiteral("https://zoom.us/j/1"))};
    EXPECT_TRUE(CalendarUpcoming::make({meeting}, now, 3600)->showsJoinButton()) << "10 minutes";
    // 601 seconds round up to 11 minutes, so the limit of ten minutes is passed by a single
    // second.
    meeting.start = now.addSecs(601);
    EXPECT_FALSE(CalendarUpcoming::make({meeting}, now, 3600)->showsJoinButton()) << "11 minutes";
    meeting.start = now.addSecs(-60);
    EXPECT_TRUE(CalendarUpcoming::make({meeting}, now, 3600)->showsJoinButton()) << "running";
    meeting.meeting.reset();
    EXPECT_FALSE(CalendarUpcoming::make({meeting}, now, 3600)->showsJoinButton()) << "no link";

    // The text never reads zero: 0 minutes is shown as 1. From 60 on it splits into hours and
    // minutes, 125 = 2 × 60 + 5, and a remainder of zero is left out.
    const QList<std::pair<qint64, QString>> texts = {{0, "in 1 min"}, {1, "in 1 min"}, {59, "in 59 min"},
        {60, "in 1 h"}, {61, "in 1 h 1 min"}, {125, "in 2 h 5 min"}, {120, "in 2 h"}};
    for (const auto& [minutes, text] : texts)
        EXPECT_EQ(CalendarUpcoming::countdownText(minutes), text) << minutes;
}

// --- Day agenda ---

ReminderSummary reminder(const QString& title, std::optional<QDateTime> due)
{
    ReminderSummary summary;
    // The title doubles as the identifier, so two reminders with the same title need one of them
    // changed when a test must tell them apart.
    summary.id = title;
    summary.title = title;
    summary.due = std::move(due);
    return summary;
}

// Reduces rows to identifiers so that a comparison checks content and order together. The "event:"
// and "reminder:" prefixes keep the two kinds apart even when their titles are equal.
QStringList ids(const QList<CalendarAgendaItem>& items)
{
    QStringList result;
    for (const CalendarAgendaItem& item : items)
        result.append(item.id());
    return result;
}

TEST(CalendarDayAgendaTest, DayBoundariesAcrossMidnight)
{
    const QDateTime day = berlinAt(6, 2, 12);
    const QDateTime now = berlinAt(6, 2, 12);
    // An event belongs to a day when it overlaps it, with both ends of the comparison exclusive at
    // midnight. 23:00 to 01:00 reaches into 2 June; one that ends at 00:00 on 2 June or starts at
    // 00:00 on 3 June does not.
    const QList<CalendarEventSummary> events = {
        timedEvent(QStringLiteral("overnight"), berlinAt(6, 1, 23), berlinAt(6, 2, 1)),
        timedEvent(QStringLiteral("ends at midnight"), berlinAt(6, 1, 22), berlinAt(6, 2, 0)),
        timedEvent(QStringLiteral("next midnight"), berlinAt(6, 3, 0), berlinAt(6, 3, 1)),
    };
    // A reminder due exactly at midnight becomes an all-day row, one second later it is a timeline
    // row. An undated one appears in none of the lists, and those from earlier days are overdue,
    // oldest first.
    const QList<ReminderSummary> reminders = {
        reminder(QStringLiteral("midnight"), berlinAt(6, 2, 0)),
        reminder(QStringLiteral("a second later"), berlinAt(6, 2, 0, 0, 1)),
        reminder(QStringLiteral("tomorrow"), berlinAt(6, 3, 0)),
        reminder(QStringLiteral("undated"), std::nullopt),
        reminder(QStringLiteral("yesterday"), berlinAt(6, 1, 18)),
        reminder(QStringLiteral("older"), berlinAt(5, 30, 18)),
    };
    const CalendarDayAgenda agenda = buildAgenda(events, reminders, day, now, berlinCalendar);
    EXPECT_EQ(ids(agenda.timeline),
        (QStringList{"event:" + events[0].id, "reminder:a second later"}));
    EXPECT_EQ(ids(agenda.allDay), QStringList{"reminder:midnight"});
    ASSERT_EQ(agenda.overdue.size(), 2);
    EXPECT_EQ(agenda.overdue[0].title, "older");
    EXPECT_EQ(agenda.overdue[1].title, "yesterday");
    // Another day: no overdue, now at 0.
    const CalendarDayAgenda other = buildAgenda(events, reminders, berlinAt(6, 5, 9), now, berlinCalendar);
    EXPECT_TRUE(other.overdue.isEmpty());
    EXPECT_EQ(other.nowIndex, 0);
    // With nothing to show, the result equals a default agenda, so that value can stand for an
    // empty day.
    EXPECT_EQ(buildAgenda({}, {}, day, now, berlinCalendar), CalendarDayAgenda{});
}

TEST(CalendarDayAgendaTest, DaylightSavingDayIsTwentyThreeHours)
{
    // 29 March has no 02:00-03:00; an event at 23:30 belongs to it, one at the next midnight does not.
    const QList<CalendarEventSummary> events = {
        timedEvent(QStringLiteral("late"), berlinAt(3, 29, 23, 30), berlinAt(3, 29, 23, 45)),
        timedEvent(QStringLiteral("next day"), berlinAt(3, 30, 0), berlinAt(3, 30, 1)),
    };
    // The day has to end at Berlin's next midnight, 23 hours after it began. Counting 24 hours
    // would reach 01:00 on 30 March and wrongly take in the event at 00:00.
    const CalendarDayAgenda agenda = buildAgenda(events, {}, berlinAt(3, 29, 12), berlinAt(3, 29, 12), berlinCalendar);
    EXPECT_EQ(ids(agenda.timeline), QStringList{"event:" + events[0].id});
}

TEST(CalendarDayAgendaTest, OrdersAllDayTimelineAndNow)
{
    // Starts a day before the other all-day event and still comes after it in the result, since
    // these rows are ordered by title and not by start.
    CalendarEventSummary lowerA = timedEvent(QStringLiteral("alpha"), berlinAt(6, 1, 0), berlinAt(6, 4, 0));
    lowerA.allDay = true;
    CalendarEventSummary upperZ = timedEvent(QStringLiteral("Zulu"), berlinAt(6, 2, 0), berlinAt(6, 3, 0));
    upperZ.allDay = true;
    const CalendarEventSummary morning = timedEvent(QStringLiteral("Same"), berlinAt(6, 2, 8), berlinAt(6, 2, 9));
    const QList<ReminderSummary> reminders = {
        reminder(QStringLiteral("Same"), berlinAt(6, 2, 8)),
        reminder(QStringLiteral("Aardvark"), berlinAt(6, 2, 8)),
        reminder(QStringLiteral("Due"), berlinAt(6, 2, 10)),
        reminder(QStringLiteral("AllDay"), berlinAt(6, 2, 0)),
    };
    // Only now varies between calls, so any change in nowIndex comes from the time alone.
    auto agendaAt = [&](const QDateTime& now) {
        return buildAgenda({lowerA, upperZ, morning}, reminders, berlinAt(6, 2, 12), now, berlinCalendar);
    };
    const CalendarDayAgenda agenda = agendaAt(berlinAt(6, 2, 9));
    EXPECT_EQ(ids(agenda.allDay), (QStringList{"event:" + upperZ.id, "event:" + lowerA.id, "reminder:AllDay"}))
        << "events before reminders; uppercase Z before lowercase a";
    // Timeline rows go by time, then by title, which puts Aardvark first among the three at 08:00.
    // With time and title both equal, the event comes before the reminder.
    EXPECT_EQ(ids(agenda.timeline),
        (QStringList{"reminder:Aardvark", "event:" + morning.id, "reminder:Same", "reminder:Due"}));
    // nowIndex is the number of rows already past, which is also where the now mark belongs. At
    // 09:00 the three rows from 08:00 are past; Due joins them one second after 10:00.
    EXPECT_EQ(agenda.nowIndex, 3) << "the event ends at now: past; reminders due 08:00 past";
    EXPECT_EQ(agendaAt(berlinAt(6, 2, 10)).nowIndex, 3) << "a reminder due now is not past";
    EXPECT_EQ(agendaAt(berlinAt(6, 2, 10, 0, 1)).nowIndex, 4);
    // A multi-day all-day event is an all-day row on each of its days.
    EXPECT_EQ(ids(buildAgenda({lowerA}, {}, berlinAt(6, 3, 12), berlinAt(6, 2, 9), berlinCalendar).allDay),
        QStringList{"event:" + lowerA.id});
}

// --- Reminders ---

TEST(ReminderSummaryTest, DueTexts)
{
    const QDateTime now = berlinAt(6, 2, 23, 30);
    ReminderSummary item = reminder(QStringLiteral("r"), berlinAt(6, 2, 17, 5));
    item.listName = QStringLiteral("Errands");
    // The expected text comes from the same formatter the code under test is held to, so the check
    // does not depend on how the machine's locale writes times.
    EXPECT_EQ(item.dueText(now, berlinCalendar), calendarTimeOfDay(QTime(17, 5)));
    // Only 40 minutes after now, but on the next calendar day: the wording goes by date, not by
    // the time left.
    item.due = berlinAt(6, 3, 0, 10);
    EXPECT_EQ(item.dueText(now, berlinCalendar), "Tomorrow");
    // Due today with no time: today, not midnight, and not overdue until the day is over.
    item.due = berlinAt(6, 2, 0, 0);
    // The due value stays at midnight; this flag alone decides whether that midnight is read as a
    // time or as the whole day.
    item.dueIsDay = true;
    EXPECT_EQ(item.dueText(now, berlinCalendar), "Today");
    EXPECT_FALSE(item.isOverdue(now, berlinCalendar));
    EXPECT_TRUE(item.isOverdue(berlinAt(6, 3, 0, 1), berlinCalendar));
    item.dueIsDay = false;
    EXPECT_EQ(item.dueText(now, berlinCalendar), calendarTimeOfDay(QTime(0, 0)));
    // The same midnight read as a time has passed 23 and a half hours ago, so the reminder is
    // overdue.
    EXPECT_TRUE(item.isOverdue(now, berlinCalendar));
    item.due = berlinAt(6, 4, 9);
    // Looks only for the day number and the missing year, because the order and the month's name
    // depend on the locale.
    EXPECT_TRUE(item.dueText(now, berlinCalendar).contains(QLatin1String("4"))) << item.dueText(now, berlinCalendar).toStdString();
    EXPECT_FALSE(item.dueText(now, berlinCalendar).contains(QLatin1String("2026")));
    item.due.reset();
    // Without a due date the list's name fills the place, and with no list name either the text is
    // empty.
    EXPECT_EQ(item.dueText(now, berlinCalendar), "Errands");
    item.listName.clear();
    EXPECT_EQ(item.dueText(now, berlinCalendar), QString());
}

TEST(ReminderSummaryTest, LaterDaysReadAsTheLocaleWritesDayAndMonth)
{
    // A one-digit day shows whether the format pads it with a zero, which none of the expected
    // texts does.
    const QDate date(2026, 12, 4);
    const struct {
        const char* locale;
        const char* text;
    } cases[] = {
        {"en_US", "Dec 4"},
        {"en_GB", "4 Dec"},
        {"de_DE", "4. Dez."},
        {"fr_FR", "4 déc."},
        {"es_ES", "4 de dic"},
        {"pt_BR", "4 de dez."},
        {"ja_JP", "12月4日"},
        {"ko_KR", "12월 4일"},
        {"hu_HU", "dec. 4."},
    };
    for (const auto& c : cases) {
        const QLocale locale{QString::fromLatin1(c.locale)};
        // The expected texts hold accents and East Asian characters, so they are read as UTF-8,
        // while the plain locale names above need only Latin-1.
        EXPECT_EQ(locale.toString(date, ReminderSummary::dayAndMonthFormat(locale)), QString::fromUtf8(c.text))
            << c.locale << " " << ReminderSummary::dayAndMonthFormat(locale).toStdString();
    }
}

TEST(ReminderSummaryTest, OrderIsStable)
{
    ReminderSummary b1 = reminder(QStringLiteral("b"), berlinAt(6, 2, 9));
    ReminderSummary a = reminder(QStringLiteral("a"), berlinAt(6, 2, 9));
    ReminderSummary b2 = reminder(QStringLiteral("b"), berlinAt(6, 2, 9));
    // Otherwise equal to b1; its own identifier is what lets the result show which of the two came
    // first.
    b2.id = QStringLiteral("b2");
    ReminderSummary early = reminder(QStringLiteral("z"), berlinAt(6, 1, 9));
    ReminderSummary undatedOld = reminder(QStringLiteral("old"), std::nullopt);
    undatedOld.created = berlinAt(1, 1, 0);
    ReminderSummary undatedNone = reminder(QStringLiteral("none"), std::nullopt);
    QList<ReminderSummary> list = {undatedOld, b1, undatedNone, a, b2, early};
    ReminderSummary::sort(list);
    QStringList order;
    for (const ReminderSummary& item : list)
        order.append(item.id);
    // Dated reminders come first by due time, then by title: z is due a day earlier and leads
    // despite its name, and a precedes b at the same time. The undated ones go last.
    EXPECT_EQ(order, (QStringList{"z", "a", "b", "b2", "none", "old"}));
}

} // namespace
} // namespace morvick
