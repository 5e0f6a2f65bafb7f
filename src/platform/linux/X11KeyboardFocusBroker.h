#pragma once

#include "platform/KeyboardFocusBroker.h"

#include <xcb/xcb.h>

namespace morvick {

class X11Desktop;

// Remembers the window named in _NET_ACTIVE_WINDOW before one of ours takes
// the keyboard, and asks the window manager to activate it again when ours
// gives the keyboard up while still holding it.
class X11KeyboardFocusBroker final : public KeyboardFocusBroker {
    Q_OBJECT
public:
    // The source indication of a request made on the user's behalf.
    static constexpr quint32 userSource = 2;

    explicit X11KeyboardFocusBroker(X11Desktop& desktop, QObject* parent = nullptr);

    xcb_window_t previousOwner() const { return m_previous; }

protected:
    void rememberKeyboardOwner(QWindow* window) override;
    void returnKeyboard(QWindow* window) override;
    // The user pressed the text field: the request is the user's, so the
    // window manager's guard against programs stealing the focus (which a
    // request from the application itself would meet, the user's last click
    // being so recent) does not apply.
    void requestKeyboard(QWindow* window) override;

private:
    bool holdsInputFocus(QWindow* window);

    X11Desktop& m_desktop;
    xcb_window_t m_previous = 0;
};

} // namespace morvick
