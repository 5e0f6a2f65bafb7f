#include "platform/linux/X11ClientWindows.h"

#include "platform/linux/XcbConnection.h"
#include "platform/linux/XcbReply.h"

#include <QGuiApplication>
#include <QMutexLocker>
#include <QScreen>
#include <QSocketNotifier>

namespace morvick {

namespace {

constexpr quint32 clientEventMask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
constexpr quint32 iconicState = 3;
constexpr quint32 sourcePager = 2; // requests on the user's behalf, as a pager makes them

} // namespace

std::unique_ptr<X11ClientWindows> X11ClientWindows::open(const WindowOwnership* ownership)
{
    const XcbOwnConnection own = openOwnXcbConnection();
    if (!own.connection)
        return nullptr;
    return std::unique_ptr<X11ClientWindows>(new X11ClientWindows(own.connection, own.root, ownership));
}

X11ClientWindows::X11ClientWindows(xcb_connection_t* connection, xcb_window_t root, const WindowOwnership* ownership)
    : m_connection(connection), m_root(root), m_ownership(ownership)
{
    // The root's client list, stacking and active window.
    const quint32 mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_connection);
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11ClientWindows::readEvents);
    updateScreens();
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::screenAdded, this, &X11ClientWindows::updateScreens);
        connect(app, &QGuiApplication::screenRemoved, this, &X11ClientWindows::updateScreens);
        connect(app, &QGuiApplication::primaryScreenChanged, this, &X11ClientWindows::updateScreens);
    }
}

X11ClientWindows::~X11ClientWindows()
{
    delete m_notifier;
    xcb_disconnect(m_connection);
}

void X11ClientWindows::setOwnership(const WindowOwnership* ownership)
{
    QMutexLocker lock(&m_mutex);
    m_ownership = ownership;
    m_owners.clear();
}

void X11ClientWindows::updateScreens()
{
    QList<ScreenMap> maps;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect geometry = screen->geometry();
        const double ratio = screen->devicePixelRatio();
        maps.append({QRect(geometry.topLeft(), (QSizeF(geometry.size()) * ratio).toSize()),
                     QPointF(geometry.topLeft()), ratio});
    }
    const QScreen* primary = QGuiApplication::primaryScreen();
    QMutexLocker lock(&m_mutex);
    m_screens = maps;
    m_primaryTopLeft = primary ? QPointF(primary->geometry().topLeft()) : QPointF();
}

Rect X11ClientWindows::toServer(const QRect& root) const
{
    QMutexLocker lock(&m_mutex);
    ScreenMap map{{}, {}, 1};
    for (const ScreenMap& screen : m_screens) {
        if (screen.native.contains(root.topLeft())) {
            map = screen;
            break;
        }
    }
    const QPointF topLeft = (QPointF(root.topLeft()) - map.origin) / map.ratio + map.origin - m_primaryTopLeft;
    return {topLeft.x(), topLeft.y(), root.width() / map.ratio, root.height() / map.ratio};
}

QRect X11ClientWindows::toRoot(const Rect& server) const
{
    QMutexLocker lock(&m_mutex);
    const QPointF qt = QPointF(server.x, server.y) + m_primaryTopLeft;
    ScreenMap map{{}, {}, 1};
    for (const ScreenMap& screen : m_screens) {
        const QRectF logical(screen.origin, QSizeF(screen.native.size()) / screen.ratio);
        if (logical.contains(qt)) {
            map = screen;
            break;
        }
    }
    const QPointF topLeft = (qt - map.origin) * map.ratio + map.origin;
    return QRect(qRound(topLeft.x()), qRound(topLeft.y()), qRound(server.width * map.ratio),
                 qRound(server.height * map.ratio));
}

xcb_atom_t X11ClientWindows::atom(const char* name) const
{
    const QByteArray key(name);
    {
        QMutexLocker lock(&m_mutex);
        if (const auto it = m_atoms.constFind(key); it != m_atoms.constEnd())
            return *it;
    }
    ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, quint16(key.size()), key.constData()), nullptr));
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    QMutexLocker lock(&m_mutex);
    m_atoms.insert(key, value);
    m_names.insert(value, key);
    return value;
}

