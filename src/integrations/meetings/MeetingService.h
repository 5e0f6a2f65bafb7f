#pragma once

#include "foundation/Observable.h"
#include "foundation/Scheduler.h"
#include "platform/Accessibility.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <memory>
#include <optional>
#include <unordered_map>

namespace morvick {

class AudioProcesses;
class DesktopActivityGate;
class KeyEvents;
class ProcessTable;
class SerialWorker;
class WindowList;
class Workspace;
struct DockApplication;

// Live calls of the desktop meeting applications (Zoom, Microsoft Teams):
// whether one is in a call, since when, and what is known of its microphone.
// Calls are seen from the sound server's per-process audio, without polling:
// a process of the application that records means a call. Where the
// application's windows can be read, they have the last word: a meeting
// window open is a call, and Zoom recording while all it shows is known to be
// no meeting's (its main window, a microphone test in its settings) is not. Zoom's microphone
// is read from and toggled through its menu bar; Teams is brought forward and
// sent its shortcut. Where an application offers no readable menus, its
// recording stream is the only witness of its microphone and its own keyboard
// shortcut toggles it. Main thread; menu reads and presses run on a worker.
class MeetingService : public Observable {
    Q_OBJECT
public:
    enum class Kind { zoom, teams };

    struct Call {
        QDateTime since;
        std::optional<bool> muted;     // observed: true muted, false live
        std::optional<bool> pending;   // target of a toggle in flight
        std::optional<bool> requested; // assumed after an unobservable toggle
        bool failed = false;           // a toggle failed (for a few seconds)
        bool operator==(const Call&) const = default;

        // What the controls show, and whether it is only assumed.
        std::optional<bool> shownState() const { return pending ? pending : muted ? muted : requested; }
        std::optional<bool> knownState() const { return pending ? pending : muted; }
        bool estimated() const { return !pending && !muted && requested; }
        // "Muted", "Mic on", their estimated forms, or none.
        std::optional<QString> microphoneDetail() const;
    };

    struct Dependencies {
        Workspace& workspace;
        AudioProcesses& audio;
        Accessibility& accessibility;
        KeyEvents& keyEvents;
        Scheduler& scheduler;
        const DesktopActivityGate& gate;
        const ProcessTable* processTable = nullptr; // parents of helper processes
        const WindowList* windowList = nullptr;     // none: calls are told by sound alone
    };

    // What an application's windows say of a call: nothing (none readable,
    // their titles withheld, or one not known either way), a meeting window
    // is open, or only windows known to be no meeting's are.
    enum class WindowEvidence { unknown, meeting, elsewhere };
    // What one window title of a client tells.
    enum class WindowTitle { meeting, noMeeting, unrecognised };

    // Waits of the service (seconds).
    static constexpr double callEndingDelay = 2.0;
    static constexpr double muteWatchPeriod = 2.0;
    static constexpr double muteWatchTolerance = 0.5;
    static constexpr double firstConfirmation = 0.35;
    static constexpr double secondConfirmation = 0.65;
    static constexpr double settleAfter = 0.5;
    static constexpr double failureFlash = 3.0;
    static constexpr double activationPoll = 0.02;
    static constexpr int activationRounds = 50;
    static constexpr double shortcutPause = 0.12;
    static constexpr double menuTimeout = 0.3;

    explicit MeetingService(Dependencies dependencies, QObject* parent = nullptr);
    ~MeetingService() override;

    static std::optional<Kind> kindForBundleIdentifier(const QString& bundleIdentifier);
    // Every application id the service follows (the other system's and this desktop's).
    static const QStringList& supportedApplications();
    static const QSet<QString>& teamsEngineBundleIdentifiers();
    static const QStringList& unmuteTitlePrefixes();
    static const QStringList& muteTitlePrefixes();
    // Zoom's menu-item title as a state: true muted, false live, none unknown.
    static std::optional<bool> parseMuteTitle(const QString& title);
    // Whether a window of the client's class (WM_CLASS, or the owner's name
    // where the desktop has no classes) belongs to an application of `kind`.
    static bool isClientWindowClass(Kind kind, const QString& windowClass);
    // Whether a window title of the client is one of its meeting windows,
    // one of its others (its main window, its settings), or neither as far
    // as is known (a language whose titles are not known here).
    static WindowTitle windowTitle(Kind kind, const QString& title);
    // Whether the client's windows rule a call out when none is a meeting
    // window: its titles are known well enough only for Zoom.
    static bool windowsRuleOutCalls(Kind kind) { return kind == Kind::zoom; }

