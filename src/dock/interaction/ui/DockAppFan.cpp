/*
 * Draws an open app folder as a fan or a grid and runs the single panel that shows it. The
 * controller's present() builds a view from the geometry, places the panel, starts the opening
 * motion and installs the event monitors. The view turns pointer input into the three actions it
 * was given, and these lead back to the controller's dismiss(). Closing is in two steps: dismiss()
 * gives up keyboard, monitors and dock hold at once, then a timer calls cleanUp() when the motion
 * is over. A generation number, raised by present(), keeps an old timer from hiding a newer fan.
 */
#include "dock/interaction/ui/DockAppFan.h"

#include "platform/GlobalEventMonitor.h"
#include "platform/Images.h"
#include "platform/KeyboardFocusBroker.h"
#include "platform/FloatingWindows.h"
#include "platform/WindowTranslucency.h"
#include "platform/Workspace.h"
#include "widgets/framework/DockColors.h"
#include "widgets/framework/DockInteractionState.h"
#include "widgets/framework/DockTileAnimations.h"

#include <QCoreApplication>
#include <QEasingCurve>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace morvick {

namespace {

// The opening spring: mass 1, stiffness 260, damping 24.
double springProgress(double t)
{
    // With mass 1 the natural frequency is the square root of the stiffness, about 16.1 radians
    // per second.
    const double omega = std::sqrt(260.0);
    // Passes the undamped period, about 0.39 s, and the damping ratio, 24 / 32.2 or about 0.74. A
    // ratio below 1 is underdamped. The motion decays as exp(-12 t), which at 0.58 s is about
    // 0.00095; that is where springDuration comes from, so changing stiffness or damping means
    // working it out again.
    return DockTileAnimations::spring(t, 2 * std::numbers::pi / omega, 24.0 / (2 * omega));
}
// Until the spring's motion is below a thousandth.
constexpr double springDuration = 0.58;
// Seconds, like the other durations here. It times the shrinking of icons and grid panel; the
// fan's pills fade faster, in 0.1 s.
constexpr double closeDuration = 0.16;
constexpr double hoverDuration = 0.12;

// Fast start, slow end: halfway through the time the value is already 0.75. The clamp lets callers
// pass times past the end and still get 1.
double easeOut(double t)
{
    static const QEasingCurve curve(QEasingCurve::OutQuad);
    return curve.valueForProgress(std::clamp(t, 0.0, 1.0));
}

// The opposite shape to easeOut(): the first control point lies on the time axis, so an item
// leaves its place slowly and is fastest as it reaches the tile.
double closingCurve(double t)
{
    static const QEasingCurve curve = [] {
        QEasingCurve made(QEasingCurve::BezierSpline);
        made.addCubicBezierSegment(QPointF(0.4, 0), QPointF(0.8, 0.4), QPointF(1, 1));
        return made;
    }();
    return curve.valueForProgress(std::clamp(t, 0.0, 1.0));
}

QFont fontOf(const QFont& base, double size, QFont::Weight weight)
{
    QFont font = base;
    // Pixel sizes are whole numbers in Qt, so a fractional size is cut down, not rounded.
    font.setPixelSize(int(size));
    font.setWeight(weight);
    return font;
}

} // namespace

DockAppFanAnchor::DockAppFanAnchor(QPointer<QWindow> window, std::function<QRectF()> tileInWindow, QObject* parent)
    : QObject(parent), m_window(std::move(window)), m_tile(std::move(tileInWindow))
{
}

// --- The view ---

DockAppFanView::DockAppFanView(DockAppFanGeometry geometry, DockSurfaceStyle style, bool dark, bool animationsEnabled,
                               Actions actions, double iconScale, const Images* images,
                               std::unique_ptr<FrameClock> clock, QWidget* parent)
    : QWidget(parent), m_geometry(std::move(geometry)), m_style(style), m_dark(dark), m_animations(animationsEnabled),
      m_actions(std::move(actions)), m_iconScale(iconScale > 0 ? iconScale : 1), m_images(images),
      m_clock(std::move(clock))
{
    // Without tracking, move events come only while a button is held, and hovering would highlight
    // nothing.
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(m_geometry.folderName);
    // The clock may be missing. The animating methods test for it, while frame() may use it freely
    // because only the clock calls it.
    if (m_clock) {
        m_clock->setPreferredFrameRate(60, 120);
        connect(m_clock.get(), &FrameClock::frame, this, &DockAppFanView::frame);
    }
    build();
}

DockAppFanView::~DockAppFanView() = default;

