/*
 * Classifies item URLs by extension or scheme and reads stored URL lists.
 */
#include "model/DockItemURL.h"

#include "model/DockSpacerKind.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonValue>
#include <QUrl>

namespace morvick {

QString urlPathExtension(const QUrl& url)
{
    QString path = url.path();
    // Without this a bundle path ending in a slash would have an empty file name and so no suffix.
    // The size test leaves a lone "/" intact.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return QFileInfo(path).suffix().toLower();
}

bool hasApplicationExtension(const QUrl& url)
{
    // A bundle ("Mail.app"), or on a Linux desktop the application's desktop
    // entry ("org.gnome.Terminal.desktop"), which stands for it everywhere.
    const QString extension = urlPathExtension(url);
    return extension == QLatin1String("app") || extension == QLatin1String("desktop");
}

bool isSpacerURL(const QUrl& url) { return url.scheme() == QLatin1String(spacerURLScheme); }

std::optional<QList<QUrl>> urlListFromJson(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    QList<QUrl> urls;
    for (const QJsonValue& element : value.toArray()) {
        const QUrl url(element.toString(), QUrl::StrictMode);
        // A non-string element converts to empty text, so type, emptiness and strict validity are
        // checked together before the URL is accepted.
        if (!element.isString() || element.toString().isEmpty() || !url.isValid())
            return std::nullopt;
        urls.append(url);
    }
    return urls;
}

} // namespace morvick
