/*
 * Lists what a folder holds and places dropped items in it by moving or copying them. A listing
 * reads the names, leaves out hidden ones, tells folders from other entries and sorts the result.
 * A drop is judged by canAccept(), both when its action is chosen and again when it is carried
 * out, since the files may change in between. The calls do their file work directly and return
 * when it is finished.
 */
#include "integrations/files/FolderContentService.h"

#include "model/DockShortcut.h"
#include "platform/Files.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFile>
#include <QSet>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QStorageInfo>

#include <algorithm>

namespace morvick {

bool FolderContentService::canAccept(const QList<QUrl>& items, const QUrl& folder) const
{
    // One unfit item refuses the whole drop, and so does an empty list.
    if (items.isEmpty() || !folder.isLocalFile())
        return false;
    const NativePath folderPath = Files::resolved(NativePath::fromUrl(folder));
    if (!DockShortcut::isPlainFolder(folderPath))
        return false;
    for (const QUrl& item : items) {
        const NativePath itemPath = NativePath::fromUrl(item);
        if (itemPath.isEmpty() || !m_files.exists(itemPath))
            return false;
        // What the item would be called there: never nothing, "." or "..".
        const QByteArray name = itemPath.standardized().fileName();
        if (name.isEmpty() || name == "." || name == "..")
            return false;
        // A folder dropped into itself, or into something inside it.
        const NativePath resolved = Files::resolved(itemPath);
        // Both paths went through Files::resolved(), so they compare in the same form. Dropping /a
        // on /a/b is refused, while /a/b/c on /a/b passes although it lies there already;
        // moveItems() deals with that case.
        if (resolved == folderPath || resolved.contains(folderPath))
            return false;
    }
    return true;
}

namespace {

// Names as people sort them: runs of digits by their value, letters without
// regard to case, then the locale's order to settle the rest. (The collator's
// own numeric mode is missing under some locales.)
int naturalCompare(const QString& a, const QString& b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            // Leading zeros do not change a value.
            qsizetype si = i, sj = j;
            // Stopping one short of the run's end keeps a last digit, so "000" counts as "0" and
            // not as nothing.
            while (si + 1 < ei && a[si] == QLatin1Char('0'))
                ++si;
            while (sj + 1 < ej && b[sj] == QLatin1Char('0'))
                ++sj;
            // With leading zeros gone, the longer run is the larger number: "img12" comes after
            // "img7" because 2 digits beat 1. No run is turned into an integer, so its length
            // cannot cause an overflow.
            if (ei - si != ej - sj)
                return ei - si < ej - sj ? -1 : 1;
            // Runs of equal length order by their characters just as they do by value.
            if (const int order = QStringView(a).mid(si, ei - si).compare(QStringView(b).mid(sj, ej - sj)))
                return order;
            i = ei;
            j = ej;
            continue;
        }
        const QChar x = a[i].toCaseFolded(), y = b[j].toCaseFolded();
        if (x != y)
            return QString(x).localeAwareCompare(QString(y)) < 0 ? -1 : 1;
        ++i;
        ++j;
    }
    // One name ran out first and is the start of the other as far as compared, so the shorter goes
    // first: "file" before "file2".
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    // Reached by names that differ only in case or leading zeros, such as "a01" and "a1".
    return a.localeAwareCompare(b);
}

// The mounted volume a path lies on; none when it cannot be told.
std::optional<QString> volumeOf(const QString& path)
{
    const QStorageInfo storage(path);
    if (!storage.isValid() || !storage.isReady())
        return std::nullopt;
    // The device alone would not do, since separate tmpfs mounts can share the device name
    // "tmpfs"; the mount point tells them apart.
    return QString::fromLocal8Bit(storage.device()) + QLatin1Char('\n') + storage.rootPath();
}

} // namespace

Qt::DropAction FolderContentService::dropOperation(const QList<QUrl>& items, const QUrl& folder,
                                                   Qt::DropActions allowed, bool copyRequested) const
{
    // The refusal comes first, so no volumes are looked up for a drop that cannot happen.
    if (!canAccept(items, folder))
        return Qt::IgnoreAction;
    return chooseDropOperation(sharesVolume(items, folder), allowed, copyRequested);
}

