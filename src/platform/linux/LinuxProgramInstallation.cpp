/*
 * Swaps an installed program's folder for a newer copy and starts the result. runningCopy()
 * decides whether the copy is one that can be replaced, makeStagingFolder() creates an empty
 * folder beside its root, and replace() puts that folder, once filled, in the root's place.
 * relaunch() then hands over to a shell that waits for the old process to end, so the caller has
 * to quit afterwards. discard() removes a staging folder that will not be used.
 */
#include "platform/linux/LinuxProgramInstallation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvick {

namespace {

// The code names the step that failed: 1 making the staging folder, 2 replacing the copy, 3
// finding the new program, 4 starting it.
Error installationError(int code, const QString& message)
{
    return Error{QString::fromLatin1(ProgramInstallation::errorDomain), code, message};
}

QString installationSystemMessage(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

Error installFailed(int error)
{
    return installationError(2, QCoreApplication::translate("LinuxProgramInstallation", "Could not install the update: %1")
                                    .arg(installationSystemMessage(error)));
}

// lstat does not follow links, so a symbolic link to a folder is refused. access() checks with the
// real user id, the same one the owner is compared with.
bool ownedAndWritableFolder(const QString& path)
{
    struct stat info {};
    const QByteArray native = QFile::encodeName(path);
    return ::lstat(native.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid()
           && ::access(native.constData(), W_OK) == 0;
}

// A link or a folder with the marker's name does not count.
bool isInstallationMarkerFile(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

// Syncing the folder makes a rename inside it last through a power cut. Failure is ignored,
// because the rename has already taken place.
void syncInstallationParent(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

// An empty path and a process id of 0 or less stand for the running program itself.
LinuxProgramInstallation::LinuxProgramInstallation(QString executable, qint64 process)
    : m_executable(executable.isEmpty() ? QCoreApplication::applicationFilePath() : std::move(executable))
    , m_process(process > 0 ? process : QCoreApplication::applicationPid())
{
}

ProgramInstallation::Copy LinuxProgramInstallation::runningCopy() const
{
    // Links are resolved first, so a program started through a link is judged by where it really
    // lies. The canonical path is empty if the file no longer exists; then the absolute path
    // serves.
    const QFileInfo program(m_executable);
    const QString executable = program.canonicalFilePath().isEmpty() ? program.absoluteFilePath()
                                                                      : program.canonicalFilePath();
    Copy copy{Kind::Unmanaged, QString(), executable};
    const QFileInfo resolved(executable);
    const QDir bin = resolved.dir();
    if (bin.dirName() == QLatin1String("bin")) {
        // For "/home/u/apps/tool/bin/tool" the root is "/home/u/apps/tool" and the parent
        // "/home/u/apps". The parent must be writable too, since the staging folder is created
        // there and the renames change its entries.
        const QString root = QFileInfo(bin.absolutePath()).absolutePath();
        const QString parent = QFileInfo(root).absolutePath();
        if (root != QLatin1String("/") && isInstallationMarkerFile(root + QLatin1Char('/') + QLatin1String(markerName))
            && ownedAndWritableFolder(root) && ownedAndWritableFolder(parent)) {
            copy.kind = Kind::UserFolder;
            copy.root = root;
            return copy;
        }
    }
    // Another user's program (the administrator's), or one in the system's folders.
    if ((resolved.ownerId() != ::getuid() && resolved.ownerId() == 0) || executable.startsWith(QLatin1String("/usr/"))
        || executable.startsWith(QLatin1String("/opt/")) || executable.startsWith(QLatin1String("/snap/")))
        copy.kind = Kind::System;
    // System and Unmanaged copies are returned with an empty root; only a UserFolder copy names
    // one.
    return copy;
}

Result<QString> LinuxProgramInstallation::makeStagingFolder(const QString& root)
{
    // What an update cut short by a crash or a power cut left beside the copy.
    const QDir parent = QFileInfo(root).dir();
    // The six question marks match the six characters mkdtemp fills in, and Hidden is needed
    // because the names begin with a dot. This clears every such folder in the parent, so an
    // earlier staging folder must no longer be in use.
    for (const QString& stale : parent.entryList({QStringLiteral(".morvick-update-??????"),
                                                  QStringLiteral(".morvick-update-??????.previous")},
                                                 QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot))
        QDir(parent.filePath(stale)).removeRecursively();
    // mkdtemp writes the chosen name into this buffer and creates the folder with mode 0700. It is
    // widened to 0755 because the folder later becomes the program's root.
    QByteArray pattern = QFile::encodeName(QFileInfo(root).absolutePath() + QStringLiteral("/.morvick-update-XXXXXX"));
    if (!::mkdtemp(pattern.data()))
        return fail(installationError(1, QCoreApplication::translate("LinuxProgramInstallation",
                                                                      "Could not make room for the update: %1")
                                             .arg(installationSystemMessage(errno))));
    ::chmod(pattern.constData(), 0755);
    return QFile::decodeName(pattern);
}

// Both paths must lie on the same file system, since rename does not move between two; a folder
// from makeStagingFolder() is created beside the root for this.
Status LinuxProgramInstallation::replace(const QString& root, const QString& staged)
{
    const QByteArray from = QFile::encodeName(staged);
    const QByteArray to = QFile::encodeName(root);
    // Everything unpacked reaches the disk before it takes the old copy's place.
    if (const int fd = ::open(from.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
    // The exchange is atomic: the root's path names either the old copy or the new one at every
    // moment.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0) {
        syncInstallationParent(QFileInfo(root).absolutePath());
        QDir(staged).removeRecursively(); // now the old copy
        return {};
    }
    // Only these errors lead to the fallback below. Any other, such as a denied permission, is
    // reported with nothing moved.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return fail(installFailed(errno));
    // File systems without an exchange: move the old copy aside, then the new
    // one in, and put the old one back if that fails.
    const QByteArray aside = QFile::encodeName(staged + QStringLiteral(".previous"));
    if (::rename(to.constData(), aside.constData()) != 0)
        return fail(installFailed(errno));
    if (::rename(from.constData(), to.constData()) != 0) {
        // Saved first, because the rename that restores the old copy may overwrite errno.
        const int error = errno;
        ::rename(aside.constData(), to.constData());
        return fail(installFailed(error));
    }
    syncInstallationParent(QFileInfo(root).absolutePath());
    // If this is cut short, the ".previous" ending lets a later makeStagingFolder() find and
    // remove what is left.
    QDir(QFile::decodeName(aside)).removeRecursively();
    return {};
}

void LinuxProgramInstallation::discard(const QString& staged)
{
    // An empty path would make QDir mean the current folder, which would then be deleted.
    if (!staged.isEmpty())
        QDir(staged).removeRecursively();
}

Status LinuxProgramInstallation::relaunch(const QString& executable, const QStringList& arguments)
{
    if (!QFileInfo(executable).isExecutable())
        return fail(installationError(3, QCoreApplication::translate("LinuxProgramInstallation",
                                                                      "The updated program could not be found.")));
    // A fixed waiting loop in the system shell: only one Morvick runs per
    // user, so the new one starts once this one has gone (or after 30 s).
    // Everything variable is passed as an argument, never spliced into it.
    static const QString wait = QStringLiteral(
        "pid=$1; shift; n=0; while kill -0 \"$pid\" 2>/dev/null && [ $n -lt 300 ]; do sleep 0.1; n=$((n+1)); done; "
        "exec \"$@\"");
    // After "-c" and the script, the next word becomes $0, so the process id is $1. Once shifted
    // away, "$@" is the executable followed by its arguments, each kept as one word even with
    // spaces.
    QStringList shellArguments{QStringLiteral("-c"), wait, QStringLiteral("morvick-restart"),
                               QString::number(m_process), executable};
    shellArguments += arguments;
    // Success means only that the shell was started; if the program itself then fails to run, that
    // is not reported here.
    if (!QProcess::startDetached(QStringLiteral("/bin/sh"), shellArguments))
        return fail(installationError(4, QCoreApplication::translate("LinuxProgramInstallation",
                                                                      "Morvick could not be started again.")));
    return {};
}

} // namespace morvick
