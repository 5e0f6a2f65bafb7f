#include "foundation/AtomicFile.h"

#include "foundation/NativePath.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvick {

namespace {

// The temporary name's fixed tail; mkostemp fills in the X.
constexpr char temporaryMarker[] = ".morvick-";
constexpr char temporaryTemplate[] = ".morvick-XXXXXX";

enum class Action { Save, Create, BackUp, Read };

Error filesError(FileError code, const QString& path, Action action, int err)
{
    const QString name = QFileInfo(path).fileName();
    QString message;
    switch (action) {
    case Action::Save:
        message = QCoreApplication::translate("AtomicFile", "“%1” could not be saved.").arg(name);
        break;
    case Action::Create:
        message = QCoreApplication::translate("AtomicFile", "“%1” could not be created.").arg(name);
        break;
    case Action::BackUp:
        message = QCoreApplication::translate("AtomicFile", "“%1” could not be backed up.").arg(name);
        break;
    case Action::Read:
        message = QCoreApplication::translate("AtomicFile", "“%1” could not be read.").arg(name);
        break;
    }
    if (err != 0)
        message += QLatin1Char(' ') + QString::fromLocal8Bit(std::strerror(err));
    return Error { QString::fromLatin1(filesErrorDomain), int(code), message };
}

// Closes a descriptor and removes a temporary file unless told the file was
// handed over.
class TemporaryFile {
public:
    ~TemporaryFile()
    {
        if (fd >= 0)
            ::close(fd);
        if (!name.isEmpty())
            ::unlink(name.constData());
        if (lock >= 0)
            ::close(lock);
    }
    int fd = -1;
    int lock = -1;
    QByteArray name;
};

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// Makes the rename itself durable; a folder that cannot be synced is no reason
// to report a write that did happen as failed.
void syncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Moves `from` to `to` only if nothing is at `to`.
int renameNoReplace(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
    // File systems without the flag: a hard link fails on an existing name just
    // the same.
    if (::link(from.constData(), to.constData()) != 0)
        return errno;
    ::unlink(from.constData());
    return 0;
}

} // namespace

QString backupPathFor(const QString& path)
{
    return path + QStringLiteral(".backup");
}

Status writeFileAtomically(const QString& path, const QByteArray& bytes, const AtomicWriteOptions& options)
{
    const QFileInfo info(path);
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    const QByteArray folder = QFile::encodeName(info.absolutePath());

    struct stat existing { };
    const bool exists = ::stat(target.constData(), &existing) == 0;
    if (exists && options.noReplace)
        return fail(filesError(FileError::AlreadyExists, path, Action::Create, EEXIST));

    if (exists && options.backupExisting) {
        auto previous = readRegularFile(info.absoluteFilePath(), std::numeric_limits<qint64>::max());
        if (!previous)
            return fail(filesError(FileError::BackupFailed, path, Action::BackUp, 0));
        AtomicWriteOptions backupOptions;
        backupOptions.newFileMode = existing.st_mode & 0777;
        if (auto saved = writeFileAtomically(backupPathFor(info.absoluteFilePath()), *previous, backupOptions);
            !saved)
            return fail(filesError(FileError::BackupFailed, path, Action::BackUp, 0));
    }

    TemporaryFile temp;
    // A dot name keeps the temporary file out of sight of folder listings; the
    // target's name is shortened so the whole stays within the name limit.
    const qsizetype room = maximumFileNameBytes - 1 - qsizetype(sizeof temporaryTemplate - 1);
    temp.name = folder + "/." + truncatedFileName(QFile::encodeName(info.fileName()), room) + temporaryTemplate;
    temp.fd = ::mkostemp(temp.name.data(), O_CLOEXEC);
    if (temp.fd < 0) {
        const int err = errno;
        temp.name.clear();
        return fail(filesError(FileError::WriteFailed, path, Action::Save, err));
    }
    // Locked until the file is renamed or removed, through a second descriptor
    // so the first can be closed (and its errors seen) before the rename: a
    // cleaner that can take the lock knows the writer is gone.
    temp.lock = ::fcntl(temp.fd, F_DUPFD_CLOEXEC, 0);
    if (temp.lock >= 0)
        ::flock(temp.lock, LOCK_EX);

    const unsigned mode = exists && options.keepPermissions ? (existing.st_mode & 0777) : options.newFileMode;
    if (!writeAll(temp.fd, bytes) || ::fchmod(temp.fd, mode) != 0 || ::fsync(temp.fd) != 0) {
        const int err = errno;
        return fail(filesError(FileError::WriteFailed, path, Action::Save, err));
    }
    const int fd = temp.fd;
    temp.fd = -1;
    if (::close(fd) != 0) {
        const int err = errno;
        return fail(filesError(FileError::WriteFailed, path, Action::Save, err));
    }

    if (options.noReplace) {
        if (const int err = renameNoReplace(temp.name, target); err != 0) {
            return fail(filesError(err == EEXIST ? FileError::AlreadyExists : FileError::WriteFailed, path,
                err == EEXIST ? Action::Create : Action::Save, err));
        }
    } else if (::rename(temp.name.constData(), target.constData()) != 0) {
        const int err = errno;
        return fail(filesError(FileError::WriteFailed, path, Action::Save, err));
    }
    temp.name.clear();
    syncFolder(folder);
    return {};
}