    const QHash<QString, Call>& calls() const { return m_calls; }
    const QHash<QString, QString>& failures() const { return m_failures; }
    const QSet<QString>& monitored() const { return m_retained; }
    bool isListening() const { return m_listening; }
    bool muteWatchRunning() const { return m_muteWatch.isActive(); }
    const QSet<QUuid>& shownWidgets() const { return m_shown; }
    WindowEvidence windowEvidence(const QString& bundleIdentifier) const
    {
        return m_windowEvidence.value(bundleIdentifier, WindowEvidence::unknown);
    }

    void setMonitoredApplications(const QSet<QString>& bundleIdentifiers);
    void setWidgetShown(const QUuid& token, bool shown);
    void refreshCall(const QString& bundleIdentifier);
    void applyObservedMute(std::optional<bool> state, const QString& bundleIdentifier);
    void toggleMute(const DockApplication& application);

private:
    struct MenuRead {
        std::optional<AXElement> item;
        std::optional<bool> state;
        bool menusReadable = true;
    };

    void startListening();
    void stopMonitoring();
    void syncProcesses();
    // The running instances of the monitored applications, by process.
    QHash<int, QString> runningInstances() const;
    // Follows the windows of the running instances, and reads what they say.
    void syncWindowObservers(const QHash<int, QString>& running);
    void readWindows(const QHash<int, QString>& running);
    void reconcileCalls();
    bool isInCall(const QString& bundleIdentifier) const;
    bool anyOwnedProcessRuns(const QString& bundleIdentifier, bool input) const;
    // Muted while none of its processes records; unknown while one does.
    std::optional<bool> streamState(const QString& bundleIdentifier) const;
    std::optional<int> runningInstance(const QString& bundleIdentifier) const;
    void endCallLater(const QString& bundleIdentifier);
    void endCall(const QString& bundleIdentifier);
    void updateMuteWatch();
    void setCall(const QString& bundleIdentifier, const Call& call);

    // Blocking, for the worker.
    struct MenuSearch {
        std::optional<AXElement> item;
        bool menusReadable = true;
    };
    static MenuSearch findMuteMenuItem(Accessibility& accessibility, int pid);
    static std::optional<QString> menuItemTitle(Accessibility& accessibility, const AXElement& item);
    static MenuRead readMenu(Accessibility& accessibility, int pid, std::optional<AXElement> cached);

    bool beginToggle(const QString& bundleIdentifier);
    void pressZoom(const QString& bundleIdentifier, int pid);
    void sendShortcut(const QString& bundleIdentifier, int pid, const QString& character, unsigned modifiers);
    void waitForActive(const QString& bundleIdentifier, int pid, const QString& character, unsigned modifiers,
        int round);
    void startConfirmation(const QString& bundleIdentifier);
    void confirmationCheck(const QString& bundleIdentifier, int step);
    void settleToggle(const QString& bundleIdentifier, bool performed);
    void flashFailure(const QString& bundleIdentifier);

    Dependencies m_deps;
    std::unique_ptr<SerialWorker> m_worker;
    QHash<QString, Call> m_calls;
    QHash<QString, QString> m_failures;
    QSet<QString> m_retained;
    bool m_listening = false;
    QHash<quint32, QString> m_owners;
    QSet<quint32> m_engines;
    QHash<QString, TaskHandle> m_endings;
    TaskHandle m_muteWatch;
    QHash<int, AXElement> m_muteItems;
    QSet<int> m_menuless; // processes whose menus cannot be read
    QSet<QString> m_reading;
    QSet<QUuid> m_shown;
    QHash<QString, TaskHandle> m_confirmations;
    QHash<QString, TaskHandle> m_flashes;
    QHash<QString, TaskHandle> m_shortcuts;
    QHash<QString, WindowEvidence> m_windowEvidence;
    std::unordered_map<int, std::unique_ptr<AXObserver>> m_windowObservers;
};

} // namespace morvick
