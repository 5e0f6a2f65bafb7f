#pragma once

#include "integrations/claude_code/ClaudeCodeActivity.h"
#include "integrations/claude_code/ClaudeCodeService.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace morvick {

// What the Claude Code tile and card show, worked out from the service's
// state and kept apart from any drawing so it can be checked on its own.
namespace ClaudeCodeViewModel {

// The agent tile's content.
struct Tile {
    QString title;
    QString status;
    bool working = false;
    bool needsAttention = false;
    bool completed = false;
    int others = 0;
    // The connect capsule, absent while connected and listening.
    std::optional<QString> capsule;
    QString capsuleTooltip;
    bool operator==(const Tile&) const = default;
};
Tile tile(const ClaudeCodeSummary& summary, bool installed, bool listening, const QDateTime& now);
// "Done", "Done at …", "Done yesterday", or the day for older turns.
QString completedText(const std::optional<QDateTime>& finished, const QDateTime& now);
// A tool as the user reads it: connected tools ("mcp__…") are not spelled out.
QString toolTitle(const QString& tool);
QString tileAccessibilityValue(const Tile& tile);

// The header block of the card's first session.
struct Hero {
    QString headline;
    QString title;
    std::optional<QString> subtitle;
    bool working = false;
    bool needsAttention = false;
    bool completed = false;
    std::optional<QDateTime> started;
    std::optional<QDateTime> updated;
    std::optional<QString> request;
    QStringList steps;
    QString primaryTitle;
    bool operator==(const Hero&) const = default;
};
Hero hero(const ClaudeCodeActivity& session, const QString& homeFolder);
QString abbreviatedPath(const QString& path, const QString& homeFolder);
QString sessionRowStatus(const ClaudeCodeActivity& session);

// Whole seconds left until a held request is let go, while any are.
std::optional<qint64> countdownSeconds(const QDateTime& updated, const QDateTime& now);
// Minutes and seconds ("1:10"), hours and minutes from an hour on.
QString durationText(qint64 seconds);
// How long ago `when` was, in whole minutes, hours or days ("5 min ago").
QString relativeText(const QDateTime& when, const QDateTime& now);

// A permission summary as the card gets it: the whole text, marked when the
// agent's request held more than the summary keeps. The card shows six lines
// of it as they wrap.
struct Summary {
    QString text;
    bool cut = false;
};
Summary permissionSummary(const ClaudeCodePermission& permission);

} // namespace ClaudeCodeViewModel

} // namespace morvick
