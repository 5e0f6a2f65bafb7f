/*
 * Pins how the simulated keyboard finds key codes and posts key strokes. SimKeyEvents looks a
 * character up in the layout last given to setLayout and records what it posts for the tests to
 * read back. The SimFaults it is built on can make a post fail.
 */
#include "platform/sim/SimFaults.h"
#include "platform/sim/SimKeyEvents.h"

#include <gtest/gtest.h>

using namespace morvick;

namespace {

TEST(KeyEventsTest, KeyCodesFollowTheCurrentLayout)
{
    SimFaults faults;
    SimKeyEvents keys(faults);
    // Letters are found whatever their case: N gives 45 here, and M finds the entry for m further
    // down.
    const std::pair<const char*, int> us[] = {{"a", 0}, {"v", 9}, {"N", 45}, {"m", 46}, {"t", 17}, {"1", 18},
                                              {" ", 49}, {"\r", 36}, {"\x1b", 53}};
    for (const auto& [character, code] : us)
        EXPECT_EQ(keys.keyCode(QString::fromLatin1(character)), quint16(code)) << character;
    EXPECT_EQ(keys.keyCode(QStringLiteral("é")), std::nullopt);
    EXPECT_EQ(keys.keyCode(QString()), std::nullopt);
    // Just one character names a key; the empty string and two letters give no code.
    EXPECT_EQ(keys.keyCode(QStringLiteral("mm")), std::nullopt);

    // A layout where m sits elsewhere and v is missing.
    auto layout = SimKeyEvents::usLayout();
    // Replaces the entry for m, which was 46 in the US layout.
    layout.insert(QStringLiteral("m"), 41);
    layout.remove(QStringLiteral("v"));
    keys.setLayout(layout);
    EXPECT_EQ(keys.keyCode(QStringLiteral("M")), quint16(41));
    EXPECT_EQ(keys.keyCode(QStringLiteral("v")), std::nullopt);
}

TEST(KeyEventsTest, KeyStrokesPostDownThenUpWithExactlyTheModifiers)
{
    SimFaults faults;
    SimKeyEvents keys(faults);
    const KeyModifiers commandShift = KeyModifier::command | KeyModifier::shift;
    // Pinned as a number, so a change to the bit of either modifier shows here.
    EXPECT_EQ(commandShift.toInt(), 0x120000);

    ASSERT_TRUE(keys.postKeyStroke(77, 17, commandShift));
    // One stroke gives two events that differ in the flag alone, true for down and then false for
    // up.
    EXPECT_EQ(keys.postedEvents(), (QList<SimKeyEvents::PostedEvent>{{77, 17, true, commandShift},
                                                                      {77, 17, false, commandShift}}));

    faults.arm(QStringLiteral("keyEvents.post"), SimFault::fail({}, 1));
    // Drops the events of the first stroke, so the list below shows what the failed one posted.
    keys.clearPostedEvents();
    EXPECT_FALSE(keys.postKeyStroke(77, 45, commandShift));
    EXPECT_TRUE(keys.postedEvents().isEmpty()); // no key-up without its key-down
}

} // namespace

namespace {

TEST(KeyEventsTest, TheSimulatedDesktopKnowsAUsAndAFrenchLayout)
{
    SimFaults faults;
    SimKeyEvents keys(faults);
    // Character, US key, French (AZERTY) key; -1: typed only with a modifier.
    const std::tuple<const char*, int, int> table[] = {
        {"m", 46, 41}, {",", 43, 46}, {"a", 0, 12},  {"q", 12, 0},  {"z", 6, 13},   {"w", 13, 6},
        {"v", 9, 9},   {"n", 45, 45}, {"1", 18, -1}, {";", 41, 43}, {"é", -1, 19},  {"^", -1, -1},
    };
    for (const auto& layout : {SimKeyEvents::usLayout(), SimKeyEvents::frenchLayout()}) {
        const bool french = layout == SimKeyEvents::frenchLayout();
        keys.setLayout(layout);
        for (const auto& [character, us, fr] : table) {
            // A -1 in the table stands for no code: é has none in the US layout and 19 in the
            // French one.
            const int expected = french ? fr : us;
            // Read as UTF-8, since é takes two bytes there and would otherwise arrive as two
            // characters, which have no code.
            EXPECT_EQ(keys.keyCode(QString::fromUtf8(character)),
                      expected < 0 ? std::nullopt : std::optional<quint16>(quint16(expected)))
                << character << (french ? " (French)" : " (US)");
        }
    }
}

} // namespace