QByteArray X11ClientWindows::atomName(xcb_atom_t value) const
{
    {
        QMutexLocker lock(&m_mutex);
        if (const auto it = m_names.constFind(value); it != m_names.constEnd())
            return *it;
    }
    ReplyPtr<xcb_get_atom_name_reply_t> reply(
        xcb_get_atom_name_reply(m_connection, xcb_get_atom_name(m_connection, value), nullptr));
    if (!reply)
        return {};
    const QByteArray name(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
    QMutexLocker lock(&m_mutex);
    m_names.insert(value, name);
    m_atoms.insert(name, value);
    return name;
}

std::optional<QList<quint32>> X11ClientWindows::cardinals(xcb_window_t window, xcb_atom_t property,
                                                          xcb_atom_t type) const
{
    ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, property, type, 0, 4096), nullptr));
    if (!reply || reply->type != type || reply->format != 32)
        return std::nullopt;
    const auto* values = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return QList<quint32>(values, values + count);
}

QString X11ClientWindows::text(xcb_window_t window, const char* property) const
{
    const xcb_atom_t name = atom(property);
    ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr));
    if (!reply || reply->format != 8)
        return {};
    const QByteArray bytes(static_cast<const char*>(xcb_get_property_value(reply.get())),
                           xcb_get_property_value_length(reply.get()));
    return reply->type == atom("UTF8_STRING") ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

bool X11ClientWindows::supports(const char* hint) const
{
    const std::optional<QList<quint32>> supported = cardinals(m_root, atom("_NET_SUPPORTED"), XCB_ATOM_ATOM);
    return supported && supported->contains(atom(hint));
}

QList<xcb_window_t> X11ClientWindows::clients() const
{
    quint64 generation = 0;
    {
        QMutexLocker lock(&m_mutex);
        if (m_listed)
            return *m_listed;
        generation = m_listGeneration;
    }
    std::optional<QList<quint32>> list = cardinals(m_root, atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
    if (!list)
        list = cardinals(m_root, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
    // No list at all (no window manager runs) is kept too: the root's
    // property change tells when one starts publishing it.
    QList<xcb_window_t> front;
    if (list) {
        // Stacking order lists the bottom window first.
        for (auto it = list->crbegin(); it != list->crend(); ++it)
            front << *it;
    }
    QMutexLocker lock(&m_mutex);
    // A change heard while it was read makes this reading old already.
    if (generation == m_listGeneration)
        m_listed = front;
    return front;
}

xcb_window_t X11ClientWindows::activeWindow() const
{
    const std::optional<QList<quint32>> active = cardinals(m_root, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    return active && !active->isEmpty() ? active->first() : 0;
}

std::optional<X11ClientWindows::Client> X11ClientWindows::describe(xcb_window_t window) const
{
    ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
    ReplyPtr<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr));
    ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
    if (!geometry || !origin || !attributes)
        return std::nullopt;
    Client client;
    client.window = window;
    if (const auto pid = cardinals(window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL); pid && !pid->isEmpty())
        client.pid = int(pid->first());
    {
        ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256),
            nullptr));
        if (reply && reply->format == 8) {
            const QByteArray bytes(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                   xcb_get_property_value_length(reply.get()));
            const QList<QByteArray> parts = bytes.split('\0');
            client.instanceName = QString::fromLocal8Bit(parts.value(0));
            client.className = QString::fromLocal8Bit(parts.value(1));
        }
    }
    client.title = text(window, "_NET_WM_NAME");
    if (client.title.isEmpty())
        client.title = text(window, "WM_NAME");

    const std::optional<QList<quint32>> types = cardinals(window, atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM);
    const xcb_atom_t type = types && !types->isEmpty() ? types->first() : xcb_atom_t(XCB_ATOM_NONE);
    if (type == XCB_ATOM_NONE) {
        const auto transient = cardinals(window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW);
        client.subrole = transient && !transient->isEmpty() && transient->first() != 0
                             ? QStringLiteral("AXDialog")
                             : QStringLiteral("AXStandardWindow");
    } else if (type == atom("_NET_WM_WINDOW_TYPE_NORMAL")) {
        client.subrole = QStringLiteral("AXStandardWindow");
    } else if (type == atom("_NET_WM_WINDOW_TYPE_DIALOG")) {
        client.subrole = QStringLiteral("AXDialog");
    } else if (type == atom("_NET_WM_WINDOW_TYPE_UTILITY") || type == atom("_NET_WM_WINDOW_TYPE_TOOLBAR")) {
        client.subrole = QStringLiteral("AXFloatingWindow");
    } else {
        client.subrole = QStringLiteral("AXUnknown");
    }

    const std::optional<QList<quint32>> state = cardinals(window, atom("_NET_WM_STATE"), XCB_ATOM_ATOM);
    client.hidden = state && state->contains(atom("_NET_WM_STATE_HIDDEN"));
    client.fullScreen = state && state->contains(atom("_NET_WM_STATE_FULLSCREEN"));
    if (const auto wmState = cardinals(window, atom("WM_STATE"), atom("WM_STATE")); wmState && !wmState->isEmpty())
        client.hidden = client.hidden || wmState->first() == iconicState;
    client.viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    if (const auto opacity = cardinals(window, atom("_NET_WM_WINDOW_OPACITY"), XCB_ATOM_CARDINAL);
        opacity && !opacity->isEmpty())
        client.opacity = double(opacity->first()) / 0xFFFFFFFFu;

    // WM_NORMAL_HINTS: flags, then x, y, width, height, min w/h, max w/h.
    if (const auto hints = cardinals(window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS);
        hints && hints->size() >= 9) {
        const quint32 flags = hints->at(0);
        const bool hasMin = flags & (1u << 4);
        const bool hasMax = flags & (1u << 5);
        client.fixedSize = hasMin && hasMax && hints->at(5) == hints->at(7) && hints->at(6) == hints->at(8);
    }
    if (const auto extents = cardinals(window, atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
        extents && extents->size() == 4)
        client.extents = {int(extents->at(0)), int(extents->at(1)), int(extents->at(2)), int(extents->at(3))};
    const auto& [left, right, top, bottom] = client.extents;
    client.frame = QRect(origin->dst_x - left, origin->dst_y - top, geometry->width + left + right,
                         geometry->height + top + bottom);

    const WindowOwnership* ownership = nullptr;
    {
        QMutexLocker lock(&m_mutex);
        ownership = m_ownership;
    }
    client.owner = (ownership ? ownership : &m_processOwnership)
                       ->ownerOf({window, client.pid, client.instanceName, client.className});
    return client;
}

