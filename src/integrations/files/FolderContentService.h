#pragma once

#include "foundation/Error.h"
#include "foundation/NativePath.h"

#include <QList>
#include <QUrl>

namespace morvick {

class Files;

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
    // Each distinct item once; the first failure stops and is answered.
    Status moveItems(const QList<QUrl>& items, const QUrl& folder, bool copy) const;

private:
    Status place(const NativePath& source, const NativePath& folder, bool copy) const;

    const Files& m_files;
};

} // namespace morvick
