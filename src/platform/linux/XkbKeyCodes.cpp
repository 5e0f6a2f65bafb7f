/*
 * Translates virtual key codes to X key codes through a table built at compile time, and searches
 * a keymap for the key that types a given character. The search walks that same table in ascending
 * order, converts each entry to an X key code and asks the keymap what the key types at its base
 * level. Nothing is remembered between calls.
 */
#include "platform/linux/XkbKeyCodes.h"

#include <array>
#include <xkbcommon/xkbcommon.h>

namespace morvick {

namespace {

// X key codes are evdev codes offset by 8.
constexpr quint32 evdevOffset = 8;
// Works as the empty mark because the table starts zeroed and no listed key has evdev code 0.
constexpr quint32 none = 0;

// Evdev code of the key at each virtual key code, 0 where no such key exists.
constexpr std::array<quint32, 128> evdevByVirtualKey = [] {
    std::array<quint32, 128> table{};
    const std::pair<int, quint32> keys[] = {
        {0, 30},   {1, 31},   {2, 32},   {3, 33},   {4, 35},   {5, 34},   {6, 44},   {7, 45},   {8, 46},
        {9, 47},   {10, 86},  {11, 48},  {12, 16},  {13, 17},  {14, 18},  {15, 19},  {16, 21},  {17, 20},
        {18, 2},   {19, 3},   {20, 4},   {21, 5},   {22, 7},   {23, 6},   {24, 13},  {25, 10},  {26, 8},
        {27, 12},  {28, 9},   {29, 11},  {30, 27},  {31, 24},  {32, 22},  {33, 26},  {34, 23},  {35, 25},
        {36, 28},  {37, 38},  {38, 36},  {39, 40},  {40, 37},  {41, 39},  {42, 43},  {43, 51},  {44, 53},
        {45, 49},  {46, 50},  {47, 52},  {48, 15},  {49, 57},  {50, 41},  {51, 14},  {53, 1},   {65, 83},
        {67, 55},  {69, 78},  {71, 69},  {75, 98},  {76, 96},  {78, 74},  {81, 117}, {82, 82},  {83, 79},
        {84, 80},  {85, 81},  {86, 75},  {87, 76},  {88, 77},  {89, 71},  {91, 72},  {92, 73},
    };
    // Runs at compile time, so an index of 128 or more fails the build; a virtual key listed twice
    // would silently keep its later code.
    for (const auto& [virtualKey, evdev] : keys)
        table[virtualKey] = evdev;
    return table;
}();

} // namespace

std::optional<quint32> xkbKeyCodeForVirtualKey(quint16 virtualKey)
{
    // The range test must come first, since operator[] checks no bounds.
    if (virtualKey >= evdevByVirtualKey.size() || evdevByVirtualKey[virtualKey] == none)
        return std::nullopt;
    // Virtual key 0 has evdev code 30 and so gives 38; virtual key 52 is not listed and gave
    // nullopt above.
    return evdevByVirtualKey[virtualKey] + evdevOffset;
}

std::optional<quint16> virtualKeyCodeInLayout(xkb_keymap* keymap, quint32 layout, const QString& character)
{
    if (!keymap || character.isEmpty())
        return std::nullopt;
    const QString wanted = character.toLower();
    for (quint16 virtualKey = 0; virtualKey < evdevByVirtualKey.size(); ++virtualKey) {
        const std::optional<quint32> keyCode = xkbKeyCodeForVirtualKey(virtualKey);
        if (!keyCode)
            continue;
        const xkb_keysym_t* symbols = nullptr;
        // Level 0 is the key without any modifier.
        const int count = xkb_keymap_key_get_syms_by_level(keymap, *keyCode, layout, 0, &symbols);
        // Leaves before symbols[0] is read, as a key without symbols here supplies none to read.
        if (count <= 0)
            continue;
        // A dead key types nothing by itself and has no code point.
        const char32_t codePoint = xkb_keysym_to_utf32(symbols[0]);
        if (codePoint == 0)
            continue;
        // Both sides are lowercased, so "A" finds the key typing "a". One code point is compared
        // with the whole string, so "ab" matches no key.
        if (QString::fromUcs4(&codePoint, 1).toLower() == wanted)
            return virtualKey;
    }
    return std::nullopt;
}

} // namespace morvick
