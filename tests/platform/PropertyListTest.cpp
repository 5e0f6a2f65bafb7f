/*
 * Holds the property list reader and writer to a round trip: a fixture value must equal both a
 * hand-written XML text and whatever comes back after serialising it as XML or binary. The fixture
 * and that text describe the same data and have to be edited together. Later tests build on this
 * by damaging the fixture's own bytes, by writing values that no format can store, and by passing
 * values through JSON and QVariant. Comparison is strict about kinds, so an integer that came back
 * as a real would fail the round trips too.
 */
#include "platform/PropertyList.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <QVariant>
#include <gtest/gtest.h>
#include <limits>

using namespace morvick;

namespace {

const char* const handWritten = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>autohide</key>
	<true/>
	<key>tilesize</key>
	<integer>48</integer>
	<key>largesize</key>
	<real>84.5</real>
	<key>offset</key>
	<integer>-7</integer>
	<key>orientation</key>
	<string>left &amp; right ☂</string>
	<key>blob</key>
	<data>AAEC/w==</data>
	<key>when</key>
	<date>2024-03-01T12:30:00Z</date>
	<key>persistent-apps</key>
	<array>
		<dict>
			<key>tile-data</key>
			<dict>
				<key>file-data</key>
				<dict>
					<key>_CFURLString</key>
					<string>file:///Applications/Safari.app/</string>
				</dict>
			</dict>
		</dict>
		<false/>
	</array>
</dict>
</plist>
)";

PlistValue expectedFixture()
{
    PlistDictionary fileData { { "_CFURLString", PlistValue("file:///Applications/Safari.app/") } };
    PlistDictionary tile { { "tile-data",
        PlistValue(PlistDictionary { { "file-data", PlistValue(fileData) } }) } };
    // The blob needs its explicit length of 4, because it begins with a zero byte and a length
    // found by scanning for the terminator would be 0.
    return PlistDictionary {
        { "autohide", PlistValue(true) },
        { "tilesize", PlistValue(48) },
        { "largesize", PlistValue(84.5) },
        { "offset", PlistValue(-7) },
        { "orientation", PlistValue(QStringLiteral("left & right ☂")) },
        { "blob", PlistValue(QByteArray("\x00\x01\x02\xff", 4)) },
        { "when", PlistValue(QDateTime(QDate(2024, 3, 1), QTime(12, 30), QTimeZone::utc())) },
        { "persistent-apps", PlistValue(PlistArray { PlistValue(tile), PlistValue(false) }) },
    };
}

} // namespace

TEST(PropertyList, HandWrittenXmlAndBothSerialisationsReadAlike)
{
    const PlistValue expected = expectedFixture();
    // Starts at the wrong answer, so that reading Xml afterwards proves the parser wrote the
    // detected format.
    PlistFormat format = PlistFormat::Binary;
    auto parsed = parsePropertyList(QByteArray(handWritten), &format);
    ASSERT_TRUE(parsed) << parsed.error().message.toStdString();
    EXPECT_EQ(format, PlistFormat::Xml);
    EXPECT_EQ(*parsed, expected);

    for (PlistFormat out : { PlistFormat::Xml, PlistFormat::Binary }) {
        auto bytes = serializePropertyList(expected, out);
        ASSERT_TRUE(bytes);
        // Preset to the opposite of what was written, for the same reason: a parser that left it
        // untouched would fail the check in both rounds.
        PlistFormat detected = out == PlistFormat::Xml ? PlistFormat::Binary : PlistFormat::Xml;
        auto back = parsePropertyList(*bytes, &detected);
        ASSERT_TRUE(back);
        EXPECT_EQ(detected, out);
        EXPECT_EQ(*back, expected);
    }
}

TEST(PropertyList, ExtremesSurviveBothFormats)
{
    // Each entry sits on an edge: the two ends of the 64-bit range, a fraction with no exact
    // binary form that XML must print with enough digits, and a date before 2001, which the binary
    // format stores as negative seconds.
    const PlistValue value = PlistDictionary {
        { "min", PlistValue(std::numeric_limits<qint64>::min()) },
        { "max", PlistValue(std::numeric_limits<qint64>::max()) },
        { "tenth", PlistValue(0.1) },
        { "old", PlistValue(QDateTime(QDate(1990, 5, 17), QTime(3, 4, 5), QTimeZone::utc())) },
        { "empty", PlistValue(PlistArray {}) },
        { "emptyText", PlistValue(QString()) },
    };
    for (PlistFormat format : { PlistFormat::Xml, PlistFormat::Binary }) {
        auto back = parsePropertyList(*serializePropertyList(value, format));
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, value) << (format == PlistFormat::Xml ? "xml" : "binary");
    }
}

