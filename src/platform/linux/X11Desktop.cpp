/*
 * Wraps one xcb connection, either the one Qt uses or a private one, and offers atoms, properties,
 * window queries, client messages and coordinate conversion on it. Events from both kinds leave
 * through eventReceived, fed by a native event filter or by a socket notifier. Most queries wait
 * for the server's reply and report a vanished window as an empty result. Listeners share one
 * event mask per window, kept in m_listened. Conversions rest on Qt's screens, whose corners are
 * the same in both units.
 */
#include "platform/linux/X11Desktop.h"

#include "platform/linux/XcbConnection.h"
#include "platform/linux/XcbReply.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>
#include <QtGui/qguiapplication_platform.h>
#include <cstring>
#include <cstdlib>

#include <xcb/xinput.h>

namespace morvick {

namespace {

// The screen whose device-independent rectangle holds the point, else the primary.
QScreen* screenAt(const QPointF& point)
{
    for (QScreen* screen : QGuiApplication::screens()) {
        if (QRectF(screen->geometry()).contains(point))
            return screen;
    }
    return QGuiApplication::primaryScreen();
}

// The screen whose native rectangle holds the point. Qt keeps a screen's
// top-left corner the same in both units and scales from there.
QScreen* screenAtNative(const QPoint& point)
{
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect geometry = screen->geometry();
        // For a 1280x720 screen at 1920,0 with ratio 2 this is 2560x1440 from 1920,0, so x 4000 is
        // found although Qt's own rectangle ends at 3200.
        const QRectF native(geometry.topLeft(), QSizeF(geometry.size()) * screen->devicePixelRatio());
        if (native.contains(point))
            return screen;
    }
    return QGuiApplication::primaryScreen();
}

// The origin of window-server coordinates, in Qt's units; 0,0 while there is no primary screen.
QPointF primaryTopLeft()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? QPointF(primary->geometry().topLeft()) : QPointF();
}

} // namespace

// Null without a GUI application or when Qt runs on another platform, such as Wayland. The
// connection stays Qt's and must not be closed by the caller.
xcb_connection_t* X11Desktop::applicationConnection()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

std::unique_ptr<X11Desktop> X11Desktop::open()
{
    xcb_connection_t* connection = applicationConnection();
    if (!connection)
        return nullptr;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return nullptr;
    return std::unique_ptr<X11Desktop>(new X11Desktop(connection, screen->root));
}

// The new object takes over the connection and closes it in its destructor.
std::unique_ptr<X11Desktop> X11Desktop::connectTo(const QByteArray& display)
{
    const XcbOwnConnection own = openOwnXcbConnection(display.constData());
    if (!own.connection)
        return nullptr;
    return std::unique_ptr<X11Desktop>(new X11Desktop(own.connection, own.root, true));
}

X11Desktop::X11Desktop(xcb_connection_t* connection, xcb_window_t root, bool ownConnection)
    : m_connection(connection), m_root(root), m_ownConnection(ownConnection)
{
    // Qt does not read a private connection, so the socket is watched here. This path returns
    // before the XInput query and the event filter, which serve Qt's connection only.
    if (m_ownConnection) {
        auto* notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, &X11Desktop::readOwnEvents);
        return;
    }
    if (const xcb_query_extension_reply_t* input = xcb_get_extension_data(m_connection, &xcb_input_id);
        input && input->present) {
        // The server keeps one version per connection and refuses a request
        // below 2.2 once 2.2 or later has been announced, which Qt 6 has done
        // on this connection already; 2.2 agrees with any version Qt asked for.
        ReplyPtr<xcb_input_xi_query_version_reply_t> version(xcb_input_xi_query_version_reply(
            m_connection, xcb_input_xi_query_version(m_connection, 2, 2), nullptr));
        if (version && version->major_version >= 2)
            m_inputOpcode = input->major_opcode;
    }
    // From here on nativeEventFilter() sees the events Qt reads, before Qt handles them.
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11Desktop::~X11Desktop()
{
    if (m_ownConnection) {
        xcb_disconnect(m_connection);
        return;
    }
    // The application may already be gone at shutdown, and Qt's connection is left open.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

// One wake-up can stand for several events, so the queue is drained. Each event is freed after its
// signal returns; a receiver must copy what it wants to keep.
void X11Desktop::readOwnEvents()
{
    while (xcb_generic_event_t* raw = xcb_poll_for_event(m_connection)) {
        ReplyPtr<xcb_generic_event_t> event(raw);
        emit eventReceived(raw);
    }
}

bool X11Desktop::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType == "xcb_generic_event_t")
        emit eventReceived(static_cast<const xcb_generic_event_t*>(message));
    // False lets Qt go on handling the event; true would swallow it.
    return false;
}

