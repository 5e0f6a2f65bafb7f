#pragma once

#include "foundation/Error.h"

#include <QFlags>
#include <QString>
#include <optional>

namespace morvick {

// Modifier flags of a posted key event, with the values the receiving side
// expects (Command-Shift is 0x120000).
enum class KeyModifier : unsigned {
    shift = 0x20000,
    control = 0x40000,
    option = 0x80000,
    command = 0x100000,
};
Q_DECLARE_FLAGS(KeyModifiers, KeyModifier)
Q_DECLARE_OPERATORS_FOR_FLAGS(KeyModifiers)

// Synthetic keyboard input for other applications, and the keyboard layout.
class KeyEvents {
public:
    static constexpr const char* errorDomain = "Morvick.KeyEvents";

    virtual ~KeyEvents() = default;

    // Posts one key-down or key-up event, with exactly `modifiers`, to a process.
    virtual Status postKeyEvent(int pid, quint16 keyCode, bool keyDown, KeyModifiers modifiers) = 0;
    // The virtual key code that types `character` (one character, any case) in
    // the current keyboard layout without modifiers; none when no key does.
    virtual std::optional<quint16> keyCode(const QString& character) const = 0;

    // Key down, then key up; stops at the first failure.
    Status postKeyStroke(int pid, quint16 keyCode, KeyModifiers modifiers)
    {
        if (auto down = postKeyEvent(pid, keyCode, true, modifiers); !down)
            return down;
        return postKeyEvent(pid, keyCode, false, modifiers);
    }
};

} // namespace morvick
