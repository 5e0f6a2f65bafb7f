#pragma once

#include "platform/FocusedWindowWatch.h"

#include <QSet>

#include <xcb/xcb.h>

namespace morvick {

class X11Desktop;

// The window the window manager names in _NET_ACTIVE_WINDOW on the root
// window, with its frame (as the window manager draws it) and its full-screen
// state, followed through property and structure events. None while that
// window is closed or off screen, or is the desktop's own window.
class X11FocusedWindowWatch final : public FocusedWindowWatch {
    Q_OBJECT
public:
    explicit X11FocusedWindowWatch(X11Desktop& desktop, QObject* parent = nullptr);

    bool isAvailable() const override;

private:
    void handle(const xcb_generic_event_t* event);
    void refreshActive();
    // Tells of windows new to the window manager's client list.
    void refreshClients(bool announce);
    std::optional<FocusedWindow> describe(xcb_window_t window);
    void refreshFrame();
    // When `window` is the followed one or its frame.
    void refreshFrameOf(xcb_window_t window);

    X11Desktop& m_desktop;
    xcb_window_t m_active = 0;
    xcb_window_t m_outer = 0;
    QSet<xcb_window_t> m_clients;
};

} // namespace morvick
