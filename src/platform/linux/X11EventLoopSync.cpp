#include "platform/linux/X11EventLoopSync.h"

#include "platform/linux/X11Desktop.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdlib>

namespace morvick {

namespace {

// Work queued by an event may queue more; these many turns of the event loop
// after the marker cover the chains this program makes.
constexpr int eventLoopTurns = 4;
constexpr char markerName[] = "_MORVICK_EVENT_LOOP_SYNC";

} // namespace

std::unique_ptr<X11EventLoopSync> X11EventLoopSync::open()
{
    xcb_connection_t* connection = X11Desktop::applicationConnection();
    if (!connection)
        return nullptr;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, quint16(std::strlen(markerName)), markerName), nullptr);
    if (!screen || !atom) {
        std::free(atom);
        return nullptr;
    }
    const xcb_atom_t marker = atom->atom;
    std::free(atom);
    // An input-only window of our own, never mapped: events sent to it with
    // no mask come back to this connection.
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_flush(connection);
    return std::unique_ptr<X11EventLoopSync>(new X11EventLoopSync(connection, window, marker));
}

X11EventLoopSync::X11EventLoopSync(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t marker)
    : m_connection(connection), m_window(window), m_marker(marker)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11EventLoopSync::~X11EventLoopSync()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    xcb_destroy_window(m_connection, m_window);
    xcb_flush(m_connection);
}

void X11EventLoopSync::request(std::function<void()> done)
{
    const quint32 serial = m_nextSerial++;
    m_pending << Pending{serial, eventLoopTurns, std::move(done)};
    sendMarker(serial);
}

void X11EventLoopSync::sendMarker(quint32 serial)
{
    X11Desktop::sendClientMessage(m_connection, m_window, XCB_EVENT_MASK_NO_EVENT, m_window, m_marker,
                                  {serial, 0, 0, 0, 0});
}

bool X11EventLoopSync::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
    if (client->window != m_window || client->type != m_marker)
        return false;
    const quint32 serial = client->data.data32[0];
    // A zero-time timer, like the scheduler's: what the earlier events queued
    // runs first.
    auto* turn = new QTimer(this);
    turn->setSingleShot(true);
    turn->setInterval(0);
    connect(turn, &QTimer::timeout, this, [this, turn, serial] {
        turn->deleteLater();
        reached(serial);
    });
    turn->start();
    return true;
}

void X11EventLoopSync::reached(quint32 serial)
{
    for (qsizetype i = 0; i < m_pending.size(); ++i) {
        if (m_pending[i].serial != serial)
            continue;
        if (--m_pending[i].turnsLeft > 0) {
            // Again through the server: events caused by that work arrive too.
            sendMarker(serial);
            return;
        }
        const std::function<void()> done = std::move(m_pending[i].done);
        m_pending.removeAt(i);
        if (done)
            done();
        return;
    }
}

} // namespace morvick
