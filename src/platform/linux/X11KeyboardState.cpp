/*
 * Follows Caps Lock and the active layout through XKB and turns changes into two signals. open()
 * makes the connection and hands it to the object, which selects events, loads the keymap and
 * reads the state once. After that the socket notifier drives readEvents(), which passes state
 * events straight to apply() and answers keymap events with a fresh keymap and state. apply()
 * names the group from m_keymap, so the keymap has to be loaded before the state is read.
 */
#include "platform/linux/X11KeyboardState.h"

#include "platform/linux/XcbConnection.h"
#include "platform/linux/XcbReply.h"

#include <QLocale>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QStringList>
#include <cstring>

#include <xcb/xcb.h>
// The XKB protocol header names a field "explicit", a C++ keyword.
#define explicit xkbExplicit
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace morvick {

namespace {

Q_LOGGING_CATEGORY(lcKeyboardState, "morvick.platform.keyboard")

// What changes Caps Lock, the group or the names of the groups.
constexpr quint16 keyboardStateEvents = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY
    | XCB_XKB_EVENT_TYPE_STATE_NOTIFY | XCB_XKB_EVENT_TYPE_NAMES_NOTIFY;
// Only these parts of a state change matter here.
constexpr quint16 lockOrGroupChanged = XCB_XKB_STATE_PART_MODIFIER_LOCK | XCB_XKB_STATE_PART_GROUP_STATE
    | XCB_XKB_STATE_PART_GROUP_BASE | XCB_XKB_STATE_PART_GROUP_LATCH | XCB_XKB_STATE_PART_GROUP_LOCK;

// Every XKB event starts so: the extension's event code, then its own kind.
struct XkbEventHeader {
    quint8 responseType;
    quint8 xkbType;
};

} // namespace

// Until the constructor takes the connection over, nothing else would close it, so a failure after
// connecting disconnects by hand.
std::unique_ptr<X11KeyboardState> X11KeyboardState::open()
{
    const XcbOwnConnection own = openOwnXcbConnection();
    if (!own.connection)
        return nullptr;
    xcb_connection_t* connection = own.connection;
    const xcb_window_t root = own.root;
    quint8 firstEvent = 0;
    // firstEvent receives the event code that all XKB events share; readEvents() recognises them
    // by it.
    if (!xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &firstEvent, nullptr)) {
        qCInfo(lcKeyboardState) << "the display offers no XKB";
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::unique_ptr<X11KeyboardState>(new X11KeyboardState(connection, root, firstEvent));
}

X11KeyboardState::X11KeyboardState(xcb_connection_t* connection, quint32 root, quint8 firstEvent)
    : m_connection(connection), m_root(root), m_firstEvent(firstEvent), m_context(xkb_context_new(XKB_CONTEXT_NO_FLAGS))
{
    // Selected before the first read, so that a change arriving in between is queued and not
    // missed. Every detail of the chosen events is asked for, which is why readEvents() filters
    // state changes itself.
    xcb_xkb_select_events(m_connection, XCB_XKB_ID_USE_CORE_KBD, keyboardStateEvents, 0, keyboardStateEvents, 0, 0,
                          nullptr);
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11KeyboardState::readEvents);
    // This order matters: apply(), reached through readState(), wraps and names the group with the
    // keymap loaded here.
    reloadKeymap();
    readState();
    // Replies may have brought events along that the socket will not announce again.
    readEvents();
}

X11KeyboardState::~X11KeyboardState()
{
    // The notifier watches the connection's descriptor, so it goes before xcb_disconnect closes
    // that. Left to the QObject parent it would outlive it.
    delete m_notifier;
    if (m_keymap)
        xkb_keymap_unref(m_keymap);
    if (m_context)
        xkb_context_unref(m_context);
    xcb_disconnect(m_connection);
}

// A name of blanks counts as none. Codes that are not two letters long, or name no territory, end
// as capitals: "latam" gives "LATAM". Two empty arguments give an empty string.
QString X11KeyboardState::readableLayoutName(const QString& groupName, const QString& layoutCode)
{
    const QString name = groupName.trimmed();
    if (!name.isEmpty())
        return name;
    const QString code = layoutCode.trimmed();
    if (code.size() == 2) {
        const QLocale::Territory territory = QLocale::codeToTerritory(code.toUpper());
        if (territory != QLocale::AnyTerritory)
            return QLocale::territoryToString(territory);
    }
    return code.toUpper();
}

// Replaces both m_device, which readEvents() compares with an event's device, and m_keymap. On
// failure m_keymap stays null and apply() falls back on the layout codes.
void X11KeyboardState::reloadKeymap()
{
    if (m_keymap)
        xkb_keymap_unref(m_keymap);
    // Cleared at once, so that a failure below leaves null and not a pointer to a released keymap.
    m_keymap = nullptr;
    // A new keyboard may stand behind the core one now.
    m_device = xkb_x11_get_core_keyboard_device_id(m_connection);
    // The device id is -1 when the server could not tell it.
    if (m_context && m_device >= 0)
        m_keymap = xkb_x11_keymap_new_from_device(m_context, m_connection, m_device, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!m_keymap)
        qCInfo(lcKeyboardState) << "the keyboard's layouts could not be read";
}

