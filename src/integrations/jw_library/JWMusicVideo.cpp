/*
 * Turns the catalogue's JSON into a list of videos in two passes. The first checks the type of
 * each field used here, and one wrong type rejects the whole document. The second builds a video
 * from each record in order, sharing one set of used keys, and skips records that lack a usable
 * key or title. Addresses that are not https are left out of a video without dropping it.
 */
#include "integrations/jw_library/JWMusicVideo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <cmath>
#include <limits>

namespace morvick {

namespace {

// The document's shape, checked before anything is read from it: an optional
// key may be missing or null, any other type fails the whole document.
bool optionalIs(const QJsonObject& object, const char* key, QJsonValue::Type type)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isUndefined() || value.isNull() || value.type() == type;
}

// Accepts 1000 or 1e3 but not 10.5. The bound is 2 to the power 53, up to which a double holds
// every whole number exactly, so the later conversion to qint64 loses nothing.
bool isWholeNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    return std::isfinite(number) && std::trunc(number) == number && std::fabs(number) <= 9.007199254740992e15;
}

bool fileIsWellFormed(const QJsonValue& value)
{
    if (!value.isObject())
        return false;
    const QJsonObject file = value.toObject();
    const QJsonValue size = file.value(QLatin1String("filesize"));
    return optionalIs(file, "progressiveDownloadURL", QJsonValue::String)
        && optionalIs(file, "mimetype", QJsonValue::String)
        && (size.isUndefined() || size.isNull() || isWholeNumber(size));
}

bool mediaIsWellFormed(const QJsonValue& value)
{
    if (!value.isObject())
        return false;
    const QJsonObject media = value.toObject();
    // Only types are checked here; a negative duration passes and is dealt with when the video is
    // built.
    if (!optionalIs(media, "languageAgnosticNaturalKey", QJsonValue::String) || !optionalIs(media, "title", QJsonValue::String)
        || !optionalIs(media, "duration", QJsonValue::Double) || !optionalIs(media, "images", QJsonValue::Object)
        || !optionalIs(media, "files", QJsonValue::Array))
        return false;
    // Missing or null images become an empty object, so the loop below has nothing to check.
    const QJsonObject images = media.value(QLatin1String("images")).toObject();
    for (auto kind = images.begin(); kind != images.end(); ++kind) {
        if (!kind->isObject())
            return false;
        const QJsonObject sizes = kind->toObject();
        for (auto size = sizes.begin(); size != sizes.end(); ++size)
            if (!size->isString())
                return false;
    }
    const QJsonArray files = media.value(QLatin1String("files")).toArray();
    for (const QJsonValue& file : files)
        if (!fileIsWellFormed(file))
            return false;
    return true;
}

// Relative addresses fail as well, since they have no scheme or host.
std::optional<QUrl> httpsAddress(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return std::nullopt;
    return url;
}

// Tells a missing entry from a present one, which the choice of cover depends on.
std::optional<QString> imageEntry(const QJsonObject& images, const char* kind, const char* size)
{
    const QJsonValue sizes = images.value(QLatin1String(kind));
    if (!sizes.isObject())
        return std::nullopt;
    const QJsonValue entry = sizes.toObject().value(QLatin1String(size));
    return entry.isString() ? std::optional(entry.toString()) : std::nullopt;
}

bool isTrimmable(QChar c) { return c.isSpace() || c == QChar(0x85); }

// A title of nothing but white space comes back empty, and its record is then dropped.
QString trimmedTitle(const QString& title)
{
    qsizetype start = 0;
    qsizetype end = title.size();
    while (start < end && isTrimmable(title[start]))
        ++start;
    while (end > start && isTrimmable(title[end - 1]))
        --end;
    return title.mid(start, end - start);
}

} // namespace

