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
// by `inset` (3 points of the painter's).
void paint(QPainter& painter, const QRectF& rect, double inset = 3);
// The face as a picture `side` pixels square (inset by 3 of 60).
QImage image(int side);
// The face as a tile drawn `pixels` device pixels square shows it, at
// `displayScale` pixels a point, inset by `inset` points whatever its size
// (a magnified tile keeps the same margin).
QImage face(int pixels, double displayScale, double inset);

} // namespace ClipboardDockIcon

} // namespace morvick
