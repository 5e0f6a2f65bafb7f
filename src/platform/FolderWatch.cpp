#include "platform/FolderWatch.h"

#include <QFileInfo>
#include <QFileSystemWatcher>

namespace morvick {

FolderWatch::FolderWatch(QObject* parent)
    : QObject(parent)
    , m_watcher(new QFileSystemWatcher(this))
{
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &FolderWatch::folderChanged);
}

FolderWatch::~FolderWatch() = default;

bool FolderWatch::watch(const QString& folder)
{
    if (!QFileInfo(folder).isDir())
        return false;
    if (m_watcher->directories().contains(folder))
        return true;
    return m_watcher->addPath(folder);
}

void FolderWatch::unwatch(const QString& folder)
{
    m_watcher->removePath(folder);
}

void FolderWatch::unwatchAll()
{
    const QStringList watched = m_watcher->directories();
    if (!watched.isEmpty())
        m_watcher->removePaths(watched);
}

QStringList FolderWatch::folders() const
{
    return m_watcher->directories();
}

} // namespace morvick
