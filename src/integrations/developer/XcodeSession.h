#pragma once

#include "foundation/Observable.h"

#include <QList>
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
class UserDefaults;

// What Xcode's toolbar and menus say it is doing.
struct XcodeToolbarReading {
    enum class Activity { building, archiving };
    bool running = false; // "Pause" is enabled: the program runs
    bool paused = false;  // "Continue" is enabled: it stops in the debugger
    std::optional<Activity> activity;
    std::optional<double> progress; // 0…1
    std::optional<bool> succeeded;  // the last build or archive
    bool operator==(const XcodeToolbarReading&) const = default;
};

// The Xcode session: its script builders (pure text; every value goes in as
// an AppleScript string literal) and the observed state of Xcode. The state
// poll is still minimal: the store switches it on and off.
class XcodeSession : public Observable {
    Q_OBJECT
public:
    static constexpr const char* chosenWorkspaceKey = "XcodeChosenWorkspace";

    explicit XcodeSession(UserDefaults& defaults, QObject* parent = nullptr);

    const XcodeWorkspaceSnapshot& snapshot() const { return m_snapshot; }
    // The snapshot's workspace name, else the chosen workspace.
    std::optional<QString> displayedWorkspace() const;
    // On starts the state poll unless it runs; off stops it.
    void setMonitoring(bool on) { set(m_polling, on); }
    bool isPolling() const { return m_polling; }
    // Cancels and forgets the poll (the store does this when it suspends).
    void cancelPolling() { set(m_polling, false); }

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
    // The errors those scripts raise for the user, in the interface language.
    static QString openProjectFirstMessage();
    static QString stillLoadingMessage();

private:
    XcodeWorkspaceSnapshot m_snapshot;
    std::optional<QString> m_chosenWorkspace;
    bool m_polling = false;
};

} // namespace morvick
