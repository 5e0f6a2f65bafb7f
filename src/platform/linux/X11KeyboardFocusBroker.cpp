#include "platform/linux/X11KeyboardFocusBroker.h"

#include "platform/linux/X11Desktop.h"

#include <QWindow>
#include <cstdlib>

namespace morvick {

X11KeyboardFocusBroker::X11KeyboardFocusBroker(X11Desktop& desktop, QObject* parent)
    : KeyboardFocusBroker(parent), m_desktop(desktop)
{
}

void X11KeyboardFocusBroker::rememberKeyboardOwner(QWindow*)
{
    const xcb_window_t active = m_desktop.windowProperty(m_desktop.root(), "_NET_ACTIVE_WINDOW").value_or(0);
    // Moving between our own windows keeps the user's window as the one to return to.
    if (active != 0 && !m_desktop.isOwnWindow(active))
        m_previous = active;
}

bool X11KeyboardFocusBroker::holdsInputFocus(QWindow* window)
{
    xcb_get_input_focus_reply_t* focus =
        xcb_get_input_focus_reply(m_desktop.connection(), xcb_get_input_focus(m_desktop.connection()), nullptr);
    const xcb_window_t focused = focus ? focus->focus : 0;
    std::free(focus);
    if (focused == 0)
        return false;
    const xcb_window_t ours = xcb_window_t(window->winId());
    return focused == ours || m_desktop.topLevelAncestor(focused) == m_desktop.topLevelAncestor(ours);
}

void X11KeyboardFocusBroker::returnKeyboard(QWindow* window)
{
    const xcb_window_t previous = std::exchange(m_previous, 0);
    // Someone else took the keyboard already: it stays where the user put it.
    if (!window->handle() || !holdsInputFocus(window))
        return;
    if (previous == 0 || !m_desktop.exists(previous))
        return;
    if (m_desktop.supports("_NET_ACTIVE_WINDOW")) {
        m_desktop.sendRootMessage(previous, "_NET_ACTIVE_WINDOW", {userSource, XCB_CURRENT_TIME, 0, 0, 0});
        return;
    }
    xcb_set_input_focus(m_desktop.connection(), XCB_INPUT_FOCUS_POINTER_ROOT, previous, XCB_CURRENT_TIME);
    m_desktop.flush();
}

} // namespace morvick
