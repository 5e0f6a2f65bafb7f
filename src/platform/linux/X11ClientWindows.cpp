/*
 * Keeps a picture of the window manager's client windows over an X connection of its own, and asks
 * the window manager to move, iconify, activate or close them. Looks go through readKept, which
 * fetches what is new or stale in one batch and stores it in m_kept; readEvents hears the server's
 * notices, marks the parts they touch as stale and emits signals. Generation counters link the
 * two: a notice that comes during a reading raises the counter, so the result is not taken as
 * final. m_mutex guards the kept state, and readKept lets go of it while it waits for replies.
 */
#include "platform/linux/X11ClientWindows.h"

#include "platform/linux/XcbConnection.h"
#include "platform/linux/XcbReply.h"

#include <QGuiApplication>
#include <QMutexLocker>
#include <QScreen>
#include <QSocketNotifier>

namespace morvick {

namespace {

// Structure notices cover moves, maps and destruction; property notices cover the rest of what is
// kept.
constexpr quint32 clientEventMask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
// The ICCCM's value for an iconified window, used both to read WM_STATE and to ask for it in
// WM_CHANGE_STATE.
constexpr quint32 iconicState = 3;
constexpr quint32 sourcePager = 2; // requests on the user's behalf, as a pager makes them

} // namespace

// Gives null when no X connection can be made. The new object takes the connection over and closes
// it in its destructor; `ownership` stays the caller's and may be null.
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
    // Every name used, asked for together.
    QList<std::pair<QByteArray, xcb_intern_atom_cookie_t>> names;
    for (const char* name : {"_NET_CLIENT_LIST", "_NET_CLIENT_LIST_STACKING", "_NET_ACTIVE_WINDOW",
                             "_NET_CURRENT_DESKTOP", "_NET_WM_PID", "_NET_WM_NAME", "UTF8_STRING",
                             "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_DIALOG",
                             "_NET_WM_WINDOW_TYPE_UTILITY", "_NET_WM_WINDOW_TYPE_TOOLBAR", "_NET_WM_STATE",
                             "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_FULLSCREEN", "WM_STATE",
                             "_NET_WM_WINDOW_OPACITY", "_NET_FRAME_EXTENTS"})
        names.append({QByteArray(name), xcb_intern_atom(m_connection, 0, quint16(qstrlen(name)), name)});
    // All 18 requests are sent before the first reply is waited for, so the names cost about one
    // round trip rather than 18. A name whose reply fails is left out and asked for again by
    // atom() when first used.
    for (const auto& [name, cookie] : names) {
        ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(m_connection, cookie, nullptr));
        if (reply) {
            m_atoms.insert(name, reply->atom);
            m_names.insert(reply->atom, name);
        }
    }
    // The root's client list, stacking and active window.
    const quint32 mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // X keeps an event mask for each connection, so this does not disturb what Qt selected on the
    // root through its own.
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_connection);
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11ClientWindows::readEvents);
    updateScreens();
    // Only a GUI application has screens that come and go; under any other the maps stay as the
    // call above left them.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::screenAdded, this, &X11ClientWindows::updateScreens);
        connect(app, &QGuiApplication::screenRemoved, this, &X11ClientWindows::updateScreens);
        connect(app, &QGuiApplication::primaryScreenChanged, this, &X11ClientWindows::updateScreens);
    }
}

X11ClientWindows::~X11ClientWindows()
{
    // Goes before the connection, as it watches a descriptor that xcb_disconnect closes.
    delete m_notifier;
    xcb_disconnect(m_connection);
}

// The owners remembered came from the previous rule, so they are forgotten; the kept windows can
// stay, because kept() asks for their owner anew each time. The previous object must outlive any
// lookup already under way, which uses it after the lock is let go.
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
        // A screen's rectangle on the root has its top left where Qt puts it but its size in
        // device pixels: 1920x1080 at (1920, 0) with ratio 2 covers 3840x2160 from (1920, 0).
        maps.append({QRect(geometry.topLeft(), (QSizeF(geometry.size()) * ratio).toSize()),
                     QPointF(geometry.topLeft()), ratio});
    }
    const QScreen* primary = QGuiApplication::primaryScreen();
    QMutexLocker lock(&m_mutex);
    m_screens = maps;
    m_primaryTopLeft = primary ? QPointF(primary->geometry().topLeft()) : QPointF();
}

