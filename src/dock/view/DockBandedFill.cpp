/*
 * Fills a rectangle in horizontal strips counted in device rows, or in one call when the painter
 * does more than translate.
 */
#include "dock/view/DockBandedFill.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace morvick {

void fillInRowBands(QPainter& painter, const QRectF& rect, const QColor& color, int rows)
{
    const double scale = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    const QTransform& world = painter.worldTransform();
    const double top = (rect.top() + world.dy()) * scale;
    const double bottom = (rect.bottom() + world.dy()) * scale;
    if (world.type() > QTransform::TxTranslate || rows < 1 || bottom - top <= rows) {
        painter.fillRect(rect, color);
        return;
    }
    for (double y = top; y < bottom;) {
        // From a fractional top of 10.4 with 32 rows the first band ends at 42, so later cuts fall
        // on whole rows.
        const double next = std::min(bottom, std::floor(y) + rows);
        painter.fillRect(QRectF(rect.left(), y / scale - world.dy(), rect.width(), (next - y) / scale), color);
        y = next;
    }
}

} // namespace morvick
