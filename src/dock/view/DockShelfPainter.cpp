#include "dock/view/DockShelfPainter.h"

#include <QPaintDevice>
#include <QPainter>
#include <QScopeGuard>
#include <QPainterPath>
#include <cmath>

namespace morvick {

namespace {

QRectF transposedRect(const QRectF& r)
{
    return {r.y(), r.x(), r.height(), r.width()};
}

// The changed ends of a horizontal shelf.
QList<QRectF> changedEnds(const QRectF& before, const QRectF& after, double radius)
{
    const double top = std::min(before.top(), after.top());
    const double bottom = std::max(before.bottom(), after.bottom());
    QList<QRectF> ends;
    if (before.left() != after.left()) {
        const double left = std::min(before.left(), after.left());
        ends << QRectF(left, top, std::max(before.left(), after.left()) + radius - left, bottom - top);
    }
    if (before.right() != after.right()) {
        const double right = std::max(before.right(), after.right());
        const double left = std::min(before.right(), after.right()) - radius;
        ends << QRectF(left, top, right - left, bottom - top);
    }
    if (ends.size() == 2 && ends[0].intersects(ends[1]))
        return {before.united(after)};
    return ends;
}

} // namespace

QList<QRectF> DockShelfPainter::changedArea(const QRectF& before, const QRectF& after, double radiusBefore,
                                            double radiusAfter, bool vertical)
{
    if (before == after)
        return {};
    if (before.isEmpty() || after.isEmpty()) {
        QList<QRectF> whole;
        for (const QRectF& r : {before, after})
            if (!r.isEmpty())
                whole << r;
        return whole;
    }
    const QRectF b = vertical ? transposedRect(before) : before;
    const QRectF a = vertical ? transposedRect(after) : after;
    // Only a change of length with the same corners leaves the middle as it was.
    if (radiusBefore != radiusAfter || b.top() != a.top() || b.bottom() != a.bottom() || !b.intersects(a))
        return {before, after};
    QList<QRectF> ends = changedEnds(b, a, radiusAfter);
    if (vertical)
        for (QRectF& end : ends)
            end = transposedRect(end);
    return ends;
}

void DockShelfPainter::drawShape(QPainter& painter, const QRectF& rect, double radius, const QColor& fill,
                                 const QColor& edge)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, fill);
    if (edge.isValid()) {
        painter.setPen(QPen(edge, 0.5));
        painter.drawPath(path);
    }
}