bool FolderContentService::sharesVolume(const QList<QUrl>& items, const QUrl& folder) const
{
    // An unknown volume, of the folder or of an item, answers false, which makes copying the
    // preferred action and leaves the sources in place. A single item from another volume does the
    // same for the whole drop.
    const std::optional<QString> folderVolume = volumeOf(Files::resolved(folder.toLocalFile()));
    return folderVolume && std::all_of(items.begin(), items.end(), [&](const QUrl& item) {
        return volumeOf(Files::resolved(item.toLocalFile())) == folderVolume;
    });
}

Qt::DropAction FolderContentService::chooseDropOperation(bool sameVolume, Qt::DropActions allowed, bool copyRequested)
{
    // A requested copy never turns into a move: where the source does not allow copying, the drop
    // is ignored.
    if (copyRequested)
        return allowed.testFlag(Qt::CopyAction) ? Qt::CopyAction : Qt::IgnoreAction;
    const Qt::DropAction preferred = sameVolume ? Qt::MoveAction : Qt::CopyAction;
    if (allowed.testFlag(preferred))
        return preferred;
    // The preferred action is not allowed, so the other is tried: between two volumes with only
    // moving allowed, copying fails both tests and the answer is a move.
    if (allowed.testFlag(Qt::CopyAction))
        return Qt::CopyAction;
    if (allowed.testFlag(Qt::MoveAction))
        return Qt::MoveAction;
    return Qt::IgnoreAction;
}

Status FolderContentService::moveItems(const QList<QUrl>& items, const QUrl& folder, bool copy) const
{
    if (!canAccept(items, folder))
        return fail(QString::fromLatin1(Files::errorDomain), Files::InvalidName,
                    QCoreApplication::translate("FolderContentService",
                                                "The items can’t be placed in this folder because a name is invalid."));
    const NativePath folderPath = Files::resolved(NativePath::fromUrl(folder));
    QSet<NativePath> done;
    for (const QUrl& item : items) {
        const NativePath source = NativePath::fromUrl(item).standardized();
        // A repeated item would fail on its second move, its source being gone, or be copied
        // twice.
        if (done.contains(source))
            continue;
        done.insert(source);
        // Without this a move within the folder would find the item's own name taken and number
        // it. A copy goes on, and so makes a numbered duplicate beside the original.
        if (!copy && Files::resolved(source.parent()) == folderPath)
            continue; // already there
        // The first failure ends the drop; items placed before it stay where they were put.
        if (auto placed = place(source, folderPath, copy); !placed)
            return placed;
    }
    return {};
}

Status FolderContentService::place(const NativePath& source, const NativePath& folder, bool copy) const
{
    const QByteArray name = source.fileName();
    // Only a name taken in the meantime leads to another round with a fresh name. Success and
    // every other error return at once, and the bound keeps a busy folder from holding the loop
    // forever.
    for (int attempt = 0; attempt < nameAttempts; ++attempt) {
        // A folder's name is numbered as a file's is, before what follows its
        // last dot: "Photos.2024" becomes "Photos 2.2024".
        const NativePath destination = folder.child(Files::uniqueName(folder, name, false));
        // Both never replace: a name taken since uniqueName() answers AlreadyExists.
        Status result = copy ? m_files.copy(source, destination) : m_files.move(source, destination);
        if (result || result.error().code != Files::AlreadyExists)
            return result;
    }
    return fail(QString::fromLatin1(Files::errorDomain), Files::AlreadyExists,
                QCoreApplication::translate("FolderContentService", "No free name was found for “%1” in the folder.")
                    .arg(QFile::decodeName(name)));
}

} // namespace morvick

