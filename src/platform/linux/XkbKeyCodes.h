#pragma once

#include <QString>
#include <optional>

struct xkb_keymap;

namespace morvick {

// Virtual key codes name physical keys by where they sit on a US (ANSI)
// keyboard, whatever the layout types on them; X key codes name the same keys
// by their evdev number plus 8. This maps one onto the other.
std::optional<quint32> xkbKeyCodeForVirtualKey(quint16 virtualKey);

// The virtual key code (0 to 127, in ascending order) whose key types
// `character` in `layout` of `keymap` with no modifier held. Keys whose base
// level is a dead key or types nothing are skipped; case is ignored. None when
// no key types it without a modifier.
std::optional<quint16> virtualKeyCodeInLayout(xkb_keymap* keymap, quint32 layout, const QString& character);

} // namespace morvick
