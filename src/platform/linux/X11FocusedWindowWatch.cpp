#include "platform/linux/X11FocusedWindowWatch.h"

#include "platform/linux/X11Desktop.h"

#include <cstdlib>

namespace morvick {

X11FocusedWindowWatch::X11FocusedWindowWatch(X11Desktop& desktop, QObject* parent)
    : FocusedWindowWatch(parent), m_desktop(desktop)
{
    // The root window's mask on this connection is Qt's too: add to it.
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        desktop.connection(), xcb_get_window_attributes(desktop.connection(), desktop.root()), nullptr);
    const quint32 mask = (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    std::free(attributes);
    xcb_change_window_attributes(desktop.connection(), desktop.root(), XCB_CW_EVENT_MASK, &mask);
    desktop.flush();
    connect(&desktop, &X11Desktop::eventReceived, this, &X11FocusedWindowWatch::handle);
    refreshClients(false);
    refreshActive();
}

bool X11FocusedWindowWatch::isAvailable() const { return m_desktop.supports("_NET_ACTIVE_WINDOW"); }

void X11FocusedWindowWatch::handle(const xcb_generic_event_t* event)
{
    switch (event->response_type & ~0x80) {
    case XCB_PROPERTY_NOTIFY: {
        const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (property->window == m_desktop.root() && property->atom == m_desktop.atom("_NET_ACTIVE_WINDOW"))
            refreshActive();
        else if (property->window == m_desktop.root() && property->atom == m_desktop.atom("_NET_CLIENT_LIST"))
            refreshClients(true);
        else if (m_active != 0 && property->window == m_active
                 && (property->atom == m_desktop.atom("_NET_WM_STATE")
                     || property->atom == m_desktop.atom("_NET_FRAME_EXTENTS")))
            refreshFrame();
        break;
    }
    // The window itself, or its frame, moved, closed or went off screen:
    // window managers need not name another window when the active one closes
    // (openbox keeps naming a closed one).
    case XCB_CONFIGURE_NOTIFY:
        refreshFrameOf(reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window);
        break;
    case XCB_DESTROY_NOTIFY:
        refreshFrameOf(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window);
        break;
    case XCB_UNMAP_NOTIFY:
        refreshFrameOf(reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window);
        break;
    case XCB_MAP_NOTIFY:
        refreshFrameOf(reinterpret_cast<const xcb_map_notify_event_t*>(event)->window);
        break;
    case XCB_REPARENT_NOTIFY: {
        const auto* reparent = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
        if (m_active != 0 && reparent->window == m_active)
            refreshFrame();
        break;
    }
    default:
        break;
    }
}

void X11FocusedWindowWatch::refreshFrameOf(xcb_window_t window)
{
    if (m_active != 0 && (window == m_active || window == m_outer))
        refreshFrame();
}

std::optional<FocusedWindow> X11FocusedWindowWatch::describe(xcb_window_t window)
{
    // The window manager names the new window a moment after the keyboard
    // moved, sometimes by way of no window at all: while one of our windows
    // holds the keyboard, that window is the focused one.
    if (const xcb_window_t ours = m_desktop.inputFocusTopLevel(); ours != 0 && m_desktop.isOwnWindow(ours))
        window = ours;
    // A window that is gone or off screen covers nothing, and the desktop's
    // own window (a file manager's icons) is the empty desktop.
    if (window == 0 || !m_desktop.isViewable(window))
        return std::nullopt;
    if (const auto types = m_desktop.atoms(window, "_NET_WM_WINDOW_TYPE");
        types && types->contains(m_desktop.atom("_NET_WM_WINDOW_TYPE_DESKTOP")))
        return std::nullopt;
    FocusedWindow focused;
    focused.id = window;
    focused.own = m_desktop.isOwnWindow(window);
    if (const auto pid = m_desktop.cardinals(window, "_NET_WM_PID", XCB_ATOM_CARDINAL); pid && !pid->isEmpty())
        focused.pid = int(pid->first());
    if (const std::optional<QRect> outer = m_desktop.outerGeometry(window))
        focused.frame = m_desktop.rootToWindowServer(*outer);
    if (const auto states = m_desktop.atoms(window, "_NET_WM_STATE"))
        focused.fullScreen = states->contains(m_desktop.atom("_NET_WM_STATE_FULLSCREEN"));
    return focused;
}

void X11FocusedWindowWatch::refreshActive()
{
    const xcb_window_t active = m_desktop.windowProperty(m_desktop.root(), "_NET_ACTIVE_WINDOW").value_or(0);
    if (active == m_active && focusedWindow())
        return refreshFrame();
    // Hear nothing more from the window that had the focus.
    m_desktop.listenTo(m_active, XCB_EVENT_MASK_NO_EVENT, this);
    m_desktop.listenTo(m_outer, XCB_EVENT_MASK_NO_EVENT, this);
    m_active = active;
    m_outer = 0;
    if (active != 0) {
        // Moves of a managed window reach its frame; state changes reach the client.
        m_desktop.listenTo(active, XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE, this);
        if (const std::optional<xcb_window_t> outer = m_desktop.topLevelAncestor(active); outer && *outer != active) {
            m_outer = *outer;
            m_desktop.listenTo(m_outer, XCB_EVENT_MASK_STRUCTURE_NOTIFY, this);
        }
    }
    setFocusedWindow(describe(active));
}

void X11FocusedWindowWatch::refreshFrame() { setFocusedWindow(describe(m_active)); }

void X11FocusedWindowWatch::refreshClients(bool announce)
{
    const std::optional<QList<quint32>> list = m_desktop.cardinals(m_desktop.root(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW);
    QSet<xcb_window_t> now;
    QList<xcb_window_t> added;
    for (const quint32 window : list.value_or(QList<quint32>())) {
        now.insert(window);
        if (!m_clients.contains(window))
            added << window;
    }
    m_clients = std::move(now);
    if (!announce)
        return;
    // The kinds a user works in; a window naming no kind is a normal one
    // (or a dialog, when it stands for another window).
    const QList<xcb_atom_t> ordinaryTypes{m_desktop.atom("_NET_WM_WINDOW_TYPE_NORMAL"),
                                          m_desktop.atom("_NET_WM_WINDOW_TYPE_DIALOG"),
                                          m_desktop.atom("_NET_WM_WINDOW_TYPE_UTILITY"),
                                          m_desktop.atom("_NET_WM_WINDOW_TYPE_TOOLBAR")};
    for (const xcb_window_t window : std::as_const(added)) {
        if (m_desktop.isOwnWindow(window))
            continue;
        const std::optional<QList<xcb_atom_t>> types = m_desktop.atoms(window, "_NET_WM_WINDOW_TYPE");
        const bool ordinary = !types || types->isEmpty() || ordinaryTypes.contains(types->first());
        int pid = 0;
        if (const auto named = m_desktop.cardinals(window, "_NET_WM_PID", XCB_ATOM_CARDINAL); named && !named->isEmpty())
            pid = int(named->first());
        emit windowOpened(window, pid, ordinary);
    }
}

} // namespace morvick
