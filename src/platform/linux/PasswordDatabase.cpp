/*
 * Finds a user's home folder, from HOME if it is an absolute path, else from the password
 * database, with the root folder as the last resort.
 */
#include "platform/linux/PasswordDatabase.h"

#include "foundation/Logging.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace morvick {

Result<QString> homeFromPasswordDatabase(uid_t uid)
{
    long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf may return -1 for no fixed limit, so 4096 is the starting size.
    std::vector<char> buffer(suggested > 0 ? size_t(suggested) : 4096);
    for (;;) {
        passwd entry {};
        passwd* found = nullptr;
        const int err = ::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found);
        // ERANGE means the buffer was too small. It doubles from 4096 up to 1048576 bytes; if that
        // is still too small, the error is returned below.
        if (err == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (err != 0)
            return fail(QStringLiteral("Morvick.Files"), err,
                QStringLiteral("The user database could not be read: %1")
                    .arg(QString::fromLocal8Bit(strerror(err))));
        // A zero result with no entry means the user does not exist; a missing or empty folder is
        // treated alike.
        if (!found || !found->pw_dir || !*found->pw_dir)
            return fail(QStringLiteral("Morvick.Files"), ENOENT,
                QStringLiteral("The user database has no home folder for user %1.").arg(uid));
        // The entry's strings point into the buffer, so the path is copied into a QString before
        // returning.
        return QDir::cleanPath(QFile::decodeName(found->pw_dir));
    }
}

QString realHomeDirectory()
{
    const QString environment = qEnvironmentVariable("HOME");
    if (QDir::isAbsolutePath(environment))
        return QDir::cleanPath(environment);
    auto home = homeFromPasswordDatabase(::getuid());
    if (home)
        return *home;
    qCWarning(lcFiles) << "No home folder is known:" << home.error().message;
    return QDir::rootPath();
}

} // namespace morvick
