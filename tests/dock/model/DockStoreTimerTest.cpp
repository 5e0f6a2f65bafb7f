/*
 * Drives the store's timer through whole phases on a simulated clock and checks the timer state,
 * its saved copy and the notices it gives. A test has the fixture make and start a store, begins a
 * phase, and then moves the scheduler by hand, so that minutes pass without real waiting. The
 * world holds the persistence apart from the store, which lets a test drop one store and have a
 * later one take up the saved timer. Notices can come from inside start(), so the callback has to
 * be in place before that call.
 */
#include "dock/model/DockStoreTestWorld.h"

#include "integrations/utilities/ShortcutsAppService.h"
#include "foundation/Clock.h"
#include "platform/SystemEvents.h"
#include "platform/sim/SimSounds.h"
#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>
#include <limits>

namespace morvick {
namespace {

using Phase = TimerState::Phase;

class DockStoreTimerTest : public ::testing::Test {
protected:
    // Hooks up presentNotice before start(), because a phase that ran out earlier gives its notice
    // during start() and would otherwise go unrecorded. The callback writes into the fixture's
    // notices, in the order they arrive.
    DockStore& startStore()
    {
        DockStore& store = world.makeStore();
        store.presentNotice = [this](const DockHUDEvent& event) { notices.append({event.title, event.next}); };
        store.start();
        return store;
    }
    QDateTime now() const { return world.scheduler.clock().now(); }
    // The scheduler advances in seconds, so minutes(10) moves it by 600.
    void minutes(double m) { world.scheduler.advance(m * 60.0); }