void DockShelfPainter::paint(QPainter& painter, const QRectF& rect, double radius, const QColor& fill,
                             const QColor& edge, bool onClearGround, bool keep)
{
    if (rect.isEmpty())
        return;
    const double scale = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    const QTransform& world = painter.worldTransform();
    const bool pixelAligned = world.type() <= QTransform::TxTranslate
        && std::abs(world.dx() * scale - std::round(world.dx() * scale)) < 1e-9
        && std::abs(world.dy() * scale - std::round(world.dy() * scale)) < 1e-9;
    if (!pixelAligned) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        drawShape(painter, rect, radius, fill, edge);
        painter.restore();
        return;
    }
    // The image starts on the device pixel that holds the shelf's corner,
    // with room for the hairline's antialiasing all round.
    const int margin = int(std::ceil(scale)) + 1;
    const double left = std::floor(rect.left() * scale) - margin;
    const double top = std::floor(rect.top() * scale) - margin;
    const QSize pixels(int(std::ceil(rect.right() * scale)) + margin - int(left),
                       int(std::ceil(rect.bottom() * scale)) + margin - int(top));
    // Along the shelf, the device pixels its rounded ends (hairline and
    // antialiasing included) reach into; between them every line across the
    // shelf is the same.
    const bool vertical = rect.height() > rect.width();
    const int length = vertical ? pixels.height() : pixels.width();
    const int end = margin + int(std::ceil(radius * scale)) + 2;
    const bool stretchable = length >= 2 * end + 1;
    Key key{rect.size(),
            QPointF(rect.left() * scale - left, rect.top() * scale - top),
            radius,
            scale,
            fill.rgba(),
            edge.isValid() ? edge.rgba() : 0,
            edge.isValid()};
    const QPointF origin(left / scale, top / scale);
    // Over a transparent ground, blending the see-through shelf gives what
    // copying it gives, at a fraction of the cost (the halves do not overlap).
    const QPainter::CompositionMode mode = painter.compositionMode();
    if (onClearGround && mode == QPainter::CompositionMode_SourceOver)
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    const auto restore = qScopeGuard([&painter, mode] { painter.setCompositionMode(mode); });
    if (!keep) {
        m_image = QImage();
        // Only the device pixels the paint shows, drawn on the pixels the
        // kept shape would put them on.
        QRect area(QPoint(int(left), int(top)), pixels);
        if (painter.hasClipping()) {
            const QRectF clip = painter.clipBoundingRect();
            area &= QRectF(clip.topLeft() * scale, clip.size() * scale).toAlignedRect();
        }
        if (area.isEmpty())
            return;
        QImage part(area.size(), QImage::Format_ARGB32_Premultiplied);
        part.setDevicePixelRatio(scale);
        part.fill(Qt::transparent);
        QPainter shape(&part);
        shape.setRenderHint(QPainter::Antialiasing);
        shape.translate(-area.left() / scale, -area.top() / scale);
        drawShape(shape, rect, radius, fill, edge);
        shape.end();
        painter.drawImage(QPointF(area.topLeft()) / scale, part);
        return;
    }
    // A longer shape drawn earlier serves while the shelf is shorter by whole
    // device pixels: its two ends are placed at the shelf's ends, so a shelf
    // that stretches with the magnification draws no outline again.
    int shorter = -1;
    if (!m_image.isNull()) {
        Key kept = m_key;
        const double along = (vertical ? kept.size.height() - rect.height() : kept.size.width() - rect.width()) * scale;
        if (vertical)
            kept.size.setHeight(rect.height());
        else
            kept.size.setWidth(rect.width());
        const int longer = (vertical ? m_image.height() : m_image.width()) - length;
        if (kept == key && std::abs(along - longer) < 1e-6 && longer >= 0 && (stretchable || longer == 0)
            && longer < 4 * stretchSlack)
            shorter = longer;
    }
    if (shorter < 0) {
        // Drawn with room to stretch into, when the shelf is long enough to
        // be drawn in two halves.
        const int slack = stretchable ? stretchSlack : 0;
        QRectF drawn = rect;
        if (vertical)
            drawn.setHeight(rect.height() + slack / scale);
        else
            drawn.setWidth(rect.width() + slack / scale);
        key.size = drawn.size();
        const QSize size = vertical ? QSize(pixels.width(), pixels.height() + slack)
                                    : QSize(pixels.width() + slack, pixels.height());
        if (m_image.size() != size)
            m_image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        m_image.setDevicePixelRatio(scale);
        m_image.fill(Qt::transparent);
        QPainter shape(&m_image);
        shape.setRenderHint(QPainter::Antialiasing);
        shape.translate(-left / scale, -top / scale);
        drawShape(shape, drawn, radius, fill, edge);
        shape.end();
        m_key = key;
        ++m_renders;
        shorter = slack;
    }
    if (shorter == 0) {
        painter.drawImage(origin, m_image);
        return;
    }
    // The first half from the kept shape's start, the rest from its end.
    const int half = length / 2;
    const QRect first = vertical ? QRect(0, 0, pixels.width(), half) : QRect(0, 0, half, pixels.height());
    const QRect second = vertical ? QRect(0, half + shorter, pixels.width(), length - half)
                                  : QRect(half + shorter, 0, length - half, pixels.height());
    const QPointF secondAt = origin + (vertical ? QPointF(0, half / scale) : QPointF(half / scale, 0));
    painter.drawImage(QRectF(origin, QSizeF(first.size()) / scale), m_image, first);
    painter.drawImage(QRectF(secondAt, QSizeF(second.size()) / scale), m_image, second);
}

} // namespace morvick
