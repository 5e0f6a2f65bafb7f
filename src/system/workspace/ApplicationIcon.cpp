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

QImage applicationIcon(const QUrl& bundleURL, const Workspace& workspace, const Images& images)
{
    std::optional<QUrl> preferred;
    if (const auto identifier = ApplicationBundles::bundleIdentifier(bundleURL.toLocalFile())) {
        if (const auto location = workspace.urlForApplication(*identifier))
            preferred = QUrl::fromLocalFile(*location);
    }
    const QUrl resolved = resolvedApplicationURL(bundleURL, preferred);
    const int size = applicationIconRenderSize.load();
    return images.applicationIcon(resolved.toLocalFile(), QSize(size, size));
}

} // namespace morvick
