/*
 * Tells application bundles and spacers from other dock items by the URL's extension or scheme.
 */
#include "dock/model/DockItemURL.h"

#include "dock/model/DockSpacerKind.h"

#include <QFileInfo>
#include <QUrl>

namespace morvick {

QString urlPathExtension(const QUrl& url)
{
    QString path = url.path();
    // With a trailing slash QFileInfo would see an empty file name and no suffix.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return QFileInfo(path).suffix().toLower();
}

bool hasApplicationExtension(const QUrl& url) { return urlPathExtension(url) == QLatin1String("app"); }

bool isSpacerURL(const QUrl& url) { return url.scheme() == QLatin1String(spacerURLScheme); }

} // namespace morvick
