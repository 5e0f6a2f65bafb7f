/*
 * Checks a clipboard entry as a plain value: its title and size, its fingerprint, and its coded
 * form as a list. Entries are built by hand with a fingerprint made from their own content, then
 * encoded and decoded without any file or keyring. Encoding writes a binary property list, while
 * decoding also takes the older JSON form. A list is read completely or not at all, so one bad
 * record refuses it.
 */
#include "integrations/clipboard/ClipboardItem.h"

#include "platform/PropertyList.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <gtest/gtest.h>

namespace morvick {
namespace {

// The fingerprint is made from both the text and its formatting, so the two must be the same
// values the item holds.
ClipboardItem textItem(const QString& text, std::optional<ClipboardRichTextMetadata> rich = std::nullopt)
{
    ClipboardItem item;
    item.id = QUuid::createUuid();
    item.date = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    item.text = text;
    item.richText = rich;
    item.fingerprint = ClipboardItem::textFingerprint(text, rich);
    return item;
}

ClipboardItem fileItem(const QList<QUrl>& urls)
{
    ClipboardItem item;
    item.id = QUuid::createUuid();
    item.date = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    item.files = urls;
    item.fingerprint = ClipboardItem::filesFingerprint(urls);
    return item;
}

TEST(ClipboardItemValues, TitleAndByteSize)
{
    struct Case {
        const char* name;
        ClipboardItem item;
        QString title;
        qint64 bytes;
    };
    // No id, date or fingerprint is set, since neither the title nor the size needs them.
    ClipboardItem image;
    image.image = QByteArray(100, 'x');
    ClipboardRichTextMetadata tenBytesOfRtf{QByteArray(10, 'r'), std::nullopt, std::nullopt};
    const Case cases[] = {
        {"empty text", textItem(QString()), QString(), 0},
        {"two files", fileItem({QUrl::fromLocalFile("/a/b.txt"), QUrl::fromLocalFile("/c/d e.pdf")}),
         QStringLiteral("b.txt, d e.pdf"), 15 + 19},
        {"image", image, QStringLiteral("Image"), 100},
        {"e acute with rtf", textItem(QString::fromUtf8("é"), tenBytesOfRtf), QString::fromUtf8("é"), 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.item.title(), c.title);
        EXPECT_EQ(c.item.byteSize(), c.bytes);
    }
}

TEST(ClipboardItemValues, FingerprintsNeverCollideAcrossKindsOrSplits)
{
    const QUrl a = QUrl::fromLocalFile("/a"), b = QUrl::fromLocalFile("/b");
    // Exactly the text one would get by writing the two file URLs on separate lines. Below it is
    // used as a text, as a list of two files and as a single URL, and each must give another
    // fingerprint.
    const QString joined = a.toString(QUrl::FullyEncoded) + QLatin1Char('\n') + b.toString(QUrl::FullyEncoded);
    const QList<QString> prints = {
        ClipboardItem::textFingerprint(QStringLiteral("x"), std::nullopt),
        // The same text with formatting is another entry.
        ClipboardItem::textFingerprint(QStringLiteral("x"), ClipboardRichTextMetadata{QByteArray("{\\rtf1 x}"), {}, {}}),
        // The same bytes in another rich-text form.
        ClipboardItem::textFingerprint(QStringLiteral("x"), ClipboardRichTextMetadata{{}, {}, QByteArray("{\\rtf1 x}")}),
        // A text that spells out a file list is no file list.
        ClipboardItem::textFingerprint(joined, std::nullopt),
        ClipboardItem::filesFingerprint({a, b}),
        ClipboardItem::filesFingerprint({b, a}),
        ClipboardItem::filesFingerprint({QUrl(joined)}),
        ClipboardItem::imageFingerprint(QByteArray("x")),
        ClipboardItem::textFingerprint(QStringLiteral("xy"), std::nullopt),
        ClipboardItem::textFingerprint(QStringLiteral("x"), ClipboardRichTextMetadata{QByteArray("y"), {}, {}}),
    };
    // A set drops duplicates, so equal sizes mean that no two of the fingerprints are the same.
    EXPECT_EQ(QSet<QString>(prints.begin(), prints.end()).size(), prints.size());
    for (const QString& print : prints)
        EXPECT_EQ(print.size(), 64) << print.toStdString();
    // Being different is not enough, as random values would pass the check above. The same content
    // must also give the same fingerprint again.
    EXPECT_EQ(ClipboardItem::textFingerprint(QStringLiteral("x"), std::nullopt),
              ClipboardItem::textFingerprint(QStringLiteral("x"), std::nullopt));
}

TEST(ClipboardItemValues, CodedFormRoundTripsAndLeavesAbsentFieldsOut)
{
    ClipboardItem rich = textItem(QStringLiteral("hello"), ClipboardRichTextMetadata{{}, {}, QByteArray("<b>hello</b>")});
    rich.source = QStringLiteral("Editor");
    rich.pinned = true;
    ClipboardItem image;
    image.id = QUuid::createUuid();
    // The 123 milliseconds show whether the coded date keeps fractions of a second.
    image.date = QDateTime::fromMSecsSinceEpoch(1'700'000'000'123, Qt::UTC);
    // The first byte is not valid UTF-8 on its own, so the data survives only if it is stored as
    // bytes and not as text.
    image.image = QByteArray("\x89PNG", 4);
    image.fingerprint = ClipboardItem::imageFingerprint(*image.image);
    const QList<ClipboardItem> items = {rich, fileItem({QUrl::fromLocalFile("/tmp/a b.txt")}), image};

    const PlistDictionary coded = *rich.encoded().toDictionary();
    // Of the three rich-text forms only the HTML one was given, and the two absent ones must leave
    // no key behind.
    EXPECT_EQ(coded.value("richText").dictionaryItems().keys(), QStringList{"htmlData"});
    EXPECT_FALSE(coded.contains("files"));
    EXPECT_FALSE(textItem("x").encoded().toDictionary()->contains("richText"));

    auto bytes = ClipboardItem::encodeList(items);
    ASSERT_TRUE(bytes) << bytes.error().message.toStdString();
    EXPECT_TRUE(bytes->startsWith("bplist"));
    auto decoded = ClipboardItem::decodeList(*bytes);
    ASSERT_TRUE(decoded) << decoded.error().message.toStdString();
    EXPECT_EQ(*decoded, items);
}

TEST(ClipboardItemValues, DecodingTheOlderJsonFormAndRefusingBadRecords)
{
    const QUuid id = QUuid::createUuid();
    // Builds a new record on each call, so spoiling one leaves the others whole.
    auto record = [&id] {
        QJsonObject object;
        object["id"] = id.toString(QUuid::WithoutBraces);
        object["date"] = 700'000'000.5; // seconds since 2001
        object["text"] = "hi";
        object["fingerprint"] = "f";
        object["pinned"] = false;
        // JSON has no type for bytes, so they travel as Base64 text and must come back decoded.
        object["richText"] = QJsonObject{{"rtfData", QString::fromLatin1(QByteArray("{\\rtf1}").toBase64())}};
        return object;
    };
    auto decode = [](const QJsonObject& object) {
        return ClipboardItem::decodeList(QJsonDocument(QJsonArray{object}).toJson());
    };
    auto loaded = decode(record());
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->size(), 1);
    EXPECT_EQ(loaded->front().id, id);
    EXPECT_EQ(loaded->front().richText->rtfData, QByteArray("{\\rtf1}"));
    EXPECT_FALSE(loaded->front().source);
    // 978307200 is the Unix time of the start of 2001 in UTC. Adding the 700000000 seconds of the
    // record and its half second gives the expected milliseconds.
    EXPECT_EQ(loaded->front().date.toMSecsSinceEpoch(), (978'307'200LL + 700'000'000LL) * 1000 + 500);

