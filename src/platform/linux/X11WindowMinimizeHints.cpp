/*
 * Tells the window manager where each window's icon stands, by writing the tile rectangle of its
 * application on the window, and reports windows as they are minimised. apply matches the client
 * list against m_known, reads newcomers and writes what changed; it runs after new rectangles and,
 * gathered by scheduleApply, after changes of the client list and launches. stateChanged keeps
 * each known window's hidden state and last frame, from which it tells a real change to minimised.
 */
#include "platform/linux/X11WindowMinimizeHints.h"

#include "platform/Workspace.h"
#include "platform/linux/X11ClientWindows.h"
#include "platform/linux/X11Desktop.h"

#include <QSet>
#include <QTimer>
#include <utility>

namespace morvick {

X11WindowMinimizeHints::X11WindowMinimizeHints(X11ClientWindows& windows, const X11Desktop& desktop,
                                               const Workspace& workspace, QObject* parent)
    : WindowMinimizeHints(parent), m_windows(windows), m_desktop(desktop), m_workspace(workspace)
{
    connect(&m_windows, &X11ClientWindows::clientListChanged, this, [this] { scheduleApply(); });
    // A window listed before its process was known gets its rectangle then.
    connect(&m_workspace, &Workspace::didLaunch, this, [this] { scheduleApply(true); });
    connect(&m_windows, &X11ClientWindows::windowPropertyChanged, this,
            [this](quint32 window, const QByteArray& property) {
                if (property == "WM_STATE" || property == "_NET_WM_STATE")
                    stateChanged(window);
            });
    connect(&m_windows, &X11ClientWindows::windowDestroyed, this, [this](quint32 window) { m_known.remove(window); });
    apply();
}

X11WindowMinimizeHints::~X11WindowMinimizeHints() = default;

void X11WindowMinimizeHints::setTileRects(const QHash<QString, QRect>& rects)
{
    QHash<QString, QRect> root;
    // Empty rectangles are left out, so their windows are treated like those of an application
    // without a tile and lose the property.
    for (auto it = rects.cbegin(); it != rects.cend(); ++it)
        if (!it->isEmpty())
            root.insert(it.key(), m_desktop.qtToRoot(QRectF(*it)));
    if (root == m_rects)
        return;
    m_rects = std::move(root);
    apply();
}

void X11WindowMinimizeHints::scheduleApply(bool askOwnerless)
{
    // A burst of windows or launches is brought up to date once, when the
    // events in hand are handled.
    m_askOwnerless = m_askOwnerless || askOwnerless;
    if (m_applyScheduled)
        return;
    m_applyScheduled = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the run, so a change reported during it schedules another instead of
        // being lost.
        m_applyScheduled = false;
        apply(std::exchange(m_askOwnerless, false));
    });
}

void X11WindowMinimizeHints::apply(bool askOwnerless)
{
    const QList<xcb_window_t> clients = m_windows.clients();
    const QSet<xcb_window_t> listed(clients.cbegin(), clients.cend());
    // Windows no longer listed are forgotten; one that returns is read and told afresh.
    for (auto it = m_known.begin(); it != m_known.end();)
        it = listed.contains(it.key()) ? std::next(it) : m_known.erase(it);
    // Read once when they come, together; their state changes are heard from now on.
    QList<xcb_window_t> fresh;
    for (const xcb_window_t window : clients)
        if (!m_known.contains(window)) {
            // Watched before it is described, so that a change coming after the description is not
            // missed.
            m_windows.watch(window);
            fresh.append(window);
        }
    for (const X11ClientWindows::Client& client : m_windows.describeAll(fresh)) {
        Known known;
        known.owner = client.owner;
        known.hidden = client.hidden;
        known.frame = m_windows.toServer(client.frame);
        m_known.insert(client.window, known);
    }
    for (const xcb_window_t window : clients) {
        const auto known = m_known.find(window);
        // A window that could not be described has no entry; it counts as fresh again on the next
        // run.
        if (known == m_known.end())
            continue;
        // Only windows still without an owner are asked about, and only after a launch, which
        // spares the look-up on other runs.
        if (known->owner == 0 && askOwnerless)
            known->owner = m_windows.ownerOf(window);
        const std::optional<RunningApplicationInfo> owner
            = known->owner != 0 ? m_workspace.runningApplication(known->owner) : std::nullopt;
        // An unknown owner or an application without a tile gives an empty rectangle, which
        // removes a hint written earlier.
        tell(window, *known, owner ? m_rects.value(owner->bundleIdentifier) : QRect());
    }
}

void X11WindowMinimizeHints::tell(xcb_window_t window, Known& known, const QRect& rect)
{
    // The last rectangle written is remembered, so repeated runs send nothing for unchanged
    // windows.
    if (rect == known.told)
        return;
    xcb_connection_t* connection = m_windows.connection();
    const xcb_atom_t property = m_windows.atom("_NET_WM_ICON_GEOMETRY");
    if (rect.isEmpty()) {
        xcb_delete_property(connection, window, property);
    } else {
        // The property holds unsigned numbers: an x of -5 becomes 0, where a plain cast would give
        // a huge value.
        const quint32 values[4] = {quint32(std::max(0, rect.x())), quint32(std::max(0, rect.y())), quint32(rect.width()),
                                   quint32(rect.height())};
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_CARDINAL, 32, 4, values);
    }
    xcb_flush(connection);
    known.told = rect;
}

void X11WindowMinimizeHints::stateChanged(xcb_window_t window)
{
    const auto known = m_known.find(window);
    if (known == m_known.end())
        return;
    const std::optional<X11ClientWindows::Client> client = m_windows.describe(window);
    if (!client)
        return;
    // Minimising can change both watched properties and so call this twice; the first call stores
    // the hidden state and the second finds it set, so one signal is sent.
    const bool wasHidden = std::exchange(known->hidden, client->hidden);
    if (!client->hidden) {
        // Remembered while the window is shown, for use if its frame reads empty once it is
        // hidden.
        known->frame = m_windows.toServer(client->frame);
        return;
    }
    if (wasHidden)
        return;
    // Where it stood: the window manager keeps an iconic window's place.
    const Rect frame = client->frame.isEmpty() ? known->frame : m_windows.toServer(client->frame);
    emit windowMinimized({known->owner != 0 ? known->owner : client->owner, window, frame});
}

} // namespace morvick