// Waits for two answers from the server. Any failure, or a group beyond the listed layouts, gives
// an empty string.
QString X11KeyboardState::layoutCode(quint32 group) const
{
    // "_XKB_RULES_NAMES": rules, model, layouts, variants, options, each
    // ended by a zero byte; the layouts are separated by commas.
    const QByteArray atomName("_XKB_RULES_NAMES");
    // The 1 asks only for an existing atom: if no program has made it, the answer is XCB_ATOM_NONE
    // and there is no property to read.
    ReplyPtr<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 1, quint16(atomName.size()), atomName.constData()), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return {};
    // The length counts units of four bytes, so up to 4096 bytes are read. A property that is not
    // set comes back with format 0 and is turned away below.
    ReplyPtr<xcb_get_property_reply_t> property(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, m_root, atom->atom, XCB_ATOM_STRING, 0, 1024), nullptr));
    if (!property || property->format != 8)
        return {};
    const QByteArray value(static_cast<const char*>(xcb_get_property_value(property.get())),
                           xcb_get_property_value_length(property.get()));
    const QList<QByteArray> fields = value.split('\0');
    if (fields.size() < 3)
        return {};
    // With the value "evdev", "pc105", "us,fr" the third field splits into "us" and "fr", so group
    // 1 gives "fr".
    const QList<QByteArray> layouts = fields.at(2).split(',');
    return group < quint32(layouts.size()) ? QString::fromLatin1(layouts.at(group)) : QString();
}

void X11KeyboardState::readState()
{
    ReplyPtr<xcb_xkb_get_state_reply_t> state(xcb_xkb_get_state_reply(
        m_connection, xcb_xkb_get_state(m_connection, XCB_XKB_ID_USE_CORE_KBD), nullptr));
    // Without an answer the last known values stay and no signal is sent.
    if (!state)
        return;
    apply(state->lockedMods & XCB_MOD_MASK_LOCK, state->group);
}

// Both readState() and the state events end here, the one place that changes the two published
// values.
void X11KeyboardState::apply(bool capsLock, quint32 group)
{
    QString name;
    // A group left locked beyond a new keymap's layouts wraps, as the keys do.
    const xkb_layout_index_t layouts = m_keymap ? xkb_keymap_num_layouts(m_keymap) : 0;
    // With two layouts, group 3 becomes 1. Without a keymap the count is 0, and the group goes on
    // to layoutCode() as it is.
    if (layouts > 0)
        group %= layouts;
    if (m_keymap && group < layouts) {
        const char* groupName = xkb_keymap_layout_get_name(m_keymap, group);
        name = QString::fromUtf8(groupName ? groupName : "");
    }
    if (name.isEmpty())
        name = readableLayoutName({}, layoutCode(group));
    // Both comparisons come before the assignments, and both assignments before the signals, so a
    // slot for either signal already sees the new pair.
    const bool capsChanged = capsLock != m_capsLock;
    const bool sourceChanged = name != m_inputSource;
    m_capsLock = capsLock;
    m_inputSource = name;
    if (capsChanged)
        emit capsLockChanged();
    if (sourceChanged)
        emit inputSourceChanged();
}

void X11KeyboardState::readEvents()
{
    bool keymapChanged = false;
    while (xcb_generic_event_t* raw = xcb_poll_for_event(m_connection)) {
        ReplyPtr<xcb_generic_event_t> event(raw);
        // The top bit only marks events sent by another client, so it is masked off before
        // comparing.
        if ((event->response_type & 0x7f) != m_firstEvent)
            continue;
        XkbEventHeader header;
        std::memcpy(&header, raw, sizeof header);
        switch (header.xkbType) {
        case XCB_XKB_STATE_NOTIFY: {
            const auto* notify = reinterpret_cast<const xcb_xkb_state_notify_event_t*>(raw);
            // Changes of other devices, and changes such as a mere Shift press, are left out here.
            if (notify->deviceID == m_device && (notify->changed & lockOrGroupChanged))
                apply(notify->lockedMods & XCB_MOD_MASK_LOCK, notify->group);
            break;
        }
        case XCB_XKB_NEW_KEYBOARD_NOTIFY:
        case XCB_XKB_MAP_NOTIFY:
        case XCB_XKB_NAMES_NOTIFY: keymapChanged = true; break;
        default: break;
        }
    }
    if (keymapChanged) {
        // A burst of changes (setxkbmap sends several) is read once.
        reloadKeymap();
        // State events in the loop above were applied with the old keymap, so the state is read
        // again with the new one.
        readState();
        // Waiting for those replies can move further events into xcb's queue without the socket
        // becoming readable again. The recursion ends with the first pass that finds no keymap
        // change.
        readEvents();
    }
    // A broken connection's socket stays readable, so the notifier would otherwise fire without
    // end.
    if (xcb_connection_has_error(m_connection))
        m_notifier->setEnabled(false);
}

} // namespace morvick