TEST(PropertyList, KindsNeverStandInForEachOther)
{
    // Four values that all resemble "1" or "true", so any hidden conversion between kinds shows up
    // in the checks below.
    const PlistValue yes(true), one(1), oneReal(1.0), text("1");
    EXPECT_EQ(yes.toBool(), true);
    EXPECT_FALSE(yes.toInteger());
    EXPECT_FALSE(yes.toNumber());
    EXPECT_FALSE(one.toBool());
    EXPECT_FALSE(one.toReal());
    // toNumber is the one accessor here that widens: it takes the integer 1 as 1.0, though toReal
    // refuses it, and it still refuses a boolean.
    EXPECT_EQ(one.toNumber(), 1.0);
    EXPECT_FALSE(oneReal.toInteger());
    EXPECT_FALSE(text.toInteger());
    EXPECT_NE(one, oneReal);
    EXPECT_NE(yes, one);
    // A list with one non-text element is not a list of strings.
    EXPECT_FALSE(PlistValue(PlistArray { PlistValue("a"), PlistValue(2) }).toStringList());
    EXPECT_EQ(PlistValue(QStringList { "a", "b" }).toStringList(), QStringList({ "a", "b" }));
    // Looking up a key on an integer, or an index past the end, yields a none value, so look-ups
    // can be chained without testing the kind at each step.
    EXPECT_TRUE(PlistValue(3).value("key").isNone());
    EXPECT_TRUE(PlistValue(PlistArray {}).at(0).isNone());
}

TEST(PropertyList, DamagedInputIsAnErrorNotACrash)
{
    const QByteArray binary = *serializePropertyList(expectedFixture(), PlistFormat::Binary);
    // From no bytes at all to a bare binary signature with nothing behind it. The XML is cut
    // before its closing tags, and the halved binary loses the trailer from which a reader finds
    // the objects.
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("not a property list"),
        QByteArray(handWritten).left(300),
        binary.left(binary.size() / 2),
        QByteArray("bplist00"),
    };
    for (const QByteArray& bytes : cases) {
        auto parsed = parsePropertyList(bytes);
        ASSERT_FALSE(parsed) << bytes.toStdString();
        EXPECT_EQ(parsed.error().domain, QStringLiteral("Morvick.PropertyList"));
    }
}

TEST(PropertyList, ValuesWithoutAStoredFormAreRefused)
{
    EXPECT_FALSE(serializePropertyList(PlistValue(), PlistFormat::Binary));
    // NaN is a real by kind, so the refusal has to come from looking at the number itself.
    EXPECT_FALSE(
        serializePropertyList(PlistValue(std::numeric_limits<double>::quiet_NaN()), PlistFormat::Xml));
    // One bad element spoils the whole write rather than dropping silently.
    EXPECT_FALSE(serializePropertyList(PlistArray { PlistValue(1), PlistValue() }, PlistFormat::Xml));
}

TEST(PropertyList, JsonAndVariantBridgesKeepKindsApart)
{
    const auto json
        = QJsonDocument::fromJson(R"({"i": 3, "r": 3.5, "b": true, "s": "x", "a": [1, "y"]})").object();
    const PlistValue value = PlistValue::fromJson(json);
    // JSON has a single number type, so the bridge must choose: 3 becomes an integer and 3.5 a
    // real. An integer never equals a real here, which makes this check exact.
    EXPECT_EQ(value.value("i"), PlistValue(3));
    EXPECT_EQ(value.value("r"), PlistValue(3.5));
    EXPECT_EQ(value.value("b"), PlistValue(true));
    EXPECT_EQ(value.value("a"), PlistValue(PlistArray { PlistValue(1), PlistValue("y") }));
    EXPECT_EQ(PlistValue::fromJson(value.toJson()), value);
    EXPECT_EQ(PlistValue::fromVariant(value.toVariant()), value);
    EXPECT_TRUE(PlistValue::fromJson(QJsonValue(QJsonValue::Null)).isNone());
}
