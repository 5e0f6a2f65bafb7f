#pragma once

#include "foundation/Clock.h"
#include "foundation/Error.h"
#include "foundation/Observable.h"
#include "foundation/Scheduler.h"
#include "integrations/claude_code/ClaudeCodeActivity.h"
#include "integrations/claude_code/ClaudeCodeHookServer.h"
#include "platform/UserDefaults.h"

#include <QHash>
#include <QJsonValue>
#include <QString>
#include <memory>
#include <optional>

namespace morvick {

class DesktopActivityGate;

// What the Claude Code tile shows: the first displayed session.
struct ClaudeCodeSummary {
    std::optional<QString> title;
    std::optional<ClaudeCodeActivity::State> state;
    int others = 0;
    std::optional<ClaudeCodeRequest> request;
    std::optional<QDateTime> finished;
    bool operator==(const ClaudeCodeSummary&) const = default;
};

// The coding agent's activity through its hooks: owns the loopback endpoint,
// folds each event into the sessions, holds permission requests open while
// the user decides, and adds or removes its hooks in the agent's settings.
// Main thread only; the endpoint's reports are moved here before they touch
// anything.
class ClaudeCodeService : public Observable {
    Q_OBJECT
public:
    static constexpr int defaultHookPort = 58371;
    static constexpr double holdSeconds = 100;
    static constexpr int maximumRecent = 3;
    static constexpr const char* tokenKey = "ClaudeCodeHookToken";
    static constexpr const char* answersPermissionsKey = "ClaudeCode.answersPermissions";
    static constexpr const char* recentSessionsKey = "ClaudeCode.recentSessions";

    // No settings file: the agent's own under the user's home folder as the
    // password database has it.
    ClaudeCodeService(UserDefaults& defaults, std::optional<QString> settingsFile, int hookPort,
        QObject* parent = nullptr);
    ClaudeCodeService(UserDefaults& defaults, std::optional<QString> settingsFile, int hookPort, Scheduler& scheduler,
        const DesktopActivityGate& gate, ClaudeCodeHookLimits limits = {}, QObject* parent = nullptr);
    ~ClaudeCodeService() override;

    int hookPort() const { return m_port; }
    const QString& settingsPath() const { return m_settingsPath; }
    // The endpoint's port while it listens (differs from hookPort() only for port 0).
    quint16 listeningPort() const { return m_server ? m_server->boundPort() : 0; }
    // For the hook entries and the tests that play the agent; never shown or logged.
    const QString& hookToken() const { return m_token; }

    // Re-reads the settings file and runs the endpoint when the hooks are in
    // place. Safe to call again and again.
    void start();
    // Lets every held request go, then stops the endpoint.
    void stop();
    // Whether the owner has started the service and not stopped it since.
    bool isServing() const { return m_started; }
    int serverStarts() const { return m_serverStarts; }

    void setHooksInstalled(bool installed);
    Status writeHookSettings(bool install);
    // Whether the agent's settings hold this dock's entries in an older form
    // (read now from the file; false when not installed or unreadable).
    bool hooksOutdated() const;

    void setAnswersPermissions(bool answers);
    void answer(const ClaudeCodeActivity& session, ClaudeCodeDecision decision);
    void dismiss(const QString& requestID);

    const QList<ClaudeCodeActivity>& sessions() const { return m_sessions; }
    const QList<ClaudeCodeActivity>& recentSessions() const { return m_recentSessions; }
    const ClaudeCodeSummary& summary() const { return m_summary; }
    bool installed() const { return m_installed; }
    bool listening() const { return m_listening; }
    int completionCount() const { return m_completionCount; }
    const std::optional<QString>& error() const { return m_error; }
    bool answersPermissions() const { return m_answersPermissions; }
    // The active sessions, then recent ones up to three in all.
    QList<ClaudeCodeActivity> displayedSessions() const;
    int pendingCount() const { return int(m_pending.size()); }
    // The time on the clock the sessions are stamped with.
    QDateTime now() const { return m_scheduler.clock().now(); }

    // A random identifier in its standard upper-case form.
    static bool isWellFormedToken(const QString& token);
    // Whether the agent's settings file holds this dock's hooks for `hookPort`
    // and the token kept in `defaults`: what start() would serve, found
    // without making a service (nothing is written).
    static bool hooksInPlace(const UserDefaults& defaults, const QString& settingsFile, int hookPort);

private:
    struct Pending {
        std::shared_ptr<ClaudeCodeHookReply> reply;
        QJsonValue suggestions;
        QString sessionID;
        TaskHandle expiry;
    };

    void handle(quint64 generation, const QByteArray& payload, std::shared_ptr<ClaudeCodeHookReply> reply);
    void deliverState(quint64 generation, bool listening, std::optional<QString> error);
    void releasePendingRequests();
    void dismissUnshownRequests();
    void publish();
    void updateSummary();
    std::optional<QByteArray> readSettings() const;
    // Runs `work` on the main thread with the service, or with none once it is gone.
    static void toMainThread(std::weak_ptr<ClaudeCodeService*> anchor, std::function<void(ClaudeCodeService*)> work);

    UserDefaults& m_defaults;
    Scheduler& m_scheduler;
    const DesktopActivityGate& m_gate;
    ClaudeCodeHookLimits m_limits;
    QString m_settingsPath;
    int m_port;
    QString m_token;

    QList<ClaudeCodeActivity> m_sessions;
    QList<ClaudeCodeActivity> m_recentSessions;
    ClaudeCodeSummary m_summary;
    bool m_installed = false;
    bool m_listening = false;
    int m_completionCount = 0;
    std::optional<QString> m_error;
    bool m_answersPermissions = false;

    QHash<QString, Pending> m_pending;
    ClaudeCodeActivityReducer m_reducer;
    std::unique_ptr<ClaudeCodeHookServer> m_server;
    quint64 m_generation = 0;
    QList<ClaudeCodeActivity> m_savedHistory;
    bool m_started = false;
    int m_serverStarts = 0;
    // Reports from the endpoint's thread find the service through this, and
    // find nothing once it is gone.
    std::shared_ptr<ClaudeCodeService*> m_anchor;
};

} // namespace morvick
