#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace morvick {

// A soft band of light sweeping across its bounds forever: progress without a
// fraction. The band is 0.6 of the width and travels from fully off the left
// edge to fully off the right one in 2 seconds. Painted; whoever shows it
// repaints it on its frame clock while `animates`.
struct IndeterminateShimmer {
    static constexpr double bandFraction = 0.6;
    static constexpr double sweepDuration = 2.0;
    static constexpr double peakAlpha = 0.24;

    QColor color = Qt::white;
    bool animates = true;

    // The band's centre along the width `width` at `elapsed` seconds since the
    // sweep (re)started; the middle while not animating.
    double bandCentre(double width, double elapsed) const;
    // The band's rectangle inside `bounds`; empty for a bounds without width.
    QRectF band(const QRectF& bounds, double elapsed) const;
    void paint(QPainter& painter, const QRectF& bounds, double elapsed) const;
};

} // namespace morvick
