/*
 * Tracks whether the screen is composited and whether blur is announced, and turns the requests of
 * WindowTranslucency into X requests on windows. The constructor subscribes to changes, installs
 * its callbacks and then reads the current state. From there X11Desktop's events reach handle(),
 * which asks again for the selection owner or updates the blur flag. Blur requests are remembered
 * per window, so a late announcement can replay them. Shapes are sent at once and not kept.
 */
#include "platform/linux/X11CompositorWatch.h"

#include "platform/WindowTranslucency.h"
#include "platform/linux/X11Desktop.h"
#include "platform/linux/XcbReply.h"

#include <QWindow>

#include <algorithm>
#include <cmath>
#include <vector>

#include <xcb/xfixes.h>

namespace morvick {

// The subscription goes out before refresh() asks for the owner, so a compositor that starts or
// stops in between still shows up as an event.
X11CompositorWatch::X11CompositorWatch(X11Desktop& desktop, QObject* parent) : QObject(parent), m_desktop(desktop)
{
    xcb_connection_t* connection = desktop.connection();
    int screen = 0;
    // Counts the roots up to ours, since the selection name ends in the screen's number: the first
    // root gives _NET_WM_CM_S0, the second _NET_WM_CM_S1.
    for (auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection)); roots.rem; xcb_screen_next(&roots), ++screen) {
        if (roots.data->root == desktop.root())
            break;
    }
    m_selection = desktop.atom(QByteArray("_NET_WM_CM_S" + QByteArray::number(screen)).constData());
    if (const xcb_query_extension_reply_t* fixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
        fixes && fixes->present) {
        // Qt has asked for the newest version already; asking the same keeps it.
        ReplyPtr<xcb_xfixes_query_version_reply_t> version(xcb_xfixes_query_version_reply(
            connection, xcb_xfixes_query_version(connection, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
            nullptr));
        // Regions, which shape windows, came with the second version.
        m_regions = version && version->major_version >= 2;
        if (version && version->major_version >= 1) {
            // The server assigns extension event codes when it starts, so the code is the
            // extension's base plus the event's offset.
            m_selectionNotify = quint8(fixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);
            // A compositor that crashes never gives the selection up itself; the destroy and close
            // masks report that loss too.
            xcb_xfixes_select_selection_input(connection, desktop.root(), m_selection,
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                                  | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                                  | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
            desktop.flush();
        }
    }
    connect(&desktop, &X11Desktop::eventReceived, this, &X11CompositorWatch::handle);
    // The root's property changes come already: Qt asks for them on its
    // connection (changing the root's mask here would drop what Qt asked for).
    WindowTranslucency::shared().setBlurRequest(
        [this](QWindow* window, const QList<QRect>& region) { requestBlur(window, region); });
    if (m_regions)
        WindowTranslucency::shared().setShapeRequest(
            [this](QWindow* window, const WindowTranslucency::Shape& shape) { applyShape(window, shape); });
    m_blurHonoured = readBlurAnnouncement();
    refresh();
}

// The callbacks capture this object, so they have to go before it does. The shared state is left
// as composited, whatever was seen last.
X11CompositorWatch::~X11CompositorWatch()
{
    WindowTranslucency::shared().setBlurRequest({});
    WindowTranslucency::shared().setShapeRequest({});
    WindowTranslucency::shared().setComposited(true);
}

// A window without a platform window is skipped, because winId() would create one. Without a
// region the default shape returns, while an empty region shapes the window to nothing.
void X11CompositorWatch::applyShape(QWindow* window, const WindowTranslucency::Shape& shape)
{
    if (!window || !window->handle())
        return;
    xcb_connection_t* connection = m_desktop.connection();
    const auto id = xcb_window_t(window->winId());
    const double scale = window->devicePixelRatio();
    // A region in device pixels, each rectangle grown to whole pixels; none:
    // the window's own default shape back.
    const auto set = [&](xcb_shape_kind_t kind, const std::optional<QRegion>& region) {
        if (!region) {
            xcb_xfixes_set_window_shape_region(connection, id, kind, 0, 0, XCB_NONE);
            return;
        }
        std::vector<xcb_rectangle_t> rectangles;
        for (const QRect& rect : *region) {
            // Edges are scaled first and the size taken from them: at scale 1.5, x 1 and width 3
            // give left floor(1.5) = 1 and right ceil(6) = 6, so width 5 covers the whole
            // rectangle.
            const int left = int(std::floor(rect.x() * scale)), top = int(std::floor(rect.y() * scale));
            const int right = int(std::ceil((rect.x() + rect.width()) * scale));
            const int bottom = int(std::ceil((rect.y() + rect.height()) * scale));
            rectangles.push_back({qint16(left), qint16(top), quint16(right - left), quint16(bottom - top)});
        }
        const xcb_xfixes_region_t shaped = xcb_generate_id(connection);
        xcb_xfixes_create_region(connection, shaped, quint32(rectangles.size()), rectangles.data());
        xcb_xfixes_set_window_shape_region(connection, id, kind, 0, 0, shaped);
        // The server has copied the region into the window's shape by now, so the id can be
        // released at once.
        xcb_xfixes_destroy_region(connection, shaped);
    };
    set(XCB_SHAPE_SK_BOUNDING, shape.bounding);
    set(XCB_SHAPE_SK_INPUT, shape.input);
    m_desktop.flush();
}

void X11CompositorWatch::handle(const xcb_generic_event_t* event)
{
    // The top bit only marks events another client sent with SendEvent; it is masked off to
    // compare the bare code.
    if ((event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY) {
        const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (property->window == m_desktop.root() && property->atom == m_desktop.atom("_KDE_NET_WM_BLUR_BEHIND_REGION")) {
            const bool honoured = property->state == XCB_PROPERTY_NEW_VALUE;
            // A rewrite of a property already present changes nothing here; only its appearing or
            // going does. When it goes, the windows keep what was written and m_wantedBlur goes on
            // collecting, so the next announcement writes the latest regions.
            if (honoured != m_blurHonoured) {
                m_blurHonoured = honoured;
                if (honoured) {
                    for (auto it = m_wantedBlur.cbegin(); it != m_wantedBlur.cend(); ++it)
                        writeBlur(it.key(), it.value());
                }
            }
        }
        return;
    }
    // Errors arrive with code 0, so without the first test they would pass for selection events
    // when XFixes is missing.
    if (m_selectionNotify == 0 || (event->response_type & ~0x80) != m_selectionNotify)
        return;
    const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
    if (notify->selection == m_selection)
        refresh();
}

// Asks the server rather than reading the event, so the start and every change share one path. It
// waits for the reply, and a failed one counts as not composited.
void X11CompositorWatch::refresh()
{
    xcb_connection_t* connection = m_desktop.connection();
    ReplyPtr<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, m_selection), nullptr));
    m_composited = owner && owner->owner != XCB_NONE;
    WindowTranslucency::shared().setComposited(m_composited);
}

