#pragma once

#include <QColor>

namespace morvick {

// A colour to draw text and small marks with on the dock's surfaces: as it
// is in a dark appearance; in a light one converted to sRGB and darkened in
// 5 % steps until it reads on white (contrast 4.5 : 1). Alpha is kept.
QColor readableColor(const QColor& color, bool dark);
// The contrast ratio of a colour against white.
double contrastAgainstWhite(const QColor& color);

} // namespace morvick
