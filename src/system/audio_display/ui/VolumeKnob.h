#pragma once

#include <QPointF>

class QPainter;

namespace morvick {

// The round white knob of the volume and brightness sliders, with its soft
// shadow (20 % black, 1.5 points of blur, 1 point below).
void paintVolumeKnob(QPainter& painter, QPointF center, double radius);

} // namespace morvick
