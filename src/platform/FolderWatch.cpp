/*
 * Reports changes through three sources that end in two signals. QFileSystemWatcher covers whole
 * folders; an inotify descriptor, made at the first watchForNames(), covers chosen names in busy
 * folders; and a mount-table descriptor covers volumes. The two raw descriptors each have a socket
 * notifier, so their events arrive through the event loop. m_nameWatches maps watch descriptors to
 * folders and names and has to follow the kernel's list: a watch removed there is erased here.
 */
#include "platform/FolderWatch.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <fcntl.h>
#include <sys/inotify.h>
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
    // The notifier goes before its descriptor is closed, so that it does not watch a closed or
    // reused number.
    delete m_mountNotifier;
    if (m_mountTable >= 0)
        ::close(m_mountTable);
    delete m_namesNotifier;
    if (m_names >= 0)
        ::close(m_names);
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
    // Clears a mark that may be there from the start, so the first signal stands for a change made
    // after this call.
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
    // nameWatches() returns a copy, so unwatchNames() may erase from the table during this loop.
    for (const QString& folder : nameWatches().keys())
        unwatchNames(folder);
}

QStringList FolderWatch::folders() const
{
    return m_watcher->directories();
}

namespace {

// Made or moved in; and the folder itself gone, moved or unmounted.
constexpr uint32_t nameEvents = IN_CREATE | IN_MOVED_TO | IN_ONLYDIR | IN_DELETE_SELF | IN_MOVE_SELF;
// The kernel sends IN_UNMOUNT and IN_IGNORED without being asked, so they are tested here though
// absent from nameEvents.
constexpr uint32_t folderGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED;

} // namespace

bool FolderWatch::watchForNames(const QString& folder, const QByteArrayList& names)
{
    if (m_names < 0) {
        m_names = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_names < 0)
            return false;
        m_namesNotifier = new QSocketNotifier(qintptr(m_names), QSocketNotifier::Read, this);
        connect(m_namesNotifier, &QSocketNotifier::activated, this, &FolderWatch::readNameEvents);
    }
    // The same folder answers with the same descriptor; its names are replaced.
    const int descriptor = ::inotify_add_watch(m_names, QFile::encodeName(folder).constData(), nameEvents);
    if (descriptor < 0)
        return false;
    for (auto it = m_nameWatches.begin(); it != m_nameWatches.end();) {
        // The same path reached another way (a folder replaced since) is dropped.
        if (it.key() != descriptor && it->folder == folder) {
            ::inotify_rm_watch(m_names, it.key());
            it = m_nameWatches.erase(it);
        } else {
            ++it;
        }
    }
    m_nameWatches.insert(descriptor, {folder, names});
    return true;
}

void FolderWatch::unwatchNames(const QString& folder)
{
    for (auto it = m_nameWatches.begin(); it != m_nameWatches.end();) {
        if (it->folder == folder) {
            ::inotify_rm_watch(m_names, it.key());
            it = m_nameWatches.erase(it);
        } else {
            ++it;
        }
    }
}

QHash<QString, QByteArrayList> FolderWatch::nameWatches() const
{
    QHash<QString, QByteArrayList> watches;
    for (const NameWatch& watch : m_nameWatches)
        watches.insert(watch.folder, watch.names);
    return watches;
}

void FolderWatch::readNameEvents()
{
    QStringList changed;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t length = ::read(m_names, buffer, sizeof buffer);
        // The descriptor is non-blocking: an empty queue makes read() fail, which ends the loop.
        if (length <= 0)
            break;
        for (ssize_t offset = 0; offset + ssize_t(sizeof(inotify_event)) <= length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            // Events vary in length: len counts the bytes of the name with its zero padding, so
            // the step is the header plus len.
            offset += ssize_t(sizeof(inotify_event)) + event->len;
            const auto found = m_nameWatches.find(event->wd);
            // Events queued before a watch was removed may still arrive, and so does the
            // IN_IGNORED that follows inotify_rm_watch().
            if (found == m_nameWatches.end())
                continue;
            // Copied, because the erase below would leave a reference dangling.
            const QString folder = found->folder;
            if (event->mask & folderGone) {
                // Watched again, if it comes back, by whoever asks for it.
                if (!(event->mask & IN_IGNORED))
                    ::inotify_rm_watch(m_names, event->wd);
                m_nameWatches.erase(found);
            } else if (event->len == 0 || !found->names.contains(QByteArray(event->name))) {
                continue;
            }
            if (!changed.contains(folder))
                changed.append(folder);
        }
    }
    // Emitted once the table is no longer being walked, because a slot may add or remove watches.
    // A folder with several events in this read is told once.
    for (const QString& folder : std::as_const(changed))
        emit folderChanged(folder);
}

} // namespace morvick
