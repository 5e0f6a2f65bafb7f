/*
 * Runs the store's countdown timer and its cycle of focus and break phases. Start, pause, resume
 * and reset each change a copy of m_timer and hand it to commitTimer(), which publishes it, saves
 * it and books a wake-up at its end date. On that wake-up handleTimerEnd() either books again or
 * goes through restoreTimer() to timerDidEnd(), which counts a finished focus session and starts
 * the next phase through startTimer(). The end is kept as a date, so the time left is computed
 * from the clock when needed.
 */
#include "dock/model/DockStore.h"

#include "integrations/utilities/ShortcutsAppService.h"
#include "model/DockPersistence.h"
#include "platform/Sounds.h"

#include <QCoreApplication>
#include <QPointer>
#include <cmath>
#include <limits>

namespace morvick {

namespace {

// Seconds left at `now` of a running timer; 0 when over or not running.
double remaining(const TimerState& timer, const QDateTime& now)
{
    if (!timer.endsAt)
        return 0;
    return std::max(0.0, double(now.msecsTo(*timer.endsAt)) / 1000.0);
}

// The longest time a timer runs: far beyond any use, well inside what a date
// (and the stored timer) can hold.
constexpr double maximumTimerSeconds = 100.0 * 365 * 24 * 3600;

// None when the sum is no date a timer can end at.
std::optional<QDateTime> plusSeconds(const QDateTime& date, double seconds)
{
    // Both checks come before the conversion, because turning NaN, infinity or a huge double into
    // qint64 is undefined. At the limit the product is about 3.2e12 milliseconds, far below what
    // qint64 holds.
    if (!std::isfinite(seconds) || std::abs(seconds) > maximumTimerSeconds)
        return std::nullopt;
    const QDateTime end = date.addMSecs(qint64(seconds * 1000.0));
    if (!end.isValid())
        return std::nullopt;
    return end;
}

Error timerTooLong()
{
    return Error { QStringLiteral("Morvick.Timer"), 1,
        QCoreApplication::translate("DockStore", "The timer can’t run for that long.") };
}

} // namespace

// An equal timer is dropped here, so pausing a timer that isn't running saves nothing and leaves
// the booked wake-up alone. Scheduling comes last because it reads the end date from m_timer.
void DockStore::commitTimer(const TimerState& timer)
{
    if (timer == m_timer)
        return;
    setTimer(timer);
    m_deps.persistence.saveTimer(m_timer);
    scheduleTimerEnd();
}

Status DockStore::startTimer(TimerState::Phase phase, const QDateTime& now, double duration)
{
    const double seconds = std::max(1.0, duration);
    // Tests the raw duration, not `seconds`: std::max(1.0, NaN) yields 1.0, so NaN would otherwise
    // start a one-second timer. Zero and finite negative lengths do become one second.
    const auto end = std::isfinite(duration) ? plusSeconds(now, seconds) : std::nullopt;
    if (!end) {
        // Nothing changes: a duration that makes no end date is refused.
        setErrorMessage(timerTooLong().message);
        return fail(timerTooLong());
    }
    TimerState timer = m_timer;
    timer.rollOverDay(now);
    timer.duration = seconds;
    timer.phase = phase;
    timer.endsAt = *end;
    timer.pausedRemaining.reset();
    commitTimer(timer);
    if (phase == TimerState::Phase::focus && m_preferences.focusShortcutName
        && !m_preferences.focusShortcutName->isEmpty())
        shortcutsApp().runNamed(*m_preferences.focusShortcutName);
    return {};
}

void DockStore::pauseTimer(const QDateTime& now)
{
    TimerState timer = m_timer;
    if (timer.endsAt) {
        // Keeps the time left as a length instead of a date: paused at 10:10 with the end at 10:25
        // it holds 900 seconds, and a resume at 11:00 ends at 11:15.
        timer.pausedRemaining = remaining(timer, now);
        timer.endsAt.reset();
    }
    commitTimer(timer);
}

void DockStore::resumeTimer(const QDateTime& now)
{
    TimerState timer = m_timer;
    if (timer.pausedRemaining) {
        const auto end = plusSeconds(now, *timer.pausedRemaining);
        if (!end) {
            setErrorMessage(timerTooLong().message);
            return;
        }
        timer.endsAt = *end;
        timer.pausedRemaining.reset();
    }
    commitTimer(timer);
}

void DockStore::resetTimer()
{
    TimerState timer = m_timer;
    timer.endsAt.reset();
    timer.pausedRemaining.reset();
    timer.duration = 0;
    timer.phase = TimerState::Phase::custom;
    commitTimer(timer);
}

void DockStore::scheduleTimerEnd()
{
    // The old wake-up goes first, so a moved end leaves no second one pending. Before the store
    // has started, or without an end date, none is booked.
    m_timerEnd.cancel();
    m_scheduledTimerEnd = m_timer.endsAt;
    if (!m_started || !m_timer.endsAt)
        return;
    const double delay = std::max(0.0, double(now().msecsTo(*m_timer.endsAt)) / 1000.0);
    QPointer<DockStore> weak(this);
    m_timerEnd.replace(m_deps.scheduler.after(
        this, delay,
        [weak] {
            if (weak)
                weak->handleTimerEnd(weak->now());
        },
        timerTolerance));
}

void DockStore::handleTimerEnd(const QDateTime& now)
{
    m_scheduledTimerEnd.reset();
    m_timerEnd.cancel();
    if (m_timer.isRunning() && remaining(m_timer, now) > 0) {
        scheduleTimerEnd(); // fired early, or the end moved
        return;
    }
    restoreTimer(now);
}

void DockStore::restoreTimer(const QDateTime& now)
{
    if (m_timer.isRunning() && remaining(m_timer, now) <= 0)
        timerDidEnd(now);
}

void DockStore::timerDidEnd(const QDateTime& now)
{
    using Phase = TimerState::Phase;
    const Phase ending = m_timer.phase;
    TimerState timer = m_timer;
    std::optional<Phase> next;
    if (timer.isActive()) {
        timer.endsAt.reset();
        timer.pausedRemaining.reset();
        timer.rollOverDay(now);
        switch (ending) {
        case Phase::shortBreak:
        case Phase::longBreak:
            next = Phase::focus;
            break;
        case Phase::focus:
            if (timer.completedFocus < std::numeric_limits<qint64>::max())
                timer.completedFocus += 1;
            // The count already includes the session just finished: going from 2 to 3 gives a
            // short break, from 3 to 4 a long one.
            next = timer.completedFocus % 4 == 0 ? Phase::longBreak : Phase::shortBreak;
            break;
        case Phase::custom:
            break;
        }
    }
    // Stores the stopped timer before the next phase starts, so the finished session stays counted
    // even if startTimer() refuses the next length.
    commitTimer(timer);

    if (m_preferences.timerSound)
        m_deps.sounds.play(QStringLiteral("Glass"));

    if (presentNotice) {
        QString title;
        switch (ending) {
        case Phase::focus:
            title = QCoreApplication::translate("DockStore", "Focus session finished", "Timer notice");
            break;
        case Phase::shortBreak:
        case Phase::longBreak:
            title = QCoreApplication::translate("DockStore", "Break finished", "Timer notice");
            break;
        case Phase::custom:
            title = QCoreApplication::translate("DockStore", "Timer finished", "Timer notice");
            break;
        }
        QString nextText;
        if (next == Phase::shortBreak)
            nextText = QCoreApplication::translate("DockStore", "Short break started", "Timer notice");
        else if (next == Phase::longBreak)
            nextText = QCoreApplication::translate("DockStore", "Long break started", "Timer notice");
        else if (next == Phase::focus)
            nextText = QCoreApplication::translate("DockStore", "Focus started", "Timer notice");
        presentNotice(DockHUDEvent::timer(title, nextText));
    }

    // A custom timer has no successor and stops here. The next phase gets its full length from
    // `now`, not from the old end date: 25 minutes are 1500 seconds from this moment, even when
    // the end was noticed late.
    if (next) {
        const int minutes = *next == Phase::focus ? m_preferences.pomodoroFocusMinutes
            : *next == Phase::shortBreak          ? m_preferences.pomodoroShortBreakMinutes
                                                  : m_preferences.pomodoroLongBreakMinutes;
        (void)startTimer(*next, now, minutes * 60.0);
    }
}

} // namespace morvick
