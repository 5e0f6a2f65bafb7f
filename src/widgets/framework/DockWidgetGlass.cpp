/*
 * Paints the rounded background of a widget tile and works out its corner radius. The caller gets
 * the radius first and hands it to `paint`, which leaves the painter's state as it found it.
 */
#include "widgets/framework/DockWidgetGlass.h"

#include "widgets/framework/DockColors.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace morvick {

double DockWidgetGlass::cornerRadius(const QRectF& box, double fixedRadius, double layoutHeight, bool capsule)
{
    if (capsule)
        return std::min(box.width(), box.height()) / 2;
    // The radius shrinks with a box lower than its layout height but never grows: 16 at a layout
    // height of 60 becomes 8 in a box 30 high.
    if (layoutHeight > 0 && box.height() > 0)
        return fixedRadius * std::min(box.height() / layoutHeight, 1.0);
    return fixedRadius;
}

void DockWidgetGlass::paint(QPainter& painter, const QRectF& box, double radius, const Look& look)
{
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, DockColors::widgetTileFill(look.dark, look.reduceTransparency, look.style));
    // A translucent fill gets a thin outline to set it off from what lies behind; an opaque one
    // goes without.
    if (DockColors::isTranslucent(look.style, look.reduceTransparency)) {
        painter.setPen(QPen(look.dark ? QColor(255, 255, 255, 36) : QColor(0, 0, 0, 28), 0.5));
        painter.drawPath(path);
    }
    painter.restore();
}

} // namespace morvick
