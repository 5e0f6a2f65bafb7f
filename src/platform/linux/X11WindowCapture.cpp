#include "platform/linux/X11WindowCapture.h"

#include "platform/linux/X11ClientWindows.h"
#include "platform/linux/XcbConnection.h"
#include "platform/linux/XcbReply.h"

#include <QMutexLocker>

#include <xcb/composite.h>

namespace morvick {

X11WindowCapture::X11WindowCapture(const X11ClientWindows& windows, std::unique_ptr<WindowCapture> simulated)
    : m_windows(windows), m_simulated(std::move(simulated))
{
    m_connection = openOwnXcbConnection().connection;
    if (!m_connection)
        return;
    static constexpr char selection[] = "_NET_WM_CM_S0";
    ReplyPtr<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, sizeof selection - 1, selection), nullptr));
    m_compositorSelection = atom ? atom->atom : XCB_NONE;
}

X11WindowCapture::~X11WindowCapture()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool X11WindowCapture::compositorRunning() const
{
    if (!m_connection || m_compositorSelection == XCB_NONE)
        return false;
    // The selection "_NET_WM_CM_S<screen>" is owned by the compositing manager.
    ReplyPtr<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        m_connection, xcb_get_selection_owner(m_connection, m_compositorSelection), nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

QImage X11WindowCapture::grab(quint32 window, const QSize& size, bool composited, const QSize& pixels) const
{
    xcb_connection_t* connection = m_connection;
    if (!connection)
        return {};
    xcb_drawable_t drawable = window;
    xcb_pixmap_t pixmap = XCB_NONE;
    if (composited) {
        // The window's off-screen pixels, kept whole by the compositor.
        ReplyPtr<xcb_composite_query_version_reply_t> version(xcb_composite_query_version_reply(
            connection, xcb_composite_query_version(connection, 0, 2), nullptr));
        if (version) {
            pixmap = xcb_generate_id(connection);
            ReplyPtr<xcb_generic_error_t> error(
                xcb_request_check(connection, xcb_composite_name_window_pixmap_checked(connection, window, pixmap)));
            if (error)
                pixmap = XCB_NONE;
            else
                drawable = pixmap;
        }
    }
    ReplyPtr<xcb_get_image_reply_t> image(xcb_get_image_reply(
        connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, 0, 0, quint16(size.width()),
                      quint16(size.height()), ~0u),
        nullptr));
    if (pixmap != XCB_NONE)
        xcb_free_pixmap(connection, pixmap);
    if (!image || image->depth < 24)
        return {};
    const int length = xcb_get_image_data_length(image.get());
    if (length < size.width() * size.height() * 4)
        return {};
    // 24- and 32-bit visuals both come as 32-bit pixels, blue first; read
    // in place and scaled once to the size asked for.
    const QImage picture(xcb_get_image_data(image.get()), size.width(), size.height(), size.width() * 4,
                         QImage::Format_RGB32);
    return picture.size() == pixels ? picture.copy()
                                    : picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage X11WindowCapture::captureWindow(quint32 windowNumber, QSize pixels) const
{
    if (pixels.isEmpty())
        return {};
    const std::optional<X11ClientWindows::Client> client = m_windows.describe(windowNumber);
    if (!client)
        return m_simulated ? m_simulated->captureWindow(windowNumber, pixels) : QImage();
    if (!client->viewable || client->hidden)
        return {};
    const auto& [left, right, top, bottom] = client->extents;
    const QSize size(client->frame.width() - left - right, client->frame.height() - top - bottom);
    if (size.isEmpty())
        return {};
    const QImage picture = grab(windowNumber, size, compositorRunning(), pixels);
    if (!picture.isNull())
        keep(windowNumber, picture);
    return picture;
}

void X11WindowCapture::keep(quint32 window, const QImage& picture) const
{
    QMutexLocker lock(&m_mutex);
    m_order.removeAll(window);
    m_order.append(window);
    m_last.insert(window, picture);
    while (m_order.size() > keptPictures)
        m_last.remove(m_order.takeFirst());
}

QImage X11WindowCapture::captureMinimizedWindow(quint32 windowNumber, QSize pixels) const
{
    if (!m_windows.describe(windowNumber))
        return m_simulated ? m_simulated->captureMinimizedWindow(windowNumber, pixels) : QImage();
    QImage last;
    {
        QMutexLocker lock(&m_mutex);
        last = m_last.value(windowNumber);
    }
    // The picture kept is the one handed out before, already at a preview's size.
    if (last.isNull() || pixels.isEmpty())
        return {};
    return last.size() == pixels ? last : last.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace morvick
