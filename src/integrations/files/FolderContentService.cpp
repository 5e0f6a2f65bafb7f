#include "integrations/files/FolderContentService.h"

#include "dock/model/DockShortcut.h"
#include "platform/Files.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFile>
#include <QSet>
#include <sys/stat.h>

namespace morvick {

bool FolderContentService::canAccept(const QList<QUrl>& items, const QUrl& folder) const
{
    if (items.isEmpty() || !folder.isLocalFile())
        return false;
    const NativePath folderPath = Files::resolved(NativePath::fromUrl(folder));
    if (!DockShortcut::isPlainFolder(folderPath))
        return false;
    for (const QUrl& item : items) {
        const NativePath itemPath = NativePath::fromUrl(item);
        if (itemPath.isEmpty() || !m_files.exists(itemPath))
            return false;
        // A folder dropped into itself, or into something inside it.
        const NativePath resolved = Files::resolved(itemPath);
        if (resolved == folderPath || resolved.contains(folderPath))
            return false;
    }
    return true;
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
        if (done.contains(source))
            continue;
        done.insert(source);
        if (!copy && Files::resolved(source.parent()) == folderPath)
            continue; // already there
        if (auto placed = place(source, folderPath, copy); !placed)
            return placed;
    }
    return {};
}

Status FolderContentService::place(const NativePath& source, const NativePath& folder, bool copy) const
{
    struct stat st;
    const bool isFolder = ::lstat(source.data(), &st) == 0 && S_ISDIR(st.st_mode);
    const QByteArray name = source.fileName();
    for (int attempt = 0; attempt < nameAttempts; ++attempt) {
        const NativePath destination = folder.child(Files::uniqueName(folder, name, isFolder));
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
