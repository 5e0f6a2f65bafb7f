/*
 * Derives a tile's identity and builds spacer tiles around one shared blank image.
 */
#include "model/DockApplication.h"

#include "platform/Files.h"

namespace morvick {

QString DockApplication::identity(const QUrl& url, const std::optional<QString>& bundleIdentifier)
{
    if (!url.isLocalFile())
        return url.toString(QUrl::FullyEncoded);
    // An empty identifier counts as none, so such tiles do not all share one empty identity.
    if (bundleIdentifier && !bundleIdentifier->isEmpty())
        return *bundleIdentifier;
    return Files::resolved(url.toLocalFile());
}

const QImage& DockApplication::blankIcon()
{
    static const QImage blank = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        return image;
    }();
    return blank;
}

DockApplication DockApplication::spacer(const QUrl& spacerURL)
{
    DockApplication tile;
    // The same string `identity` gives for a URL that is not a file.
    tile.id = spacerURL.toString(QUrl::FullyEncoded);
    tile.url = spacerURL;
    tile.icon = blankIcon();
    tile.isPinned = true;
    return tile;
}

} // namespace morvick
