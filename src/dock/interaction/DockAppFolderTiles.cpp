/*
 * Builds the pseudo application and the composite picture that stand for a folder, each behind its
 * own cache. tileApplication gets its picture from folderIcon, which fetches the member icons
 * through the store and has composeFolderIcon paint them. Tiles are keyed by folder id, name and
 * icon key, pictures by icon key alone, so a renamed folder gets a new tile but can reuse its
 * picture.
 */
#include "dock/interaction/DockAppFolderTiles.h"

#include "dock/model/DockStore.h"
#include "platform/Files.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace morvick::DockAppFolderTiles {

namespace {

QHash<QString, DockApplication>& tiles()
{
    static QHash<QString, DockApplication> cache;
    return cache;
}

QHash<QString, QImage>& icons()
{
    static QHash<QString, QImage> cache;
    return cache;
}

} // namespace

int cachedTileApplications() { return int(tiles().size()); }
int cachedFolderIcons() { return int(icons().size()); }

void clearCaches()
{
    tiles().clear();
    icons().clear();
}

DockApplication tileApplication(const DockAppFolder& folder, DockStore& store)
{
    const QString key = folder.id + QLatin1Char('\n') + folder.name + QLatin1Char('\n')
        + DockAppFolder::iconKey(folder.applications);
    if (const auto found = tiles().constFind(key); found != tiles().constEnd())
        return *found;
    // The check comes before the insert: with 12 tiles held, the next new one empties the cache
    // and becomes its only entry.
    if (tiles().size() >= cacheLimit)
        tiles().clear();
    DockApplication application;
    application.url = QUrl::fromLocalFile(QStringLiteral("/morvick/app-folder/") + folder.id);
    application.id = Files::resolved(application.url.toLocalFile());
    application.name = folder.name;
    application.icon = folderIcon(folder, store);
    tiles().insert(key, application);
    return application;
}

QImage folderIcon(const DockAppFolder& folder, DockStore& store)
{
    const QString key = DockAppFolder::iconKey(folder.applications);
    if (const auto found = icons().constFind(key); found != icons().constEnd())
        return *found;
    if (icons().size() >= cacheLimit)
        icons().clear();
    QList<QImage> images;
    const QList<QUrl> members = DockAppFolder::normalizedApplications(folder.applications.mid(0, 9));
    // A null icon is appended as well, so its cell stays blank and the later icons keep their
    // places.
    for (const DockApplication& application : store.makeApplications(members))
        images.append(application.icon);
    const QImage image = composeFolderIcon(images);
    icons().insert(key, image);
    return image;
}

QImage composeFolderIcon(const QList<QImage>& images)
{
    // 128 points at 4 pixels a point; the drawing below counts in points, y up.
    constexpr int pixels = 512;
    constexpr double points = 128;
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    // A new QImage has uninitialised pixels; without this fill the area around the plate would
    // show them.
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(pixels / points);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // With y up, bottom() (y plus height) is the upper edge, so 128 minus it gives that edge's
    // distance from the top.
    auto flip = [](const QRectF& upward) { return QRectF(upward.x(), points - upward.bottom(), upward.width(), upward.height()); };

    const double s = points * 0.8; // the plate, inset 12.8 on every side
    const QRectF plate(12.8, 12.8, s, s);
    QPainterPath path;
    path.addRoundedRect(plate, 0.225 * s, 0.225 * s);
    painter.fillPath(path, QColor::fromRgbF(0.55f, 0.55f, 0.55f, 0.32f));
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.22f), 1.5));
    painter.drawPath(path);

    const int m = std::min<int>(int(images.size()), 9);
    if (m > 0) {
        const int columns = m <= 1 ? 1 : m <= 4 ? 2 : 3;
        const double gap = 0.06 * s;
        const double cell = columns == 1 ? 0.62 * s : columns == 2 ? (0.72 * s - gap) / 2 : (0.8 * s - 2 * gap) / 3;
        // Rounds up: five icons in 3 columns give (5 + 2) / 3 = 2 rows.
        const int rows = (m + columns - 1) / columns;
        const double block = rows * cell + std::max(rows - 1, 0) * gap;
        for (int i = 0; i < m; ++i) {
            const int column = i % columns, row = i / columns;
            // The last row may be short: of five icons, row 1 holds min(5 - 3, 3) = 2, and x
            // starts from that narrower width, which centres the pair.
            const int inRow = std::min(m - columns * row, columns);
            const double rowWidth = inRow * cell + (inRow - 1) * gap;
            const double x = 64 - rowWidth / 2 + column * (cell + gap);
            // Row 0 starts one cell below the block's upper edge, and each further row lies a cell
            // and a gap lower.
            const double y = 64 + block / 2 - (row + 1) * cell - row * gap;
            painter.drawImage(flip(QRectF(x, y, cell, cell)), images[i]);
        }
    }
    painter.end();
    return image;
}

} // namespace morvick::DockAppFolderTiles
