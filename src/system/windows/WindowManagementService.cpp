#include "system/windows/WindowManagementService.h"

#include "dock/model/DockApplication.h"
#include "platform/Accessibility.h"
#include "platform/Files.h"
#include "platform/Workspace.h"

#include <QCoreApplication>
#include <QPointer>

namespace morvick {

WindowManagementService::WindowManagementService(Workspace& workspace, Accessibility& accessibility,
                                                 QObject* parent)
    : Observable(parent), m_workspace(workspace), m_accessibility(accessibility)
{
}

std::optional<RunningApplicationInfo> WindowManagementService::runningInstance(const DockApplication& application) const
{
    const QString path = application.url.isLocalFile() ? Files::resolved(application.url.toLocalFile()) : QString();
    for (const RunningApplicationInfo& candidate : m_workspace.runningApplications()) {
        if (candidate.isTerminated)
            continue;
        const bool sameIdentifier = application.bundleIdentifier && !application.bundleIdentifier->isEmpty()
                                    && candidate.bundleIdentifier == *application.bundleIdentifier;
        const bool samePath = !path.isEmpty() && !candidate.bundlePath.isEmpty()
                              && Files::resolved(candidate.bundlePath) == path;
        if (sameIdentifier || samePath)
            return candidate;
    }
    return std::nullopt;
}

bool WindowManagementService::restoreMinimizedWindow(const DockApplication& application)
{
    if (!m_accessibility.isProcessTrusted(false))
        return false;
    const std::optional<RunningApplicationInfo> instance = runningInstance(application);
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

namespace morvick {

QList<DockMenuEntry> WindowManagementService::menuEntries(const DockApplication& application)
{
    const std::optional<RunningApplicationInfo> instance = runningInstance(application);
    if (!instance)
        return {};
    QPointer<WindowManagementService> self(this);
    if (!m_accessibility.isProcessTrusted(false)) {
        return {DockMenuEntry::item(QT_TRANSLATE_NOOP("DockMenu", "Allow Window Controls"),
                                    [self] {
                                        if (self)
                                            (void)self->m_accessibility.isProcessTrusted(true);
                                    }),
                DockMenuEntry::divider()};
    }
    const int pid = instance->pid;
    const AXElement root = m_accessibility.applicationElement(pid);
    QList<AXElement> windows = m_accessibility.elements(root, QString::fromLatin1(ax::windows));
    if (windows.isEmpty())
        return {};
    windows = windows.mid(0, menuWindowLimit);
    const QString minimized = QString::fromLatin1(ax::minimized);
    const std::optional<AXElement> main = m_accessibility.element(root, QStringLiteral("AXMainWindow"));
    auto bringForward = [self, pid](const AXElement& window) {
        if (!self)
            return;
        (void)self->m_accessibility.setAttributeValue(window, QString::fromLatin1(ax::minimized), AXValue(false));
        (void)self->m_workspace.unhide(pid);
        (void)self->m_workspace.activate(pid);
        (void)self->m_accessibility.performAction(window, QString::fromLatin1(ax::raise));
    };
    QList<DockMenuEntry> list;
    for (const AXElement& window : std::as_const(windows)) {
        QString title = m_accessibility.text(window, QString::fromLatin1(ax::title)).value_or(QString());
        if (title.isEmpty())
            title = application.name;
        if (m_accessibility.flag(window, minimized) == true)
            title += QStringLiteral(" — ") + QCoreApplication::translate("DockMenu", "Minimized");
        list.append(DockMenuEntry::item(title, [bringForward, window] { bringForward(window); },
                                        main && *main == window));
    }
    auto everyWindow = [self, windows](std::function<void(WindowManagementService&, const AXElement&)> act) {
        return [self, windows, act] {
            if (!self)
                return;
            for (const AXElement& window : windows)
                act(*self, window);
        };
    };
    return {
        DockMenuEntry::submenu(QT_TRANSLATE_NOOP("DockMenu", "Windows"), list),
        DockMenuEntry::item(QT_TRANSLATE_NOOP("DockMenu", "Minimize All Windows"),
                            everyWindow([](WindowManagementService& service, const AXElement& window) {
                                (void)service.m_accessibility.setAttributeValue(
                                    window, QString::fromLatin1(ax::minimized), AXValue(true));
                            })),
        DockMenuEntry::item(QT_TRANSLATE_NOOP("DockMenu", "Restore All Windows"),
                            everyWindow([](WindowManagementService& service, const AXElement& window) {
                                (void)service.m_accessibility.setAttributeValue(
                                    window, QString::fromLatin1(ax::minimized), AXValue(false));
                            })),
        DockMenuEntry::item(QT_TRANSLATE_NOOP("DockMenu", "Close All Windows"),
                            everyWindow([](WindowManagementService& service, const AXElement& window) {
                                if (const auto close = service.m_accessibility.element(window, QStringLiteral("AXCloseButton")))
                                    (void)service.m_accessibility.performAction(*close, QString::fromLatin1(ax::press));
                            })),
        // This desktop has no spaces to gather windows from: every window
        // comes forward, unminimised.
        DockMenuEntry::item(QT_TRANSLATE_NOOP("DockMenu", "Bring All Windows Here"),
                            [everyWindow, bringForward] {
                                everyWindow([bringForward](WindowManagementService&, const AXElement& window) {
                                    bringForward(window);
                                })();
                            }),
        DockMenuEntry::divider(),
    };
}

} // namespace morvick
