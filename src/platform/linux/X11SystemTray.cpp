/*
 * Follows the holder of the screen's tray selection and works out a colour for symbolic icons from
 * what that holder tells or shows. The constructor widens the root window's event mask, hooks
 * handle() to the desktop's event stream and records the present owner. From then on handle()
 * sorts the raw events: a new or destroyed host refreshes m_owner through watchOwner(), and the
 * signals are queued so that they run after the event has been dealt with. iconColor() asks the
 * server afresh and leaves the choice itself to the static iconColorFor(). The icon's part in this
 * starts only once followIcon() has been given a window.
 */
#include "platform/linux/X11SystemTray.h"

#include "platform/linux/X11Desktop.h"
#include "platform/linux/XcbReply.h"

#include <QPointer>
#include <cstdlib>
#include <memory>

namespace morvick {

X11SystemTray::X11SystemTray(X11Desktop& desktop, QObject* parent) : QObject(parent), m_desktop(desktop)
{
    xcb_connection_t* connection = m_desktop.connection();
    const int screen = 0; // the only screen of a desktop with RandR monitors
    // For screen 0 the atom is named _NET_SYSTEM_TRAY_S0.
    m_selection = m_desktop.atom(QByteArray("_NET_SYSTEM_TRAY_S" + QByteArray::number(screen)).constData());
    m_manager = m_desktop.atom("MANAGER");
    m_colors = m_desktop.atom("_NET_SYSTEM_TRAY_COLORS");

    // A new host announces itself to the root window's structure listeners;
    // add that to whatever Qt already hears from the root.
    ReplyPtr<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, m_desktop.root()), nullptr));
    // Setting an event mask replaces the client's whole mask on that window, so the bits already
    // there must be written back with the new one. If the attributes cannot be read, the mask is
    // left alone rather than overwritten blindly.
    if (attributes && !(attributes->your_event_mask & XCB_EVENT_MASK_STRUCTURE_NOTIFY)) {
        const quint32 mask = attributes->your_event_mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, m_desktop.root(), XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection);
    }
    QPointer<X11SystemTray> self(this);
    connect(&m_desktop, &X11Desktop::eventReceived, this, [self](const xcb_generic_event_t* event) {
        if (self)
            self->handle(event);
    });
    // A host that is already there is only recorded: no hostChanged() comes for it, so a caller
    // asks hasHost() at the start.
    watchOwner();
}

X11SystemTray::~X11SystemTray() = default;

// Makes a round trip to the server at each call, and a failed reply counts as no owner. handle()
// therefore compares against the stored m_owner instead.
xcb_window_t X11SystemTray::owner()
{
    xcb_connection_t* connection = m_desktop.connection();
    ReplyPtr<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, m_selection), nullptr));
    return reply ? reply->owner : 0;
}

bool X11SystemTray::hasHost() { return owner() != 0; }

void X11SystemTray::watchOwner()
{
    // The owner's window goes with its host: that is how a host's end is
    // heard; its properties hold the colours it wants.
    m_owner = owner();
    if (m_owner != 0)
        m_desktop.listenTo(m_owner, XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE, this);
}

void X11SystemTray::handle(const xcb_generic_event_t* event)
{
    // The top bit marks events that a client sent with SendEvent. MANAGER messages arrive that way
    // and would match no type if the bit stayed.
    const quint8 type = event->response_type & 0x7f;
    if (type == XCB_MAP_NOTIFY) {
        if (m_icon != 0 && reinterpret_cast<const xcb_map_notify_event_t*>(event)->window == m_icon)
            QMetaObject::invokeMethod(this, &X11SystemTray::iconPlaced, Qt::QueuedConnection);
        return;
    }
    if (type == XCB_PROPERTY_NOTIFY) {
        const auto* changed = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (m_owner != 0 && changed->window == m_owner && changed->atom == m_colors)
            QMetaObject::invokeMethod(this, &X11SystemTray::colorsChanged, Qt::QueuedConnection);
        return;
    }
    if (type == XCB_CLIENT_MESSAGE) {
        const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
        // Managers of other selections announce themselves with the same message type; the second
        // data word names the selection, so only the tray's own passes.
        if (message->type != m_manager || message->format != 32 || message->data.data32[1] != m_selection)
            return;
    } else if (type == XCB_DESTROY_NOTIFY) {
        const auto* destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        if (m_owner == 0 || destroyed->window != m_owner)
            return;
    } else {
        return;
    }
    // Both cases ask for the owner again instead of assuming one: after a host's end another may
    // already hold the selection.
    watchOwner();
    // After Qt has handled the same event.
    QMetaObject::invokeMethod(this, &X11SystemTray::hostChanged, Qt::QueuedConnection);
}

