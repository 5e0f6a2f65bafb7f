#pragma once

#include <QObject>
#include <atomic>
#include <memory>

#include <xcb/xcb.h>

class QSocketNotifier;

namespace morvick {

// Tells when the user drags with the left mouse button anywhere on the
// desktop, also while a window manager holds the pointer to move a window:
// the X Input extension's raw events on the root window, over a connection
// of its own (raw events reach every client that selects them, grab or no
// grab). Motion is heard only while the button is held. Main thread, except
// `leftButtonDown`, which any thread may ask.
class X11PointerDragMonitor final : public QObject {
    Q_OBJECT
public:
    // None when no X display or no X Input 2 can be had.
    static std::unique_ptr<X11PointerDragMonitor> open();
    ~X11PointerDragMonitor() override;

    // Whether the left button is held now, as the raw events told.
    bool leftButtonDown() const { return m_leftDown.load(); }

signals:
    // True at the first motion with the left button held, false at its
    // release after such a motion: once per drag each.
    void leftDragChanged(bool dragging);

private:
    X11PointerDragMonitor(xcb_connection_t* connection, xcb_window_t root, quint8 opcode);
    void select(bool motion);
    void readEvents();

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    quint8 m_opcode = 0;
    QSocketNotifier* m_notifier = nullptr;
    std::atomic<bool> m_leftDown = false;
    bool m_dragging = false;
};

} // namespace morvick
