#pragma once

#include <QString>
#include <optional>

namespace morvick {

class KeyEvents;

// The key that types `character` (in practice one letter, either case) in the
// current keyboard layout without modifiers, or none: a dead key or a character
// that needs Shift or Option has no such key. Callers that post shortcuts fall
// back to the US key of the same letter (9 "v", 45 "n", 46 "m").
std::optional<quint16> virtualKeyCode(const KeyEvents& keys, const QString& character);

} // namespace morvick