Status createFileExclusively(const QString& path, const QByteArray& bytes, unsigned mode)
{
    const QByteArray target = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    TemporaryFile file;
    file.fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (file.fd < 0) {
        const int err = errno;
        return fail(filesError(err == EEXIST ? FileError::AlreadyExists : FileError::WriteFailed, path,
            Action::Create, err));
    }
    // From here the file is ours: a failed write removes it rather than leave
    // a truncated one behind.
    file.name = target;
    if (!writeAll(file.fd, bytes) || ::fsync(file.fd) != 0) {
        const int err = errno;
        return fail(filesError(FileError::WriteFailed, path, Action::Create, err));
    }
    const int fd = file.fd;
    file.fd = -1;
    if (::close(fd) != 0) {
        const int err = errno;
        return fail(filesError(FileError::WriteFailed, path, Action::Create, err));
    }
    file.name.clear();
    syncFolder(QFile::encodeName(QFileInfo(path).absolutePath()));
    return {};
}

bool isAtomicTemporaryName(const QByteArray& name)
{
    // ".<name>.morvick-XXXXXX"
    constexpr qsizetype marker = qsizetype(sizeof temporaryMarker - 1);
    const qsizetype at = name.size() - 6 - marker;
    if (!name.startsWith('.') || at < 1 || name.mid(at, marker) != temporaryMarker)
        return false;
    for (qsizetype i = name.size() - 6; i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

int removeStaleTemporaryFiles(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    DIR* dir = ::opendir(path.constData());
    if (!dir)
        return 0;
    QList<QByteArray> candidates;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (isAtomicTemporaryName(name))
            candidates.append(name);
    }
    ::closedir(dir);

    int removed = 0;
    for (const QByteArray& name : std::as_const(candidates)) {
        const QByteArray file = path + '/' + name;
        const int fd = ::open(file.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened { }, named { };
        // A writer that still lives holds the lock; one that was killed does not.
        const bool stale = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)
            && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(file.constData(), &named) == 0
            && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
        if (stale && ::unlink(file.constData()) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
}

Result<QByteArray> readRegularFile(const QString& path, qint64 maximumBytes)
{
    const QByteArray name = QFile::encodeName(path);
    // Non-blocking: opening a FIFO must not wait for a writer that never comes.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        FileError code = FileError::ReadFailed;
        if (err == ENOENT || err == ENOTDIR || err == ELOOP)
            code = FileError::NotFound;
        else if (err == EACCES || err == EPERM)
            code = FileError::NotPermitted;
        else if (err == ENXIO)
            code = FileError::NotRegularFile; // a socket
        return fail(filesError(code, path, Action::Read, err));
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer { fd };

    struct stat info { };
    if (::fstat(fd, &info) != 0)
        return fail(filesError(FileError::ReadFailed, path, Action::Read, errno));
    if (!S_ISREG(info.st_mode))
        return fail(filesError(FileError::NotRegularFile, path, Action::Read, 0));

    // The reported size is only a hint: some files report 0 and have more.
    QByteArray bytes;
    bytes.reserve(qsizetype(std::clamp<qint64>(info.st_size, 0, std::min<qint64>(maximumBytes, 1 << 26)) + 1));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(filesError(FileError::ReadFailed, path, Action::Read, errno));
        }
        if (n == 0)
            break;
        if (qint64(bytes.size()) + n > maximumBytes)
            return fail(filesError(FileError::TooLarge, path, Action::Read, EFBIG));
        bytes.append(buffer, qsizetype(n));
    }
    return bytes;
}

} // namespace morvick
