#include "platform/Files.h"

#include "foundation/AtomicFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace morvick {

namespace {

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

std::unexpected<Error> fileError(int code, const QString& message)
{
    return fail(QString::fromLatin1(Files::errorDomain), code, message);
}

// `sentence` holds "%1" for the path and "%2" for the system's reason, and is
// marked with QT_TRANSLATE_NOOP in the context "Files".
std::unexpected<Error> errnoError(int err, const char* sentence, const QString& path)
{
    int code = Files::IoFailure;
    if (err == ENOENT || err == ENOTDIR)
        code = Files::NotFound;
    else if (err == EEXIST || err == ENOTEMPTY)
        code = Files::AlreadyExists;
    else if (err == EACCES || err == EPERM || err == EROFS)
        code = Files::NotPermitted;
    return fileError(code, QCoreApplication::translate("Files", sentence).arg(path, QString::fromLocal8Bit(strerror(err))));
}

bool lexists(const QString& path)
{
    struct stat st;
    return ::lstat(native(path).constData(), &st) == 0;
}

// An exclusive rename: fails with EEXIST rather than replace the target.
int renameNoReplace(const QString& from, const QString& to)
{
    const QByteArray f = native(from), t = native(to);
    if (::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // The file system has no exclusive rename. For anything but a folder a hard
    // link is exclusive; for a folder, check first (a short race, nothing better exists).
    struct stat st;
    if (::lstat(f.constData(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode)) {
        if (::link(f.constData(), t.constData()) != 0)
            return errno;
        ::unlink(f.constData());
        return 0;
    }
    if (lexists(to))
        return EEXIST;
    return ::rename(f.constData(), t.constData()) == 0 ? 0 : errno;
}

bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

ssize_t readSome(int fd, char* buffer, size_t size)
{
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n < 0 && errno == EINTR)
            continue;
        return n;
    }
}

// Reads `size` bytes unless the file ends first.
ssize_t readFull(int fd, char* buffer, size_t size)
{
    size_t total = 0;
    while (total < size) {
        const ssize_t n = readSome(fd, buffer + total, size - total);
        if (n < 0)
            return n;
        if (n == 0)
            break;
        total += size_t(n);
    }
    return ssize_t(total);
}

struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Copies a regular file's bytes into an already created file, syncs it, then
// reads both back and compares, so a copy that is about to replace a moved
// original is known to be whole.
Status copyContents(const QString& from, int out, const QString& to)
{
    Fd in { ::open(native(from).constData(), O_RDONLY | O_CLOEXEC) };
    if (in.fd < 0)
        return errnoError(errno, QT_TRANSLATE_NOOP("Files", "Could not read “%1”: %2"), from);
    std::vector<char> buffer(256 * 1024);
    for (;;) {
        const ssize_t n = readSome(in.fd, buffer.data(), buffer.size());
        if (n < 0)
            return errnoError(errno, QT_TRANSLATE_NOOP("Files", "Could not read “%1”: %2"), from);
        if (n == 0)
            break;
        if (!writeAll(out, buffer.data(), size_t(n)))
            return errnoError(errno, QT_TRANSLATE_NOOP("Files", "Could not write “%1”: %2"), to);
    }
    if (::fsync(out) != 0)
        return errnoError(errno, QT_TRANSLATE_NOOP("Files", "Could not write “%1”: %2"), to);

    if (::lseek(in.fd, 0, SEEK_SET) < 0 || ::lseek(out, 0, SEEK_SET) < 0)
        return errnoError(errno, QT_TRANSLATE_NOOP("Files", "Could not check the copy “%1”: %2"), to);
    std::vector<char> other(buffer.size());
    for (;;) {
        const ssize_t a = readFull(in.fd, buffer.data(), buffer.size());
        const ssize_t b = readFull(out, other.data(), other.size());
        if (a < 0 || b < 0)
            return errnoError(errno, QT_TRANSLATE_NOOP("Files", "Could not check the copy “%1”: %2"), to);
        if (a != b || std::memcmp(buffer.data(), other.data(), size_t(a)) != 0)
            return fileError(Files::VerificationFailed,
                QCoreApplication::translate("Files", "The copy “%1” does not match its original.").arg(to));
        if (a == 0)
            return {};
    }
}

Status copyTree(const QString& from, const QString& to);

// Copies one item to `to`, which must not exist yet.
Status copyItem(const QString& from, const QString& to)
{
    struct stat st;
    if (::lstat(native(from).constData(), &st) != 0)
        return errnoError(errno, QT_TRANSLATE_NOOP("Files", "Could not read “%1”: %2"), from);
    if (S_ISLNK(st.st_mode)) {
        QByteArray target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(native(from).constData(), target.data(), size_t(target.size()));
        if (n < 0)
            return errnoError(errno, QT_TRANSLATE_NOOP("Files", "Could not read “%1”: %2"), from);
        target.truncate(n);
        if (::symlink(target.constData(), native(to).constData()) != 0)
            return errnoError(errno, QT_TRANSLATE_NOOP("Files", "Could not create “%1”: %2"), to);
        return {};
    }
    if (S_ISDIR(st.st_mode)) {
        if (::mkdir(native(to).constData(), (st.st_mode & 07777) | S_IRWXU) != 0)
            return errnoError(errno, QT_TRANSLATE_NOOP("Files", "Could not create “%1”: %2"), to);
        return copyTree(from, to);
    }
    if (!S_ISREG(st.st_mode))
        return fileError(Files::NotPermitted, QCoreApplication::translate("Files", "“%1” is not a file or folder.").arg(from));
    Fd out { ::open(native(to).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777) };
    if (out.fd < 0)
        return errnoError(errno, QT_TRANSLATE_NOOP("Files", "Could not create “%1”: %2"), to);
    return copyContents(from, out.fd, to);
}

Status copyTree(const QString& from, const QString& to)
{
    DIR* dir = ::opendir(native(from).constData());
    if (!dir)
        return errnoError(errno, QT_TRANSLATE_NOOP("Files", "Could not read “%1”: %2"), from);
    QStringList names;
    while (dirent* entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name != QLatin1String(".") && name != QLatin1String(".."))
            names.append(name);
    }
    ::closedir(dir);
    for (const QString& name : std::as_const(names)) {
        if (auto status = copyItem(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name); !status)
            return status;
    }
    return {};
}

