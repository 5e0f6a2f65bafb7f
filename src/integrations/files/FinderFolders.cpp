#include "integrations/files/FinderFolders.h"

#include "platform/Files.h"

#include <QSet>

namespace morvick {

namespace {

QUrl directoryURL(const QString& path)
{
    const QString standardized = Files::standardized(path);
    return QUrl::fromLocalFile(standardized.endsWith(QLatin1Char('/')) ? standardized
                                                                       : standardized + QLatin1Char('/'));
}

} // namespace

QList<QUrl> defaultFinderFolders(const Files& files)
{
    const QString home = files.homeDirectory();
    return {directoryURL(home + QStringLiteral("/Desktop")), directoryURL(home + QStringLiteral("/Documents")),
            directoryURL(home + QStringLiteral("/Downloads"))};
}

QList<QUrl> normalizedFinderFolders(const QList<QUrl>& urls)
{
    QList<QUrl> result;
    QSet<QString> seen;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile() || url.toLocalFile().isEmpty())
            continue;
        const QUrl directory = directoryURL(url.toLocalFile());
        const QString key = Files::standardized(directory.toLocalFile());
        if (seen.contains(key))
            continue;
        seen.insert(key);
        result.append(directory);
        if (result.size() == maximumFinderFolders)
            break;
    }
    return result;
}

} // namespace morvick
