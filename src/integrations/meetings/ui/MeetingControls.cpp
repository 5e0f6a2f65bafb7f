/*
 * Draws the microphone button of a call and words the call's duration and its message count. A
 * MeetingService::Call is first reduced to a MeetingMicrophoneLook, and paintMeetingMicrophone
 * turns that look into pixels, so the button, its tooltip and its accessible value follow from the
 * same rules. MeetingMicrophoneButton keeps the current call, and the replaced one while a change
 * fades; setCall starts and stops its two animations, whose ticks request repaints. The painting
 * function takes its whole state as arguments, so it also works without the widget.
 */
#include "integrations/meetings/ui/MeetingControls.h"

#include "platform/DurationFormat.h"
#include "widgets/framework/ui/DockCardControls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEasingCurve>
#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace morvick {

namespace {

// The context and the optional comment are both part of the lookup, so changing either one loses
// an existing translation. Without a translation Qt hands back the source text.
QString controlsText(const char* text, const char* comment = nullptr)
{
    return QCoreApplication::translate("MeetingControls", text, comment);
}

const QColor systemRed(0xff, 0x3b, 0x30);
const QColor systemOrange(0xff, 0x95, 0x00);

} // namespace

// The known state decides symbol and colour; without one the outline follows call.requested and
// stays uncoloured. A pending or failed toggle is laid over that independently.
MeetingMicrophoneLook MeetingMicrophoneLook::of(const MeetingService::Call& call, bool animates)
{
    MeetingMicrophoneLook look;
    // An optional equals a bool only when it holds that value, so an empty one fails both tests
    // and reaches the last branch.
    const std::optional<bool> known = call.knownState();
    if (known == true) {
        look.symbol = QStringLiteral("mic.slash.fill");
        look.red = true;
    } else if (known == false) {
        look.symbol = QStringLiteral("mic.fill");
    } else {
        look.symbol = call.requested == true ? QStringLiteral("mic.slash") : QStringLiteral("mic");
    }
    // A pending toggle shows as the turning ring or as the dimmed button, never as both: animates
    // picks which.
    look.ring = call.pending && animates;
    look.ringRed = call.pending == true;
    look.dimmed = call.pending && !animates;
    look.badge = call.failed;
    const std::optional<bool> shown = call.shownState();
    // The tooltip names what a click would do, so a shown mute reads "Unmute". The accessible
    // value below reports the known state instead and stays empty without one.
    look.help = !shown ? controlsText("Mute or unmute") : *shown ? controlsText("Unmute") : controlsText("Mute");
    if (known)
        look.accessibilityValue = *known ? controlsText("Muted", "Microphone state") : controlsText("On", "Microphone state");
    return look;
}

QString MeetingMicrophoneLook::accessibilityLabel() { return controlsText("Microphone"); }
QString MeetingMicrophoneLook::accessibilityHint() { return controlsText("Mutes or unmutes the call"); }

