/*
 * Turns the feed's JSON into a list of items and picks the one to offer. An unreadable document
 * fails the parse as a whole, while a bad item is skipped and the rest still count. An item passes
 * through the version and architecture checks before its addresses and archive are read.
 * newestAfter then searches the kept items, whose order is that of the feed.
 */
#include "updates/engine/UpdateFeed.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace morvick {

std::optional<QVersionNumber> parseUpdateVersion(const QString& text)
{
    // At most nine digits per part keeps a part within int: 999999999 fits. One to six parts are
    // accepted.
    static const QRegularExpression whole(QStringLiteral("^\\d{1,9}(\\.\\d{1,9}){0,5}$"));
    if (!whole.match(text).hasMatch())
        return std::nullopt;
    return QVersionNumber::fromString(text);
}

Result<UpdateFeed> UpdateFeed::parse(const QByteArray& json, const std::function<bool(const QUrl&)>& allowedAddress,
                                     const QString& architecture)
{
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()
        || !document.object().value(QLatin1String("items")).isArray())
        return fail(QStringLiteral("MorvickUpdates"), 3,
                    QCoreApplication::translate("MorvickUpdater", "The update feed could not be read."));

    const auto address = [&allowedAddress](const QJsonObject& object, const char* key) -> std::optional<QUrl> {
        // A missing or non-string value reads as an empty URL and gives none, so the caller's
        // check sees just non-empty, valid addresses.
        const QUrl url(object.value(QLatin1String(key)).toString(), QUrl::StrictMode);
        if (url.isEmpty() || !url.isValid() || !allowedAddress(url))
            return std::nullopt;
        return url;
    };

    UpdateFeed feed;
    for (const QJsonValue& value : document.object().value(QLatin1String("items")).toArray()) {
        const QJsonObject object = value.toObject();
        UpdateItem item;
        const auto version = parseUpdateVersion(object.value(QLatin1String("version")).toString());
        if (!version)
            continue;
        const QString itemArchitecture = object.value(QLatin1String("architecture")).toString();
        // An item that names no architecture suits every processor.
        if (!itemArchitecture.isEmpty() && itemArchitecture != architecture)
            continue;
        item.version = *version;
        item.displayVersion = object.value(QLatin1String("displayVersion")).toString(version->toString());
        item.description = object.value(QLatin1String("description")).toString();
        item.releaseNotesURL = address(object, "releaseNotesURL");
        item.fullReleaseNotesURL = address(object, "fullReleaseNotesURL");
        item.informationURL = address(object, "informationURL");
        if (object.contains(QLatin1String("archive"))) {
            const QJsonObject archive = object.value(QLatin1String("archive")).toObject();
            const auto url = address(archive, "url");
            // A missing signature decodes without error to zero bytes, so the size test below is
            // what turns it away.
            const auto signature = QByteArray::fromBase64Encoding(
                archive.value(QLatin1String("edSignature")).toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            // The default of -1 makes a missing, non-numeric or fractional length fail the test
            // for a positive one.
            const qint64 length = archive.value(QLatin1String("length")).toInteger(-1);
            if (!url || signature.decodingStatus != QByteArray::Base64DecodingStatus::Ok
                || signature.decoded.size() != 64 || length <= 0)
                continue;
            item.archiveURL = *url;
            item.archiveLength = length;
            item.signature = signature.decoded;
        } else if (!item.informationURL) {
            // Without an archive, an item needs an allowed information address to be worth
            // offering.
            continue;
        }
        feed.items.append(item);
    }
    return feed;
}

std::optional<UpdateItem> UpdateFeed::newestAfter(const QVersionNumber& running) const
{
    std::optional<UpdateItem> newest;
    for (const UpdateItem& item : items) {
        // Both comparisons are strict, so of two equal versions the first listed wins. Parts
        // compare as numbers: 1.2.10 is newer than 1.2.9.
        if (item.version > running && (!newest || item.version > newest->version))
            newest = item;
    }
    return newest;
}

} // namespace morvick
