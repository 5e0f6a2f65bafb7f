/*
 * Draws and animates a small floating panel that shows either a level with a slider or a notice
 * about a device or similar event. The owner calls showLevel() and then setLevel(), or
 * showNotice(), and uses place(), present() and dismiss() for the frame and visibility. These
 * calls set the target state and start animations, whose steps write the shown values and ask for
 * a repaint, and paintEvent() draws from those. Pointer and accessibility input does not change
 * the level here: it goes out through levelChanged, and the owner is expected to answer with
 * setLevel().
 */
#include "system/audio_display/ui/StatusHUDWindow.h"

#include "platform/Images.h"
#include "platform/PanelWindows.h"
#include "platform/WindowTranslucency.h"
#include "system/audio_display/DeviceNames.h"
#include "system/audio_display/HUDLevel.h"
#include "system/audio_display/ui/VolumeKnob.h"
#include "widgets/framework/DockColors.h"
#include "widgets/framework/DockTileAnimations.h"
#include "widgets/framework/DockWidgetGlass.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEasingCurve>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace morvick {

namespace {

// Used for both the blurred region and the painted glass, so that their corners match.
constexpr double hudCornerRadius = 16;

const Images& hudImages()
{
    // Built at first use and shared by every painting method here.
    static const Images images;
    return images;
}

bool hudDarkScheme()
{
    // Lightness runs from 0 to 255, so a window colour in the darker half counts as dark.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

QColor hudWithAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

// The dock's spring (0.5 s, bounce 0.1) as an easing curve over the time it
// takes to settle.
qreal hudSpringProgress(qreal progress)
{
    // The end is fixed at exactly 1, so an animation lands on its end value whatever the spring
    // gives at that moment.
    if (progress >= 1)
        return 1;
    return DockTileAnimations::dockSpring(progress * DockTileAnimations::dockSpringSettlingDuration());
}

QEasingCurve hudSpring()
{
    QEasingCurve curve;
    curve.setCustomType(&hudSpringProgress);
    return curve;
}

// Must match the time that hudSpringProgress stretches its progress over, or the spring would run
// too fast or too slow.
int hudSpringMilliseconds() { return int(std::lround(DockTileAnimations::dockSpringSettlingDuration() * 1000)); }

// The presence animation's timing: in quickly and settling, out gathering speed.
QEasingCurve hudPresenceCurve(bool showing)
{
    // A spline curve has to end at (1, 1), so both segments close there.
    QEasingCurve curve(QEasingCurve::BezierSpline);
    if (showing)
        curve.addCubicBezierSegment(QPointF(0.2, 0.9), QPointF(0.25, 1.0), QPointF(1, 1));
    else
        curve.addCubicBezierSegment(QPointF(0.4, 0.0), QPointF(0.7, 0.2), QPointF(1, 1));
    return curve;
}

// The level view as assistive technology sees it: a slider from 0 to 100
// that steps by 5 and hands every step to the HUD's owner.
class HUDSliderAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit HUDSliderAccessible(StatusHUDWindow* window) : QAccessibleWidget(window, QAccessible::Slider) {}

    // The cast holds because hudAccessibleFactory creates this object for a StatusHUDWindow and
    // nothing else.
    StatusHUDWindow* hud() const { return static_cast<StatusHUDWindow*>(widget()); }
    QAccessible::Role role() const override
    {
        // The role follows the current view: a notice has nothing to adjust, so it reads as plain
        // text.
        return hud()->showsLevel() ? QAccessible::Slider : QAccessible::StaticText;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The value interface is withheld during a notice, so assistive technology does not offer
        // a slider that is not there.
        if (!hud()->showsLevel())
            return QAccessibleWidget::interface_cast(type);
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // A level that has not been set yet is below 0 and reads as 0.
    QVariant currentValue() const override { return int(std::round(std::max(hud()->shownLevel(), 0.0) * 100)); }
    void setCurrentValue(const QVariant& value) override
    {
        // Turns 0 to 100 into 0 to 1, so 150 becomes 1.0. The window's own level stays as it is
        // until the owner sets it.
        if (hud()->levelChanged)
            hud()->levelChanged(std::clamp(value.toDouble() / 100, 0.0, 1.0));
    }
    QVariant maximumValue() const override { return 100; }
    QVariant minimumValue() const override { return 0; }
    // Matches the 0.05 that stepLevel moves by.
    QVariant minimumStepSize() const override { return 5; }

    QStringList actionNames() const override
    {
        if (!hud()->showsLevel())
            return QAccessibleWidget::actionNames();
        return {increaseAction(), decreaseAction()};
    }
    void doAction(const QString& name) override
    {
        if (hud()->showsLevel() && name == increaseAction())
            hud()->stepLevel(true);
        else if (hud()->showsLevel() && name == decreaseAction())
            hud()->stepLevel(false);
        else
            QAccessibleWidget::doAction(name);
    }
};

QAccessibleInterface* hudAccessibleFactory(const QString& className, QObject* object)
{
    // A null answer for other classes lets Qt go on to its other factories.
    if (className == QLatin1StringView("morvick::StatusHUDWindow"))
        if (auto* window = qobject_cast<StatusHUDWindow*>(object))
            return new HUDSliderAccessible(window);
    return nullptr;
}

} // namespace

StatusHUDWindow::StatusHUDWindow(PanelWindows* panelWindows)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
                           | Qt::NoDropShadowWindowHint),
      m_panelWindows(panelWindows)
{
    // Before anything asks for this window's accessible face, which is kept.
    static const bool accessibleInstalled = [] {
        // The static initialiser installs the factory once, however many windows are made.
        QAccessible::installFactory(&hudAccessibleFactory);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    setAttribute(Qt::WA_TranslucentBackground);
    // Together with the flag that refuses focus, this keeps the panel from taking the keyboard
    // from the active window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(QCoreApplication::translate("StatusHUD", "Status"));
    setAccessibleName(QCoreApplication::translate("StatusHUD", "Volume"));
    resize(300, 52);
    // The native window exists from here on, so the window manager learns
    // what it is before it is first shown; what lies behind the glass is
    // blurred where something composites.
    winId();
    // The region and the fill are given as functions, so each call reads the current size, colour
    // scheme and surface.
    WindowTranslucency::shared().watch(
        this, {}, [this] { return WindowTranslucency::roundedRegion(QRectF(rect()), hudCornerRadius); },
        [this] { return DockColors::widgetTileFill(hudDarkScheme(), m_reduceTransparency, m_surface); });
    if (m_panelWindows)
        m_panelWindows->makeFloatingWindow(windowHandle(), PanelWindows::FloatingRole::notification);
    // A recreated native window has lost its role, so it is given again. The signal speaks for any
    // watched window, hence the test for this one.
    connect(&WindowTranslucency::shared(), &WindowTranslucency::windowRecreated, this, [this](QWidget* remade) {
        if (remade == this && m_panelWindows)
            m_panelWindows->makeFloatingWindow(windowHandle(), PanelWindows::FloatingRole::notification);
    });

    m_fillAnimation = new QVariantAnimation(this);
    m_fillAnimation->setDuration(hudSpringMilliseconds());
    m_fillAnimation->setEasingCurve(hudSpring());
    // m_shownFill is what is drawn, while m_level already holds the target.
    connect(m_fillAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_shownFill = value.toDouble();
        update();
    });
    // A run from 0 to 1 that repaints the panel as `progress` follows it.
    const auto progressAnimation = [this](double& progress) {
        auto* animation = new QVariantAnimation(this);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        // The connection keeps a reference to the variable, so it has to be a member of this
        // window. The animation is the window's child and does not outlive it.
        connect(animation, &QVariantAnimation::valueChanged, this, [this, &progress](const QVariant& value) {
            progress = value.toDouble();
            update();
        });
        return animation;
    };
    m_rollAnimation = progressAnimation(m_roll);
    m_rollAnimation->setDuration(hudSpringMilliseconds());
    m_rollAnimation->setEasingCurve(hudSpring());
    // Duration and curve are left to present() and dismiss(), which differ in both.
    m_fade = new QVariantAnimation(this);
    connect(m_fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setPresence(value.toDouble()); });
    // setSymbol() chooses the duration and curve to suit the transition.
    m_symbolAnimation = progressAnimation(m_symbolProgress);
    // The frame glides to a new size or place in 0.28 s, settling.
    m_frameAnimation = new QVariantAnimation(this);
    m_frameAnimation->setDuration(280);
    m_frameAnimation->setEasingCurve(hudPresenceCurve(true));
    connect(m_frameAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setGeometry(value.toRect()); });
    m_fillFade = new QVariantAnimation(this);
    m_fillFade->setEasingCurve(hudSpring());
    connect(m_fillFade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        // The spring can run past its target, but an opacity may not leave the range 0 to 1.
        m_fillOpacity = std::clamp(value.toDouble(), 0.0, 1.0);
        update();
    });
    // A new notice, or the other view, comes in on the dock's spring.
    m_contentAnimation = progressAnimation(m_contentProgress);
    m_contentAnimation->setDuration(hudSpringMilliseconds());
    m_contentAnimation->setEasingCurve(hudSpring());
    m_knobFade = new QVariantAnimation(this);
    connect(m_knobFade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_knobOpacity = value.toDouble();
        update();
    });
}

