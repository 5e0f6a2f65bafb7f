#include "platform/linux/LinuxTrash.h"

#include "platform/Files.h"
#include "platform/FolderHandle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvick {

namespace {

constexpr int infoNameAttempts = 1000;
constexpr QByteArrayView infoSuffix = ".trashinfo";

QString cannotTrash(const NativePath& item)
{
    return QCoreApplication::translate("Trash", "“%1” can’t be moved to the Trash.").arg(item.toString());
}

// A folder that is ours alone: a real folder (never a link), owned by us,
// that no one else may write in. Counting and emptying ask the same.
bool isOwnFolder(const NativePath& path, uid_t uid)
{
    return FolderHandle::open(path).isPrivateFolderOf(uid);
}

bool makeOwnFolder(const NativePath& path, uid_t uid)
{
    if (::mkdir(path.data(), 0700) != 0 && errno != EEXIST)
        return false;
    return isOwnFolder(path, uid);
}

// The volume's top folder: the highest folder above `item` on its device.
NativePath topFolderOf(const NativePath& item, dev_t device)
{
    NativePath top = item.parent();
    for (;;) {
        if (top.bytes() == "/")
            return top;
        const NativePath up = top.parent();
        struct stat st;
        if (::stat(up.data(), &st) != 0 || st.st_dev != device)
            return top;
        top = up;
    }
}

// What the info file records: escaped like a URL path, bytes kept.
QByteArray escapedPath(const QByteArray& path)
{
    return path.toPercentEncoding("/");
}

// `name` shortened (its extension kept) to at most `limit` bytes.
QByteArray fittedName(const QByteArray& name, bool isFolder, qsizetype limit)
{
    if (name.size() <= limit)
        return name;
    const qsizetype dot = name.lastIndexOf('.');
    const bool hasExtension = dot > 0 && !isFolder && name.size() - dot < limit / 2;
    const QByteArray extension = hasExtension ? name.mid(dot) : QByteArray();
    return truncatedFileName(hasExtension ? name.left(dot) : name, limit - extension.size()) + extension;
}

} // namespace

LinuxTrash::LinuxTrash(QString homeTrash, uid_t uid, std::function<QList<Mount>()> mounts,
    std::function<QDateTime()> now)
    : m_homeTrash(Files::standardized(homeTrash))
    , m_uid(uid)
    , m_mounts(std::move(mounts))
    , m_now(now ? std::move(now) : [] { return QDateTime::currentDateTime(); })
{
}

QUrl LinuxTrash::viewURL() const { return QUrl(QStringLiteral("trash:///")); }

QString LinuxTrash::homeTrashFor(const QString& home)
{
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (QDir::isAbsolutePath(dataHome))
        return QDir(dataHome).filePath(QStringLiteral("Trash"));
    return QDir(home).filePath(QStringLiteral(".local/share/Trash"));
}

bool LinuxTrash::isLocalVolumeType(const QString& type)
{
    // Network volumes may hang a look; the kernel's own hold no user files
    // (an automount point is looked at once it is mounted, by its own type).
    static const QSet<QString> excluded = {
        QStringLiteral("nfs"), QStringLiteral("nfs4"), QStringLiteral("cifs"), QStringLiteral("smb3"),
        QStringLiteral("smbfs"), QStringLiteral("ncpfs"), QStringLiteral("afs"), QStringLiteral("9p"),
        QStringLiteral("ceph"), QStringLiteral("glusterfs"), QStringLiteral("fuse.sshfs"), QStringLiteral("sshfs"),
        QStringLiteral("davfs"), QStringLiteral("fuse.davfs2"), QStringLiteral("fuse.rclone"),
        QStringLiteral("proc"), QStringLiteral("sysfs"), QStringLiteral("devtmpfs"), QStringLiteral("devpts"),
        QStringLiteral("cgroup"), QStringLiteral("cgroup2"), QStringLiteral("securityfs"), QStringLiteral("debugfs"),
        QStringLiteral("tracefs"), QStringLiteral("bpf"), QStringLiteral("pstore"), QStringLiteral("mqueue"),
        QStringLiteral("hugetlbfs"), QStringLiteral("configfs"), QStringLiteral("fusectl"),
        QStringLiteral("binfmt_misc"), QStringLiteral("autofs"), QStringLiteral("efivarfs"), QStringLiteral("nsfs"),
        QStringLiteral("rpc_pipefs"), QStringLiteral("selinuxfs"), QStringLiteral("overlay"), QStringLiteral("squashfs"),
        QStringLiteral("iso9660"),
    };
    return !type.isEmpty() && !excluded.contains(type);
}

