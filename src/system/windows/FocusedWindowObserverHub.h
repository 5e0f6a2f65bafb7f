#pragma once

#include "platform/FocusedWindowWatch.h"
#include "system/windows/WindowObserverHub.h"

#include <QMetaObject>

namespace morvick {

// The window events of the focused window where the desktop itself reports
// it (an X11 window manager's _NET_ACTIVE_WINDOW) rather than each
// application through accessibility: a `focused` event when another window
// takes the focus, `moved` when it moves, resizes or changes full-screen
// state. The owning process of a window that does not say is keyed by a
// negative number of its own, so every window has an owner to compare; the
// desktop itself, in front when no window has the focus, is keyed 0.
class FocusedWindowObserverHub final : public WindowObserverHub {
    Q_OBJECT
public:
    FocusedWindowObserverHub(FocusedWindowWatch& watch, Accessibility& accessibility, int ownPid,
                             QObject* parent = nullptr);
    ~FocusedWindowObserverHub() override;

    // What stands in front when no window has the focus (the last window
    // closed, an empty workspace): the desktop, an owner without windows.
    static constexpr int desktopKey = 0;

    // The process a focused window belongs to, as these events name it.
    static int ownerKey(const FocusedWindow& window, int ownPid);
    // Who is in front: the focused window's owner, or the desktop.
    static int frontKey(const std::optional<FocusedWindow>& focused, int ownPid);

    void begin(const QList<DockWindowReservation>& reservations, const QSet<QString>& exclusions, Handler handler,
               bool reportsFrames) override;
    void stop() override;
    void reportFocusedWindow(int pid, std::function<void(std::optional<WindowEvent>)> handler) override;

private:
    std::optional<WindowEvent> event(WindowEvent::Kind kind) const;

    FocusedWindowWatch& m_watch;
    int m_ownPid;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace morvick