void paintMeetingMicrophone(QPainter& painter, const QRectF& circle, const MeetingService::Call& call,
    double symbolSize, bool animates, double hover, bool dark, double displayScale, double ringTurn)
{
    const MeetingMicrophoneLook look = MeetingMicrophoneLook::of(call, animates);
    const QColor primary = dark ? QColor(255, 255, 255) : QColor(0x1d, 0x1d, 0x1f);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The inner save ends before the badge is drawn, so dimming a pending call does not fade the
    // failure mark.
    painter.save();
    // Multiplied into the current opacity because callers set that for their cross-fades: halfway
    // through a fade, a dimmed button is drawn at 0.5 * 0.6 = 0.3.
    if (look.dimmed)
        painter.setOpacity(painter.opacity() * 0.6);
    QColor fill = primary;
    // Alpha runs from 0.1 at rest to 0.16 under the pointer. The red fill ignores the hover.
    fill.setAlphaF(float(0.1 + 0.06 * std::clamp(hover, 0.0, 1.0)));
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.red ? systemRed : fill);
    painter.drawEllipse(circle);
    const QColor ink = look.red ? QColor(Qt::white) : primary;
    QRectF symbol(0, 0, symbolSize * 1.2, symbolSize * 1.2);
    symbol.moveCenter(circle.center());
    // The symbol is requested in device pixels and drawn into a logical rectangle: a symbolSize of
    // 15 covers 18 points, which is 36 pixels at a display scale of 2.
    painter.drawImage(symbol, dockCardSymbol(look.symbol, int(std::lround(symbol.width() * displayScale)), ink));
    // The pen is centred on its path, so an outset of 3 - 0.75 puts the arc's outer edge 3 points
    // from the circle and its inner edge 1.5 points.
    if (look.ring) {
        // A 30 % arc just outside the circle, turning.
        const QRectF ring = circle.adjusted(-3 + 0.75, -3 + 0.75, 3 - 0.75, 3 - 0.75);
        QColor colour = look.ringRed ? systemRed : primary;
        if (!look.ringRed)
            colour.setAlphaF(0.55);
        painter.setPen(QPen(colour, 1.5, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        // Qt counts arcs in sixteenths of a degree, counterclockwise from three o'clock, so 90 *
        // 16 starts at the top. A turn of 0.25 moves the start to 2880, nine o'clock; a negative
        // turn runs clockwise.
        const int start = int(std::lround(90 * 16 + ringTurn * 360 * 16));
        painter.drawArc(ring, start, int(0.3 * 360 * 16));
    }
    painter.restore();
    if (look.badge) {
        // The floor of 9 applies to circles narrower than 30. A circle 40 wide gets a badge of 12,
        // which reaches 3.2 past the circle's top and right edges.
        const double side = std::max(0.3 * circle.width(), 9.0);
        QRectF badge(0, 0, side, side);
        badge.moveCenter(QPointF(circle.right() - side / 2 + 0.08 * circle.width(), circle.top() + side / 2 - 0.08 * circle.width()));
        painter.setPen(Qt::NoPen);
        painter.setBrush(systemOrange);
        painter.drawEllipse(badge);
        // A white mark on the orange disc.
        QFont font = painter.font();
        font.setPixelSize(std::max(1, int(std::lround(side * 0.75))));
        font.setWeight(QFont::Bold);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(badge, Qt::AlignCenter, QStringLiteral("!"));
    }
    painter.restore();
}

QString meetingDurationText(const QDateTime& since, const QDateTime& now, const std::optional<QString>& detail,
    const QLocale& locale)
{
    // 59 seconds give 0 and 125 seconds give 2. A start that lies after now gives 0 or less and
    // also reads as just started.
    const qint64 minutes = since.secsTo(now) / 60; // truncated towards zero
    const QString text = minutes <= 0 ? controlsText("Just started", "Meeting duration")
                                      : shortDurationText(minutes, locale);
    if (detail)
        return text + QStringLiteral(" · ") + *detail;
    return text;
}

QDateTime meetingDurationNextChange(const QDateTime& since, const QDateTime& now)
{
    // 125 seconds into a call the next change is at 180, and at exactly 120 it is also 180, so the
    // result is never now itself. A start in the future counts as 0 elapsed, which gives one
    // minute after the start.
    const qint64 elapsed = std::max<qint64>(since.secsTo(now), 0);
    return since.addSecs((elapsed / 60 + 1) * 60);
}

// " 1 " becomes "1 new message", "12" becomes "12 new messages" and a bullet becomes "New
// messages". A blank badge or "0" gives no line.
std::optional<QString> meetingMessagesText(const std::optional<QString>& badge)
{
    if (!badge)
        return std::nullopt;
    QString trimmed = *badge;
    while (!trimmed.isEmpty() && (trimmed.front() == QLatin1Char(' ') || trimmed.front() == QLatin1Char('\t')))
        trimmed.remove(0, 1);
    while (!trimmed.isEmpty() && (trimmed.back() == QLatin1Char(' ') || trimmed.back() == QLatin1Char('\t')))
        trimmed.chop(1);
    if (trimmed.isEmpty() || trimmed == QStringLiteral("0"))
        return std::nullopt;
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+$"));
    bool fits = false;
    const qint64 count = number.match(trimmed).hasMatch() ? trimmed.toLongLong(&fits) : 0;
    const auto text = [](const char* source) {
        return QCoreApplication::translate("MeetingControls", source, "Meeting widget");
    };
    // False both for text that is not a whole number and for digits beyond 64 bits, so either
    // falls back to the line without a count.
    if (!fits)
        return text("New messages");
    if (count == 1)
        return text("1 new message");
    return text("%1 new messages").arg(count);
}

// --- The card's button ---

namespace {

// What assistive tools read of the button: its label and hint, and the
// microphone's known state as its value ("Muted", "On", or nothing).
class MeetingMicrophoneAccessible final : public QAccessibleWidget {
public:
    explicit MeetingMicrophoneAccessible(MeetingMicrophoneButton* button)
        : QAccessibleWidget(button, QAccessible::Button)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        // The cast relies on the factory below, which makes this interface for that one class.
        const auto* button = static_cast<const MeetingMicrophoneButton*>(widget());
        switch (t) {
        case QAccessible::Name:
            return MeetingMicrophoneLook::accessibilityLabel();
        case QAccessible::Description:
            return MeetingMicrophoneLook::accessibilityHint();
        case QAccessible::Value:
            // The value does not depend on animates, so the fixed true changes nothing here.
            return MeetingMicrophoneLook::of(button->call(), true).accessibilityValue;
        case QAccessible::Help:
            return button->toolTip();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        // click() emits the button's usual signals and does not pass through hitButton, which
        // needs a pointer position.
        if (name == pressAction())
            static_cast<MeetingMicrophoneButton*>(widget())->click();
    }
};

QAccessibleInterface* meetingMicrophoneAccessibleFactory(const QString& className, QObject* object)
{
    // The string must match the meta-object's name, namespace included, or the button gets Qt's
    // default interface. Null leaves other objects to the other factories.
    if (className == QLatin1String("morvick::MeetingMicrophoneButton") && object && object->isWidgetType())
        return new MeetingMicrophoneAccessible(static_cast<MeetingMicrophoneButton*>(object));
    return nullptr;
}

} // namespace

MeetingMicrophoneButton::MeetingMicrophoneButton(double size, double symbolSize, QWidget* parent)
    : QAbstractButton(parent)
    , m_size(size)
    , m_symbolSize(symbolSize)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    // A function-local static is initialised once per process, so the first button installs the
    // factory and later ones do not repeat it.
    static const bool accessible = [] {
        QAccessible::installFactory(&meetingMicrophoneAccessibleFactory);
        return true;
    }();
    Q_UNUSED(accessible);
    setAccessibleName(MeetingMicrophoneLook::accessibilityLabel());
    setAccessibleDescription(MeetingMicrophoneLook::accessibilityHint());
    // The ring turns once in 0.9 s; 30 frames a second are plenty for a thin arc.
    m_ring = new QVariantAnimation(this);
    m_ring->setStartValue(0.0);
    m_ring->setEndValue(1.0);
    m_ring->setDuration(900);
    m_ring->setLoopCount(-1);
    connect(m_ring, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        // Qt's animation clock ticks about twice as often; only a new frame repaints.
        const int frame = int(value.toDouble() * ringFramesPerTurn) % ringFramesPerTurn;
        // A value of 0.5 gives frame 13; the end value 1.0 gives 27, which the modulo folds back
        // to 0.
        if (frame != m_ringFrame) {
            m_ringFrame = frame;
            update();
        }
    });
    // A new look replaces the old one with a short cross-fade.
    m_change = new QVariantAnimation(this);
    m_change->setStartValue(0.0);
    m_change->setEndValue(1.0);
    m_change->setDuration(lookChangeMilliseconds);
    m_change->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_change, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_changeProgress = value.toDouble();
        update();
    });
    // Stopping the animation early does not emit finished, so setCall sets the progress itself
    // when it cuts a fade short.
    connect(m_change, &QVariantAnimation::finished, this, [this] {
        m_changeProgress = 1;
        update();
    });
    setFixedSize(sizeHint());
    // Comes last because setCall uses both animations. It also gives the new button its first
    // tooltip.
    setCall({}, true);
}

