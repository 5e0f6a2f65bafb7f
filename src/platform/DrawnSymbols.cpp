/*
 * Draws a small set of named symbols as vector shapes, so that each one fits whatever pixel size
 * is asked for. draw() matches the name and hands over to one painting function, which builds its
 * own SymbolGrid, paints in grid units and returns the grid's image. Nothing is kept between calls
 * except the list from names(). A new symbol needs both a branch in draw() and an entry in that
 * list, because neither is derived from the other.
 */
#include "platform/DrawnSymbols.h"

#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <algorithm>

namespace morvick::DrawnSymbols {

namespace {

// Every drawing works on a 16-unit square centred in the image.
struct SymbolGrid {
    QImage image;
    double unit;
    QPointF origin;

    // The shorter side sets the unit and the spare length is split evenly, so shapes keep their
    // proportions in any rectangle. For 32 by 20 pixels the side is 20, the unit 1.25 and the
    // origin (6, 0).
    SymbolGrid(QSize pixelSize)
        : image(pixelSize, QImage::Format_ARGB32_Premultiplied)
    {
        // A new QImage holds undefined pixels, so it must be cleared before anything is painted
        // over it.
        image.fill(Qt::transparent);
        const double side = std::min(pixelSize.width(), pixelSize.height());
        unit = side / 16.0;
        origin = QPointF((pixelSize.width() - side) / 2, (pixelSize.height() - side) / 2);
    }
    QPointF at(double x, double y) const { return origin + QPointF(x * unit, y * unit); }
    QRectF box(double x, double y, double w, double h) const { return QRectF(at(x, y), QSizeF(w * unit, h * unit)); }
};

// Bars of a sound wave, tallest in the middle.
QImage drawWaveform(QSize pixelSize, const QColor& color)
{
    SymbolGrid g(pixelSize);
    QPainter painter(&g.image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    static constexpr double heights[] = {4, 8, 12, 14, 10, 6, 9};
    const double width = 1.4;
    const double step = 2.1;
    // Centres the row on x = 8: seven bars have six steps, so left is 8 - 6.3 - 0.7 = 1. The last
    // bar starts at 13.6 and ends at 15, which leaves one unit free on both sides.
    const double left = 8 - (std::size(heights) - 1) * step / 2 - width / 2;
    for (std::size_t i = 0; i < std::size(heights); ++i) {
        const double h = heights[i];
        painter.drawRoundedRect(g.box(left + double(i) * step, 8 - h / 2, width, h), width / 2 * g.unit,
            width / 2 * g.unit);
    }
    return g.image;
}

// A speech bubble with its tail at the lower left; `lines` adds text.
QImage drawBubble(QSize pixelSize, const QColor& color, bool lines)
{
    SymbolGrid g(pixelSize);
    QPainter painter(&g.image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The line scales with the symbol but never gets thinner than one pixel: at 8 pixels, 1.3
    // units would be 0.65.
    const double stroke = std::max(1.0, 1.3 * g.unit);
    QPainterPath bubble;
    bubble.addRoundedRect(g.box(1.5, 2, 13, 9.5), 3.5 * g.unit, 3.5 * g.unit);
    QPainterPath tail;
    tail.moveTo(g.at(3.5, 10.5));
    tail.lineTo(g.at(2.5, 14.5));
    tail.lineTo(g.at(7.5, 10.5));
    tail.closeSubpath();
    painter.setPen(QPen(color, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    // The tail starts at y = 10.5, inside the body that ends at 11.5. Uniting the two removes the
    // edges where they overlap, so the stroke follows one outline.
    painter.drawPath(bubble.united(tail).simplified());
    if (lines) {
        painter.setPen(QPen(color, stroke, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(g.at(4.8, 5.4), g.at(11.2, 5.4));
        painter.drawLine(g.at(4.8, 8.2), g.at(9.2, 8.2));
    }
    return g.image;
}

// A raised open hand, palm forward, filled.
QImage drawRaisedHand(QSize pixelSize, const QColor& color)
{
    SymbolGrid g(pixelSize);
    QPainter painter(&g.image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath hand;
    // Fingers, palm and thumb overlap. With the default odd-even rule, places covered twice would
    // become holes.
    hand.setFillRule(Qt::WindingFill);
    // Four fingers of different lengths, then the palm and the thumb.
    const struct {
        double x, top;
    } fingers[] = {{3.6, 3.2}, {6.0, 1.2}, {8.4, 1.6}, {10.8, 3.6}};
    const double fingerWidth = 2.1;
    // Every finger ends at y = 9, below the palm's top at 6.5, so no gap shows between them. The
    // height is 9 - top, 7.8 units for the second finger.
    for (const auto& f : fingers)
        hand.addRoundedRect(g.box(f.x, f.top, fingerWidth, 9 - f.top), fingerWidth / 2 * g.unit,
            fingerWidth / 2 * g.unit);
    hand.addRoundedRect(g.box(3.6, 6.5, 9.3, 8.5), 3.6 * g.unit, 3.6 * g.unit);
    QPainterPath thumb;
    // Built around (0, 0) so that the rotation below turns the thumb about its own centre.
    thumb.addRoundedRect(QRectF(QPointF(-1.05, -3.2) * g.unit, QSizeF(2.1, 6.4) * g.unit), 1.05 * g.unit,
        1.05 * g.unit);
    QTransform tilt;
    // The transform applies the last call first: the thumb is tilted 35 degrees counter-clockwise,
    // then moved to its place.
    tilt.translate(g.at(3.0, 9.6).x(), g.at(3.0, 9.6).y());
    tilt.rotate(-35);
    hand.addPath(tilt.map(thumb));
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(hand.simplified());
    return g.image;
}

// A chevron pointing up above one pointing down: a menu that opens on either side.
QImage drawUpDownChevrons(QSize pixelSize, const QColor& color)
{
    SymbolGrid g(pixelSize);
    QPainter painter(&g.image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, std::max(1.0, 1.8 * g.unit), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF up[3] = {g.at(4, 6.5), g.at(8, 2.5), g.at(12, 6.5)};
    const QPointF down[3] = {g.at(4, 9.5), g.at(8, 13.5), g.at(12, 9.5)};
    painter.drawPolyline(up, 3);
    painter.drawPolyline(down, 3);
    return g.image;
}

// An upright push pin: its cap, neck and collar, and the needle below;
// outlined or filled.
QImage drawPin(QSize pixelSize, const QColor& color, bool filled)
{
    SymbolGrid g(pixelSize);
    QPainter painter(&g.image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath pin;
    pin.addRoundedRect(g.box(4.5, 1, 7, 2.6), 1.3 * g.unit, 1.3 * g.unit);
    pin.addRect(g.box(5.9, 3.4, 4.2, 5));
    QPainterPath collar;
    collar.moveTo(g.at(5.9, 8.2));
    collar.lineTo(g.at(10.1, 8.2));
    collar.lineTo(g.at(12.5, 10.6));
    collar.lineTo(g.at(3.5, 10.6));
    collar.closeSubpath();
    // The collar starts at 8.2, just inside the neck's end at 8.4, so uniting them leaves no line
    // across the join in the outlined form.
    pin = pin.united(collar).simplified();
    const double stroke = std::max(1.0, 1.2 * g.unit);
    painter.setPen(QPen(color, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(filled ? QBrush(color) : QBrush(Qt::NoBrush));
    painter.drawPath(pin);
    // The needle is a stroke rather than part of the path, so it looks the same whether the pin is
    // filled or not.
    painter.drawLine(g.at(8, 10.6), g.at(8, 15));
    return g.image;
}

} // namespace

const QStringList& names()
{
    static const QStringList list {QStringLiteral("waveform"), QStringLiteral("bubble.left"),
        QStringLiteral("text.bubble"), QStringLiteral("hand.raised.fill"), QStringLiteral("chevron.up.chevron.down"),
        QStringLiteral("pin"), QStringLiteral("pin.fill")};
    return list;
}

std::optional<QImage> draw(const QString& name, QSize pixelSize, const QColor& color)
{
    // True when either side is zero or less; such an image would be null and could not be painted
    // on.
    if (pixelSize.isEmpty())
        return std::nullopt;
    if (name == QLatin1String("waveform"))
        return drawWaveform(pixelSize, color);
    if (name == QLatin1String("bubble.left"))
        return drawBubble(pixelSize, color, false);
    if (name == QLatin1String("text.bubble"))
        return drawBubble(pixelSize, color, true);
    if (name == QLatin1String("hand.raised.fill"))
        return drawRaisedHand(pixelSize, color);
    if (name == QLatin1String("chevron.up.chevron.down"))
        return drawUpDownChevrons(pixelSize, color);
    if (name == QLatin1String("pin") || name == QLatin1String("pin.fill"))
        return drawPin(pixelSize, color, name == QLatin1String("pin.fill"));
    return std::nullopt;
}

} // namespace morvick::DrawnSymbols