void X11Desktop::flush() const { xcb_flush(m_connection); }

// The request creates a missing atom, so XCB_ATOM_NONE means that it failed. That result is not
// cached and the next call tries again; a real atom keeps its value as long as the server runs.
xcb_atom_t X11Desktop::atom(const char* name)
{
    const QByteArray key(name);
    if (auto found = m_atoms.constFind(key); found != m_atoms.constEnd())
        return *found;
    ReplyPtr<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, quint16(key.size()), name), nullptr));
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    if (value != XCB_ATOM_NONE)
        m_atoms.insert(key, value);
    return value;
}

// Sends every request before awaiting the first reply, so many names cost about one round trip
// instead of one each. Later atom() calls then find them in the cache.
void X11Desktop::internAtoms(std::initializer_list<const char*> names)
{
    QList<std::pair<QByteArray, xcb_intern_atom_cookie_t>> asked;
    for (const char* name : names) {
        const QByteArray key(name);
        if (!m_atoms.contains(key))
            asked.append({key, xcb_intern_atom(m_connection, 0, quint16(key.size()), name)});
    }
    for (const auto& [key, cookie] : asked) {
        ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(m_connection, cookie, nullptr));
        if (reply && reply->atom != XCB_ATOM_NONE)
            m_atoms.insert(key, reply->atom);
    }
}

// Both the window manager's check property and its list of hints must be there. They are read on
// each call, so a window manager replaced meanwhile is noticed, at the price of round trips.
bool X11Desktop::supports(const char* hint)
{
    const std::optional<xcb_window_t> check = windowProperty(m_root, "_NET_SUPPORTING_WM_CHECK");
    if (!check || *check == 0)
        return false;
    const std::optional<QList<xcb_atom_t>> supported = atoms(m_root, "_NET_SUPPORTED");
    return supported && supported->contains(atom(hint));
}

std::optional<QList<quint32>> X11Desktop::cardinals(xcb_window_t window, const char* property, xcb_atom_t type)
{
    xcb_generic_error_t* error = nullptr;
    // The length limit counts 32-bit units, so at most 1024 values come back.
    ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, atom(property), type, 0, 1024), &error));
    std::free(error);
    // A missing property comes back with type none and one of another type with its real type;
    // both fail here. A property of the right type without values passes and gives an empty list,
    // which callers can tell from no answer.
    if (!reply || reply->type != type || reply->format != 32)
        return std::nullopt;
    const auto* data = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 12 bytes are 3 values.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return QList<quint32>(data, data + count);
}

std::optional<QList<xcb_atom_t>> X11Desktop::atoms(xcb_window_t window, const char* property)
{
    return cardinals(window, property, XCB_ATOM_ATOM);
}

// A stored 0 is returned as a value, not as none, which is why supports() tests for it separately.
std::optional<xcb_window_t> X11Desktop::windowProperty(xcb_window_t window, const char* property)
{
    const std::optional<QList<quint32>> values = cardinals(window, property, XCB_ATOM_WINDOW);
    if (!values || values->isEmpty())
        return std::nullopt;
    return values->first();
}