// Returns a square image whatever the source's shape, so that painting needs no further fitting. A
// null source gives a fully transparent square of the same size.
QImage DockAppFanView::iconImage(const QImage& source) const
{
    // Drawn once at the backing scale of the dock's screen.
    const int pixels = std::max(1, int(std::lround(DockAppFanGeometry::iconSide * m_iconScale)));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (!source.isNull()) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The source is fitted whole and centred. In a 96-pixel square a 100 by 50 source becomes
        // 96 by 48, with 24 clear pixels above and below.
        const QSizeF fitted = QSizeF(source.size()).scaled(QSizeF(pixels, pixels), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(QPointF((pixels - fitted.width()) / 2, (pixels - fitted.height()) / 2), fitted),
                          source);
    }
    // Set after painting, because the drawing above counts in device pixels; a painter opened on
    // an image with a ratio would count in points.
    image.setDevicePixelRatio(m_iconScale);
    return image;
}

// Fills lists that run in parallel: index i means the same item in the icon, image and hit lists,
// with applications first and the edit item last. Hit testing, painting and activate() all rely on
// this order. Labels follow it too, except that the empty folder's hint adds a label with no icon
// and no hit rectangle.
void DockAppFanView::build()
{
    using G = DockAppFanGeometry;
    const double width = m_geometry.frame.width;
    const QFont pillFont = fontOf(font(), 13, QFont::Medium);
    const QFontMetricsF pillMetrics(pillFont);
    const QString editTitle = QCoreApplication::translate("DockAppFan", "Edit Folder…", "App folder fan");
    auto pillFor = [&](const QRectF& icon, const QString& text, bool leading) {
        const QSizeF fitting(pillMetrics.horizontalAdvance(text), pillMetrics.height());
        return G::pillRect(icon, G::pillSize(fitting), leading);
    };
    if (m_geometry.mode == G::Mode::fan) {
        for (const G::Entry& entry : std::as_const(m_geometry.entries)) {
            const QRectF icon = G::iconRect(entry.center);
            const QRectF pill = pillFor(icon, entry.application.name, entry.labelLeading);
            m_icons.append(icon);
            m_iconImages.append(iconImage(entry.application.icon));
            m_labels.append(pill);
            m_labelTexts.append(entry.application.name);
            m_hitRects.append(G::fanHitRect(icon, pill));
        }
        // Both the geometry's place for the item and a callback are needed. paintEvent() repeats
        // this test to know that the last icon is the edit item, so the two must change together.
        if (m_geometry.edit && m_actions.editFolder) {
            const QRectF icon = G::iconRect(m_geometry.edit->center);
            const QRectF pill = pillFor(icon, editTitle, m_geometry.edit->leading);
            m_icons.append(icon);
            m_iconImages.append(m_images ? iconImage(m_images->symbol(QStringLiteral("slider.horizontal.3"),
                                                                     QSize(64, 64), QColor(128, 128, 128)))
                                         : QImage());
            m_labels.append(pill);
            m_labelTexts.append(editTitle);
            m_hitRects.append(G::fanHitRect(icon, pill));
        }
        if (m_geometry.emptyLabel) {
            const QString hint =
                QCoreApplication::translate("DockAppFan", "Drag apps onto this folder, or edit it in Settings.",
                                            "Empty app folder");
            // Wraps the hint at 200 points to learn how much room its lines take.
            const QRectF text = pillMetrics.boundingRect(QRectF(0, 0, 200, 200), Qt::TextWordWrap, hint);
            // The text area is held to 200 points by three lines. The added 22 and 10 are margins
            // of 11 at each side and 5 above and below, the same that paintEvent() takes off
            // again. Text 180.3 wide gives a pill of 181 + 22 = 203.
            const QSizeF pill(std::min(std::ceil(text.width()), 200.0) + 22,
                              std::min(std::ceil(text.height()), std::ceil(pillMetrics.lineSpacing() * 3)) + 10);
            // No hit rectangle is added for the hint, so a release on it counts as empty space and
            // closes the fan.
            m_labels.append(G::emptyHintRect(*m_geometry.emptyLabel, pill, width));
            m_labelTexts.append(hint);
        }
    } else {
        for (const G::Entry& entry : std::as_const(m_geometry.entries)) {
            m_icons.append(G::iconRect(entry.center));
            m_iconImages.append(iconImage(entry.application.icon));
            m_labels.append(G::gridNameRect(entry.center));
            m_labelTexts.append(entry.application.name);
            m_hitRects.append(G::gridHitRect(entry.center));
        }
        if (m_actions.editFolder) {
            const QFontMetricsF small(fontOf(font(), 11, QFont::Medium));
            // Room for the title plus 9 points at each side. The font has to match the one
            // paintEvent() draws the button with, or the title will not fit as measured.
            const QRectF button = G::gridEditRect(width, std::ceil(small.horizontalAdvance(editTitle)) + 18);
            m_icons.append(button);
            // The button has neither image nor label rectangle. The empty entries keep its index
            // equal in all the lists, and its title is drawn inside the icon rectangle.
            m_iconImages.append(QImage());
            m_labels.append(QRectF());
            m_labelTexts.append(editTitle);
            // Clickable for 4 points beyond its visible edge.
            m_hitRects.append(button.adjusted(-4, -4, 4, 4));
        }
    }
    // Sized last, once the lists are complete, since frame() and paintEvent() index motions by
    // icon and label number. The default motion is fully open, so a view that never animates is
    // drawn in place.
    m_iconMotions = QList<Motion>(m_icons.size());
    m_labelMotions = QList<Motion>(m_labels.size());
}