QSize MeetingMicrophoneButton::sizeHint() const
{
    // Room for the ring (3 points outside the circle) and the badge.
    const int side = int(std::ceil(m_size + 8));
    // Eight extra points leave 4 on each side.
    return {side, side};
}

void MeetingMicrophoneButton::setCall(const MeetingService::Call& call, bool animates)
{
    const MeetingMicrophoneLook before = MeetingMicrophoneLook::of(m_call, m_animates);
    const MeetingMicrophoneLook look = MeetingMicrophoneLook::of(call, animates);
    // The ring's colour and the tooltip are left out, so a change in those alone shows at once,
    // without a fade.
    const bool looksNew = before.symbol != look.symbol || before.red != look.red || before.ring != look.ring
        || before.dimmed != look.dimmed || before.badge != look.badge;
    if (looksNew && animates && isVisible()) {
        // Must be saved before m_call is overwritten below. A change during a fade drops the
        // oldest look and fades from the latest one; the stop is needed because start() does
        // nothing on a running animation.
        m_previousCall = m_call;
        m_previousAnimates = m_animates;
        m_changeProgress = 0;
        m_change->stop();
        m_change->start();
    } else if (looksNew) {
        // A hidden or unanimated button jumps to its new look. A call that looks the same enters
        // neither branch, so a running fade finishes undisturbed.
        m_change->stop();
        m_changeProgress = 1;
    }
    m_animates = animates;
    m_call = call;
    setToolTip(look.help);
    // A running ring is left alone, so repeated updates of a pending call do not throw it back to
    // its start.
    if (look.ring && m_ring->state() != QAbstractAnimation::Running)
        m_ring->start();
    else if (!look.ring)
        m_ring->stop();
    update();
}

