#pragma once

#include <QImage>
#include <QRectF>

class QPainter;

namespace morvick {

// The clipboard tile's face: a clipboard with a sheet of paper on a dark
// plate, drawn from simple shapes at any size. Hidden from accessibility.
namespace ClipboardDockIcon {

// The program's gold, the board's colour.
QColor gold();
// Draws the face into `rect`, in a square at its top-leading corner inset
// by 3 points.
void paint(QPainter& painter, const QRectF& rect);
// The face as a picture `side` pixels square.
QImage image(int side);

} // namespace ClipboardDockIcon

} // namespace morvick