StatusHUDWindow::~StatusHUDWindow() = default;

// Chooses the kind, the output and the colour of the level view. It has to come before setLevel(),
// which picks symbols and bands by m_kind.
void StatusHUDWindow::showLevel(DockHUDEvent::Level kind, const std::optional<DockHUDEvent>& output,
                                const QColor& accent, bool animated)
{
    // Called before m_showsLevel changes, because changeContent() records the old view from the
    // members.
    if (!m_showsLevel)
        changeContent(animated);
    m_showsLevel = true;
    // Kept for setHovered(), which has no such argument of its own.
    m_animated = animated;
    if (kind != m_kind) {
        m_kind = kind;
        m_speakerBand = -1; // the new kind's symbol comes at once
    }
    // Named for its kind again, also after a notice named it for itself.
    setAccessibleName(kind == DockHUDEvent::Level::brightness ? QCoreApplication::translate("StatusHUD", "Brightness")
                                                               : QCoreApplication::translate("StatusHUD", "Volume"));
    m_accent = accent;
    if (!m_configured || output != m_output) {
        m_configured = true;
        // An event of any other kind counts as no output, and the view then has no name row.
        m_output = output && output->kind == DockHUDEvent::Kind::device ? output : std::nullopt;
    }
    update();
}

// Takes a level from 0 to 1 and sets off whatever changes with it: the symbol, the fill and its
// opacity, and the rolling digits.
void StatusHUDWindow::setLevel(bool muted, double level, bool animated)
{
    // A negative level or NaN fails the comparison and becomes 0, and anything over 1 becomes 1.
    const double clamped = level >= 0 ? std::min(level, 1.0) : 0.0;
    // Brightness has no muted state, so the flag is ignored for it.
    m_muted = m_kind == DockHUDEvent::Level::volume && muted;
    m_speakerSymbol = m_kind == DockHUDEvent::Level::brightness
        ? (clamped < 0.5 ? QStringLiteral("sun.min.fill") : QStringLiteral("sun.max.fill"))
        : HUDLevel::speakerSymbol(m_muted, clamped);
    // The symbol changes with its band: waves cross-fade, going silent (or
    // coming back) replaces it; the first level of a kind shows at once.
    const bool first = m_speakerBand < 0;
    if (m_kind == DockHUDEvent::Level::brightness) {
        // Splits at the same 0.5 as the symbol chosen above: 0.49 is band 0 and 0.5 is band 1. The
        // symbol is left alone while the level stays within its band.
        const double band = clamped < 0.5 ? 0 : 1;
        if (band != m_speakerBand) {
            setSymbol(m_speakerSymbol, animated && !first ? SymbolTransition::replaceDown : SymbolTransition::none);
            m_speakerBand = band;
            m_speakerMuted = false;
        }
    } else {
        const double band = HUDLevel::speakerBand(m_muted, clamped);
        if (band != m_speakerBand || m_muted != m_speakerMuted) {
            // Muted and band 0 both count as silent. Going from muted to an audible band replaces
            // the symbol, while a change from one audible band to another fades.
            const bool silent = m_muted || band == 0;
            const bool wasSilent = m_speakerMuted || m_speakerBand == 0;
            const SymbolTransition transition = !animated || first ? SymbolTransition::none
                : silent != wasSilent                               ? SymbolTransition::replaceUp
                                                                    : SymbolTransition::fade;
            setSymbol(HUDLevel::speakerImage(m_muted, clamped), transition);
            m_speakerBand = band;
            m_speakerMuted = m_muted;
        }
    }
    // Muting empties the track, but the percentage text below is still made from the unmuted
    // level.
    const double target = m_muted ? 0.0 : clamped;
    const double previous = m_level;
    m_level = target;
    // A previous level below 0 means none has been shown yet, so the first one appears without a
    // run.
    const bool moves = animated && previous >= 0;
    if (moves) {
        m_fillAnimation->stop();
        // Starts from what is on screen, so a change in the middle of a run carries on without a
        // jump.
        m_fillAnimation->setStartValue(m_shownFill < 0 ? previous : m_shownFill);
        m_fillAnimation->setEndValue(target);
        m_fillAnimation->start();
    } else {
        m_fillAnimation->stop();
        m_shownFill = target;
    }
    // An empty track fades its fill away rather than drop it.
    fadeTo(m_fillFade, m_fillOpacity, target > 0 ? 1.0 : 0.0, hudSpringMilliseconds(), moves);
    const QString text = levelPercentText(clamped);
    if (text != m_percentText) {
        const bool roll = animated && !m_percentText.isEmpty() && !m_muted;
        // The old text without its last character is read as a number: "40%" gives 40, so a new
        // level of 0.45 rolls with direction 1 and 0.35 with -1. An empty text counts as 0.
        m_rollDirection = clamped * 100 >= m_percentText.chopped(std::min<qsizetype>(1, m_percentText.size())).toDouble() ? 1 : -1;
        m_previousPercent = m_percentText;
        m_percentText = text;
        // At 1 the digits stand still, and from 0 the animation rolls them in.
        m_roll = roll ? 0 : 1;
        if (roll) {
            m_rollAnimation->stop();
            m_rollAnimation->start();
        }
    }
    setAccessibleDescription(m_muted ? QCoreApplication::translate("StatusHUD", "Muted") : m_percentText);
    update();
}