bool MeetingMicrophoneButton::ringTurning() const { return m_ring->state() == QAbstractAnimation::Running; }

bool MeetingMicrophoneButton::lookChanging() const { return m_change->state() == QAbstractAnimation::Running; }

bool MeetingMicrophoneButton::hitButton(const QPoint& pos) const
{
    // The circle alone takes clicks; the ring's band outside it does not.
    const QPointF centre = QRectF(rect()).center();
    // Uses the same centre as paintEvent. QRectF puts the middle of 48 at 24, where QRect would
    // round to 23.
    return std::hypot(pos.x() - centre.x(), pos.y() - centre.y()) <= m_size / 2;
}

void MeetingMicrophoneButton::enterEvent(QEnterEvent* event)
{
    if (!m_hovering) {
        m_hovering = true;
        update();
    }
    QAbstractButton::enterEvent(event);
}

void MeetingMicrophoneButton::leaveEvent(QEvent* event)
{
    if (m_hovering) {
        m_hovering = false;
        update();
    }
    QAbstractButton::leaveEvent(event);
}

void MeetingMicrophoneButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRectF circle(0, 0, m_size, m_size);
    circle.moveCenter(QRectF(rect()).center());
    const bool dark = palette().color(QPalette::Window).lightnessF() < 0.5;
    // Negative for a clockwise turn: frame 9 of 27 is a third of the way round.
    const double turn = -double(m_ringFrame) / ringFramesPerTurn;
    // The old look goes underneath. At a progress of 0.25 it has opacity 0.75 and the new one
    // 0.25, and both get the same turn, so a ring present in both does not jump.
    if (m_changeProgress < 1) {
        painter.setOpacity(1 - m_changeProgress);
        paintMeetingMicrophone(painter, circle, m_previousCall, m_symbolSize, m_previousAnimates, m_hovering, dark,
            devicePixelRatioF(), turn);
        painter.setOpacity(m_changeProgress);
    }
    paintMeetingMicrophone(painter, circle, m_call, m_symbolSize, m_animates, m_hovering, dark, devicePixelRatioF(), turn);
}

} // namespace morvick
