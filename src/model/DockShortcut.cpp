/*
 * Turns a pinned URL into the record that the shortcuts section shows, deriving id, name and icon
 * from the URL. A local file passes the directory test and then the package test, and the two
 * results choose the icon and whether the item opens as a stack. Any other URL is described from
 * its text alone.
 */
#include "model/DockShortcut.h"

#include "platform/ApplicationBundles.h"
#include "platform/Files.h"
#include "platform/Images.h"

#include <QFileInfo>
#include <sys/stat.h>

namespace morvick {

namespace {

QString lastPathComponent(const QString& path)
{
    // Trailing slashes go first, so "/srv/Docs/" gives "Docs" and not an empty name.
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    return trimmed.mid(trimmed.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

bool DockShortcut::isWebLink(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

bool DockShortcut::isPackage(const QString& path)
{
    return isPackage(NativePath::fromString(path));
}

bool DockShortcut::isPackage(const NativePath& path)
{
    static const QList<QByteArray> packageExtensions = {
        "app", "bundle", "framework", "plugin", "kext", "pkg", "mpkg", "prefpane", "appex", "xpc", "rtfd",
        "photoslibrary",
    };
    struct stat st;
    if (path.isEmpty() || ::stat(path.data(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    const QByteArray name = path.fileName();
    // The dot must not be the first character: "Notes.App" has the extension "app", while a hidden
    // directory named ".app" has none.
    const qsizetype dot = name.lastIndexOf('.');
    if (dot > 0 && packageExtensions.contains(name.mid(dot + 1).toLower()))
        return true;
    // A directory without a listed extension still counts when it holds a bundle's property list.
    return ::stat(path.child("Contents/Info.plist").data(), &st) == 0;
}

bool DockShortcut::isPlainFolder(const NativePath& path)
{
    struct stat st;
    return !path.isEmpty() && ::stat(path.data(), &st) == 0 && S_ISDIR(st.st_mode) && !isPackage(path);
}

DockShortcut DockShortcut::make(const QUrl& url, const Images& images, QSize iconPixelSize)
{
    DockShortcut shortcut;
    shortcut.url = url;
    if (url.isLocalFile()) {
        const QString path = url.toLocalFile();
        // The id comes from the resolved path, while url keeps the link as given.
        shortcut.id = Files::resolved(path);
        const NativePath native = NativePath::fromString(path);
        // A stored list may hold thousands of files that are gone: those cost
        // no more reads than the resolution above made.
        const bool isDir = Files::exists(native) && Files::isDirectory(native);
        // A bundle is one item, never a folder to open as a stack.
        const bool package = isDir && isPackage(native);
        shortcut.isFolder = isDir && !package;
        if (package && QFileInfo(path).suffix().compare(QLatin1String("app"), Qt::CaseInsensitive) == 0) {
            shortcut.name = ApplicationBundles::displayName(path);
            shortcut.icon = images.applicationIcon(path, iconPixelSize);
        } else {
            shortcut.name = lastPathComponent(path);
            shortcut.icon = images.symbol(isDir ? QStringLiteral("folder") : QStringLiteral("note.text"), iconPixelSize);
        }
        return shortcut;
    }

    shortcut.id = url.toString(QUrl::FullyEncoded);
    QString text = url.host().isEmpty() ? shortcut.id : url.host();
    if (text.startsWith(QLatin1String("www.")))
        text.remove(0, 4);
    shortcut.name = text;
    // Without a globe symbol the icon stays a null image.
    if (images.symbolPath(QStringLiteral("globe")))
        shortcut.icon = images.symbol(QStringLiteral("globe"), iconPixelSize);
    return shortcut;
}

} // namespace morvick
