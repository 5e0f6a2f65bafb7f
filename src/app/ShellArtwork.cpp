/*
 * Paints the menu-bar mask and the popover mark with one shared drawing whose measures are
 * fractions of its box. Both images are sized in device pixels and painted in points, with the
 * pixel ratio doing the scaling.
 */
#include "app/ShellArtwork.h"

#include <QPainter>
#include <QPainterPath>

namespace morvick {

namespace {

// A dock strip with three tiles: the same mark at every size.
void drawMark(QPainter& painter, const QRectF& box, const QColor& strip, const QColor& tiles)
{
    const double w = box.width();
    const double h = box.height();
    const QRectF base(box.left() + w * 0.06, box.top() + h * 0.58, w * 0.88, h * 0.30);
    painter.setPen(Qt::NoPen);
    painter.setBrush(strip);
    painter.drawRoundedRect(base, base.height() * 0.4, base.height() * 0.4);
    const double tile = w * 0.22;
    // Three tiles of 0.22 w and two gaps of 0.04 w run from 0.15 w to 0.89 w, inside the strip's
    // 0.06 w to 0.94 w.
    for (int i = 0; i < 3; ++i) {
        const QRectF rect(box.left() + w * 0.15 + i * (tile + w * 0.04), base.top() - tile * 0.55, tile, tile);
        painter.setBrush(tiles);
        painter.drawRoundedRect(rect, tile * 0.25, tile * 0.25);
    }
}

} // namespace

QImage menuBarIcon()
{
    QImage image(44, 36, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2.0);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // As a mask only the alpha counts: 150 of 255 keeps the strip fainter than the opaque tiles.
    drawMark(painter, QRectF(0, 0, 22, 18), QColor(0, 0, 0, 150), Qt::black);
    return image;
}

QImage brandIcon(int points, double scale)
{
    // The fraction is cut off: 25 points at 1.25 give 31 pixels.
    const int pixels = int(points * scale);
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, points, points);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brandGold);
    painter.drawRoundedRect(box, points * 0.23, points * 0.23);
    drawMark(painter, box.adjusted(points * 0.12, points * 0.1, -points * 0.12, -points * 0.1),
             QColor(255, 255, 255, 160), brandInk);
    return image;
}

} // namespace morvick
