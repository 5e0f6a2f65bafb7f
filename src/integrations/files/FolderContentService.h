#pragma once

#include "foundation/Error.h"
#include "foundation/NativePath.h"

#include <QList>
#include <qnamespace.h>
#include <QString>
#include <QUrl>
#include <optional>

namespace morvick {

class Files;

// One entry of a folder as the folder stack lists it.
struct FolderContentItem {
    QUrl url; // also its identity
    QString name;
    bool isDirectory = false; // a folder that is no package
    bool operator==(const FolderContentItem&) const = default;
};

// Moves or copies dropped items into a folder. Nothing at the destination is
// ever replaced: a taken name gets a number ("name 2.ext" …), also when the
// name is taken between choosing it and writing. Paths travel as the bytes the
// file system holds, from the dropped URL to the final rename, so a name that
// is not UTF-8 is never mistaken for its sibling spelled with U+FFFD. Any
// thread.
class FolderContentService {
public:
    // Tries of a fresh free name when another writer takes the chosen one first.
    static constexpr int nameAttempts = 50;

    explicit FolderContentService(const Files& files) : m_files(files) {}

    // A plain existing folder (no package), and every item an existing file
    // that is neither the folder nor one of its ancestors (the root folder
    // included), symbolic links resolved on both sides.
    bool canAccept(const QList<QUrl>& items, const QUrl& folder) const;
    // What a drop of `items` into `folder` does: none when it cannot take
    // them; copy when a copy is requested (Option held) and allowed; else
    // move when every item lies on the folder's volume, copy otherwise (also
    // when a volume cannot be told), falling back to copy, then move.
    Qt::DropAction dropOperation(const QList<QUrl>& items, const QUrl& folder, Qt::DropActions allowed,
                                 bool copyRequested) const;
    // Whether every item lies on the folder's volume (false when one cannot be told).
    bool sharesVolume(const QList<QUrl>& items, const QUrl& folder) const;
    // The same decision, given whether every item shares the folder's volume.
    static Qt::DropAction chooseDropOperation(bool sameVolume, Qt::DropActions allowed, bool copyRequested);
    // Each distinct item once; the first failure stops and is answered.
    Status moveItems(const QList<QUrl>& items, const QUrl& folder, bool copy) const;

    // A folder's entries without hidden ones, each with its name, sorted by
    // name as people sort (numbers by value, case ignored); the file system's
    // error when the folder cannot be read. Blocking: callers on the main
    // thread run it on a worker.
    Result<QList<FolderContentItem>> contents(const QUrl& folder) const;
    // The same entries in the order the folder holds them.
    Result<QList<FolderContentItem>> unsortedContents(const QUrl& folder) const;
    // The order of contents(), and whether `a` comes before `b` in it.
    static void sortByName(QList<FolderContentItem>& items);
    static bool sortsBefore(const FolderContentItem& a, const FolderContentItem& b);
    // The same at once, but only for a folder on a local disk; none for a
    // network folder or on any error.
    std::optional<QList<FolderContentItem>> localContents(const QUrl& folder) const;
    static bool isOnLocalVolume(const QString& path);

private:
    Status place(const NativePath& source, const NativePath& folder, bool copy) const;

    const Files& m_files;
};

} // namespace morvick
