/*
 * Sends fake key events through the XTest extension, after checking that the active window belongs
 * to the process the caller names. postKeyEvent() translates the key, compares activeWindowPid()
 * with the wanted process and only then presses or releases, so a refused call sends no event at
 * all. The active window and its process are read from window properties at each call; nothing is
 * remembered between calls. A key press and its release are two calls, and both must carry the
 * same modifiers.
 */
#include "platform/linux/X11TestKeyPoster.h"

#include "platform/linux/XkbKeyCodes.h"

#include <QCoreApplication>
#include <QList>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace morvick {

namespace {

// X key codes (evdev + 8) of the left modifier keys.
constexpr quint8 leftControl = 37;
constexpr quint8 leftShift = 50;
constexpr quint8 leftAlt = 64;

// The 0 lets the server create the atom if no one has used the name yet. A failed reply gives
// XCB_ATOM_NONE.
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, quint16(strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : XCB_ATOM_NONE;
}

// Reads a single 32-bit value; the length of 1 is counted in units of four bytes. A property that
// is missing or of another type comes back with no data and so gives nothing.
std::optional<quint32> cardinal(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                xcb_atom_t type)
{
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, property, type, 0, 1);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    return *static_cast<const quint32*>(xcb_get_property_value(reply.get()));
}

std::unexpected<Error> keyError(const QString& message)
{
    return fail(QString::fromLatin1(KeyEvents::errorDomain), 1, message);
}

} // namespace

X11TestKeyPoster::X11TestKeyPoster(xcb_connection_t* connection) : m_connection(connection) {}

int X11TestKeyPoster::activeWindowPid() const
{
    if (!m_connection)
        return 0;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    if (!screen)
        return 0;
    // The window manager names the active window on the root, and that window names its process:
    // two properties, read one after the other.
    const auto window = cardinal(m_connection, screen->root, internAtom(m_connection, "_NET_ACTIVE_WINDOW"),
                                 XCB_ATOM_WINDOW);
    if (!window || *window == 0)
        return 0;
    // A window that does not tell its process gives 0, which matches no real process id in
    // postKeyEvent().
    return int(cardinal(m_connection, *window, internAtom(m_connection, "_NET_WM_PID"), XCB_ATOM_CARDINAL).value_or(0));
}

Status X11TestKeyPoster::postKeyEvent(int pid, quint16 keyCode, bool keyDown, KeyModifiers modifiers)
{
    if (!m_connection)
        return keyError(QCoreApplication::translate("KeyEvents", "No keyboard can be pressed on this desktop."));
    const std::optional<quint32> key = xkbKeyCodeForVirtualKey(keyCode);
    if (!key)
        return keyError(QCoreApplication::translate("KeyEvents", "This key does not exist on the keyboard."));
    // Keys go to whatever window is in front: never to another program.
    if (activeWindowPid() != pid)
        return keyError(QCoreApplication::translate("KeyEvents", "The application is no longer in front."));
    QList<quint8> held;
    // Command and Control share one key here, so asking for both still presses it once.
    if (modifiers.testFlag(KeyModifier::command) || modifiers.testFlag(KeyModifier::control))
        held.append(leftControl);
    if (modifiers.testFlag(KeyModifier::shift))
        held.append(leftShift);
    if (modifiers.testFlag(KeyModifier::option))
        held.append(leftAlt);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    auto fake = [&](quint8 type, quint8 code) {
        // For key events the root and the coordinates carry no meaning, and a time of 0 means no
        // delay.
        xcb_test_fake_input(m_connection, type, code, XCB_CURRENT_TIME, screen ? screen->root : XCB_NONE, 0, 0, 0);
    };
    // Modifiers go down before the key and come up after it, in reverse order. Command-Shift-V
    // presses 37, 50, V and later releases V, 50, 37. The modifiers stay down between the two
    // calls.
    if (keyDown) {
        for (quint8 modifier : held)
            fake(XCB_KEY_PRESS, modifier);
        fake(XCB_KEY_PRESS, quint8(*key));
    } else {
        fake(XCB_KEY_RELEASE, quint8(*key));
        for (auto it = held.crbegin(); it != held.crend(); ++it)
            fake(XCB_KEY_RELEASE, *it);
    }
    // Success means that the events were handed to the server; whether the program acted on them
    // is not known.
    xcb_flush(m_connection);
    return {};
}

} // namespace morvick
