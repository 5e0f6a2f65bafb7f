#include "dock/window/FrontApplication.h"

#include "platform/FocusedWindowWatch.h"
#include "platform/Workspace.h"
#include "system/windows/FocusedWindowObserverHub.h"

namespace morvick {

WorkspaceFrontApplication::WorkspaceFrontApplication(Workspace& workspace, QObject* parent)
    : FrontApplication(parent), m_workspace(workspace)
{
    connect(&workspace, &Workspace::didActivate, this, &FrontApplication::activated);
    // Another workspace may have another window in front.
    connect(&workspace, &Workspace::activeSpaceDidChange, this, &FrontApplication::activated);
}

std::optional<int> WorkspaceFrontApplication::frontmostPid() const
{
    const std::optional<RunningApplicationInfo> front = m_workspace.frontmostApplication();
    return front ? std::optional(front->pid) : std::nullopt;
}

FocusedWindowFrontApplication::FocusedWindowFrontApplication(FocusedWindowWatch& watch, int ownPid, QObject* parent)
    : FrontApplication(parent), m_watch(watch), m_ownPid(ownPid)
{
    connect(&watch, &FocusedWindowWatch::focusChanged, this, &FrontApplication::activated);
}

std::optional<int> FocusedWindowFrontApplication::frontmostPid() const
{
    // With no window focused the desktop is in front: never nobody, so the
    // overlap monitor forgets the window that covered the dock.
    return FocusedWindowObserverHub::frontKey(m_watch.focusedWindow(), m_ownPid);
}

} // namespace morvick
