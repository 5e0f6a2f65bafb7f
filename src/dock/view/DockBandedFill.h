#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace morvick {

// Qt's raster engine hands a fill of many spans (one or two for each device
// row it covers, antialiased) to its thread pool and waits for the pool to
// finish; for a thin line that moves with every frame of the magnification
// the hand-off costs more than the fill. This fills `rect` in bands of at
// most `rows` device rows, cut on whole device rows, so every band stays on
// the painting thread and the pixels come out as one fill draws them. A
// painter that scales or rotates fills at once.
void fillInRowBands(QPainter& painter, const QRectF& rect, const QColor& color, int rows = 32);

} // namespace morvick