// Showing the same notice again does not restart the change. An event that yields no notice leaves
// the accessible texts as they were.
void StatusHUDWindow::showNotice(const DockHUDEvent& event, bool animated)
{
    if (m_showsLevel || event != m_notice)
        changeContent(animated);
    m_showsLevel = false;
    m_notice = event;
    if (const std::optional<DockHUDEvent::Notice> notice = event.notice()) {
        setAccessibleName(notice->title);
        setAccessibleDescription(notice->subtitle);
    }
    update();
}

// Keeps the outgoing view for the cross-fade. It must run before m_showsLevel and m_notice are
// overwritten.
void StatusHUDWindow::changeContent(bool animated)
{
    m_contentAnimation->stop();
    // Only a window on screen shows the change; a hidden one shows the new
    // content at once when it comes.
    const bool leaving = m_fade->state() == QAbstractAnimation::Running && m_fade->endValue().toDouble() == 0.0;
    // A panel that is fading out does not start a new change either; it takes the new content at
    // once.
    if (!animated || !isVisible() || leaving) {
        m_previousContent.reset();
        m_contentProgress = 1;
        return;
    }
    // The notice is copied, but of the level view only the fact that it was shown is kept. An
    // outgoing level view is therefore painted from the current level members.
    m_previousContent = PreviousContent{m_showsLevel, m_notice};
    m_contentProgress = 0;
    m_contentAnimation->start();
}

