#pragma once

#include "platform/WindowCapture.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPoint>
#include <QSet>
#include <QThreadPool>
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
// pixels left on the server, so while a compositor runs each window's
// off-screen pixels are named (held) as it appears and changes size: the
// held pixmap keeps what the window showed when it went, whether or not a
// picture of it was ever taken. Without a compositor a minimised window shows
// the last picture taken of it while it was on screen, if any. The simulated
// desktop's windows go to `simulated`.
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

    // Holds every window's pixels anew, or lets them go without a
    // compositor (one came or went).
    void holdEveryWindow();
    // How many windows' pixels are held at most.
    static constexpr int heldWindows = 64;
    // Waits until the windows noticed so far are held (for tests).
    void settleHolds();
    int heldCount() const;

private:
    // A window's off-screen pixels as the compositor keeps them: those of
    // its top-level frame, the window's own at `offset`.
    struct Held {
        xcb_pixmap_t pixmap = XCB_NONE;
        xcb_window_t frame = XCB_NONE;
        QPoint offset;
        QSize size;
        bool unmappedSince = false; // mapped again, it has new pixels to name
    };

    // The window's pixels of `size`, scaled to `pixels`.
    QImage grab(quint32 window, const QSize& size, bool composited, const QSize& pixels) const;
    QImage pixmapPicture(xcb_pixmap_t pixmap, QPoint offset, QSize size, const QSize& pixels) const;
    void keep(quint32 window, const QImage& picture) const;
    void notice(quint32 window);
    void holdNoticed();
    void hold(quint32 window);
    void release(quint32 window);
    void releaseAll();

    const X11ClientWindows& m_windows;
    std::unique_ptr<WindowCapture> m_simulated;
    xcb_connection_t* m_connection = nullptr; // its own; xcb is safe on any thread
    xcb_atom_t m_compositorSelection = XCB_NONE;
    static constexpr int keptPictures = 32;
    mutable QMutex m_mutex;
    mutable QHash<quint32, QImage> m_last;
    mutable QList<quint32> m_order;
    QHash<quint32, Held> m_held; // under m_mutex
    QList<quint32> m_heldOrder;  // the most recently held last
    QSet<quint32> m_noticed;     // under m_mutex; held by m_holder
    bool m_holding = false;
    QThreadPool m_holder;
    std::unique_ptr<QObject> m_listening;
};

} // namespace morvick
