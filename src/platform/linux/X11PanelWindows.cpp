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
    // Before the window is mapped the state is ours to write; Qt adds its own
    // (kept above) to what it finds here when it shows the window.
    m_desktop.setCardinals(id, "_NET_WM_STATE", XCB_ATOM_ATOM,
                           {m_desktop.atom("_NET_WM_STATE_STICKY"), m_desktop.atom("_NET_WM_STATE_SKIP_TASKBAR"),
                            m_desktop.atom("_NET_WM_STATE_SKIP_PAGER"), m_desktop.atom("_NET_WM_STATE_ABOVE")});
    m_desktop.setCardinals(id, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL, {allWorkspaces});
    // Compositors that draw shadows leave windows alone that say so.
    m_desktop.setCardinals(id, "_COMPTON_SHADOW", XCB_ATOM_CARDINAL, {0});
    m_desktop.addPanel(window);
    m_desktop.flush();
}

} // namespace morvick
