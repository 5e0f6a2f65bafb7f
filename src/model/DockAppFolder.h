#pragma once

#include "foundation/Error.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

class QByteArray;
class QJsonObject;
class QJsonValue;

namespace morvick {

// A user-made folder of applications shown as one tile. Name and members are
// always kept in normalised form.
struct DockAppFolder {
    QString id; // a UUID string, fixed at creation
    QString name;
    QList<QUrl> applications;

    bool operator==(const DockAppFolder&) const = default;

    static constexpr int maximumApplications = 15;
    static constexpr int maximumNameLength = 60; // characters as the user sees them

    // A new folder with a fresh identifier; name and members normalised.
    static DockAppFolder create(const QString& name, const QList<QUrl>& applications);

    // Trimmed and cut to 60 characters; nothing left gives the localised "Apps".
    static QString normalizedName(const QString& name);
    // Application bundles only (file URLs ending in ".app", any case), each
    // bundle once by its resolved path (the first wins, as given), at most 15.
    static QList<QUrl> normalizedApplications(const QList<QUrl>& applications);
    // Where an application stands among the members: the first whose
    // standardised, symlink-resolved path is the application's; none when it
    // is not a member, so an editor can tell "unknown" from "first" and offer
    // no move for it.
    std::optional<qsizetype> applicationIndex(const QUrl& application) const;
    // Cache key of the composite icon: the first nine paths joined by "|".
    static QString iconKey(const QList<QUrl>& applications);

    // "id" is required; a bad "name" or "applications" reads as empty.
    static Result<DockAppFolder> fromJson(const QJsonValue& json);
    QJsonObject toJson() const;
};

// The stored list: one folder without an identifier fails all of it.
Result<QList<DockAppFolder>> decodeAppFolders(const QByteArray& utf8Json);
QByteArray encodeAppFolders(const QList<DockAppFolder>& folders);

} // namespace morvick
