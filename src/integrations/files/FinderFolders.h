#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace morvick {

class Files;

// The folders widget lists at most this many folders.
inline constexpr int maximumFinderFolders = 6;

// Desktop, Documents and Downloads in the user's home folder, as directory URLs.
QList<QUrl> defaultFinderFolders(const Files& files);
// File URLs only, as directory URLs, each path once (the first kept), at most 6.
QList<QUrl> normalizedFinderFolders(const QList<QUrl>& urls);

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

} // namespace morvick
