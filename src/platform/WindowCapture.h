#pragma once

#include <QImage>
#include <QSize>

namespace morvick {

// Pictures of other programs' windows, at the size asked for (the window is
// drawn stretched into it). Any thread; a call may take a while.
class WindowCapture {
public:
    virtual ~WindowCapture() = default;

    // A window on screen now; a null image when it cannot be captured (gone,
    // no access, off screen).
    virtual QImage captureWindow(quint32 windowNumber, QSize pixels) const = 0;
    // A minimised window as it last looked; null where the desktop keeps no
    // picture of it.
    virtual QImage captureMinimizedWindow(quint32 windowNumber, QSize pixels) const = 0;
    // Whether captures may run on a worker thread; otherwise callers capture
    // on the main thread.
    virtual bool capturesOffMainThread() const { return true; }
    // Whether a compositor draws the screen, so a translucent window shows
    // what lies beneath it.
    virtual bool screenIsComposited() const { return true; }
};

} // namespace morvick
