/*
 * Grabs Super with the key that types "m" and hands its presses and releases to a handler as
 * TapEvents. install() looks the key up, grabs it and only then stores the handler. From there the
 * notifier calls readEvents(), which translates each key event and tells the server whether a
 * press is dropped or replayed. m_grabbed, where 0 means no grab, tells ungrab() what to give
 * back.
 */
#include "platform/linux/X11MinimizeGestureTap.h"

#include "platform/KeyEvents.h"
#include "platform/linux/XcbConnection.h"
#include "platform/linux/XcbReply.h"
#include "platform/linux/XkbKeyCodes.h"

#include <QSocketNotifier>

namespace morvick {

namespace {

// Super as the Command key; Caps Lock and Num Lock (Mod2) must not matter.
constexpr quint16 tapSuperMask = XCB_MOD_MASK_4;
// X matches a grab's modifiers exactly, so each lock combination needs a grab of its own. With
// Super at 0x40 these are 0x40, 0x42, 0x50 and 0x52.
constexpr quint16 tapIgnoredMasks[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
constexpr quint64 tapCommandFlag = 0x100000;

} // namespace

X11MinimizeGestureTap::X11MinimizeGestureTap(const KeyEvents& keyEvents, QObject* parent)
    : QObject(parent), m_keyEvents(keyEvents)
{
    const XcbOwnConnection own = openOwnXcbConnection();
    m_connection = own.connection;
    m_root = own.root;
    if (!m_connection)
        return;
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11MinimizeGestureTap::readEvents);
}

// Ungrabbing needs the open connection, and the notifier must be gone before its descriptor
// closes.
X11MinimizeGestureTap::~X11MinimizeGestureTap()
{
    remove();
    delete m_notifier;
    if (m_connection)
        xcb_disconnect(m_connection);
}

// Takes all four combinations or none, and on failure an earlier handler is gone as well. The key
// is looked up only here, so a later change of layout needs another install().
bool X11MinimizeGestureTap::install(Handler handler)
{
    remove();
    if (!m_connection || !m_root)
        return false;
    // The key that types "m" now, which the user's layout decides.
    const std::optional<quint16> virtualKey = m_keyEvents.keyCode(QStringLiteral("m"));
    const std::optional<quint32> keycode = virtualKey ? xkbKeyCodeForVirtualKey(*virtualKey) : std::nullopt;
    if (!keycode)
        return false;
    for (const quint16 ignored : tapIgnoredMasks) {
        ReplyPtr<xcb_generic_error_t> error(xcb_request_check(
            m_connection, xcb_grab_key_checked(m_connection, 0, m_root, tapSuperMask | ignored, xcb_keycode_t(*keycode),
                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_SYNC)));
        if (error) {
            // Another program holds this key already.
            m_grabbed = xcb_keycode_t(*keycode);
            // ungrab() works from m_grabbed, hence the assignment first. It gives back all four
            // combinations; X ignores those that were not obtained.
            ungrab();
            return false;
        }
    }
    xcb_flush(m_connection);
    m_grabbed = xcb_keycode_t(*keycode);
    m_virtualKey = *virtualKey;
    m_handler = std::move(handler);
    return true;
}

void X11MinimizeGestureTap::ungrab()
{
    if (!m_connection || !m_grabbed)
        return;
    for (const quint16 ignored : tapIgnoredMasks)
        xcb_ungrab_key(m_connection, m_grabbed, m_root, tapSuperMask | ignored);
    xcb_flush(m_connection);
    m_grabbed = 0;
}

void X11MinimizeGestureTap::remove()
{
    ungrab();
    m_handler = {};
}

// Key events are the only ones used. A release is reported to the handler too, but it needs no
// answer to the server.
void X11MinimizeGestureTap::readEvents()
{
    while (xcb_generic_event_t* raw = xcb_poll_for_event(m_connection)) {
        ReplyPtr<xcb_generic_event_t> event(raw);
        const quint8 type = event->response_type & 0x7f;
        if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
            continue;
        const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(raw);
        TapEvent tap;
        tap.type = type == XCB_KEY_PRESS ? TapEvent::Type::keyDown : TapEvent::Type::keyUp;
        // The key code found by install() is reported, not the X keycode of the event.
        tap.keyCode = m_virtualKey;
        // The command flag is set without a look at the state, because the grabs require Super. A
        // release that comes after Super was let go therefore still carries it. With Control held
        // as well the flags are 0x140000.
        tap.flags = tapCommandFlag | ((key->state & XCB_MOD_MASK_SHIFT) ? 0x20000 : 0)
                    | ((key->state & XCB_MOD_MASK_CONTROL) ? 0x40000 : 0)
                    | ((key->state & XCB_MOD_MASK_1) ? 0x80000 : 0);
        const bool swallowed = m_handler && m_handler(tap);
        if (type == XCB_KEY_PRESS) {
            // Held until now: dropped, or handed on to whoever has the keyboard.
            xcb_allow_events(m_connection, swallowed ? XCB_ALLOW_ASYNC_KEYBOARD : XCB_ALLOW_REPLAY_KEYBOARD,
                             key->time);
            // Sends the answer at once; while it sits in the buffer, the keyboard stays frozen.
            xcb_flush(m_connection);
        }
    }
}

} // namespace morvick
