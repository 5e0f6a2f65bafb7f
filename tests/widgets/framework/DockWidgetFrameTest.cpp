/*
 * Checks the rules behind a dock widget's frame and its card, without putting a widget on screen.
 * The first tests cover timing: a schedule lists the wall-clock times at which a widget redraws,
 * and the timeline ticks at them on a manual scheduler. Then come the shapes of the shimmer and
 * the glass, and the choices made for each widget kind, such as compact face, progress fill, card
 * layout and menu. The calendar tests at the end check the month grid and the chip's text with
 * fixed dates, weekdays and locales, so the machine's settings play no part.
 */
#include "widgets/framework/DockWidgetFrame.h"

#include "foundation/Clock.h"
#include "model/DockItemConfiguration.h"
#include "widgets/framework/DockApplicationCardModel.h"
#include "widgets/framework/DockCardCalendar.h"
#include "widgets/framework/DockTimelineSchedule.h"
#include "widgets/framework/DockWidgetGlass.h"
#include "widgets/framework/IndeterminateShimmer.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace morvick;

TEST(DockTimelineSchedule, EntriesFallOnLocalWallClockMultiples)
{
    const QTimeZone utc = QTimeZone::utc();
    // Zones that are not whole hours from UTC tell local alignment from UTC alignment, which look
    // the same in the other zones.
    const QTimeZone india("Asia/Kolkata"); // +5:30
    const QTimeZone nepal("Asia/Kathmandu"); // +5:45
    struct Case {
        const char* name;
        DockTimelineSchedule schedule;
        QTimeZone zone;
        QDateTime start;
        QStringList expected; // local times
    };
    auto at = [](const QTimeZone& zone, int h, int m, int s, int ms = 0) {
        return QDateTime(QDate(2025, 3, 14), QTime(h, m, s, ms), zone);
    };
    // A schedule is an interval in seconds and whether it is active. The first entry is the start
    // itself, the others are local multiples of the interval. In the Nepal row 10:15:42 is
    // 04:30:42 UTC; the next full UTC hour would be 10:45 local time, but 11:00 is wanted.
    // Intervals below a second count from the start, so 42.3 is followed by 42.8.
    const Case cases[] = {
        { "a minute, whole-hour zone", { 60, true }, utc, at(utc, 10, 15, 42),
            { "10:15:42.000", "10:16:00.000", "10:17:00.000", "10:18:00.000" } },
        { "a minute, half-hour zone", { 60, true }, india, at(india, 10, 15, 42),
            { "10:15:42.000", "10:16:00.000", "10:17:00.000", "10:18:00.000" } },
        { "an hour, quarter-hour zone", { 3600, true }, nepal, at(nepal, 10, 15, 42),
            { "10:15:42.000", "11:00:00.000", "12:00:00.000", "13:00:00.000" } },
        { "a second", { 1, true }, india, at(india, 10, 15, 42, 300),
            { "10:15:42.300", "10:15:43.000", "10:15:44.000", "10:15:45.000" } },
        { "on a boundary the next one", { 60, true }, utc, at(utc, 10, 16, 0),
            { "10:16:00.000", "10:17:00.000", "10:18:00.000", "10:19:00.000" } },
        { "half a second: from the start, no alignment", { 0.5, true }, utc, at(utc, 10, 15, 42, 300),
            { "10:15:42.300", "10:15:42.800", "10:15:43.300", "10:15:43.800" } },
        { "inactive: the start alone", { 60, false }, utc, at(utc, 10, 15, 42), { "10:15:42.000" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList local;
        // At most four entries are asked for; the inactive schedule gives one. Milliseconds are
        // printed so that a small drift off the boundary would show.
        for (const QDateTime& entry : c.schedule.entries(c.start, 4, c.zone))
            local << entry.toTimeZone(c.zone).time().toString(QStringLiteral("hh:mm:ss.zzz"));
        EXPECT_EQ(local, c.expected);
    }
}

TEST(DockTimeline, TicksAtTheNextBoundaryOnlyWhileStarted)
{
    ManualScheduler scheduler;
    // 10:15:42 UTC, in the scheduler's wall clock.
    const QDateTime start(QDate(2025, 3, 14), QTime(10, 15, 42), QTimeZone::utc());
    // The boundaries come from the wall clock, so it is set before the timeline starts. At exactly
    // 10:15:42 the next whole second is a full second away, which is why half a second brings no
    // tick.
    scheduler.manualClock().setUnixSeconds(double(start.toSecsSinceEpoch()));
    DockTimeline timeline(scheduler);
    int ticks = 0;
    timeline.tick = [&ticks] { ++ticks; };
    timeline.start(DockTimelineSchedule { 1, true });
    scheduler.advance(0.5);
    EXPECT_EQ(ticks, 0);
    scheduler.advance(0.5);
    EXPECT_EQ(ticks, 1);
    // One advance of 3 s brings three ticks, so the timeline arranges the next tick after each
    // one.
    scheduler.advance(3);
    EXPECT_EQ(ticks, 4);
    // The tick that was already due next has to go as well, or the long advance below would still
    // count it.
    timeline.stop();
    scheduler.advance(10);
    EXPECT_EQ(ticks, 4);
    // An inactive schedule has no entry after its start, so there is nothing to wait for and the
    // timeline does not count as running.
    timeline.start(DockTimelineSchedule { 60, false });
    scheduler.advance(120);
    EXPECT_EQ(ticks, 4) << "an inactive schedule never ticks";
    EXPECT_FALSE(timeline.isRunning());
}

TEST(IndeterminateShimmer, TheBandSweepsFromOffTheLeftToOffTheRightInTwoSeconds)
{
    const IndeterminateShimmer sweep;
    const QRectF bounds(0, 0, 100, 20);
    // The band is 60% of the width, and its centre runs from -30 to 130 in 2 s. At 1 s it has
    // covered 80 of 160 points, which puts the centre at 50 and the left edge at 50 - 30 = 20.
    EXPECT_EQ(sweep.band(bounds, 0), QRectF(-60, 0, 60, 20)) << "centre at -30";
    EXPECT_EQ(sweep.band(bounds, 1), QRectF(20, 0, 60, 20)) << "centre at 50 halfway";
    EXPECT_NEAR(sweep.bandCentre(100, 1.999999), 130, 1e-3);
    // At exactly 2 s the sweep begins anew at -30; just before, it was at the far end, so the jump
    // happens while the band is out of sight.
    EXPECT_DOUBLE_EQ(sweep.bandCentre(100, 2), -30) << "again and again";
    IndeterminateShimmer resting;
    // Without animation the time is ignored: at 0.7 s a moving band would have its centre at 26
    // and not at 50.
    resting.animates = false;
    EXPECT_EQ(resting.band(bounds, 0.7), QRectF(20, 0, 60, 20)) << "a static band in the middle";
    EXPECT_TRUE(sweep.band(QRectF(0, 0, 0, 20), 1).isEmpty()) << "nothing without a width";
}

TEST(DockWidgetGlass, CornersFollowTheBoxAndTheCapsule)
{
    // The radius shrinks with the box: a height of 30 against a reference of 60 gives 16 × 30 / 60
    // = 8. A reference of 0 cannot be divided by and leaves the radius at 16. In the last case the
    // capsule ignores both numbers and takes half the height of 20.
    EXPECT_DOUBLE_EQ(DockWidgetGlass::cornerRadius(QRectF(0, 0, 100, 30), 16, 60, false), 8);
    EXPECT_DOUBLE_EQ(DockWidgetGlass::cornerRadius(QRectF(0, 0, 100, 30), 16, 0, false), 16);
    EXPECT_DOUBLE_EQ(DockWidgetGlass::cornerRadius(QRectF(0, 0, 100, 90), 16, 60, false), 16)
        << "never larger";
    EXPECT_DOUBLE_EQ(DockWidgetGlass::cornerRadius(QRectF(0, 0, 40, 20), 16, 60, true), 10);
}

TEST(DockWidgetFrame, WhatTheFrameDoesByKindAndEdge)
{
    using Frame = DockWidgetFrame::ProgressFill;
    using Face = DockWidgetFrame::CompactFace;
    // The compact form needs a side edge and a body outside a card. The second argument says that
    // the body is in a card, where there is room for the wide form.
    EXPECT_TRUE(DockWidgetFrame::isCompact(DockPosition::left, false));
    EXPECT_TRUE(DockWidgetFrame::isCompact(DockPosition::right, false));
    EXPECT_FALSE(DockWidgetFrame::isCompact(DockPosition::left, true)) << "the wide body inside a card";
    EXPECT_FALSE(DockWidgetFrame::isCompact(DockPosition::bottom, false));
    // The two volume kinds share one identity but the two music kinds do not, so a compact kind
    // cannot be assumed to stand for its wide one.
    EXPECT_EQ(DockWidgetFrame::identity(DockWidgetKind::volumeCompact),
        DockWidgetFrame::identity(DockWidgetKind::volume));
    EXPECT_NE(DockWidgetFrame::identity(DockWidgetKind::musicCompact),
        DockWidgetFrame::identity(DockWidgetKind::music));
    for (DockWidgetKind kind : { DockWidgetKind::calendar, DockWidgetKind::music,
             DockWidgetKind::calendarWeek, DockWidgetKind::musicCompact, DockWidgetKind::timer })
        EXPECT_FALSE(DockWidgetFrame::showsApplicationIcon(kind)) << rawValue(kind).toStdString();
    EXPECT_TRUE(DockWidgetFrame::showsApplicationIcon(DockWidgetKind::email));
    EXPECT_TRUE(DockWidgetFrame::showsApplicationIcon(DockWidgetKind::jwLibrary, false));
    EXPECT_FALSE(DockWidgetFrame::showsApplicationIcon(DockWidgetKind::jwLibrary, true));
    // For a browser the fill depends on the application identifier and not on the kind alone. The
    // calendar has its countdown without an identifier.
    EXPECT_EQ(DockWidgetFrame::progressFill(DockWidgetKind::browser, QStringLiteral("com.google.Chrome")),
        Frame::chromeDownload);
    EXPECT_EQ(DockWidgetFrame::progressFill(DockWidgetKind::browser, QStringLiteral("com.apple.Safari")),
        Frame::none);
    EXPECT_EQ(
        DockWidgetFrame::progressFill(DockWidgetKind::calendar, std::nullopt), Frame::calendarCountdown);
    EXPECT_EQ(DockWidgetFrame::compactFace(DockWidgetKind::clockSeconds), Face::time);
    EXPECT_EQ(DockWidgetFrame::compactTimelineInterval(DockWidgetKind::clockSeconds), 1.0);
    EXPECT_EQ(DockWidgetFrame::compactTimelineInterval(DockWidgetKind::calendarWeek), 60.0);
    EXPECT_EQ(DockWidgetFrame::compactFace(DockWidgetKind::calculator), Face::icon);
    // A face that is just an icon does not change with time, so there is no interval at all rather
    // than one of zero.
    EXPECT_FALSE(DockWidgetFrame::compactTimelineInterval(DockWidgetKind::calculator));
    // 2.5 × 60.3 = 150.75 points is 301.5 pixels at scale 2, which rounds to 302 pixels or 151
    // points. A scale that is not a number must still give a usable width, since NaN would spread
    // through the whole layout.
    EXPECT_DOUBLE_EQ(DockWidgetFrame::inCardWidth(2.5, 60.3, 2), 151) << "150.75 on a half pixel";
    EXPECT_DOUBLE_EQ(DockWidgetFrame::inCardWidth(2.5, 60.3, std::numeric_limits<double>::quiet_NaN()), 151);
}

TEST(DockApplicationCardModel, LayoutAndContentByKind)
{
    using Model = DockApplicationCardModel::Content;
    struct Case {
        std::optional<DockWidgetKind> kind;
        double width, spacing, padding;
        Model content;
    };
    // Related kinds share one content: both calendar kinds list events, and the compact music kind
    // gets the full player. Clock and finder get a preview of the widget, and a card without a
    // kind keeps the common measures of 370, 18 and 20.
    const Case cases[] = {
        { DockWidgetKind::chatGPT, 420, 18, 20, Model::chatGPT },
        { DockWidgetKind::claudeCode, 420, 18, 20, Model::claudeCode },
        { DockWidgetKind::jwLibrary, 420, 18, 20, Model::jwLibrary },
        { DockWidgetKind::projects, 420, 18, 20, Model::projects },
        { DockWidgetKind::calendar, 408, 20, 22, Model::calendarEvents },
        { DockWidgetKind::calendarWeek, 408, 20, 22, Model::calendarEvents },
        { DockWidgetKind::email, 370, 18, 20, Model::email },
        { DockWidgetKind::musicCompact, 370, 18, 20, Model::musicPlayer },
        { DockWidgetKind::clock, 370, 18, 20, Model::widgetPreview },
        { DockWidgetKind::finder, 370, 18, 20, Model::widgetPreview },
        { std::nullopt, 370, 18, 20, Model::none },
    };
    for (const Case& c : cases) {
        // The kind is tested before it is read, because the last row has none.
        SCOPED_TRACE(c.kind ? rawValue(*c.kind).toStdString() : "none");
        EXPECT_DOUBLE_EQ(DockApplicationCardModel::width(c.kind), c.width);
        EXPECT_DOUBLE_EQ(DockApplicationCardModel::spacing(c.kind), c.spacing);
        EXPECT_DOUBLE_EQ(DockApplicationCardModel::padding(c.kind), c.padding);
        EXPECT_EQ(DockApplicationCardModel::content(c.kind), c.content);
    }
    EXPECT_DOUBLE_EQ(DockApplicationCardModel::previewIconSize(3), 84);
    // 5.5 × 60 = 330 is exactly the card's width of 370 less a padding of 20 at both sides. For 3
    // the size is 84, smaller than the 110 that would fill the same width.
    EXPECT_DOUBLE_EQ(DockApplicationCardModel::previewIconSize(5.5), 60);
}

TEST(DockApplicationCardModel, TheKindComesFromTheTileThenThePreferenceThenTheFirstSupported)
{
    const QList<DockWidgetKind> supported { DockWidgetKind::email, DockWidgetKind::clock };
    DockItemConfiguration configuration;
    // With neither a widget nor a preference set, the order of the supported list decides.
    EXPECT_EQ(DockApplicationCardModel::widgetKind(configuration, supported), DockWidgetKind::email);
    EXPECT_EQ(DockApplicationCardModel::widgetKind(configuration, {}), std::nullopt);
    configuration.preferredWidget = DockWidgetKind::clock;
    EXPECT_EQ(DockApplicationCardModel::widgetKind(configuration, supported), DockWidgetKind::clock);
    configuration.widget = DockWidgetKind::timer;
    // The preference for the clock is still set here, and timer is not in the supported list. The
    // shown widget is taken all the same, without being checked against that list.
    EXPECT_EQ(DockApplicationCardModel::widgetKind(configuration, supported), DockWidgetKind::timer)
        << "the widget the tile shows wins";

    using Entry = DockApplicationCardModel::MenuEntry;
    // Each entry is a kind and whether it is checked. The entry without a kind comes first and
    // stands for the plain icon; the others keep the order of the supported list, and one entry is
    // checked.
    EXPECT_EQ(DockApplicationCardModel::menuEntries(std::nullopt, supported),
        (QList<Entry> {
            { std::nullopt, true }, { DockWidgetKind::email, false }, { DockWidgetKind::clock, false } }))
        << "an icon tile checks Icon (Default)";
    EXPECT_EQ(DockApplicationCardModel::menuEntries(DockWidgetKind::clock, supported),
        (QList<Entry> {
            { std::nullopt, false }, { DockWidgetKind::email, false }, { DockWidgetKind::clock, true } }));
    EXPECT_TRUE(DockApplicationCardModel::menuEntries(std::nullopt, {}).isEmpty()) << "no menu without kinds";
}

TEST(DockCardCalendar, TheMonthGridShowsTheWeeksTheMonthTouches)
{
    struct Case {
        const char* name;
        QDate month;
        int firstWeekday;
        int leading, rows;
    };
    // Weekdays run from 1 for Monday to 7 for Sunday. Rows are the leading days plus the days of
    // the month, rounded up to whole weeks: March 2025 has 6 + 31 = 37 cells and needs 6 rows,
    // while February 2026 from Sunday has 0 + 28 and fits in 4.
    const Case cases[] = {
        { "February 2026 starts on a Sunday, weeks from Sunday", { 2026, 2, 10 }, 7, 0, 4 },
        { "the same month, weeks from Monday", { 2026, 2, 10 }, 1, 6, 5 },
        { "March 2025 (31 days) starts on a Saturday, weeks from Sunday", { 2025, 3, 1 }, 7, 6, 6 },
        { "September 2025 starts on a Monday, weeks from Monday", { 2025, 9, 30 }, 1, 0, 5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto grid
            = DockCardCalendar::monthGrid(c.month, c.month, std::nullopt, c.firstWeekday, QDate());
        EXPECT_EQ(grid.leading, c.leading);
        EXPECT_EQ(grid.rows, c.rows);
        EXPECT_EQ(grid.days.size(), c.rows * 7);
        EXPECT_EQ(grid.weekdays.first(), c.firstWeekday);
        // The leading count is also the index of the 1st, so callers can find day d at leading + d
        // - 1.
        EXPECT_EQ(grid.days[c.leading].date, QDate(c.month.year(), c.month.month(), 1));
    }
    // Neighbouring days are there, outside the month; the minimum disables earlier days.
    const QDate selection(2025, 3, 12);
    const auto grid
        = DockCardCalendar::monthGrid(selection, selection, QDate(2025, 3, 10), 7, QDate(2025, 3, 11));
    EXPECT_FALSE(grid.days[0].inMonth);
    // Six leading days before 1 March reach back to 23 February.
    EXPECT_EQ(grid.days[0].date, QDate(2025, 2, 23));
    // The grid runs from 23 February to 5 April, so numbers such as 2 or 25 occur twice, and
    // inMonth picks the one in March. A day that is not found comes back as a default Day.
    auto day = [&grid](int d) {
        for (const auto& cell : grid.days)
            if (cell.inMonth && cell.date.day() == d)
                return cell;
        return DockCardCalendar::Day {};
    };
    EXPECT_FALSE(day(9).enabled);
    EXPECT_TRUE(day(10).enabled) << "the minimum day itself";
    EXPECT_TRUE(day(11).today);
    EXPECT_TRUE(day(12).selected);
    EXPECT_FALSE(day(13).selected);
    // February has no 31st, so the step lands on its last day instead of spilling over into March.
    EXPECT_EQ(DockCardCalendar::steppedMonth(QDate(2025, 1, 31), 1), QDate(2025, 2, 28));
}

TEST(DockCardCalendar, TheChipShowsTheYearOnlyForAnotherYear)
{
    const QDate today(2025, 6, 1);
    using Fields = DockCardCalendar::ChipFields;
    // The fields are the weekday and the year. The last argument asks for the weekday, which is
    // granted within the current year; for another year the year takes its place even when the
    // weekday was asked for.
    EXPECT_EQ(DockCardCalendar::chipFields(QDate(2025, 3, 5), today, true), (Fields { true, false }));
    EXPECT_EQ(DockCardCalendar::chipFields(QDate(2025, 3, 5), today, false), (Fields { false, false }));
    EXPECT_EQ(DockCardCalendar::chipFields(QDate(2026, 3, 5), today, true), (Fields { false, true }))
        << "another year leaves out the weekday";
    // The locale is passed in, so the expected English text holds whatever the default locale of
    // the machine is.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(
        DockCardCalendar::chipText(QDate(2025, 3, 5), today, true, english), QStringLiteral("Wed, Mar 5"));
    EXPECT_EQ(
        DockCardCalendar::chipText(QDate(2026, 3, 5), today, true, english), QStringLiteral("Mar 5, 2026"));
    const QLocale french(QLocale::French, QLocale::France);
    // The expected text is built with QLocale because month abbreviations depend on the locale
    // data in use. What is checked is the order, the day before the month, and that there is no
    // weekday.
    EXPECT_EQ(DockCardCalendar::chipText(QDate(2025, 3, 5), today, false, french),
        french.toString(QDate(2025, 3, 5), QStringLiteral("d MMM")));
}
