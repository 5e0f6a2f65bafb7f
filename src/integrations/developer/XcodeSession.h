#pragma once

#include "foundation/Observable.h"

#include <QList>
#include "foundation/Scheduler.h"
#include <functional>
#include <memory>
#include <vector>
#include <QString>
#include <optional>

namespace morvick {

struct XcodeScheme {
    QString id;
    QString name;
    bool operator==(const XcodeScheme&) const = default;
};

// An open workspace document: `id` is its file as text.
struct XcodeWorkspace {
    QString id;
    QString name;
    bool operator==(const XcodeWorkspace&) const = default;
};

struct XcodeWorkspaceSnapshot {
    QString workspace;
    QList<XcodeScheme> schemes;
    QString activeSchemeID;
    bool actionRunning = false;
    QList<XcodeWorkspace> workspaces;
    bool operator==(const XcodeWorkspaceSnapshot&) const = default;
};

class Accessibility;
class AutomationConsent;
class AutomationService;
class Clock;
class DesktopActivityGate;
class Scheduler;
class ScriptHost;
class SerialWorker;
class UserDefaults;
class Workspace;

// What Xcode's toolbar and menus say it is doing.
struct XcodeToolbarReading {
    enum class Activity { building, archiving };
    bool running = false; // "Pause" is enabled: the program runs
    bool paused = false;  // "Continue" is enabled: it stops in the debugger
    std::optional<Activity> activity;
    std::optional<double> progress; // 0…1
    std::optional<bool> succeeded;  // the last build or archive
    bool cancelled = false;         // the last build or archive was stopped
    // The status text that said how the last build ended, as read: a new
    // outcome shows as a change of this text.
    QString outcomeText;
    bool operator==(const XcodeToolbarReading&) const = default;
};

// The dock's live model of Xcode: what its scripts report (workspaces,
// schemes, whether an action runs) and what its menus and toolbar show
// (running, paused, building with progress, how the last build ended),
// turned into an activity, a run state, a progress and outcome counters.
// Main thread; scripts run on the session's own automation runner and the
// toolbar is read on a worker.
class XcodeSession : public Observable {
    Q_OBJECT
public:
    static constexpr const char* chosenWorkspaceKey = "XcodeChosenWorkspace";
    static constexpr const char* bundleIdentifier = "com.apple.dt.Xcode";

    enum class Activity { idle, building, archiving, running, paused, working };
    enum class RunState { idle, running, paused };
    static bool isBusy(Activity activity)
    {
        return activity == Activity::building || activity == Activity::archiving || activity == Activity::working;
    }
    // The dock's actions on Xcode, as the action service names them.
    enum class Action { build, archive, organizer, run, pause, resume, stop, test };

    static constexpr double busyPollInterval = 2.0;
    static constexpr double idlePollInterval = 5.0;
    static constexpr double pollTolerance = 0.5;
    static constexpr double scriptReadAge = 30.0;
    static constexpr double optimisticSeconds = 3.0;

    struct Dependencies {
        UserDefaults& defaults;
        Workspace& workspace;
        Accessibility& accessibility;
        Scheduler& scheduler;
        const DesktopActivityGate& gate;
        ScriptHost& scriptHost;
        AutomationConsent& consent;
    };

    explicit XcodeSession(Dependencies deps, QObject* parent = nullptr);
    ~XcodeSession() override;

    // Observed state.
    Activity activity() const { return m_activity; }
    RunState state() const { return m_state; }
    std::optional<double> progress() const { return m_progress; }
    int completionCount() const { return m_completionCount; }
    int failureCount() const { return m_failureCount; }
    const std::optional<QString>& chosenWorkspace() const { return m_chosenWorkspace; }
    const XcodeWorkspaceSnapshot& snapshot() const { return m_snapshot; }
    bool connected() const { return m_connected; }
    bool busy() const { return m_busy; }
    const std::optional<QString>& error() const { return m_error; }

    // The snapshot's workspace name, else the chosen workspace.
    std::optional<QString> displayedWorkspace() const;
    // The open workspace the snapshot names, if listed.
    std::optional<XcodeWorkspace> currentWorkspace() const;
    // What the run button does now: pause while running, continue while paused.
    Action runAction() const;

