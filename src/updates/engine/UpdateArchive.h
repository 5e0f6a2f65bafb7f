#pragma once

#include "foundation/Error.h"

#include <QString>
#include <functional>
#include <optional>

namespace morvick {

struct UpdateArchiveLimits {
    // Unpacked bytes of all files together, and entries of any kind.
    qint64 maxTotalBytes = qint64(1) << 30;
    int maxEntries = 20000;
};

// Unpacks a gzip-compressed tar archive into the existing empty folder
// `target`. Only regular files (executable or not) and folders are taken;
// links, devices and paths that would leave `target` (absolute, or through
// "..") fail the whole archive, as does going past the limits. No permission
// bits beyond read, write and execute for the owner and read and execute for
// others are kept. `progress` hears the fraction of the archive read. Blocking.
Status extractUpdateArchive(const QString& archive, const QString& target, const UpdateArchiveLimits& limits,
                            const std::function<void(double)>& progress = {});

// The path inside the target an archive member names, or none when it would
// leave the target: "./a/b" and "a//b/" are "a/b"; "/a", "a/../b" and "" are none.
std::optional<QString> safeArchiveMemberPath(const QString& name);

} // namespace morvick
