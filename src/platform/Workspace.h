#pragma once

#include "foundation/Error.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

namespace morvick {

// How an application takes part in the desktop: a regular one shows in the dock
// and owns a menu bar, an accessory one may show windows but not in the dock,
// a prohibited one (background-only) shows nothing.
enum class ActivationPolicy { Regular, Accessory, Prohibited };

// A snapshot of one running application process.
struct RunningApplicationInfo {
    int pid = 0;
    QString bundleIdentifier{};    // empty for processes without a bundle
    QString bundlePath{};          // absolute path of the .app folder, empty when none
    QString executablePath{};
    QString localizedName{};
    ActivationPolicy activationPolicy = ActivationPolicy::Regular;
    bool isActive = false;
    bool isHidden = false;
    bool isTerminated = false;
    bool isFinishedLaunching = true;
    bool ownsMenuBar = false;
    QDateTime launchDate{};

    QUrl bundleURL() const { return bundlePath.isEmpty() ? QUrl() : QUrl::fromLocalFile(bundlePath); }
    bool operator==(const RunningApplicationInfo&) const = default;
};

// How an application is opened.
struct OpenConfiguration {
    bool activates = true;
    bool hides = false;
    bool createsNewApplicationInstance = false;
    bool allowsRunningApplicationSubstitution = true;
    QStringList arguments{};
};

using OpenCompletion = std::function<void(Result<RunningApplicationInfo>)>;

// The desktop's application manager: which applications run, which is in front,
// and the commands that launch, switch, hide and quit them. Events arrive on
// the main thread as signals.
class Workspace : public QObject {
    Q_OBJECT
public:
    static constexpr const char* errorDomain = "Morvick.Workspace";
    enum ErrorCode {
        QuitRefused = 1,
        ActivationFailed = 2,
        ForceQuitFailed = 3,
        ApplicationNotFound = 4,
        LaunchFailed = 5,
        NotRunning = 6,
        OpenFailed = 7,
        Refused = 8,
        KillFailed = 9,
    };

    using QObject::QObject;
    ~Workspace() override;

    // Every running process known to the workspace, in launch order.
    virtual QList<RunningApplicationInfo> runningApplications() const = 0;
    virtual std::optional<RunningApplicationInfo> runningApplication(int pid) const = 0;
    // The running instances of one bundle identifier, in launch order.
    QList<RunningApplicationInfo> runningApplications(const QString& bundleIdentifier) const;
    virtual std::optional<RunningApplicationInfo> frontmostApplication() const = 0;

    // Where the installed application with this bundle identifier lives (path of
    // its .app folder), if installed.
    virtual std::optional<QString> urlForApplication(const QString& bundleIdentifier) const = 0;
    // Where the application the desktop opens documents of this content type
    // with lives ("text/calendar": the desktop's calendar), if one is set.
    virtual std::optional<QString> defaultApplicationForType(const QString& contentType) const = 0;
    // Where the application that opens this address lives (by its scheme:
    // "https", "zoommtg" …), if one is set.
    virtual std::optional<QString> defaultApplicationForURL(const QUrl& url) const = 0;

    // Opens (or, unless a new instance is asked for, brings forward) the
    // application at `applicationPath`. `completion` runs later on the main
    // thread, and only while `context` lives.
    virtual void openApplication(const QString& applicationPath, const OpenConfiguration& configuration,
                                 QObject* context, OpenCompletion completion) = 0;
    // Opens `urls` with the application at `applicationPath` (its default
    // handler when empty).
    virtual void openURLs(const QList<QUrl>& urls, const QString& applicationPath,
                          const OpenConfiguration& configuration, QObject* context,
                          OpenCompletion completion) = 0;

    virtual Status activate(int pid) = 0;
    virtual Status hide(int pid) = 0;
    virtual Status unhide(int pid) = 0;
    // Hides every regular application but this one.
    virtual Status hideOtherApplications(int pid) = 0;
    // Asks politely; the application may refuse (unsaved work, a sheet open).
    // These three never signal a process id that mayBeSignalled() rejects;
    // an application listed under a stand-in id (a window with no process to
    // trust) is ended through the window system instead, where it has one.
    virtual Status terminate(int pid) = 0;
    virtual Status forceTerminate(int pid) = 0;
    // The last resort after a failed forced termination: the kill signal.
    virtual Status killProcess(int pid) = 0;

    // Whether a signal may go to this process id at all: never to 0 or a
    // negative id (kill() takes those for whole process groups), nor to this
    // program's own process.
    static bool mayBeSignalled(int pid);
    // Whether the application listed under `pid` can be asked to end or be
    // ended at all: a process that may be signalled, or a stand-in this
    // desktop lists and ends by its windows.
    virtual bool mayBeEnded(int pid) const { return mayBeSignalled(pid); }
    // Shows the file manager with these items selected.
    virtual Status activateFileViewerSelecting(const QStringList& paths) = 0;
    // Badge labels applications ask their dock tile to carry, by resolved
    // bundle path, where the desktop has a way for them to ask.
    virtual QHash<QString, QString> applicationBadges() const { return {}; }
    // The resolved bundle paths of applications that ask for the user's
    // attention, where the desktop has a way for them to ask; changes come
    // with applicationBadgesChanged.
    virtual QSet<QString> applicationsAskingForAttention() const { return {}; }
    // The extra actions the application's launcher offers (a desktop entry's
    // actions: "new-window", "new-private-window" …), by their identifiers;
    // none where the desktop has no such thing.
    virtual QStringList applicationActions(const QString& /*applicationPath*/) const { return {}; }
    // Starts one of those actions; false when it could not be started.
    virtual bool launchApplicationAction(const QString& /*applicationPath*/, const QString& /*action*/) { return false; }

signals:
    void didLaunch(const morvick::RunningApplicationInfo& application);
    void didTerminate(const morvick::RunningApplicationInfo& application);
    void didActivate(const morvick::RunningApplicationInfo& application);
    void didDeactivate(const morvick::RunningApplicationInfo& application);
    void didHide(const morvick::RunningApplicationInfo& application);
    void didUnhide(const morvick::RunningApplicationInfo& application);
    // An application asked to quit was still there a while later: it kept
    // its windows open (unsaved work, a question to its user).
    void didRefuseQuit(const morvick::RunningApplicationInfo& application);
    // The user switched to another workspace (space) of the desktop.
    void activeSpaceDidChange();
    void willSleep();
    void didWake();
    void screensDidSleep();
    void screensDidWake();
    void sessionDidResignActive();
    void sessionDidBecomeActive();
    void applicationBadgesChanged();
};

} // namespace morvick
