/*
 * Two kinds of picture are made here: captureWindow reads a window's present pixels through grab,
 * while captureMinimizedWindow reads a held off-screen pixmap or falls back to the last picture
 * kept. Window signals feed notice, which gathers ids for a single worker; that worker runs
 * holdNoticed and hold, which name the pixmaps while a compositor runs. Held pixmaps and kept
 * pictures are shared between threads under one mutex, which is let go before the server is asked
 * for anything. Both stores are bounded and drop their oldest entry first.
 */
#include "platform/linux/X11WindowCapture.h"

#include "platform/linux/X11ClientWindows.h"
#include "platform/linux/XcbConnection.h"
#include "platform/linux/XcbReply.h"

#include <QMutexLocker>

#include <xcb/composite.h>

#include <optional>

namespace morvick {

X11WindowCapture::X11WindowCapture(const X11ClientWindows& windows, std::unique_ptr<WindowCapture> simulated)
    : m_windows(windows), m_simulated(std::move(simulated))
{
    m_connection = openOwnXcbConnection().connection;
    // Without a connection no signal is connected and nothing is ever held; grab then returns a
    // null image for real windows, while simulated ones still work.
    if (!m_connection)
        return;
    // The array counts its closing zero, so 14 - 1 = 13 characters are sent as the name. The 0
    // passed to the request creates the atom if it is missing, so a compositor that starts later
    // is found under the same atom.
    static constexpr char selection[] = "_NET_WM_CM_S0";
    ReplyPtr<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, sizeof selection - 1, selection), nullptr));
    m_compositorSelection = atom ? atom->atom : XCB_NONE;

    // Held in order on one worker: naming asks the server several things.
    m_holder.setMaxThreadCount(1);
    // The context object of all the connections below: destroying it cuts them together, which the
    // destructor relies on.
    m_listening = std::make_unique<QObject>();
    QObject* listening = m_listening.get();
    QObject::connect(&windows, &X11ClientWindows::windowConfigured, listening, [this](quint32 window) { notice(window); });
    QObject::connect(&windows, &X11ClientWindows::windowPropertyChanged, listening,
                     [this](quint32 window, const QByteArray& property) {
                         if (property == "WM_STATE")
                             notice(window);
                     });
    QObject::connect(&windows, &X11ClientWindows::windowDestroyed, listening, [this](quint32 window) { release(window); });
    QObject::connect(&windows, &X11ClientWindows::clientListChanged, listening, [this] {
        const QList<xcb_window_t> clients = m_windows.clients();
        QList<quint32> newcomers;
        {
            // Only the look-up is locked. notice takes the same mutex, which is not recursive, so
            // the newcomers are gathered first and noticed after the lock is gone.
            QMutexLocker lock(&m_mutex);
            for (const xcb_window_t window : clients)
                if (!m_held.contains(window))
                    newcomers.append(window);
        }
        for (const quint32 window : std::as_const(newcomers))
            notice(window);
    });
    // Windows already open send no signal for having appeared, so they are noticed once by hand.
    holdEveryWindow();
}

void X11WindowCapture::holdEveryWindow()
{
    for (const xcb_window_t window : m_windows.clients())
        notice(window);
}

X11WindowCapture::~X11WindowCapture()
{
    // The order matters: first no new signal can start a job, then the running job ends, and only
    // then are the pixmaps freed and the connection closed that the job was using.
    m_listening.reset();
    m_holder.waitForDone();
    if (m_connection) {
        releaseAll();
        xcb_disconnect(m_connection);
    }
}

// Gathers windows for the worker and starts it only if none is at work. Several notices of one
// window before the worker takes the set become a single hold.
void X11WindowCapture::notice(quint32 window)
{
    if (!m_connection)
        return;
    {
        QMutexLocker lock(&m_mutex);
        // Inserted under the same lock that guards m_holding: a running worker finds the window on
        // its next round, or has already cleared the flag and a new job starts here.
        m_noticed.insert(window);
        if (m_holding)
            return;
        m_holding = true;
    }
    m_holder.start([this] { holdNoticed(); });
}

void X11WindowCapture::holdNoticed()
{
    for (;;) {
        QSet<quint32> windows;
        {
            QMutexLocker lock(&m_mutex);
            // Takes the whole set at once, so notices arriving during the slow server calls
            // collect in a fresh one for the next round.
            windows.swap(m_noticed);
            if (windows.isEmpty()) {
                // Cleared under the lock that found the set empty; otherwise a notice in between
                // would see a worker still running and its window would wait for the next notice.
                m_holding = false;
                return;
            }
        }
        // Without a compositor there are no off-screen pixels to hold.
        if (!compositorRunning()) {
            releaseAll();
            continue;
        }
        for (const quint32 window : std::as_const(windows))
            hold(window);
    }
}

