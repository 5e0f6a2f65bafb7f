#include "platform/linux/X11KeyboardFocusBroker.h"

#include "platform/linux/X11Desktop.h"

#include <QWindow>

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
    return m_desktop.inputFocusTopLevel() == xcb_window_t(window->winId());
}

void X11KeyboardFocusBroker::requestKeyboard(QWindow* window)
{
    if (!window->handle() || !m_desktop.supports("_NET_ACTIVE_WINDOW"))
        return KeyboardFocusBroker::requestKeyboard(window);
    m_desktop.sendRootMessage(xcb_window_t(window->winId()), "_NET_ACTIVE_WINDOW", {userSource, XCB_CURRENT_TIME, 0, 0, 0});
}

void X11KeyboardFocusBroker::returnKeyboard(QWindow* window)
{
    const xcb_window_t previous = std::exchange(m_previous, 0);
    // Someone else took the keyboard already: it stays where the user put it.
    if (!window->handle() || !holdsInputFocus(window))
        return;
    if (previous == 0 || !m_desktop.exists(previous))
        return;
    // A window the user just hid (Hide in a dock menu, while the menu had
    // the keyboard) stays hidden: activating it would bring it back.
    const std::optional<QList<quint32>> state = m_desktop.cardinals(previous, "WM_STATE", m_desktop.atom("WM_STATE"));
    constexpr quint32 iconicState = 3;
    if (m_desktop.iconifyAskedLately(previous) || (state && !state->isEmpty() && state->first() == iconicState))
        return;
    if (m_desktop.supports("_NET_ACTIVE_WINDOW")) {
        m_desktop.sendRootMessage(previous, "_NET_ACTIVE_WINDOW", {userSource, XCB_CURRENT_TIME, 0, 0, 0});
        return;
    }
    xcb_set_input_focus(m_desktop.connection(), XCB_INPUT_FOCUS_POINTER_ROOT, previous, XCB_CURRENT_TIME);
    m_desktop.flush();
}

} // namespace morvick
