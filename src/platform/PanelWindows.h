#pragma once

#include <QObject>

class QWindow;

namespace morvick {

// Tells the window manager what a dock panel's window is (and the windows
// that float beside it, each by its role): a dock, on every
// workspace, kept above other windows, out of the task bar and pager, without
// decorations or shadow, taking no keyboard focus on a click. Main thread.
class PanelWindows : public QObject {
    Q_OBJECT
public:
    // What a window that floats beside the dock is to the window manager.
    enum class FloatingRole { tooltip, popupMenu, notification, utility };

    using QObject::QObject;

    // Once the native window exists and before it is first shown.
    virtual void makeDockPanel(QWindow* window) = 0;
    // A tooltip, fan, card or HUD beside the dock: of its role's type, on
    // every workspace, kept above, out of the task bar and pager, without
    // decorations. Once the native window exists and before it is first shown.
    virtual void makeFloatingWindow(QWindow* window, FloatingRole role) = 0;
    // Window managers forget a window's workspace and state when it is
    // withdrawn, as every hide does: these say them again, before each time
    // the panel is shown and once it is.
    virtual void willShow(QWindow* window) = 0;
    virtual void didShow(QWindow* window) = 0;
};

} // namespace morvick
