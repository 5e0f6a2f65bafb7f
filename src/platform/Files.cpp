/*
 * Carries out the file operations on native paths, with the QString forms converting and passing
 * on. A move tries an exclusive rename first and falls back to copying and removing when the
 * target is on another file system. A copy is built under a staging name beside its target, with
 * each regular file compared to its source, and reaches the final name only by an exclusive
 * rename. Copying and removing walk folders recursively and stop at the first failure. The lookups
 * resolved() and exists() use the thread's FileReadScope when there is one.
 */
#include "platform/Files.h"

#include "foundation/AtomicFile.h"
#include "platform/FileReadScope.h"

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

std::unexpected<Error> fileError(int code, const QString& message)
{
    return fail(QString::fromLatin1(Files::errorDomain), code, message);
}

enum class Doing { Reading, Writing, Creating, Checking, Moving, Copying, Removing };

// Turns an errno value into one of the Files codes plus a sentence for the user, chosen by what
// was being done. Values not listed, such as ENOSPC, become IoFailure. For Moving and Copying the
// path is the destination.
std::unexpected<Error> errnoError(int err, Doing doing, const NativePath& path)
{
    int code = Files::IoFailure;
    if (err == ENOENT || err == ENOTDIR)
        code = Files::NotFound;
    else if (err == EEXIST || err == ENOTEMPTY)
        code = Files::AlreadyExists;
    else if (err == EACCES || err == EPERM || err == EROFS)
        code = Files::NotPermitted;
    else if (err == ENAMETOOLONG)
        code = Files::InvalidName;
    const QString name = path.toString();
    QString message;
    switch (doing) {
    case Doing::Reading:
        message = QCoreApplication::translate("Files", "“%1” could not be read.").arg(name);
        break;
    case Doing::Writing:
        message = QCoreApplication::translate("Files", "“%1” could not be written.").arg(name);
        break;
    case Doing::Creating:
        message = QCoreApplication::translate("Files", "“%1” could not be created.").arg(name);
        break;
    case Doing::Checking:
        message = QCoreApplication::translate("Files", "The copy “%1” could not be checked.").arg(name);
        break;
    case Doing::Moving:
        message = QCoreApplication::translate("Files", "Nothing could be moved to “%1”.").arg(name);
        break;
    case Doing::Copying:
        message = QCoreApplication::translate("Files", "Nothing could be copied to “%1”.").arg(name);
        break;
    case Doing::Removing:
        message = QCoreApplication::translate("Files", "“%1” could not be removed.").arg(name);
        break;
    }
    return fileError(code, message + QLatin1Char(' ') + QString::fromLocal8Bit(strerror(err)));
}

// Uses lstat, so a link whose target is gone still counts as taking up the name. The answer holds
// only for that moment; the exclusive rename later guards against a name taken since.
bool lexists(const NativePath& path)
{
    struct stat st;
    return ::lstat(path.data(), &st) == 0;
}

// An exclusive rename: fails with EEXIST rather than replace the target.
int renameNoReplace(const NativePath& from, const NativePath& to)
{
    if (::renameat2(AT_FDCWD, from.data(), AT_FDCWD, to.data(), RENAME_NOREPLACE) == 0)
        return 0;
    // Only these two values can mean that the exclusive rename is unsupported. Any other, such as
    // EEXIST or EXDEV, is the real answer and goes to the caller. EINVAL also comes from moving a
    // folder into itself, and the plain rename below then fails as well.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // The file system has no exclusive rename. For anything but a folder a hard
    // link is exclusive; for a folder, check first (a short race, nothing better exists).
    struct stat st;
    if (::lstat(from.data(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode)) {
        // link() refuses an existing target. Linking before unlinking means the data has a name at
        // every moment.
        if (::link(from.data(), to.data()) != 0)
            return errno;
        ::unlink(from.data());
        return 0;
    }
    if (lexists(to))
        return EEXIST;
    return ::rename(from.data(), to.data()) == 0 ? 0 : errno;
}

bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        // write() may take fewer bytes than offered, so the loop moves on by what was taken and
        // offers the rest. On failure errno is left for the caller to report.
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
        // A signal can interrupt the read before any data arrives; that is no error, so it is
        // tried again. A short count is still possible, and 0 means the end of the file.
        if (n < 0 && errno == EINTR)
            continue;
        return n;
    }
}

