#pragma once

#include <QObject>

class QWindow;

namespace morvick {

// Tells the window manager what a dock panel's window is: a dock, on every
// workspace, kept above other windows, out of the task bar and pager, without
// decorations or shadow, taking no keyboard focus on a click. Call it once the
// native window exists and before it is first shown. Main thread.
class PanelWindows : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void makeDockPanel(QWindow* window) = 0;
};

} // namespace morvick
