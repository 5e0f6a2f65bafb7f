#pragma once

#include "platform/WindowServer.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWindow>
#include <array>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

namespace morvick {

class X11Desktop;

// The Dock-area calls on an EWMH desktop: the reserved area is published as
// the strut (_NET_WM_STRUT_PARTIAL and _NET_WM_STRUT) of the dock panel
// window that stands on it, so the window manager keeps maximised windows out
// of it; an empty area takes the strut away. EWMH struts reach from an outer
// edge of the whole desktop, so an area whose strut would also cover another
// monitor cannot be carried, nor one where no dock panel stands yet (while
// monitors come and go); either is this request's alone, and the strut then
// goes. Whether the screen may be captured is the X server's to say.
class X11WindowServer final : public WindowServer {
    Q_OBJECT
public:
    // left, right, top, bottom, left start y, left end y, right start y,
    // right end y, top start x, top end x, bottom start x, bottom end x.
    using Strut = std::array<quint32, 12>;

    explicit X11WindowServer(X11Desktop& desktop, QObject* parent = nullptr);
    ~X11WindowServer() override;

    DockRectCalls dockRectCalls() const override { return DockRectCalls::Orientation; }
    bool canRegisterNotifications() const override { return false; }
    std::optional<DockArea> dockArea() const override;
    DockAreaWrite setDockArea(const DockArea& area) override;
    bool registerNotification(int) override { return false; }
    // An X desktop has no system Dock to hide first.
    bool reservingNeedsSystemDockHidden() const override { return false; }
    // Whether this X server lets us read the screen's pixels (other windows
    // included): what screen capture needs here.
    bool preflightScreenCaptureAccess() const override;
    static bool canReadScreenPixels(xcb_connection_t* connection, xcb_window_t root);

    // The strut that reserves `strip` (root pixels) at the edge `orientation`
    // (left 3, bottom 2, right 4, top 1) of a root window of `root` size; none
    // when the strut would cover part of another of `monitors`.
    static std::optional<Strut> strutFor(const QRect& strip, int orientation, const QSize& root,
                                         const QList<QRect>& monitors);

    // The window carrying the strut now, for tests.
    QWindow* carrier() const { return m_carrier; }

private:
    QWindow* panelOn(const QRect& strip) const;
    void clearCarrier();

    X11Desktop& m_desktop;
    QPointer<QWindow> m_carrier;
    std::optional<DockArea> m_written;
    std::optional<Strut> m_strut;
};

} // namespace morvick