bool DockAppFanView::isAnimating() const { return m_clock && m_clock->isRunning(); }

// Hides everything before the panel is first shown. Motions default to full opacity, so a paint
// that came before the first clock frame would otherwise flash the open fan.
void DockAppFanView::prepareForOpening()
{
    if (!m_animations)
        return;
    m_panelMotion.opacity = 0;
    for (Motion& motion : m_iconMotions)
        motion.opacity = 0;
    for (Motion& motion : m_labelMotions)
        motion.opacity = 0;
    update();
}

// The given opacity and progress also become the point a closing motion starts from. Starting any
// motion this way puts the hover scale back to 1.
DockAppFanView::Motion DockAppFanView::motion(
    double begin, double fromScale, bool opening, double fade, double opacity, double progress)
{
    Motion made;
    made.begin = begin;
    made.fromScale = fromScale;
    made.opening = opening;
    made.fade = fade;
    made.opacity = opacity;
    made.progress = progress;
    made.fromOpacity = opacity;
    made.fromProgress = progress;
    return made;
}

double DockAppFanView::shownOpacity(int index) const
{
    // A grid moves as one piece, so the index is ignored there.
    if (m_geometry.mode == DockAppFanGeometry::Mode::grid)
        return m_panelMotion.opacity;
    return index >= 0 && index < m_iconMotions.size() ? m_iconMotions.at(index).opacity : 0;
}

double DockAppFanView::shownProgress(int index) const
{
    if (m_geometry.mode == DockAppFanGeometry::Mode::grid)
        return m_panelMotion.progress;
    return index >= 0 && index < m_iconMotions.size() ? m_iconMotions.at(index).progress : 0;
}

void DockAppFanView::animateOpen()
{
    if (!m_animations || !m_clock)
        return;
    m_closing = false;
    // Cleared so that the next frame sets the time origin; the delay between this call and the
    // first tick is not counted as motion.
    m_t0.reset();
    if (m_geometry.mode == DockAppFanGeometry::Mode::grid) {
        m_panelMotion = motion(0, 0.9, true, 0.18, 0, 0);
    } else {
        // Each icon starts 0.022 s after the one before. The third (i = 2) begins at 0.044 s and
        // its pill at 0.124 s.
        for (int i = 0; i < m_iconMotions.size(); ++i)
            m_iconMotions[i] = motion(0.022 * i, 0.3, true, 0.14, 0, 0);
        // Pills only fade: with scale and progress at 1 they stand in their final place from the
        // start.
        for (int i = 0; i < m_labelMotions.size(); ++i)
            m_labelMotions[i] = motion(0.022 * i + 0.08, 1, true, 0.18, 0, 1);
    }
    m_clock->start();
}

// Can interrupt an opening: each motion starts from the opacity and progress now shown, so nothing
// jumps. The result tells dismiss() how long to keep the view alive.
double DockAppFanView::animateClose()
{
    if (!m_animations || !m_clock)
        return 0;
    m_closing = true;
    m_t0.reset();
    if (m_geometry.mode == DockAppFanGeometry::Mode::grid) {
        m_panelMotion = motion(0, 0.92, false, closeDuration, m_panelMotion.opacity, m_panelMotion.progress);
        m_clock->start();
        return closeDuration;
    }
    const int n = int(m_iconMotions.size());
    // Runs in reverse order, the last icon leaving first. With five icons, icon 4 starts at 0 and
    // icon 0 at 0.048 s.
    for (int i = 0; i < n; ++i) {
        const Motion& shown = m_iconMotions[i];
        m_iconMotions[i] = motion((n - 1 - i) * 0.012, 0.3, false, closeDuration, shown.opacity, shown.progress);
    }
    for (Motion& label : m_labelMotions)
        label = motion(0, 1, false, 0.1, label.opacity, 1);
    m_clock->start();
    // The start of the last icon to leave plus its own duration: 4 * 0.012 + 0.16 = 0.208 s for
    // five icons. The maximum keeps the delay from going negative when there are no icons.
    return std::max(n - 1, 0) * 0.012 + closeDuration;
}

