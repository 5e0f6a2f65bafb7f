/*
 * Feeds property list bytes to parsePropertyList and checks the tree or the error that comes back.
 * Binary files are put together object by object, and objects refer to each other by their index
 * in order of adding, which allows loops, forward references and false trailers. The tests cover
 * refusal of damaged files, decoding, the depth limit shared by binary and XML, and values that
 * can be read but not written. That last distinction runs through isStorable and
 * serializePropertyList, which must agree.
 */
#include "platform/BinaryPropertyList.h"

#include "support/BinaryPlistBuilder.h"

#include <QTimeZone>
#include <gtest/gtest.h>
#include <limits>

namespace morvick {
namespace {

using test::BinaryPlistBuilder;

// The innermost array is empty. A level costs 15 bytes, 7 to open and 8 to close, so 200,000
// levels make about 3 MB.
QByteArray nestedXml(int levels)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\">" + QByteArray("<array>").repeated(levels)
        + QByteArray("</array>").repeated(levels) + "</plist>";
}

// The label is printed when a check fails, since the bytes alone would not tell which case it was.
struct Damaged {
    const char* what;
    QByteArray bytes;
};

// Each block starts a new builder, so its indexes begin at 0, and object 0 is the top object
// unless build is told otherwise.
QList<Damaged> damagedFiles()
{
    QList<Damaged> cases;
    {
        BinaryPlistBuilder plist;
        // The first list holds references to keys, the second to values: object 1 is the key with
        // the embedded null, object 2 its value.
        plist.add(plist.dictionary({ 1 }, { 2 }));
        plist.add(BinaryPlistBuilder::utf16(QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b")));
        plist.add(BinaryPlistBuilder::integer(1));
        cases.append({ "UTF-16 key holding U+0000", plist.build() });
    }
    {
        BinaryPlistBuilder plist;
        // Object 1 is both key and value. A number is fine as a value, so the key is what makes
        // this file damaged.
        plist.add(plist.dictionary({ 1 }, { 1 }));
        plist.add(BinaryPlistBuilder::integer(7));
        cases.append({ "key that is a number", plist.build() });
    }
    cases.append({ "200,000 levels deep", BinaryPlistBuilder::nestedArrays(200'000) });
    {
        BinaryPlistBuilder plist;
        plist.add(plist.array({ 0 }));
        cases.append({ "array holding itself", plist.build() });
    }
    {
        BinaryPlistBuilder plist;
        // Object 0 holds object 1, whose value is object 0 again. The loop passes through two
        // kinds of container, so it must be tracked across arrays and dictionaries together.
        plist.add(plist.array({ 1 }));
        plist.add(plist.dictionary({ 2 }, { 0 }));
        plist.add(BinaryPlistBuilder::ascii("k"));
        cases.append({ "containers holding each other", plist.build() });
    }
    {
        // Every array holds the next one twice: 2^60 values once unfolded.
        BinaryPlistBuilder plist;
        // Object i names object i + 1 twice and the leaf is object 60, so 61 stored objects are
        // enough. There is no loop here: a loop check alone lets this through, and the amount
        // unfolded has to be bounded too.
        for (int i = 0; i < 60; ++i)
            plist.add(plist.array({ quint64(i + 1), quint64(i + 1) }));
        plist.add(BinaryPlistBuilder::ascii("leaf"));
        cases.append({ "shared arrays unfolding without end", plist.build() });
    }
    {
        BinaryPlistBuilder plist;
        // The table has one entry, index 0, so reference 5 points at nothing.
        plist.add(plist.array({ 5 }));
        cases.append({ "reference past the object table", plist.build() });
    }
    {
        BinaryPlistBuilder plist;
        // 0x4 marks data, and F says that the length follows as an integer object; 0x13 is an
        // integer of 2^3 = 8 bytes. The stated length is a million bytes, far more than the file
        // has.
        plist.add(QByteArray(1, '\x4F') + QByteArray(1, '\x13') + BinaryPlistBuilder::bigEndian(1'000'000, 8));
        cases.append({ "data longer than the file", plist.build() });
    }
    {
        BinaryPlistBuilder plist;
        // The same long form for an array. With references of four bytes, 2^62 of them come to
        // 2^64 bytes, which wraps to 0 in 64 bits, so a size check that simply multiplies would
        // accept the count.
        plist.add(QByteArray(1, '\xAF') + QByteArray(1, '\x13') + BinaryPlistBuilder::bigEndian(quint64(1) << 62, 8));
        cases.append({ "array count beyond any file", plist.build() });
    }
    {
        BinaryPlistBuilder plist;
        plist.add(BinaryPlistBuilder::integer(1));
        cases.append({ "top object out of range", plist.build(3) });
        cases.append({ "object count beyond the table", plist.build(0, { quint64(1) << 40, {}, {} }) });
        cases.append({ "offset table inside the trailer", plist.build(0, { {}, quint64(1) << 20, {} }) });
        cases.append({ "offsets of no size", plist.build(0, { {}, {}, 0 }) });
        QByteArray later = plist.build();
        // The new header has the same eight bytes of length, so the offsets still fit and the
        // version is the one difference.
        later.replace(0, 8, "bplist15");
        cases.append({ "unknown version", later });
    }
    {
        BinaryPlistBuilder plist;
        plist.add(QByteArray(1, '\xC1') + QByteArray(1, '\x00'));
        cases.append({ "set", plist.build() });
    }
    cases.append({ "XML 200,000 levels deep", nestedXml(200'000) });
    return cases;
}

TEST(BinaryPropertyListTest, DamagedStructuresAreRefusedBeforeAnythingReadsThem)
{
    for (const Damaged& file : damagedFiles()) {
        const auto parsed = parsePropertyList(file.bytes);
        // Stops at the first file that is accepted, because a parsed result has no error for the
        // next two checks to read.
        ASSERT_FALSE(parsed) << file.what;
        EXPECT_EQ(parsed.error().domain, QString::fromLatin1(propertyListErrorDomain)) << file.what;
        EXPECT_EQ(parsed.error().code, PropertyListDamaged) << file.what;
    }
}

TEST(BinaryPropertyListTest, EveryKindReadsBackAndSharedObjectsUnfold)
{
    BinaryPlistBuilder plist;
    const quint64 shared = plist.add(BinaryPlistBuilder::ascii("same"));
    const quint64 keyA = plist.add(BinaryPlistBuilder::ascii("a"));
    const quint64 keyB = plist.add(BinaryPlistBuilder::utf16(QStringLiteral("b☂")));
    // Reserves index 3 for the list before its members are added. It is filled in by replace, and
    // so refers forward to objects 4 to 10 as well as back to object 0.
    const quint64 list = plist.add(QByteArray()); // filled below, pointing forward
    const quint64 negative = plist.add(BinaryPlistBuilder::integer(-5));
    // 0x14 is an integer of 2^4 = 16 bytes. The upper eight are zero and the lower eight hold 9,
    // so the value fits 64 bits.
    const quint64 wide = plist.add(QByteArray(1, '\x14') + QByteArray(8, '\0') + BinaryPlistBuilder::bigEndian(9, 8));
    const quint64 single = plist.add(QByteArray(1, '\x22') + QByteArray::fromHex("3fc00000")); // 1.5f
    // Binary property lists count dates in seconds from the start of 2001 UTC, which is 978307200
    // in Unix time; 1.5 more gives the 978307201500 milliseconds expected below.
    const quint64 when = plist.add(BinaryPlistBuilder::date(1.5));
    // The length is passed explicitly because the first data byte is zero and would end a C
    // string.
    const quint64 data = plist.add(QByteArray(1, '\x42') + QByteArray("\x00\xff", 2));
    const quint64 yes = plist.add(BinaryPlistBuilder::boolean(true));
    // 0x80 is a UID of one byte. It reads back as a dictionary with the key CF$UID, here with the
    // number 7.
    const quint64 uid = plist.add(QByteArray(1, '\x80') + QByteArray(1, '\x07'));
    plist.replace(list, plist.array({ shared, negative, wide, single, when, data, yes, uid }));
    // The shared string is used inside the list and again as the value of the second key. Meeting
    // an object twice is not a loop, so both places get its value.
    const quint64 top = plist.add(plist.dictionary({ keyA, keyB }, { list, shared }));

    const auto parsed = parsePropertyList(plist.build(top));
    ASSERT_TRUE(parsed) << parsed.error().message.toStdString();
    const PlistValue expected = PlistDictionary {
        { "a",
            PlistArray { PlistValue("same"), PlistValue(-5), PlistValue(9), PlistValue(1.5),
                PlistValue(QDateTime::fromMSecsSinceEpoch(978307201500, QTimeZone::utc())),
                PlistValue(QByteArray("\x00\xff", 2)), PlistValue(true),
                PlistValue(PlistDictionary { { "CF$UID", PlistValue(7) } }) } },
        { QStringLiteral("b☂"), PlistValue("same") },
    };
    EXPECT_EQ(*parsed, expected);
}

TEST(BinaryPropertyListTest, NestingLimitIsTheSameForReadingAndWriting)
{
    // The outermost array is at depth 0, so n levels put the innermost at depth n - 1, and
    // maximumDepth + 1 levels just reach the limit. One level more must fail in both formats.
    const int deepest = PropertyListLimits::maximumDepth + 1;
    for (int levels : { deepest, deepest + 1 }) {
        const bool fits = levels == deepest;
        const auto binary = parsePropertyList(BinaryPlistBuilder::nestedArrays(levels));
        const auto xml = parsePropertyList(nestedXml(levels));
        EXPECT_EQ(bool(binary), fits) << levels;
        EXPECT_EQ(bool(xml), fits) << levels;
        if (fits) {
            EXPECT_EQ(*binary, *xml);
            EXPECT_TRUE(binary->isStorable());
            // Whatever depth the reader accepts the writer must accept too, or a file could be
            // opened and not saved again.
            EXPECT_TRUE(serializePropertyList(*binary, PlistFormat::Binary));
        }
    }
}

TEST(BinaryPropertyListTest, ValuesNoFileCanHoldAreReadButNotStorable)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const QByteArray unstorable[] = {
        BinaryPlistBuilder::real(nan),
        BinaryPlistBuilder::real(-infinity),
        BinaryPlistBuilder::date(1e12), // far past what files keep
        BinaryPlistBuilder::date(nan),
        BinaryPlistBuilder::utf16(QStringLiteral("cut") + QChar(u'\0') + QStringLiteral("short")),
        // A lone surrogate has no UTF-8 form: it would be written changed.
        BinaryPlistBuilder::utf16(QStringLiteral("half ") + QChar(char16_t(0xD977))),
    };
    for (const QByteArray& object : unstorable) {
        BinaryPlistBuilder plist;
        // Keys are objects 1 and 3, values 2 and 4. The good entry beside the bad one shows that
        // the fault is found in the value that has it.
        plist.add(plist.dictionary({ 1, 3 }, { 2, 4 }));
        plist.add(BinaryPlistBuilder::ascii("bad"));
        plist.add(object);
        plist.add(BinaryPlistBuilder::ascii("good"));
        plist.add(BinaryPlistBuilder::integer(1));
        const auto parsed = parsePropertyList(plist.build());
        ASSERT_TRUE(parsed) << object.toHex().toStdString();
        EXPECT_FALSE(parsed->value("bad").isStorable()) << object.toHex().toStdString();
        // Storability covers the whole tree: one bad value makes the root unstorable, while its
        // neighbour stays storable.
        EXPECT_FALSE(parsed->isStorable());
        EXPECT_TRUE(parsed->value("good").isStorable());
        EXPECT_FALSE(serializePropertyList(*parsed, PlistFormat::Binary));
    }
    const QByteArray nanXml = R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><real>nan</real></plist>)";
    const auto parsed = parsePropertyList(nanXml);
    ASSERT_TRUE(parsed);
    EXPECT_FALSE(parsed->isStorable());
    // The latest date that can be stored lies somewhere between these two.
    EXPECT_TRUE(PlistValue(QDateTime(QDate(2060, 1, 1), QTime(0, 0), QTimeZone::utc())).isStorable());
    EXPECT_FALSE(PlistValue(QDateTime(QDate(2070, 1, 1), QTime(0, 0), QTimeZone::utc())).isStorable());
}

} // namespace
} // namespace morvick
