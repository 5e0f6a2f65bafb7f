/*
 * Reports when the pointer is dragged with the left button, whichever window it is over, from the
 * raw input events of the root window. open() checks for XInput 2 and builds the object, which at
 * first listens to buttons only. A left press adds motion events, the first motion starts the
 * drag, and the release ends it and drops motion again. So the program is not woken by pointer
 * movement while the button is up.
 */
#include "platform/linux/X11PointerDragMonitor.h"

#include "platform/linux/XcbConnection.h"
#include "platform/linux/XcbReply.h"

#include <QSocketNotifier>

namespace morvick {

namespace {

constexpr quint32 dragLeftButton = 1;

} // namespace

// Gives null without a connection or without XInput 2. The connection is closed here in the second
// case, as no object owns it yet.
std::unique_ptr<X11PointerDragMonitor> X11PointerDragMonitor::open()
{
    const XcbOwnConnection own = openOwnXcbConnection();
    if (!own.connection)
        return nullptr;
    xcb_connection_t* connection = own.connection;
    // This points into xcb's own data for the connection and must not be freed.
    const xcb_query_extension_reply_t* input = xcb_get_extension_data(connection, &xcb_input_id);
    // Raw events reach a client during another's grab from 2.1 on; the server
    // wants the version said first.
    ReplyPtr<xcb_input_xi_query_version_reply_t> version(
        input && input->present
            ? xcb_input_xi_query_version_reply(connection, xcb_input_xi_query_version(connection, 2, 2), nullptr)
            : nullptr);
    if (!version || version->major_version < 2) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::unique_ptr<X11PointerDragMonitor>(new X11PointerDragMonitor(connection, own.root, input->major_opcode));
}

X11PointerDragMonitor::X11PointerDragMonitor(xcb_connection_t* connection, xcb_window_t root, quint8 opcode)
    : m_connection(connection), m_root(root), m_opcode(opcode)
{
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11PointerDragMonitor::readEvents);
    select(false);
}

X11PointerDragMonitor::~X11PointerDragMonitor()
{
    // Goes first, because it watches the descriptor that the next line closes.
    delete m_notifier;
    xcb_disconnect(m_connection);
}

// The button events are named in both cases, so switching motion on or off keeps them in the
// selection.
void X11PointerDragMonitor::select(bool motion)
{
    selectRootInputEvents(m_connection, m_root,
                          XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE
                              | (motion ? XCB_INPUT_XI_EVENT_MASK_RAW_MOTION : 0));
}

void X11PointerDragMonitor::readEvents()
{
    while (xcb_generic_event_t* raw = xcb_poll_for_event(m_connection)) {
        ReplyPtr<xcb_generic_event_t> event(raw);
        if ((event->response_type & 0x7f) != XCB_GE_GENERIC)
            continue;
        const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(raw);
        // Generic events are shared by extensions, and event_type has a meaning only within one,
        // so the opcode is checked first.
        if (generic->extension != m_opcode)
            continue;
        switch (generic->event_type) {
        case XCB_INPUT_RAW_BUTTON_PRESS:
            // exchange() returns the old value, so a second left press without a release between
            // them does not select again. Other buttons do not reach it.
            if (reinterpret_cast<const xcb_input_raw_button_press_event_t*>(raw)->detail == dragLeftButton
                && !m_leftDown.exchange(true))
                select(true);
            break;
        case XCB_INPUT_RAW_BUTTON_RELEASE:
            if (reinterpret_cast<const xcb_input_raw_button_release_event_t*>(raw)->detail != dragLeftButton
                || !m_leftDown.exchange(false))
                break;
            // Motion is dropped after a plain click too, but the signal below is sent only if a
            // drag had begun.
            select(false);
            if (m_dragging) {
                m_dragging = false;
                emit leftDragChanged(false);
            }
            break;
        case XCB_INPUT_RAW_MOTION:
            // Motion events still on their way after the release are ignored through m_leftDown.
            // Press, three motions and release give one true and one false; press and release
            // alone give no signal.
            if (m_leftDown.load() && !m_dragging) {
                m_dragging = true;
                emit leftDragChanged(true);
            }
            break;
        default:
            break;
        }
    }
    // After an error the socket stays readable, and the notifier would call this method over and
    // over.
    if (xcb_connection_has_error(m_connection))
        m_notifier->setEnabled(false);
}

} // namespace morvick
