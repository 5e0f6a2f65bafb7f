/*
 * Finds which bundle on disk should supply an application's icon and hands its path to Images with
 * the render size, either to return one icon at once or to start drawing a batch. Both entry
 * points share one bundle choice and one size, so an icon prepared ahead is the one asked for
 * later as long as the render size stays the same. The file keeps no state of its own: the size
 * comes from the process-wide atomic on each call.
 */
#include "system/workspace/ApplicationIcon.h"

#include "platform/ApplicationBundles.h"
#include "platform/Images.h"
#include "platform/Workspace.h"
#include "system/workspace/SystemHelperApplicationFilter.h"

#include <QDir>
#include <QFileInfo>

namespace morvick {

QUrl resolvedApplicationURL(const QUrl& bundleURL, const std::optional<QUrl>& preferredURL)
{
    if (preferredURL && preferredURL->isLocalFile() && QFileInfo::exists(preferredURL->toLocalFile()))
        return *preferredURL;
    const QString resolved = resolvedStandardPath(bundleURL);
    if (resolved.isEmpty())
        return bundleURL;
    // Climbs from the resolved path towards the root. For /A/Outer.app/In/Inner.app it tests
    // Inner.app, passes over In, then returns Outer.app if its WrappedBundle item resolves to
    // Inner.app.
    for (QString step = resolved; !step.isEmpty() && step != QLatin1String("/"); step = QFileInfo(step).path()) {
        if (QFileInfo(step).suffix().toLower() != QLatin1String("app"))
            continue;
        const QString wrapped = step + QStringLiteral("/WrappedBundle");
        if (QFileInfo(wrapped).exists() || QFileInfo(wrapped).isSymLink()) {
            if (resolvedStandardPath(wrapped) == resolved)
                return QUrl::fromLocalFile(step);
        }
    }
    return bundleURL;
}

namespace {

// The bundle whose icon stands for `bundleURL`.
QString applicationIconBundle(const QUrl& bundleURL, const Workspace& workspace)
{
    std::optional<QUrl> preferred;
    // Without an identifier or a known location the preferred URL stays empty, and the bundle's
    // own path decides.
    if (const auto identifier = ApplicationBundles::bundleIdentifier(bundleURL.toLocalFile())) {
        if (const auto location = workspace.urlForApplication(*identifier))
            preferred = QUrl::fromLocalFile(*location);
    }
    return resolvedApplicationURL(bundleURL, preferred).toLocalFile();
}

QSize applicationIconPixels()
{
    const int size = applicationIconRenderSize.load();
    return QSize(size, size);
}

} // namespace

QImage applicationIcon(const QUrl& bundleURL, const Workspace& workspace, const Images& images)
{
    return images.applicationIcon(applicationIconBundle(bundleURL, workspace), applicationIconPixels());
}

void prepareApplicationIcons(const QList<QUrl>& bundleURLs, const Workspace& workspace, const Images& images)
{
    QStringList bundles;
    for (const QUrl& url : bundleURLs)
        bundles.append(applicationIconBundle(url, workspace));
    images.prepareApplicationIcons(bundles, applicationIconPixels());
}

} // namespace morvick
