#include "platform/linux/X11WindowServer.h"

#include "platform/linux/X11Desktop.h"

#include <cstdlib>
#include <xcb/xcb.h>


namespace morvick {

namespace {

constexpr int orientationTop = 1;
constexpr int orientationBottom = 2;
constexpr int orientationLeft = 3;
constexpr int orientationRight = 4;

} // namespace

X11WindowServer::X11WindowServer(X11Desktop& desktop, QObject* parent)
    : WindowServer(parent), m_desktop(desktop)
{
}

X11WindowServer::~X11WindowServer() = default;

bool X11WindowServer::preflightScreenCaptureAccess() const
{
    return canReadScreenPixels(m_desktop.connection(), m_desktop.root());
}

bool X11WindowServer::canReadScreenPixels(xcb_connection_t* connection, xcb_window_t root)
{
    // An X server hands any client the screen's pixels unless an access
    // extension says no: one pixel of the root window tells.
    if (!connection || xcb_connection_has_error(connection))
        return false;
    xcb_generic_error_t* error = nullptr;
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        connection, xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, 0, 0, 1, 1, ~0u), &error);
    const bool readable = image && !error;
    std::free(image);
    std::free(error);
    return readable;
}

std::optional<X11WindowServer::Strut> X11WindowServer::strutFor(const QRect& strip, int orientation,
                                                                const QSize& root, const QList<QRect>& monitors)
{
    if (strip.isEmpty() || root.isEmpty())
        return std::nullopt;
    const QRect rootRect(QPoint(0, 0), root);
    if (!rootRect.contains(strip))
        return std::nullopt;
    Strut strut{};
    // What the strut takes from the desktop besides the strip: the band
    // between the strip and the root window's edge.
    QRect beyond;
    switch (orientation) {
    case orientationLeft:
        strut[0] = quint32(strip.right() + 1);
        strut[4] = quint32(strip.top());
        strut[5] = quint32(strip.bottom());
        beyond = QRect(QPoint(0, strip.top()), QPoint(strip.left() - 1, strip.bottom()));
        break;
    case orientationRight:
        strut[1] = quint32(root.width() - strip.left());
        strut[6] = quint32(strip.top());
        strut[7] = quint32(strip.bottom());
        beyond = QRect(QPoint(strip.right() + 1, strip.top()), QPoint(root.width() - 1, strip.bottom()));
        break;
    case orientationTop:
        strut[2] = quint32(strip.bottom() + 1);
        strut[8] = quint32(strip.left());
        strut[9] = quint32(strip.right());
        beyond = QRect(QPoint(strip.left(), 0), QPoint(strip.right(), strip.top() - 1));
        break;
    case orientationBottom:
        strut[3] = quint32(root.height() - strip.top());
        strut[10] = quint32(strip.left());
        strut[11] = quint32(strip.right());
        beyond = QRect(QPoint(strip.left(), strip.bottom() + 1), QPoint(strip.right(), root.height() - 1));
        break;
    default:
        return std::nullopt;
    }
    // The strip's own monitor ends at the strip; any monitor met beyond it
    // would lose space that nobody asked for.
    for (const QRect& monitor : monitors) {
        if (monitor.intersects(beyond))
            return std::nullopt;
    }
    return strut;
}

QWindow* X11WindowServer::panelOn(const QRect& strip) const
{
    // Where Qt has placed each panel: the server may not have the window
    // manager's answer yet, but the strip belongs to the panel laid out there.
    QWindow* best = nullptr;
    qint64 bestArea = 0;
    for (QWindow* panel : m_desktop.panels()) {
        const QRect common = m_desktop.qtToRoot(QRectF(panel->geometry())).intersected(strip);
        const qint64 area = qint64(common.width()) * common.height();
        if (area > bestArea) {
            best = panel;
            bestArea = area;
        }
    }
    return best;
}

void X11WindowServer::clearCarrier()
{
    if (m_carrier && m_carrier->handle()) {
        const xcb_window_t id = xcb_window_t(m_carrier->winId());
        m_desktop.deleteProperty(id, "_NET_WM_STRUT_PARTIAL");
        m_desktop.deleteProperty(id, "_NET_WM_STRUT");
        m_desktop.flush();
    }
    m_carrier.clear();
    m_strut.reset();
    m_written.reset();
}

DockAreaWrite X11WindowServer::setDockArea(const DockArea& area)
{
    if (area.rect.isEmpty() || area.orientation == 0) {
        clearCarrier();
        return DockAreaWrite::accepted;
    }
    const QRect strip = m_desktop.windowServerToRoot(Rect::fromQRectF(area.rect));
    const std::optional<Strut> strut = strutFor(strip, area.orientation, m_desktop.rootSize(), m_desktop.monitors());
    QWindow* panel = strut ? panelOn(strip) : nullptr;
    if (!panel) {
        // The old strut reserves a strip the dock no longer asks for.
        clearCarrier();
        return DockAreaWrite::notNow;
    }
    if (panel != m_carrier)
        clearCarrier();
    const xcb_window_t id = xcb_window_t(panel->winId());
    const QList<quint32> partial(strut->begin(), strut->end());
    m_desktop.setCardinals(id, "_NET_WM_STRUT_PARTIAL", XCB_ATOM_CARDINAL, partial);
    m_desktop.setCardinals(id, "_NET_WM_STRUT", XCB_ATOM_CARDINAL, partial.mid(0, 4));
    m_desktop.flush();
    m_carrier = panel;
    m_strut = strut;
    m_written = area;
    return DockAreaWrite::accepted;
}

std::optional<DockArea> X11WindowServer::dockArea() const
{
    // Without a strut of ours the desktop has no dock area at all.
    if (!m_carrier || !m_carrier->handle() || !m_strut || !m_written)
        return DockArea{};
    const std::optional<QList<quint32>> held =
        m_desktop.cardinals(xcb_window_t(m_carrier->winId()), "_NET_WM_STRUT_PARTIAL", XCB_ATOM_CARDINAL);
    if (!held)
        return DockArea{};
    if (*held != QList<quint32>(m_strut->begin(), m_strut->end()))
        return std::nullopt; // someone else changed it: we cannot say what it reserves
    return m_written;
}

} // namespace morvick