int X11ClientWindows::ownerOf(xcb_window_t window) const
{
    {
        QMutexLocker lock(&m_mutex);
        if (const auto it = m_owners.constFind(window); it != m_owners.constEnd())
            return *it;
    }
    // Most windows asked about are listed or none of the window manager's
    // (another layer's elements): no round trips for those.
    if (!clients().contains(window))
        return 0;
    const std::optional<Client> client = describe(window);
    const int owner = client ? client->owner : 0;
    // No owner yet may be one later, once the workspace has listed it.
    if (owner != 0) {
        QMutexLocker lock(&m_mutex);
        m_owners.insert(window, owner);
    }
    return owner;
}

QList<X11ClientWindows::Client> X11ClientWindows::clientsOf(int pid) const
{
    QList<Client> list;
    if (pid == 0)
        return list;
    const QList<xcb_window_t> all = clients();
    {
        // Windows no longer listed are forgotten; their numbers may come back.
        QMutexLocker lock(&m_mutex);
        for (auto it = m_owners.begin(); it != m_owners.end();)
            it = all.contains(it.key()) ? std::next(it) : m_owners.erase(it);
    }
    for (const xcb_window_t window : all) {
        if (ownerOf(window) != pid)
            continue;
        if (std::optional<Client> client = describe(window))
            list << *client;
    }
    return list;
}

bool X11ClientWindows::hasClientsOf(int pid) const
{
    if (pid == 0)
        return false;
    for (const xcb_window_t window : clients()) {
        if (ownerOf(window) == pid)
            return true;
    }
    return false;
}

void X11ClientWindows::sendRootMessage(xcb_window_t window, const char* type, const std::array<quint32, 5>& data) const
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom(type);
    for (int i = 0; i < 5; ++i)
        event.data.data32[i] = data[i];
    xcb_send_event(m_connection, 0, m_root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(m_connection);
}

