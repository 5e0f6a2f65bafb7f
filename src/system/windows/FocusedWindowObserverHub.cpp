/*
 * Turns the focus and frame signals of a FocusedWindowWatch into window events for the handler
 * given to begin(). The signals bring no details, so event() reads the focused window afresh each
 * time. begin() makes the connections and stop() drops them.
 */
#include "system/windows/FocusedWindowObserverHub.h"

namespace morvick {

FocusedWindowObserverHub::FocusedWindowObserverHub(FocusedWindowWatch& watch, Accessibility& accessibility,
                                                   int ownPid, QObject* parent)
    : WindowObserverHub(accessibility, parent), m_watch(watch), m_ownPid(ownPid)
{
}

FocusedWindowObserverHub::~FocusedWindowObserverHub() { stop(); }

int FocusedWindowObserverHub::ownerKey(const FocusedWindow& window, int ownPid)
{
    if (window.own)
        return ownPid;
    if (window.pid > 0)
        return window.pid;
    // Window 5 becomes -6 and window 0 becomes -1, so the result cannot equal desktopKey. Masking
    // to 31 bits keeps the sum within an int; ids that differ only in higher bits share a key.
    return -int(window.id & 0x7fffffff) - 1;
}

int FocusedWindowObserverHub::frontKey(const std::optional<FocusedWindow>& focused, int ownPid)
{
    return focused ? ownerKey(*focused, ownPid) : desktopKey;
}

std::optional<WindowObserverHub::WindowEvent> FocusedWindowObserverHub::event(WindowEvent::Kind kind) const
{
    const std::optional<FocusedWindow> focused = m_watch.focusedWindow();
    // Like accessibility observers, the hub follows other programs only.
    if (!focused || focused->own)
        return std::nullopt;
    WindowEvent event;
    event.pid = ownerKey(*focused, m_ownPid);
    event.window = AXElement::node(event.pid, focused->id);
    event.kind = kind;
    // Unless frames were asked for, these two fields keep their defaults.
    if (m_reportsFrames) {
        event.frame = focused->frame;
        event.fullScreen = focused->fullScreen;
    }
    return event;
}

void FocusedWindowObserverHub::begin(const QList<DockWindowReservation>& reservations,
                                     const QSet<QString>& exclusions, Handler handler, bool reportsFrames)
{
    WindowObserverHub::begin(reservations, exclusions, std::move(handler), reportsFrames);
    // A repeated begin() still passes its new arguments to the base, but connecting again would
    // deliver every event twice.
    if (!m_connections.isEmpty())
        return;
    m_connections << connect(&m_watch, &FocusedWindowWatch::focusChanged, this, [this] {
        if (const std::optional<WindowEvent> focused = event(WindowEvent::Kind::focused))
            deliver(*focused);
    });
    m_connections << connect(&m_watch, &FocusedWindowWatch::frameChanged, this, [this] {
        if (const std::optional<WindowEvent> moved = event(WindowEvent::Kind::moved))
            deliver(*moved);
    });
}

void FocusedWindowObserverHub::stop()
{
    WindowObserverHub::stop();
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
}

void FocusedWindowObserverHub::reportFocusedWindow(int pid, std::function<void(std::optional<WindowEvent>)> handler)
{
    std::optional<WindowEvent> focused = event(WindowEvent::Kind::focused);
    // Both sides are owner keys, so a negative one works as well. On a mismatch the handler is
    // still called, with nothing, before this returns.
    if (focused && focused->pid != pid)
        focused.reset();
    handler(focused);
}

} // namespace morvick