bool StatusHUDWindow::isContentChanging() const { return m_contentAnimation->state() == QAbstractAnimation::Running; }

// Tells how strongly the battery group of the current notice shows: 0 without one, 1 when settled,
// and the progress of the change in between.
double StatusHUDWindow::batteryOpacity() const
{
    const std::optional<DockHUDEvent::Notice> notice = m_notice.notice();
    if (m_showsLevel || !notice || !notice->battery)
        return 0;
    const double p = std::clamp(m_contentProgress, 0.0, 1.0);
    if (!m_previousContent || p >= 1)
        return 1;
    if (m_previousContent->level)
        return p; // the whole card comes in
    const std::optional<DockHUDEvent::Notice> before = m_previousContent->notice.notice();
    // An unchanged battery value stays at full strength while the rest of the notice changes.
    return before && before->battery == notice->battery ? 1.0 : p;
}

// Moves the panel at once or lets it glide. A new call in the middle of a glide starts from the
// present geometry, not from the old target.
void StatusHUDWindow::place(const QRect& frame, bool animated)
{
    // Holds the destination from the start, while geometry() may still be on its way there.
    m_targetGeometry = frame;
    m_frameAnimation->stop();
    if (!animated || !isVisible() || geometry() == frame) {
        setGeometry(frame);
        return;
    }
    m_frameAnimation->setStartValue(geometry());
    m_frameAnimation->setEndValue(frame);
    m_frameAnimation->start();
}

bool StatusHUDWindow::isFrameAnimating() const { return m_frameAnimation->state() == QAbstractAnimation::Running; }

bool StatusHUDWindow::isSymbolChanging() const { return m_symbolAnimation->state() == QAbstractAnimation::Running; }

// Makes the current image the previous one and starts the transition between them.
void StatusHUDWindow::setSymbol(const QString& image, SymbolTransition transition)
{
    m_symbolAnimation->stop();
    m_previousImage = m_speakerImage;
    m_speakerImage = image;
    m_symbolTransition = transition;
    // The very first image has nothing to replace, so it shows at once whatever transition was
    // asked for.
    if (transition == SymbolTransition::none || m_previousImage.isEmpty()) {
        m_symbolProgress = 1;
        return;
    }
    m_symbolProgress = 0;
    const bool fade = transition == SymbolTransition::fade;
    // A cross-fade takes 200 ms and a replacement, which also moves and grows, takes 300 ms.
    m_symbolAnimation->setDuration(fade ? 200 : 300);
    m_symbolAnimation->setEasingCurve(fade ? QEasingCurve::InOutQuad : QEasingCurve::OutCubic);
    m_symbolAnimation->start();
}

// Takes a shown value to its target. The value passed must be the one the animation's own handler
// writes, because the start is read from it.
void StatusHUDWindow::fadeTo(QVariantAnimation* animation, double& value, double target, int ms, bool animated)
{
    // A run already heading for this target goes on undisturbed, so repeated calls do not start it
    // over.
    if (animation->state() == QAbstractAnimation::Running && animation->endValue().toDouble() == target)
        return;
    animation->stop();
    // The animation has been stopped by now, so an old run cannot move the value away again.
    if (!animated || value == target) {
        value = target;
        update();
        return;
    }
    animation->setDuration(ms);
    animation->setStartValue(value);
    animation->setEndValue(target);
    animation->start();
}

