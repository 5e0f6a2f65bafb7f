#include "integrations/media/ui/PlayerArtwork.h"

#include "widgets/framework/ui/DockCardControls.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace morvick::PlayerArtwork {

Turn turn(double elapsed)
{
    if (!std::isfinite(elapsed) || elapsed >= turnSeconds)
        return {true, 0};
    if (elapsed < turnAwaySeconds) {
        const double t = std::max(elapsed, 0.0) / turnAwaySeconds;
        return {false, 90 * t * t};
    }
    if (elapsed < turnAwaySeconds + swapPauseSeconds)
        return {true, -90};
    const double t = (elapsed - turnAwaySeconds - swapPauseSeconds) / turnInSeconds;
    const double eased = 1 - (1 - t) * (1 - t);
    return {true, -90 * (1 - eased)};
}

void paint(QPainter& painter, const QRectF& square, const QImage& image, const QColor& accent, double angle,
           double displayScale)
{
    // Edge-on is a line: the turn narrows the square about its middle.
    const double narrowing = std::abs(std::cos(angle * std::numbers::pi / 180));
    if (square.isEmpty() || narrowing < 0.01)
        return;
    painter.save();
    painter.translate(square.center());
    painter.scale(narrowing, 1);
    painter.translate(-square.center());
    const double radius = 0.18 * square.width();
    QPainterPath shape;
    shape.addRoundedRect(square, radius, radius);
    QColor back = accent;
    back.setAlphaF(0.13f);
    painter.fillPath(shape, back);
    painter.setClipPath(shape, Qt::IntersectClip);
    if (!image.isNull()) {
        // Fill the square, keeping the picture's proportions.
        const QSizeF size = QSizeF(image.size()).scaled(square.size(), Qt::KeepAspectRatioByExpanding);
        QRectF target(QPointF(), size);
        target.moveCenter(square.center());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, image);
    } else {
        const double side = 0.36 * square.width();
        QRectF note(0, 0, side, side);
        note.moveCenter(square.center());
        painter.drawImage(note, dockCardSymbol(QStringLiteral("music.note"), int(std::lround(side * displayScale)), accent));
    }
    painter.restore();
}

} // namespace morvick::PlayerArtwork

namespace morvick::PlayerControl {

void drawSymbol(QPainter& painter, const QString& name, const QRectF& box, double side, const QColor& colour,
                double displayScale)
{
    if (side <= 0 || box.isEmpty())
        return;
    QRectF square(0, 0, side, side);
    square.moveCenter(box.center());
    painter.drawImage(square, dockCardSymbol(name, int(std::lround(side * displayScale)), colour));
}

} // namespace morvick::PlayerControl
