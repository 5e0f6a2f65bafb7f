#pragma once

#include "foundation/Geometry.h"

#include <QObject>
#include <optional>

namespace morvick {

// The window that has the desktop's keyboard focus: the focused window of the
// frontmost application.
struct FocusedWindow {
    quint64 id = 0;     // the window system's identifier
    int pid = 0;        // the owning process; 0 when the window does not say
    bool own = false;   // one of this program's windows
    std::optional<Rect> frame; // window-server coordinates, with the frame the window manager draws
    bool fullScreen = false;
    bool operator==(const FocusedWindow&) const = default;
};

// Follows the focused window as the desktop reports it, without asking any
// application. Main thread.
class FocusedWindowWatch : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // False where the desktop reports no focused window at all; callers then
    // rely on what the applications themselves report.
    virtual bool isAvailable() const = 0;
    const std::optional<FocusedWindow>& focusedWindow() const { return m_current; }

signals:
    // Another window took the focus, or none has it now.
    void focusChanged();
    // The focused window moved, resized, or entered or left full screen.
    void frameChanged();
    // Another program opened a top-level window (`pid` 0 when the window
    // names no process); `ordinary` for a window of a kind users work in
    // (standard, dialog, floating), not a menu, tooltip, splash or the like.
    // The focus need not go to it.
    void windowOpened(quint64 window, int pid, bool ordinary);

protected:
    // Takes the focused window as it is now and says what changed, if anything.
    void setFocusedWindow(const std::optional<FocusedWindow>& now)
    {
        if (now == m_current)
            return;
        const bool sameWindow = now && m_current && now->id == m_current->id;
        m_current = now;
        if (sameWindow)
            emit frameChanged();
        else
            emit focusChanged();
    }

private:
    std::optional<FocusedWindow> m_current;
};

} // namespace morvick
