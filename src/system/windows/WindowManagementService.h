#pragma once

#include "foundation/Geometry.h"
#include "foundation/Observable.h"

#include "platform/Accessibility.h"
#include "widgets/framework/DockMenuEntry.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace morvick {

class Screens;
class Workspace;
struct DockApplication;
struct RunningApplicationInfo;
struct WindowPreview;

// Window actions on other applications through accessibility: their
// standard windows, restoring and raising one, minimising, restoring,
// closing or gathering all of them, raising the window a preview shows, and
// the Windows section of a tile's menu. It keeps no window state: every
// operation reads the windows afresh. Main thread.
class WindowManagementService : public Observable {
    Q_OBJECT
public:
    static constexpr double applicationTimeout = 0.08;
    static constexpr int menuWindowLimit = 30;
    static constexpr double cascadeStep = 24;
    static constexpr int cascadeLength = 5;
    // A preview names a window within this distance of its frame.
    static constexpr double previewMatchDistance = 24;

    WindowManagementService(Workspace& workspace, Accessibility& accessibility, QObject* parent = nullptr);

    // Where "Bring All Windows Here" gathers windows: the screens, and the
    // pointer in screen coordinates. Without screens the action does nothing.
    void setPlacement(const Screens* screens, std::function<std::optional<Point>()> pointer);

    // The last failed window action, for the dock to show.
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    void setErrorMessage(std::optional<QString> message) { set(m_errorMessage, std::move(message)); }
    static QString failureMessage();

    QList<DockMenuEntry> menuEntries(const DockApplication& application);
    // Acts on windows through the process each window element names.
    bool restoreWindow(const AXElement& window, int pid);
    // The application's first minimised standard window, restored. False
    // without Accessibility trust, a running instance or such a window.
    bool restoreMinimizedWindow(const DockApplication& application);
    void minimizeAll(const QList<AXElement>& windows);
    void restoreAll(const QList<AXElement>& windows);
    void closeAll(const QList<AXElement>& windows);
    void bringAllWindowsHere(const QList<AXElement>& windows);
    // Raises the application's window that the preview shows (by frame, else
    // by title), restoring it first; otherwise brings the application forward.
    void focus(const WindowPreview& preview, const DockApplication& application);
    void requestAccessibility();

    std::optional<RunningApplicationInfo> runningApplication(const DockApplication& application) const;
    // Every running instance of the application, in the workspace's order:
    // a program started twice (a terminal per window) runs as two processes.
    QList<RunningApplicationInfo> runningApplications(const DockApplication& application) const;
    QList<AXElement> standardWindows(int pid);
    // The standard windows of every running instance, instance by instance.
    QList<AXElement> applicationWindows(const DockApplication& application);
    // An element's frame from its position and size (window-server coordinates).
    static std::optional<Rect> axWindowFrame(Accessibility& accessibility, const AXElement& element);
    // Where the window at `index` of a gathering lands, in window-server
    // coordinates, for a visible area given in screen coordinates.
    static Point cascadeOrigin(const Rect& visibleArea, double primaryTop, int index);

private:
    bool flag(const AXElement& element, const char* attribute);
    void bringForward(int pid, bool yielding);
    void fail() { setErrorMessage(failureMessage()); }

    Workspace& m_workspace;
    Accessibility& m_accessibility;
    const Screens* m_screens = nullptr;
    std::function<std::optional<Point>()> m_pointer;
    std::optional<QString> m_errorMessage;
};

} // namespace morvick
