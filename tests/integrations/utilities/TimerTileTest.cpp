/*
 * Checks the timer's arithmetic, the dock tile with its ring, and the card with its presets,
 * settings and shortcut picker. Tile and card both act on the timer in the store: the card's
 * labels follow it by themselves, while a tile is made again after the timer changes state. The
 * test world's scheduler supplies the time, so what is left on a timer is exact. The picker's
 * entries come from a shell script run as the shortcuts tool.
 */
#include "dock/model/DockStore.h"
#include "dock/model/DockStoreTestWorld.h"
#include "integrations/utilities/ui/TimerTile.h"
#include "model/TimerState.h"

#include <gtest/gtest.h>

#include <limits>

namespace morvick::timer_tile_test {

TEST(TimerState, CompactTextAndSharesOfTheRing)
{
    // Up to one minute the text shows seconds. Above that it is whole minutes rounded up, so 60.5
    // gives 2 and 121 gives 3. Negative values and a value that is no number count as zero.
    const std::pair<double, const char*> texts[] = {
        {0, "0:00"}, {-5, "0:00"}, {std::numeric_limits<double>::quiet_NaN(), "0:00"}, {59, "0:59"}, {60, "1:00"},
        {60.5, "2"}, {120, "2"}, {121, "3"}, {1500, "25"},
    };
    for (const auto& [seconds, text] : texts)
        EXPECT_EQ(TimerState::compactText(seconds), text) << seconds;
    // No particular text is required for an endless time, just that the call returns something to
    // show.
    EXPECT_FALSE(TimerState::compactText(std::numeric_limits<double>::infinity()).isEmpty());

    const QDateTime now(QDate(2026, 12, 17), QTime(9, 0, 0));
    TimerState running;
    running.duration = 100;
    running.endsAt = now.addSecs(25);
    // With 25 of 100 seconds left, three quarters have elapsed. Past the end the remainder stays
    // at 0 and does not go negative.
    EXPECT_DOUBLE_EQ(running.remaining(now), 25);
    EXPECT_DOUBLE_EQ(running.elapsedFraction(now), 0.75);
    EXPECT_DOUBLE_EQ(running.remaining(now.addSecs(60)), 0);
    TimerState paused;
    paused.duration = 0; // a hand-edited record: no share, no failure
    paused.pausedRemaining = 10;
    EXPECT_DOUBLE_EQ(paused.elapsedFraction(now), 0);
    EXPECT_DOUBLE_EQ(TimerState{}.remaining(now), 0);
}

TEST(TimerTile, PlayStartsFocusPausesAndResumesAndResetWaitsForAnActiveTimer)
{
    test::DockStoreTestWorld world;
    DockStore& store = world.makeStore();
    DockWidgetView::Face face;
    face.kind = DockWidgetKind::timer;
    face.iconSize = 60;
    face.time = store.now();
    const QRectF body(0, 0, 200, 60);
    const auto parts = TimerTile::layout(body, face);

    auto tile = TimerTile::make(store);
    const auto* timer = dynamic_cast<const TimerTile*>(tile.get());
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->digits(store.now()), "25") << "idle: the focus minutes";
    EXPECT_DOUBLE_EQ(timer->strokeEnd(store.now()), 1);
    // Even while idle the control can be called, and calling it leaves the timer unchanged. An
    // idle tile offers one action.
    tile->controlAt(body, face, parts.reset.center())();
    EXPECT_EQ(store.timer(), TimerState{}) << "reset is disabled while idle";
    EXPECT_EQ(tile->actions().size(), 1);

    tile->controlAt(body, face, parts.play.center())();
    ASSERT_TRUE(store.timer().isRunning());
    EXPECT_EQ(store.timer().phase, TimerState::Phase::focus);
    EXPECT_DOUBLE_EQ(store.timer().duration, 25 * 60);

    tile = TimerTile::make(store);
    EXPECT_EQ(tile->toolTipAt(body, face, parts.play.center()), "Pause timer");
    EXPECT_EQ(tile->timelineInterval(), 0.1);
    // This leaves 90 seconds, which round up to 2 minutes; thirty more leave exactly 60, shown as
    // 1:00. The same tile serves both readings because digits() takes the time as an argument.
    world.scheduler.advance(25 * 60 - 90);
    // The pointer has to be taken again, since the tile it pointed into was destroyed when "tile"
    // was assigned.
    timer = dynamic_cast<const TimerTile*>(tile.get());
    EXPECT_EQ(timer->digits(store.now()), "2");
    world.scheduler.advance(30);
    EXPECT_EQ(timer->digits(store.now()), "1:00");

