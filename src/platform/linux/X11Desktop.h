#pragma once

#include "foundation/Geometry.h"

#include <QAbstractNativeEventFilter>
#include <array>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWindow>
#include <initializer_list>
#include <memory>
#include <optional>

#include <xcb/xcb.h>

namespace morvick {

// The X server Qt runs on, and what the X11 facilities share: the connection
// Qt opened, the root window, atoms, our own windows and the events Qt reads
// for us. Exists only while Qt runs on xcb. Main thread.
class X11Desktop final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // None unless the application runs on Qt's xcb platform.
    static std::unique_ptr<X11Desktop> open();
    // A desktop over a connection of its own to `display`, whose events it
    // reads itself (for tests and benchmarks that run Qt elsewhere); none
    // when the display cannot be reached.
    static std::unique_ptr<X11Desktop> connectTo(const QByteArray& display);
    // The connection of Qt's xcb platform; none on any other platform.
    static xcb_connection_t* applicationConnection();
    ~X11Desktop() override;

    xcb_connection_t* connection() const { return m_connection; }
    xcb_window_t root() const { return m_root; }
    xcb_atom_t atom(const char* name);
    // Asks for every name not known yet in one round trip.
    void internAtoms(std::initializer_list<const char*> names);
    // Whether a window manager is running and lists this hint in _NET_SUPPORTED.
    bool supports(const char* hint);
    void flush() const;

    // --- Properties ---
    std::optional<QList<quint32>> cardinals(xcb_window_t window, const char* property, xcb_atom_t type);
    std::optional<QList<xcb_atom_t>> atoms(xcb_window_t window, const char* property);
    void setCardinals(xcb_window_t window, const char* property, xcb_atom_t type, const QList<quint32>& values);
    void deleteProperty(xcb_window_t window, const char* property);
    // The window named by a WINDOW property (such as _NET_ACTIVE_WINDOW); 0 for none.
    std::optional<xcb_window_t> windowProperty(xcb_window_t window, const char* property);
    // A client message to the root window, as EWMH asks of requests to the window manager.
    void sendRootMessage(xcb_window_t window, const char* type, const std::array<quint32, 5>& data);
    // Whether we asked the window manager lately to iconify the window (and
    // have not asked to activate it since): a request it may not have
    // handled yet.
    bool iconifyAskedLately(xcb_window_t window) const;
    static void sendRootMessage(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window,
                                xcb_atom_t type, const std::array<quint32, 5>& data);
    // A 32-bit client message about `window`, sent to `destination` for the
    // clients that listen there with `mask` (none: its owner).
    static void sendClientMessage(xcb_connection_t* connection, xcb_window_t destination, quint32 mask,
                                  xcb_window_t window, xcb_atom_t type, const std::array<quint32, 5>& data);

    // --- Windows ---
    bool exists(xcb_window_t window);
    // Mapped, and all its ancestors too: on screen on this workspace.
    bool isViewable(xcb_window_t window);
    // The window's outer rectangle on the root window (its window-manager
    // frame when it has one), in root pixels.
    std::optional<QRect> outerGeometry(xcb_window_t window);
    // The child of the root window that holds `window` (its frame when managed).
    std::optional<xcb_window_t> topLevelAncestor(xcb_window_t window);
    // What `listener` wants to hear from a window of another program (none:
    // nothing more); the connection hears what all its listeners want. Never
    // used on our own windows, whose mask belongs to Qt.
    void listenTo(xcb_window_t window, quint32 eventMask, const void* listener);
    // The same for many windows, sent together and settled with one round trip.
    void listenTo(const QList<xcb_window_t>& windows, quint32 eventMask, const void* listener);
    // Windows from the root down to the deepest one under the pointer.
    QList<xcb_window_t> windowsUnderPointer();
    // One of this program's top-level windows.
    bool isOwnWindow(xcb_window_t window) const;
    // The top-level window (below the root, frames aside) that holds the
    // keyboard's input focus; 0 when none does.
    xcb_window_t inputFocusTopLevel();
    QSize rootSize();

    // --- Dock panels ---
    void addPanel(QWindow* window);
    QList<QWindow*> panels() const;

    // --- Coordinates ---
    // Root pixels and window-server coordinates (top-left origin of the primary
    // screen, in Qt's device-independent units).
    Rect rootToWindowServer(const QRect& root) const;
    QRect windowServerToRoot(const Rect& server) const;
    // A rectangle in Qt's global coordinates, in root pixels.
    QRect qtToRoot(const QRectF& qt) const;
    // The monitors as the root window has them.
    QList<QRect> monitors() const;

    // The major opcode of the X Input extension, 0 without it.
    quint8 inputOpcode() const { return m_inputOpcode; }

signals:
    // Every event Qt reads from the server, before Qt handles it.
    void eventReceived(const xcb_generic_event_t* event);

protected:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    // The window's map state; none when it does not exist.
    std::optional<quint8> mapState(xcb_window_t window);
    // Changes the mask `listener` wants; a request to check later, when one was sent.
    std::optional<xcb_void_cookie_t> changeListening(xcb_window_t window, quint32 eventMask, const void* listener);
    X11Desktop(xcb_connection_t* connection, xcb_window_t root, bool ownConnection = false);
    void readOwnEvents();

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    quint8 m_inputOpcode = 0;
    QHash<QByteArray, xcb_atom_t> m_atoms;
    QList<QPointer<QWindow>> m_panels;
    QHash<xcb_window_t, QHash<const void*, quint32>> m_listened;
    // When each window was last asked to be iconified.
    QHash<xcb_window_t, QDeadlineTimer> m_iconifyAsked;
    bool m_ownConnection = false;
};

} // namespace morvick
