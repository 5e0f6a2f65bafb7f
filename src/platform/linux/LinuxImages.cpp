#include "platform/linux/LinuxImages.h"

#include "platform/linux/DesktopEntries.h"
#include "platform/linux/GLibValues.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace morvick {

LinuxImages::LinuxImages() = default;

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
    // A name must not climb anywhere; some entries add the file's extension.
    if (icon.contains(QLatin1Char('/')))
        return {};
    QString name = icon;
    for (const char* extension : {".png", ".svg", ".xpm"})
        if (name.endsWith(QLatin1String(extension), Qt::CaseInsensitive))
            name.chop(4);
    return namedIcon(name, pixelSize);
}

QImage LinuxImages::namedIcon(const QString& name, QSize pixelSize) const
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        return {};
    return cachedIcon(QStringLiteral("theme:") + QIcon::themeName() + QLatin1Char(':') + name, pixelSize, [&] {
        if (!QIcon::hasThemeIcon(name))
            return QImage();
        const QIcon icon = QIcon::fromTheme(name);
        QImage image = icon.pixmap(pixelSize).toImage();
        if (image.isNull() || image.size() == pixelSize)
            return image;
        // A theme without this size gives a smaller one: centred in the square.
        QImage square(pixelSize, QImage::Format_ARGB32_Premultiplied);
        square.fill(Qt::transparent);
        const QImage scaled = image.scaled(pixelSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPainter painter(&square);
        painter.drawImage((pixelSize.width() - scaled.width()) / 2, (pixelSize.height() - scaled.height()) / 2, scaled);
        painter.end();
        return square;
    });
}

} // namespace morvick