// Advances every motion to the given time, in seconds, and asks for a repaint. Values are computed
// from elapsed time, apart from the grid highlight, which moves by a fixed step per frame. The
// clock runs only as long as something reports that it is still moving.
void DockAppFanView::frame(double timestamp)
{
    // The origin outlives a stop of the clock. When a hover starts it again, the elapsed time is
    // long past the opening, so those motions come out finished and do not replay.
    if (!m_t0)
        m_t0 = timestamp;
    const double now = timestamp - *m_t0;
    bool running = false;
    // `moves` is false for items that only fade; their progress is then left alone.
    auto step = [&](Motion& motion, bool moves) {
        const double t = now - motion.begin;
        if (motion.opening) {
            if (t < motion.fade)
                running = true;
            motion.opacity = t < 0 ? 0 : easeOut(t / motion.fade);
            if (moves) {
                // Before its staggered start the item is held at the spring's beginning. Past
                // springDuration the value is set to exactly 1, so no remainder of the spring
                // stays in the drawn position.
                motion.progress = springProgress(std::max(t, 0.0));
                if (t < springDuration)
                    running = true;
                else
                    motion.progress = 1;
            }
        } else {
            // From where the close began, not from the last frame: the
            // motion lasts its whole duration whatever the frame rate.
            if (t < motion.fade)
                running = true;
            const double p = std::clamp(t / motion.fade, 0.0, 1.0);
            motion.opacity = t < 0 ? motion.fromOpacity : motion.fromOpacity * (1 - easeOut(p));
            if (moves)
                motion.progress = t < 0 ? motion.fromProgress : motion.fromProgress * (1 - closingCurve(p));
        }
        // The pointer handler has no frame time at hand, so it leaves a flag and the start is
        // stamped here, on the clock's own time scale.
        if (motion.hoverPending) {
            motion.hoverPending = false;
            motion.hoverStart = timestamp;
        }
        if (motion.hoverStart) {
            const double h = std::clamp((timestamp - *motion.hoverStart) / hoverDuration, 0.0, 1.0);
            // Linear from the scale shown when the hover changed. Growing from 1 to 1.08 passes
            // 1.04 after 0.06 s.
            motion.hover = motion.hoverFrom + (motion.hoverTo - motion.hoverFrom) * h;
            if (h < 1)
                running = true;
            else
                motion.hoverStart.reset();
        }
    };
    if (m_geometry.mode == DockAppFanGeometry::Mode::grid)
        step(m_panelMotion, true);
    for (Motion& motion : m_iconMotions)
        step(motion, m_geometry.mode == DockAppFanGeometry::Mode::fan);
    for (Motion& motion : m_labelMotions)
        step(motion, false);
    if (m_highlight) {
        const double target = m_hovered ? 1.0 : 0.0;
        // At most a seventh per frame, so a full change takes about seven frames; the clamp makes
        // the last step land on the target and not beyond it.
        m_highlightOpacity += std::clamp(target - m_highlightOpacity, -1.0 / 7, 1.0 / 7);
        if (m_highlightOpacity != target)
            running = true;
    }
    update();
    // Stopping when all is at rest keeps an open fan from repainting without need.
    // setHighlighted() and the animate methods start the clock again.
    if (!running)
        m_clock->stop();
}

// Maps an item's final rectangle to where it is drawn now. Its centre travels in a straight line
// from the tile's centre at progress 0 to its own at 1, and the hover factor scales on top of
// that.
QTransform DockAppFanView::motionTransform(const QRectF& rect, const Motion& motion) const
{
    // Collapsed: scaled about its own centre, that centre on the tile's centre.
    const double p = motion.progress;
    const double scale = (motion.fromScale + (1 - motion.fromScale) * p) * motion.hover;
    const QPointF centre = rect.center();
    // With the origin at (100, 400), a final centre of (100, 200), progress 0.5 and a collapsed
    // scale of 0.3, the item is drawn about (100, 300) at scale 0.65.
    const QPointF at = m_geometry.origin + (centre - m_geometry.origin) * p;
    // These calls act on a point in reverse order: it is first taken relative to the item's
    // centre, then scaled, then moved. Another order would scale about the widget's corner.
    QTransform transform;
    transform.translate(at.x(), at.y());
    transform.scale(scale, scale);
    transform.translate(-centre.x(), -centre.y());
    return transform;
}

// The shared background of panel, pills and edit circle. Callers that fade set the opacity on the
// painter and pass 1 here; doing both would fade twice.
void DockAppFanView::paintSurface(QPainter& painter, const QRectF& rect, double radius, double opacity) const
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    QColor fill = DockColors::surfaceFill(m_dark, m_style);
    fill.setAlphaF(float(0.94 * opacity));
    painter.fillPath(path, fill);
    painter.setPen(QPen(m_dark ? QColor(255, 255, 255, int(46 * opacity)) : QColor(0, 0, 0, int(38 * opacity)), 0.5));
    painter.drawPath(path);
}

