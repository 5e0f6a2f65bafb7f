/*
 * Checks the two ways JsonReader takes values from a JSON object. Lenient readers return a
 * fallback or a clamped value and leave the reader ok, while the strict ones return an error and
 * make the reader keep the first failure. Both are fed from one sample object holding a value of
 * each awkward kind, so a key such as "int" or "huge" can be read as several types and the answers
 * compared.
 */
#include "foundation/Decoding.h"

#include <QJsonDocument>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace morvick {
namespace {

enum class Position { Left, Bottom, Right };
// Maps the raw JSON strings to the enum and, through rawFromChoice, back again. The sample's "top"
// has no entry on purpose, to serve as the unknown choice.
constexpr std::array<std::pair<const char*, Position>, 3> positionNames { {
    { "left", Position::Left },
    { "bottom", Position::Bottom },
    { "right", Position::Right },
} };

QJsonObject sample()
{
    QJsonObject object = QJsonDocument::fromJson(R"({
        "int": 42, "negative": -5, "huge": 1e300, "fraction": 1.5, "whole": 3.0,
        "true": true, "text": "7", "list": ["a", 1, "b", null], "null": null,
        "object": {"x": 1}, "position": "right", "unknownPosition": "top"
    })")
                             .object();
    // JSON has no syntax for NaN or infinity, so these two are inserted after parsing.
    object.insert(QStringLiteral("nan"), std::numeric_limits<double>::quiet_NaN());
    object.insert(QStringLiteral("inf"), std::numeric_limits<double>::infinity());
    return object;
}

// One row holds what three lenient readers make of the same key, called with the arguments noted
// beside each field. The integer fallback of -1 lies outside 0 to 100, so it cannot be mistaken
// for a clamped result.
struct NumberCase {
    const char* key;
    qint64 integer; // integer(key, -1, 0, 100)
    double real; // real(key, -1, -10, 100)
    bool boolean; // boolean(key, false)
};