// Reads `size` bytes unless the file ends first.
ssize_t readFull(int fd, char* buffer, size_t size)
{
    // The comparison in copyContents needs blocks that cover the same range of both files. A short
    // read on one side alone would otherwise look like a difference.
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

// Closes its descriptor on every way out of a function. It must not be copied, since both copies
// would close the same number.
struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// The names in a folder as the file system holds them, "." and ".." left out.
Result<QList<QByteArray>> entryNames(const NativePath& folder)
{
    // The whole list is read and the folder closed before returning, so callers can recurse or
    // delete entries without holding a folder open at each level.
    DIR* dir = ::opendir(folder.data());
    if (!dir)
        return errnoError(errno, Doing::Reading, folder);
    QList<QByteArray> names;
    while (const dirent* entry = ::readdir(dir)) {
        // Copies the bytes, because the next readdir() may overwrite the entry.
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    ::closedir(dir);
    return names;
}

// Copies a regular file's bytes into an already created file, syncs it, then
// reads both back and compares, so a copy that is about to replace a moved
// original is known to be whole.
Status copyContents(const NativePath& from, int out, const NativePath& to)
{
    Fd in { ::open(from.data(), O_RDONLY | O_CLOEXEC) };
    if (in.fd < 0)
        return errnoError(errno, Doing::Reading, from);
    std::vector<char> buffer(256 * 1024);
    for (;;) {
        const ssize_t n = readSome(in.fd, buffer.data(), buffer.size());
        if (n < 0)
            return errnoError(errno, Doing::Reading, from);
        if (n == 0)
            break;
        if (!writeAll(out, buffer.data(), size_t(n)))
            return errnoError(errno, Doing::Writing, to);
    }
    // Write errors that the system has put off surface here, before the copy is trusted enough to
    // be compared.
    if (::fsync(out) != 0)
        return errnoError(errno, Doing::Writing, to);

    // Both offsets stand at the end after copying. Reading back through `out` requires that the
    // caller opened it for reading too.
    if (::lseek(in.fd, 0, SEEK_SET) < 0 || ::lseek(out, 0, SEEK_SET) < 0)
        return errnoError(errno, Doing::Checking, to);
    std::vector<char> other(buffer.size());
    for (;;) {
        const ssize_t a = readFull(in.fd, buffer.data(), buffer.size());
        const ssize_t b = readFull(out, other.data(), other.size());
        if (a < 0 || b < 0)
            return errnoError(errno, Doing::Checking, to);
        // The lengths are compared first, so memcmp only sees blocks of equal size. A file that is
        // longer on one side fails here when the other side ends.
        if (a != b || std::memcmp(buffer.data(), other.data(), size_t(a)) != 0)
            return fileError(Files::VerificationFailed,
                QCoreApplication::translate("Files", "The copy “%1” does not match its original.").arg(to.toString()));
        // Both files ended at the same place with every block equal. An empty file gets here on
        // the first pass.
        if (a == 0)
            return {};
    }
}

// Declared ahead because copyItem() and copyTree() call each other for nested folders.
Status copyTree(const NativePath& from, const NativePath& to);

// Copies one item to `to`, which must not exist yet.
Status copyItem(const NativePath& from, const NativePath& to)
{
    struct stat st;
    if (::lstat(from.data(), &st) != 0)
        return errnoError(errno, Doing::Reading, from);
    // lstat above does not follow links, so a link is copied as a link with its target text
    // unchanged, even if that target does not exist.
    if (S_ISLNK(st.st_mode)) {
        QByteArray target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(from.data(), target.data(), size_t(target.size()));
        if (n < 0)
            return errnoError(errno, Doing::Reading, from);
        // readlink() adds no terminator and returns the length; truncating to it drops the unused
        // rest of the buffer.
        target.truncate(n);
        if (::symlink(target.constData(), to.data()) != 0)
            return errnoError(errno, Doing::Creating, to);
        return {};
    }
    if (S_ISDIR(st.st_mode)) {
        // The owner's permissions are added so that entries can be created inside: a folder of
        // mode 0555 is made as 0755, less the umask.
        if (::mkdir(to.data(), (st.st_mode & 07777) | S_IRWXU) != 0)
            return errnoError(errno, Doing::Creating, to);
        return copyTree(from, to);
    }
    // Pipes, sockets and devices are refused before being opened, as opening a pipe could block.
    // One such entry makes the copy of its whole folder fail.
    if (!S_ISREG(st.st_mode))
        return fileError(Files::NotPermitted,
            QCoreApplication::translate("Files", "“%1” is not a file or folder.").arg(from.toString()));
    // O_EXCL refuses any existing name, links included. O_RDWR is needed for the read-back in
    // copyContents(). A read-only mode such as 0444 does not hinder this descriptor, since it
    // governs later opens only.
    Fd out { ::open(to.data(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777) };
    if (out.fd < 0)
        return errnoError(errno, Doing::Creating, to);
    return copyContents(from, out.fd, to);
}

Status copyTree(const NativePath& from, const NativePath& to)
{
    auto names = entryNames(from);
    if (!names)
        return fail(names.error());
    for (const QByteArray& name : std::as_const(*names)) {
        // What was copied before a failure stays in place; Files::copy() clears it away with the
        // staging item.
        if (auto status = copyItem(from.child(name), to.child(name)); !status)
            return status;
    }
    return {};
}

// Removes a file, a link or a whole folder; links inside are removed, never
// what they point to.
Status removeItem(const NativePath& path)
{
    struct stat st;
    if (::lstat(path.data(), &st) != 0)
        return errnoError(errno, Doing::Removing, path);
    if (S_ISDIR(st.st_mode)) {
        auto names = entryNames(path);
        if (!names)
            return fail(names.error());
        for (const QByteArray& name : std::as_const(*names)) {
            if (auto removed = removeItem(path.child(name)); !removed)
                return removed;
        }
        // rmdir() takes only an empty folder, so the contents go first. If an entry fails, the
        // ones before it are already gone.
        if (::rmdir(path.data()) != 0)
            return errnoError(errno, Doing::Removing, path);
        return {};
    }
    if (::unlink(path.data()) != 0)
        return errnoError(errno, Doing::Removing, path);
    return {};
}

// A fresh, hidden staging name beside `to`, so the final step is a rename in
// one folder. The name is shortened to stay within the file-name limit.
NativePath stagingPath(const NativePath& to)
{
    // Shared by all threads and atomic, so no two calls get the same number until it wraps; the
    // process id tells processes apart.
    static std::atomic<unsigned> counter { 0 };
    for (;;) {
        const QByteArray tail = '.' + QByteArray::number(::getpid()) + '-'
            + QByteArray::number(counter.fetch_add(1)) + ".partial";
        // With process id 42 and counter 0, "a.txt" gives ".a.txt.42-0.partial". The tail takes 13
        // bytes and the leading dot one more, and only the original name is cut to make room.
        const QByteArray name
            = '.' + truncatedFileName(to.fileName(), maximumFileNameBytes - 1 - tail.size()) + tail;
        const NativePath candidate = to.parent().child(name);
        if (!lexists(candidate))
            return candidate;
    }
}

} // namespace

Files::Files(Locations locations)
    : m_locations(std::move(locations))
{
    // Must come first, since the default folders below are built from the cleaned home path.
    // Locations given by the caller are kept as they are.
    m_locations.home = standardized(m_locations.home);
    QDir home(m_locations.home);
    if (m_locations.trash.isEmpty())
        m_locations.trash = home.filePath(QStringLiteral(".Trash"));
    if (m_locations.applicationSupport.isEmpty())
        m_locations.applicationSupport = home.filePath(QStringLiteral("Library/Application Support/Morvick"));
    if (m_locations.temporary.isEmpty())
        m_locations.temporary = home.filePath(QStringLiteral("Library/Caches/Morvick/tmp"));
    if (m_locations.configuration.isEmpty())
        m_locations.configuration = home.filePath(QStringLiteral(".config"));
}

QString Files::standardized(const QString& path)
{
    if (path.isEmpty())
        return {};
    // Works on the text alone, without following links: "/a/link/.." becomes "/a" wherever the
    // link points. A relative path is taken from the current folder.
    return QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
}

QString Files::resolved(const QString& path)
{
    if (path.isEmpty())
        return {};
    return resolved(NativePath::fromString(path)).toString();
}

NativePath Files::resolved(const NativePath& path)
{
    // With a scope, the lookup shares its resolver and may answer from earlier reads. Without one,
    // a new resolver serves this call alone.
    if (FileReadScope* scope = FileReadScope::current())
        return scope->resolver().resolved(path);
    return PathResolver().resolved(path);
}

bool Files::exists(const QString& path)
{
    return exists(NativePath::fromString(path));
}

bool Files::exists(const NativePath& path)
{
    if (path.isEmpty())
        return false;
    if (FileReadScope* scope = FileReadScope::current())
        return scope->resolver().exists(path);
    struct stat st;
    // stat follows links, unlike lexists(), so a dangling link does not exist here but still
    // blocks a move or copy to its name.
    return ::stat(path.data(), &st) == 0;
}

bool Files::isDirectory(const QString& path)
{
    return isDirectory(NativePath::fromString(path));
}

bool Files::isDirectory(const NativePath& path)
{
    // Asks the disk each time, even within a FileReadScope.
    struct stat st;
    return !path.isEmpty() && ::stat(path.data(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Files::isReadable(const QString& path) const
{
    return ::access(QFile::encodeName(path).constData(), R_OK) == 0;
}

Result<QStringList> Files::list(const QString& folder) const
{
    QDir dir(folder);
    // entryList() returns an empty list on failure too, so a missing or unreadable folder is
    // sorted out beforehand to keep it apart from an empty one.
    if (!dir.exists())
        return fileError(NotFound,
            QCoreApplication::translate("Files", "The folder “%1” does not exist.").arg(folder));
    if (!isReadable(folder))
        return fileError(NotPermitted,
            QCoreApplication::translate("Files", "The folder “%1” cannot be read.").arg(folder));
    QStringList paths;
    // The System filter brings in dangling links, pipes and sockets, which would otherwise be left
    // out.
    const QStringList names
        = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    paths.reserve(names.size());
    for (const QString& name : names)
        paths.append(dir.filePath(name));
    return paths;
}

Result<QByteArray> Files::readFile(const QString& path, qint64 maximumBytes) const
{
    auto bytes = readRegularFile(path, maximumBytes);
    // ErrorCode has no value for a file over the limit, so that case becomes IoFailure with its
    // message kept. Other errors pass through unchanged.
    if (!bytes && bytes.error().code == int(FileError::TooLarge))
        return fileError(IoFailure, bytes.error().message);
    return bytes;
}

Status Files::writeFile(const QString& path, const QByteArray& bytes) const
{
    // The parent folder must exist before the atomic writer can place its file: for "/a/b.txt"
    // this creates "/a".
    if (auto status = createFolder(QFileInfo(path).absolutePath()); !status)
        return status;
    return writeFileAtomically(path, bytes);
}

Status Files::createFolder(const QString& path) const
{
    if (QFileInfo(path).isDir())
        return {};
    if (!QDir().mkpath(path))
        return fileError(IoFailure,
            QCoreApplication::translate("Files", "The folder “%1” could not be created.").arg(path));
    return {};
}

Status Files::move(const QString& from, const QString& to) const
{
    return move(NativePath::fromString(from), NativePath::fromString(to));
}

Status Files::move(const NativePath& from, const NativePath& to) const
{
    // These two checks give clear messages for the common cases. The exclusive rename still
    // decides if something changes in between.
    if (!lexists(from))
        return fileError(NotFound, QCoreApplication::translate("Files", "“%1” does not exist.").arg(from.toString()));
    if (lexists(to))
        return fileError(
            AlreadyExists, QCoreApplication::translate("Files", "“%1” already exists.").arg(to.toString()));
    const int err = renameNoReplace(from, to);
    if (err == 0)
        return {};
    // EXDEV means the two paths lie on different file systems, the one failure that copying can
    // get round.
    if (err != EXDEV)
        return errnoError(err, Doing::Moving, to);
    // Another file system: copy, checked, then let go of the original.
    if (auto copied = copy(from, to); !copied)
        return copied;
    // The copy is already complete at `to`, so it stays there when the original cannot be removed,
    // and the message names both. Passing all texts in one arg() call keeps a "%3" inside a file
    // name from being replaced.
    if (auto removed = removeItem(from); !removed)
        return fileError(IoFailure,
            QCoreApplication::translate("Files", "“%1” was copied to “%2” but could not be removed. %3")
                .arg(from.toString(), to.toString(), removed.error().message));
    return {};
}

Status Files::copy(const QString& from, const QString& to) const
{
    return copy(NativePath::fromString(from), NativePath::fromString(to));
}

Status Files::copy(const NativePath& from, const NativePath& to) const
{
    if (!lexists(from))
        return fileError(NotFound, QCoreApplication::translate("Files", "“%1” does not exist.").arg(from.toString()));
    if (lexists(to))
        return fileError(
            AlreadyExists, QCoreApplication::translate("Files", "“%1” already exists.").arg(to.toString()));
    const NativePath staging = stagingPath(to);
    if (auto copied = copyItem(from, staging); !copied) {
        // The copy may have failed before creating anything, hence the check. The first error is
        // returned, whatever becomes of the cleanup.
        if (lexists(staging))
            (void)removeItem(staging);
        return copied;
    }
    // Only now does the item appear under its final name. If another process took that name
    // meanwhile, the staging item is removed and AlreadyExists is returned.
    if (const int err = renameNoReplace(staging, to); err != 0) {
        (void)removeItem(staging);
        return errnoError(err, Doing::Copying, to);
    }
    return {};
}

Status Files::remove(const QString& path) const
{
    return removeItem(NativePath::fromString(path));
}

// The namespace prefix picks the free function; without it the method would call itself.
Result<QList<QByteArray>> Files::entryNames(const NativePath& folder) { return morvick::entryNames(folder); }

Status Files::remove(const NativePath& path) const
{
    return removeItem(path);
}

QByteArray Files::numberedName(const QByteArray& name, int number, bool isFolder, qsizetype limit)
{
    // "Report.pdf" becomes "Report 2.pdf"; a hidden name has no extension.
    const qsizetype dot = name.lastIndexOf('.');
    // Only the last dot counts: "a.tar.gz" becomes "a.tar 2.gz".
    const bool hasExtension = dot > 0 && !isFolder;
    const QByteArray base = hasExtension ? name.left(dot) : name;
    const QByteArray extension = hasExtension ? name.mid(dot) : QByteArray();
    const QByteArray suffix = ' ' + QByteArray::number(number) + extension;
    // The number and extension are kept whole and only the base gives way. For "Report.pdf",
    // number 2 and a limit of 10, the suffix " 2.pdf" takes 6 bytes and leaves 4 for the base.
    return truncatedFileName(base, limit - suffix.size()) + suffix;
}

QByteArray Files::uniqueName(const NativePath& folder, const QByteArray& name, bool isFolder)
{
    // A dangling link counts as taken. The name is not reserved, so it may be gone by the time it
    // is used; move() and copy() then refuse it.
    if (!lexists(folder.child(name)))
        return name;
    for (int n = 2;; ++n) {
        const QByteArray candidate = numberedName(name, n, isFolder);
        if (!lexists(folder.child(candidate)))
            return candidate;
    }
}

} // namespace morvick
