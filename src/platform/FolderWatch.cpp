#include "platform/FolderWatch.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>
#include <QFileSystemWatcher>

namespace morvick {

FolderWatch::FolderWatch(QObject* parent)
    : QObject(parent)
    , m_watcher(new QFileSystemWatcher(this))
{
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &FolderWatch::folderChanged);
}

FolderWatch::~FolderWatch()
{
    delete m_mountNotifier;
    if (m_mountTable >= 0)
        ::close(m_mountTable);
}

bool FolderWatch::watchMounts(const QString& table)
{
    if (m_mountNotifier)
        return true;
    m_mountTable = ::open(QFile::encodeName(table).constData(), O_RDONLY | O_CLOEXEC);
    if (m_mountTable < 0)
        return false;
    // The kernel flags the table as "exceptional" (POLLPRI) after a change;
    // reading it through to its end clears the mark.
    m_mountNotifier = new QSocketNotifier(qintptr(m_mountTable), QSocketNotifier::Exception, this);
    const auto drain = [fd = m_mountTable] {
        char buffer[4096];
        ::lseek(fd, 0, SEEK_SET);
        while (::read(fd, buffer, sizeof buffer) > 0) {
        }
    };
    drain();
    connect(m_mountNotifier, &QSocketNotifier::activated, this, [this, drain] {
        drain();
        emit mountsChanged();
    });
    return true;
}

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
