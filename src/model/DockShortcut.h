#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QUrl>

#include "foundation/NativePath.h"

namespace morvick {

class Images;

// A pinned file, folder or web link in the shortcuts section. Only its URL is
// stored; everything else is rebuilt from it.
struct DockShortcut {
    QString id;
    QUrl url;
    QString name;
    QImage icon;
    bool isFolder = false;

    bool operator==(const DockShortcut&) const = default;

    // Builds the record from the URL; for a file URL this reads the file
    // system (name, icon, whether it is a plain folder).
    static DockShortcut make(const QUrl& url, const Images& images, QSize iconPixelSize = QSize(256, 256));

    // An http or https URL with a host.
    static bool isWebLink(const QUrl& url);
    // A directory the file manager shows as one item (an application, a bundle…).
    static bool isPackage(const QString& path);
    static bool isPackage(const NativePath& path);
    // A folder that is no package: what opens as a stack. Links followed.
    static bool isPlainFolder(const NativePath& path);
};

} // namespace morvick