void StatusHUDWindow::setHovered(bool hovered)
{
    m_hovered = hovered;
    // The knob shows while the pointer is over the view, fading in 0.12 s.
    fadeTo(m_knobFade, m_knobOpacity, hovered ? 1.0 : 0.0, 120, m_animated);
}

void StatusHUDWindow::present(bool animated, DockPosition towards)
{
    m_fade->stop();
    m_towards = towards;
    if (animated) {
        m_fade->setDuration(360);
        m_fade->setEasingCurve(hudPresenceCurve(true));
        m_fade->setStartValue(0.0);
        m_fade->setEndValue(1.0);
        // Set before the window is shown, or it would flash up at full opacity for a moment.
        setPresence(0);
        showAsPanel();
        m_fade->start();
    } else {
        setPresence(1);
        showAsPanel();
    }
}

void StatusHUDWindow::showAsPanel()
{
    // A hidden window was withdrawn: the window manager hears again that it
    // belongs on every workspace.
    const bool mapping = !isVisible() && m_panelWindows;
    // The test is made once before show(), as isVisible() would be true afterwards and didShow()
    // would be left out.
    if (mapping)
        m_panelWindows->willShow(windowHandle());
    QWidget::show();
    if (mapping)
        m_panelWindows->didShow(windowHandle());
}

void StatusHUDWindow::setSurface(DockSurfaceStyle style, bool reduceTransparency)
{
    // Nothing is repainted when neither setting has changed.
    if (m_surface == style && m_reduceTransparency == reduceTransparency)
        return;
    m_surface = style;
    m_reduceTransparency = reduceTransparency;
    update();
}

void StatusHUDWindow::dismiss(bool animated)
{
    m_fade->stop();
    if (!animated) {
        QWidget::hide();
        // Put back after hiding, so the return to full opacity is not seen.
        setPresence(1);
        return;
    }
    m_fade->setDuration(240);
    m_fade->setEasingCurve(hudPresenceCurve(false));
    // Starts from the present opacity, so a panel dismissed while still fading in does not jump to
    // full strength first.
    m_fade->setStartValue(m_presence);
    m_fade->setEndValue(0.0);
    // Stopping an animation does not send finished, so this connection can outlive a dismissal
    // that present() cuts short. It then fires at the end of the fade-in, where the presence is 1
    // and the test keeps the window on screen. The connection goes after firing once.
    connect(m_fade, &QVariantAnimation::finished, this, [this] {
        if (m_presence <= 0.01)
            QWidget::hide();
    }, Qt::SingleShotConnection);
    m_fade->start();
}

bool StatusHUDWindow::isPresenceAnimating() const { return m_fade->state() == QAbstractAnimation::Running; }

// Drives the window's opacity directly and, through the repaint, the scale that paintEvent()
// applies.
void StatusHUDWindow::setPresence(double presence)
{
    m_presence = presence;
    setWindowOpacity(presence);
    update();
}

// The middle of the edge that faces the dock, which stays fixed while the content grows. Bottom is
// the way out of the switch and serves as the default.
QPointF StatusHUDWindow::presenceAnchor() const
{
    const QRectF r = rect();
    switch (m_towards) {
    case DockPosition::left: return {r.left(), r.center().y()};
    case DockPosition::right: return {r.right(), r.center().y()};
    case DockPosition::top: return {r.center().x(), r.top()};
    case DockPosition::bottom: break;
    }
    return {r.center().x(), r.bottom()};
}

void StatusHUDWindow::stepLevel(bool up)
{
    // A level not yet set counts as 0, so the first step up asks for 0.05. From 0.98 a step up
    // asks for 1.0.
    const double level = std::max(m_level, 0.0);
    if (levelChanged)
        levelChanged(up ? std::min(level + 0.05, 1.0) : std::max(level - 0.05, 0.0));
}

// The one source for the track's place, used for painting and for the pointer alike. Without an
// output the 22 high row sits at 15, which centres it in a height of 52. With one it moves down to
// 33 to clear the name row.
QRectF StatusHUDWindow::trackRect() const
{
    const double row = m_output ? 33 : 15;
    return QRectF(54, row, 150, 22);
}

void StatusHUDWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // At a presence of 0.5 the scale is 0.95. Moving to the anchor, scaling and moving back leaves
    // the anchor point where it was.
    if (m_presence < 1) {
        // Grows from 0.9 towards the dock's side as it fades in.
        const double scale = 0.9 + 0.1 * std::clamp(m_presence, 0.0, 1.0);
        const QPointF anchor = presenceAnchor();
        painter.translate(anchor);
        painter.scale(scale, scale);
        painter.translate(-anchor);
    }
    // The card surface with the widget tiles' look.
    DockWidgetGlass::paint(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), hudCornerRadius,
                           DockWidgetGlass::Look{m_surface, hudDarkScheme(), m_reduceTransparency});
    // The spring can pass 1, and the opacities made from this value must not.
    const double p = std::clamp(m_contentProgress, 0.0, 1.0);
    // The previous content may still be stored after the change has ended, so the progress decides
    // as well.
    if (!m_previousContent || p >= 1) {
        if (m_showsLevel)
            paintLevel(painter);
        else
            paintNotice(painter, m_notice, {});
        return;
    }
    const PreviousContent& before = *m_previousContent;
    if (before.level || m_showsLevel) {
        // One view gives way to the other.
        painter.setOpacity(1 - p);
        if (before.level)
            paintLevel(painter);
        else
            paintNotice(painter, before.notice, {});
        painter.setOpacity(p);
        if (m_showsLevel)
            paintLevel(painter);
        else
            paintNotice(painter, m_notice, {});
        return;
    }
    // One notice after another: what changed cross-fades, what stayed stays;
    // a battery group that comes or goes fades.
    const std::optional<DockHUDEvent::Notice> was = before.notice.notice();
    const std::optional<DockHUDEvent::Notice> now = m_notice.notice();
    // Without a notice on both sides there is nothing to compare, so the new event is painted
    // directly.
    if (!was || !now) {
        paintNotice(painter, m_notice, {});
        return;
    }
    // The symbol, the texts and the battery group are compared separately. If just the battery
    // goes from 80 to 75, then at p = 0.25 the old figure has 0.75 and the new one 0.25, while the
    // symbol and the texts stand still.
    const bool sameSymbol = was->symbol == now->symbol;
    // The texts make room for a battery group that comes or goes.
    const bool sameTexts = was->title == now->title && was->subtitle == now->subtitle
        && was->battery.has_value() == now->battery.has_value();
    const bool sameBattery = was->battery == now->battery && was->alert == now->alert;
    // A part that stays is left out of the outgoing layer and drawn in full in the incoming one.
    // Cross-fading two equal copies would make it dip in the middle.
    NoticeLayers outgoing{sameSymbol ? 0.0 : 1 - p, sameTexts ? 0.0 : 1 - p, sameBattery ? 0.0 : 1 - p};
    NoticeLayers incoming{sameSymbol ? 1.0 : p, sameTexts ? 1.0 : p, sameBattery ? 1.0 : p};
    paintNotice(painter, before.notice, outgoing);
    paintNotice(painter, m_notice, incoming);
}

void StatusHUDWindow::paintLevel(QPainter& painter)
{
    // Within the opacity the view is drawn at (less while it gives way).
    const double base = painter.opacity();
    const bool dark = hudDarkScheme();
    const QColor label = dark ? Qt::white : Qt::black;
    const QRectF speaker(16, (height() - 26) / 2.0, 26, 26);
    // Rendered in device pixels, so the symbol stays sharp on a scaled screen.
    const QSize pixels = (speaker.size() * devicePixelRatioF()).toSize();
    // Until setSymbol() has set an image, the plain symbol name stands in.
    const QString shown = m_speakerImage.isEmpty() ? m_speakerSymbol : m_speakerImage;
    const double p = std::clamp(m_symbolProgress, 0.0, 1.0);
    if (p >= 1 || m_symbolTransition == SymbolTransition::none || m_previousImage.isEmpty()) {
        painter.drawImage(speaker, hudImages().symbol(shown, pixels, label));
    } else if (m_symbolTransition == SymbolTransition::fade) {
        painter.setOpacity(base * (1 - p));
        painter.drawImage(speaker, hudImages().symbol(m_previousImage, pixels, label));
        painter.setOpacity(base * p);
        painter.drawImage(speaker, hudImages().symbol(shown, pixels, label));
        painter.setOpacity(base * 1);
    } else {
        // Replaced: the old one leaves up (down for the sun) and fades, the
        // new one grows in from the other side.
        const double way = m_symbolTransition == SymbolTransition::replaceUp ? -1 : 1;
        // The old symbol is gone halfway through. At p = 0.25 it has an opacity of 0.5 and has
        // moved 2.
        painter.setOpacity(base * (std::max(0.0, 1 - 2 * p)));
        painter.drawImage(speaker.translated(0, way * 8 * p), hudImages().symbol(m_previousImage, pixels, label));
        painter.setOpacity(base * p);
        const double scale = 0.6 + 0.4 * p;
        QRectF incoming(0, 0, speaker.width() * scale, speaker.height() * scale);
        // Comes from the side opposite to the old symbol's way out and reaches the centre as p
        // reaches 1. At p = 0.25 it is still 6 away and at 0.7 of its size.
        incoming.moveCenter(speaker.center() - QPointF(0, way * 8 * (1 - p)));
        painter.drawImage(incoming, hudImages().symbol(shown, pixels, label));
        painter.setOpacity(base * 1);
    }

    if (m_output) {
        const DockHUDEvent& output = *m_output;
        const QRectF icon(54, 10, 14, 16);
        painter.drawImage(icon, hudImages().symbol(output.symbol, (icon.size() * devicePixelRatioF()).toSize(), label));
        QFont name = font();
        name.setPointSizeF(12);
        name.setWeight(QFont::DemiBold);
        painter.setFont(name);
        painter.setPen(label);
        // With a battery the name ends at 73 + 153 = 226, short of the gauge at 232. Without one
        // it runs to 284, the right edge that the percentage also keeps.
        const QRectF nameRect(73, 10, output.battery ? 153 : 211, 16);
        painter.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(name).elidedText(output.name, Qt::ElideRight, nameRect.width()));
        if (output.battery) {
            const QRectF gauge(232, 12, 14, 12);
            painter.drawImage(gauge, hudImages().symbol(batteryGaugeSymbol(*output.battery),
                                                        (gauge.size() * devicePixelRatioF()).toSize(), label));
            QFont battery = font();
            battery.setPointSizeF(11);
            painter.setFont(battery);
            painter.setPen(hudWithAlpha(label, 0.55));
            painter.drawText(QRectF(248, 10, 36, 16), Qt::AlignRight | Qt::AlignVCenter,
                             QString::number(*output.battery) + QLatin1Char('%'));
        }
    }

    // The slider: track, fill (the level as progress) and, while hovered, the knob.
    const QRectF area = trackRect();
    const double t = HUDLevel::trackThickness;
    const QRectF track(area.left(), area.center().y() - t / 2, area.width(), t);
    painter.setPen(Qt::NoPen);
    painter.setBrush(hudWithAlpha(label, 0.14));
    painter.drawRoundedRect(track, t / 2, t / 2);
    // Drawn from the animated fill, not from m_level. A fill not yet set is below 0 and counts as
    // empty.
    const HUDLevel::Track geometry = HUDLevel::track(area.width(), std::max(m_shownFill, 0.0));
    if (m_fillOpacity > 0) {
        // While the level falls to 0, the fill fades as it shrinks. The opacity is put back to the
        // view's own before the knob is drawn.
        painter.setOpacity(base * m_fillOpacity);
        painter.setBrush(m_accent);
        painter.drawRoundedRect(QRectF(track.left(), track.top(), geometry.fillWidth, t), t / 2, t / 2);
        painter.setOpacity(base * 1);
    }
    if (m_knobOpacity > 0) {
        const double s = t * 10 / 6;
        painter.setOpacity(base * m_knobOpacity);
        paintVolumeKnob(painter, QPointF(area.left() + geometry.knobX, area.center().y()), s / 2);
        painter.setOpacity(base * 1);
    }
    paintPercent(painter, QRectF(216, area.top(), 68, 22));
}

