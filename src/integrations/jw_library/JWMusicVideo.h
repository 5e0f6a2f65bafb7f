#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>
#include <optional>

namespace morvick {

// One of the publisher's music videos, as the media catalogue lists it.
struct JWMusicVideo {
    static constexpr qsizetype maximumTitleLength = 200;

    QString id; // the language-independent key, always "pub-…"
    QString title; // trimmed, never empty
    double duration = 0; // seconds, never negative
    std::optional<QUrl> artwork; // small wide picture, https only
    std::optional<QUrl> cover; // square picture, https only
    std::optional<QUrl> audio; // the smallest mp4 rendition, https only

    bool operator==(const JWMusicVideo&) const = default;

    // The catalogue's videos in its order; none when the document is
    // unusable (not JSON, no category, a field of the wrong type anywhere) or
    // lists no usable video. Pure: any thread.
    static std::optional<QList<JWMusicVideo>> decodeCatalogue(const QByteArray& body);
    // One media record of the catalogue, claiming its key in `usedKeys`; none
    // without a "pub-" key (or with one already used) or a title.
    static std::optional<JWMusicVideo> fromCatalogueMedia(const QJsonObject& media, QSet<QString>& usedKeys);
};

} // namespace morvick
