#pragma once

#include "foundation/AtomicFile.h"
#include "foundation/Error.h"
#include "foundation/NativePath.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace morvick {

// The file system as the dock uses it. Every folder it names derives from one
// home folder: the real one (from the password database, see linux/) or a
// folder given by a test or the simulated desktop. Moves and copies never
// replace anything that is already at the destination. Every operation also
// takes a NativePath, and works on bytes underneath, so names that are not
// UTF-8 are handled as the file system holds them.
class Files {
public:
    struct Locations {
        QString home;
        // Each left empty takes its usual place inside `home`.
        QString trash; // the user's Trash folder; <home>/.Trash unless given
        QString applicationSupport; // <home>/Library/Application Support/Morvick
        QString temporary; // <home>/Library/Caches/Morvick/tmp
        QString configuration; // the user's settings folder; <home>/.config unless given
    };
    static constexpr const char* errorDomain = "Morvick.Files";
    // Shares its domain with the atomic writer (foundation/AtomicFile.h), whose
    // codes keep their meaning here.
    enum ErrorCode {
        AlreadyExists = int(FileError::AlreadyExists),
        NotFound = int(FileError::NotFound),
        NotPermitted = int(FileError::NotPermitted),
        IoFailure = 12,
        VerificationFailed = 13,
        InvalidName = 14,
    };

    explicit Files(Locations locations);
    // Everything rooted in one folder: home is the folder itself.
    static Files rootedAt(const QString& home) { return Files(Locations { home, {}, {}, {}, {} }); }

    const QString& homeDirectory() const { return m_locations.home; }
    const QString& trashFolder() const { return m_locations.trash; }
    const QString& applicationSupportFolder() const { return m_locations.applicationSupport; }
    const QString& temporaryFolder() const { return m_locations.temporary; }
    const QString& configurationFolder() const { return m_locations.configuration; }

    // Absolute, with "." and ".." folded, no trailing separator.
    static QString standardized(const QString& path);
    // Standardized, with symbolic links resolved as far as the path exists.
    static QString resolved(const QString& path);
    static NativePath resolved(const NativePath& path);

    // Something is there, links followed: a link to nothing is not a file.
    // Within a FileReadScope, answered from the scope's reads.
    static bool exists(const QString& path);
    static bool exists(const NativePath& path);
    // A folder, links followed.
    static bool isDirectory(const QString& path);
    static bool isDirectory(const NativePath& path);
    bool isReadable(const QString& path) const;
    // Full paths of a folder's entries (hidden ones too), sorted by name.
    Result<QStringList> list(const QString& folder) const;
    Result<QByteArray> readFile(const QString& path, qint64 maximumBytes = 64 * 1024 * 1024) const;
    // Written through a temporary file and a rename.
    Status writeFile(const QString& path, const QByteArray& bytes) const;
    Status createFolder(const QString& path) const;

    // Never replaces `to`. Within one file system an exclusive rename; across
    // file systems a copy that is checked against the original before the
    // original is removed.
    Status move(const QString& from, const QString& to) const;
    Status move(const NativePath& from, const NativePath& to) const;
    // Files and whole folders; never replaces `to`, never leaves half a copy at `to`.
    Status copy(const QString& from, const QString& to) const;
    Status copy(const NativePath& from, const NativePath& to) const;
    // Removes a file, a link (not its target) or a folder with its contents.
    Status remove(const QString& path) const;
    Status remove(const NativePath& path) const;
    // The names in a folder as the file system holds them, "." and ".." left out.
    static Result<QList<QByteArray>> entryNames(const NativePath& folder);

    // A name in `folder` that is free: `name`, else "base 2.ext", "base 3.ext" …
    // A folder's name gets its number at the end ("Photos.library 2"). The
    // base is shortened when the number would push the name past the limit.
    static QByteArray uniqueName(const NativePath& folder, const QByteArray& name, bool isFolder = false);
    // The n-th candidate of uniqueName() (n from 2), whether free or not, at
    // most `limit` bytes long.
    static QByteArray numberedName(
        const QByteArray& name, int number, bool isFolder, qsizetype limit = maximumFileNameBytes);

private:
    Locations m_locations;
};

} // namespace morvick