// From root pixels to logical points measured from the primary screen's top left. Only the
// distance from the screen's own origin is scaled: on a screen at (1920, 0) with ratio 2, root
// (2920, 500) becomes 1000/2 + 1920 = 2420 and 500/2 = 250, and a width of 800 becomes 400. The
// whole rectangle follows the screen that holds its top left corner.
Rect X11ClientWindows::toServer(const QRect& root) const
{
    QMutexLocker lock(&m_mutex);
    // Used when no screen holds the corner: nothing is scaled, only the primary screen's offset is
    // taken off.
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

// The inverse of toServer: the screen is found by its logical rectangle, then the distance from
// its origin is multiplied. With the same screen, (2420, 250) gives 500 * 2 + 1920 = 2920 and 250
// * 2 = 500. Results are rounded to whole pixels.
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

// Answers from the table where it can. A new name costs a round trip, made without the lock; two
// threads may then ask for the same name, which does no harm, as the server gives both the same
// number.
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
    // Reached for atoms other programs made up, since property notices name any property that
    // changed. The answer is stored in both directions, so atom() profits as well.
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

// Reads a property of 32-bit items, up to 4096 of them (the length is counted in four-byte units).
// A missing property, another type or another format gives nothing, while a property that is there
// but empty gives an empty list; clients() relies on the difference to choose its fallback.
std::optional<QList<quint32>> X11ClientWindows::cardinals(xcb_window_t window, xcb_atom_t property,
                                                          xcb_atom_t type) const
{
    ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, property, type, 0, 4096), nullptr));
    if (!reply || reply->type != type || reply->format != 32)
        return std::nullopt;
    const auto* values = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
    // The length is in bytes, so 12 bytes are three items.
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
    // UTF-8 only when the property says so; any other 8-bit type is read as Latin-1, which accepts
    // every byte.
    return reply->type == atom("UTF8_STRING") ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

// The root's list is read afresh on each call, so a window manager that starts, stops or is
// replaced counts at once, at the cost of a round trip.
bool X11ClientWindows::supports(const char* hint) const
{
    const std::optional<QList<quint32>> supported = cardinals(m_root, atom("_NET_SUPPORTED"), XCB_ATOM_ATOM);
    return supported && supported->contains(atom(hint));
}

