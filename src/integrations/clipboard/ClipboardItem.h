#pragma once

#include "foundation/Error.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <optional>
#include <variant>

namespace morvick {

class PlistValue;

// The formatted forms that came with a copied text.
struct ClipboardRichTextMetadata {
    std::optional<QByteArray> rtfData;
    std::optional<QByteArray> rtfdData;
    std::optional<QByteArray> htmlData;

    bool isEmpty() const { return !rtfData && !rtfdData && !htmlData; }
    bool operator==(const ClipboardRichTextMetadata&) const = default;
};

// Where a copy came from; never stored, only its name reaches an item.
struct ClipboardSourceApp {
    QString name;
    std::optional<QString> bundleIdentifier;
    bool operator==(const ClipboardSourceApp&) const = default;
};

// One recorded copy as the pasteboard monitor reports it. An image travels
// as its PNG bytes, in memory only.
struct ClipboardChange {
    struct Text {
        QString text;
        std::optional<ClipboardRichTextMetadata> richText;
        std::optional<ClipboardSourceApp> sourceApp;
        bool operator==(const Text&) const = default;
    };
    struct Files {
        QList<QUrl> urls;
        std::optional<ClipboardSourceApp> sourceApp;
        bool operator==(const Files&) const = default;
    };
    struct Image {
        QByteArray png;
        QString fingerprint; // SHA-256 of the PNG bytes, 64 lower-case hex digits
        std::optional<ClipboardSourceApp> sourceApp;
        bool operator==(const Image&) const = default;
    };
    std::variant<Text, Files, Image> content;

    const std::optional<ClipboardSourceApp>& sourceApp() const;
    bool operator==(const ClipboardChange&) const = default;
};

// One entry of the clipboard history: exactly one of text, files and image,
// rich text only beside text. Entries are told apart by `id`; the same
// content copied twice has the same `fingerprint`.
struct ClipboardItem {
    QUuid id;
    QDateTime date;
    std::optional<QString> text;
    std::optional<QList<QUrl>> files;
    std::optional<QByteArray> image; // PNG
    std::optional<ClipboardRichTextMetadata> richText;
    std::optional<QString> source; // the name of the application it came from
    QString fingerprint;
    bool pinned = false;

    bool operator==(const ClipboardItem&) const = default;

    // What a row shows and a search looks in: the text; else the files'
    // names; else "Image".
    QString title() const;
    // What the item counts toward the history's limits.
    qint64 byteSize() const;

    // SHA-256 of the content, as 64 lower-case hex digits. The kind and the
    // length of every part go in first, so no text can ever pass for a list
    // of files, nor one file list for another split differently.
    static QString textFingerprint(const QString& text, const std::optional<ClipboardRichTextMetadata>& richText);
    static QString filesFingerprint(const QList<QUrl>& urls);
    static QString imageFingerprint(const QByteArray& png);

    // The stored form: keys "id", "date", "text", "files", "image",
    // "richText", "source", "fingerprint", "pinned"; absent fields left out.
    PlistValue encoded() const;
    // Fails on a missing required key or a value of the wrong kind. Reads the
    // property-list form and the older JSON form (data as base64, dates as
    // seconds since 2001 or ISO text).
    static Result<ClipboardItem> decoded(const PlistValue& value);

    // The whole list as a binary property list.
    static Result<QByteArray> encodeList(const QList<ClipboardItem>& items);
    // A binary property list, else JSON, of the list; one bad record fails it all.
    static Result<QList<ClipboardItem>> decodeList(const QByteArray& bytes);
};

} // namespace morvick
