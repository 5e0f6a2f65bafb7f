/*
 * Turns the service's session data into the texts and flags that the tile and the card show. The
 * functions keep no state: times and the home folder are passed in, so a result depends on the
 * arguments and, for the wording, on the current translation and locale. tile() and hero() each
 * map a session state to their own wording and share toolTitle() for permission requests. The
 * smaller functions below format paths, countdowns, durations and ages.
 */
#include "integrations/claude_code/ui/ClaudeCodeViewModel.h"

#include <QCoreApplication>
#include <QLocale>

#include <limits>

namespace morvick::ClaudeCodeViewModel {

namespace {

// The literal reaches translate() through a variable here, where the text extractor cannot see it.
// Each caller therefore wraps it in QT_TRANSLATE_NOOP with this same context; a different context
// would leave the text untranslated.
QString text(const char* source)
{
    return QCoreApplication::translate("ClaudeCodeView", source);
}


} // namespace

QString toolTitle(const QString& tool)
{
    // For example "mcp__files__read" becomes "a connected tool", while "Bash" stays as it is.
    return tool.startsWith(QLatin1String("mcp__")) ? text(QT_TRANSLATE_NOOP("ClaudeCodeView", "a connected tool")) : tool;
}

QString completedText(const std::optional<QDateTime>& finished, const QDateTime& now)
{
    if (!finished)
        return text(QT_TRANSLATE_NOOP("ClaudeCodeView", "Done"));
    // Calendar days in local time are compared, not elapsed hours: a turn that finished at 23:50
    // reads "Done yesterday" at 00:10.
    const QDate day = finished->toLocalTime().date();
    const QDate today = now.toLocalTime().date();
    if (day == today)
        return text(QT_TRANSLATE_NOOP("ClaudeCodeView", "Done at %1")).arg(QLocale().toString(finished->toLocalTime().time(), QLocale::ShortFormat));
    if (day == today.addDays(-1))
        return text(QT_TRANSLATE_NOOP("ClaudeCodeView", "Done yesterday"));
    return text(QT_TRANSLATE_NOOP("ClaudeCodeView", "Done on %1")).arg(QLocale().toString(day, QLocale::ShortFormat));
}

Tile tile(const ClaudeCodeSummary& summary, bool installed, bool listening, const QDateTime& now)
{
    using State = ClaudeCodeActivity::State;
    Tile t;
    t.title = summary.title.value_or(QStringLiteral("Claude Code"));
    // The state is optional. Without one these comparisons are all false, so no flag is set; with
    // one, at most one flag is.
    t.working = summary.state == State::working;
    // A failed turn asks for attention too, which also highlights the tile.
    t.needsAttention = summary.state == State::attention || summary.state == State::failed;
    t.completed = summary.state == State::completed;
    t.others = summary.others;
    // Missing hooks outrank a session's state in the text, though the flags above still follow the
    // state.
    if (!installed) {
        t.status = text(QT_TRANSLATE_NOOP("ClaudeCodeView", "Not connected"));
    } else if (!summary.state) {
        t.status = text(QT_TRANSLATE_NOOP("ClaudeCodeView", "No sessions"));
    } else {
        switch (*summary.state) {
        case State::ready: t.status = text(QT_TRANSLATE_NOOP("ClaudeCodeView", "Ready")); break;
        case State::working: t.status = text(QT_TRANSLATE_NOOP("ClaudeCodeView", "In progress")); break;
        case State::completed: t.status = completedText(summary.finished, now); break;
        case State::failed: t.status = text(QT_TRANSLATE_NOOP("ClaudeCodeView", "Stopped with an error")); break;
        case State::ended: t.status = text(QT_TRANSLATE_NOOP("ClaudeCodeView", "Last session")); break;
        case State::attention:
            // The request may be absent even in this state, hence the general wording at the end.
            if (summary.request && summary.request->kind == ClaudeCodeRequest::Kind::question)
                t.status = text(QT_TRANSLATE_NOOP("ClaudeCodeView", "Has a question"));
            else if (summary.request && summary.request->kind == ClaudeCodeRequest::Kind::permission)
                t.status = text(QT_TRANSLATE_NOOP("ClaudeCodeView", "Wants to use %1")).arg(toolTitle(summary.request->tool));
            else
                t.status = text(QT_TRANSLATE_NOOP("ClaudeCodeView", "Needs your input"));
            break;
        }
    }
    // Without hooks the capsule says Connect, whether or not the service listens. With hooks but
    // no listening it says Retry, and with both there is none.
    if (!(installed && listening)) {
        t.capsule = installed ? text(QT_TRANSLATE_NOOP("ClaudeCodeView", "Retry")) : text(QT_TRANSLATE_NOOP("ClaudeCodeView", "Connect"));
        t.capsuleTooltip = installed ? text(QT_TRANSLATE_NOOP("ClaudeCodeView", "Reconnect to Claude Code")) : text(QT_TRANSLATE_NOOP("ClaudeCodeView", "Add Morvick’s hooks to Claude Code"));
    }
    return t;
}

QString tileAccessibilityValue(const Tile& tile)
{
    // For example "Build", "Ready" and 2 others give "Build, Ready, +2 more".
    QString value = tile.title + QStringLiteral(", ") + tile.status;
    if (tile.others > 0)
        value += QStringLiteral(", ") + text(QT_TRANSLATE_NOOP("ClaudeCodeView", "+%1 more")).arg(tile.others);
    return value;
}

QString abbreviatedPath(const QString& path, const QString& homeFolder)
{
    // The slash keeps a sibling out: with the home "/home/me", "/home/me/src" becomes "~/src" but
    // "/home/mel" stays. An empty home must be ruled out, or any path starting with "/" would gain
    // a "~".
    if (!homeFolder.isEmpty() && (path == homeFolder || path.startsWith(homeFolder + QLatin1Char('/'))))
        return QLatin1Char('~') + path.mid(homeFolder.size());
    return path;
}

QString sessionRowStatus(const ClaudeCodeActivity& session)
{
    // A working session without an activity falls back to its general status title.
    if (session.state == ClaudeCodeActivity::State::working && session.activity)
        return *session.activity;
    return session.statusTitle();
}

Hero hero(const ClaudeCodeActivity& h, const QString& homeFolder)
{
    using State = ClaudeCodeActivity::State;
    Hero hero;
    hero.title = h.title;
    if (!h.project.isEmpty())
        hero.subtitle = abbreviatedPath(h.project, homeFolder);
    hero.working = h.state == State::working;
    hero.needsAttention = h.needsAttention();
    hero.completed = h.state == State::completed;
    hero.started = h.started;
    hero.updated = h.updated;
    // With a held permission the request stays unset, even if the session has a detail text.
    if (hero.needsAttention && !h.permission)
        hero.request = h.detail;
    hero.steps = h.steps.value_or(QStringList());
    switch (h.state) {
    case State::working: hero.headline = h.activity.value_or(h.statusTitle()); break;
    case State::ready:
    case State::ended: hero.headline = h.statusTitle(); break;
    case State::completed: hero.headline = text(QT_TRANSLATE_NOOP("ClaudeCodeView", "Done — ready for your review")); break;
    case State::failed: hero.headline = text(QT_TRANSLATE_NOOP("ClaudeCodeView", "The turn stopped with an error")); break;
    case State::attention:
        if (h.request && h.request->kind == ClaudeCodeRequest::Kind::question)
            hero.headline = text(QT_TRANSLATE_NOOP("ClaudeCodeView", "Claude has a question"));
        else if (h.request && h.request->kind == ClaudeCodeRequest::Kind::permission)
            hero.headline = text(QT_TRANSLATE_NOOP("ClaudeCodeView", "Claude wants to use %1")).arg(toolTitle(h.request->tool));
        else
            hero.headline = text(QT_TRANSLATE_NOOP("ClaudeCodeView", "Claude is waiting for you"));
        break;
    }
    // Tested before needsAttention(), so a session that matches both gets the "instead" wording.
    if (h.permission)
        hero.primaryTitle = text(QT_TRANSLATE_NOOP("ClaudeCodeView", "Answer in Claude Code instead"));
    else if (h.needsAttention())
        hero.primaryTitle = text(QT_TRANSLATE_NOOP("ClaudeCodeView", "Answer in Claude Code"));
    else if (h.state == State::completed)
        hero.primaryTitle = text(QT_TRANSLATE_NOOP("ClaudeCodeView", "Review in Claude Code"));
    else
        hero.primaryTitle = text(QT_TRANSLATE_NOOP("ClaudeCodeView", "Open Claude Code"));
    return hero;
}

std::optional<qint64> countdownSeconds(const QDateTime& updated, const QDateTime& now)
{
    // Multiplied before the cast, so a fraction of a second in holdSeconds would count.
    const QDateTime deadline = updated.addMSecs(qint64(ClaudeCodeService::holdSeconds * 1000));
    const qint64 left = now.msecsTo(deadline);
    if (left <= 0)
        return std::nullopt;
    // Rounds up, so the countdown never shows 0: 1 ms left gives 1, 1000 ms gives 1 and 1001 ms
    // gives 2.
    return (left + 999) / 1000;
}

QString durationText(qint64 seconds)
{
    // A negative duration, as when the clock was set back, reads "0:00".
    seconds = std::max<qint64>(0, seconds);
    // 70 gives "1:10" and 3599 gives "59:59"; below, 3725 gives "1:02", with its last 5 seconds
    // dropped.
    if (seconds < 3600)
        return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(seconds / 3600).arg((seconds % 3600) / 60, 2, 10, QLatin1Char('0'));
}

QString relativeText(const QDateTime& when, const QDateTime& now)
{
    // A time in the future counts as "Just now". Later units round down: 119 seconds is 1 minute
    // and 86399 is 23 hours.
    const qint64 seconds = std::max<qint64>(0, when.secsTo(now));
    if (seconds < 60)
        return text(QT_TRANSLATE_NOOP("ClaudeCodeView", "Just now"));
    // Each language's own plural forms, and the locale's digits. (The
    // counts are worked out first: the text extractor cannot read a division
    // among a translation's arguments.)
    const int minutes = int(seconds / 60);
    const int hours = int(seconds / 3600);
    const qint64 days = seconds / 86400;
    // The plural count is an int, so a huge number of days is capped instead of wrapping. Minutes
    // and hours need no cap, as they are used only below 60 and 24.
    const int count = days > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : int(days);
    if (seconds < 3600)
        return QCoreApplication::translate("ClaudeCodeView", "%Ln min ago", "How long ago a turn ended", minutes);
    if (seconds < 86400)
        return QCoreApplication::translate("ClaudeCodeView", "%Ln hr ago", "How long ago a turn ended", hours);
    return QCoreApplication::translate("ClaudeCodeView", "%Ln d ago", "How long ago a turn ended", count);
}

Summary permissionSummary(const ClaudeCodePermission& permission)
{
    // The card shows six lines of it as they wrap, and says when that cuts it.
    Summary summary;
    summary.cut = permission.summaryCut;
    summary.text = permission.summary;
    // Added to the copy; the permission's own summary stays unmarked.
    if (summary.cut)
        summary.text += QStringLiteral("…");
    return summary;
}

} // namespace morvick::ClaudeCodeViewModel
