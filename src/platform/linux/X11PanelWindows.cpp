#include "platform/linux/X11PanelWindows.h"

#include "platform/linux/X11Desktop.h"

#include <QWindow>

namespace morvick {

X11PanelWindows::X11PanelWindows(X11Desktop& desktop, QObject* parent) : PanelWindows(parent), m_desktop(desktop) {}

void X11PanelWindows::makeDockPanel(QWindow* window)
{
    if (!window)
        return;
    window->setProperty(qtWindowTypeProperty, qtDockWindowType);
    const xcb_window_t id = xcb_window_t(window->winId());
    m_desktop.setCardinals(id, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM, {m_desktop.atom("_NET_WM_WINDOW_TYPE_DOCK")});
    writeWorkspaceAndState(id);
    // Compositors that draw shadows leave windows alone that say so.
    m_desktop.setCardinals(id, "_COMPTON_SHADOW", XCB_ATOM_CARDINAL, {0});
    m_desktop.addPanel(window);
    m_desktop.flush();
}

void X11PanelWindows::makeFloatingWindow(QWindow* window, FloatingRole role)
{
    if (!window)
        return;
    // Qt's own values for these types, which it writes again with the flags.
    struct Type {
        int qt;
        const char* atom;
    };
    const Type type = [role]() -> Type {
        switch (role) {
        case FloatingRole::tooltip: return {0x000400, "_NET_WM_WINDOW_TYPE_TOOLTIP"};
        case FloatingRole::popupMenu: return {0x000200, "_NET_WM_WINDOW_TYPE_POPUP_MENU"};
        case FloatingRole::notification: return {0x000800, "_NET_WM_WINDOW_TYPE_NOTIFICATION"};
        case FloatingRole::utility: break;
        }
        return {0x000020, "_NET_WM_WINDOW_TYPE_UTILITY"};
    }();
    window->setProperty(qtWindowTypeProperty, type.qt);
    const xcb_window_t id = xcb_window_t(window->winId());
    m_desktop.setCardinals(id, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM, {m_desktop.atom(type.atom)});
    writeWorkspaceAndState(id);
    m_desktop.setCardinals(id, "_COMPTON_SHADOW", XCB_ATOM_CARDINAL, {0});
    m_desktop.flush();
}

QList<quint32> X11PanelWindows::states()
{
    return {m_desktop.atom("_NET_WM_STATE_STICKY"), m_desktop.atom("_NET_WM_STATE_SKIP_TASKBAR"),
            m_desktop.atom("_NET_WM_STATE_SKIP_PAGER"), m_desktop.atom("_NET_WM_STATE_ABOVE")};
}

void X11PanelWindows::writeWorkspaceAndState(xcb_window_t id)
{
    // Before the window is mapped the state is ours to write; Qt adds its own
    // (kept above) to what it finds here when it shows the window.
    m_desktop.setCardinals(id, "_NET_WM_STATE", XCB_ATOM_ATOM, states());
    m_desktop.setCardinals(id, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL, {allWorkspaces});
}

void X11PanelWindows::willShow(QWindow* window)
{
    if (!window || !window->handle())
        return;
    writeWorkspaceAndState(xcb_window_t(window->winId()));
    m_desktop.flush();
}

void X11PanelWindows::didShow(QWindow* window)
{
    if (!window || !window->handle())
        return;
    // A mapped window's workspace and state are the window manager's: ask it.
    // It handles these after the map, and after taking away what the last
    // hide withdrew, however late that was.
    const xcb_window_t id = xcb_window_t(window->winId());
    constexpr quint32 add = 1;
    constexpr quint32 fromApplication = 1;
    const QList<quint32> wanted = states();
    m_desktop.sendRootMessage(id, "_NET_WM_DESKTOP", {allWorkspaces, fromApplication, 0, 0, 0});
    m_desktop.sendRootMessage(id, "_NET_WM_STATE", {add, wanted[0], wanted[1], fromApplication, 0});
    m_desktop.sendRootMessage(id, "_NET_WM_STATE", {add, wanted[2], wanted[3], fromApplication, 0});
}

} // namespace morvick
