#pragma once

#include "integrations/media/PlaybackClock.h"
#include "model/DockPreferences.h"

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

// The same, worked out once per picture: faces are built again on every
// change of their service. Main thread.
std::optional<QColor> cachedTintColor(const QImage& image);

// The fill's colour in `style`: the artwork's tint (white until there is
// one), the dock accent, or white.
QColor styleTint(MusicProgressStyle style, const std::optional<QColor>& artworkTint, const QColor& accent);

// How often the fill moves on: one device pixel of progress, but never more
// often than every 2 s nor less often than every 5 s. None while nothing
// moves (no duration, no width).
std::optional<double> tickInterval(double duration, double widthPoints, double backingScale);

// The corner radius of a tile shorter than its layout height shrinks with it.
double cornerRadius(double radius, double height, double layoutHeight);

// Between ticks the played edge rests; each tick glides it on for 0.8 s and
// a new read of the player (a new clock) for 0.45 s, easing in and out.
inline constexpr double tickGlideSeconds = 0.8;
inline constexpr double readGlideSeconds = 0.45;
// How long the edge glides from the content that showed `earlier` to the one
// showing `clock`; none when it does not move.
std::optional<double> glideSeconds(const std::optional<PlaybackClock>& earlier,
                                   const std::optional<PlaybackClock>& clock);

// The share a fill `width` points wide shows at the timeline entry `at`:
// the clock's, or while a glide plays (`earlier` the clock shown before at
// `earlierAt`, `elapsed` seconds into it) a point on the way there. A move
// of less than half a point is not animated.
struct Glide {
    std::optional<PlaybackClock> earlier;
    QDateTime earlierAt;
    double elapsed = 0;
    // The share drawn as the glide began, where an earlier glide was cut
    // short there: the edge glides on from it.
    std::optional<double> earlierFraction;
};
double shownFraction(const std::optional<PlaybackClock>& clock, const QDateTime& at,
                     const std::optional<Glide>& glide, double width);

// Draws the fill for `fraction` (0…1) of `frame`.
void paint(QPainter& painter, const QRectF& frame, double fraction, const QColor& tint, double radius);

} // namespace PlaybackProgress

} // namespace morvick
