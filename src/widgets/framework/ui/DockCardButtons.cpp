/*
 * Paints the on/off switch of a card row and gives a push button its filled look, both in the
 * colours of the card the widget sits in. The switch asks for those colours at each paint, so a
 * repaint is enough to show a new accent. The button gets them once, written into its style sheet.
 * The track constants feed both the size hint and the painting.
 */
#include "widgets/framework/ui/DockCardButtons.h"

#include "widgets/framework/ui/DockCardAnchor.h"

#include <QPainter>
#include <QPushButton>

namespace morvick {

namespace {
// The small switch of a form row: a track of 26 × 15 points.
constexpr int switchTrackWidth = 26;
constexpr int switchTrackHeight = 15;
constexpr int switchFocusRoom = 2; // around the track, for the focus ring
} // namespace

DockCardSwitch::DockCardSwitch(QWidget* parent) : QCheckBox(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

QSize DockCardSwitch::sizeHint() const
{
    // 30 × 19 in all: the 26 × 15 track with 2 on each side.
    return {switchTrackWidth + 2 * switchFocusRoom, switchTrackHeight + 2 * switchFocusRoom};
}

bool DockCardSwitch::hitButton(const QPoint& pos) const
{
    // The whole widget toggles, the room around the track included.
    return rect().contains(pos);
}

void DockCardSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const DockCardEnvironment environment = DockCardEnvironment::of(this);
    QRectF track(0, 0, switchTrackWidth, switchTrackHeight);
    track.moveCenter(QRectF(rect()).center());
    const double radius = track.height() / 2;
    if (!isEnabled())
        painter.setOpacity(0.45);

    QColor off = environment.primary();
    off.setAlphaF(0.18f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? environment.accent : off);
    painter.drawRoundedRect(track, radius, radius);
    if (isDown()) {
        // Pressed: the track darkens a little.
        painter.setBrush(QColor(0, 0, 0, 30));
        painter.drawRoundedRect(track, radius, radius);
    }

    // The knob is 15 - 3 = 12 across and its centre lies 1.5 + 6 = 7.5 from the track's end. That
    // equals the track's radius, so it sits evenly in the rounded end.
    const double inset = 1.5;
    const double side = track.height() - 2 * inset;
    QRectF knob(0, 0, side, side);
    knob.moveCenter({isChecked() ? track.right() - inset - side / 2 : track.left() + inset + side / 2,
        track.center().y()});
    painter.setBrush(QColor(0, 0, 0, 40)); // its shadow
    painter.drawEllipse(knob.translated(0, 0.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(knob);

    if (hasFocus()) {
        QColor ring = environment.accent;
        ring.setAlphaF(0.5f);
        painter.setPen(QPen(ring, 2));
        painter.setBrush(Qt::NoBrush);
        // A pen of 2 centred 1 outside the track reaches from 0 to 2 beyond it, which just fills
        // the focus room.
        painter.drawRoundedRect(track.adjusted(-1, -1, 1, 1), radius + 1, radius + 1);
    }
}

void dockCardMakeProminent(QPushButton* button)
{
    // Read once: the button must already sit in its card, and a later accent needs another call.
    // The default accent, C2964A, weighs about 0.603 against the limit of 0.6, so it gets black
    // text.
    const QColor accent = DockCardEnvironment::of(button).accent;
    // Black text where white would be hard to read on a light accent.
    const bool light = 0.2126 * accent.redF() + 0.7152 * accent.greenF() + 0.0722 * accent.blueF() > 0.6;
    const QColor pressed = accent.darker(115);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 6px;"
                                         " padding: 4px 12px; }"
                                         " QPushButton:pressed { background: %3; }"
                                         " QPushButton:disabled { background: %4; }")
                              .arg(accent.name(), light ? QStringLiteral("black") : QStringLiteral("white"),
                                  pressed.name(), accent.lighter(140).name()));
    button->setProperty("prominent", true);
}

} // namespace morvick