// Only queues the request, as deleteProperty() does; the caller flushes once its changes are
// complete.
void X11Desktop::setCardinals(xcb_window_t window, const char* property, xcb_atom_t type,
                              const QList<quint32>& values)
{
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom(property), type, 32,
                        quint32(values.size()), values.constData());
}

void X11Desktop::deleteProperty(xcb_window_t window, const char* property)
{
    xcb_delete_property(m_connection, window, atom(property));
}

void X11Desktop::sendRootMessage(xcb_window_t window, const char* type, const std::array<quint32, 5>& data)
{
    if (qstrcmp(type, "WM_CHANGE_STATE") == 0) {
        // Remembered for a while; the window manager answers within it.
        constexpr int rememberedMs = 2000;
        // Expired entries are dropped at each new request, so windows long gone do not pile up.
        for (auto it = m_iconifyAsked.begin(); it != m_iconifyAsked.end();)
            it = it->hasExpired() ? m_iconifyAsked.erase(it) : std::next(it);
        // A repeated request restarts the time: asked at 0 ms and again at 1500 ms, it is
        // remembered until 3500 ms.
        m_iconifyAsked.insert(window, QDeadlineTimer(rememberedMs));
    } else if (qstrcmp(type, "_NET_ACTIVE_WINDOW") == 0) {
        // Activating a window overrides an earlier wish to iconify it.
        m_iconifyAsked.remove(window);
    }
    sendRootMessage(m_connection, m_root, window, atom(type), data);
}

// An expired entry may still be in the map until the next iconify request, so its time is checked
// as well.
bool X11Desktop::iconifyAskedLately(xcb_window_t window) const
{
    const auto asked = m_iconifyAsked.constFind(window);
    return asked != m_iconifyAsked.cend() && !asked->hasExpired();
}

void X11Desktop::sendRootMessage(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window,
                                 xcb_atom_t type, const std::array<quint32, 5>& data)
{
    // The window manager is the client that holds substructure redirection on the root, so this
    // mask gets the message to it.
    sendClientMessage(connection, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                      window, type, data);
}

void X11Desktop::sendClientMessage(xcb_connection_t* connection, xcb_window_t destination, quint32 mask,
                                   xcb_window_t window, xcb_atom_t type, const std::array<quint32, 5>& data)
{
    xcb_client_message_event_t event;
    // Clears the bytes no field sets, since the whole 32-byte event goes over the wire.
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    for (int i = 0; i < 5; ++i)
        event.data.data32[i] = data[i];
    // The mask chooses the receivers: clients that selected any of its events on the destination,
    // or with mask 0 the client that created it. The event's window field names the subject and
    // may differ from the destination.
    xcb_send_event(connection, 0, destination, mask, reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
}

// None for window 0, which is not worth a request, and for a window that no longer exists.
std::optional<quint8> X11Desktop::mapState(xcb_window_t window)
{
    if (window == 0)
        return std::nullopt;
    xcb_generic_error_t* error = nullptr;
    ReplyPtr<xcb_get_window_attributes_reply_t> reply(xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, window), &error));
    std::free(error);
    return reply ? std::optional(reply->map_state) : std::nullopt;
}

bool X11Desktop::exists(xcb_window_t window) { return mapState(window).has_value(); }

// An empty state never equals a value, so a vanished window is not viewable. Neither is a mapped
// window with an unmapped ancestor.
bool X11Desktop::isViewable(xcb_window_t window) { return mapState(window) == XCB_MAP_STATE_VIEWABLE; }

