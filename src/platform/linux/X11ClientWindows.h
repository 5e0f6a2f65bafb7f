#pragma once

#include "foundation/Geometry.h"
#include "platform/WindowOwnership.h"
#include "platform/linux/XcbReply.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QRecursiveMutex>
#include <QObject>
#include <QRect>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include <xcb/xcb.h>

class QSocketNotifier;

namespace morvick {

// Other programs' top-level windows as the window manager keeps them
// (EWMH): the client list in stacking order, each client's owner, title,
// kind, state and frame, and the requests that move, resize, iconify,
// activate and close them. It talks to the server over a connection of its
// own, so what it listens to never disturbs Qt's or the other X11
// facilities' event masks, and any thread may call it; events are read on
// the main thread and reported as signals.
class X11ClientWindows final : public QObject {
    Q_OBJECT
public:
    struct Client {
        xcb_window_t window = 0;
        int pid = 0;   // as the window names it (_NET_WM_PID)
        int owner = 0; // as the window ownership answers
        QString instanceName;
        QString className;
        QString title;
        QString subrole; // AXStandardWindow, AXDialog, AXFloatingWindow, AXUnknown
        bool hidden = false;     // iconified (minimised)
        bool fullScreen = false;
        bool viewable = false;   // mapped and on this workspace
        bool fixedSize = false;  // its minimum size is its maximum size
        double opacity = 1.0;
        QRect frame;             // root pixels, with the window manager's frame
        std::array<int, 4> extents{}; // left, right, top, bottom
    };

    // None when no X display can be reached.
    static std::unique_ptr<X11ClientWindows> open(const WindowOwnership* ownership = nullptr);
    ~X11ClientWindows() override;

    xcb_connection_t* connection() const { return m_connection; }
    xcb_window_t root() const { return m_root; }
    xcb_atom_t atom(const char* name) const;
    bool supports(const char* hint) const;
    void setOwnership(const WindowOwnership* ownership);

    // How long a read waits for the server unless told otherwise.
    static constexpr int readTimeoutMs = 1000;

    // Managed top-level windows, front to back.
    QList<xcb_window_t> clients() const;
    // A window as it is now: its properties read once, then kept, and only
    // those a notice names read again; its frame and map state read with
    // each look. None when it is gone or the server did not answer by
    // `deadline` (`outcome` tells which).
    std::optional<Client> describe(xcb_window_t window, QDeadlineTimer deadline = QDeadlineTimer(readTimeoutMs),
                                   XcbWait* outcome = nullptr) const;
    // The same for many windows, their reads sent together; those gone are
    // left out.
    QList<Client> describeAll(const QList<xcb_window_t>& windows,
                              QDeadlineTimer deadline = QDeadlineTimer(readTimeoutMs),
                              XcbWait* outcome = nullptr) const;
    xcb_window_t activeWindow() const;
    // The clients whose owner is `pid`, front to back; owners below 0 are
    // the stand-ins of windows without a process to trust.
    QList<Client> clientsOf(int pid, QDeadlineTimer deadline = QDeadlineTimer(readTimeoutMs),
                            XcbWait* outcome = nullptr) const;
    bool hasClientsOf(int pid, QDeadlineTimer deadline = QDeadlineTimer(readTimeoutMs)) const;
    // Only the windows of `pid`, front to back, without reading their frames:
    // owners already known cost no round trip.
    QList<xcb_window_t> windowsOf(int pid, QDeadlineTimer deadline = QDeadlineTimer(readTimeoutMs)) const;
    // The owner of a client window as the window ownership answers, kept
    // per window (a window does not change hands); 0 for none.
    int ownerOf(xcb_window_t window) const;

    // Requests to the window manager; false when the window is gone.
    bool moveResize(xcb_window_t window, std::optional<QPoint> frameOrigin, std::optional<QSize> frameSize) const;
    bool iconify(xcb_window_t window) const;
    bool activate(xcb_window_t window) const;
    bool close(xcb_window_t window) const;
    // Whether the left mouse button is held now.
    bool leftButtonDown() const;
    // Waits until the server and the window manager have handled what was sent.
    void sync() const;

    // Root pixels and window-server coordinates.
    Rect toServer(const QRect& root) const;
    QRect toRoot(const Rect& server) const;

    // Reports the window's moves, resizes and property changes from now on.
    void watch(xcb_window_t window) const;

signals:
    void clientListChanged();
    void activeWindowChanged();
    void windowConfigured(quint32 window);
    void windowPropertyChanged(quint32 window, const QByteArray& property);
    void windowDestroyed(quint32 window);

private:
    // What is kept of a window, and what of it is to be read again.
    struct Kept {
        Client client;
        QString netName, wmName;
        xcb_atom_t type = XCB_ATOM_NONE;
        bool transient = false;
        QList<quint32> states;
        bool iconic = false;
        QRect geometry; // the client window's own, on the root
        QSet<xcb_atom_t> staleProperties;
        bool geometryStale = false;
        bool mapStale = false;
        quint64 generation = 0; // counts the notices about it
    };

    X11ClientWindows(xcb_connection_t* connection, xcb_window_t root, const WindowOwnership* ownership);
    // The properties kept of each window.
    QList<xcb_atom_t> keptProperties() const;
    void apply(Kept& kept, xcb_atom_t property, const xcb_get_property_reply_t* reply) const;
    // Reads what is missing or stale of each window, every request sent
    // before any reply is awaited, and keeps it unless a notice came meanwhile.
    // `freshFrames` reads the frame and map state of every one of them too.
    void readKept(const QList<xcb_window_t>& windows, const QDeadlineTimer& deadline, XcbWait* outcome,
                  bool freshFrames) const;
    // What is kept of the windows, owners told; those not kept are left out.
    QList<Client> kept(const QList<xcb_window_t>& windows) const;
    // Each window's owner, read (without its frame) for those not known yet.
    QHash<xcb_window_t, int> owners(const QList<xcb_window_t>& windows, const QDeadlineTimer& deadline,
                                    XcbWait* outcome) const;
    // Marks what a notice about `window` makes stale; under the lock.
    void noticed(xcb_window_t window, const std::function<void(Kept&)>& mark);
    void readEvents();
    void updateScreens();
    std::optional<QList<quint32>> cardinals(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) const;
    QString text(xcb_window_t window, const char* property) const;
    QByteArray atomName(xcb_atom_t atom) const;
    void sendRootMessage(xcb_window_t window, const char* type, const std::array<quint32, 5>& data) const;

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    QSocketNotifier* m_notifier = nullptr;
    // The atom cache, the screens, the ownership and what is kept of windows.
    mutable QRecursiveMutex m_mutex;
    mutable QHash<QByteArray, xcb_atom_t> m_atoms;
    mutable QHash<xcb_atom_t, QByteArray> m_names;
    const WindowOwnership* m_ownership = nullptr;
    ProcessWindowOwnership m_processOwnership;
    struct ScreenMap {
        QRect native;
        QPointF origin; // Qt geometry top left
        double ratio = 1;
    };
    QList<ScreenMap> m_screens;
    mutable QHash<xcb_window_t, int> m_owners;
    mutable QHash<xcb_window_t, Kept> m_kept;
    // Windows being read for the first time, and the notices heard meanwhile.
    mutable QHash<xcb_window_t, quint64> m_reading;
    // The window manager's list as last read, front first, until it changes
    // (any thread asks; the event that changes it comes on the main thread).
    mutable std::optional<QList<xcb_window_t>> m_listed;
    mutable quint64 m_listGeneration = 0;
    QPointF m_primaryTopLeft;
};

} // namespace morvick
