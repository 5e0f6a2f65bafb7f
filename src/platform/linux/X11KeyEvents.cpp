/*
 * Finds a character's key code by building a context, a keymap and a state, each needed for the
 * next, then searching the keymap in the layout now in effect. A step that fails ends the lookup
 * with no value. Posting bypasses all this.
 */
#include "platform/linux/X11KeyEvents.h"

#include "platform/linux/XkbKeyCodes.h"

#include <memory>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace morvick {

namespace {

// The xkb objects are reference counted; these deleters drop our reference on every early return
// too.
struct ContextFree {
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
};
struct KeymapFree {
    void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
};
struct StateFree {
    void operator()(xkb_state* state) const { xkb_state_unref(state); }
};

} // namespace

// Owns the poster, which must not be null; the connection is borrowed and must outlive this
// object, though null merely makes lookups find nothing.
X11KeyEvents::X11KeyEvents(xcb_connection_t* connection, std::unique_ptr<KeyEvents> poster)
    : m_connection(connection), m_poster(std::move(poster))
{
}

X11KeyEvents::~X11KeyEvents() = default;

Status X11KeyEvents::postKeyEvent(int pid, quint16 keyCode, bool keyDown, KeyModifiers modifiers)
{
    return m_poster->postKeyEvent(pid, keyCode, keyDown, modifiers);
}

std::optional<quint16> X11KeyEvents::keyCode(const QString& character) const
{
    if (!m_connection || character.isEmpty())
        return std::nullopt;
    // Must precede the device calls below, which rely on XKB being set up on this connection.
    if (!xkb_x11_setup_xkb_extension(m_connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return std::nullopt;
    const std::int32_t device = xkb_x11_get_core_keyboard_device_id(m_connection);
    if (device < 0)
        return std::nullopt;
    std::unique_ptr<xkb_context, ContextFree> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (!context)
        return std::nullopt;
    std::unique_ptr<xkb_keymap, KeymapFree> keymap(
        xkb_x11_keymap_new_from_device(context.get(), m_connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap)
        return std::nullopt;
    std::unique_ptr<xkb_state, StateFree> state(xkb_x11_state_new_from_device(keymap.get(), m_connection, device));
    if (!state)
        return std::nullopt;
    // Effective combines held, latched and locked layouts: with only layout 1 locked, the keymap's
    // second layout is searched.
    const xkb_layout_index_t layout = xkb_state_serialize_layout(state.get(), XKB_STATE_LAYOUT_EFFECTIVE);
    return virtualKeyCodeInLayout(keymap.get(), layout, character);
}

} // namespace morvick
