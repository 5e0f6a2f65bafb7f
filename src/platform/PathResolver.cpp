#include "platform/PathResolver.h"

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace morvick {

namespace {

// As many links as the system follows on one path before it gives up.
constexpr int maximumLinks = 40;

QByteArray joined(const QByteArray& folder, const QByteArray& name)
{
    return folder == "/" ? '/' + name : folder + '/' + name;
}

QByteArray parentOf(const QByteArray& folder)
{
    const qsizetype slash = folder.lastIndexOf('/');
    return slash <= 0 ? QByteArrayLiteral("/") : folder.left(slash);
}

} // namespace

NativePath PathResolver::resolved(const NativePath& path)
{
    const NativePath clean = path.standardized();
    if (clean.isEmpty())
        return clean;
    int linksLeft = maximumLinks;
    return NativePath(resolve(clean.bytes(), linksLeft).resolved);
}

bool PathResolver::exists(const NativePath& path)
{
    if (path.isEmpty())
        return false;
    // Folding ".." or a trailing separator as written could name another item
    // than the system finds: such a path is asked of the system.
    if (path.standardized() != path) {
        struct stat status;
        return ::stat(path.data(), &status) == 0;
    }
    int linksLeft = maximumLinks;
    return resolve(path.bytes(), linksLeft).exists;
}

PathResolver::Item PathResolver::resolve(const QByteArray& path, int& linksLeft)
{
    if (auto known = m_items.constFind(path); known != m_items.cend())
        return *known;
    // Start after the longest folder of the path already resolved; most
    // paths asked for are the first of their name in a known folder.
    Item current { QByteArrayLiteral("/"), true };
    qsizetype done = 0; // path[done] is the '/' before the first name left
    for (qsizetype slash = path.lastIndexOf('/'); slash > 0; slash = path.lastIndexOf('/', slash - 1)) {
        if (auto known = m_items.constFind(QByteArray::fromRawData(path.constData(), slash));
            known != m_items.cend()) {
            current = *known;
            done = slash;
            break;
        }
    }
    while (done < path.size()) {
        qsizetype end = path.indexOf('/', done + 1);
        if (end < 0)
            end = path.size();
        const QByteArray name = path.mid(done + 1, end - done - 1);
        // Below a name that does not resolve, the path stays as written.
        current = current.exists ? step(current.resolved, name, linksLeft)
                                 : Item { joined(current.resolved, name), false };
        // An answer cut short by the bound on links is not remembered:
        // another path may reach the same item with links to spare.
        if (linksLeft > 0) {
            QByteArray key = path.left(end);
            if (current.resolved == key)
                current.resolved = key; // one copy for the key and the answer
            m_items.insert(std::move(key), current);
        }
        done = end;
    }
    return current;
}

PathResolver::Item PathResolver::step(const QByteArray& folder, const QByteArray& name, int& linksLeft)
{
    const QByteArray item = joined(folder, name);
    struct stat status;
    if (::lstat(item.constData(), &status) != 0)
        return { item, false };
    if (!S_ISLNK(status.st_mode))
        return { item, true };
    if (linksLeft <= 0)
        return { item, false };
    --linksLeft;
    char target[PATH_MAX];
    const ssize_t length = ::readlink(item.constData(), target, sizeof target);
    if (length <= 0 || length >= ssize_t(sizeof target))
        return { item, false };
    // A relative target starts from the folder that holds the link, and its
    // ".." climbs from where the link really leads, not as written.
    const QByteArray text(target, length);
    QByteArray current = text.startsWith('/') ? QByteArrayLiteral("/") : folder;
    for (const QByteArray& part : text.split('/')) {
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..") {
            current = parentOf(current);
            continue;
        }
        const Item next = resolve(joined(current, part), linksLeft);
        if (!next.exists)
            return { item, false }; // a link to nothing is no file: kept as written
        current = next.resolved;
    }
    return { current, true };
}

} // namespace morvick
