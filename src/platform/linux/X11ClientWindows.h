#pragma once

#include "foundation/Geometry.h"
#include "platform/WindowOwnership.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QRect>
#include <QSet>
#include <QString>
#include <optional>
#include <memory>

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

    // Managed top-level windows, front to back.
    QList<xcb_window_t> clients() const;
    std::optional<Client> describe(xcb_window_t window) const;
    xcb_window_t activeWindow() const;
    // The clients whose owner is `pid`, front to back; owners below 0 are
    // the stand-ins of windows without a process to trust.
    QList<Client> clientsOf(int pid) const;
    bool hasClientsOf(int pid) const;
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
    X11ClientWindows(xcb_connection_t* connection, xcb_window_t root, const WindowOwnership* ownership);
    void readEvents();
    void updateScreens();
    std::optional<QList<quint32>> cardinals(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) const;
    QString text(xcb_window_t window, const char* property) const;
    QByteArray atomName(xcb_atom_t atom) const;
    void sendRootMessage(xcb_window_t window, const char* type, const std::array<quint32, 5>& data) const;

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    QSocketNotifier* m_notifier = nullptr;
    mutable QMutex m_mutex; // the atom cache, the screens and the ownership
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
    // The window manager's list as last read, front first, until it changes
    // (any thread asks; the event that changes it comes on the main thread).
    mutable std::optional<QList<xcb_window_t>> m_listed;
    mutable quint64 m_listGeneration = 0;
    QPointF m_primaryTopLeft;
};

} // namespace morvick
