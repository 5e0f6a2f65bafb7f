/*
 * Finds and draws the icon for an application path. A desktop entry is read for its Icon value,
 * which is either an absolute picture file or a theme name; other paths go to the base class. The
 * prepare methods hand the drawing to jobs ahead of time, while applicationIcon asks for the
 * picture itself. For theme icons both routes build their key with namedIconKey and draw with
 * drawThemeFile, so the two have to stay in step.
 */
#include "platform/linux/LinuxImages.h"

#include "platform/linux/DesktopEntries.h"
#include "platform/linux/GLibValues.h"
#include "platform/linux/IconThemeFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace morvick {

LinuxImages::LinuxImages()
    : m_themeFiles(std::make_shared<IconThemeFiles>())
{
}

LinuxImages::~LinuxImages() = default;

void LinuxImages::prepareApplicationIcons(const QStringList& bundlePaths, QSize pixelSize) const
{
    if (pixelSize.isEmpty())
        return;
    QStringList bundles;
    for (const QString& path : bundlePaths) {
        if (!DesktopEntries::isEntryPath(path)) {
            bundles.append(path);
            continue;
        }
        if (const auto entry = DesktopEntries::read(path))
            prepareEntryIcon(entry->icon, pixelSize);
    }
    // Only paths that are no desktop entries are left here. An entry that cannot be read was
    // dropped above; applicationIcon finds a substitute for it when asked.
    Images::prepareApplicationIcons(bundles, pixelSize);
}

void LinuxImages::prepareEntryIcon(const QString& icon, QSize pixelSize) const
{
    if (icon.isEmpty())
        return;
    // Tested before the theme name, because themeNameOf turns down a value that holds a slash.
    if (QDir::isAbsolutePath(icon)) {
        prepareIconFile(QDir::cleanPath(icon), pixelSize);
        return;
    }
    const QString name = themeNameOf(icon);
    if (name.isEmpty())
        return;
    // Qt's theme settings are read here, on the calling thread; the job holds copies.
    prepareIcon(namedIconKey(name), pixelSize,
                [files = m_themeFiles, setting = IconThemeFiles::currentSetting(), name, pixelSize] {
                    return drawThemeFile(*files, setting, name, pixelSize);
                });
}

QImage LinuxImages::drawThemeFile(const IconThemeFiles& files, const IconThemeFiles::Setting& setting,
                                  const QString& name, QSize pixelSize)
{
    // The lookup goes by width alone; the height counts only when the file is drawn.
    const std::optional<QString> path = files.find(setting, name, pixelSize.width());
    return path ? renderIconFile(*path, pixelSize) : QImage();
}

QString LinuxImages::namedIconKey(const QString& name)
{
    // The theme's name is part of the key, so a change of theme leads to a new key and not to the
    // old theme's picture: "editor" under hicolor becomes "theme:hicolor:editor".
    return QStringLiteral("theme:") + QIcon::themeName() + QLatin1Char(':') + name;
}

QString LinuxImages::themeNameOf(const QString& icon)
{
    // A name must not climb anywhere; some entries add the file's extension.
    if (icon.contains(QLatin1Char('/')))
        return {};
    QString name = icon;
    // Each extension is four characters long, hence the fixed chop. The loop goes on after a
    // match: "a.svg.png" loses both endings and becomes "a", while "a.png.svg" becomes "a.png".
    for (const char* extension : {".png", ".svg", ".xpm"})
        if (name.endsWith(QLatin1String(extension), Qt::CaseInsensitive))
            name.chop(4);
    if (name.startsWith(QLatin1Char('.')))
        return {};
    return name;
}

QImage LinuxImages::applicationIcon(const QString& bundlePath, QSize pixelSize) const
{
    if (!DesktopEntries::isEntryPath(bundlePath))
        return Images::applicationIcon(bundlePath, pixelSize);
    if (pixelSize.isEmpty())
        return {};
    if (const auto entry = DesktopEntries::read(bundlePath)) {
        if (QImage icon = entryIcon(entry->icon, pixelSize); !icon.isNull())
            return icon;
    }
    // Reached when the entry is unreadable or its icon gave no picture. The last resort is a
    // placeholder made from the file's name: "org.example.Editor.desktop" gives
    // "org.example.Editor".
    if (QImage generic = namedIcon(QString::fromLatin1(genericApplicationIcon), pixelSize); !generic.isNull())
        return generic;
    if (QImage generic = themeIcon(QString::fromLatin1(genericApplicationIcon), pixelSize); !generic.isNull())
        return generic;
    return placeholderIcon(pixelSize, QFileInfo(bundlePath).completeBaseName());
}

QImage LinuxImages::entryIcon(const QString& icon, QSize pixelSize) const
{
    if (icon.isEmpty() || pixelSize.isEmpty())
        return {};
    // A path is read as a file, and only a regular one.
    if (QDir::isAbsolutePath(icon))
        return cachedIconFile(QDir::cleanPath(icon), pixelSize);
    // A value that themeNameOf refuses arrives as an empty name, which namedIcon answers with a
    // null image.
    return namedIcon(themeNameOf(icon), pixelSize);
}

QImage LinuxImages::namedIcon(const QString& name, QSize pixelSize) const
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        return {};
    return cachedIcon(namedIconKey(name), pixelSize, [&] {
        // The theme's file drawn directly, as the workers do; Qt's own lookup
        // for what only it can read (XPM files, a theme engine).
        if (QImage drawn = drawThemeFile(*m_themeFiles, IconThemeFiles::currentSetting(), name, pixelSize);
            !drawn.isNull())
            return drawn;
        if (!QIcon::hasThemeIcon(name))
            return QImage();
        const QIcon icon = QIcon::fromTheme(name);
        QImage image = icon.pixmap(pixelSize).toImage();
        if (image.isNull() || image.size() == pixelSize)
            return image;
        // A theme without this size gives a smaller one: centred in the square.
        QImage square(pixelSize, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised memory, so the margins would otherwise show garbage.
        square.fill(Qt::transparent);
        const QImage scaled = image.scaled(pixelSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPainter painter(&square);
        // The scaled picture touches two opposite edges and is centred between the others: 32x16
        // in a 64x64 square grows to 64x32 and is drawn at (0, 16).
        painter.drawImage((pixelSize.width() - scaled.width()) / 2, (pixelSize.height() - scaled.height()) / 2, scaled);
        painter.end();
        return square;
    });
}

} // namespace morvick