// Names the off-screen pixmap of the window's frame and stores it with the window's place inside
// it. Runs on the worker; a failed request on the way leaves what was held before, except that a
// window no longer there is released.
void X11WindowCapture::hold(quint32 window)
{
    xcb_connection_t* connection = m_connection;
    // Both requests go out before either reply is awaited, which costs one round trip instead of
    // two.
    auto geometryCookie = xcb_get_geometry(connection, window);
    auto attributesCookie = xcb_get_window_attributes(connection, window);
    ReplyPtr<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(connection, geometryCookie, nullptr));
    ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, attributesCookie, nullptr));
    if (!geometry || !attributes) {
        release(window);
        return;
    }
    if (attributes->map_state != XCB_MAP_STATE_VIEWABLE) {
        // Gone from the screen: what is held is its picture from before.
        QMutexLocker lock(&m_mutex);
        // The pixmap stays, as captureMinimizedWindow needs it; the mark makes the next hold of
        // the mapped window name a new one even if its size and place are the same.
        if (const auto held = m_held.find(window); held != m_held.end())
            held->unmappedSince = true;
        return;
    }
    // Its top-level frame is what the compositor keeps off screen.
    xcb_window_t frame = window;
    // Climbs until the parent is the root. With root > frame > window, the first round moves to
    // the frame and the second stops there; a window without a frame is its own.
    for (int depth = 0; depth < 8; ++depth) {
        ReplyPtr<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection, xcb_query_tree(connection, frame), nullptr));
        if (!tree)
            return;
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE)
            break;
        frame = tree->parent;
    }
    // The window's origin within the frame: with a 4 pixel left border and a 24 pixel title bar
    // this gives (4, 24).
    ReplyPtr<xcb_translate_coordinates_reply_t> offset(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, frame, 0, 0), nullptr));
    if (!offset)
        return;
    const QPoint at(offset->dst_x, offset->dst_y);
    const QSize size(geometry->width, geometry->height);
    {
        QMutexLocker lock(&m_mutex);
        const auto held = m_held.constFind(window);
        // The same off-screen pixels while the frame keeps its size.
        if (held != m_held.cend() && !held->unmappedSince && held->frame == frame && held->offset == at
            && held->size == size)
            return;
    }
    const xcb_pixmap_t pixmap = xcb_generate_id(connection);
    // The checked request waits for the server's verdict, so an id that names nothing is never
    // stored.
    ReplyPtr<xcb_generic_error_t> error(
        xcb_request_check(connection, xcb_composite_name_window_pixmap_checked(connection, frame, pixmap)));
    if (error)
        return;
    xcb_pixmap_t replaced = XCB_NONE;
    xcb_pixmap_t dropped = XCB_NONE;
    {
        QMutexLocker lock(&m_mutex);
        Held& held = m_held[window];
        // A window not held before gets a default entry, whose pixmap is XCB_NONE, so nothing is
        // freed for it below.
        replaced = held.pixmap;
        held = Held{pixmap, frame, at, size, false};
        m_heldOrder.removeAll(window);
        m_heldOrder.append(window);
        // The 65th window pushes out the one held longest ago. The window just appended stands
        // last and is not the one dropped.
        if (m_heldOrder.size() > heldWindows)
            dropped = m_held.take(m_heldOrder.takeFirst()).pixmap;
    }
    for (const xcb_pixmap_t old : {replaced, dropped})
        if (old != XCB_NONE)
            xcb_free_pixmap(connection, old);
    xcb_flush(connection);
}

// Lets go of one window's pixmap, both when the window is destroyed and when hold finds it gone.
// For a window not held, take gives a default entry and nothing is sent.
void X11WindowCapture::release(quint32 window)
{
    xcb_pixmap_t pixmap = XCB_NONE;
    {
        QMutexLocker lock(&m_mutex);
        pixmap = m_held.take(window).pixmap;
        m_heldOrder.removeAll(window);
    }
    if (pixmap != XCB_NONE && m_connection) {
        xcb_free_pixmap(m_connection, pixmap);
        xcb_flush(m_connection);
    }
}

