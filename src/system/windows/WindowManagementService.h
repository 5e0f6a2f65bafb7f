#pragma once

#include "foundation/Observable.h"

#include "dock/interaction/DockMenuEntry.h"

#include <QList>
#include <QString>
#include <optional>

namespace morvick {

class Accessibility;
class Workspace;
struct DockApplication;
struct RunningApplicationInfo;

// Window actions on other applications. Main thread.
class WindowManagementService : public Observable {
    Q_OBJECT
public:
    WindowManagementService(Workspace& workspace, Accessibility& accessibility, QObject* parent = nullptr);

    // The last failed window action, for the dock to show.
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    void setErrorMessage(std::optional<QString> message) { set(m_errorMessage, std::move(message)); }

    // Restores the application's first minimised window (un-minimises it,
    // brings the application forward, raises the window). False without
    // Accessibility trust, without a running instance or without such a window.
    bool restoreMinimizedWindow(const DockApplication& application);

    // The window part of an application tile's menu: nothing while it does not
    // run; without Accessibility trust an entry that asks for it; otherwise
    // the submenu of its windows (at most 30) and the all-window commands,
    // then a separator. Nothing when it has no windows.
    QList<DockMenuEntry> menuEntries(const DockApplication& application);
    static constexpr int menuWindowLimit = 30;

private:
    std::optional<RunningApplicationInfo> runningInstance(const DockApplication& application) const;

    Workspace& m_workspace;
    Accessibility& m_accessibility;
    std::optional<QString> m_errorMessage;
};

} // namespace morvick