    tile->controlAt(body, face, parts.play.center())();
    ASSERT_FALSE(store.timer().isRunning());
    ASSERT_TRUE(store.timer().isActive());
    tile = TimerTile::make(store);
    EXPECT_FALSE(tile->timelineInterval()) << "a paused ring stands still";
    tile->controlAt(body, face, parts.play.center())();
    EXPECT_TRUE(store.timer().isRunning()) << "play resumes a paused timer";
    // Pausing kept the 60 seconds that were left, and resuming counts on from them rather than
    // from the full duration.
    EXPECT_DOUBLE_EQ(store.timer().remaining(store.now()), 60);

    TimerTile::make(store)->controlAt(body, face, parts.reset.center())();
    EXPECT_FALSE(store.timer().isActive());
}

// Without motion the ring moves only when its digits change: whole minutes
// above one minute, whole seconds in the last one.
TEST(TimerTile, ARingThatMayNotAnimateStepsWithItsDigits)
{
    test::DockStoreTestWorld world;
    DockStore& store = world.makeStore();
    ASSERT_TRUE(store.startTimer(TimerState::Phase::custom, store.now(), 600));
    const auto tile = TimerTile::make(store);
    const auto* timer = dynamic_cast<const TimerTile*>(tile.get());
    ASSERT_TRUE(timer);
    const QDateTime start = store.now();
    // The stepped share is the shown time over 600. After 59.9 seconds 540.1 are left, still 10
    // minutes and a full ring; after 60.1 it is 9 minutes, or 540. In the last minute 58.8 seconds
    // left round up to 59, and 0.1 to 1, so the ring empties just at the end.
    const struct { double after; double stepped; } cases[] = {
        {0, 1}, {0.5, 1}, {59.9, 1}, {60.1, 540.0 / 600}, {539.5, 120.0 / 600}, {540.5, 60.0 / 600},
        {541.2, 59.0 / 600}, {599.9, 1.0 / 600}, {600, 0},
    };
    for (const auto& row : cases) {
        const QDateTime at = start.addMSecs(qint64(row.after * 1000));
        EXPECT_DOUBLE_EQ(timer->strokeEnd(at, false), row.stepped) << row.after;
        EXPECT_NEAR(timer->strokeEnd(at, true), 1 - row.after / 600, 1e-9) << row.after;
    }
    // Paused after 90 seconds, 510 are left. Stepping would round that up to 9 minutes and show
    // 540, but a paused ring keeps the exact share, and the later time passed in does not alter
    // it.
    store.pauseTimer(start.addSecs(90));
    const auto paused = TimerTile::make(store);
    EXPECT_DOUBLE_EQ(dynamic_cast<const TimerTile*>(paused.get())->strokeEnd(start.addSecs(200), false), 510.0 / 600)
        << "a paused ring shows the share left as it is";
}

} // namespace morvick::timer_tile_test

#include "integrations/utilities/ui/TimerCard.h"

#include "support/TestSupport.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace morvick::timer_card_test {

TEST(TimerCard, ClockPresetsAndFocusDots)
{
    // The hour appears once it is needed, and fractions round up: 59.2 seconds show as a full
    // minute.
    EXPECT_EQ(TimerCard::clockText(25 * 60), "25:00");
    EXPECT_EQ(TimerCard::clockText(3600), "1:00:00");
    EXPECT_EQ(TimerCard::clockText(59.2), "1:00");
    QStringList titles;
    for (int minutes : TimerCard::defaultPresets())
        titles << TimerCard::presetTitle(minutes);
    EXPECT_EQ(titles, QStringList({"1 min", "5 min", "10 min", "15 min", "30 min", "1 h"}));
    // Five today: one dot; four: all while the long break runs, none after.
    EXPECT_TRUE(TimerCard::focusDotLit(0, 5, false));
    EXPECT_FALSE(TimerCard::focusDotLit(1, 5, false));
    // Four sessions fill the round of four, and five leave one over. A full round looks like an
    // empty one by its remainder, so the long break decides whether all its dots are lit. With no
    // session even the break lights none.
    for (int dot = 0; dot < 4; ++dot) {
        EXPECT_TRUE(TimerCard::focusDotLit(dot, 4, true));
        EXPECT_FALSE(TimerCard::focusDotLit(dot, 4, false));
        EXPECT_FALSE(TimerCard::focusDotLit(dot, 0, true));
    }
}