Status removeItem(const QString& path)
{
    struct stat st;
    if (::lstat(native(path).constData(), &st) != 0)
        return errnoError(errno, QT_TRANSLATE_NOOP("Files", "Could not remove “%1”: %2"), path);
    if (S_ISDIR(st.st_mode)) {
        // QDir removes links inside the tree, never what they point to.
        if (!QDir(path).removeRecursively())
            return fileError(Files::IoFailure,
                QCoreApplication::translate("Files", "The folder “%1” could not be removed completely.").arg(path));
        return {};
    }
    if (::unlink(native(path).constData()) != 0)
        return errnoError(errno, QT_TRANSLATE_NOOP("Files", "Could not remove “%1”: %2"), path);
    return {};
}

// A fresh, hidden staging name beside `to`, so the final step is a rename in
// one folder.
QString stagingPath(const QString& to)
{
    const QFileInfo info(to);
    static std::atomic<unsigned> counter { 0 };
    for (;;) {
        const QString candidate = info.absolutePath()
            + QStringLiteral("/.%1.%2-%3.partial")
                  .arg(info.fileName())
                  .arg(::getpid())
                  .arg(counter.fetch_add(1));
        if (!lexists(candidate))
            return candidate;
    }
}

} // namespace

Files::Files(Locations locations)
    : m_locations(std::move(locations))
{
    m_locations.home = standardized(m_locations.home);
    QDir home(m_locations.home);
    if (m_locations.trash.isEmpty())
        m_locations.trash = home.filePath(QStringLiteral(".Trash"));
    if (m_locations.applicationSupport.isEmpty())
        m_locations.applicationSupport = home.filePath(QStringLiteral("Library/Application Support/Morvick"));
    if (m_locations.temporary.isEmpty())
        m_locations.temporary = home.filePath(QStringLiteral("Library/Caches/Morvick/tmp"));
}

QString Files::standardized(const QString& path)
{
    if (path.isEmpty())
        return {};
    QString clean
        = QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
    return clean;
}

QString Files::resolved(const QString& path)
{
    const QString clean = standardized(path);
    if (clean.isEmpty())
        return clean;
    // Resolve the longest part that exists and keep the rest as written.
    QString head = clean;
    QString tail;
    while (!head.isEmpty()) {
        const QString canonical = QFileInfo(head).canonicalFilePath();
        if (!canonical.isEmpty())
            return tail.isEmpty() ? canonical : QDir::cleanPath(canonical + tail);
        const qsizetype slash = head.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
            break;
        tail.prepend(head.mid(slash));
        head.truncate(slash);
    }
    return clean;
}

bool Files::exists(const QString& path) const
{
    return lexists(path);
}

bool Files::isDirectory(const QString& path) const
{
    return QFileInfo(path).isDir();
}

bool Files::isReadable(const QString& path) const
{
    return ::access(native(path).constData(), R_OK) == 0;
}