QList<LinuxTrash::Mount> LinuxTrash::parseMountTable(const QByteArray& table)
{
    QList<Mount> mounts;
    for (const QByteArray& line : table.split('\n')) {
        // id parent major:minor root mount-point options [optional…] - type source super-options
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype separator = fields.indexOf("-");
        if (fields.size() < 5 || separator < 5 || separator + 1 >= fields.size())
            continue;
        const QByteArray& escaped = fields[4];
        QByteArray folder;
        for (qsizetype i = 0; i < escaped.size(); ++i) {
            if (escaped[i] == '\\' && i + 3 < escaped.size()) {
                bool ok = false;
                const int byte = escaped.mid(i + 1, 3).toInt(&ok, 8);
                if (ok && byte < 256) {
                    folder += char(byte);
                    i += 3;
                    continue;
                }
            }
            folder += escaped[i];
        }
        mounts.append({ NativePath(folder), QString::fromUtf8(fields[separator + 1]) });
    }
    return mounts;
}

QList<LinuxTrash::Mount> LinuxTrash::mounts() const
{
    if (m_mounts)
        return m_mounts();
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return {};
    return parseMountTable(table.readAll());
}

std::optional<NativePath> LinuxTrash::volumeTrash(const NativePath& top, bool create) const
{
    const QByteArray uid = QByteArray::number(qulonglong(m_uid));
    // A shared .Trash must be a real folder with the sticky bit, so users
    // cannot take each other's folders in it.
    const NativePath shared = top.child(".Trash");
    struct stat st;
    if (::lstat(shared.data(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        const NativePath own = shared.child(uid);
        if (create ? makeOwnFolder(own, m_uid) : isOwnFolder(own, m_uid))
            return own;
    }
    const NativePath own = top.child(".Trash-" + uid);
    if (create ? makeOwnFolder(own, m_uid) : isOwnFolder(own, m_uid))
        return own;
    return std::nullopt;
}

QList<NativePath> LinuxTrash::trashFolders() const
{
    const NativePath home = NativePath::fromString(m_homeTrash);
    QList<NativePath> trashes = { home };
    for (const Mount& mount : mounts()) {
        if (!isLocalVolumeType(mount.type))
            continue;
        if (auto trash = volumeTrash(mount.folder, false); trash && !trashes.contains(*trash))
            trashes.append(*trash);
    }
    return trashes;
}

QList<Trash::Birthplace> LinuxTrash::birthplaces() const
{
    const QByteArray uid = QByteArray::number(qulonglong(m_uid));
    QList<Birthplace> places;
    QList<NativePath> seen;
    for (const Mount& mount : mounts()) {
        if (!isLocalVolumeType(mount.type) || seen.contains(mount.folder))
            continue;
        seen.append(mount.folder);
        if (volumeTrash(mount.folder, false))
            continue; // its files/ is among the item folders
        const NativePath shared = mount.folder.child(".Trash");
        struct stat st;
        const bool sharedTrash = ::lstat(shared.data(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX);
        // A volume we cannot write in gets no Trash of ours but through its
        // shared one.
        if (sharedTrash)
            places.append({shared, {uid}});
        if (::access(mount.folder.data(), W_OK) == 0)
            places.append({mount.folder, sharedTrash ? QByteArrayList{".Trash-" + uid}
                                                     : QByteArrayList{".Trash", ".Trash-" + uid}});
    }
    return places;
}

QList<NativePath> LinuxTrash::itemFolders() const
{
    QList<NativePath> folders;
    for (const NativePath& trash : trashFolders())
        folders.append(trash.child("files"));
    return folders;
}

QList<Trash::Layout> LinuxTrash::layouts() const
{
    QList<Layout> layouts;
    for (const NativePath& trash : trashFolders())
        layouts.append({ trash, "files", "info" });
    return layouts;
}

Result<NativePath> LinuxTrash::moveToTrash(const NativePath& path) const
{
    const NativePath item = path.standardized();
    struct stat st;
    if (item.isEmpty() || ::lstat(item.data(), &st) != 0)
        return trashError(
            NotFound, QCoreApplication::translate("Trash", "“%1” could not be found.").arg(item.toString()));

    // The item with its folder's links resolved: itself, when a link, stays.
    const NativePath real = Files::resolved(item.parent()).child(item.fileName());
    const NativePath home = Files::resolved(NativePath::fromString(m_homeTrash));
    if (item.fileName().isEmpty() || real == home || home.contains(real) || real.contains(home))
        return trashError(NotTrashable, cannotTrash(item));

    // The home Trash serves its own volume; the device of the nearest
    // folder of it that exists tells which one that is.
    NativePath probe = home;
    struct stat homeStat;
    while (::stat(probe.data(), &homeStat) != 0 && probe.bytes() != "/")
        probe = probe.parent();

    if (st.st_dev != homeStat.st_dev) {
        const NativePath top = topFolderOf(real, st.st_dev);
        // Only a volume whose Trash is counted and emptied gets one: a mount
        // of a kind that is looked at (the last one at a folder is the one
        // seen), never a folder the table does not list (a subvolume, say).
        const QList<Mount> volumes = mounts();
        const auto volume = std::find_if(volumes.rbegin(), volumes.rend(), [&](const Mount& m) { return m.folder == top; });
        const bool mayHoldTrash = volume != volumes.rend() && isLocalVolumeType(volume->type);
        if (auto trash = mayHoldTrash ? volumeTrash(top, true) : std::nullopt) {
            if (real == *trash || trash->contains(real))
                return trashError(NotTrashable, cannotTrash(item));
            // Recorded relative to the volume's top, so it still names the
            // item when the volume is mounted elsewhere.
            const QByteArray relative = top.bytes() == "/" ? real.bytes().mid(1) : real.bytes().mid(top.bytes().size() + 1);
            return moveInto(*trash, item, relative, true);
        }
        // No Trash on that volume: the home one takes a checked copy.
    }
    return moveInto(home, item, real.bytes(), st.st_dev == homeStat.st_dev);
}

Result<NativePath> LinuxTrash::moveInto(
    const NativePath& trash, const NativePath& item, const QByteArray& recordedPath, bool sameVolume) const
{
    const NativePath files = trash.child("files");
    const NativePath info = trash.child("info");
    if (::mkdir(trash.parent().data(), 0700) != 0 && errno != EEXIST) {
        // The data folder may be missing several levels up.
        QDir().mkpath(trash.parent().toString());
    }
    for (const NativePath& folder : { trash, files, info }) {
        if (!makeOwnFolder(folder, m_uid))
            return trashError(NoTrash,
                QCoreApplication::translate("Trash", "The Trash folder “%1” could not be made.").arg(folder.toString()));
    }

    struct stat st;
    const bool isFolder = ::lstat(item.data(), &st) == 0 && S_ISDIR(st.st_mode);
    // The info file's name is the item's plus ".trashinfo", and both must fit.
    const qsizetype limit = maximumFileNameBytes - infoSuffix.size();
    const QByteArray base = item.fileName();
    const QByteArray record = "[Trash Info]\nPath=" + escapedPath(recordedPath)
        + "\nDeletionDate=" + m_now().toString(Qt::ISODate).left(19).toLatin1() + "\n";
    const Files movers = Files::rootedAt(trash.toString());

    for (int attempt = 1; attempt <= infoNameAttempts; ++attempt) {
        const QByteArray name
            = attempt == 1 ? fittedName(base, isFolder, limit) : Files::numberedName(base, attempt, isFolder, limit);
        // The info file is made first and exclusively: it reserves the name,
        // also against other programs trashing at the same moment.
        const NativePath infoFile = info.child(name + infoSuffix.toByteArray());
        const int fd = ::open(infoFile.data(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return trashError(MoveFailed, cannotTrash(item) + QLatin1Char(' ') + QString::fromLocal8Bit(strerror(errno)));
        }
        const bool written = ::write(fd, record.constData(), size_t(record.size())) == ssize_t(record.size());
        const bool closed = ::close(fd) == 0;
        if (!written || !closed) {
            ::unlink(infoFile.data());
            return trashError(MoveFailed, cannotTrash(item));
        }

        const NativePath target = files.child(name);
        Status moved;
        if (sameVolume) {
            if (::renameat2(AT_FDCWD, item.data(), AT_FDCWD, target.data(), RENAME_NOREPLACE) != 0) {
                const int err = errno;
                moved = err == EEXIST ? fail(Error { QString(), Files::AlreadyExists, QString() })
                                      : movers.move(item, target); // a file system without the flag
            }
        } else {
            moved = movers.move(item, target);
        }
        if (moved)
            return target;
        ::unlink(infoFile.data());
        if (moved.error().code == Files::AlreadyExists)
            continue; // a stray item without its info file holds the name
        return trashError(MoveFailed, moved.error().message);
    }
    return trashError(MoveFailed,
        QCoreApplication::translate("Trash", "No free name was found for “%1” in the Trash.").arg(item.toString()));
}

} // namespace morvick
