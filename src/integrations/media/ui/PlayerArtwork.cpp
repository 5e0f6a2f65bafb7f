/*
 * Draws the artwork square and the transport symbols of a player, and works out from elapsed
 * seconds how far their animations have got. turn, changeTo and replaceAt keep no state: the
 * caller holds the starting point, passes the time and draws with the result. The pressed and
 * replacing forms of a symbol adjust size and opacity and end in the plain drawSymbol.
 * applyPressFeedback instead works on a live button, through an effect and an animation that the
 * button owns.
 */
#include "integrations/media/ui/PlayerArtwork.h"

#include "widgets/framework/ui/DockCardAnchor.h"
#include "widgets/framework/ui/DockCardControls.h"
#include "widgets/framework/ui/DockWidgetView.h"

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QVariantAnimation>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace morvick::PlayerArtwork {

Turn turn(double elapsed, double fromAngle)
{
    // A time that is not finite counts as finished, so the square cannot get stuck half-turned.
    if (!std::isfinite(elapsed) || elapsed >= turnSeconds)
        return {true, 0};
    if (elapsed < turnAwaySeconds) {
        const double t = std::max(elapsed, 0.0) / turnAwaySeconds;
        // Speeds up towards edge-on: from 0 degrees, half the time reaches 22.5. A start of -40
        // passes through 0 on its way to 90.
        return {false, fromAngle + (90 - fromAngle) * t * t};
    }
    // At -90 paint draws nothing, so the swap happens while the square is invisible.
    if (elapsed < turnAwaySeconds + swapPauseSeconds)
        return {true, -90};
    const double t = (elapsed - turnAwaySeconds - swapPauseSeconds) / turnInSeconds;
    // Slows down towards the viewer: halfway through, eased is 0.75 and the angle -22.5.
    const double eased = 1 - (1 - t) * (1 - t);
    return {true, -90 * (1 - eased)};
}

Drawn changeTo(const Drawn& from, const QImage& picture, double elapsed)
{
    // The key identifies image data, not its look: equal pixels loaded twice count as a new
    // picture and turn. Two null images share a key, so the note merely straightens.
    if (from.picture.cacheKey() == picture.cacheKey()) {
        if (!std::isfinite(elapsed) || elapsed >= straightenSeconds)
            return {picture, 0};
        const double t = std::max(elapsed, 0.0) / straightenSeconds;
        // A square left at 40 degrees stands at 10 after half of straightenSeconds.
        return {picture, from.angle * (1 - t) * (1 - t)};
    }
    if (from.picture.isNull())
        return {picture, 0};
    const Turn step = turn(elapsed, from.angle);
    return {step.showsNew ? picture : from.picture, step.angle};
}

void paint(QPainter& painter, const QRectF& square, const QImage& image, const QColor& accent, double angle,
           double displayScale)
{
    // Edge-on is a line: the turn narrows the square about its middle.
    const double narrowing = std::abs(std::cos(angle * std::numbers::pi / 180));
    // The cosine loses the sign of the angle, so 60 and -60 both draw at half width. Near 90 the
    // scale would collapse to almost nothing, so drawing stops there.
    if (square.isEmpty() || narrowing < 0.01)
        return;
    painter.save();
    // Moving the centre to the origin first makes the scaling act about the middle; otherwise the
    // square would slide sideways as it narrows.
    painter.translate(square.center());
    painter.scale(narrowing, 1);
    painter.translate(-square.center());
    const double radius = 0.18 * square.width();
    QPainterPath shape;
    shape.addRoundedRect(square, radius, radius);
    QColor back = accent;
    back.setAlphaF(0.13f);
    painter.fillPath(shape, back);
    // The enlarged picture overhangs the square: a 200 × 100 one in a 50-point square is drawn 100
    // × 50, and the clip cuts 25 points off each side.
    painter.setClipPath(shape, Qt::IntersectClip);
    if (!image.isNull()) {
        // Fill the square, keeping the picture's proportions.
        const QSizeF size = QSizeF(image.size()).scaled(square.size(), Qt::KeepAspectRatioByExpanding);
        QRectF target(QPointF(), size);
        target.moveCenter(square.center());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, image);
    } else {
        const double side = 0.36 * square.width();
        QRectF note(0, 0, side, side);
        note.moveCenter(square.center());
        painter.drawImage(note, dockCardSymbol(QStringLiteral("music.note"), int(std::lround(side * displayScale)), accent));
    }
    painter.restore();
}

} // namespace morvick::PlayerArtwork