std::optional<xcb_window_t> X11Desktop::topLevelAncestor(xcb_window_t window)
{
    // Window managers reparent clients into frames; walk up to the root.
    for (int depth = 0; depth < 16 && window != 0; ++depth) {
        xcb_generic_error_t* error = nullptr;
        ReplyPtr<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), &error));
        std::free(error);
        if (!tree)
            return std::nullopt;
        // A client inside a frame yields the frame: the first query names the frame as parent, the
        // second names the root, and the frame is returned. The root itself has parent 0 and is
        // returned as it is.
        if (tree->parent == m_root || tree->parent == 0)
            return window;
        window = tree->parent;
    }
    return std::nullopt;
}

std::optional<QRect> X11Desktop::outerGeometry(xcb_window_t window)
{
    // The outermost window is a child of the root, so its position is already in root pixels and
    // needs no translation.
    const std::optional<xcb_window_t> outer = topLevelAncestor(window);
    if (!outer)
        return std::nullopt;
    xcb_generic_error_t* error = nullptr;
    ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, *outer), &error));
    std::free(error);
    if (!geometry)
        return std::nullopt;
    // The border belongs to the window as the user sees it.
    const int border = geometry->border_width;
    // X gives the position of the border's outer corner but the size without the border: width 800
    // with border 2 makes 804.
    return QRect(geometry->x, geometry->y, geometry->width + 2 * border, geometry->height + 2 * border);
}

std::optional<xcb_void_cookie_t> X11Desktop::changeListening(xcb_window_t window, quint32 eventMask,
                                                              const void* listener)
{
    // Our own windows share this connection with Qt, and a mask set here would replace the one Qt
    // chose for them.
    if (window == 0 || isOwnWindow(window))
        return std::nullopt;
    // One mask per window and connection: what every listener asks for, together.
    auto& wanted = m_listened[window];
    if (eventMask == XCB_EVENT_MASK_NO_EVENT)
        wanted.remove(listener);
    else
        wanted.insert(listener, eventMask);
    // Listeners that ask for 0x400000 and 0x20000 give 0x420000; when the first withdraws, 0x20000
    // remains and the other still hears its events.
    eventMask = XCB_EVENT_MASK_NO_EVENT;
    for (const quint32 mask : std::as_const(wanted))
        eventMask |= mask;
    // Removal invalidates the reference, so it comes after the masks are joined. The request below
    // is still sent, with an empty mask, to stop the events.
    if (wanted.isEmpty())
        m_listened.remove(window);
    return xcb_change_window_attributes_checked(m_connection, window, XCB_CW_EVENT_MASK, &eventMask);
}

void X11Desktop::listenTo(xcb_window_t window, quint32 eventMask, const void* listener)
{
    listenTo(QList<xcb_window_t>{window}, eventMask, listener);
}

void X11Desktop::listenTo(const QList<xcb_window_t>& windows, quint32 eventMask, const void* listener)
{
    // All changes go out before the first check, so a long list does not wait for the server once
    // per window.
    QList<xcb_void_cookie_t> sent;
    for (const xcb_window_t window : windows)
        if (const auto cookie = changeListening(window, eventMask, listener))
            sent.append(*cookie);
    // A window may go at any moment; a failure only means there is nothing
    // to hear. Checked, so the refusal is not reported as an error of Qt's.
    for (const xcb_void_cookie_t cookie : std::as_const(sent))
        std::free(xcb_request_check(m_connection, cookie));
}

// Follows the pointer from the root down through the child that holds it, outermost first, until
// there is no child or 16 windows are listed. If a window vanishes on the way, the chain found so
// far is returned.
QList<xcb_window_t> X11Desktop::windowsUnderPointer()
{
    QList<xcb_window_t> chain;
    xcb_window_t window = m_root;
    for (int depth = 0; depth < 16 && window != 0; ++depth) {
        chain << window;
        xcb_generic_error_t* error = nullptr;
        ReplyPtr<xcb_query_pointer_reply_t> pointer(
            xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, window), &error));
        std::free(error);
        if (!pointer)
            break;
        window = pointer->child;
    }
    return chain;
}