bool X11ClientWindows::moveResize(xcb_window_t window, std::optional<QPoint> frameOrigin,
                                  std::optional<QSize> frameSize) const
{
    const std::optional<Client> client = describe(window);
    if (!client)
        return false;
    const auto& [left, right, top, bottom] = client->extents;
    const QSize size = frameSize ? QSize(std::max(1, frameSize->width() - left - right),
                                         std::max(1, frameSize->height() - top - bottom))
                                 : QSize();
    if (supports("_NET_MOVERESIZE_WINDOW")) {
        // North-west gravity: the position is the frame's corner.
        quint32 flags = 1 | (sourcePager << 12);
        if (frameOrigin)
            flags |= (1u << 8) | (1u << 9);
        if (frameSize)
            flags |= (1u << 10) | (1u << 11);
        sendRootMessage(window, "_NET_MOVERESIZE_WINDOW",
                        {flags, quint32(frameOrigin ? frameOrigin->x() : 0), quint32(frameOrigin ? frameOrigin->y() : 0),
                         quint32(size.width()), quint32(size.height())});
        return true;
    }
    // No window manager to ask: the client window itself moves.
    quint16 mask = 0;
    QList<quint32> values;
    if (frameOrigin) {
        mask |= XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y;
        values << quint32(frameOrigin->x() + left) << quint32(frameOrigin->y() + top);
    }
    if (frameSize) {
        mask |= XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT;
        values << quint32(size.width()) << quint32(size.height());
    }
    xcb_configure_window(m_connection, window, mask, values.constData());
    xcb_flush(m_connection);
    return true;
}

bool X11ClientWindows::iconify(xcb_window_t window) const
{
    if (!describe(window))
        return false;
    sendRootMessage(window, "WM_CHANGE_STATE", {iconicState, 0, 0, 0, 0});
    return true;
}

bool X11ClientWindows::activate(xcb_window_t window) const
{
    if (!describe(window))
        return false;
    sendRootMessage(window, "_NET_ACTIVE_WINDOW", {sourcePager, XCB_CURRENT_TIME, 0, 0, 0});
    return true;
}

bool X11ClientWindows::close(xcb_window_t window) const
{
    if (!describe(window))
        return false;
    sendRootMessage(window, "_NET_CLOSE_WINDOW", {XCB_CURRENT_TIME, sourcePager, 0, 0, 0});
    return true;
}

bool X11ClientWindows::leftButtonDown() const
{
    ReplyPtr<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_root), nullptr));
    return pointer && (pointer->mask & XCB_BUTTON_MASK_1);
}

void X11ClientWindows::sync() const
{
    ReplyPtr<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

void X11ClientWindows::watch(xcb_window_t window) const
{
    xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, &clientEventMask);
    xcb_flush(m_connection);
}

void X11ClientWindows::readEvents()
{
    while (xcb_generic_event_t* raw = xcb_poll_for_event(m_connection)) {
        ReplyPtr<xcb_generic_event_t> event(raw);
        switch (event->response_type & 0x7f) {
        case XCB_PROPERTY_NOTIFY: {
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(raw);
            if (notify->window == m_root) {
                if (notify->atom == atom("_NET_CLIENT_LIST") || notify->atom == atom("_NET_CLIENT_LIST_STACKING")) {
                    {
                        QMutexLocker lock(&m_mutex);
                        m_listed.reset();
                        ++m_listGeneration;
                    }
                    emit clientListChanged();
                }
                else if (notify->atom == atom("_NET_ACTIVE_WINDOW"))
                    emit activeWindowChanged();
            } else {
                emit windowPropertyChanged(notify->window, atomName(notify->atom));
            }
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto* notify = reinterpret_cast<const xcb_configure_notify_event_t*>(raw);
            emit windowConfigured(notify->window);
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto* notify = reinterpret_cast<const xcb_destroy_notify_event_t*>(raw);
            emit windowDestroyed(notify->window);
            break;
        }
        case XCB_MAP_NOTIFY:
        case XCB_UNMAP_NOTIFY: {
            const auto* notify = reinterpret_cast<const xcb_map_notify_event_t*>(raw);
            emit windowPropertyChanged(notify->window, QByteArrayLiteral("WM_STATE"));
            break;
        }
        default: break;
        }
    }
    if (xcb_connection_has_error(m_connection))
        m_notifier->setEnabled(false);
}

} // namespace morvick
