#pragma once

#include "platform/WindowMinimizeHints.h"

#include <QHash>

#include <xcb/xcb.h>

namespace morvick {

class Workspace;
class X11ClientWindows;
class X11Desktop;

// Minimising on an X11 desktop: every window of an application with a tile
// carries the tile's rectangle as _NET_WM_ICON_GEOMETRY, the place window
// managers minimise it into, and a window going iconic (WM_STATE, or
// _NET_WM_STATE_HIDDEN) is reported whoever asked for it. Windows are
// followed on the client windows' own connection. Main thread.
class X11WindowMinimizeHints final : public WindowMinimizeHints {
    Q_OBJECT
public:
    X11WindowMinimizeHints(X11ClientWindows& windows, const X11Desktop& desktop, const Workspace& workspace,
                           QObject* parent = nullptr);
    ~X11WindowMinimizeHints() override;

    void setTileRects(const QHash<QString, QRect>& rects) override;

private:
    struct Known {
        QRect told; // the rectangle set on it, root pixels; empty for none
        int owner = 0; // 0 until the workspace lists it
        bool hidden = false;
        Rect frame; // window-server coordinates, as last seen shown
    };
    // Brings every client's rectangle up to date; new clients are watched.
    // Windows without a known owner are asked again when `askOwnerless`.
    void apply(bool askOwnerless = false);
    void scheduleApply(bool askOwnerless = false);
    void stateChanged(xcb_window_t window);
    void tell(xcb_window_t window, Known& known, const QRect& rect);

    X11ClientWindows& m_windows;
    const X11Desktop& m_desktop;
    const Workspace& m_workspace;
    QHash<QString, QRect> m_rects; // root pixels
    QHash<xcb_window_t, Known> m_known;
    bool m_applyScheduled = false;
    bool m_askOwnerless = false;
};

} // namespace morvick
