/*
 * Grabs the keys that carry the media key symbols and lets a handler decide about each press.
 * install() finds the keycodes in the server's keyboard mapping and records each grab it gets in
 * m_grabs. Events then run from the notifier through readEvents(), which joins auto-repeat pairs,
 * to handle(), which asks the handler and answers the server. A press freezes the keyboard until
 * that answer is sent. m_held links a swallowed press with its later repeats and release.
 */
#include "platform/linux/X11MediaKeyTap.h"

#include "platform/linux/XcbConnection.h"
#include "platform/linux/XcbReply.h"

#include <QLoggingCategory>
#include <QSocketNotifier>

namespace morvick {

namespace {

Q_LOGGING_CATEGORY(lcMediaKeyTap, "morvick.mediakeys")

struct MediaKeySymbol {
    // Passed to the handler as MediaKeyEvent::key. Since 0 is a real code here, keyOf() uses -1
    // for no match.
    int key;
    quint32 keysym;
    MediaKeyTap::KeyGroup group;
};
// XF86AudioRaiseVolume, XF86AudioLowerVolume, XF86AudioMute,
// XF86MonBrightnessUp, XF86MonBrightnessDown.
constexpr MediaKeySymbol mediaKeySymbols[] = {
    {0, 0x1008FF13, MediaKeyTap::KeyGroup::volume},     {1, 0x1008FF11, MediaKeyTap::KeyGroup::volume},
    {7, 0x1008FF12, MediaKeyTap::KeyGroup::volume},     {2, 0x1008FF02, MediaKeyTap::KeyGroup::brightness},
    {3, 0x1008FF03, MediaKeyTap::KeyGroup::brightness},
};

// Caps Lock and Mod2 are left out, though the grab accepts them. A state of 0x41, Shift with Mod4,
// gives shift and command.
KeyModifiers mediaKeyModifiers(quint16 state)
{
    KeyModifiers modifiers;
    if (state & XCB_MOD_MASK_SHIFT)
        modifiers |= KeyModifier::shift;
    if (state & XCB_MOD_MASK_CONTROL)
        modifiers |= KeyModifier::control;
    if (state & XCB_MOD_MASK_1)
        modifiers |= KeyModifier::option;
    if (state & XCB_MOD_MASK_4)
        modifiers |= KeyModifier::command;
    return modifiers;
}

} // namespace

// Gives 0, which is no key symbol in X, for a code outside the table; 7 gives 0x1008FF12.
quint32 X11MediaKeyTap::keysymOf(int key)
{
    for (const MediaKeySymbol& symbol : mediaKeySymbols)
        if (symbol.key == key)
            return symbol.keysym;
    return 0;
}

// If the connection fails, m_connection stays null and there is no notifier; install() then
// returns false.
X11MediaKeyTap::X11MediaKeyTap(const QByteArray& display, QObject* parent) : QObject(parent)
{
    const XcbOwnConnection own = openOwnXcbConnection(display.isEmpty() ? nullptr : display.constData());
    m_connection = own.connection;
    m_root = own.root;
    if (!m_connection)
        return;
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11MediaKeyTap::readEvents);
}

// The grabs are given back while the connection is still open, and the notifier goes before its
// descriptor is closed.
X11MediaKeyTap::~X11MediaKeyTap()
{
    remove();
    delete m_notifier;
    if (m_connection)
        xcb_disconnect(m_connection);
}

// True when at least one key was grabbed; the others may still belong to another program. After a
// false return nothing is installed, not even what was before.
bool X11MediaKeyTap::install(KeyGroups groups, Handler handler)
{
    // The same groups with a new handler keep their grabs and m_held, so a key held during the
    // change is still known.
    if (m_handler && groups == m_groups) {
        m_handler = std::move(handler);
        return true;
    }
    remove();
    if (!m_connection || !m_root || !groups)
        return false;
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    // With keycodes 8 to 255 this is 248, which still fits the request's one byte.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    ReplyPtr<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(
        m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, quint8(count)), nullptr));
    if (!mapping || mapping->keysyms_per_keycode == 0)
        return false;
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping.get());
    QStringList busy;
    for (const MediaKeySymbol& symbol : mediaKeySymbols) {
        if (!groups.testFlag(symbol.group))
            continue;
        // The loop goes on after a match, because several keycodes may carry the same symbol and
        // each needs its own grab.
        for (int index = 0; index < count; ++index) {
            // The mapping is one row of keysyms_per_keycode symbols for each keycode, and only the
            // first, unmodified one is compared. With 7 per row, index 115 looks at entry 805 and
            // stands for keycode 8 + 115 = 123.
            if (symbols[index * mapping->keysyms_per_keycode] != symbol.keysym)
                continue;
            const auto keycode = xcb_keycode_t(setup->min_keycode + index);
            // Waits for the server's verdict on this one grab; no error means the key is ours. The
            // pointer runs on during a grab, only the keyboard is frozen.
            ReplyPtr<xcb_generic_error_t> error(xcb_request_check(
                m_connection, xcb_grab_key_checked(m_connection, 0, m_root, XCB_MOD_MASK_ANY, keycode,
                                                   XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_SYNC)));
            if (!error) {
                m_grabs << Grab{keycode, symbol.key};
            } else if (!m_reportedBusy.contains(symbol.keysym)) {
                // remove() does not clear this set, so installing again does not repeat the
                // warning.
                m_reportedBusy.insert(symbol.keysym);
                busy << QString::number(symbol.keysym, 16);
            }
        }
    }
    if (!busy.isEmpty())
        qCWarning(lcMediaKeyTap).noquote() << "Another program holds these media keys; they keep their behaviour:"
                                           << busy.join(QLatin1Char(' '));
    xcb_flush(m_connection);
    if (m_grabs.isEmpty())
        return false;
    m_groups = groups;
    // Set before the queue is read: without a handler, handle() would replay a press that is
    // already waiting.
    m_handler = std::move(handler);
    // Events read while waiting for the grabs' answers are already queued.
    readEvents();
    return true;
}

