#pragma once

#include "foundation/Observable.h"
#include "foundation/Scheduler.h"
#include "foundation/SerialWorker.h"
#include "integrations/chatgpt/ChatGPTAsk.h"
#include "integrations/chatgpt/ChatGPTConversation.h"
#include "integrations/chatgpt/ChatGPTWindowReader.h"
#include "system/workspace/NativeActivityReadGate.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <memory>
#include <optional>
#include <stop_token>

namespace morvick {

class Accessibility;
class DesktopActivityGate;
class KeyEvents;
class NativeAppActivityWatch;
class UserDefaults;
class Workspace;
struct RunningApplicationInfo;

// Follows the ChatGPT application through its window: which conversations
// run, wait for the user or have just finished, the last three conversations
// across restarts, and what keeps it from being read. Main thread; the
// window is read on a worker.
class ChatGPTSession : public Observable {
    Q_OBJECT
public:
    struct Dependencies {
        UserDefaults& defaults;
        Workspace& workspace;
        Accessibility& accessibility;
        Scheduler& scheduler;
        const DesktopActivityGate& gate;
        KeyEvents& keyEvents;        // for sending prompts
        PromptClipboard& clipboard;  // for sending prompts
    };
    enum class Problem { notRunning, accessibility, unreadable };

    static constexpr double fallbackInterval = 2.0;
    static constexpr double generatingReadAge = 1.9;
    static constexpr double idleReadAge = 5.9;
    static constexpr double completionNotice = 4.0;
    static constexpr double confirmationDelay = 0.42;
    static constexpr double watchInterval = 0.75;

    explicit ChatGPTSession(Dependencies deps, QObject* parent = nullptr);
    ~ChatGPTSession() override;

    // The applications read as the ChatGPT application, in order of preference.
    static const QStringList& bundleIdentifiers();

    void setMonitoring(bool on);
    bool isMonitoring() const { return m_timer.isActive(); }
    // One read now, or one more after the running one.
    void refresh();
    // Brings the application forward with this conversation open; says so
    // in `error` when it cannot be found. When the application does not run
    // it is connected instead (see connectApplication, whose answer this is).
    bool select(const ChatGPTConversation& conversation);
    // Opens the application, or brings it forward, and follows it from a
    // moment later. Without Accessibility trust it asks for it instead and
    // returns false, so that the caller shows where trust is granted.
    bool connectApplication();
    static constexpr double connectionDelay = 0.35;

    const QList<ChatGPTConversation>& recentConversations() const { return m_recent; }
    const std::optional<ChatGPTConversation>& unseen() const { return m_unseen; }
    std::optional<Problem> problem() const { return m_problem; }
    int completionCount() const { return m_completionCount; }
    const QList<ChatGPTConversation>& recentlyCompleted() const { return m_recentlyCompleted; }
    const QList<ChatGPTConversation>& conversations() const { return m_conversations; }
    bool isGenerating() const { return m_isGenerating; }
    bool statusKnown() const { return m_statusKnown; }
    bool connected() const { return m_connected; }
    bool loading() const { return m_loading; }
    const QString& title() const { return m_title; }
    const std::optional<QString>& error() const { return m_error; }
    void setError(std::optional<QString> error) { set(m_error, std::move(error)); }
    std::optional<AXElement> target(const QString& id) const;
    // For diagnosis: how long the last applied read took from its start to
    // its application (seconds of uptime), and how many reads were applied.
    double lastReadDuration() const { return m_lastReadDuration; }
    int readCount() const { return m_readCount; }

    QList<ChatGPTConversation> activeConversations() const;
    bool needsAttention() const;
    QList<ChatGPTConversation> cardConversations() const;
    std::optional<RunningApplicationInfo> runningApplication() const;
    // What sending a prompt to the application works with.
    ChatGPTAsk::Dependencies askDependencies() const
    {
        return {m_deps.workspace, m_deps.accessibility, m_deps.keyEvents, m_deps.scheduler, m_deps.gate, m_deps.clipboard};
    }

private:
    void timerFired();
    void apply(const NativeChatSnapshot& snapshot, quint64 revision, int pid, double started);
    void resetConnection();
    void invalidateReads();
    void cancelNavigation();
    void applicationActivated(const RunningApplicationInfo& application);
    void watch(int pid);
    void stopWatching();
    void scheduleConfirmation();
    void navigate(int pid, const ChatGPTConversation& wanted, std::optional<AXElement> known, int attempt);

    Dependencies m_deps;
    SerialWorker m_reader;
    QList<ChatGPTConversation> m_recent;
    std::optional<ChatGPTConversation> m_unseen;
    std::optional<Problem> m_problem;
    int m_completionCount = 0;
    QList<ChatGPTConversation> m_recentlyCompleted;
    ChatGPTActivityTracker m_tracker;
    QList<ChatGPTConversation> m_conversations;
    bool m_isGenerating = false;
    bool m_statusKnown = false;
    bool m_connected = false;
    bool m_loading = false;
    QString m_title = QStringLiteral("ChatGPT");
    std::optional<QString> m_error;
    QHash<QString, AXElement> m_targets;
    ScopedTask m_timer;
    ScopedTask m_completionTask;
    ScopedTask m_confirmation;
    ScopedTask m_navigation;
    ScopedTask m_connection;
    quint64 m_navigationRun = 0;
    // Stop the window read on the worker when its result is no longer wanted.
    std::stop_source m_readCancel;
    std::stop_source m_navigationCancel;
    std::optional<int> m_pid;
    std::unique_ptr<NativeAppActivityWatch> m_watcher;
    std::optional<int> m_watcherPid;
    // The accessibility modes the application had before they were turned on.
    std::optional<bool> m_manualBefore;
    std::optional<bool> m_enhancedBefore;
    NativeActivityReadGate m_readGate;
    quint64 m_generation = 0;
    QDateTime m_lastFallbackRead;
    double m_lastReadDuration = 0;
    int m_readCount = 0;
};

} // namespace morvick
