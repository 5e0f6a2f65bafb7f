/*
 * Works out which folders the folders tile shows by default, may offer, and draws with which icon,
 * and edits the tile's list. A reader of user-dirs.dirs feeds the default folders, the icon choice
 * and the offered folders. Paths are compared in the form Files::standardized() gives, while the
 * URLs handed out end in a slash. Nothing parsed is kept between calls, so a changed settings file
 * counts from the next call.
 */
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


QList<QUrl> normalizedFinderFolders(const QList<QUrl>& urls)
{
    QList<QUrl> result;
    QSet<QString> seen;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile() || url.toLocalFile().isEmpty())
            continue;
        const QUrl directory = directoryURL(url.toLocalFile());
        // The directory URL ends in a slash, so its path is standardised again to get one key for
        // each folder.
        const QString key = Files::standardized(directory.toLocalFile());
        if (seen.contains(key))
            continue;
        seen.insert(key);
        result.append(directory);
        // Counted after the filters: entries that are skipped or repeated use up none of the six
        // places.
        if (result.size() == maximumFinderFolders)
            break;
    }
    return result;
}

QList<QUrl> moveFinderFolder(int index, int offset, QList<QUrl> folders)
{
    // Added as qsizetype, which on 64-bit platforms is wider than int, so an extreme offset cannot
    // overflow. Index 0 with offset -1 gives -1 and leaves the list as it is.
    const qsizetype other = qsizetype(index) + offset;
    if (index >= 0 && index < folders.size() && other >= 0 && other < folders.size())
        folders.swapItemsAt(index, other);
    return folders;
}

QList<QUrl> removeFinderFolder(int index, QList<QUrl> folders)
{
    if (folders.size() > 1 && index >= 0 && index < folders.size())
        folders.removeAt(index);
    return folders;
}

QString userConfigFolder(const QString& home)
{
    const QString configured = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative value is passed over, as the XDG base directory rules ask, and an empty one
    // counts as unset.
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured))
        return configured;
    return QDir(home).filePath(QStringLiteral(".config"));
}

namespace {

// XDG_DESKTOP_DIR="$HOME/Desktop" lines of user-dirs.dirs: each key (DESKTOP)
// with its folder, standardised.
QList<std::pair<QString, QString>> userFolderEntries(const QString& home, const QString& config)
{
    QList<std::pair<QString, QString>> entries;
    QFile dirs(QDir(config).filePath(QStringLiteral("user-dirs.dirs")));
    // Without a readable file the list is empty, and callers that need a place fall back on the
    // usual folder names.
    if (!dirs.open(QIODevice::ReadOnly))
        return entries;
    for (const QByteArray& raw : dirs.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (!line.startsWith(QLatin1String("XDG_")) || !line.contains(QLatin1String("_DIR=")))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // In XDG_DESKTOP_DIR="$HOME/Desktop" the equals sign is at 15, so 15 - 8 = 7 characters
        // from position 4 give DESKTOP.
        const QString key = line.mid(4, equals - 4 - 4); // between "XDG_" and "_DIR"
        QString value = line.mid(equals + 1).trimmed();
        // The length test keeps out a lone quote mark, which would pass as both the opening and
        // the closing one.
        if (value.size() < 2 || !value.startsWith(QLatin1Char('"')) || !value.endsWith(QLatin1Char('"')))
            continue;
        value = value.mid(1, value.size() - 2);
        // Only the five characters of "$HOME" are dropped: with home "/home/a", "$HOME/Desktop"
        // becomes "/home/a/Desktop". Values that start with neither this nor a slash are skipped.
        if (value.startsWith(QLatin1String("$HOME")))
            value = home + value.mid(5);
        else if (!value.startsWith(QLatin1Char('/')))
            continue;
        // `home` goes in as the caller gave it, so the finished path is tested for being absolute
        // once more.
        const QString standardized = Files::standardized(value);
        if (!standardized.isEmpty() && QDir::isAbsolutePath(standardized))
            entries.append({key, standardized});
    }
    return entries;
}

} // namespace