void X11MediaKeyTap::ungrabAll()
{
    if (!m_connection)
        return;
    for (const Grab& grab : std::as_const(m_grabs))
        xcb_ungrab_key(m_connection, grab.keycode, m_root, XCB_MOD_MASK_ANY);
    xcb_flush(m_connection);
    m_grabs.clear();
    // A key left in here would make its first press after another install() look like a repeat.
    m_held.clear();
}

void X11MediaKeyTap::remove()
{
    ungrabAll();
    m_handler = {};
    m_groups = {};
}

int X11MediaKeyTap::keyOf(xcb_keycode_t keycode) const
{
    for (const Grab& grab : m_grabs)
        if (grab.keycode == keycode)
            return grab.key;
    return -1;
}

// Keeps one event of lookahead in next, since a release can be judged only by what follows it.
// With nothing queued behind it, a release counts as a real one.
void X11MediaKeyTap::readEvents()
{
    if (!m_connection)
        return;
    ReplyPtr<xcb_generic_event_t> next(xcb_poll_for_event(m_connection));
    while (next) {
        ReplyPtr<xcb_generic_event_t> event = std::move(next);
        next.reset(xcb_poll_for_event(m_connection));
        const quint8 type = event->response_type & 0x7f;
        if (type == XCB_KEY_RELEASE && next && (next->response_type & 0x7f) == XCB_KEY_PRESS) {
            // Auto-repeat arrives as a release and a press at the same moment.
            const auto* release = reinterpret_cast<const xcb_key_release_event_t*>(event.get());
            const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(next.get());
            // Release and press of keycode 123, both at time 5000, become one repeated press: the
            // release is dropped and the key stays in m_held. If the first press was not
            // swallowed, the two are handled separately.
            if (release->detail == press->detail && release->time == press->time
                && m_held.contains(release->detail)) {
                ReplyPtr<xcb_generic_event_t> repeated = std::move(next);
                next.reset(xcb_poll_for_event(m_connection));
                handle(repeated.get(), true);
                continue;
            }
        }
        handle(event.get(), false);
    }
}

// Each press that gets here must be answered with xcb_allow_events, whatever the handler says, or
// the keyboard stays frozen for the whole desktop.
void X11MediaKeyTap::handle(xcb_generic_event_t* event, bool repeat)
{
    const quint8 type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return;
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
    const bool down = type == XCB_KEY_PRESS;
    const int code = keyOf(key->detail);
    MediaKeyEvent media;
    media.key = code;
    media.down = down;
    // A press of a key still held is the keyboard repeating it.
    media.repeat = repeat || (down && m_held.contains(key->detail));
    media.modifiers = mediaKeyModifiers(key->state);
    // A key that is not among the grabs, with code -1, is not shown to the handler, and its press
    // is replayed.
    const bool swallowed = code >= 0 && m_handler && m_handler(media);
    // A release freezes nothing, so it needs no answer and the handler's result is ignored.
    if (!down) {
        m_held.remove(key->detail);
        return;
    }
    // After a swallowed press the grab lasts until the key is let go, so the release comes here
    // too. A replayed press ends the grab, and its release goes to the other program.
    if (swallowed)
        m_held.insert(key->detail);
    else
        m_held.remove(key->detail);
    // Held until now: dropped, or handed on to whoever has the keyboard.
    xcb_allow_events(m_connection, swallowed ? XCB_ALLOW_ASYNC_KEYBOARD : XCB_ALLOW_REPLAY_KEYBOARD, key->time);
    // The answer would otherwise wait in xcb's buffer with the keyboard still frozen.
    xcb_flush(m_connection);
}

} // namespace morvick
