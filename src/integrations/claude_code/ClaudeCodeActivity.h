#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace morvick {

// Counting and cutting of shown texts: user-perceived characters, never bytes
// or code units, so a cut never splits an emoji or an accent.
int characterCount(const QString& text);
QString cutToCharacters(const QString& text, int limit);

// What the agent waits for in a session that needs the user.
struct ClaudeCodeRequest {
    enum class Kind { permission, question, input };
    Kind kind = Kind::input;
    QString tool; // only for a permission

    static ClaudeCodeRequest permission(QString tool) { return {Kind::permission, std::move(tool)}; }
    static ClaudeCodeRequest question() { return {Kind::question, {}}; }
    static ClaudeCodeRequest input() { return {Kind::input, {}}; }
    bool operator==(const ClaudeCodeRequest&) const = default;
};

// A permission request held open so that the user can answer it here.
struct ClaudeCodePermission {
    QString requestID;
    QString tool;
    QString summary;
    bool canAlwaysAllow = false;
    // The summary was shortened to its limit, so the card can say so.
    bool summaryCut = false;
    bool operator==(const ClaudeCodePermission&) const = default;
};

enum class ClaudeCodeDecision { allow = 0, alwaysAllow = 1, deny = 2 };

// One agent session as its hook events describe it.
struct ClaudeCodeActivity {
    enum class State { ready, working, attention, completed, failed, ended };

    QString id;
    QString project;
    QString title;
    State state = State::ready;
    std::optional<QString> detail;
    QDateTime updated;
    std::optional<QString> activity;
    std::optional<QDateTime> started;
    std::optional<QStringList> steps;
    std::optional<ClaudeCodePermission> permission;
    std::optional<QString> reply;
    std::optional<ClaudeCodeRequest> request;

    bool operator==(const ClaudeCodeActivity&) const = default;

    bool needsAttention() const { return state == State::attention || state == State::failed; }
    bool isActive() const { return state == State::working || needsAttention(); }
    QString statusTitle() const;
    static bool sortsBefore(const ClaudeCodeActivity& a, const ClaudeCodeActivity& b);

    // The stored form: member names are the field names, dates are seconds
    // since 1 January 2001 UTC, empty optionals are left out.
    QJsonObject toJson() const;
    static std::optional<ClaudeCodeActivity> fromJson(const QJsonValue& value);
};

QString stateName(ClaudeCodeActivity::State state);
std::optional<ClaudeCodeActivity::State> stateFromName(const QString& name);

// The hook entries of the settings file limit notifications to these types.
const QStringList& claudeCodeAttentionNotificationTypes();

std::optional<QString> toolActivityText(const std::optional<QString>& toolName, const QJsonObject& toolInput);
QString permissionSummaryText(const QString& toolName, const QJsonObject& toolInput, bool* cut = nullptr);
// The body sent back to the agent for a held permission request.
QByteArray permissionDecisionReply(const QJsonValue& suggestions, ClaudeCodeDecision decision);

// Folds the agent's hook events into one record per session. A plain value:
// the caller passes the time to every operation.
class ClaudeCodeActivityReducer {
public:
    static constexpr int maximumRecent = 3;
    static constexpr double expirySeconds = 86400;
    // Sessions followed at once; past that, the one least worth following
    // goes (see reduce).
    static constexpr int maximumSessions = 64;

    // True exactly when a "Stop" moved a session into completed.
    bool reduce(const QJsonObject& payload, const QDateTime& now);
    void resolvePermission(const QString& requestID, bool answered, const QDateTime& now);

    const QList<ClaudeCodeActivity>& recent() const { return m_recent; }
    const QHash<QString, ClaudeCodeActivity>& sessions() const { return m_sessions; }
    void clear()
    {
        m_recent.clear();
        m_sessions.clear();
    }

private:
    void pushRecent(const ClaudeCodeActivity& activity);
    // Drops sessions past the bound: the oldest of those that wait for
    // nothing first, then the oldest of the rest; never `keep`.
    void dropBeyondBound(const QString& keep);

    QList<ClaudeCodeActivity> m_recent;
    QHash<QString, ClaudeCodeActivity> m_sessions;
};

} // namespace morvick