    test::DockStoreTestWorld world;
    QList<QPair<QString, QString>> notices;
};

TEST_F(DockStoreTimerTest, FocusAndBreaksChainWithALongBreakAfterEveryFourthFocus)
{
    DockStore& store = startStore();
    store.startTimer(Phase::focus, now(), 25 * 60);
    // Nothing restarts the timer inside the loop: each phase has to begin the next one by itself.
    // The four rounds take 4 × 25 + 3 × 5 + 15 = 130 simulated minutes.
    for (int round = 1; round <= 4; ++round) {
        minutes(25);
        EXPECT_EQ(store.timer().completedFocus, round);
        const Phase breakPhase = round == 4 ? Phase::longBreak : Phase::shortBreak;
        EXPECT_EQ(store.timer().phase, breakPhase);
        // The clock stands exactly where the focus ended, so the break's end lies a full 300
        // seconds ahead, or 900 after the fourth focus.
        EXPECT_EQ(store.timer().endsAt, now().addSecs(round == 4 ? 15 * 60 : 5 * 60));
        EXPECT_EQ(notices.last(), (QPair<QString, QString>{"Focus session finished",
                                                            round == 4 ? "Long break started" : "Short break started"}));
        minutes(round == 4 ? 15 : 5);
        EXPECT_EQ(store.timer().phase, Phase::focus);
        EXPECT_EQ(notices.last(), (QPair<QString, QString>{"Break finished", "Focus started"}));
    }
    // Two notices a round, one for the focus ending and one for the break ending, each with its
    // sound.
    EXPECT_EQ(notices.size(), 8);
    EXPECT_EQ(world.platform.simSounds().played().count(QStringLiteral("Glass")), 8);
    EXPECT_EQ(world.defaultsPersistence.loadTimer(), store.timer());
}

TEST_F(DockStoreTimerTest, PauseResumeResetAndCustomCountdown)
{
    DockStore& store = startStore();
    store.startTimer(Phase::focus, now(), 25 * 60);
    minutes(10);
    store.pauseTimer(now());
    // 25 minutes less the 10 that ran leaves 900 seconds, and the saved copy has to hold them too.
    EXPECT_EQ(world.defaultsPersistence.loadTimer()->pausedRemaining, 15 * 60.0);
    EXPECT_FALSE(store.scheduledTimerEnd());
    minutes(5);
    store.resumeTimer(now());
    // The five paused minutes do not count. The timer resumes at minute 15 with 15 minutes left,
    // so it ends at minute 30 and not at the first end, minute 25.
    EXPECT_EQ(store.timer().endsAt, now().addSecs(15 * 60));
    EXPECT_EQ(world.defaultsPersistence.loadTimer()->endsAt, store.timer().endsAt);

    // Emptying the counts here means that a save made by the second resume would show as 1.
    world.persistence.saves.clear();
    store.resumeTimer(now()); // already running: nothing
    EXPECT_EQ(world.persistence.saves.value("timer"), 0);

    store.resetTimer();
    EXPECT_FALSE(store.timer().isActive());
    // An hour is far more than the 15 minutes that were left, so a wake-up surviving the reset
    // would give a notice here.
    minutes(60);
    EXPECT_TRUE(notices.isEmpty());

    store.startTimer(Phase::custom, now(), 0.2); // below a second counts as one
    EXPECT_EQ(store.timer().duration, 1.0);
    world.scheduler.advance(1.0);
    EXPECT_EQ(notices, (QList<QPair<QString, QString>>{{"Timer finished", ""}}));
    EXPECT_FALSE(store.timer().isActive());
}

TEST_F(DockStoreTimerTest, EarlyFiringRearmsForTheSameEnd)
{
    DockStore& store = startStore();
    store.startTimer(Phase::custom, now(), 60);
    const QDateTime end = *store.timer().endsAt;
    // A wake-up 40 ms early must neither finish the phase nor move its end. The single notice a
    // minute later shows that the phase then ends once.
    store.handleTimerEnd(end.addMSecs(-40));
    EXPECT_EQ(store.scheduledTimerEnd(), end);
    EXPECT_TRUE(notices.isEmpty());
    minutes(1);
    EXPECT_EQ(notices.size(), 1);
}

TEST_F(DockStoreTimerTest, APhaseThatEndedWhileNotRunningEndsAtStart)
{
    DockStore& first = startStore();
    first.startTimer(Phase::focus, now(), 25 * 60);
    // Destroys the first store, so its reference must not be used from here on. The saved timer
    // stays in the world, and 40 minutes pass with no store to watch it.
    world.store.reset();
    minutes(40);

    DockStore& store = world.makeStore();
    EXPECT_TRUE(notices.isEmpty()); // nothing before start
    store.presentNotice = [this](const DockHUDEvent& event) { notices.append({event.title, event.next}); };
    store.start();
    EXPECT_EQ(notices, (QList<QPair<QString, QString>>{{"Focus session finished", "Short break started"}}));
    EXPECT_EQ(store.timer().phase, Phase::shortBreak);
    // The break counts from the moment of start(), at minute 40. Counted from the focus's own end
    // at minute 25, it would have been over by minute 30.
    EXPECT_EQ(store.timer().endsAt, now().addSecs(5 * 60));

    // Turning the clock past the end ends the phase at once.
    world.platform.manualClock().setUnixSeconds(world.platform.manualClock().unixSeconds() + 600);
    // The clock has jumped 600 seconds while the break had 300 left. The signal announces the
    // jump, and no advance of the scheduler is needed.
    emit world.platform.systemEvents().clockChanged();
    world.scheduler.runDue();
    EXPECT_EQ(store.timer().phase, Phase::focus);
}

TEST_F(DockStoreTimerTest, StartingFocusRunsTheFocusShortcut)
{
    // A stand-in for the Shortcuts tool that lists one shortcut and notes
    // every run it is asked for.
    test::TempFolder folder;
    const QString log = folder.file(QStringLiteral("runs.log"));
    const QString tool = folder.file(QStringLiteral("shortcuts"));
    QFile script(tool);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Called with "list", the script prints a name followed by its identifier in brackets. With
    // other arguments it appends them to the log as one line.
    script.write(QStringLiteral("#!/bin/sh\n"
                                "if [ \"$1\" = list ]; then echo 'Focus Mode (1B4E28BA-2FA1-11D2-883F-0016D3CCA427)'; exit 0; fi\n"
                                "echo \"$@\" >> '%1'\n").arg(log).toUtf8());
    script.close();
    // Without the owner's execute permission the script could not be started as a program.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    world.shortcutsTool = tool;

    DockStore& store = startStore();
    DockPreferences preferences = store.preferences();
    preferences.focusShortcutName = QStringLiteral("Focus Mode");
    store.setPreferences(preferences);
    store.shortcutsApp().refresh(false);
    // The identifier expected in the log comes from the tool's listing, so the list has to arrive
    // before a focus starts.
    ASSERT_TRUE(test::waitUntil([&] { return !store.shortcutsApp().shortcuts().isEmpty(); }));

    store.startTimer(Phase::focus, now(), 60);
    store.startTimer(Phase::focus, now(), 60); // equal state: nothing saved, still asks (the run is on)
    store.startTimer(Phase::shortBreak, now(), 60);
    // Runs are kept by name, so a second run of the same shortcut would not add an entry here. The
    // single line in the log is what shows that it ran once.
    ASSERT_EQ(store.shortcutsApp().runs().size(), 1);
    EXPECT_TRUE(store.shortcutsApp().runs().contains(QStringLiteral("Focus Mode"))) << "tracked under its name";
    ASSERT_TRUE(test::waitUntil([&] {
        return store.shortcutsApp().runs().value(QStringLiteral("Focus Mode")).kind
            == ShortcutsAppService::RunState::Kind::succeeded;
    }));
    QFile runs(log);
    ASSERT_TRUE(runs.open(QIODevice::ReadOnly));
    // Run by its identifier, so a name is never read as an option.
    EXPECT_EQ(runs.readAll(), "run 1B4E28BA-2FA1-11D2-883F-0016D3CCA427\n");
}

TEST_F(DockStoreTimerTest, DurationsThatMakeNoEndDateAreRefused)
{
    DockStore& store = startStore();
    ASSERT_TRUE(store.startTimer(Phase::custom, now(), 90));
    // A refused start must leave this countdown as it was, in its state, its saved copy and its
    // scheduled end.
    const TimerState running = store.timer();
    world.persistence.saves.clear();
    // Finite lengths are refused as well as the non-finite ones: 1e12 seconds is about 31,700
    // years.
    const double refused[] = { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), 1e300, 1e12 };
    for (double duration : refused) {
        // Cleared on each pass, so the message compared below belongs to this refusal and not to
        // the one before.
        store.setErrorMessage(std::nullopt);
        const Status started = store.startTimer(Phase::focus, now(), duration);
        ASSERT_FALSE(started) << duration;
        EXPECT_EQ(store.errorMessage(), started.error().message) << duration;
        EXPECT_EQ(store.timer(), running) << duration;
    }
    EXPECT_EQ(world.persistence.saves.value("timer"), 0);
    EXPECT_EQ(store.scheduledTimerEnd(), running.endsAt);
    // A long but sound countdown still runs.
    ASSERT_TRUE(store.startTimer(Phase::custom, now(), 30 * 24 * 3600.0));
    // 30 days are 2,592,000,000 ms, more than a signed 32-bit count of milliseconds can hold
    // (2,147,483,647).
    EXPECT_EQ(store.timer().endsAt, now().addDays(30));

    // A stored pause too long to resume stays paused.
    TimerState paused;
    paused.phase = Phase::custom;
    paused.duration = 60;
    paused.pausedRemaining = 1e15;
    // Written straight to the persistence, and picked up by the store made next.
    world.defaultsPersistence.saveTimer(paused);
    DockStore& reopened = world.makeStore();
    reopened.resumeTimer(now());
    EXPECT_EQ(reopened.timer(), paused);
    EXPECT_TRUE(reopened.errorMessage());
}

} // namespace
} // namespace morvick
