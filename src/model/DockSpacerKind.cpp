/*
 * Converts spacer kinds to and from their stored names, and packs a kind into an identity URL as
 * its host so that it can be read back.
 */
#include "model/DockSpacerKind.h"

#include <QUrl>
#include <QUuid>

namespace morvick {

QString rawValue(DockSpacerKind kind)
{
    return kind == DockSpacerKind::large ? QStringLiteral("large") : QStringLiteral("small");
}

std::optional<DockSpacerKind> dockSpacerKindFromRawValue(const QString& raw)
{
    if (raw == QLatin1String("large"))
        return DockSpacerKind::large;
    if (raw == QLatin1String("small"))
        return DockSpacerKind::small;
    return std::nullopt;
}

QUrl makeSpacerURL(DockSpacerKind kind)
{
    // The fresh UUID keeps two spacers of one kind distinct.
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    return QUrl(QLatin1String(spacerURLScheme) + QLatin1String("://") + rawValue(kind) + QLatin1Char('/') + uuid);
}

std::optional<DockSpacerKind> spacerKindFromURL(const QUrl& url)
{
    if (url.scheme() != QLatin1String(spacerURLScheme))
        return std::nullopt;
    // QUrl lower-cases hosts, so raw kind names must be lower case to survive the round trip.
    return dockSpacerKindFromRawValue(url.host());
}

} // namespace morvick
