/*
 * Turns clipboard items into property list records and back, and works out the title, size and
 * fingerprint that the history relies on. Encoding writes a binary property list, while decoding
 * also accepts an older JSON form, with small readers that take each value in either shape.
 * Decoding is all or nothing: one bad field fails its item, and one bad item fails the list.
 * Fingerprints are hashed from the content alone, so two copies of the same thing match whatever
 * their id, date or source.
 */
#include "integrations/clipboard/ClipboardItem.h"

#include "platform/PropertyList.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtEndian>
#include <cmath>

namespace morvick {

namespace {

// This domain and the 6 below equal ClipboardHistoryPersistence::errorDomain and its Undecodable.
// They are written out here, so a change on one side has to be made on the other.
constexpr const char* clipboardErrorDomain = "Morvick.ClipboardHistory";

std::unexpected<Error> unreadableEntry()
{
    return fail(QString::fromLatin1(clipboardErrorDomain), 6,
                QCoreApplication::translate("ClipboardHistory", "The clipboard history file holds an unreadable entry."));
}

// Each part of the content goes in with its length first.
class Fingerprint {
public:
    // The kind goes in first, so a text and an image with the same bytes get different
    // fingerprints.
    explicit Fingerprint(char kind) { m_hash.addData(QByteArrayView(&kind, 1)); }
    void addLength(quint64 length)
    {
        // A fixed byte order gives the same fingerprint on every machine, which matters because it
        // is stored in the file.
        const quint64 big = qToBigEndian(length);
        m_hash.addData(QByteArrayView(reinterpret_cast<const char*>(&big), sizeof big));
    }
    void addPart(QByteArrayView bytes)
    {
        // Without the length, the parts "ab", "c" and "a", "bc" would feed the hash the same
        // bytes.
        addLength(quint64(bytes.size()));
        m_hash.addData(bytes);
    }
    void addOptionalPart(const std::optional<QByteArray>& bytes)
    {
        // The marker tells an absent part from an empty one: absent adds a single 0, empty adds a
        // 1 and a length of zero.
        const char present = bytes ? 1 : 0;
        m_hash.addData(QByteArrayView(&present, 1));
        if (bytes)
            addPart(*bytes);
    }
    QString hex() { return QString::fromLatin1(m_hash.result().toHex()); }

private:
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
};

QString urlText(const QUrl& url) { return url.toString(QUrl::FullyEncoded); }

// Bytes as stored: data in a property list, base64 text in the older JSON form.
std::optional<QByteArray> bytesOf(const PlistValue& value)
{
    if (auto data = value.toData())
        return data;
    if (auto text = value.toString()) {
        // Strict decoding refuses malformed base64, where the default would skip the bad
        // characters and return altered bytes.
        const auto decoded = QByteArray::fromBase64Encoding(text->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (decoded)
            return *decoded;
    }
    return std::nullopt;
}

std::optional<QDateTime> dateOf(const PlistValue& value)
{
    if (auto date = value.toDate())
        return date;
    // JSON: seconds since 2001, or ISO 8601 text.
    if (auto seconds = value.toNumber(); seconds && std::isfinite(*seconds) && std::abs(*seconds) < 1e13)
        return QDateTime::fromMSecsSinceEpoch(qint64((*seconds + double(propertyListReferenceEpoch)) * 1000.0),
                                              Qt::UTC);
    if (auto text = value.toString()) {
        const QDateTime parsed = QDateTime::fromString(*text, Qt::ISODateWithMs);
        if (parsed.isValid())
            return parsed;
    }
    return std::nullopt;
}

// An optional field: absent is fine, present must be of the right kind.
template <class T, class Read>
bool readOptional(const PlistDictionary& record, const char* key, std::optional<T>& into, Read read)
{
    const auto found = record.constFind(QLatin1String(key));
    if (found == record.cend())
        return true;
    // A reader returns nothing for a value of the wrong kind, so the result doubles as the verdict
    // and the caller rejects the record.
    into = read(*found);
    return into.has_value();
}

std::optional<ClipboardRichTextMetadata> richTextOf(const PlistValue& value)
{
    const auto record = value.toDictionary();
    if (!record)
        return std::nullopt;
    ClipboardRichTextMetadata rich;
    if (!readOptional(*record, "rtfData", rich.rtfData, bytesOf) || !readOptional(*record, "rtfdData", rich.rtfdData, bytesOf)
        || !readOptional(*record, "htmlData", rich.htmlData, bytesOf))
        return std::nullopt;
    // A record with none of the three parts is still valid and gives empty metadata, which is what
    // encoded writes for it.
    return rich;
}

std::optional<QList<QUrl>> urlsOf(const PlistValue& value)
{
    const auto texts = value.toStringList();
    if (!texts)
        return std::nullopt;
    QList<QUrl> urls;
    for (const QString& text : *texts) {
        const QUrl url(text, QUrl::StrictMode);
        // One invalid URL rejects the whole list, so an item never comes back with fewer files
        // than were copied.
        if (!url.isValid())
            return std::nullopt;
        urls.append(url);
    }
    return urls;
}

} // namespace

const std::optional<ClipboardSourceApp>& ClipboardChange::sourceApp() const
{
    // The spelled-out return type matters: without it the lambda would return a copy, and the
    // reference handed to the caller would dangle. The reference is valid as long as the change
    // itself.
    return std::visit([](const auto& change) -> const std::optional<ClipboardSourceApp>& { return change.sourceApp; },
                      content);
}

QString ClipboardItem::title() const
{
    // Text wins over files, and an item with neither is called an image. Files at /a/x.txt and
    // /b/y.png give "x.txt, y.png".
    if (text)
        return *text;
    if (files) {
        QStringList names;
        for (const QUrl& url : *files)
            names.append(QFileInfo(url.path()).fileName());
        return names.join(QStringLiteral(", "));
    }
    return QCoreApplication::translate("ClipboardHistory", "Image", "Clipboard");
}

qint64 ClipboardItem::byteSize() const
{
    // Counts content only, not the id, source or fingerprint. Files count by the length of their
    // URL text, so a huge file costs no more than a small one. Text counts in UTF-8: "café" is 5
    // bytes, and with 100 bytes of RTF the item comes to 105.
    qint64 size = 0;
    if (files)
        for (const QUrl& url : *files)
            size += urlText(url).toUtf8().size();
    if (text)
        size += text->toUtf8().size();
    if (image)
        size += image->size();
    if (richText)
        for (const auto* part : {&richText->rtfData, &richText->rtfdData, &richText->htmlData})
            size += part->has_value() ? (*part)->size() : 0;
    return size;
}

QString ClipboardItem::textFingerprint(const QString& text, const std::optional<ClipboardRichTextMetadata>& richText)
{
    Fingerprint fingerprint('t');
    fingerprint.addPart(text.toUtf8());
    // Missing rich text and rich text without any parts hash alike, so the two count as the same
    // copy.
    const ClipboardRichTextMetadata rich = richText.value_or(ClipboardRichTextMetadata{});
    fingerprint.addOptionalPart(rich.rtfData);
    fingerprint.addOptionalPart(rich.rtfdData);
    fingerprint.addOptionalPart(rich.htmlData);
    return fingerprint.hex();
}

QString ClipboardItem::filesFingerprint(const QList<QUrl>& urls)
{
    Fingerprint fingerprint('f');
    // The number of URLs goes in before the URLs. Only their text is hashed; the files themselves
    // are not opened, so a changed file at the same place still matches.
    fingerprint.addLength(quint64(urls.size()));
    for (const QUrl& url : urls)
        fingerprint.addPart(urlText(url).toUtf8());
    return fingerprint.hex();
}

QString ClipboardItem::imageFingerprint(const QByteArray& png)
{
    Fingerprint fingerprint('i');
    fingerprint.addPart(png);
    return fingerprint.hex();
}

PlistValue ClipboardItem::encoded() const
{
    PlistDictionary record;
    record.insert(QStringLiteral("id"), id.toString(QUuid::WithoutBraces).toUpper());
    record.insert(QStringLiteral("date"), date);
    // Absent fields are left out instead of being written empty, since readOptional treats a
    // present key as a value that has to be readable.
    if (text)
        record.insert(QStringLiteral("text"), *text);
    if (files) {
        PlistArray urls;
        for (const QUrl& url : *files)
            urls.append(urlText(url));
        record.insert(QStringLiteral("files"), urls);
    }
    if (image)
        record.insert(QStringLiteral("image"), *image);
    if (richText) {
        PlistDictionary rich;
        if (richText->rtfData)
            rich.insert(QStringLiteral("rtfData"), *richText->rtfData);
        if (richText->rtfdData)
            rich.insert(QStringLiteral("rtfdData"), *richText->rtfdData);
        if (richText->htmlData)
            rich.insert(QStringLiteral("htmlData"), *richText->htmlData);
        record.insert(QStringLiteral("richText"), rich);
    }
    if (source)
        record.insert(QStringLiteral("source"), *source);
    record.insert(QStringLiteral("fingerprint"), fingerprint);
    record.insert(QStringLiteral("pinned"), pinned);
    return record;
}

Result<ClipboardItem> ClipboardItem::decoded(const PlistValue& value)
{
    const auto record = value.toDictionary();
    if (!record)
        return unreadableEntry();
    ClipboardItem item;
    const auto id = record->value(QStringLiteral("id")).toString();
    const auto date = dateOf(record->value(QStringLiteral("date")));
    const auto fingerprint = record->value(QStringLiteral("fingerprint")).toString();
    const auto pinned = record->value(QStringLiteral("pinned")).toBool();
    // These four are required, unlike the fields read with readOptional below.
    if (!id || !date || !fingerprint || !pinned)
        return unreadableEntry();
    item.id = QUuid::fromString(*id);
    // Malformed text parses to the null id. Items are pinned and removed by id, so several entries
    // sharing the null one could not be told apart.
    if (item.id.isNull())
        return unreadableEntry();
    item.date = *date;
    // Taken as stored and not computed again. If the hashing above changes, stored items no longer
    // match new copies of the same content.
    item.fingerprint = *fingerprint;
    item.pinned = *pinned;
    const auto text = [](const PlistValue& v) { return v.toString(); };
    if (!readOptional(*record, "text", item.text, text) || !readOptional(*record, "files", item.files, urlsOf)
        || !readOptional(*record, "image", item.image, bytesOf)
        || !readOptional(*record, "richText", item.richText, richTextOf)
        || !readOptional(*record, "source", item.source, text))
        return unreadableEntry();
    return item;
}

Result<QByteArray> ClipboardItem::encodeList(const QList<ClipboardItem>& items)
{
    PlistArray list;
    list.reserve(items.size());
    for (const ClipboardItem& item : items)
        list.append(item.encoded());
    // The binary form begins with "bplist", which is how decodeList tells it from JSON.
    return serializePropertyList(list, PlistFormat::Binary);
}

Result<QList<ClipboardItem>> ClipboardItem::decodeList(const QByteArray& bytes)
{
    PlistValue root;
    if (bytes.startsWith("bplist")) {
        auto parsed = parsePropertyList(bytes);
        if (!parsed)
            return unreadableEntry();
        root = std::move(*parsed);
    } else {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
        // Empty input fails here as a parse error, whereas "[]" is a valid list with no items.
        if (error.error != QJsonParseError::NoError || !document.isArray())
            return unreadableEntry();
        root = PlistValue::fromJson(document.array());
    }
    // Needed for the property list branch, where the root can be of another type; the JSON branch
    // has already checked for an array.
    if (root.type() != PlistValue::Type::Array)
        return unreadableEntry();
    QList<ClipboardItem> items;
    items.reserve(root.size());
    for (const PlistValue& value : root.arrayItems()) {
        auto item = decoded(value);
        // Stops at the first bad entry instead of skipping it, so the caller gets an error and not
        // a silently shortened history.
        if (!item)
            return std::unexpected(item.error());
        items.append(std::move(*item));
    }
    return items;
}

} // namespace morvick
