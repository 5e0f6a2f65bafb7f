#pragma once

#include "integrations/media/PlaybackClock.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <optional>

class QPainter;

namespace morvick {

// The played part of a track drawn behind a music tile: a translucent fill
// from the leading edge with a brighter line along its bottom, tinted after
// the artwork, the dock accent or white.
namespace PlaybackProgress {

// The colour an artwork is tinted with: the most telling vivid colour of a
// 32 × 32 rendering, kept within a readable brightness; none for a missing,
// transparent or too scattered picture.
std::optional<QColor> artworkTintColor(const QImage& image);

// How often the fill moves on: one device pixel of progress, but never more
// often than every 2 s nor less often than every 5 s. None while nothing
// moves (no duration, no width).
std::optional<double> tickInterval(double duration, double widthPoints, double backingScale);

// The corner radius of a tile shorter than its layout height shrinks with it.
double cornerRadius(double radius, double height, double layoutHeight);

// Draws the fill for `fraction` (0…1) of `frame`.
void paint(QPainter& painter, const QRectF& frame, double fraction, const QColor& tint, double radius);

} // namespace PlaybackProgress

} // namespace morvick
