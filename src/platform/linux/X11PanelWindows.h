#pragma once

#include "platform/PanelWindows.h"

#include <QList>

#include <xcb/xcb.h>

namespace morvick {

class X11Desktop;

// Dock panels (and the windows floating beside them, of their own types) as
// EWMH window managers know them: window type dock, on every
// workspace and sticky, kept above, skipped by task bars and pagers, without
// decorations (Qt's frameless hint) or a compositor's shadow. A hidden panel
// is withdrawn and loses its workspace and state with the window manager:
// they are written again before it is mapped, and asked for once it is, in
// case the window manager was still taking the old ones away.
class X11PanelWindows final : public PanelWindows {
    Q_OBJECT
public:
    // Qt's xcb platform reads this window property when it writes the window
    // type, which it does again whenever the window's flags change.
    static constexpr const char* qtWindowTypeProperty = "_q_xcb_wm_window_type";
    static constexpr int qtDockWindowType = 0x000004;
    static constexpr quint32 allWorkspaces = 0xFFFFFFFF;

    explicit X11PanelWindows(X11Desktop& desktop, QObject* parent = nullptr);
    void makeDockPanel(QWindow* window) override;
    void makeFloatingWindow(QWindow* window, FloatingRole role) override;
    void willShow(QWindow* window) override;
    void didShow(QWindow* window) override;

private:
    QList<quint32> states();
    void writeWorkspaceAndState(xcb_window_t id);

    X11Desktop& m_desktop;
};

} // namespace morvick
