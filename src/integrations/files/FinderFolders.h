#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace morvick {

class Files;

// The folders widget lists at most this many folders.
inline constexpr int maximumFinderFolders = 6;

// The user's Desktop, Documents and Downloads folders, as directory URLs:
// where `<config>/user-dirs.dirs` puts them, else by those names in the home
// folder.
QList<QUrl> defaultFinderFolders(const Files& files);
// File URLs only, as directory URLs, each path once (the first kept), at most 6.
QList<QUrl> normalizedFinderFolders(const QList<QUrl>& urls);
// The list with the folders at `index` and `index + offset` swapped; the list
// as it is when either lies outside it.
QList<QUrl> moveFinderFolder(int index, int offset, QList<QUrl> folders);
// The list without the folder at `index`; as it is when the index lies
// outside it or the folder is the only one (the tile always shows one).
QList<QUrl> removeFinderFolder(int index, QList<QUrl> folders);

// A folder the user may add to the folders tile, with the name it goes by.
struct OfferedFolder {
    QUrl url;
    QString name;
    bool operator==(const OfferedFolder&) const = default;
};

// The folders the file manager offers: the desktop's user folders
// (`<config>/user-dirs.dirs`, those that are not the home folder itself),
// then the file manager's bookmarks (`<config>/gtk-3.0/bookmarks`, local
// folders only), each once, as directory URLs. `config` is the user's
// configuration folder ($XDG_CONFIG_HOME, else ~/.config).
QList<OfferedFolder> offeredFinderFolders(const QString& home, const QString& config);
// The user's configuration folder.
QString userConfigFolder(const QString& home);

// The icon-theme names of a folder, best first: the home folder's and the
// user folders' own (Desktop, Documents, Downloads… as `<config>/user-dirs.dirs`
// names them, else by their usual names in `home`), then the plain folder's.
QStringList folderIconNames(const QString& path, const QString& home, const QString& config);

} // namespace morvick
