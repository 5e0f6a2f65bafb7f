#include "foundation/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvick {

namespace {

Error filesError(FileError code, const QString& path, const QString& what, int err)
{
    QString message = QStringLiteral("Could not %1 “%2”").arg(what, QFileInfo(path).fileName());
    if (err != 0)
        message += QStringLiteral(": %1").arg(QString::fromLocal8Bit(std::strerror(err)));
    message += QLatin1Char('.');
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
    }
    int fd = -1;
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
        return fail(filesError(FileError::AlreadyExists, path, QStringLiteral("create"), EEXIST));

    if (exists && options.backupExisting) {
        QFile current(info.absoluteFilePath());
        if (!current.open(QIODevice::ReadOnly))
            return fail(filesError(FileError::BackupFailed, path, QStringLiteral("back up"), 0));
        const QByteArray previous = current.readAll();
        if (current.error() != QFileDevice::NoError)
            return fail(filesError(FileError::BackupFailed, path, QStringLiteral("back up"), 0));
        AtomicWriteOptions backupOptions;
        backupOptions.newFileMode = existing.st_mode & 0777;
        if (auto saved = writeFileAtomically(backupPathFor(info.absoluteFilePath()), previous, backupOptions);
            !saved)
            return fail(filesError(FileError::BackupFailed, path, QStringLiteral("back up"), 0));
    }

    TemporaryFile temp;
    // A dot name keeps the temporary file out of sight of folder listings.
    temp.name = folder + "/." + QFile::encodeName(info.fileName()) + ".XXXXXX";
    temp.fd = ::mkostemp(temp.name.data(), O_CLOEXEC);
    if (temp.fd < 0) {
        const int err = errno;
        temp.name.clear();
        return fail(filesError(FileError::WriteFailed, path, QStringLiteral("save"), err));
    }

    const unsigned mode = exists && options.keepPermissions ? (existing.st_mode & 0777) : options.newFileMode;
    if (!writeAll(temp.fd, bytes) || ::fchmod(temp.fd, mode) != 0 || ::fsync(temp.fd) != 0) {
        const int err = errno;
        return fail(filesError(FileError::WriteFailed, path, QStringLiteral("save"), err));
    }
    const int fd = temp.fd;
    temp.fd = -1;
    if (::close(fd) != 0) {
        const int err = errno;
        return fail(filesError(FileError::WriteFailed, path, QStringLiteral("save"), err));
    }

    if (options.noReplace) {
        if (const int err = renameNoReplace(temp.name, target); err != 0) {
            return fail(filesError(err == EEXIST ? FileError::AlreadyExists : FileError::WriteFailed, path,
                err == EEXIST ? QStringLiteral("create") : QStringLiteral("save"), err));
        }
    } else if (::rename(temp.name.constData(), target.constData()) != 0) {
        const int err = errno;
        return fail(filesError(FileError::WriteFailed, path, QStringLiteral("save"), err));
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
            QStringLiteral("create"), err));
    }
    // From here the file is ours: a failed write removes it rather than leave
    // a truncated one behind.
    file.name = target;
    if (!writeAll(file.fd, bytes) || ::fsync(file.fd) != 0) {
        const int err = errno;
        return fail(filesError(FileError::WriteFailed, path, QStringLiteral("create"), err));
    }
    const int fd = file.fd;
    file.fd = -1;
    if (::close(fd) != 0) {
        const int err = errno;
        return fail(filesError(FileError::WriteFailed, path, QStringLiteral("create"), err));
    }
    file.name.clear();
    syncFolder(QFile::encodeName(QFileInfo(path).absolutePath()));
    return {};
}

} // namespace morvick