std::optional<QColor> X11SystemTray::pixel(xcb_window_t window)
{
    xcb_connection_t* connection = m_desktop.connection();
    xcb_generic_error_t* error = nullptr;
    // The request fails for a window that is not viewable, among others. The error is taken and
    // freed here, and the caller just gets no colour.
    ReplyPtr<xcb_get_image_reply_t> image(xcb_get_image_reply(
        connection, xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, 1, 1, ~0u), &error));
    std::free(error);
    // True-colour pixels of 32 bits only, as every desktop of this decade has.
    if (!image || (image->depth != 24 && image->depth != 32) || xcb_get_image_data_length(image.get()) < 4)
        return std::nullopt;
    const quint8* data = xcb_get_image_data(image.get());
    const bool lsbFirst = xcb_get_setup(connection)->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    // In a little-endian image the bytes lie blue, green, red, unused; in a big-endian one unused,
    // red, green, blue. Bytes 30 20 10 00 in the first order give red 10, green 20, blue 30.
    return lsbFirst ? QColor(data[2], data[1], data[0]) : QColor(data[1], data[2], data[3]);
}

std::optional<QColor> X11SystemTray::iconColor()
{
    const xcb_window_t tray = owner();
    if (tray == 0)
        return std::nullopt;
    const std::optional<QList<quint32>> colors = m_desktop.cardinals(tray, "_NET_SYSTEM_TRAY_COLORS", XCB_ATOM_CARDINAL);
    std::optional<QColor> background;
    if (!colors) {
        // The tray's panel shows around our icon, in the window the tray put it in.
        xcb_connection_t* connection = m_desktop.connection();
        // The tray window's parent is tried first and the icon's only if that gave no pixel. A
        // parent that is the root is passed over, as its pixel would show the desktop and not a
        // panel.
        for (const xcb_window_t window : {tray, m_icon}) {
            if (window == 0 || background)
                continue;
            ReplyPtr<xcb_query_tree_reply_t> tree(
                xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
            if (tree && tree->parent != 0 && tree->parent != m_desktop.root())
                background = pixel(tree->parent);
        }
    }
    return iconColorFor(colors, background);
}

std::optional<QColor> X11SystemTray::iconColorFor(const std::optional<QList<quint32>>& trayColors,
                                                  const std::optional<QColor>& background)
{
    // The first three values are the normal colour; a shorter list is treated like none. Shifting
    // by 8 keeps the high byte of each 16-bit channel, so 0xFFFF gives 255 and 0x8000 gives 128.
    if (trayColors && trayColors->size() >= 3) {
        auto channel = [&](int i) { return int(trayColors->at(i) >> 8) & 0xff; };
        return QColor(channel(0), channel(1), channel(2));
    }
    if (!background)
        return std::nullopt;
    // A dark glyph on a light tray, a light one on a dark tray.
    const QColor rgb = background->toRgb();
    // The weights follow the eye, which sees green as brightest and blue as darkest. A grey of 240
    // gives about 0.94 and so a black glyph, a grey of 40 about 0.16 and so a white one; both are
    // slightly transparent.
    const double luminance = 0.2126 * rgb.redF() + 0.7152 * rgb.greenF() + 0.0722 * rgb.blueF();
    return luminance > 0.5 ? QColor(0, 0, 0, 217) : QColor(255, 255, 255, 230);
}

} // namespace morvick
