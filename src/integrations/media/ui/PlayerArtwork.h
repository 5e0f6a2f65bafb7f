#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>

class QPainter;

namespace morvick {

// The artwork square of the music tile and the player card: the picture
// filling a rounded square over a faint accent, or a note while there is
// none. A new picture turns the square over: the old one turns edge-on, the
// new one comes in edge-on from the other side.
namespace PlayerArtwork {

inline constexpr double turnAwaySeconds = 0.14;
inline constexpr double swapPauseSeconds = 0.016;
inline constexpr double turnInSeconds = 0.18;
inline constexpr double turnSeconds = turnAwaySeconds + swapPauseSeconds + turnInSeconds;

// What shows `elapsed` seconds into a turn from one picture to the next:
// whether the new one shows yet, and the rotation about the vertical axis
// in degrees (0 faces the viewer).
struct Turn {
    bool showsNew = false;
    double angle = 0;
    bool operator==(const Turn&) const = default;
};
Turn turn(double elapsed);

// Draws the square into `square`, turned by `angle` degrees.
void paint(QPainter& painter, const QRectF& square, const QImage& image, const QColor& accent, double angle,
           double displayScale);

} // namespace PlayerArtwork

// A transport symbol of a tile (play, pause, next …): `side` points square,
// centred in `box`, sharp at the display's scale.
namespace PlayerControl {
void drawSymbol(QPainter& painter, const QString& name, const QRectF& box, double side, const QColor& colour,
                double displayScale);
} // namespace PlayerControl

} // namespace morvick
