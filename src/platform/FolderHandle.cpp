/*
 * Opens, lists and erases folders through descriptors, so that each step is relative to a folder
 * already held open rather than to a path looked up again. open() and child() yield a handle that
 * owns one descriptor; a failed open yields a closed handle, with errno left for the caller.
 * remove() hands its descriptor to a recursive helper that opens one more descriptor per level,
 * empties a folder before removing it, and returns an errno that remove() turns into a Status.
 */
#include "platform/FolderHandle.h"

#include "platform/Files.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvick {

namespace {

constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// Each level of a removal holds one descriptor: deeper trees are refused
// rather than running out of them.
constexpr int deepestRemoval = 256;

// Removes `name` from the folder `parent`; 0 or an errno.
int removeEntryAt(int parent, const char* name, int depth)
{
    if (::unlinkat(parent, name, 0) == 0)
        return 0;
    // Linux answers EISDIR for a folder and POSIX allows EPERM; only these two can mean that the
    // name must be emptied first.
    const int unlinkError = errno;
    if (unlinkError != EISDIR && unlinkError != EPERM)
        return unlinkError;
    if (depth >= deepestRemoval)
        return ELOOP;
    const int fd = ::openat(parent, name, folderFlags);
    if (fd < 0) // not a folder after all, or swapped for a link meanwhile: left alone
        return errno == ENOTDIR || errno == ELOOP ? unlinkError : errno;
    DIR* dir = ::fdopendir(fd);
    // On success the stream owns fd and closedir() closes it, so a direct close() belongs to this
    // failure alone.
    if (!dir) {
        const int err = errno;
        ::close(fd);
        return err;
    }
    int failure = 0;
    bool madeWritable = false;
    for (;;) {
        // readdir() returns null both at the end and on an error; a cleared errno tells them
        // apart.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            if (errno != 0 && failure == 0)
                failure = errno;
            break;
        }
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        int err = removeEntryAt(fd, entry->d_name, depth + 1);
        if (err == EACCES && !madeWritable) {
            // A folder the user made read-only still goes with the Trash.
            struct stat st;
            // Write permission on the folder itself decides whether its entries can go: 0555
            // becomes 0755 and the entry is tried once more.
            if (::fstat(fd, &st) == 0 && ::fchmod(fd, (st.st_mode & 07777) | S_IRWXU) == 0) {
                madeWritable = true;
                err = removeEntryAt(fd, entry->d_name, depth + 1);
            }
        }
        // The first error is kept but the loop goes on, so the other entries are still removed;
        // the folder itself then stays.
        if (err != 0 && failure == 0)
            failure = err;
    }
    ::closedir(dir);
    if (failure != 0)
        return failure;
    return ::unlinkat(parent, name, AT_REMOVEDIR) == 0 ? 0 : errno;
}

} // namespace

FolderHandle::~FolderHandle()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

FolderHandle::FolderHandle(FolderHandle&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
{
}

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

FolderHandle FolderHandle::open(const NativePath& path)
{
    if (path.isEmpty()) {
        errno = ENOENT;
        return {};
    }
    return FolderHandle(::open(path.data(), folderFlags));
}

FolderHandle FolderHandle::child(const QByteArray& name) const
{
    // One plain component is required, since openat() would otherwise walk out of this folder.
    if (m_fd < 0 || name.isEmpty() || name.contains('/') || name == "." || name == "..") {
        errno = EINVAL;
        return {};
    }
    return FolderHandle(::openat(m_fd, name.constData(), folderFlags));
}

bool FolderHandle::isPrivateFolderOf(uid_t uid) const
{
    struct stat st;
    // fstat() asks the open descriptor, so the answer is about the folder held here, whatever its
    // path names by now.
    return m_fd >= 0 && ::fstat(m_fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid
        && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

QList<QByteArray> FolderHandle::entries(qsizetype limit, bool* complete) const
{
    QList<QByteArray> names;
    if (complete)
        *complete = false;
    // A description of its own, so reading never moves another's position.
    const int fd = m_fd >= 0 ? ::openat(m_fd, ".", folderFlags) : -1;
    if (fd < 0)
        return names;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return names;
    }
    bool whole = true;
    while (limit < 0 || names.size() < limit) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            whole = errno == 0;
            break;
        }
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.append(QByteArray(entry->d_name));
    }
    ::closedir(dir);
    if (complete)
        *complete = whole;
    return names;
}

Status FolderHandle::remove(const QByteArray& name, const NativePath& shown) const
{
    const int err = m_fd < 0 ? EBADF : removeEntryAt(m_fd, name.constData(), 0);
    if (err == 0)
        return {};
    return fail(QString::fromLatin1(Files::errorDomain),
        err == EACCES || err == EPERM ? int(Files::NotPermitted) : int(Files::IoFailure),
        QCoreApplication::translate("Files", "“%1” could not be removed.").arg(shown.toString()) + QLatin1Char(' ')
            + QString::fromLocal8Bit(std::strerror(err)));
}

} // namespace morvick
