#pragma once

#include "foundation/Error.h"
#include "foundation/NativePath.h"

#include <QByteArray>
#include <QList>
#include <sys/types.h>

namespace morvick {

// An open folder, reached without following a link at its last step, whose
// entries are read and removed by name relative to it: what is erased is
// always inside this very folder, even when a folder on the way to it is
// swapped for a link meanwhile. Blocking; any thread.
class FolderHandle {
public:
    FolderHandle() = default;
    ~FolderHandle();
    FolderHandle(FolderHandle&& other) noexcept;
    FolderHandle& operator=(FolderHandle&& other) noexcept;
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;

    // Opens `path` when its last component is a folder (not a link to one);
    // closed otherwise, errno telling why (ELOOP or ENOTDIR for a link).
    static FolderHandle open(const NativePath& path);
    // Opens the entry `name` of this folder the same way.
    FolderHandle child(const QByteArray& name) const;

    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    // A folder of `uid` that only its owner may change (no write for group or
    // others): a folder no one else can slip entries into.
    bool isPrivateFolderOf(uid_t uid) const;

    // The entry names ("." and ".." left out), at most `limit` of them when
    // `limit` is not negative; `complete` tells whether the whole folder was
    // read without an error.
    QList<QByteArray> entries(qsizetype limit, bool* complete = nullptr) const;
    // Removes the entry `name`: a link is removed itself, a folder with all
    // it holds, never following a link inside. `shown` names the entry in
    // the error.
    Status remove(const QByteArray& name, const NativePath& shown) const;

private:
    explicit FolderHandle(int fd)
        : m_fd(fd)
    {
    }
    int m_fd = -1;
};

} // namespace morvick
