#pragma once

#include "foundation/Error.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <QVersionNumber>
#include <functional>
#include <optional>

namespace morvick {

// One version on offer in the update feed.
struct UpdateItem {
    QVersionNumber version;
    // The version as users read it; the number when the feed gives none.
    QString displayVersion;
    // The signed archive; empty for an update that is only announced (the
    // user reads about it at `informationURL`).
    QUrl archiveURL;
    qint64 archiveLength = 0;
    QByteArray signature; // Ed25519, 64 bytes
    // Release notes in HTML or plain text.
    QString description;
    std::optional<QUrl> releaseNotesURL;
    std::optional<QUrl> fullReleaseNotesURL;
    std::optional<QUrl> informationURL;

    bool informationOnly() const { return archiveURL.isEmpty(); }
};

// The feed: a JSON object whose "items" each give "version", optionally
// "displayVersion", "architecture" (the processor it is built for),
// "description", "releaseNotesURL", "fullReleaseNotesURL", "informationURL",
// and an "archive" object with "url", "length" and "edSignature" (Base64).
// Items that are malformed, built for another processor, or whose addresses
// are not allowed are passed over.
struct UpdateFeed {
    QList<UpdateItem> items;

    // `allowedAddress` says which download and notes addresses may be used.
    static Result<UpdateFeed> parse(const QByteArray& json, const std::function<bool(const QUrl&)>& allowedAddress,
                                    const QString& architecture);
    // The newest item strictly newer than `running`, if any: never a downgrade.
    std::optional<UpdateItem> newestAfter(const QVersionNumber& running) const;
};

// A whole version string of numbers and dots ("1.2.10"); none for anything else.
std::optional<QVersionNumber> parseUpdateVersion(const QString& text);

} // namespace morvick
