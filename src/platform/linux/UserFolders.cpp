#include "platform/linux/UserFolders.h"

#include "foundation/Logging.h"
#include "platform/linux/PasswordDatabase.h"

#include <QDir>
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

constexpr const char* errorDomain = "Morvick.UserFolders";

QString absoluteOr(const QProcessEnvironment& environment, const char* name, const QString& fallback)
{
    const QString value = environment.value(QString::fromLatin1(name));
    return QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : fallback;
}

Error failure(int code, const QString& message)
{
    return Error{QString::fromLatin1(errorDomain), code, message};
}

QString systemError(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

// A copy that is on the disk before the caller goes on: read whole, written,
// flushed and read back.
Status copyChecked(const QString& from, const QString& to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return fail(failure(EIO, QStringLiteral("%1 could not be read: %2").arg(from, source.errorString())));
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return fail(failure(EIO, QStringLiteral("%1 could not be read: %2").arg(from, source.errorString())));
    QFile target(to);
    if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return fail(failure(EIO, QStringLiteral("%1 could not be written: %2").arg(to, target.errorString())));
    if (target.write(bytes) != bytes.size() || !target.flush() || ::fsync(target.handle()) != 0)
        return fail(failure(EIO, QStringLiteral("%1 could not be written: %2").arg(to, target.errorString())));
    target.close();
    QFile check(to);
    if (!check.open(QIODevice::ReadOnly) || check.readAll() != bytes)
        return fail(failure(EIO, QStringLiteral("%1 does not read back as written").arg(to)));
    return {};
}

// A rename that never replaces what is at `to` (an empty folder included).
bool renameWithoutReplacing(const QString& from, const QString& to, int* error)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    *error = errno;
    // A file system without the flag: look first, then rename, which still
    // never replaces a folder that is not empty.
    if (*error != EINVAL && *error != ENOSYS)
        return false;
    struct stat existing {};
    if (::lstat(target.constData(), &existing) == 0) {
        *error = EEXIST;
        return false;
    }
    if (::rename(source.constData(), target.constData()) == 0)
        return true;
    *error = errno;
    return false;
}

} // namespace

UserFolders UserFolders::fromEnvironment(const QProcessEnvironment& environment)
{
    UserFolders folders;
    const QString home = environment.value(QStringLiteral("HOME"));
    folders.home = QDir::isAbsolutePath(home) ? QDir::cleanPath(home) : realHomeDirectory();
    const QDir dir(folders.home);
    folders.configHome = absoluteOr(environment, "XDG_CONFIG_HOME", dir.filePath(QStringLiteral(".config")));
    folders.dataHome = absoluteOr(environment, "XDG_DATA_HOME", dir.filePath(QStringLiteral(".local/share")));
    folders.stateHome = absoluteOr(environment, "XDG_STATE_HOME", dir.filePath(QStringLiteral(".local/state")));
    folders.cacheHome = absoluteOr(environment, "XDG_CACHE_HOME", dir.filePath(QStringLiteral(".cache")));
    folders.runtime = absoluteOr(environment, "XDG_RUNTIME_DIR", QString());
    return folders;
}

Result<bool> migrateEarlierPreferences(const UserFolders& folders)
{
    const QString destination = folders.preferences();
    if (QFileInfo(destination).exists() || QFileInfo(destination).isSymLink())
        return false;
    // Only our own domains: the rest of that folder is the simulated system's.
    const QDir earlier(folders.earlierPreferencesFolder());
    QStringList files;
    for (const QFileInfo& entry : earlier.entryInfoList({QStringLiteral("app.morvick.*.plist")}, QDir::Files | QDir::Hidden)) {
        if (!entry.isSymLink())
            files << entry.fileName();
    }
    if (files.isEmpty())
        return false;

    if (!QDir().mkpath(folders.configHome))
        return fail(failure(EIO, QStringLiteral("%1 could not be made").arg(folders.configHome)));
    QByteArray pattern = QFile::encodeName(folders.configHome + QStringLiteral("/.morvick-moving-XXXXXX"));
    if (!::mkdtemp(pattern.data()))
        return fail(failure(errno, QStringLiteral("No staging folder in %1: %2").arg(folders.configHome, systemError(errno))));
    const QString staging = QFile::decodeName(pattern);
    auto abandon = [&](const Error& why) -> Result<bool> {
        QDir(staging).removeRecursively();
        return fail(why);
    };
    for (const QString& name : std::as_const(files)) {
        if (Status copied = copyChecked(earlier.filePath(name), staging + QLatin1Char('/') + name); !copied)
            return abandon(copied.error());
    }
    if (int error = 0; !renameWithoutReplacing(staging, destination, &error))
        return abandon(failure(error, QStringLiteral("%1 could not be put in place: %2").arg(destination, systemError(error))));

    // In place: the old copies go. One that cannot is only a stale copy, as
    // the new folder now exists and is read from now on.
    for (const QString& name : std::as_const(files)) {
        if (!QFile::remove(earlier.filePath(name)))
            qCWarning(lcFiles) << "The earlier preferences file stays behind:" << earlier.filePath(name);
    }
    // What is left is the simulated system the earlier run made up: the
    // simulated desktop's own from now on, out of the real run's way.
    const QString simulated = folders.simulatedDesktop();
    if (int error = 0; !QFileInfo::exists(simulated) && !renameWithoutReplacing(folders.earlierSystem(), simulated, &error))
        qCInfo(lcFiles) << "The earlier simulated system stays at" << folders.earlierSystem() << systemError(error);
    return true;
}

Result<bool> migrateEarlierStateFile(const UserFolders& folders, const QString& name)
{
    const QString from = folders.earlierState() + QLatin1Char('/') + name;
    const QString to = folders.state() + QLatin1Char('/') + name;
    const QFileInfo source(from);
    if (!source.isFile() || source.isSymLink() || QFileInfo(to).exists() || QFileInfo(to).isSymLink())
        return false;
    if (!QDir().mkpath(folders.stateHome))
        return fail(failure(EIO, QStringLiteral("%1 could not be made").arg(folders.stateHome)));
    // The state folder is the user's alone, as the preferences folder is.
    if (::mkdir(QFile::encodeName(folders.state()).constData(), 0700) != 0 && errno != EEXIST)
        return fail(failure(errno, QStringLiteral("%1 could not be made: %2").arg(folders.state(), systemError(errno))));

    int error = 0;
    if (renameWithoutReplacing(from, to, &error))
        return true;
    if (error == EEXIST)
        return false;
    if (error != EXDEV)
        return fail(failure(error, QStringLiteral("%1 could not be moved: %2").arg(from, systemError(error))));

    // Another file system: a checked copy put in place in one step, then the old one goes.
    QByteArray pattern = QFile::encodeName(folders.state() + QStringLiteral("/.morvick-moving-XXXXXX"));
    if (!::mkdtemp(pattern.data()))
        return fail(failure(errno, QStringLiteral("No staging folder in %1: %2").arg(folders.state(), systemError(errno))));
    const QString staging = QFile::decodeName(pattern);
    const QString staged = staging + QLatin1Char('/') + name;
    Status copied = copyChecked(from, staged);
    const bool placed = copied && renameWithoutReplacing(staged, to, &error);
    QDir(staging).removeRecursively();
    if (!copied)
        return fail(copied.error());
    if (!placed) {
        if (error == EEXIST)
            return false;
        return fail(failure(error, QStringLiteral("%1 could not be put in place: %2").arg(to, systemError(error))));
    }
    if (!QFile::remove(from))
        qCWarning(lcFiles) << "The earlier state file stays behind:" << from;
    return true;
}

} // namespace morvick