TEST(JsonReader, LenientReadersKeepTypesApartClampAndFallBack)
{
    const JsonReader in(sample());
    // Numbers outside the range are clamped: -5 becomes 0 as an integer but stays -5 as a real,
    // whose range starts at -10. A value of the wrong kind gives the fallback: 1.5 is not rounded
    // to an integer, though 3.0 counts as 3, and true is not 1. Infinity also falls back instead
    // of being clamped to 100.
    const NumberCase cases[] = {
        { "int", 42, 42, false },
        { "negative", 0, -5, false },
        { "huge", 100, 100, false },
        { "fraction", -1, 1.5, false },
        { "whole", 3, 3, false },
        { "true", -1, -1, true },
        { "text", -1, -1, false },
        { "null", -1, -1, false },
        { "list", -1, -1, false },
        { "nan", -1, -1, false },
        { "inf", -1, -1, false },
        { "missing", -1, -1, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const QString key = QString::fromLatin1(c.key);
        EXPECT_EQ(in.integer(key, -1, 0, 100), c.integer);
        EXPECT_DOUBLE_EQ(in.real(key, -1, -10, 100), c.real);
        EXPECT_EQ(in.boolean(key, false), c.boolean);
    }
    // Clamping must also hold at the very ends of the integer range.
    EXPECT_EQ(in.integer(QStringLiteral("huge"), 0), std::numeric_limits<qint64>::max());
    EXPECT_EQ(in.string(QStringLiteral("text")), QStringLiteral("7"));
    // A number is not turned into text: 42 read as a string gives the fallback.
    EXPECT_EQ(in.string(QStringLiteral("int"), QStringLiteral("none")), QStringLiteral("none"));
    // Elements that are not strings are skipped, here 1 and null, and the rest keep their order.
    EXPECT_EQ(
        in.stringList(QStringLiteral("list")), QStringList({ QStringLiteral("a"), QStringLiteral("b") }));
    EXPECT_TRUE(in.stringList(QStringLiteral("text")).isEmpty());
    // After all these fallbacks the reader still reports no failure.
    EXPECT_TRUE(in.ok());
}

TEST(JsonReader, ChoicesAndSnappingOnlyYieldAllowedValues)
{
    QJsonObject object = sample();
    object.insert(QStringLiteral("size"), 50);
    object.insert(QStringLiteral("tie"), 40);
    const JsonReader in(object);

    EXPECT_EQ(in.choice(QStringLiteral("position"), Position::Bottom, positionNames), Position::Right);
    EXPECT_EQ(
        in.choice(QStringLiteral("unknownPosition"), Position::Bottom, positionNames), Position::Bottom);
    // The value 42 is no string, so it cannot name a choice and the fallback is returned.
    EXPECT_EQ(in.choice(QStringLiteral("int"), Position::Left, positionNames), Position::Left);
    EXPECT_EQ(in.choice(QStringLiteral("position"), 0, { { "right", 2 }, { "left", 1 } }), 2);
    EXPECT_EQ(rawFromChoice(Position::Left, positionNames), QStringLiteral("left"));

    // 50 lies 2 from 48 and 14 from 64, so it snaps to 48.
    EXPECT_DOUBLE_EQ(in.snapped(QStringLiteral("size"), 64, { 32, 48, 64 }), 48);
    // 40 lies 8 from both 48 and 32. The smaller one wins, although 48 comes first in the list.
    EXPECT_DOUBLE_EQ(in.snapped(QStringLiteral("tie"), 64, { 48, 32, 64 }), 32);
    // The fallback is returned as given, even though 64 is not among the allowed values here.
    EXPECT_DOUBLE_EQ(in.snapped(QStringLiteral("nan"), 64, { 32, 48 }), 64);
    EXPECT_DOUBLE_EQ(in.snapped(QStringLiteral("text"), 64, { 32, 48 }), 64);
}

TEST(JsonReader, StrictReadersFailTheRecordAndRememberTheFirstFailure)
{
    const QJsonObject object = sample();
    struct Case {
        const char* what;
        std::function<Status(const JsonReader&)> read;
        DecodingError expected;
    };
    // The strict readers return results of different value types. Dropping the value and keeping
    // the error lets them all share the one signature in Case.
    auto status = [](const auto& result) -> Status {
        if (result)
            return {};
        return fail(result.error());
    };
    // The codes separate three situations: no such key, a value of the wrong kind, and the right
    // kind with an unacceptable value. So 1.5 as an integer is WrongType but 1e300 is
    // InvalidValue, 42 against 0 to 10 fails instead of being clamped, and null is WrongType
    // because its key exists.
    const Case cases[] = {
        { "missing string", [&](const JsonReader& r) { return status(r.requiredString("nope")); },
            DecodingError::MissingKey },
        { "number as string", [&](const JsonReader& r) { return status(r.requiredString("int")); },
            DecodingError::WrongType },
        { "integer as boolean", [&](const JsonReader& r) { return status(r.requiredBoolean("int")); },
            DecodingError::WrongType },
        { "fraction as integer", [&](const JsonReader& r) { return status(r.requiredInteger("fraction")); },
            DecodingError::WrongType },
        { "boolean as integer", [&](const JsonReader& r) { return status(r.requiredInteger("true")); },
            DecodingError::WrongType },
        { "integer out of range",
            [&](const JsonReader& r) { return status(r.requiredInteger("int", 0, 10)); },
            DecodingError::InvalidValue },
        { "huge as integer", [&](const JsonReader& r) { return status(r.requiredInteger("huge")); },
            DecodingError::InvalidValue },
        { "NaN as real", [&](const JsonReader& r) { return status(r.requiredReal("nan")); },
            DecodingError::InvalidValue },
        { "null as object", [&](const JsonReader& r) { return status(r.requiredObject("null")); },
            DecodingError::WrongType },
        { "unknown choice",
            [&](const JsonReader& r) {
                return status(r.requiredChoice<Position>("unknownPosition", positionNames));
            },
            DecodingError::InvalidValue },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh reader for each case, since a reader holds on to its first failure and would
        // report that one for later cases. It records failures even though it is const.
        const JsonReader in(object, QStringLiteral("dock item"));
        const Status result = c.read(in);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().domain, QString::fromLatin1(decodingErrorDomain));
        EXPECT_EQ(result.error().code, int(c.expected));
        ASSERT_FALSE(in.ok());
        EXPECT_EQ(in.error(), result.error());
    }

    const JsonReader in(object, QStringLiteral("dock item"));
    // The value_or fallbacks, 0 here and Left below, differ from the expected values, so a failed
    // read cannot pass unnoticed.
    EXPECT_EQ(in.requiredInteger("whole").value_or(0), 3);
    EXPECT_EQ(
        in.requiredChoice<Position>("position", positionNames).value_or(Position::Left), Position::Right);
    EXPECT_EQ(in.requiredObject("object")->value(QStringLiteral("x")).toInt(), 1);
    EXPECT_TRUE(in.ok());
    // Two different failures in a row, MissingKey and then WrongType: the reader must report the
    // first, while the second call still returns its own error.
    auto first = in.requiredString("nope");
    auto second = in.requiredBoolean("int");
    ASSERT_FALSE(in.status());
    EXPECT_EQ(in.error(), first.error());
    EXPECT_NE(in.error(), second.error());
    // The label given to the constructor appears in the message, telling which record failed.
    EXPECT_TRUE(in.error().message.contains(QStringLiteral("dock item")));
}

} // namespace
} // namespace morvick
