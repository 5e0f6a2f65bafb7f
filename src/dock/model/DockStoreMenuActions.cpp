/*
 * Carries out requests on single applications, shortcuts, links and meetings. Each method first
 * gives up on an inactive desktop, and several then call the willActivateExternalItem hook, if one
 * is set, before another program comes forward. Errors end in setErrorMessage(), either at once
 * from a returned status or later from a callback that checks the store still exists.
 */
#include "dock/model/DockStore.h"

#include "integrations/meetings/MeetingLink.h"
#include "platform/Workspace.h"

#include <QCoreApplication>
#include <QPointer>
#include "system/session/DesktopActivityGate.h"
#include "system/workspace/WorkspaceService.h"

namespace morvick {

void DockStore::hideApplication(const DockApplication& application)
{
    if (desktopInactive())
        return;
    m_deps.workspace.hide(application.url);
}

// Success here only means the request went through; a refusal that comes later is reported by the
// didRefuseQuit observer set up in addObservers(). A failure shows its message and skips the
// follow-up refresh.
void DockStore::quitApplication(const DockApplication& application)
{
    if (desktopInactive())
        return;
    if (const Status quit = m_deps.workspace.quit(application.url); !quit)
        setErrorMessage(quit.error().message);
    else
        refreshAfterQuit(application);
}

void DockStore::forceQuitApplication(const DockApplication& application)
{
    if (desktopInactive())
        return;
    if (const Status forced = m_deps.workspace.forceQuit(application.url); !forced) {
        setErrorMessage(forced.error().message);
        return;
    }
    // Refreshes at once and again through refreshAfterQuit(), where an ordinary quit relies on the
    // latter alone.
    refreshApplications();
    refreshAfterQuit(application);
}

void DockStore::hideOtherApplications(const DockApplication& application)
{
    if (desktopInactive())
        return;
    if (willActivateExternalItem)
        willActivateExternalItem();
    activateApplication(application);
}

// On an inactive desktop the answer is false and the hook is not called; otherwise it is whatever
// opening the link returns.
bool DockStore::openMeeting(const MeetingLink& link)
{
    if (desktopInactive())
        return false;
    if (willActivateExternalItem)
        willActivateExternalItem();
    return MeetingLink::open(link, m_deps.notificationCenter);
}

void DockStore::revealApplication(const DockApplication& application)
{
    if (desktopInactive())
        return;
    if (willActivateExternalItem)
        willActivateExternalItem();
    m_deps.workspace.revealInFinder(application.url);
}

void DockStore::revealShortcut(const DockShortcut& shortcut)
{
    // A web link has no file to show, so it is turned away before the hook runs.
    if (desktopInactive() || !shortcut.url.isLocalFile())
        return;
    if (willActivateExternalItem)
        willActivateExternalItem();
    m_deps.notificationCenter.activateFileViewerSelecting({shortcut.url.toLocalFile()});
}

void DockStore::openShortcut(const DockShortcut& shortcut)
{
    if (desktopInactive())
        return;
    if (willActivateExternalItem)
        willActivateExternalItem();
    QPointer<DockStore> self(this);
    // Copied, because the reply may come after the caller's shortcut is gone.
    const QString name = shortcut.name;
    m_deps.notificationCenter.openURLs({shortcut.url}, QString(), OpenConfiguration{}, this,
                                       [self, name](const auto& result) {
                                           // Both values go into one arg() call, which fills the
                                           // places in a single pass. With two chained calls, a
                                           // name containing "%2" would have the error text put
                                           // inside it.
                                           if (self && !result)
                                               self->setErrorMessage(
                                                   QCoreApplication::translate("DockStore", "Could not open %1: %2", "Application launch failure")
                                                       .arg(name, result.error().message));
                                       });
}

void DockStore::openLink(const QUrl& url)
{
    if (desktopInactive() || !url.isValid())
        return;
    if (willActivateExternalItem)
        willActivateExternalItem();
    QPointer<DockStore> self(this);
    m_deps.notificationCenter.openURLs({url}, QString(), OpenConfiguration{}, this, [self, url](const auto& result) {
        if (self && !result)
            self->setErrorMessage(
                QCoreApplication::translate("DockStore", "Could not open %1: %2", "Application launch failure")
                    .arg(url.toDisplayString(), result.error().message));
    });
}

// Unlike the other actions here, this one also gives up while the store is suspended, and it does
// not call the hook.
void DockStore::openCalendarApplication()
{
    if (m_isSuspended || desktopInactive())
        return;
    const std::optional<QString> path
        = m_deps.notificationCenter.defaultApplicationForType(QStringLiteral("text/calendar"));
    if (!path) {
        setErrorMessage(QCoreApplication::translate("DockStore", "No calendar application is set up on this computer."));
        return;
    }
    QPointer<DockStore> self(this);
    m_deps.workspace.launch(QUrl::fromLocalFile(*path), this, [self](Status status) {
        // A cancelled launch is no failure to the user, so it shows no message.
        if (self && !status && !status.error().isCancellation())
            self->setErrorMessage(
                QCoreApplication::translate("DockStore", "Could not open %1: %2", "Application launch failure")
                    .arg(QCoreApplication::translate("DockStore", "Calendar"), status.error().message));
    });
}

} // namespace morvick
