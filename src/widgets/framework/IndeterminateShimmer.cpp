/*
 * Draws one band of a looping sweep as a gradient that is clear at both ends and strongest in the
 * middle. Elapsed time gives the centre, the centre gives the rectangle, and nothing is kept
 * between frames.
 */
#include "widgets/framework/IndeterminateShimmer.h"

#include <QLinearGradient>
#include <QPainter>
#include <cmath>

namespace morvick {

double IndeterminateShimmer::bandCentre(double width, double elapsed) const
{
    if (!animates || !std::isfinite(elapsed))
        return 0.5 * width;
    const double phase = std::fmod(std::max(elapsed, 0.0), sweepDuration) / sweepDuration;
    // At phase 0 the centre is -0.3 of the width and the 0.6 band ends at the left edge; at phase
    // 1 it is 1.3 and the band starts at the right one.
    return -0.3 * width + 1.6 * width * phase;
}

QRectF IndeterminateShimmer::band(const QRectF& bounds, double elapsed) const
{
    const double w = bounds.width();
    if (!(w > 0))
        return {};
    const double bandWidth = bandFraction * w;
    return QRectF(
        bounds.left() + bandCentre(w, elapsed) - bandWidth / 2, bounds.top(), bandWidth, bounds.height());
}

void IndeterminateShimmer::paint(QPainter& painter, const QRectF& bounds, double elapsed) const
{
    const QRectF rect = band(bounds, elapsed);
    if (rect.isEmpty())
        return;
    QLinearGradient gradient(rect.topLeft(), rect.topRight());
    QColor edge = color;
    edge.setAlphaF(0);
    QColor peak = color;
    peak.setAlphaF(float(peakAlpha));
    gradient.setColorAt(0, edge);
    gradient.setColorAt(0.5, peak);
    gradient.setColorAt(1, edge);
    painter.save();
    painter.setClipRect(bounds, Qt::IntersectClip);
    painter.fillRect(rect, gradient);
    painter.restore();
}

} // namespace morvick
