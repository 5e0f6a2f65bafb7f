#pragma once

#include <QObject>

class QWindow;

namespace morvick {

// Tells the window manager what a dock panel's window is: a dock, on every
// workspace, kept above other windows, out of the task bar and pager, without
// decorations or shadow, taking no keyboard focus on a click. Main thread.
class PanelWindows : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Once the native window exists and before it is first shown.
    virtual void makeDockPanel(QWindow* window) = 0;
    // Window managers forget a window's workspace and state when it is
    // withdrawn, as every hide does: these say them again, before each time
    // the panel is shown and once it is.
    virtual void willShow(QWindow* window) = 0;
    virtual void didShow(QWindow* window) = 0;
};

} // namespace morvick