std::optional<JWMusicVideo> JWMusicVideo::fromCatalogueMedia(const QJsonObject& media, QSet<QString>& usedKeys)
{
    const QJsonValue keyValue = media.value(QLatin1String("languageAgnosticNaturalKey"));
    if (!keyValue.isString() || !keyValue.toString().startsWith(QLatin1String("pub-")))
        return std::nullopt;
    const QString key = keyValue.toString();
    // The first record with a key claims it, even one that fails below.
    if (usedKeys.contains(key))
        return std::nullopt;
    usedKeys.insert(key);

    const QString title = trimmedTitle(media.value(QLatin1String("title")).toString());
    if (title.isEmpty())
        return std::nullopt;

    JWMusicVideo video;
    video.id = key;
    // Whole characters: a surrogate pair is never cut in half.
    qsizetype cut = 0;
    // Counts characters while `cut` counts UTF-16 units: 199 plain letters followed by one
    // surrogate pair make 200 characters and a cut of 201.
    for (qsizetype characters = 0; cut < title.size() && characters < maximumTitleLength; ++characters)
        cut += (title[cut].isHighSurrogate() && cut + 1 < title.size() && title[cut + 1].isLowSurrogate()) ? 2 : 1;
    video.title = title.left(cut);

    // The smallest mp4 over https; a file without a size counts as the largest.
    qint64 bestSize = std::numeric_limits<qint64>::max();
    bool bestSized = false;
    for (const QJsonValue& value : media.value(QLatin1String("files")).toArray()) {
        const QJsonObject file = value.toObject();
        if (file.value(QLatin1String("mimetype")).toString() != QLatin1String("video/mp4"))
            continue;
        const QJsonValue address = file.value(QLatin1String("progressiveDownloadURL"));
        if (!address.isString())
            continue;
        const std::optional<QUrl> url = httpsAddress(address.toString());
        if (!url)
            continue;
        const QJsonValue sizeValue = file.value(QLatin1String("filesize"));
        const bool sized = sizeValue.isDouble();
        const qint64 size = sized ? qint64(sizeValue.toDouble()) : std::numeric_limits<qint64>::max();
        // The first usable file is taken whatever its size, then only a smaller sized one replaces
        // it. With sizes none, 50, 30, 30 the choice moves from the first to the second to the
        // third; the fourth is not smaller, so it loses.
        const bool better = !video.audio || (sized && (!bestSized || size < bestSize));
        if (better) {
            video.audio = url;
            bestSize = size;
            bestSized = sized;
        }
    }

    const QJsonObject images = media.value(QLatin1String("images")).toObject();
    if (const std::optional<QString> artwork = imageEntry(images, "wss", "sm"))
        video.artwork = httpsAddress(*artwork);
    // The small square is looked up only when the large entry is absent, not when its address is
    // unusable.
    std::optional<QString> cover = imageEntry(images, "sqr", "lg");
    if (!cover)
        cover = imageEntry(images, "sqr", "sm");
    if (cover)
        video.cover = httpsAddress(*cover);

    // An unusable duration leaves the default of 0, and the video is kept.
    const QJsonValue duration = media.value(QLatin1String("duration"));
    if (duration.isDouble() && std::isfinite(duration.toDouble()) && duration.toDouble() >= 0)
        video.duration = duration.toDouble();
    return video;
}

std::optional<QList<JWMusicVideo>> JWMusicVideo::decodeCatalogue(const QByteArray& body)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonValue categoryValue = document.object().value(QLatin1String("category"));
    if (!categoryValue.isObject())
        return std::nullopt;
    const QJsonObject category = categoryValue.toObject();
    if (!optionalIs(category, "media", QJsonValue::Array))
        return std::nullopt;
    const QJsonArray media = category.value(QLatin1String("media")).toArray();
    // All records are checked before the first is built, so a bad one late in the list cannot
    // leave a partial result.
    for (const QJsonValue& record : media)
        if (!mediaIsWellFormed(record))
            return std::nullopt;

    // Lives for one decode only, so keys are unique within a document and the same body gives the
    // same list each time.
    QSet<QString> usedKeys;
    QList<JWMusicVideo> videos;
    for (const QJsonValue& record : media)
        if (std::optional<JWMusicVideo> video = fromCatalogueMedia(record.toObject(), usedKeys))
            videos.append(std::move(*video));
    // An empty list is reported like a failed decode, which lets the caller keep the videos it
    // already has.
    if (videos.isEmpty())
        return std::nullopt;
    return videos;
}

} // namespace morvick
