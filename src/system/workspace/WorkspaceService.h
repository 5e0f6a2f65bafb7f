#pragma once

#include "foundation/Error.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QObject;

namespace morvick {

struct DockApplication;
struct RunningApplicationInfo;

// The dock's only view of the desktop's applications: which run, which the dock
// lists as running, what a tile shows, where an application lives and the
// commands the dock issues on them. Main thread only.
class WorkspaceService {
public:
    // Runs once, on the main thread, while the context object given with the
    // call lives; an error when the command failed or was cancelled.
    using Completion = std::function<void(Status)>;

    virtual ~WorkspaceService() = default;

    // Rebuilds the index of running applications from the desktop's list.
    virtual void refreshRunningApplications() = 0;
    // Starts the periodic scan of which processes own real windows; the
    // callback runs on the main thread after that set changed.
    virtual void startWindowScan(std::function<void()> visibilityChanged) = 0;
    virtual void stopWindowScan() = 0;
    // The store saw this process end; it leaves the index at the next refresh.
    virtual void markTerminated(int pid) = 0;
    // Bundle URLs of the running applications the dock lists, sorted by path.
    virtual QList<QUrl> runningApplicationURLs() const = 0;
    // The tile record of an application; none for a missing bundle with
    // nothing cached, or for a system helper.
    virtual std::optional<DockApplication> makeApplication(const QUrl& url, bool isPinned) = 0;
    // Begins drawing the icons of these applications' records off the main
    // thread, so that making the records soon after waits less.
    virtual void prepareApplications(const QList<QUrl>& urls) { Q_UNUSED(urls); }
    // The application's lasting location; never fails (the argument unchanged).
    virtual QUrl resolveApplicationURL(const QUrl& url, const std::optional<QString>& bundleIdentifier) = 0;
    // The live, not terminated instance of the application, if any.
    virtual std::optional<RunningApplicationInfo> runningApplication(const QUrl& url) = 0;

    // Opens or brings forward the application.
    virtual void launch(const QUrl& url, QObject* context, Completion completion) = 0;
    virtual void hide(const QUrl& url) = 0;
    virtual Status quit(const QUrl& url) = 0;
    // Brings the application forward and hides the other regular ones.
    virtual void activate(const QUrl& url, QObject* context, Completion completion) = 0;
    virtual Status forceQuit(const QUrl& url) = 0;
    virtual void revealInFinder(const QUrl& url) = 0;
    // Empties the metadata cache after the icon render size changed.
    virtual void resetApplicationMetadata() = 0;

    // What the user reads when an application refused to quit, at once or
    // later (Workspace::didRefuseQuit).
    static QString quitRefusedMessage();
};

} // namespace morvick
