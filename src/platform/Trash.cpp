#include "platform/Trash.h"

#include "platform/FolderHandle.h"

#include <QCoreApplication>
#include <cerrno>
#include <optional>
#include <utility>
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

// A Trash with its levels opened; refused as a whole when any level is there
// but not a private folder of ours, as the move refuses it. A level that is
// missing (or unnamed) stays closed.
struct OpenedTrash {
    FolderHandle root;
    FolderHandle items;
    FolderHandle records;
    std::optional<NativePath> refused; // the first level refused
};

OpenedTrash openTrash(const NativePath& root, const QByteArray& items, const QByteArray& records, uid_t owner)
{
    OpenedTrash trash;
    TrashLevel top = openTrashLevel(nullptr, root, {}, owner);
    if (top.refused)
        trash.refused = root;
    if (!top.folder.isOpen() || top.refused)
        return trash;
    for (const auto& [name, into] : {std::pair(items, &trash.items), std::pair(records, &trash.records)}) {
        if (name.isEmpty())
            continue;
        TrashLevel level = openTrashLevel(&top.folder, {}, name, owner);
        if (level.refused) {
            trash.refused = root.child(name);
            return trash;
        }
        *into = std::move(level.folder);
    }
    trash.root = std::move(top.folder);
    return trash;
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

QUrl Trash::viewURL() const { return QUrl::fromLocalFile(homeFolder()); }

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
        const OpenedTrash trash = openTrash(layout.root, layout.items, layout.records, owner);
        // What the move would refuse is not the Trash's to count: it is
        // reported as unreadable instead.
        if (trash.refused)
            contents.readable = false;
        const FolderHandle& folder = layout.items.isEmpty() ? trash.root : trash.items;
        if (trash.refused || !folder.isOpen())
            continue;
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

Trash::Erased Trash::eraseAll() const
{
    Erased erased;
    QList<Error>& failures = erased.failures;
    const uid_t owner = ownerId();
    for (const Layout& layout : layouts()) {
        const OpenedTrash trash = openTrash(layout.root, layout.items, layout.records, owner);
        if (trash.refused) {
            failures.append(Error{QString::fromLatin1(errorDomain), int(NoTrash), refusedTrash(*trash.refused)});
            continue;
        }
        // The items first, then what records them.
        const std::pair<QByteArray, const FolderHandle*> parts[] = {
            {layout.items, layout.items.isEmpty() ? &trash.root : &trash.items},
            {layout.records, &trash.records},
        };
        for (const auto& [sub, folder] : parts) {
            if (!folder->isOpen())
                continue; // not there, or the root holds the items
            const NativePath shown = sub.isEmpty() ? layout.root : layout.root.child(sub);
            for (const QByteArray& name : folder->entries(-1)) {
                if (auto removed = folder->remove(name, shown.child(name)); !removed)
                    failures.append(removed.error());
                else if (folder != &trash.records)
                    ++erased.deleted;
            }
        }
    }
    return erased;
}

} // namespace morvick
