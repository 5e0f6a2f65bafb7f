#pragma once

#include <QImage>
#include <QUrl>
#include <atomic>
#include <optional>

namespace morvick {

class Images;
class Workspace;

// The process-wide render size of application icons in points (256 or 512);
// the store switches it with the icon size and magnification.
inline std::atomic<int> applicationIconRenderSize {256};

// The bundle that holds a bundle URL: the preferred URL when it exists, the
// outer bundle of a wrapped application whose "WrappedBundle" item links to
// this one, else the URL unchanged.
QUrl resolvedApplicationURL(const QUrl& bundleURL, const std::optional<QUrl>& preferredURL = std::nullopt);

// The icon of an application as the dock draws it, rendered at the render size.
QImage applicationIcon(const QUrl& bundleURL, const Workspace& workspace, const Images& images);
// Begins drawing these applications' icons on worker threads (Images::
// prepareApplicationIcons), from the bundles applicationIcon would draw.
void prepareApplicationIcons(const QList<QUrl>& bundleURLs, const Workspace& workspace, const Images& images);

} // namespace morvick