void DockAppFanView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QColor text = m_dark ? QColor(255, 255, 255) : QColor(0x1d, 0x1d, 0x1f);
    const QColor secondary = m_dark ? QColor(255, 255, 255, 150) : QColor(0, 0, 0, 140);
    if (m_geometry.mode == DockAppFanGeometry::Mode::grid) {
        // Title, highlight, icons and button are drawn under one opacity and one transform, which
        // is why the grid animates only m_panelMotion.
        painter.save();
        painter.setOpacity(m_panelMotion.opacity);
        painter.setTransform(motionTransform(m_geometry.panel, m_panelMotion));
        // Half a point inside the panel, so that the outline is not cut off at its edge.
        paintSurface(painter, m_geometry.panel.adjusted(0.5, 0.5, -0.5, -0.5), 18, 1);
        painter.setFont(fontOf(font(), 13, QFont::DemiBold));
        painter.setPen(text);
        const QRectF title = DockAppFanGeometry::gridTitleRect(width());
        painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(painter.font()).elidedText(m_geometry.folderName, Qt::ElideRight, title.width()));
        if (m_highlight && m_highlightOpacity > 0) {
            QPainterPath highlight;
            highlight.addRoundedRect(*m_highlight, 12, 12);
            QColor fill = text;
            fill.setAlphaF(float(0.09 * m_highlightOpacity));
            painter.fillPath(highlight, fill);
        }
        const int entries = int(m_geometry.entries.size());
        painter.setFont(fontOf(font(), 11, QFont::Normal));
        for (int i = 0; i < entries; ++i) {
            painter.drawImage(m_icons[i], m_iconImages[i]);
            const QFontMetricsF metrics(painter.font());
            // The name is elided to twice the label's width because it wraps onto two lines; a
            // single width would cut it short.
            painter.drawText(m_labels[i], Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                             metrics.elidedText(m_labelTexts[i], Qt::ElideRight, m_labels[i].width() * 2));
        }
        // One icon rectangle more than there are applications means that build() added the edit
        // button.
        if (m_icons.size() > entries) {
            const QRectF button = m_icons[entries];
            const bool on = m_hovered == entries;
            QPainterPath capsule;
            capsule.addRoundedRect(button, 11, 11);
            QColor fill = text;
            fill.setAlphaF(on ? 0.12f : 0.06f);
            painter.fillPath(capsule, fill);
            painter.setFont(fontOf(font(), 11, QFont::Medium));
            painter.setPen(on ? text : secondary);
            painter.drawText(button, Qt::AlignCenter, m_labelTexts[entries]);
        }
        painter.restore();
        return;
    }
    const bool editItem = m_geometry.edit && m_actions.editFolder;
    const QFont pillFont = fontOf(font(), 13, QFont::Medium);
    // Pills come first, so an icon on its way out of the tile passes over them and not beneath.
    for (int i = 0; i < m_labels.size(); ++i) {
        painter.save();
        painter.setOpacity(m_labelMotions[i].opacity);
        paintSurface(painter, m_labels[i], 11, 1);
        painter.setFont(pillFont);
        painter.setPen(text);
        const bool hint = m_geometry.emptyLabel.has_value();
        // The inverse of the margins build() added around the hint.
        const QRectF inside = m_labels[i].adjusted(11, 5, -11, -5);
        if (hint)
            painter.drawText(inside, (m_geometry.emptyLabel->leading ? Qt::AlignRight : Qt::AlignLeft) | Qt::TextWordWrap,
                             m_labelTexts[i]);
        else
            painter.drawText(inside, Qt::AlignLeft | Qt::AlignVCenter,
                             QFontMetricsF(pillFont).elidedText(m_labelTexts[i], Qt::ElideRight, inside.width()));
        painter.restore();
    }
    for (int i = 0; i < m_icons.size(); ++i) {
        painter.save();
        painter.setOpacity(m_iconMotions[i].opacity);
        painter.setTransform(motionTransform(m_icons[i], m_iconMotions[i]));
        if (editItem && i == m_icons.size() - 1) {
            // A 40-point circle holding the edit symbol.
            paintSurface(painter, m_icons[i].adjusted(6, 6, -6, -6), 20, 1);
            painter.drawImage(m_icons[i].adjusted(16, 16, -16, -16), m_iconImages[i]);
        } else {
            painter.drawImage(m_icons[i], m_iconImages[i]);
        }
        painter.restore();
    }
}

// The first match wins where hit rectangles overlap. The result is an index into the lists made by
// build().
std::optional<int> DockAppFanView::hitAt(QPointF point) const
{
    for (int i = 0; i < m_hitRects.size(); ++i)
        if (m_hitRects[i].contains(point))
            return i;
    return std::nullopt;
}