Result<QStringList> Files::list(const QString& folder) const
{
    QDir dir(folder);
    if (!dir.exists())
        return fileError(NotFound, QCoreApplication::translate("Files", "The folder “%1” does not exist.").arg(folder));
    if (!isReadable(folder))
        return fileError(NotPermitted, QCoreApplication::translate("Files", "The folder “%1” cannot be read.").arg(folder));
    QStringList paths;
    const QStringList names
        = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    paths.reserve(names.size());
    for (const QString& name : names)
        paths.append(dir.filePath(name));
    return paths;
}

Result<QByteArray> Files::readFile(const QString& path, qint64 maximumBytes) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fileError(exists(path) ? NotPermitted : NotFound,
            QCoreApplication::translate("Files", "The file “%1” could not be read: %2").arg(path, file.errorString()));
    if (file.size() > maximumBytes)
        return fileError(IoFailure, QCoreApplication::translate("Files", "The file “%1” is too large.").arg(path));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || bytes.size() > maximumBytes)
        return fileError(IoFailure, QCoreApplication::translate("Files", "The file “%1” could not be read.").arg(path));
    return bytes;
}

Status Files::writeFile(const QString& path, const QByteArray& bytes) const
{
    if (auto status = createFolder(QFileInfo(path).absolutePath()); !status)
        return status;
    return writeFileAtomically(path, bytes);
}

Status Files::createFolder(const QString& path) const
{
    if (QFileInfo(path).isDir())
        return {};
    if (!QDir().mkpath(path))
        return fileError(IoFailure, QCoreApplication::translate("Files", "The folder “%1” could not be created.").arg(path));
    return {};
}

Status Files::move(const QString& from, const QString& to) const
{
    if (!lexists(from))
        return fileError(NotFound, QCoreApplication::translate("Files", "“%1” does not exist.").arg(from));
    if (lexists(to))
        return fileError(AlreadyExists, QCoreApplication::translate("Files", "“%1” already exists.").arg(to));
    const int err = renameNoReplace(from, to);
    if (err == 0)
        return {};
    if (err != EXDEV)
        return errnoError(err, QT_TRANSLATE_NOOP("Files", "Could not move the item to “%1”: %2"), to);
    // Another file system: copy, checked, then let go of the original.
    if (auto copied = copy(from, to); !copied)
        return copied;
    if (auto removed = removeItem(from); !removed)
        return fileError(IoFailure,
            QCoreApplication::translate("Files", "“%1” was copied to “%2” but could not be removed: %3")
                .arg(from, to, removed.error().message));
    return {};
}

Status Files::copy(const QString& from, const QString& to) const
{
    if (!lexists(from))
        return fileError(NotFound, QCoreApplication::translate("Files", "“%1” does not exist.").arg(from));
    if (lexists(to))
        return fileError(AlreadyExists, QCoreApplication::translate("Files", "“%1” already exists.").arg(to));
    const QString staging = stagingPath(to);
    if (auto copied = copyItem(from, staging); !copied) {
        if (lexists(staging))
            (void)removeItem(staging);
        return copied;
    }
    if (const int err = renameNoReplace(staging, to); err != 0) {
        (void)removeItem(staging);
        return errnoError(err, QT_TRANSLATE_NOOP("Files", "Could not copy the item to “%1”: %2"), to);
    }
    return {};
}

Status Files::remove(const QString& path) const
{
    return removeItem(path);
}

QString Files::uniqueName(const QString& folder, const QString& name, bool isFolder)
{
    const QDir dir(folder);
    if (!lexists(dir.filePath(name)))
        return name;
    // "Report.pdf" becomes "Report 2.pdf"; a hidden name has no extension.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const bool hasExtension = dot > 0 && !isFolder;
    const QString base = hasExtension ? name.left(dot) : name;
    const QString extension = hasExtension ? name.mid(dot) : QString();
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1 %2%3").arg(base).arg(n).arg(extension);
        if (!lexists(dir.filePath(candidate)))
            return candidate;
    }
}

Result<QString> Files::moveToTrash(const QString& path) const
{
    const QString name = QFileInfo(standardized(path)).fileName();
    if (name.isEmpty())
        return fileError(InvalidName, QStringLiteral("\"%1\" cannot be moved to the Trash.").arg(path));
    if (auto status = createFolder(m_locations.trash); !status)
        return std::unexpected(status.error());
    struct stat st;
    const bool isFolder = ::lstat(native(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
    // Another process may take the same free name between the look and the move.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const QString target
            = QDir(m_locations.trash).filePath(uniqueName(m_locations.trash, name, isFolder));
        auto moved = move(path, target);
        if (moved)
            return target;
        if (moved.error().code != AlreadyExists)
            return std::unexpected(moved.error());
    }
    return fileError(AlreadyExists, QStringLiteral("No free name for \"%1\" in the Trash.").arg(name));
}

} // namespace morvick
