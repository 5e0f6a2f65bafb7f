#include "system/workspace/VirtualKeyCode.h"

#include "platform/KeyEvents.h"

namespace morvick {

std::optional<quint16> virtualKeyCode(const KeyEvents& keys, const QString& character)
{
    // Nothing is cached: the layout may change between two shortcuts.
    if (character.isEmpty())
        return std::nullopt;
    return keys.keyCode(character.toLower());
}

} // namespace morvick
