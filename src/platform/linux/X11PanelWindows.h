#pragma once

#include "platform/PanelWindows.h"

namespace morvick {

class X11Desktop;

// Dock panels as EWMH window managers know them: window type dock, on every
// workspace and sticky, kept above, skipped by task bars and pagers, without
// decorations (Qt's frameless hint) or a compositor's shadow.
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

private:
    X11Desktop& m_desktop;
};

} // namespace morvick