// Draws the percentage at the right edge, or the word for muted in its place.
void StatusHUDWindow::paintPercent(QPainter& painter, const QRectF& area)
{
    const double base = painter.opacity();
    const bool dark = hudDarkScheme();
    const QColor secondary = hudWithAlpha(dark ? Qt::white : Qt::black, 0.55);
    QFont digits = font();
    digits.setPointSizeF(12);
    digits.setWeight(QFont::DemiBold);
    digits.setStyleHint(QFont::Monospace);
    painter.setFont(digits);
    painter.setPen(secondary);
    if (m_muted) {
        painter.drawText(QRectF(area.left(), area.top() + 3, area.width(), 18), Qt::AlignRight | Qt::AlignVCenter,
                         QCoreApplication::translate("StatusHUD", "Muted"));
        return;
    }
    // Four fixed slots; a changed digit rolls in from the side of the change.
    const QList<QChar> now = HUDLevel::percentSlots(m_percentText);
    const QList<QChar> before = HUDLevel::percentSlots(m_previousPercent);
    const double W = area.width();
    for (int i = 0; i < 4; ++i) {
        // Three digits of 8 and a last slot of 11. In a width of 68 the slots begin at 33, 41, 49
        // and 57, and the last one ends at the right edge.
        const double w = i < 3 ? 8 : 11;
        const double x = i < 3 ? W - 11 - (3 - i) * 8 : W - 11;
        const QRectF slot(area.left() + x, area.top() + 3, w, 18);
        painter.save();
        // Cuts a rolling digit off at the edges of its slot, so it does not run over its
        // surroundings. The save and restore around it keep the clip from reaching the next slot.
        painter.setClipRect(slot);
        const bool rolling = m_roll < 1 && now[i] != before[i];
        // 18 is the height of a slot, so a full roll moves a digit by exactly one slot.
        const double shift = 18 * m_rollDirection;
        if (rolling) {
            // The old digit fades out early, at a roll of about 0.36. On a rise with a roll of
            // 0.25 it is 4.5 up with an opacity of 0.3, while the new one is still 13.5 below its
            // place.
            painter.setOpacity(base * (std::max(0.0, 1 - m_roll * 2.8)));
            painter.drawText(slot.translated(0, -shift * m_roll), Qt::AlignCenter, QString(before[i]));
            painter.setOpacity(base * 1);
        }
        painter.drawText(rolling ? slot.translated(0, shift * (1 - m_roll)) : slot, Qt::AlignCenter, QString(now[i]));
        painter.restore();
    }
}