    // On starts the state poll unless it runs (never while the desktop is
    // inactive); off stops it and drops any reading still on its way.
    void setMonitoring(bool on);
    bool isPolling() const;
    void cancelPolling() { setMonitoring(false); }

    // Reads Xcode again: by script unless a light refresh will do, then its
    // toolbar. A refresh asked for while one runs, or while a scheme is being
    // selected, returns at once. `done` runs when it ends (also then).
    void refresh(bool askPermission, bool force, std::function<void()> done = {});
    // The optimistic state of an action the dock is about to perform.
    void willPerform(Action action);
    // Follows this workspace (its id), or Xcode's active one.
    void chooseWorkspace(const std::optional<XcodeWorkspace>& workspace);
    void selectScheme(const XcodeScheme& scheme);

    // Leaves the workspace document to act on in the script variable `w`; meant
    // to stand inside a tell block addressed to Xcode.
    static QString workspaceLookupScript(const std::optional<QString>& wanted);
    // "build", "run", "stop" or "test" on the wanted (else active) workspace,
    // answering its name; none for any other command.
    static std::optional<QString> actionScript(const QString& command, const std::optional<QString>& workspace);
    // Makes the scheme with this id the active one of that workspace; stops
    // when the workspace is no longer open.
    static QString schemeSelectionScript(const QString& schemeID, const QString& workspace);
    static QString projectChangedMessage();

    // Reads the toolbar of Xcode's windows (process `pid`) within fixed
    // bounds: 250 elements, 0.12 s, windows to depth 3, toolbars to depth 11.
    static constexpr int toolbarBudget = 250;
    static constexpr double toolbarDeadline = 0.12;
    static XcodeToolbarReading readToolbar(Accessibility& accessibility, int pid);
    // The menus (Pause, Continue) and the toolbar of the running Xcode. Any thread.
    static XcodeToolbarReading readXcode(Accessibility& accessibility, const Workspace& workspace, const Clock& clock);
    // The errors those scripts raise for the user, in the interface language.
    static QString openProjectFirstMessage();
    static QString stillLoadingMessage();
    // What an activity is called on the badge and in the card.
    static QString activityText(Activity activity);

    // Applies one toolbar reading as a refresh does (for the session's own
    // refresh and for tests).
    void applyReading(const XcodeToolbarReading& reading);

private:
    void pollPass();
    void schedulePoll();
    void clearActivity();
    void finishRefresh(const XcodeToolbarReading& reading, quint64 generation);
    void readToolbarThen(std::function<void(XcodeToolbarReading)> done);
    void applySnapshot(const XcodeWorkspaceSnapshot& snapshot);
    void storeChosenWorkspace();
    bool xcodeRuns() const;
    void followUp(int step);
    void endRefresh();

    Dependencies m_deps;
    std::unique_ptr<AutomationService> m_automation;
    std::unique_ptr<SerialWorker> m_reader;

    Activity m_activity = Activity::idle;
    RunState m_state = RunState::idle;
    std::optional<double> m_progress;
    int m_completionCount = 0;
    int m_failureCount = 0;
    std::optional<QString> m_chosenWorkspace;
    XcodeWorkspaceSnapshot m_snapshot;
    bool m_connected = false;
    bool m_busy = false;
    std::optional<QString> m_error;

    double m_optimisticUntil = -1e300;
    std::function<bool(Activity, RunState)> m_staleReading = [](Activity, RunState) { return false; };
    bool m_attempted = false;
    bool m_monitoring = false;
    bool m_refreshing = false;
    double m_lastSnapshot = -1e300;
    // A poll or refresh started before monitoring stopped delivers into an
    // older generation and is dropped.
    quint64 m_generation = 0;
    std::vector<std::function<void()>> m_refreshWaiters;
    // The outcome text before the current busy period, and whether the
    // toolbar showed another one since: only a changed text is a new outcome.
    QString m_lastOutcomeText;
    QString m_busyStartOutcome;
    bool m_outcomeMoved = false;
    ScopedTask m_poll;
    ScopedTask m_followUp;
};

} // namespace morvick
