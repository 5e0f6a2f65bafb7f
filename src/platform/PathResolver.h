#pragma once

#include "foundation/NativePath.h"

#include <QByteArray>
#include <QHash>

namespace morvick {

// Resolves the symbolic links along paths, as far as each path exists; the
// rest of a path is kept as written. Every folder and item read along the way
// is remembered for the resolver's life, so paths that share folders cost one
// status read for each new name. What changes on disk after an item was read
// goes unseen: keep a resolver for one burst of reads (see FileReadScope).
class PathResolver {
public:
    // Standardized first ("." and ".." folded as written), then resolved.
    NativePath resolved(const NativePath& path);
    // Something is there, links followed: a link to nothing is not a file.
    // As the system reads the path: ".." climbs from where a link leads.
    bool exists(const NativePath& path);

private:
    struct Item {
        QByteArray resolved;
        bool exists = false; // false: `resolved` ends as written
    };
    // `path` is standardized.
    Item resolve(const QByteArray& path, int& linksLeft);
    // Where `name` inside the existing, resolved `folder` leads.
    Item step(const QByteArray& folder, const QByteArray& name, int& linksLeft);

    QHash<QByteArray, Item> m_items; // by standardized path
};

} // namespace morvick