// Moves the highlight to another item, or to none. In a grid a patch behind the application fades;
// in a fan the icon itself grows. The work ends early when the item is unchanged, as it is for
// nearly every mouse move.
void DockAppFanView::setHighlighted(std::optional<int> index)
{
    if (index == m_hovered)
        return;
    const std::optional<int> previous = m_hovered;
    m_hovered = index;
    if (m_geometry.mode == DockAppFanGeometry::Mode::grid) {
        // The rectangle is kept when the pointer leaves, so the highlight can fade out where it
        // was.
        if (index && *index < int(m_geometry.entries.size()))
            m_highlight = m_hitRects[*index];
        if (!m_animations || !m_clock)
            m_highlightOpacity = index && *index < int(m_geometry.entries.size()) ? 1 : 0;
        else
            m_clock->start();
    } else {
        // An icon still springing open does not grow.
        auto grow = [this](std::optional<int> i, double to) {
            if (!i || *i >= m_iconMotions.size())
                return;
            Motion& motion = m_iconMotions[*i];
            if (motion.opening && motion.progress < 1 && isAnimating())
                return;
            // Without animation the scale jumps to its end value, and the update() below shows it.
            if (!m_animations || !m_clock) {
                motion.hover = to;
                return;
            }
            // Starting from the scale now shown lets a hover turn round halfway: an icon left at
            // 1.04 shrinks from there.
            motion.hoverFrom = motion.hover;
            motion.hoverTo = to;
            motion.hoverPending = true;
            m_clock->start();
        };
        grow(previous, 1);
        grow(index, 1.08);
    }
    update();
}

void DockAppFanView::mouseMoveEvent(QMouseEvent* event) { setHighlighted(hitAt(event->position())); }

void DockAppFanView::leaveEvent(QEvent*) { setHighlighted(std::nullopt); }

// Remembers the item, or nothing on empty space; the release decides what happens.
void DockAppFanView::mousePressEvent(QMouseEvent* event) { m_pressed = hitAt(event->position()); }

void DockAppFanView::mouseReleaseEvent(QMouseEvent* event)
{
    const std::optional<int> hit = hitAt(event->position());
    // Taken and cleared before any action runs, so a press never carries over to a later release.
    const std::optional<int> pressed = m_pressed;
    m_pressed.reset();
    // Where the press began does not matter here: dragging off an item and letting go on empty
    // space closes too.
    if (!hit) {
        if (m_actions.dismiss)
            m_actions.dismiss();
        return;
    }
    // Pressing one item and releasing on another does nothing.
    if (pressed == hit)
        activate(*hit);
}

// The index must not be negative. Any index past the applications stands for the edit item, which
// build() puts last.
void DockAppFanView::activate(int index)
{
    if (index < int(m_geometry.entries.size())) {
        if (m_actions.openApplication)
            m_actions.openApplication(m_geometry.entries[index].application);
    } else if (m_actions.editFolder) {
        m_actions.editFolder();
    }
}

// --- The controller ---

DockAppFanController& DockAppFanController::shared()
{
    // Created on first use, which has to come after the application object exists: it becomes the
    // parent, and the constructor makes a widget.
    static DockAppFanController* controller = new DockAppFanController;
    return *controller;
}

DockAppFanController::DockAppFanController() : QObject(QCoreApplication::instance())
{
    m_panel = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                                                      | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint);
    m_panel->setAttribute(Qt::WA_TranslucentBackground);
    m_panel->setAttribute(Qt::WA_ShowWithoutActivating);
    m_panel->setAttribute(Qt::WA_NoSystemBackground);
    m_panel->setObjectName(QStringLiteral("DockAppFanPanel"));
    FloatingWindows::shared().adopt(m_panel.get(), FloatingWindows::Role::utility);
    // The grid's surface is glass; of a fan, the area its items cover, which
    // is all that shows where nothing composites.
    const WindowTranslucency::GlassRegion glass = [this]() -> QList<QRect> {
        if (!m_root)
            return {};
        const DockAppFanGeometry& geometry = m_root->geometry();
        if (geometry.mode == DockAppFanGeometry::Mode::grid)
            return {geometry.panel.toAlignedRect()};
        // Every icon and pill, the empty folder's hint among them.
        QRectF covered;
        // The rectangles are final positions, so the region does not follow icons as they move.
        // The lists are united because the hint is found only among the labels.
        for (const QRectF& item : m_root->hitRects() + m_root->iconRects() + m_root->labelRects())
            covered |= item;
        // toAlignedRect() rounds outward, so no partly covered pixel is left out.
        return covered.isEmpty() ? QList<QRect>{} : QList<QRect>{covered.toAlignedRect()};
    };
    WindowTranslucency::shared().watch(m_panel.get(), glass, WindowTranslucency::glassOnly(glass));
}

