#include "platform/linux/X11CompositorWatch.h"

#include "platform/WindowTranslucency.h"
#include "platform/linux/X11Desktop.h"
#include "platform/linux/XcbReply.h"

#include <QWindow>

#include <xcb/xfixes.h>

namespace morvick {

X11CompositorWatch::X11CompositorWatch(X11Desktop& desktop, QObject* parent) : QObject(parent), m_desktop(desktop)
{
    xcb_connection_t* connection = desktop.connection();
    int screen = 0;
    for (auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection)); roots.rem; xcb_screen_next(&roots), ++screen) {
        if (roots.data->root == desktop.root())
            break;
    }
    m_selection = desktop.atom(QByteArray("_NET_WM_CM_S" + QByteArray::number(screen)).constData());
    if (const xcb_query_extension_reply_t* fixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
        fixes && fixes->present) {
        // Qt has asked for the newest version already; asking the same keeps it.
        ReplyPtr<xcb_xfixes_query_version_reply_t> version(xcb_xfixes_query_version_reply(
            connection, xcb_xfixes_query_version(connection, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
            nullptr));
        if (version && version->major_version >= 1) {
            m_selectionNotify = quint8(fixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);
            xcb_xfixes_select_selection_input(connection, desktop.root(), m_selection,
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                                  | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                                  | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
            desktop.flush();
        }
    }
    connect(&desktop, &X11Desktop::eventReceived, this, &X11CompositorWatch::handle);
    WindowTranslucency::shared().setBlurRequest(
        [this](QWindow* window, const QList<QRect>& region) { requestBlur(window, region); });
    refresh();
}

X11CompositorWatch::~X11CompositorWatch()
{
    WindowTranslucency::shared().setBlurRequest({});
    WindowTranslucency::shared().setComposited(true);
}

void X11CompositorWatch::handle(const xcb_generic_event_t* event)
{
    if (m_selectionNotify == 0 || (event->response_type & ~0x80) != m_selectionNotify)
        return;
    const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
    if (notify->selection == m_selection)
        refresh();
}

void X11CompositorWatch::refresh()
{
    xcb_connection_t* connection = m_desktop.connection();
    ReplyPtr<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, m_selection), nullptr));
    m_composited = owner && owner->owner != XCB_NONE;
    WindowTranslucency::shared().setComposited(m_composited);
}

void X11CompositorWatch::requestBlur(QWindow* window, const QList<QRect>& region)
{
    if (!window || !window->handle())
        return;
    const auto id = xcb_window_t(window->winId());
    if (region.isEmpty()) {
        m_desktop.deleteProperty(id, "_KDE_NET_WM_BLUR_BEHIND_REGION");
        m_desktop.flush();
        return;
    }
    // Device pixels: x, y, width, height of each rectangle.
    const double scale = window->devicePixelRatio();
    QList<quint32> values;
    for (const QRect& rect : region) {
        values << quint32(qRound(rect.x() * scale)) << quint32(qRound(rect.y() * scale))
               << quint32(qRound(rect.width() * scale)) << quint32(qRound(rect.height() * scale));
    }
    m_desktop.setCardinals(id, "_KDE_NET_WM_BLUR_BEHIND_REGION", XCB_ATOM_CARDINAL, values);
    m_desktop.flush();
}

} // namespace morvick
