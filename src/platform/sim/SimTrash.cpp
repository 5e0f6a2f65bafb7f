/*
 * Throws items away by moving them into one folder under a name still free there. moveToTrash()
 * makes sure the item exists and may be moved, creates the folder on demand, then tries names
 * until a move succeeds, and returns the new path.
 */
#include "platform/sim/SimTrash.h"

#include <QCoreApplication>
#include <sys/stat.h>

namespace morvick {

namespace {

constexpr int moveAttempts = 50;

} // namespace

SimTrash::SimTrash(QString folder)
    : m_folder(Files::standardized(folder))
    , m_files(Files::rootedAt(m_folder))
{
}

QList<NativePath> SimTrash::itemFolders() const
{
    return { NativePath::fromString(m_folder) };
}

Result<NativePath> SimTrash::moveToTrash(const NativePath& path) const
{
    const NativePath item = path.standardized();
    const NativePath trash = Files::resolved(NativePath::fromString(m_folder));
    struct stat st;
    // lstat looks at a link itself, so a link whose destination is gone can still be thrown away.
    if (item.isEmpty() || ::lstat(item.data(), &st) != 0)
        return trashError(NotFound, QCoreApplication::translate("Trash", "“%1” could not be found.").arg(item.toString()));
    // Only the parent is resolved; resolving the item as well would compare a link's destination
    // instead of the link.
    const NativePath resolvedItem = Files::resolved(item.parent()).child(item.fileName());
    if (resolvedItem == trash || trash.contains(resolvedItem) || resolvedItem.contains(trash))
        return trashError(NotTrashable,
            QCoreApplication::translate("Trash", "“%1” can’t be moved to the Trash.").arg(item.toString()));
    if (auto created = m_files.createFolder(m_folder); !created)
        return trashError(NoTrash, created.error().message);

    const bool isFolder = S_ISDIR(st.st_mode);
    // Another process may take the same free name between the look and the move.
    for (int attempt = 0; attempt < moveAttempts; ++attempt) {
        const NativePath target = trash.child(Files::uniqueName(trash, item.fileName(), isFolder));
        auto moved = m_files.move(item, target);
        if (moved)
            return target;
        // Only a name taken in the meantime is worth another attempt.
        if (moved.error().code != Files::AlreadyExists)
            return trashError(MoveFailed, moved.error().message);
    }
    return trashError(MoveFailed,
        QCoreApplication::translate("Trash", "No free name was found for “%1” in the Trash.").arg(item.toString()));
}

} // namespace morvick
