#pragma once

#include "foundation/Error.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace morvick {

class DesktopActivityGate;
class ScriptDescriptor;
class ScriptHost;
class SerialWorker;
class UserDefaults;
class UserDefaultsStore;
class Workspace;

// Hides the system Dock while Morvick runs and gives the user's own Dock
// settings back. The user's values are saved under two markers before
// anything is changed, so a crash never loses them: the next restore gives
// them back. Requests run one at a time, in order; scripts run on the
// "Morvick.system-dock" worker, preference steps on the main thread.
class SystemDockVisibilityService : public QObject {
    Q_OBJECT
public:
    // Runs on the main thread, only when a step failed, with a sentence to show.
    using FailureHandler = std::function<void(const QString& message)>;

    static constexpr const char* errorDomain = "Morvick.SystemDock";
    static constexpr const char* marker = "integration.originalDockAutohide";
    static constexpr const char* delayMarker = "integration.originalDockAutohideDelay";
    static constexpr const char* dockDomain = "com.apple.dock";
    static constexpr const char* dockBundleIdentifier = "com.apple.dock";
    static constexpr double longDelay = 1000.0;
    // How long quitting waits for finish. Its one script may have to start
    // System Events first, which can take seconds on a busy machine; a
    // shorter wait would quit with the Dock still hidden.
    static constexpr double finishTimeLimit = 20.0;
    static constexpr const char* readScript =
        "tell application \"System Events\" to get autohide of dock preferences";
    static constexpr const char* hideScript =
        "tell application \"System Events\" to set autohide of dock preferences to true";
    static constexpr const char* restoreScriptPrefix =
        "tell application \"System Events\" to set autohide of dock preferences to ";

    struct Dependencies {
        UserDefaultsStore& defaults; // markers in the standard domain, the Dock's own domain
        ScriptHost& scriptHost;
        Workspace& workspace;        // restarts the Dock
        const DesktopActivityGate& gate;
    };

    struct Request {
        bool hidden = false;
        QSet<QString> edges; // "left", "bottom", "right", "top"
        bool operator==(const Request&) const = default;
    };

    SystemDockVisibilityService(Dependencies dependencies, QObject* parent = nullptr);
    ~SystemDockVisibilityService() override;

    // Hides (or gives back) the system Dock; `edges` are the ones this
    // program's dock uses. `failed` is dropped once `context` is gone.
    void setSystemDockHidden(bool hidden, const QSet<QString>& edges, QObject* context, FailureHandler failed);

    // The steps for quitting: always the delay back, with `restore` also the
    // auto-hide setting (when that fails, the delay still goes back). Errors
    // are swallowed; `done` runs on the main thread.
    void finish(bool restore, QObject* context, std::function<void()> done);

    const std::optional<Request>& lastRequest() const { return m_lastRequest; }
    int requestCount() const { return m_requestCount; }
    const std::optional<bool>& finishedWithRestore() const { return m_finishedWithRestore; }
    bool isIdle() const { return !m_busy && m_jobs.empty(); }

private:
    struct Job {
        enum class Kind { apply, finish } kind = Kind::apply;
        Request request;
        bool restore = false;
        QPointer<QObject> context;
        FailureHandler failed;
        std::function<void()> done;
    };
    using StepDone = std::function<void(Status)>;

    void enqueue(Job job);
    void runNext();
    void jobEnded(const Job& job, const Status& status);

    void applyAutohide(bool hidden, QSet<QString> edges, StepDone done);
    void afterAutohide(bool hidden, const QSet<QString>& edges, StepDone done);
    void applyAutohideDelay(bool apply, StepDone done);
    void runScript(const QString& source, std::function<void(Result<ScriptDescriptor>)> done);
    void restartDock();

    UserDefaults& markers() const;
    UserDefaults& dock() const;

    Dependencies m_deps;
    std::unique_ptr<SerialWorker> m_queue;
    std::deque<Job> m_jobs;
    bool m_busy = false;
    std::optional<Request> m_lastRequest;
    int m_requestCount = 0;
    std::optional<bool> m_finishedWithRestore;
};

} // namespace morvick