bool X11CompositorWatch::readBlurAnnouncement()
{
    // A compositor that blurs behind windows says so by keeping a property of
    // that name on the root window, whatever its value.
    xcb_connection_t* connection = m_desktop.connection();
    ReplyPtr<xcb_list_properties_reply_t> list(
        xcb_list_properties_reply(connection, xcb_list_properties(connection, m_desktop.root()), nullptr));
    if (!list)
        return false;
    const xcb_atom_t wanted = m_desktop.atom("_KDE_NET_WM_BLUR_BEHIND_REGION");
    const xcb_atom_t* atoms = xcb_list_properties_atoms(list.get());
    return std::find(atoms, atoms + xcb_list_properties_atoms_length(list.get()), wanted)
        != atoms + xcb_list_properties_atoms_length(list.get());
}

void X11CompositorWatch::requestBlur(QWindow* window, const QList<QRect>& region)
{
    if (!window || !window->handle())
        return;
    if (!m_wantedBlur.contains(window)) {
        // The map is keyed by bare pointers, so an entry must go with its window or a replay would
        // reach a destroyed one. The check above keeps repeated requests from adding connections.
        connect(window, &QObject::destroyed, this, [this, window] { m_wantedBlur.remove(window); });
    }
    // Stored even when empty, so that a replay also removes the property from windows that no
    // longer want blur.
    m_wantedBlur.insert(window, region);
    if (m_blurHonoured)
        writeBlur(window, region);
}

void X11CompositorWatch::writeBlur(QWindow* window, const QList<QRect>& region)
{
    // Checked again because a replay may come after the window has lost its platform window.
    if (!window->handle())
        return;
    const auto id = xcb_window_t(window->winId());
    // Deleted, because writing an empty list would leave the property in place with no values.
    if (region.isEmpty()) {
        m_desktop.deleteProperty(id, "_KDE_NET_WM_BLUR_BEHIND_REGION");
        m_desktop.flush();
        return;
    }
    // Device pixels: x, y, width, height of each rectangle.
    const double scale = window->devicePixelRatio();
    QList<quint32> values;
    for (const QRect& rect : region) {
        // Each number is rounded by itself, not grown as in applyShape(): at scale 1.25, x 10 and
        // width 33 become 13 and 41.
        values << quint32(qRound(rect.x() * scale)) << quint32(qRound(rect.y() * scale))
               << quint32(qRound(rect.width() * scale)) << quint32(qRound(rect.height() * scale));
    }
    m_desktop.setCardinals(id, "_KDE_NET_WM_BLUR_BEHIND_REGION", XCB_ATOM_CARDINAL, values);
    m_desktop.flush();
}

} // namespace morvick
