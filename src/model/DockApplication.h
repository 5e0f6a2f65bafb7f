#pragma once

#include <QImage>
#include <QString>
#include <QUrl>
#include <optional>

namespace morvick {

// One tile of the applications section: an application, a spacer or a pseudo
// item such as an app folder.
struct DockApplication {
    QString id;
    QUrl url;
    std::optional<QString> bundleIdentifier;
    QString name;
    QImage icon;
    bool isRunning = false;
    bool isPinned = false;

    bool operator==(const DockApplication&) const = default;

    // The identity rule every tile follows: a non-file URL by its absolute
    // string, a bundle by its identifier, any other file by its resolved path.
    static QString identity(const QUrl& url, const std::optional<QString>& bundleIdentifier);

    // The tile of a spacer URL: no name, the shared blank icon, always pinned.
    static DockApplication spacer(const QUrl& spacerURL);
    // One 1×1 transparent image shared by every spacer tile.
    static const QImage& blankIcon();
};

} // namespace morvick