// The managed windows, front first. The list is kept until readEvents hears the root's property
// change, so repeated calls need no round trip.
QList<xcb_window_t> X11ClientWindows::clients() const
{
    quint64 generation = 0;
    {
        QMutexLocker lock(&m_mutex);
        if (m_listed)
            return *m_listed;
        // Noted before reading, so that a change heard in between can be told from the count at
        // the end.
        generation = m_listGeneration;
    }
    std::optional<QList<quint32>> list = cardinals(m_root, atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
    if (!list)
        list = cardinals(m_root, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
    // No list at all (no window manager runs) is kept too: the root's
    // property change tells when one starts publishing it.
    QList<xcb_window_t> front;
    // A stacking list of 5, 8, 3 has 3 on top and is returned as 3, 8, 5.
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

// Not kept: each call reads the root. Gives 0 when the property is missing or empty.
xcb_window_t X11ClientWindows::activeWindow() const
{
    const std::optional<QList<quint32>> active = cardinals(m_root, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    return active && !active->isEmpty() ? active->first() : 0;
}

// The properties apply() understands. readKept asks for these and readEvents marks only these
// stale, so a property added to apply() must be added here too, or it will not be read.
QList<xcb_atom_t> X11ClientWindows::keptProperties() const
{
    return {atom("_NET_WM_PID"),          XCB_ATOM_WM_CLASS,          atom("_NET_WM_NAME"),
            XCB_ATOM_WM_NAME,             atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_WM_TRANSIENT_FOR,
            atom("_NET_WM_STATE"),        atom("WM_STATE"),            atom("_NET_WM_WINDOW_OPACITY"),
            XCB_ATOM_WM_NORMAL_HINTS,     atom("_NET_FRAME_EXTENTS")};
}

namespace {

// As cardinals(), for a reply already fetched, but with a null, mistyped or missing property
// giving an empty list: apply() then falls back to that field's default.
QList<quint32> items(const xcb_get_property_reply_t* reply, xcb_atom_t type)
{
    if (!reply || reply->type != type || reply->format != 32)
        return {};
    const auto* values = static_cast<const quint32*>(xcb_get_property_value(reply));
    return QList<quint32>(values, values + xcb_get_property_value_length(reply) / 4);
}

QByteArray bytes(const xcb_get_property_reply_t* reply)
{
    if (!reply || reply->format != 8)
        return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
}

} // namespace

// Takes one property's reply into `kept`, then works out again everything that depends on several
// parts. A null or unusable reply resets the field to its default, which is how a deleted property
// is forgotten. The geometry must already be in `kept`, as the frame is computed from it at the
// end.
void X11ClientWindows::apply(Kept& kept, xcb_atom_t property, const xcb_get_property_reply_t* reply) const
{
    Client& client = kept.client;
    if (property == atom("_NET_WM_PID")) {
        const QList<quint32> pid = items(reply, XCB_ATOM_CARDINAL);
        client.pid = pid.isEmpty() ? 0 : int(pid.first());
    } else if (property == XCB_ATOM_WM_CLASS) {
        // The class is two strings, each ended by a zero byte: "xterm\0XTerm\0" gives the instance
        // "xterm" and the class "XTerm". A part that is missing reads as empty.
        const QList<QByteArray> parts = (reply && reply->type == XCB_ATOM_STRING ? bytes(reply) : QByteArray()).split('\0');
        client.instanceName = QString::fromLocal8Bit(parts.value(0));
        client.className = QString::fromLocal8Bit(parts.value(1));
    } else if (property == atom("_NET_WM_NAME") || property == XCB_ATOM_WM_NAME) {
        const QByteArray text = bytes(reply);
        // Both names are kept apart, so when _NET_WM_NAME is emptied or deleted the title falls
        // back to WM_NAME without another read.
        const QString title = reply && reply->type == atom("UTF8_STRING") ? QString::fromUtf8(text) : QString::fromLatin1(text);
        (property == XCB_ATOM_WM_NAME ? kept.wmName : kept.netName) = title;
    } else if (property == atom("_NET_WM_WINDOW_TYPE")) {
        const QList<quint32> types = items(reply, XCB_ATOM_ATOM);
        // Only the first type listed counts: programs list them by preference.
        kept.type = types.isEmpty() ? xcb_atom_t(XCB_ATOM_NONE) : types.first();
    } else if (property == XCB_ATOM_WM_TRANSIENT_FOR) {
        const QList<quint32> owner = items(reply, XCB_ATOM_WINDOW);
        kept.transient = !owner.isEmpty() && owner.first() != 0;
    } else if (property == atom("_NET_WM_STATE")) {
        kept.states = items(reply, XCB_ATOM_ATOM);
    } else if (property == atom("WM_STATE")) {
        const QList<quint32> state = items(reply, atom("WM_STATE"));
        kept.iconic = !state.isEmpty() && state.first() == iconicState;
    } else if (property == atom("_NET_WM_WINDOW_OPACITY")) {
        const QList<quint32> opacity = items(reply, XCB_ATOM_CARDINAL);
        // The full 32-bit range stands for 0 to 1, so 0x80000000 is about half; a window without
        // the property is opaque.
        client.opacity = opacity.isEmpty() ? 1.0 : double(opacity.first()) / 0xFFFFFFFFu;
    } else if (property == XCB_ATOM_WM_NORMAL_HINTS) {
        // Flags, then x, y, width, height, min w/h, max w/h.
        const QList<quint32> hints = items(reply, XCB_ATOM_WM_SIZE_HINTS);
        // Bits 4 and 5 say that the minimum and maximum sizes are set. Items 5 and 6 are the
        // minimum width and height, 7 and 8 the maximum; the size is fixed only when both pairs
        // agree.
        const bool sized = hints.size() >= 9 && (hints.at(0) & (1u << 4)) && (hints.at(0) & (1u << 5));
        client.fixedSize = sized && hints.at(5) == hints.at(7) && hints.at(6) == hints.at(8);
    } else if (property == atom("_NET_FRAME_EXTENTS")) {
        const QList<quint32> extents = items(reply, XCB_ATOM_CARDINAL);
        // The order is left, right, top, bottom. Any other number of items counts as no frame.
        client.extents = extents.size() == 4 ? std::array<int, 4>{int(extents.at(0)), int(extents.at(1)),
                                                                  int(extents.at(2)), int(extents.at(3))}
                                             : std::array<int, 4>{};
    }
    // What follows from them.
    client.title = kept.netName.isEmpty() ? kept.wmName : kept.netName;
    // A window that names no type is judged by whether it is transient for another, as the window
    // manager hints prescribe.
    if (kept.type == XCB_ATOM_NONE)
        client.subrole = kept.transient ? QStringLiteral("AXDialog") : QStringLiteral("AXStandardWindow");
    else if (kept.type == atom("_NET_WM_WINDOW_TYPE_NORMAL"))
        client.subrole = QStringLiteral("AXStandardWindow");
    else if (kept.type == atom("_NET_WM_WINDOW_TYPE_DIALOG"))
        client.subrole = QStringLiteral("AXDialog");
    else if (kept.type == atom("_NET_WM_WINDOW_TYPE_UTILITY") || kept.type == atom("_NET_WM_WINDOW_TYPE_TOOLBAR"))
        client.subrole = QStringLiteral("AXFloatingWindow");
    else
        client.subrole = QStringLiteral("AXUnknown");
    client.hidden = kept.iconic || kept.states.contains(atom("_NET_WM_STATE_HIDDEN"));
    client.fullScreen = kept.states.contains(atom("_NET_WM_STATE_FULLSCREEN"));
    const auto& [left, right, top, bottom] = client.extents;
    // The geometry is the client's own area, and the frame adds the window manager's borders:
    // 796x570 at (102, 128) with extents 2, 2, 28, 2 gives 800x600 at (100, 100).
    client.frame = QRect(kept.geometry.x() - left, kept.geometry.y() - top, kept.geometry.width() + left + right,
                         kept.geometry.height() + top + bottom);
}

// Brings m_kept up to date for `windows` in three steps: choose what is missing or stale under the
// lock, send every request without it, then collect the replies and store them window by window.
// `freshFrames` also rereads geometry and map state that are not marked stale. `outcome` is
// written only when something had to be read, so callers set it beforehand.
void X11ClientWindows::readKept(const QList<xcb_window_t>& windows, const QDeadlineTimer& deadline,
                                XcbWait* outcome, bool freshFrames) const
{
    const QList<xcb_atom_t> kept = keptProperties();
    struct Reading {
        xcb_window_t window = 0;
        // Not kept yet: everything is read, and it is stored only if nothing changed meanwhile.
        bool whole = false;
        // The notice count when the reading began, compared with the count when it ends.
        quint64 generation = 0;
        bool geometry = false, map = false;
        QList<xcb_atom_t> properties;
        xcb_get_geometry_cookie_t geometryCookie{};
        xcb_translate_coordinates_cookie_t originCookie{};
        xcb_get_window_attributes_cookie_t attributesCookie{};
        QList<xcb_get_property_cookie_t> propertyCookies;
    };
    // The frame and map state change under the window manager's hands, and
    // a look may come before their notices are heard: they are read afresh
    // when asked for (with the rest of the batch), the properties as kept.
    QList<Reading> readings;
    {
        QMutexLocker lock(&m_mutex);
        for (const xcb_window_t window : windows) {
            Reading reading;
            reading.window = window;
            if (const auto it = m_kept.constFind(window); it != m_kept.cend()) {
                reading.generation = it->generation;
                reading.geometry = it->geometryStale || freshFrames;
                reading.map = it->mapStale || freshFrames;
                reading.properties = QList<xcb_atom_t>(it->staleProperties.cbegin(), it->staleProperties.cend());
                // Nothing stale and no fresh frame wanted, so this window costs no request.
                if (!reading.geometry && !reading.map && reading.properties.isEmpty())
                    continue;
            } else {
                reading.whole = reading.geometry = reading.map = true;
                reading.properties = kept;
                // A window not in m_kept has nowhere else to count notices, so m_reading holds its
                // counter during the first reading. An entry left by a reading that ran out of
                // time goes on from its count.
                reading.generation = m_reading.value(window);
                m_reading.insert(window, reading.generation);
            }
            readings.append(std::move(reading));
        }
    }
    if (readings.isEmpty())
        return;
    // Heard from before it is read, so no change after the reading goes unnoticed.
    for (Reading& reading : readings) {
        if (reading.whole)
            xcb_change_window_attributes(m_connection, reading.window, XCB_CW_EVENT_MASK, &clientEventMask);
        if (reading.geometry) {
            // A window's geometry is relative to its parent, which may be the window manager's
            // frame. The size is taken from this reply, and the position from translating the
            // window's corner to the root.
            reading.geometryCookie = xcb_get_geometry(m_connection, reading.window);
            reading.originCookie = xcb_translate_coordinates(m_connection, reading.window, m_root, 0, 0);
        }
        if (reading.map)
            reading.attributesCookie = xcb_get_window_attributes(m_connection, reading.window);
        for (const xcb_atom_t property : std::as_const(reading.properties))
            reading.propertyCookies.append(
                xcb_get_property(m_connection, 0, reading.window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096));
    }
    XcbWait worst = XcbWait::answered;
    // Waits for one reply of the batch. All waits share one deadline, so many windows do not add
    // up to a longer wait, and `worst` remembers that some reply did not come.
    auto wait = [&]<typename Reply>(unsigned int sequence, Reply*) {
        XcbWait how = XcbWait::answered;
        ReplyPtr<Reply> reply = xcbReplyWithin<Reply>(m_connection, sequence, deadline, &how);
        if (how != XcbWait::answered)
            worst = how;
        return reply;
    };
    for (Reading& reading : readings) {
        Kept fresh;
        bool exists = true;
        if (reading.geometry) {
            const auto geometry = wait(reading.geometryCookie.sequence, static_cast<xcb_get_geometry_reply_t*>(nullptr));
            const auto origin = wait(reading.originCookie.sequence, static_cast<xcb_translate_coordinates_reply_t*>(nullptr));
            exists = geometry && origin;
            if (exists)
                fresh.geometry = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        }
        if (reading.map) {
            const auto attributes = wait(reading.attributesCookie.sequence,
                                         static_cast<xcb_get_window_attributes_reply_t*>(nullptr));
            exists = exists && attributes;
            fresh.client.viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        }
        std::vector<ReplyPtr<xcb_get_property_reply_t>> replies;
        // One reply for each property in the same order, which the loops below rely on to pair
        // them by index.
        for (const xcb_get_property_cookie_t cookie : std::as_const(reading.propertyCookies))
            replies.push_back(wait(cookie.sequence, static_cast<xcb_get_property_reply_t*>(nullptr)));
        // `worst` is not reset, so from the first failed wait on, this window and the rest of the
        // batch are left as they were; windows stored earlier in the loop stand.
        if (worst != XcbWait::answered)
            continue; // what did not come in time stays to be read
        QMutexLocker lock(&m_mutex);
        if (reading.whole) {
            // Takes the counter out: from here on the window counts its notices in m_kept, or has
            // none until it is read again.
            const quint64 heard = m_reading.take(reading.window);
            // Gone, or changed while it was read: read again next time.
            if (!exists || heard != reading.generation)
                continue;
            fresh.client.window = reading.window;
            // The geometry is in `fresh` by now, so the frame comes out right. The new entry
            // starts with no part stale.
            for (qsizetype i = 0; i < reading.properties.size(); ++i)
                apply(fresh, reading.properties.at(i), replies.at(size_t(i)).get());
            m_kept.insert(reading.window, std::move(fresh));
            continue;
        }
        // Looked up again, as the lock was open meanwhile and the window may have been destroyed
        // or forgotten.
        const auto it = m_kept.find(reading.window);
        if (it == m_kept.end())
            continue;
        // A reply came without a value, so the window is gone. This can be told only when the
        // geometry or map state was read; a reading of properties alone does not show it.
        if (!exists) {
            m_kept.erase(it);
            continue;
        }
        // A notice meanwhile leaves its part stale; the values read still
        // stand for now.
        const bool settled = it->generation == reading.generation;
        // For example, a reading begun at count 4 that finds 5 stores its values but leaves these
        // parts stale, so the next look reads them again.
        if (reading.geometry) {
            it->geometry = fresh.geometry;
            it->geometryStale = !settled;
        }
        if (reading.map) {
            it->client.viewable = fresh.client.viewable;
            it->mapStale = !settled;
        }
        for (qsizetype i = 0; i < reading.properties.size(); ++i) {
            apply(*it, reading.properties.at(i), replies.at(size_t(i)).get());
            if (settled)
                it->staleProperties.remove(reading.properties.at(i));
        }
        // Names no property, so it only works out the derived fields; without it, a reading of the
        // geometry alone would leave the old frame in the client.
        if (reading.properties.isEmpty())
            apply(*it, XCB_ATOM_NONE, nullptr);
    }
    if (outcome)
        *outcome = worst;
}

// Records a notice about `window`: for a kept one the counter goes up and `mark` flags the stale
// part, and for one in its first reading only the counter does, which makes that reading be thrown
// away. Other windows are ignored. `mark` runs with the lock held.
void X11ClientWindows::noticed(xcb_window_t window, const std::function<void(Kept&)>& mark)
{
    QMutexLocker lock(&m_mutex);
    if (const auto it = m_kept.find(window); it != m_kept.end()) {
        ++it->generation;
        mark(*it);
    } else if (const auto reading = m_reading.find(window); reading != m_reading.end()) {
        ++*reading;
    }
}

// Nothing when the window is gone or could not be read for the first time. For a window already
// kept, a reading that ran out of time still gives the older values; `outcome` tells the two
// apart.
std::optional<X11ClientWindows::Client> X11ClientWindows::describe(xcb_window_t window, QDeadlineTimer deadline,
                                                                   XcbWait* outcome) const
{
    const QList<Client> found = describeAll({window}, deadline, outcome);
    return found.isEmpty() ? std::nullopt : std::optional(found.first());
}

// Reads frames and map states anew and returns the windows that are kept, in the order asked for.
// Windows that could not be described are left out, so the result may be shorter than `windows`.
QList<X11ClientWindows::Client> X11ClientWindows::describeAll(const QList<xcb_window_t>& windows,
                                                              QDeadlineTimer deadline, XcbWait* outcome) const
{
    if (outcome)
        *outcome = XcbWait::answered;
    readKept(windows, deadline, outcome, true);
    return kept(windows);
}

QList<X11ClientWindows::Client> X11ClientWindows::kept(const QList<xcb_window_t>& windows) const
{
    QList<Client> list;
    const WindowOwnership* ownership = nullptr;
    {
        QMutexLocker lock(&m_mutex);
        // Copied out so that the ownership rule runs without the lock: it is other code, which may
        // take its time or ask back.
        ownership = m_ownership;
        for (const xcb_window_t window : windows)
            if (const auto it = m_kept.constFind(window); it != m_kept.cend())
                list.append(it->client);
    }
    // Filled in on the copies only, so a later answer of the rule counts without rereading the
    // window. Without a rule set, m_processOwnership decides.
    for (Client& client : list)
        client.owner = (ownership ? ownership : &m_processOwnership)
                           ->ownerOf({client.window, client.pid, client.instanceName, client.className});
    return list;
}

// The process a window belongs to, or 0 when it is unlisted, cannot be described or has no owner
// yet. Only real owners are remembered, and a remembered one is answered before the list is looked
// at.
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

// As ownerOf for many windows, with one batch for all those not remembered. A window that could
// not be read is missing from the result rather than present with 0; callers that use value() get
// 0 either way.
QHash<xcb_window_t, int> X11ClientWindows::owners(const QList<xcb_window_t>& windows, const QDeadlineTimer& deadline,
                                                   XcbWait* outcome) const
{
    QHash<xcb_window_t, int> found;
    QList<xcb_window_t> unknown;
    {
        QMutexLocker lock(&m_mutex);
        for (const xcb_window_t window : windows) {
            if (const auto it = m_owners.constFind(window); it != m_owners.cend())
                found.insert(window, *it);
            else
                unknown.append(window);
        }
    }
    if (unknown.isEmpty())
        return found;
    // An owner goes by what a window names itself, never by its frame.
    readKept(unknown, deadline, outcome, false);
    for (const Client& client : kept(unknown)) {
        found.insert(client.window, client.owner);
        // No owner yet may be one later, once the workspace has listed it.
        if (client.owner != 0) {
            QMutexLocker lock(&m_mutex);
            m_owners.insert(client.window, client.owner);
        }
    }
    return found;
}

// The windows of one process, front first. Owners are settled for the whole list first, and only
// then are frames read for the windows that match.
QList<X11ClientWindows::Client> X11ClientWindows::clientsOf(int pid, QDeadlineTimer deadline, XcbWait* outcome) const
{
    if (outcome)
        *outcome = XcbWait::answered;
    // 0 stands for "no owner", so letting it through would match every window whose owner is not
    // known.
    if (pid == 0)
        return {};
    const QList<xcb_window_t> all = clients();
    {
        // Windows no longer listed are forgotten; their numbers may come back.
        QMutexLocker lock(&m_mutex);
        // X gives window numbers out again, so an owner remembered for a closed window could be
        // taken for a new one's. A set keeps the two passes below quick on long lists.
        const QSet<xcb_window_t> listed(all.cbegin(), all.cend());
        for (auto it = m_owners.begin(); it != m_owners.end();)
            it = listed.contains(it.key()) ? std::next(it) : m_owners.erase(it);
        for (auto it = m_kept.begin(); it != m_kept.end();)
            it = listed.contains(it.key()) ? std::next(it) : m_kept.erase(it);
    }
    const QHash<xcb_window_t, int> owner = owners(all, deadline, outcome);
    QList<xcb_window_t> theirs;
    for (const xcb_window_t window : all)
        if (owner.value(window) == pid)
            theirs.append(window);
    // Only their frames are read, however many windows others have.
    return describeAll(theirs, deadline, outcome);
}

// As clientsOf, but it returns only numbers and so skips the fresh reading of frames.
QList<xcb_window_t> X11ClientWindows::windowsOf(int pid, QDeadlineTimer deadline) const
{
    if (pid == 0)
        return {};
    const QList<xcb_window_t> all = clients();
    const QHash<xcb_window_t, int> owner = owners(all, deadline, nullptr);
    QList<xcb_window_t> theirs;
    for (const xcb_window_t window : all)
        if (owner.value(window) == pid)
            theirs.append(window);
    return theirs;
}

// Settles the owners of all listed windows; windows that could not be read in time count as not
// belonging to `pid`.
bool X11ClientWindows::hasClientsOf(int pid, QDeadlineTimer deadline) const
{
    if (pid == 0)
        return false;
    const QHash<xcb_window_t, int> owner = owners(clients(), deadline, nullptr);
    return std::any_of(owner.cbegin(), owner.cend(), [pid](int one) { return one == pid; });
}

// Sends a request about `window` to the window manager. Nothing comes back: whether it is granted
// shows only in later notices or in the next look.
void X11ClientWindows::sendRootMessage(xcb_window_t window, const char* type, const std::array<quint32, 5>& data) const
{
    // What the request changes is read afresh by the next look, whether or
    // not its notices have been heard by then.
    {
        // Looked up before the lock is taken, so that a name not known yet is not asked of the
        // server while holding it.
        const xcb_atom_t wmState = atom("WM_STATE"), netState = atom("_NET_WM_STATE");
        QMutexLocker lock(&m_mutex);
        if (const auto it = m_kept.find(window); it != m_kept.end()) {
            // Makes a reading already under way count as unsettled; otherwise it could clear the
            // stale marks set here with values from before the request.
            ++it->generation;
            it->geometryStale = it->mapStale = true;
            it->staleProperties.insert(wmState);
            it->staleProperties.insert(netState);
        }
    }
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom(type);
    for (int i = 0; i < 5; ++i)
        event.data.data32[i] = data[i];
    // Window managers listen on the root with exactly these two masks, and the hints require
    // requests to be sent with them.
    xcb_send_event(m_connection, 0, m_root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(m_connection);
}

// Moves or resizes a window by its outer frame; a part not given stays as it is. False means the
// window could not be described, true only that the request was sent.
bool X11ClientWindows::moveResize(xcb_window_t window, std::optional<QPoint> frameOrigin,
                                  std::optional<QSize> frameSize) const
{
    const std::optional<Client> client = describe(window);
    if (!client)
        return false;
    const auto& [left, right, top, bottom] = client->extents;
    // Callers give the frame's size, while X and the window manager take the client's: 800x600
    // with extents 2, 2, 28, 2 leaves 796x570. At least 1 is kept because X rejects a width or
    // height of zero.
    const QSize size = frameSize ? QSize(std::max(1, frameSize->width() - left - right),
                                         std::max(1, frameSize->height() - top - bottom))
                                 : QSize();
    if (supports("_NET_MOVERESIZE_WINDOW")) {
        // North-west gravity: the position is the frame's corner.
        quint32 flags = 1 | (sourcePager << 12);
        // Bits 8 to 11 say which of x, y, width and height are given, so the numbers sent for
        // missing parts are ignored. An origin alone makes the flags 0x2301, and origin and size
        // together 0x2F01.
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
        // The server moves the client's own corner, so the frame's left and top are added. X
        // expects the values in the order of the mask bits: x, y, width, height.
        values << quint32(frameOrigin->x() + left) << quint32(frameOrigin->y() + top);
    }
    if (frameSize) {
        mask |= XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT;
        values << quint32(size.width()) << quint32(size.height());
    }
    xcb_configure_window(m_connection, window, mask, values.constData());
    xcb_flush(m_connection);
    {
        QMutexLocker lock(&m_mutex);
        if (const auto it = m_kept.find(window); it != m_kept.end()) {
            // Marked here rather than left to the notice, so that a look right after this call
            // reads the new place.
            ++it->generation;
            it->geometryStale = true;
        }
    }
    return true;
}

bool X11ClientWindows::iconify(xcb_window_t window) const
{
    // The window is looked at first so that a stale number gives false instead of a request about
    // nothing. activate and close do the same.
    if (!describe(window))
        return false;
    sendRootMessage(window, "WM_CHANGE_STATE", {iconicState, 0, 0, 0, 0});
    return true;
}

bool X11ClientWindows::activate(xcb_window_t window) const
{
    if (!describe(window))
        return false;
    // The fields are the source, the time and the asking program's active window, of which there
    // is none. _NET_CLOSE_WINDOW below has the time first and the source second.
    sendRootMessage(window, "_NET_ACTIVE_WINDOW", {sourcePager, XCB_CURRENT_TIME, 0, 0, 0});
    return true;
}

bool X11ClientWindows::close(xcb_window_t window) const
{
    if (!describe(window))
        return false;
    // The window manager decides how to close it, so the program may still ask its user or refuse;
    // true does not mean the window is gone.
    sendRootMessage(window, "_NET_CLOSE_WINDOW", {XCB_CURRENT_TIME, sourcePager, 0, 0, 0});
    return true;
}

// Asks the server for the state at this moment; a failed query counts as not pressed.
bool X11ClientWindows::leftButtonDown() const
{
    ReplyPtr<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_root), nullptr));
    return pointer && (pointer->mask & XCB_BUTTON_MASK_1);
}

// The server handles one connection's requests in order, so once any reply arrives everything sent
// before has been handled. The focus itself is of no interest. It does not wait for the window
// manager to act on messages passed to it.
void X11ClientWindows::sync() const
{
    ReplyPtr<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

// Lets notices come for a window that has not been described. It sets the same mask as readKept,
// and must, since a new mask replaces this connection's earlier one.
void X11ClientWindows::watch(xcb_window_t window) const
{
    xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, &clientEventMask);
    xcb_flush(m_connection);
}

// Handles every event waiting on the connection: marks kept state stale first, then tells
// listeners. Signals go out with the lock released, so a listener may call back into this object
// and sees the change already recorded.
void X11ClientWindows::readEvents()
{
    const QList<xcb_atom_t> kept = keptProperties();
    // The window manager rewrites its lists once per window it manages: a
    // burst of windows is told as one change, so listeners walk the list
    // once per burst rather than once per window.
    bool listChanged = false;
    while (xcb_generic_event_t* raw = xcb_poll_for_event(m_connection)) {
        ReplyPtr<xcb_generic_event_t> event(raw);
        // The top bit marks events another client sent with SendEvent; dropping it treats those
        // like the server's own. Errors have type 0 and fall through to the default, such as those
        // for windows that closed before a request reached them.
        switch (event->response_type & 0x7f) {
        case XCB_PROPERTY_NOTIFY: {
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(raw);
            if (notify->window == m_root) {
                if (notify->atom == atom("_NET_CLIENT_LIST") || notify->atom == atom("_NET_CLIENT_LIST_STACKING")) {
                    {
                        QMutexLocker lock(&m_mutex);
                        // Dropping the list and raising its generation go together: the first
                        // makes the next clients() read again, the second stops one already
                        // reading from storing the old list.
                        m_listed.reset();
                        ++m_listGeneration;
                    }
                    listChanged = true;
                } else if (notify->atom == atom("_NET_ACTIVE_WINDOW")) {
                    emit activeWindowChanged();
                } else if (notify->atom == atom("_NET_CURRENT_DESKTOP")) {
                    // Another workspace shows other windows.
                    QMutexLocker lock(&m_mutex);
                    for (Kept& window : m_kept)
                        window.mapStale = true;
                }
            } else {
                const xcb_atom_t property = notify->atom;
                // Any property notice raises the window's counter, but only a kept property is
                // marked to be read again. The signal below goes out for the others as well.
                noticed(notify->window, [&](Kept& window) {
                    if (kept.contains(property))
                        window.staleProperties.insert(property);
                });
                emit windowPropertyChanged(notify->window, atomName(notify->atom));
            }
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto* notify = reinterpret_cast<const xcb_configure_notify_event_t*>(raw);
            // The position in the event may be relative to a parent frame, so it is not used; the
            // geometry is read again when someone looks.
            noticed(notify->window, [](Kept& window) { window.geometryStale = true; });
            emit windowConfigured(notify->window);
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto* notify = reinterpret_cast<const xcb_destroy_notify_event_t*>(raw);
            {
                // Forgets the window before listeners hear of it, so its number can start afresh
                // for a later window.
                QMutexLocker lock(&m_mutex);
                m_kept.remove(notify->window);
                m_owners.remove(notify->window);
                // Makes a first reading under way throw its result away, or it would put the
                // destroyed window back into m_kept.
                if (const auto reading = m_reading.find(notify->window); reading != m_reading.end())
                    ++*reading;
            }
            emit windowDestroyed(notify->window);
            break;
        }
        case XCB_MAP_NOTIFY:
        case XCB_UNMAP_NOTIFY: {
            // Map and unmap events hold the window in the same place, so one type serves for both.
            const auto* notify = reinterpret_cast<const xcb_map_notify_event_t*>(raw);
            const xcb_atom_t wmState = atom("WM_STATE");
            noticed(notify->window, [wmState](Kept& window) {
                // WM_STATE is marked as well, because iconifying and restoring unmap and map the
                // window; listeners hear it as a change of that property.
                window.mapStale = true;
                window.staleProperties.insert(wmState);
            });
            emit windowPropertyChanged(notify->window, QByteArrayLiteral("WM_STATE"));
            break;
        }
        default: break;
        }
    }
    // After the loop, when the whole burst has been taken in, so a listener's call to clients()
    // reads the root once.
    if (listChanged)
        emit clientListChanged();
    // An xcb connection in error does not recover, and its closed socket would keep the notifier
    // firing. What was kept stays readable.
    if (xcb_connection_has_error(m_connection))
        m_notifier->setEnabled(false);
}

} // namespace morvick