bool X11Desktop::isOwnWindow(xcb_window_t window) const
{
    if (window == 0)
        return false;
    for (QWindow* own : QGuiApplication::allWindows()) {
        // winId() would create a native window that does not exist yet.
        if (own->handle() && own->winId() == window)
            return true;
    }
    return false;
}

// 0 when nothing, the pointer's root or the root window has the focus. One of our windows is
// returned itself, even inside a window manager's frame, while for another program's window the
// walk ends at the child of the root, usually its frame.
xcb_window_t X11Desktop::inputFocusTopLevel()
{
    ReplyPtr<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    if (!focus || focus->focus == XCB_NONE || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT || focus->focus == m_root)
        return 0;
    // Our windows are top-level clients; the focus may sit on a child of one.
    for (xcb_window_t window = focus->focus; window != 0;) {
        if (isOwnWindow(window))
            return window;
        ReplyPtr<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
        // When the window vanishes during the walk, the last one reached is the answer.
        if (!tree || tree->parent == m_root)
            return window;
        window = tree->parent;
    }
    return 0;
}

QSize X11Desktop::rootSize()
{
    ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, m_root), nullptr));
    // A failed request gives an invalid size, not 0x0.
    return geometry ? QSize(geometry->width, geometry->height) : QSize();
}

void X11Desktop::addPanel(QWindow* window)
{
    // Ignores null and repeats. The guarded pointer turns null when the window is destroyed, and
    // panels() then leaves it out.
    if (window && !m_panels.contains(window))
        m_panels << QPointer<QWindow>(window);
}

QList<QWindow*> X11Desktop::panels() const
{
    QList<QWindow*> list;
    for (const QPointer<QWindow>& panel : m_panels)
        if (panel && panel->handle())
            list << panel.data();
    return list;
}

// The top-left corner alone picks the screen, and its ratio scales the whole rectangle. With the
// primary at 0,0 and a screen at 1920,0 of ratio 2, the root rectangle 2120,100 400x300 becomes
// 2020,50 200x150.
Rect X11Desktop::rootToWindowServer(const QRect& root) const
{
    const QScreen* screen = screenAtNative(root.topLeft());
    const double ratio = screen ? screen->devicePixelRatio() : 1.0;
    const QPointF origin = screen ? QPointF(screen->geometry().topLeft()) : QPointF();
    const QPointF topLeft = (QPointF(root.topLeft()) - origin) / ratio + origin - primaryTopLeft();
    return {topLeft.x(), topLeft.y(), root.width() / ratio, root.height() / ratio};
}

// The reverse of rootToWindowServer(): adding the primary's corner gives Qt's coordinates, and
// qtToRoot() scales them, so 2020,50 from that example returns to 2120,100.
QRect X11Desktop::windowServerToRoot(const Rect& server) const
{
    return qtToRoot(QRectF(QPointF(server.x, server.y) + primaryTopLeft(), QSizeF(server.width, server.height)));
}

QRect X11Desktop::qtToRoot(const QRectF& qt) const
{
    const QScreen* screen = screenAt(qt.topLeft());
    const double ratio = screen ? screen->devicePixelRatio() : 1.0;
    const QPointF origin = screen ? QPointF(screen->geometry().topLeft()) : QPointF();
    const QPointF topLeft = (qt.topLeft() - origin) * ratio + origin;
    // Position and size are rounded separately: at ratio 1.5 a width of 101 becomes 151.5 and then
    // 152.
    return QRect(qRound(topLeft.x()), qRound(topLeft.y()), qRound(qt.width() * ratio), qRound(qt.height() * ratio));
}

// The screens in Qt's order, in root pixels: the corner stays and the size grows, so 1000x800 at
// ratio 1.5 is 1500x1200.
QList<QRect> X11Desktop::monitors() const
{
    QList<QRect> list;
    for (const QScreen* screen : QGuiApplication::screens())
        list << qtToRoot(QRectF(screen->geometry()));
    return list;
}

} // namespace morvick
