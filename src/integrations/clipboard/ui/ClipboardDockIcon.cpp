/*
 * Draws the clipboard picture with plain painter calls, back to front: plate, tilted sheet, board
 * with three lines, clip. `paint` does the drawing, with nearly every length a fraction of the
 * square's side `s`; `image` and `face` only prepare a transparent picture and a coordinate system
 * for it.
 */
#include "integrations/clipboard/ui/ClipboardDockIcon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace morvick::ClipboardDockIcon {

namespace {

QPainterPath rounded(const QRectF& rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QRectF centred(QPointF centre, double width, double height)
{
    return QRectF(centre.x() - width / 2, centre.y() - height / 2, width, height);
}

} // namespace

QColor gold() { return QColor::fromRgbF(0.76f, 0.59f, 0.29f); }

void paint(QPainter& painter, const QRectF& rect, double margin)
{
    const QRectF inset = rect.adjusted(margin, margin, -margin, -margin);
    // The shorter side decides, so a rectangle that is not square still gets an undistorted face.
    // Returning before `save` keeps the painter's state stack balanced.
    const double s = std::min(inset.width(), inset.height());
    if (s <= 0)
        return;
    const QRectF square(inset.topLeft(), QSizeF(s, s));
    const QPointF centre = square.center();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    // Plate and its edge.
    QLinearGradient plate(square.topLeft(), square.bottomRight());
    plate.setColorAt(0, QColor::fromRgbF(0.28f, 0.28f, 0.28f));
    plate.setColorAt(1, QColor::fromRgbF(0.12f, 0.12f, 0.12f));
    painter.fillPath(rounded(square, 0.23 * s), plate);
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.24f), 0.7));
    // Moving the path in by half the 0.7 pen keeps the whole stroke on the plate; the radius
    // shrinks by the same amount so the curves stay parallel.
    painter.drawPath(rounded(square.adjusted(0.35, 0.35, -0.35, -0.35), 0.23 * s - 0.35));
    painter.setPen(Qt::NoPen);

    // Back sheet, leaning left.
    painter.save();
    painter.translate(centre + QPointF(-0.025 * s, 0.015 * s));
    painter.rotate(-9.0);
    painter.fillPath(rounded(centred({0, 0}, 0.48 * s, 0.61 * s), 0.07 * s), QColor::fromRgbF(1, 1, 1, 0.94f));
    painter.restore();

    // Board with its text lines.
    const QPointF board = centre + QPointF(0.045 * s, 0.025 * s);
    painter.fillPath(rounded(centred(board, 0.48 * s, 0.61 * s), 0.07 * s), gold());
    const double lineHeight = 0.025 * s;
    const double gap = 0.07 * s;
    // Three lines and two gaps come to 0.215 of `s`. The lines share a left edge, so the shorter
    // third one ends early like the end of a paragraph.
    const double stackHeight = 3 * lineHeight + 2 * gap;
    const double left = board.x() - 0.25 * s / 2;
    double top = board.y() + 0.045 * s - stackHeight / 2;
    for (double width : {0.25, 0.25, 0.17}) {
        painter.fillPath(rounded(QRectF(left, top, width * s, lineHeight), lineHeight / 2),
                         QColor::fromRgbF(0, 0, 0, 0.45f));
        top += lineHeight + gap;
    }

    // Clip.
    const double clipHeight = 0.09 * s;
    painter.fillPath(rounded(centred(centre + QPointF(0, -0.275 * s), 0.26 * s, clipHeight), clipHeight / 2),
                     QColor::fromRgbF(0.9f, 0.9f, 0.9f));
    painter.restore();
}

QImage image(int side)
{
    QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels until it is filled.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // The inset is 3 of 60 points of a tile.
    const double scale = side / 60.0;
    // Scaling the painter scales the inset too: at 120 pixels the factor is 2 and the 3 points
    // become 6 pixels.
    painter.scale(scale, scale);
    paint(painter, QRectF(0, 0, 60, 60));
    return picture;
}

QImage face(int pixels, double displayScale, double inset)
{
    // Written as a negation so that a NaN scale is turned away as well.
    if (pixels <= 0 || !(displayScale > 0))
        return {};
    QImage picture(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    // With the ratio set, the painter counts in points: 84 pixels at a scale of 2 make a side of
    // 42.
    picture.setDevicePixelRatio(displayScale);
    QPainter painter(&picture);
    const double side = pixels / displayScale;
    paint(painter, QRectF(0, 0, side, side), inset);
    return picture;
}

} // namespace morvick::ClipboardDockIcon
