#include "integrations/files/FinderFolders.h"

#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

QString userConfigFolder(const QString& home)
{
    const QString configured = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured))
        return configured;
    return QDir(home).filePath(QStringLiteral(".config"));
}

QList<OfferedFolder> offeredFinderFolders(const QString& home, const QString& config)
{
    QList<OfferedFolder> offered;
    QSet<QString> seen{Files::standardized(home)};
    auto offer = [&](const QString& path, const QString& name) {
        const QString standardized = Files::standardized(path);
        if (standardized.isEmpty() || !QDir::isAbsolutePath(standardized) || seen.contains(standardized))
            return;
        seen.insert(standardized);
        offered.append({directoryURL(standardized), name.isEmpty() ? QFileInfo(standardized).fileName() : name});
    };

    // XDG_DESKTOP_DIR="$HOME/Desktop": a path, absolute or under the home folder.
    QFile dirs(QDir(config).filePath(QStringLiteral("user-dirs.dirs")));
    if (dirs.open(QIODevice::ReadOnly)) {
        for (const QByteArray& raw : dirs.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            if (line.startsWith(QLatin1Char('#')) || !line.startsWith(QLatin1String("XDG_")))
                continue;
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            if (equals < 0)
                continue;
            QString value = line.mid(equals + 1).trimmed();
            if (value.size() < 2 || !value.startsWith(QLatin1Char('"')) || !value.endsWith(QLatin1Char('"')))
                continue;
            value = value.mid(1, value.size() - 2);
            if (value.startsWith(QLatin1String("$HOME")))
                value = home + value.mid(5);
            else if (!value.startsWith(QLatin1Char('/')))
                continue;
            offer(value, {});
        }
    }

    // "file:///path/to/folder Optional Label", one a line.
    QFile bookmarks(QDir(config).filePath(QStringLiteral("gtk-3.0/bookmarks")));
    if (bookmarks.open(QIODevice::ReadOnly)) {
        for (const QByteArray& raw : bookmarks.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            const qsizetype space = line.indexOf(QLatin1Char(' '));
            const QUrl url(space < 0 ? line : line.left(space), QUrl::StrictMode);
            if (!url.isValid() || !url.isLocalFile())
                continue;
            offer(url.toLocalFile(), space < 0 ? QString() : line.mid(space + 1).trimmed());
        }
    }
    return offered;
}

} // namespace morvick
