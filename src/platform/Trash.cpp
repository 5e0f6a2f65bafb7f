#include "platform/Trash.h"

#include "platform/FolderHandle.h"

#include <QCoreApplication>
#include <cerrno>
#include <unistd.h>

namespace morvick {

namespace {

// One level of a Trash opened for counting or erasing: none when it does
// not exist; `refused` when it is there but not a private folder of ours.
struct TrashLevel {
    FolderHandle folder;
    bool missing = false;
    bool refused = false;
};

TrashLevel openTrashLevel(const FolderHandle* parent, const NativePath& path, const QByteArray& name, uid_t owner)
{
    TrashLevel level;
    level.folder = parent ? parent->child(name) : FolderHandle::open(path);
    if (!level.folder.isOpen()) {
        level.missing = errno == ENOENT;
        level.refused = !level.missing;
        return level;
    }
    level.refused = !level.folder.isPrivateFolderOf(owner);
    return level;
}

QString refusedTrash(const NativePath& path)
{
    return QCoreApplication::translate("Trash",
        "Nothing in “%1” was erased: it is a link, or a folder that is not yours alone.")
        .arg(path.toString());
}

} // namespace

uid_t Trash::ownerId() const
{
    return ::getuid();
}

QList<Trash::Layout> Trash::layouts() const
{
    QList<Layout> layouts;
    for (const NativePath& folder : itemFolders())
        layouts.append({folder, {}, {}});
    return layouts;
}

Trash::Contents Trash::countItems(int perFolderLimit) const
{
    Contents contents;
    const uid_t owner = ownerId();
    for (const Layout& layout : layouts()) {
        // What the move would refuse is not the Trash's to count: it is
        // reported as unreadable instead.
        const TrashLevel root = openTrashLevel(nullptr, layout.root, {}, owner);
        const TrashLevel items
            = layout.items.isEmpty() || !root.folder.isOpen() || root.refused
            ? TrashLevel{}
            : openTrashLevel(&root.folder, {}, layout.items, owner);
        if (root.refused || items.refused)
            contents.readable = false;
        if (root.missing || root.refused || items.missing || items.refused)
            continue;
        const FolderHandle& folder = layout.items.isEmpty() ? root.folder : items.folder;
        bool complete = false;
        const QList<QByteArray> names = folder.entries(perFolderLimit, &complete);
        // A full Trash costs no more than a moderately full one.
        if (!complete && names.size() < perFolderLimit)
            contents.readable = false;
        for (const QByteArray& name : names) {
            if (name != ".DS_Store" && name != ".localized")
                ++contents.count;
        }
    }
    return contents;
}

QList<Error> Trash::eraseAll() const
{
    QList<Error> failures;
    const uid_t owner = ownerId();
    for (const Layout& layout : layouts()) {
        const TrashLevel root = openTrashLevel(nullptr, layout.root, {}, owner);
        if (root.missing)
            continue;
        if (root.refused) {
            failures.append(Error{QString::fromLatin1(errorDomain), int(NoTrash), refusedTrash(layout.root)});
            continue;
        }
        // The items first, then what records them.
        QList<QByteArray> parts = {layout.items};
        if (!layout.records.isEmpty())
            parts.append(layout.records);
        for (const QByteArray& sub : std::as_const(parts)) {
            const NativePath shown = sub.isEmpty() ? layout.root : layout.root.child(sub);
            const TrashLevel level = sub.isEmpty() ? TrashLevel{} : openTrashLevel(&root.folder, {}, sub, owner);
            if (level.missing)
                continue;
            if (level.refused) {
                failures.append(Error{QString::fromLatin1(errorDomain), int(NoTrash), refusedTrash(shown)});
                continue;
            }
            const FolderHandle& folder = sub.isEmpty() ? root.folder : level.folder;
            for (const QByteArray& name : folder.entries(-1)) {
                if (auto removed = folder.remove(name, shown.child(name)); !removed)
                    failures.append(removed.error());
            }
        }
    }
    return failures;
}

} // namespace morvick
