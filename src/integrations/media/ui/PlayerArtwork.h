#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>

class QAbstractButton;
class QPainter;

namespace morvick {

namespace DockWidgetView {
struct Face;
}

// The artwork square of the music tile and the player card: the picture
// filling a rounded square over a faint accent, or a note while there is
// none. A new picture turns the square over: the old one turns edge-on, the
// new one comes in edge-on from the other side.
namespace PlayerArtwork {

inline constexpr double turnAwaySeconds = 0.14;
inline constexpr double swapPauseSeconds = 0.016;
inline constexpr double turnInSeconds = 0.18;
inline constexpr double turnSeconds = turnAwaySeconds + swapPauseSeconds + turnInSeconds;
// A square left half-turned straightens over this, easing out.
inline constexpr double straightenSeconds = 0.12;

// What shows `elapsed` seconds into a turn from one picture to the next:
// whether the new one shows yet, and the rotation about the vertical axis
// in degrees (0 faces the viewer).
struct Turn {
    bool showsNew = false;
    double angle = 0;
    bool operator==(const Turn&) const = default;
};
// A turn that starts with the old picture already turned `fromAngle` degrees
// (an earlier turn cut short) takes it on to edge-on from there.
Turn turn(double elapsed, double fromAngle = 0);

// What the square shows: a picture (none: the note) and its rotation.
struct Drawn {
    QImage picture;
    double angle = 0;
};
// `elapsed` seconds into the change from what `from` showed to `picture`:
// the same picture only straightens; nothing shown before shows the new one
// at once; another picture turns away from where it stood and the new one
// comes in.
Drawn changeTo(const Drawn& from, const QImage& picture, double elapsed);

// Draws the square into `square`, turned by `angle` degrees.
void paint(QPainter& painter, const QRectF& square, const QImage& image, const QColor& accent, double angle,
           double displayScale);

} // namespace PlayerArtwork

// A transport symbol of a tile (play, pause, next …): `side` points square,
// centred in `box`, sharp at the display's scale.
namespace PlayerControl {
void drawSymbol(QPainter& painter, const QString& name, const QRectF& box, double side, const QColor& colour,
                double displayScale);
// How far the control in `box` of a tile's face is held down (0…1).
double pressDepth(const QRectF& box, const DockWidgetView::Face& face);
// The same while held `depth` down: it dims to 65 % and, when `shrinks`
// (motion allowed), shrinks to 88 % about its centre.
void drawSymbol(QPainter& painter, const QString& name, const QRectF& box, double side, QColor colour,
                double displayScale, double depth, bool shrinks);
// Gives a card's button the same feedback while it is held, easing in and out
// over 0.13 s where the card allows motion, at once otherwise.
void applyPressFeedback(QAbstractButton* button);

// One symbol giving way to another (play turning to pause): the old one
// shrinks and fades as the new one grows in, easing in and out over 0.15 s.
inline constexpr double replaceSeconds = 0.15;
struct Replace {
    double oldOpacity = 0;
    double oldScale = 1;
    double newOpacity = 1;
    double newScale = 1;
    bool operator==(const Replace&) const = default;
};
Replace replaceAt(double elapsed);
// Draws `from` giving way to `to`, `elapsed` seconds into the change, held
// `depth` down as drawSymbol does.
void drawReplacing(QPainter& painter, const QString& from, const QString& to, double elapsed, const QRectF& box,
                   double side, const QColor& colour, double displayScale, double depth, bool shrinks);
} // namespace PlayerControl

} // namespace morvick