TEST(TimerCard, FollowsTheTimerAndEditsItsSettings)
{
    test::DockStoreTestWorld world;
    DockStore& store = world.makeStore();
    TimerCard card(store);
    EXPECT_EQ(card.titleLabel()->text(), "Timer");
    EXPECT_EQ(card.clockLabel()->text(), "25:00");
    EXPECT_EQ(card.mainButton()->text(), "Start Focus");
    EXPECT_FALSE(card.resetButton()->isEnabled());

    // One button starts, pauses and resumes. The labels are read straight after each click, so the
    // card has to follow the store without waiting for the event loop.
    card.mainButton()->click();
    EXPECT_EQ(card.titleLabel()->text(), "Focus");
    EXPECT_EQ(card.mainButton()->text(), "Pause");
    card.mainButton()->click();
    EXPECT_EQ(card.mainButton()->text(), "Resume");

    // An hour's preset replaces the phase with a custom one.
    card.presetButtons().last()->click();
    // The preset was clicked while the focus timer was paused, so it must replace an active timer
    // and not just an idle one.
    EXPECT_EQ(store.timer().phase, TimerState::Phase::custom);
    EXPECT_EQ(card.clockLabel()->text(), "1:00:00");
    EXPECT_TRUE(card.resetButton()->isEnabled());

    // The reset comes first because an idle card shows the focus minutes on its clock; an active
    // timer would show its own time there instead.
    card.resetButton()->click();
    card.focusMinutes()->setValue(30);
    EXPECT_EQ(store.preferences().pomodoroFocusMinutes, 30);
    EXPECT_EQ(card.clockLabel()->text(), "30:00");
}

// The header stands on the title's first baseline: the buttons' labels line
// up with it rather than with the middle of the title and the big clock.
TEST(TimerCard, TheHeadersButtonsStandOnTheTitlesBaseline)
{
    test::DockStoreTestWorld world;
    DockStore& store = world.makeStore();
    TimerCard card(store);
    // Takes the hinted size but at least 320 in width. The card must be shown and the events
    // processed before its positions are read, because the layout places the widgets then.
    card.resize(card.sizeHint().expandedTo(QSize(320, 0)));
    card.show();
    QCoreApplication::processEvents();
    // Works out where the text stands when it is centred vertically in its widget: half the spare
    // height, then the font's ascent, all in window coordinates. The fonts differ in size and
    // halves are cut off, hence the tolerance of two pixels.
    const auto baseline = [](QWidget* widget) {
        const QFontMetrics metrics(widget->font());
        return widget->mapTo(widget->window(), QPoint(0, 0)).y() + (widget->height() - metrics.height()) / 2 + metrics.ascent();
    };
    EXPECT_NEAR(baseline(card.mainButton()), baseline(card.titleLabel()), 2);
    EXPECT_NEAR(baseline(card.resetButton()), baseline(card.titleLabel()), 2);
}

TEST(TimerCard, ListsTheShortcutsWhenShownAndKeepsThePickerWhileTheListStands)
{
    test::TempFolder folder;
    const QString log = folder.file(QStringLiteral("lists.log"));
    const QString tool = folder.file(QStringLiteral("shortcuts"));
    QFile script(tool);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script answers any arguments with the same two names and logs each call, so the number
    // of lines in the log is the number of listings.
    script.write(QStringLiteral("#!/bin/sh\n"
                                "echo \"$@\" >> '%1'\n"
                                "printf 'Focus Mode (1B4E28BA-2FA1-11D2-883F-0016D3CCA427)\\nLights (2C4E28BA-2FA1-11D2-883F-0016D3CCA427)\\n'\n")
                     .arg(log)
                     .toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    test::DockStoreTestWorld world;
    world.shortcutsTool = tool;
    DockStore& store = world.makeStore();

    auto card = std::make_unique<TimerCard>(store);
    QComboBox* picker = card->shortcutPicker();
    // The test asks for no refresh: building the card is enough to bring the names in. The third
    // entry is the picker's own, in front of the two listed ones.
    ASSERT_TRUE(test::waitUntil([&] { return picker->count() == 3; }));
    EXPECT_EQ(picker->itemText(1), "Focus Mode");
    EXPECT_EQ(picker->itemText(2), "Lights");

    // A change of the store elsewhere leaves the entries (and an open popup) alone.
    const QAbstractItemModel* model = picker->model();
    // Refilling the picker would first remove its rows, so any removal fails the test. The handle
    // is kept in order to end this watch later.
    const auto rebuilt = QObject::connect(model, &QAbstractItemModel::rowsRemoved, [] { ADD_FAILURE() << "the picker was rebuilt"; });
    picker->setCurrentIndex(2);
    // setCurrentIndex() does not emit activated(), which Qt reserves for a choice by the user, so
    // the test emits it to have the card store the name.
    emit picker->activated(2);
    EXPECT_EQ(store.preferences().focusShortcutName, QStringLiteral("Lights"));
    card->focusMinutes()->setValue(35);
    EXPECT_EQ(picker->currentIndex(), 2);
    // The watch must end before the card is replaced, so that rows removed while it is taken down
    // do not count as a rebuild.
    QObject::disconnect(rebuilt);

    // A second card within the listing's freshness lists nothing again.
    card = std::make_unique<TimerCard>(store);
    // Gives the new card a turn of the event loop in which it could start a listing. The scheduler
    // has not moved since the first one, so the list is still fresh and the log keeps its single
    // line.
    QCoreApplication::processEvents();
    QFile calls(log);
    ASSERT_TRUE(calls.open(QIODevice::ReadOnly));
    EXPECT_EQ(calls.readAll().count('\n'), 1);
}

} // namespace morvick::timer_card_test
