/*
 * Draws a round white knob over a soft shadow, leaving the painter's state as it was.
 */
#include "system/audio_display/ui/VolumeKnob.h"

#include <QPainter>
#include <QRadialGradient>
#include <algorithm>

namespace morvick {

void paintVolumeKnob(QPainter& painter, QPointF center, double radius)
{
    constexpr double blur = 1.5;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The shadow: the knob's disc at 20 % black, fading out over the blur.
    const QPointF shadowCenter = center + QPointF(0, 1);
    const double outer = radius + blur;
    QRadialGradient shadow(shadowCenter, outer);
    shadow.setColorAt(0, QColor(0, 0, 0, 51));
    // With radius 10, full shade ends at 8.5 / 11.5, about 0.74; for a radius under 1.5 the clamp
    // avoids a negative stop, which Qt rejects.
    shadow.setColorAt(std::max(0.0, (radius - blur) / outer), QColor(0, 0, 0, 51));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    painter.setBrush(shadow);
    painter.drawEllipse(shadowCenter, outer, outer);
    // Painted after the shadow, so the disc covers all but its rim, widest below.
    painter.setBrush(Qt::white);
    painter.drawEllipse(center, radius, radius);
    painter.restore();
}

} // namespace morvick
