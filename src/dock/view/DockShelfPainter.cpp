#include "dock/view/DockShelfPainter.h"

#include <QPaintDevice>
#include <QPainter>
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
                             const QColor& edge)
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
    const Key key{rect.size(),
                  QPointF(rect.left() * scale - left, rect.top() * scale - top),
                  radius,
                  scale,
                  fill.rgba(),
                  edge.isValid() ? edge.rgba() : 0,
                  edge.isValid()};
    if (m_image.isNull() || !(key == m_key)) {
        const QSize pixels(int(std::ceil(rect.right() * scale)) + margin - int(left),
                           int(std::ceil(rect.bottom() * scale)) + margin - int(top));
        if (m_image.size() != pixels)
            m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_image.setDevicePixelRatio(scale);
        m_image.fill(Qt::transparent);
        QPainter shape(&m_image);
        shape.setRenderHint(QPainter::Antialiasing);
        shape.translate(-left / scale, -top / scale);
        drawShape(shape, rect, radius, fill, edge);
        shape.end();
        m_key = key;
        ++m_renders;
    }
    painter.drawImage(QPointF(left / scale, top / scale), m_image);
}

} // namespace morvick