namespace morvick::PlayerControl {

void drawSymbol(QPainter& painter, const QString& name, const QRectF& box, double side, const QColor& colour,
                double displayScale)
{
    if (side <= 0 || box.isEmpty())
        return;
    QRectF square(0, 0, side, side);
    square.moveCenter(box.center());
    // The symbol is requested in device pixels and drawn into a box in points, so a 20-point side
    // at scale 2 uses a 40-pixel image.
    painter.drawImage(square, dockCardSymbol(name, int(std::lround(side * displayScale)), colour));
}

double pressDepth(const QRectF& box, const DockWidgetView::Face& face)
{
    // The face carries one press for all its controls; a control whose box does not contain it
    // reads 0.
    return face.pressedControl && box.contains(*face.pressedControl) ? std::clamp(face.pressDepth, 0.0, 1.0) : 0.0;
}

void drawSymbol(QPainter& painter, const QString& name, const QRectF& box, double side, QColor colour,
                double displayScale, double depth, bool shrinks)
{
    // Multiplies the alpha already there, so a symbol that is dimmed or fading keeps that and dims
    // further.
    colour.setAlphaF(float(colour.alphaF() * (1 - 0.35 * depth)));
    drawSymbol(painter, name, box, shrinks ? side * (1 - 0.12 * depth) : side, colour, displayScale);
}

Replace replaceAt(double elapsed)
{
    if (!std::isfinite(elapsed) || elapsed >= replaceSeconds)
        return {};
    const double t = std::max(elapsed, 0.0) / replaceSeconds;
    // Ease in and out.
    const double eased = t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    // Halfway through, both symbols stand at opacity 0.5 and scale 0.8, so the change has no
    // visible jump.
    return {1 - eased, 1 - 0.4 * eased, eased, 0.6 + 0.4 * eased};
}

void drawReplacing(QPainter& painter, const QString& from, const QString& to, double elapsed, const QRectF& box,
                   double side, const QColor& colour, double displayScale, double depth, bool shrinks)
{
    const Replace step = replaceAt(elapsed);
    const auto draw = [&](const QString& name, double opacity, double scale) {
        if (opacity <= 0)
            return;
        QColor faded = colour;
        faded.setAlphaF(float(colour.alphaF() * opacity));
        drawSymbol(painter, name, box, side * scale, faded, displayScale, depth, shrinks);
    };
    draw(from, step.oldOpacity, step.oldScale);
    draw(to, step.newOpacity, step.newScale);
}

// Call this once per button, after its icon size is set: the resting size is captured here, and a
// second call would connect a second set of handlers. Any graphics effect already on the button is
// replaced.
void applyPressFeedback(QAbstractButton* button)
{
    auto* opacity = new QGraphicsOpacityEffect(button);
    opacity->setOpacity(1);
    button->setGraphicsEffect(opacity);
    auto* depth = new QVariantAnimation(button);
    depth->setDuration(130);
    depth->setEasingCurve(QEasingCurve::OutQuad);
    const QSize restingIcon = button->iconSize();
    // The symbol shrinks inside the button, which keeps its place.
    button->setMinimumSize(button->sizeHint());
    const auto show = [button, opacity, restingIcon](double d, bool motion) {
        opacity->setOpacity(1 - 0.35 * d);
        const double scale = motion ? 1 - 0.12 * d : 1;
        button->setIconSize(QSize(int(std::lround(restingIcon.width() * scale)),
                                  int(std::lround(restingIcon.height() * scale))));
    };
    QObject::connect(depth, &QVariantAnimation::valueChanged, button,
                     [show](const QVariant& value) { show(value.toDouble(), true); });
    // Asked at each press and release, so a change in whether motion is allowed takes effect
    // without setting the button up again.
    const auto aim = [button, depth, show](double target) {
        const DockCardWindow* window = DockCardWindow::of(button);
        const bool motion = window && window->anchor() && window->anchor()->animationsAllowed();
        // Stopped before either path, or a running animation would overwrite the value set at
        // once.
        depth->stop();
        if (!motion)
            return show(target, false);
        // Starts from where the last run stood, so a quick release turns back from a half-pressed
        // state. Before the first run there is no current value, and the opposite end serves.
        depth->setStartValue(depth->currentValue().isValid() ? depth->currentValue().toDouble() : 1 - target);
        depth->setEndValue(target);
        depth->start();
    };
    QObject::connect(button, &QAbstractButton::pressed, button, [aim] { aim(1); });
    QObject::connect(button, &QAbstractButton::released, button, [aim] { aim(0); });
}

} // namespace morvick::PlayerControl
