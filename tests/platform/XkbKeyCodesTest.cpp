/*
 * Checks the search for the virtual key code that types a character in a given keyboard layout.
 * The fixture compiles real keymaps with xkbcommon and owns them until the test ends; the tests
 * are skipped where no keyboard descriptions are installed. The simulated layouts are held against
 * the same keymaps, so the simulation and the real search must agree.
 */
#include "platform/linux/XkbKeyCodes.h"
#include "platform/sim/SimKeyEvents.h"

#include <QDir>
#include <gtest/gtest.h>
#include <memory>
#include <xkbcommon/xkbcommon.h>

using namespace morvick;

namespace {

// Keymaps compiled from the installed keyboard descriptions, the way the X
// server compiles the user's.
struct Keymaps : ::testing::Test {
    // xkbcommon objects are counted C references, so unique_ptr gives each one back through its
    // unref function.
    struct ContextFree {
        void operator()(xkb_context* context) const { xkb_context_unref(context); }
    };
    struct KeymapFree {
        void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
    };
    std::unique_ptr<xkb_context, ContextFree> context{xkb_context_new(XKB_CONTEXT_NO_FLAGS)};
    // Declared after the context, so the keymaps are released before it. The raw pointers handed
    // out stay valid when the vector grows, since only their owners move.
    std::vector<std::unique_ptr<xkb_keymap, KeymapFree>> made;

    void SetUp() override
    {
        if (!QDir(QStringLiteral("/usr/share/X11/xkb/symbols")).exists() || !context)
            GTEST_SKIP() << "no keyboard descriptions installed";
    }
    // Gives null when the keymap does not compile, which is why callers assert on it before use.
    xkb_keymap* keymap(const char* layouts, const char* variants = "")
    {
        const xkb_rule_names names{"evdev", "pc105", layouts, variants, ""};
        made.emplace_back(xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
        return made.back().get();
    }
    // Negative stands for "no key" because 0 is a real code: it is what "A" gives in the US
    // layout.
    static std::optional<quint16> code(int value) { return value < 0 ? std::nullopt : std::optional(quint16(value)); }
};

TEST_F(Keymaps, FindTheKeyThatTypesACharacterInTheLayoutWithoutModifiers)
{
    // Layout, character, virtual key code (by US place); -1: none without a modifier.
    const std::tuple<const char*, const char*, int> table[] = {
        {"us", "v", 9},  {"us", "n", 45},  {"us", "m", 46}, {"us", "M", 46}, {"us", ",", 43},
        {"us", "A", 0},  {"us", "!", -1},  {"us", "é", -1},
        {"fr", "m", 41}, {"fr", ",", 46},  {"fr", "a", 12}, {"fr", "q", 0},  {"fr", "1", -1},
        {"fr", "é", 19}, {"fr", "^", -1}, // the circumflex key is a dead key there
        {"de", "z", 16}, {"de", "y", 6},   {"de", "ü", 33}, {"de", "´", -1},
        {"jp", "m", 46}, {"jp", "v", 9},
    };
    // Capitals find the key of their small letter: "M" gives 46, as "m" does. A character that
    // needs Shift gives none, such as "!" in the US layout or "1" in the French one.
    for (const auto& [layout, character, expected] : table) {
        xkb_keymap* map = keymap(layout);
        ASSERT_NE(map, nullptr) << layout;
        EXPECT_EQ(virtualKeyCodeInLayout(map, 0, QString::fromUtf8(character)), code(expected))
            << layout << " " << character;
    }
}

TEST_F(Keymaps, TheCurrentLayoutOfSeveralAnswers)
{
    // One keymap holding both layouts, numbered in the order listed: "m" is 46 in layout 0 and 41
    // in layout 1. A null keymap or an empty character gives no key.
    xkb_keymap* map = keymap("us,fr");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(virtualKeyCodeInLayout(map, 0, QStringLiteral("m")), code(46));
    EXPECT_EQ(virtualKeyCodeInLayout(map, 1, QStringLiteral("m")), code(41));
    EXPECT_EQ(virtualKeyCodeInLayout(nullptr, 0, QStringLiteral("m")), std::nullopt);
    EXPECT_EQ(virtualKeyCodeInLayout(map, 0, QString()), std::nullopt);
}

TEST_F(Keymaps, TheSimulatedLayoutsTypeWhatTheRealOnesDo)
{
    const std::pair<const char*, QHash<QString, quint16>> layouts[] = {
        {"us", SimKeyEvents::usLayout()},
        {"fr", SimKeyEvents::frenchLayout()},
    };
    for (const auto& [name, simulated] : layouts) {
        xkb_keymap* map = keymap(name);
        ASSERT_NE(map, nullptr) << name;
        // Goes through the simulated entries only, so a key that just the real layout has is not
        // noticed.
        for (auto it = simulated.cbegin(); it != simulated.cend(); ++it)
            EXPECT_EQ(virtualKeyCodeInLayout(map, 0, it.key()), code(it.value())) << name << " " << it.key().toStdString();
    }
}

} // namespace