// Paints one notice with its symbol, battery group and texts, each at its own opacity, so that
// paintEvent() can lay an old and a new notice over each other.
void StatusHUDWindow::paintNotice(QPainter& painter, const DockHUDEvent& event, const NoticeLayers& layers)
{
    const std::optional<DockHUDEvent::Notice> notice = event.notice();
    if (!notice)
        return;
    // The layer opacities are multiplied by what the caller has set, so a notice that fades as a
    // whole keeps its proportions.
    const double base = painter.opacity();
    const bool dark = hudDarkScheme();
    const QColor label = dark ? Qt::white : Qt::black;
    const QColor secondary = hudWithAlpha(label, 0.55);
    const double h = height();
    const QRectF symbol(16, (h - 22) / 2, 22, 22);
    if (layers.symbol > 0) {
        painter.setOpacity(base * layers.symbol);
        painter.drawImage(symbol,
                          hudImages().symbol(notice->symbol, (symbol.size() * devicePixelRatioF()).toSize(), label));
    }

    // Laid out from the right: the battery group takes its room first, and the texts get what is
    // left.
    double right = width() - 16;
    if (notice->battery) {
        QFont battery = font();
        battery.setPointSizeF(12);
        battery.setWeight(QFont::DemiBold);
        painter.setFont(battery);
        const QColor tint = notice->alert ? QColor(255, 59, 48) : secondary;
        const QString percent = localePercentText(*notice->battery);
        const double q = QFontMetricsF(battery).horizontalAdvance(percent);
        const QRectF text(right - q, 0, q, h);
        const QRectF gauge(text.left() - 4 - hudGaugeWidth, (h - 12) / 2, hudGaugeWidth, 12);
        // Only the drawing is skipped for a hidden group. Its room is still set aside below, so
        // texts that stay do not shift during a change.
        if (layers.battery > 0) {
            painter.setOpacity(base * layers.battery);
            painter.setPen(tint);
            painter.drawText(text, Qt::AlignVCenter | Qt::AlignRight, percent);
            painter.drawImage(gauge, hudImages().symbol(batteryGaugeSymbol(*notice->battery),
                                                        (gauge.size() * devicePixelRatioF()).toSize(), tint));
        }
        right = gauge.left() - 12;
    }
    if (layers.texts > 0) {
        painter.setOpacity(base * layers.texts);
        const double left = symbol.right() + 12;
        QFont title = font();
        title.setPointSizeF(13);
        title.setWeight(QFont::DemiBold);
        QFont subtitle = font();
        subtitle.setPointSizeF(11);
        const double titleHeight = QFontMetricsF(title).height();
        const double subtitleHeight = QFontMetricsF(subtitle).height();
        // Title, a gap of 1 and subtitle are centred as one block, measured by the fonts in use.
        const double top = (h - titleHeight - 1 - subtitleHeight) / 2;
        painter.setFont(title);
        painter.setPen(label);
        painter.drawText(QRectF(left, top, right - left, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(title).elidedText(notice->title, Qt::ElideRight, right - left));
        painter.setFont(subtitle);
        painter.setPen(secondary);
        painter.drawText(QRectF(left, top + titleHeight + 1, right - left, subtitleHeight),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(subtitle).elidedText(notice->subtitle, Qt::ElideRight, right - left));
    }
    // Given back because paintEvent() may paint another notice with the same painter.
    painter.setOpacity(base);
}

void StatusHUDWindow::reportPointer(const QPointF& position)
{
    const QRectF area = trackRect();
    // No level comes out for some positions, and then the owner is not called.
    if (const std::optional<double> level = HUDLevel::levelAtPointer(position.x() - area.left(), area.width());
        level && levelChanged)
        levelChanged(*level);
}

void StatusHUDWindow::mousePressEvent(QMouseEvent* event)
{
    // The area reaches 4 beyond the track's row above and below, which makes it easier to hit.
    if (!m_showsLevel || !trackRect().adjusted(0, -4, 0, 4).contains(event->position()))
        return;
    // Shows the knob for a press even if no enter event came first.
    setHovered(true);
    reportPointer(event->position());
}

void StatusHUDWindow::mouseMoveEvent(QMouseEvent* event)
{
    // During a drag the pointer is not tested against the row, so the level keeps following when
    // the hand strays above or below it.
    if (m_showsLevel && (event->buttons() & Qt::LeftButton))
        reportPointer(event->position());
}

void StatusHUDWindow::enterEvent(QEnterEvent*)
{
    setHovered(true);
    // The owner is told as well, through a callback that may be unset.
    if (hoverChanged)
        hoverChanged(true);
}

void StatusHUDWindow::leaveEvent(QEvent*)
{
    setHovered(false);
    if (hoverChanged)
        hoverChanged(false);
}

} // namespace morvick
