#include "system/windows/WindowPreviewService.h"

#include "dock/model/DockApplication.h"
#include "platform/WindowList.h"
#include "platform/WindowServer.h"
#include "platform/Workspace.h"
#include "system/session/DesktopActivityGate.h"

#include <QDir>
#include <QSet>

namespace morvick {

WindowPreviewService::WindowPreviewService(Dependencies dependencies, QObject* parent)
    : Observable(parent)
    , m_deps(dependencies)
{
}

bool WindowPreviewService::accessGranted() const
{
    return m_deps.windowServer.preflightScreenCaptureAccess();
}

QList<WindowPreview> WindowPreviewService::windowsOf(const DockApplication& application) const
{
    // The application's processes: by bundle identifier, else by bundle path.
    const QString path
        = application.url.isLocalFile() ? QDir::cleanPath(application.url.toLocalFile()) : QString();
    QSet<int> pids;
    for (const RunningApplicationInfo& running : m_deps.workspace.runningApplications()) {
        if (running.isTerminated)
            continue;
        const bool sameBundle = application.bundleIdentifier && !application.bundleIdentifier->isEmpty()
            && running.bundleIdentifier == *application.bundleIdentifier;
        const bool samePath
            = !path.isEmpty() && !running.bundlePath.isEmpty() && QDir::cleanPath(running.bundlePath) == path;
        if (sameBundle || samePath)
            pids.insert(running.pid);
    }
    QList<WindowPreview> previews;
    if (pids.isEmpty())
        return previews;
    for (const WindowInfo& window : m_deps.windowList.windows(false)) {
        if (!pids.contains(window.ownerPid) || window.layer != 0 || window.alpha <= 0
            || window.bounds.width() < minimumSide || window.bounds.height() < minimumSide)
            continue;
        previews.append({ window.number, window.name, window.bounds, window.onscreen });
    }
    return previews;
}

bool WindowPreviewService::refresh(const DockApplication& application)
{
    QList<WindowPreview> previews;
    if (!m_deps.gate.suspended())
        previews = windowsOf(application);
    set(m_previews, previews);
    set(m_applicationID, std::optional(application.id));
    return !m_previews.isEmpty();
}

void WindowPreviewService::load(const DockApplication& application)
{
    if (m_applicationID == application.id && !m_previews.isEmpty())
        return;
    refresh(application);
}

void WindowPreviewService::end()
{
    set(m_previews, QList<WindowPreview>());
    set(m_applicationID, std::optional<QString>());
}

} // namespace morvick
