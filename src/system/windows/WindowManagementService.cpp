#include "system/windows/WindowManagementService.h"

#include "dock/model/DockApplication.h"
#include "platform/Accessibility.h"
#include "platform/Files.h"
#include "platform/Workspace.h"

namespace morvick {

WindowManagementService::WindowManagementService(Workspace& workspace, Accessibility& accessibility,
                                                 QObject* parent)
    : Observable(parent), m_workspace(workspace), m_accessibility(accessibility)
{
}

bool WindowManagementService::restoreMinimizedWindow(const DockApplication& application)
{
    if (!m_accessibility.isProcessTrusted(false))
        return false;
    const QString path = application.url.isLocalFile() ? Files::resolved(application.url.toLocalFile()) : QString();
    std::optional<RunningApplicationInfo> instance;
    for (const RunningApplicationInfo& candidate : m_workspace.runningApplications()) {
        if (candidate.isTerminated)
            continue;
        const bool sameIdentifier = application.bundleIdentifier && !application.bundleIdentifier->isEmpty()
                                    && candidate.bundleIdentifier == *application.bundleIdentifier;
        const bool samePath = !path.isEmpty() && !candidate.bundlePath.isEmpty()
                              && Files::resolved(candidate.bundlePath) == path;
        if (sameIdentifier || samePath) {
            instance = candidate;
            break;
        }
    }
    if (!instance)
        return false;

    const AXElement root = m_accessibility.applicationElement(instance->pid);
    const QString minimized = QString::fromLatin1(ax::minimized);
    for (const AXElement& window : m_accessibility.elements(root, QString::fromLatin1(ax::windows))) {
        if (m_accessibility.flag(window, minimized) != true)
            continue;
        (void)m_accessibility.setAttributeValue(window, minimized, AXValue(false));
        (void)m_workspace.unhide(instance->pid);
        (void)m_workspace.activate(instance->pid);
        (void)m_accessibility.performAction(window, QString::fromLatin1(ax::raise));
        return true;
    }
    return false;
}

} // namespace morvick