// Opens a fan, or replaces the content when the same anchor is presented again; that case does not
// run the earlier dismissed callback. Does nothing without an anchor that still has a window.
void DockAppFanController::present(const DockAppFanRequest& request, DockAppFanAnchor* anchor,
                                   DockInteractionState* interaction,
                                   std::function<void(const DockApplication&)> open, std::function<void()> edit,
                                   std::function<void()> dismissed, const Environment& environment)
{
    if (!anchor || !anchor->window())
        return;
    // A different folder's fan is closed without motion and its owner told, before any of the new
    // state is stored.
    if (m_anchor && m_anchor != anchor)
        closeImmediately(true);
    // Makes a cleanUp() still pending from an earlier dismiss() return without touching this fan.
    ++m_generation;
    m_anchor = anchor;
    m_dismissed = std::move(dismissed);
    // A hold already taken on the same dock is kept. The depth thus rises by one per open fan
    // however often it is presented, matching the single decrement in releaseDockHold().
    if (!(m_holdsDock && m_interaction == interaction)) {
        releaseDockHold();
        m_interaction = interaction;
        if (interaction) {
            interaction->setPopoverDepth(interaction->popoverDepth() + 1);
            m_holdsDock = true;
        }
    }
    const DockAppFanGeometry geometry = DockAppFanGeometry::make(request, bool(edit));
    QPointer<DockAppFanController> self(this);
    DockAppFanView::Actions actions;
    // The application is opened first and the fan dismissed after. The edit action does it the
    // other way round: the dismissed callback has run and the dock hold is gone by the time edit()
    // is called.
    actions.openApplication = [self, open](const DockApplication& application) {
        if (open)
            open(application);
        if (self)
            self->dismiss();
    };
    if (edit) {
        actions.editFolder = [self, edit] {
            if (self)
                self->dismiss();
            edit();
        };
    }
    actions.dismiss = [self] {
        if (self)
            self->dismiss();
    };
    // Icons render at the scale of the screen the dock stands on.
    QWindow* dockWindow = anchor->window();
    // Taken from the dock's window because the panel has not been placed yet and may still report
    // another screen.
    const double scale = dockWindow->screen() ? dockWindow->screen()->devicePixelRatio() : dockWindow->devicePixelRatio();
    FrameClockFactory clocks = environment.frameClocks ? environment.frameClocks : FrameClockFactory(&makeTimerFrameClock);
    auto* view = new DockAppFanView(geometry, request.style, request.dark, request.animationsEnabled, actions, scale,
                                    environment.images, clocks(), m_panel.get());
    // Deleted later and not at once: this call can come from a callback of the old view, whose
    // handler is then still on the stack.
    if (m_root)
        m_root->deleteLater();
    m_root = view;

    // Forces the native window into being. Before that windowHandle() can be null, and the
    // transient parent has to be set ahead of show().
    m_panel->winId();
    if (QWindow* handle = m_panel->windowHandle(); handle && handle->transientParent() != dockWindow)
        handle->setTransientParent(dockWindow);
    // The one place the geometry's screen coordinates become Qt's.
    const Rect& frame = geometry.frame;
    m_panel->setGeometry(environment.coordinates.toQt(frame).toAlignedRect());
    view->setGeometry(0, 0, int(std::lround(frame.width)), int(std::lround(frame.height)));
    view->show();
    // Hide, show, then animate: the panel comes up with its items invisible, and the motion brings
    // them in.
    view->prepareForOpening();
    m_panel->show();
    m_panel->raise();
    view->animateOpen();
    installMonitors(environment);
    m_keyboard = environment.keyboardFocus;
    if (m_keyboard)
        m_keyboard->makeKey(m_panel->windowHandle());
}

// A second call during the closing motion does nothing, since m_anchor is already cleared;
// isOpen() is therefore false while the panel is still visible.
void DockAppFanController::dismiss()
{
    if (!m_anchor)
        return;
    const int generation = m_generation;
    removeMonitors();
    giveKeyboardBack();
    // The callback is moved out and the state cleared before it runs. A dismiss() from inside it
    // returns at once, and it cannot run twice.
    std::function<void()> dismissed = std::move(m_dismissed);
    m_dismissed = nullptr;
    m_anchor = nullptr;
    releaseDockHold();
    if (dismissed)
        dismissed();
    const double duration = m_root ? m_root->animateClose() : 0;
    QPointer<DockAppFanController> self(this);
    // Waits 0.02 s beyond the motion so its last frame can be drawn: 228 ms for a fan of five
    // icons, 180 ms for a grid, 20 ms without animation.
    QTimer::singleShot(int(std::lround((duration + 0.02) * 1000)), this, [self, generation] {
        if (self)
            self->cleanUp(generation);
    });
}