void X11WindowCapture::releaseAll()
{
    QHash<quint32, Held> held;
    {
        QMutexLocker lock(&m_mutex);
        // Emptied in one step under the lock, so no reader can pick up an entry while its pixmap
        // is being freed below.
        held.swap(m_held);
        m_heldOrder.clear();
    }
    for (const Held& one : std::as_const(held))
        xcb_free_pixmap(m_connection, one.pixmap);
    if (!held.isEmpty())
        xcb_flush(m_connection);
}

// The pool can be idle while a notice has just come in, so both flag and set are checked under the
// lock and the wait repeats until nothing is left.
void X11WindowCapture::settleHolds()
{
    for (;;) {
        m_holder.waitForDone();
        QMutexLocker lock(&m_mutex);
        if (!m_holding && m_noticed.isEmpty())
            return;
    }
}

int X11WindowCapture::heldCount() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_held.size());
}

// Asks the server on each call and remembers nothing, so a compositor that comes or goes is seen
// at once, at the price of a round trip.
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
            // If naming fails, drawable is still the window itself and the picture is read from
            // the screen.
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
    // The reply already carries the pixels, so the name can go before they are looked at, and it
    // goes on the failing paths too.
    if (pixmap != XCB_NONE)
        xcb_free_pixmap(connection, pixmap);
    if (!image || image->depth < 24)
        return {};
    const int length = xcb_get_image_data_length(image.get());
    // Four bytes a pixel: 200 by 100 needs 80000 bytes. A shorter reply would let the image below
    // read past its end.
    if (length < size.width() * size.height() * 4)
        return {};
    // 24- and 32-bit visuals both come as 32-bit pixels, blue first; read
    // in place and scaled once to the size asked for.
    const QImage picture(xcb_get_image_data(image.get()), size.width(), size.height(), size.width() * 4,
                         QImage::Format_RGB32);
    // picture only borrows the reply's memory, which is freed on return, so even at the right size
    // it must be copied.
    return picture.size() == pixels ? picture.copy()
                                    : picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Reads the window's rectangle out of its frame's pixmap, leaving the decorations out: offset (4,
// 24) and size 800 by 600 start below the title bar. Gives a null image if the server refuses, for
// instance when the rectangle reaches outside the pixmap.
QImage X11WindowCapture::pixmapPicture(xcb_pixmap_t pixmap, QPoint offset, QSize size, const QSize& pixels) const
{
    xcb_connection_t* connection = m_connection;
    ReplyPtr<xcb_get_image_reply_t> image(xcb_get_image_reply(
        connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, qint16(offset.x()), qint16(offset.y()),
                      quint16(size.width()), quint16(size.height()), ~0u),
        nullptr));
    if (!image || image->depth < 24)
        return {};
    if (xcb_get_image_data_length(image.get()) < size.width() * size.height() * 4)
        return {};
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
    // A number the window manager's windows do not know belongs to the simulated desktop, if there
    // is one.
    if (!client)
        return m_simulated ? m_simulated->captureWindow(windowNumber, pixels) : QImage();
    if (!client->viewable || client->hidden)
        return {};
    // The extents are taken off to get the window's own size: a frame of 808 by 628 with 4 left, 4
    // right, 24 top and 4 bottom leaves 800 by 600.
    const auto& [left, right, top, bottom] = client->extents;
    const QSize size(client->frame.width() - left - right, client->frame.height() - top - bottom);
    if (size.isEmpty())
        return {};
    const QImage picture = grab(windowNumber, size, compositorRunning(), pixels);
    if (!picture.isNull())
        keep(windowNumber, picture);
    return picture;
}

// Stores the picture as the newest one. Removing the id before appending keeps it once in the
// order, so the 33rd different window drops the one pictured longest ago.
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
    if (pixels.isEmpty())
        return {};
    QImage last;
    // Copied out so that the lock is not held while the server is asked for the pixels.
    std::optional<Held> held;
    {
        QMutexLocker lock(&m_mutex);
        last = m_last.value(windowNumber);
        if (const auto found = m_held.constFind(windowNumber); found != m_held.cend())
            held = *found;
    }
    // What the window showed as it went, kept by the compositor: newer than
    // any picture taken before.
    if (held) {
        const QImage picture = pixmapPicture(held->pixmap, held->offset, held->size, pixels);
        if (!picture.isNull()) {
            // Kept as well, so this picture is still there if the held pixmap is dropped later.
            keep(windowNumber, picture);
            return picture;
        }
    }
    // The picture kept is the one handed out before, already at a preview's size.
    if (last.isNull())
        return {};
    return last.size() == pixels ? last : last.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace morvick