    struct Bad {
        const char* name;
        std::function<void(QJsonObject&)> spoil;
    };
    // Each entry spoils one field, by removing it or giving it the wrong type. Values are not
    // converted: the number 1 is no Boolean, and 3 is no text.
    const Bad bad[] = {
        {"no pinned", [](QJsonObject& o) { o.remove("pinned"); }},
        {"no id", [](QJsonObject& o) { o.remove("id"); }},
        {"id not a UUID", [](QJsonObject& o) { o["id"] = "nope"; }},
        {"pinned not a Boolean", [](QJsonObject& o) { o["pinned"] = 1; }},
        {"text not text", [](QJsonObject& o) { o["text"] = 3; }},
        {"files not a list of text", [](QJsonObject& o) { o["files"] = QJsonArray{1}; }},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        QJsonObject spoiled = record();
        b.spoil(spoiled);
        // One bad record fails the whole list.
        EXPECT_FALSE(ClipboardItem::decodeList(QJsonDocument(QJsonArray{record(), spoiled}).toJson()));
    }
    QJsonObject extra = record();
    // An unknown key does not refuse the record, so a list with added fields can still be read.
    extra["future"] = "ignored";
    EXPECT_TRUE(decode(extra));
    // The first bytes look like a property list but the rest does not hold up, so recognising the
    // start is not enough.
    EXPECT_FALSE(ClipboardItem::decodeList("bplist00 not really"));
    // Empty input is an error and not an empty list.
    EXPECT_FALSE(ClipboardItem::decodeList(QByteArray()));
}

} // namespace
} // namespace morvick