// Ends what dismiss() began. A changed generation or a set anchor means that a fan has been
// presented since, and the panel now belongs to it.
void DockAppFanController::cleanUp(int generation)
{
    if (generation != m_generation || m_anchor)
        return;
    m_panel->hide();
    if (QWindow* handle = m_panel->windowHandle())
        handle->setTransientParent(nullptr);
    if (m_root)
        m_root->deleteLater();
    m_root = nullptr;
}

void DockAppFanController::giveKeyboardBack()
{
    // The broker is held weakly, and forgetting it afterwards makes a repeated call harmless.
    if (m_keyboard)
        m_keyboard->resignKey(m_panel->windowHandle());
    m_keyboard.clear();
}

// The same teardown as dismiss() in one go, and it also works while a closing motion is under way.
// With `notify` false the callback is dropped, not kept for later.
void DockAppFanController::closeImmediately(bool notify)
{
    removeMonitors();
    giveKeyboardBack();
    std::function<void()> dismissed = std::move(m_dismissed);
    m_dismissed = nullptr;
    m_anchor = nullptr;
    releaseDockHold();
    m_panel->hide();
    if (QWindow* handle = m_panel->windowHandle())
        handle->setTransientParent(nullptr);
    if (m_root)
        m_root->deleteLater();
    m_root = nullptr;
    if (notify && dismissed)
        dismissed();
}

void DockAppFanController::releaseDockHold()
{
    // The flag pairs each decrement with one increment; without it a second close would take away
    // a hold that belongs to another card.
    if (!m_holdsDock)
        return;
    m_holdsDock = false;
    if (m_interaction) {
        // The count may have been lowered elsewhere in the meantime, so it stops at 0, and an
        // unchanged depth is not set again.
        const int depth = std::max(m_interaction->popoverDepth() - 1, 0);
        if (depth != m_interaction->popoverDepth())
            m_interaction->setPopoverDepth(depth);
    }
}

void DockAppFanController::installMonitors(const Environment& environment)
{
    // Presenting again without closing would otherwise connect each signal twice.
    removeMonitors();
    qApp->installEventFilter(this);
    m_monitoring = true;
    m_ownPid = environment.ownPid;
    QPointer<DockAppFanController> self(this);
    // Puts the dismissal off to the next turn of the event loop, because dismiss() disconnects the
    // very connections whose signal is being delivered. If several signals arrive together, the
    // later calls find nothing open.
    auto later = [self] {
        QTimer::singleShot(0, QCoreApplication::instance(), [self] {
            if (self)
                self->dismiss();
        });
    };
    if (environment.globalEvents) {
        m_observers << connect(environment.globalEvents, &GlobalEventMonitor::mouseDown, this, later);
        m_observers << connect(environment.globalEvents, &GlobalEventMonitor::otherProgramActivated, this, later);
    }
    if (environment.workspace) {
        m_observers << connect(environment.workspace, &Workspace::didActivate, this,
                               [self, later](const RunningApplicationInfo& application) {
                                   // Activation of this program itself does not close the fan.
                                   if (self && application.pid != self->m_ownPid)
                                       later();
                               });
    }
}

// May be called when nothing is installed, as installMonitors() does on a first opening.
void DockAppFanController::removeMonitors()
{
    if (m_monitoring)
        qApp->removeEventFilter(this);
    m_monitoring = false;
    for (const QMetaObject::Connection& connection : std::as_const(m_observers))
        disconnect(connection);
    m_observers.clear();
}

// Installed on the application, so it sees events for every object in it. Qt delivers an input
// event to the window and then to widgets inside; looking only at QWindow targets handles each
// press once.
bool DockAppFanController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape || !qobject_cast<QWindow*>(watched))
            return false;
        // Only while the fan itself or a dock panel has the keyboard: Escape
        // in any other window of this program belongs to that window.
        const QWindow* focused = QGuiApplication::focusWindow();
        const bool ours = focused
            && (focused == m_panel->windowHandle() || focused->property("morvickDockPanel").toBool());
        if (!ours)
            return false;
        dismiss();
        // Escape is consumed here so it does not also reach the focused window. Mouse presses are
        // passed on, so a click that closes the fan still does its own work.
        return true;
    }
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    auto* window = qobject_cast<QWindow*>(watched);
    if (!window)
        return false;
    auto* press = static_cast<QMouseEvent*>(event);
    if (press->button() != Qt::LeftButton && press->button() != Qt::RightButton)
        return false;
    if (window == m_panel->windowHandle())
        return false; // the fan handles its own clicks
    if (!m_anchor) {
        dismiss();
        return false;
    }
    if (window != m_anchor->window()) {
        dismiss();
        return false;
    }
    // A click on the folder tile itself is left to the tile.
    if (!m_anchor->tileInWindow().contains(press->position()))
        dismiss();
    return false;
}

} // namespace morvick
