#pragma once

#include "platform/WindowCapture.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <memory>

#include <xcb/xcb.h>

namespace morvick {

class X11ClientWindows;

// Pictures of real windows: the window's own pixmap from the Composite
// extension while a compositing manager runs (the whole window, covered or
// not), otherwise the visible part of the window as it is on screen. The
// pixels are read over a connection of its own, so captures run on a worker
// thread without holding up the program's other talk with the server; each
// picture is scaled once, to the size asked for. A minimised window has no
// pixels left on the server: it shows the last picture taken of it while it
// was on screen, if any. The simulated desktop's windows go to `simulated`.
class X11WindowCapture final : public WindowCapture {
public:
    X11WindowCapture(const X11ClientWindows& windows, std::unique_ptr<WindowCapture> simulated);
    ~X11WindowCapture() override;

    QImage captureWindow(quint32 windowNumber, QSize pixels) const override;
    QImage captureMinimizedWindow(quint32 windowNumber, QSize pixels) const override;
    bool capturesOffMainThread() const override { return m_connection != nullptr; }
    bool screenIsComposited() const override { return compositorRunning(); }
    // Whether a compositing manager owns the screen's composite selection.
    bool compositorRunning() const;

private:
    // The window's pixels of `size`, scaled to `pixels`.
    QImage grab(quint32 window, const QSize& size, bool composited, const QSize& pixels) const;
    void keep(quint32 window, const QImage& picture) const;

    const X11ClientWindows& m_windows;
    std::unique_ptr<WindowCapture> m_simulated;
    xcb_connection_t* m_connection = nullptr; // its own; xcb is safe on any thread
    xcb_atom_t m_compositorSelection = XCB_NONE;
    static constexpr int keptPictures = 32;
    mutable QMutex m_mutex;
    mutable QHash<quint32, QImage> m_last;
    mutable QList<quint32> m_order;
};

} // namespace morvick
