#pragma once

#include <QList>
#include <QUrl>

namespace morvick {

class Files;

// The folders widget lists at most this many folders.
inline constexpr int maximumFinderFolders = 6;

// Desktop, Documents and Downloads in the user's home folder, as directory URLs.
QList<QUrl> defaultFinderFolders(const Files& files);
// File URLs only, as directory URLs, each path once (the first kept), at most 6.
QList<QUrl> normalizedFinderFolders(const QList<QUrl>& urls);

} // namespace morvick
