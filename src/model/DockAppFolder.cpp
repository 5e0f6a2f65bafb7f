/*
 * Builds app folders and turns them into stored JSON and back. Creating and decoding both send the
 * name and the members through the same two normalising functions, so either way a folder meets
 * the same limits. The fields are plain and public, so code that assigns them directly must call
 * those functions itself. The list functions at the end wrap the per-folder conversion and stop at
 * the first folder that fails.
 */
#include "model/DockAppFolder.h"
#include "model/DockItemURL.h"

#include "foundation/Decoding.h"
#include "platform/Files.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSet>
#include <QTextBoundaryFinder>
#include <QUuid>

namespace morvick {

namespace {

// The first `count` characters as the user sees them (grapheme clusters).
QString leadingCharacters(const QString& text, int count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (int i = 0; i < count; ++i) {
        // One step passes a whole cluster, so an emoji made of several code units counts as one.
        // The result is -1 when the text runs out before `count` clusters, and the text is then
        // returned whole.
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            return text;
        end = next;
    }
    return text.left(end);
}

} // namespace

DockAppFolder DockAppFolder::create(const QString& name, const QList<QUrl>& applications)
{
    return {QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), normalizedName(name),
            normalizedApplications(applications)};
}

QString DockAppFolder::normalizedName(const QString& name)
{
    // A name of only spaces trims to nothing and takes the default. That default is translated now
    // and stored as ordinary text, so it does not follow a later change of language.
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QCoreApplication::translate("DockAppFolder", "Apps", "Default app folder name");
    // Cut, then trimmed again: a cut that ends in spaces would otherwise lose
    // them only at the next read, so the name would change once more.
    return leadingCharacters(trimmed, maximumNameLength).trimmed();
}

QList<QUrl> DockAppFolder::normalizedApplications(const QList<QUrl>& applications)
{
    QList<QUrl> kept;
    QSet<QString> seen;
    for (const QUrl& url : applications) {
        if (!url.isLocalFile() || !hasApplicationExtension(url))
            continue;
        // A link and its target resolve to one path, so the second of them is dropped. The URL is
        // kept as given, not resolved.
        const QString resolved = Files::resolved(url.toLocalFile());
        if (seen.contains(resolved))
            continue;
        seen.insert(resolved);
        kept.append(url);
        // Counted after filtering, so 20 URLs with 5 repeats still give 15 members.
        if (kept.size() == maximumApplications)
            break;
    }
    return kept;
}

std::optional<qsizetype> DockAppFolder::applicationIndex(const QUrl& application) const
{
    if (!application.isLocalFile())
        return std::nullopt;
    const QString wanted = Files::resolved(application.toLocalFile());
    for (qsizetype i = 0; i < applications.size(); ++i)
        if (applications[i].isLocalFile() && Files::resolved(applications[i].toLocalFile()) == wanted)
            return i;
    return std::nullopt;
}

QString DockAppFolder::iconKey(const QList<QUrl>& applications)
{
    QStringList paths;
    // Order counts: swapping two of the first nine changes the key, while a change to the tenth
    // does not.
    for (const QUrl& url : applications.mid(0, 9))
        paths.append(url.path());
    return paths.join(QLatin1Char('|'));
}

Result<DockAppFolder> DockAppFolder::fromJson(const QJsonValue& json)
{
    if (!json.isObject())
        return fail(decodingError(DecodingError::WrongType, QStringLiteral("An app folder is not an object.")));
    const JsonReader in(json.toObject(), QStringLiteral("app folder"));
    auto id = in.requiredString(QStringLiteral("id"));
    if (!id)
        return fail(id.error());
    // One unreadable URL empties the member list, whereas a readable URL that is no application is
    // dropped alone.
    return DockAppFolder{*id, normalizedName(in.string(QStringLiteral("name"))),
                         normalizedApplications(urlListFromJson(in.object().value(QStringLiteral("applications")))
                                                    .value_or(QList<QUrl>{}))};
}

QJsonObject DockAppFolder::toJson() const
{
    QJsonArray urls;
    // Percent-encoded, because `urlListFromJson` parses strictly when the list is read back.
    for (const QUrl& url : applications)
        urls.append(url.toString(QUrl::FullyEncoded));
    return {{QStringLiteral("id"), id}, {QStringLiteral("name"), name}, {QStringLiteral("applications"), urls}};
}

Result<QList<DockAppFolder>> decodeAppFolders(const QByteArray& utf8Json)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(utf8Json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(decodingError(DecodingError::InvalidValue, parseError.errorString()));
    if (!document.isArray())
        return fail(decodingError(DecodingError::WrongType, QStringLiteral("The app folders are not a list.")));
    QList<DockAppFolder> folders;
    for (const QJsonValue& element : document.array()) {
        auto folder = DockAppFolder::fromJson(element);
        if (!folder)
            return fail(folder.error());
        folders.append(*folder);
    }
    return folders;
}

QByteArray encodeAppFolders(const QList<DockAppFolder>& folders)
{
    QJsonArray array;
    for (const DockAppFolder& folder : folders)
        array.append(folder.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

} // namespace morvick