QList<QUrl> defaultFinderFolders(const Files& files)
{
    const QString home = files.homeDirectory();
    const QList<std::pair<QString, QString>> configured = userFolderEntries(home, files.configurationFolder());
    // The desktop's own folders, under the names it gave them in the user's
    // language ("Área de Trabalho", "Téléchargements"…); a folder it does not
    // name, or set to the home folder (switched off), keeps its usual name.
    const auto folder = [&](const QString& key, const QString& usual) {
        const auto named = std::find_if(configured.cbegin(), configured.cend(),
                                        [&key](const auto& entry) { return entry.first == key; });
        // Entries hold standardised paths, so the home folder must be standardised too before the
        // two can be compared.
        if (named != configured.cend() && named->second != Files::standardized(home))
            return directoryURL(named->second);
        return directoryURL(home + QLatin1Char('/') + usual);
    };
    return {folder(QStringLiteral("DESKTOP"), QStringLiteral("Desktop")),
            folder(QStringLiteral("DOCUMENTS"), QStringLiteral("Documents")),
            folder(QStringLiteral("DOWNLOAD"), QStringLiteral("Downloads"))};
}

QStringList folderIconNames(const QString& path, const QString& home, const QString& config)
{
    // The freedesktop icon names of the user folders, by their user-dirs key
    // and the folder name they have when nobody renamed them.
    static const struct {
        const char* key;
        const char* folder;
        const char* icon;
    } userFolders[] = {
        {"DESKTOP", "Desktop", "user-desktop"},       {"DOCUMENTS", "Documents", "folder-documents"},
        {"DOWNLOAD", "Downloads", "folder-download"}, {"MUSIC", "Music", "folder-music"},
        {"PICTURES", "Pictures", "folder-pictures"},  {"VIDEOS", "Videos", "folder-videos"},
        {"TEMPLATES", "Templates", "folder-templates"}, {"PUBLICSHARE", "Public", "folder-publicshare"},
    };
    const QString standardized = Files::standardized(path);
    const QString homeFolder = Files::standardized(home);
    QStringList names;
    // Home is tested first, so a user folder that is set to the home folder cannot give it that
    // folder's icon.
    if (!standardized.isEmpty() && standardized == homeFolder) {
        names << QStringLiteral("user-home");
    } else {
        const QList<std::pair<QString, QString>> configured = userFolderEntries(home, config);
        for (const auto& folder : userFolders) {
            const QString key = QString::fromLatin1(folder.key);
            const auto named = std::find_if(configured.cbegin(), configured.cend(),
                                            [&key](const auto& entry) { return entry.first == key; });
            // A configured place replaces the usual one: with DOWNLOAD set to /data/dl,
            // ~/Downloads gets the plain folder icon. When two keys name one folder, the earlier
            // row of the table wins.
            const QString where = named != configured.cend()
                                      ? named->second
                                      : Files::standardized(homeFolder + QLatin1Char('/') + QLatin1String(folder.folder));
            if (!standardized.isEmpty() && standardized == where) {
                names << QString::fromLatin1(folder.icon);
                break;
            }
        }
    }
    // Added in both cases, so the answer is never empty and a theme without the special icon still
    // has a fallback.
    names << QStringLiteral("folder");
    return names;
}

QList<OfferedFolder> offeredFinderFolders(const QString& home, const QString& config)
{
    QList<OfferedFolder> offered;
    // Starting with the home folder in the set keeps it from being offered, whether a user folder
    // or a bookmark names it.
    QSet<QString> seen{Files::standardized(home)};
    auto offer = [&](const QString& path, const QString& name) {
        const QString standardized = Files::standardized(path);
        if (standardized.isEmpty() || !QDir::isAbsolutePath(standardized) || seen.contains(standardized))
            return;
        seen.insert(standardized);
        offered.append({directoryURL(standardized), name.isEmpty() ? QFileInfo(standardized).fileName() : name});
    };

    // User folders come before bookmarks, so a bookmark of the same folder is dropped along with
    // its label. The empty name makes offer() use the path's last part.
    for (const auto& [key, folder] : userFolderEntries(home, config))
        offer(folder, {});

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
