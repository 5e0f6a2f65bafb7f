#include "integrations/media/MediaArtworkService.h"

#include <QStringList>

namespace morvick {

namespace {

// The streaming service's image hosts (a setting of ours).
const QStringList allowedHosts {QStringLiteral("i.scdn.co"), QStringLiteral("mosaic.scdn.co")};
const QString allowedDomain = QStringLiteral("spotifycdn.com");

} // namespace

std::optional<QUrl> MediaArtworkService::validatedArtworkURL(const QUrl& url)
{
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    if (!url.userName().isEmpty() || !url.password().isEmpty())
        return std::nullopt;
    QUrl rebuilt = url;
    rebuilt.setScheme(QStringLiteral("https"));
    if (!rebuilt.isValid() || !isAllowedArtworkURL(rebuilt))
        return std::nullopt;
    return rebuilt;
}

bool MediaArtworkService::isAllowedArtworkURL(const QUrl& url)
{
    if (url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return false;
    const QString host = url.host().toLower();
    return allowedHosts.contains(host) || host == allowedDomain || host.endsWith(QLatin1Char('.') + allowedDomain);
}

} // namespace morvick
