#include "platform/linux/X11WindowCapture.h"

#include "platform/linux/X11ClientWindows.h"
#include "platform/linux/XcbReply.h"

#include <QMutexLocker>

#include <xcb/composite.h>

namespace morvick {

X11WindowCapture::X11WindowCapture(const X11ClientWindows& windows, std::unique_ptr<WindowCapture> simulated)
    : m_windows(windows), m_simulated(std::move(simulated))
{
}

X11WindowCapture::~X11WindowCapture() = default;

bool X11WindowCapture::compositorRunning() const
{
    xcb_connection_t* connection = m_windows.connection();
    // The selection "_NET_WM_CM_S<screen>" is owned by the compositing manager.
    const xcb_atom_t selection = m_windows.atom("_NET_WM_CM_S0");
    ReplyPtr<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

QImage X11WindowCapture::grab(quint32 window, const QSize& size, bool composited) const
{
    xcb_connection_t* connection = m_windows.connection();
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
    // 24- and 32-bit visuals both come as 32-bit pixels, blue first.
    QImage picture(xcb_get_image_data(image.get()), size.width(), size.height(), size.width() * 4,
                   QImage::Format_RGB32);
    return picture.copy();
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
    QImage picture = grab(windowNumber, size, compositorRunning());
    if (picture.isNull())
        return {};
    QImage scaled = picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QMutexLocker lock(&m_mutex);
    m_order.removeAll(windowNumber);
    m_order.append(windowNumber);
    m_last.insert(windowNumber, scaled);
    while (m_order.size() > keptPictures)
        m_last.remove(m_order.takeFirst());
    return scaled;
}

QImage X11WindowCapture::captureMinimizedWindow(quint32 windowNumber, QSize pixels) const
{
    if (!m_windows.describe(windowNumber))
        return m_simulated ? m_simulated->captureMinimizedWindow(windowNumber, pixels) : QImage();
    QMutexLocker lock(&m_mutex);
    const QImage last = m_last.value(windowNumber);
    return last.isNull() || pixels.isEmpty() ? QImage()
                                             : last.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace morvick
