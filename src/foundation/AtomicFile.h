#pragma once

#include "foundation/Error.h"

#include <QByteArray>
#include <QString>

namespace morvick {

inline constexpr const char* filesErrorDomain = "Morvick.Files";

enum class FileError {
    WriteFailed = 1,
    AlreadyExists = 2,
    BackupFailed = 3,
    ReadFailed = 4,
    // Something else than a regular file: a FIFO, a device, a socket, a folder.
    NotRegularFile = 5,
    TooLarge = 6,
    NotFound = 10,
    NotPermitted = 11,
};

struct AtomicWriteOptions {
    // Fail instead of replacing a file that exists, even one another process
    // created while we were writing.
    bool noReplace = false;
    // Give the new file the permission bits of the one it replaces.
    bool keepPermissions = true;
    // Copy the current content to "<name>.backup" first: for files that belong
    // to other programs.
    bool backupExisting = false;
    // Permission bits of a file that did not exist before.
    unsigned newFileMode = 0600;
};

// Writes the whole content or nothing: a temporary file in the same folder is
// written, flushed to disk, then renamed over the target, so readers never see
// a half-written file and a failure leaves the old one as it was. A symbolic
// link at `path` is replaced by the new file, not written through. The
// temporary file is locked while it is written, so one that a killed writer
// left behind can be told apart (removeStaleTemporaryFiles).
Status writeFileAtomically(
    const QString& path, const QByteArray& bytes, const AtomicWriteOptions& options = {});

// Creates a file that must not exist yet; fails with AlreadyExists if it does.
Status createFileExclusively(const QString& path, const QByteArray& bytes, unsigned mode = 0600);

// The name a backup of `path` is written under.
QString backupPathFor(const QString& path);

// Removes the temporary files of writeFileAtomically() in `folder` that no
// living writer holds any more (left by a writer that was killed mid-way).
// Answers how many were removed.
int removeStaleTemporaryFiles(const QString& folder);
// Whether `name` is one of writeFileAtomically()'s temporary file names.
bool isAtomicTemporaryName(const QByteArray& name);

// Reads a whole regular file of at most `maximumBytes`, whatever size the file
// reports. Never blocks on a FIFO and never reads from a device: anything but
// a regular file is refused with NotRegularFile; a larger file with TooLarge.
Result<QByteArray> readRegularFile(const QString& path, qint64 maximumBytes);

} // namespace morvick