namespace morvick {

Result<QList<FolderContentItem>> FolderContentService::contents(const QUrl& folder) const
{
    // An error passes through unchanged; only a successful listing is sorted.
    auto items = unsortedContents(folder);
    if (items)
        sortByName(*items);
    return items;
}

namespace {

// The names a folder's ".hidden" file lists, one a line: the desktop's file
// managers leave those out as they do names beginning with a dot.
QSet<QByteArray> hiddenNames(const NativePath& folder)
{
    constexpr qint64 largestList = 256 * 1024;
    QSet<QByteArray> names;
    // By its bytes: the folder's name need not be UTF-8. A FIFO or a device
    // named so is never read.
    const int fd = ::open(folder.child(".hidden").data(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // A folder without a readable list hides nothing beyond the dot names.
    if (fd < 0)
        return names;
    struct stat st;
    QByteArray text;
    // The open descriptor is examined, not the path, so the file that was checked is the one that
    // is read. A list above 262,144 bytes is ignored as a whole.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= largestList) {
        text.resize(qsizetype(st.st_size));
        const ssize_t got = ::read(fd, text.data(), size_t(text.size()));
        // Cuts the buffer to what arrived; a failed read answers -1 and leaves it empty.
        text.truncate(std::max<qsizetype>(0, got));
    }
    ::close(fd);
    for (const QByteArray& line : text.split('\n')) {
        // Takes off the carriage return of a list saved with CRLF line ends, which would otherwise
        // keep its names from matching.
        const QByteArray name = line.endsWith('\r') ? line.chopped(1) : line;
        if (!name.isEmpty())
            names.insert(name);
    }
    return names;
}

} // namespace

Result<QList<FolderContentItem>> FolderContentService::unsortedContents(const QUrl& folder) const
{
    const NativePath path = NativePath::fromUrl(folder);
    if (path.isEmpty())
        return fail(QString::fromLatin1(Files::errorDomain), Files::InvalidName,
                    QCoreApplication::translate("FolderContentService", "This folder can’t be opened."));
    // Names as the bytes the file system holds: one that is no UTF-8 is listed too.
    const auto names = Files::entryNames(path);
    if (!names)
        return std::unexpected(names.error());
    const QSet<QByteArray> hidden = hiddenNames(path);
    QList<FolderContentItem> items;
    items.reserve(names->size());
    for (const QByteArray& name : *names) {
        if (name.startsWith('.') || hidden.contains(name))
            continue;
        const NativePath entry = path.child(name);
        struct stat st;
        // stat() follows links, so a link to a folder counts as a folder. An entry it cannot
        // examine, such as a broken link, is still listed, as no folder.
        const bool folderEntry = ::stat(entry.data(), &st) == 0 && S_ISDIR(st.st_mode);
        // The URL is built from the raw bytes and still leads to the entry when the decoded name,
        // meant for display, has lost some. A package is a directory on disk but is listed as a
        // single item.
        items.append({entry.toUrl(), QFile::decodeName(name), folderEntry && !DockShortcut::isPackage(entry)});
    }
    return items;
}

bool FolderContentService::sortsBefore(const FolderContentItem& a, const FolderContentItem& b)
{
    return naturalCompare(a.name, b.name) < 0;
}

void FolderContentService::sortByName(QList<FolderContentItem>& items)
{
    // The stable sort keeps names that compare equal in the order they were listed.
    std::stable_sort(items.begin(), items.end(), &sortsBefore);
}

std::optional<QList<FolderContentItem>> FolderContentService::localContents(const QUrl& folder) const
{
    // The volume is checked before the listing, so the entries of a folder on a listed network
    // file system are not read. A failed listing gives the same empty answer.
    if (!folder.isLocalFile() || !isOnLocalVolume(folder.toLocalFile()))
        return std::nullopt;
    auto listed = contents(folder);
    if (!listed)
        return std::nullopt;
    return *listed;
}

bool FolderContentService::isOnLocalVolume(const QString& path)
{
    const QStorageInfo storage(path);
    if (!storage.isValid())
        return false;
    static const QList<QByteArray> network = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "sshfs",
                                              "davfs", "fuse.davfs2", "9p", "afs", "ncpfs", "fuse.rclone"};
    // The type must match a name exactly, so a file system not in the list counts as local,
    // whereas a path whose storage cannot be determined was already refused above.
    return !network.contains(storage.fileSystemType());
}

} // namespace morvick
