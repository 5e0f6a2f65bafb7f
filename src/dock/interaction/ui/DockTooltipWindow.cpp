/*
 * Draws the tooltip label in one shared window and moves it with the magnification wave. show()
 * measures the text, stores owner and anchor, connects to the followed magnifier and calls ride(),
 * which each later waveChanged calls again. ride() either gives the window a new geometry or
 * repaints just the label's old and new places, directly through the backing store if it can and
 * through paintEvent() otherwise. Both routes draw the same cached image. hide() only gives up
 * ownership; the window closes on a later turn of the event loop if it still has no owner.
 */
#include "dock/interaction/ui/DockTooltipWindow.h"
#include "platform/FloatingWindows.h"
#include "platform/WindowTranslucency.h"

#include "dock/interaction/DockMagnifier.h"
#include "dock/interaction/DockTooltipGeometry.h"
#include "widgets/framework/DockColors.h"

#include <QBackingStore>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QWindow>
#include <cmath>

namespace morvick {

namespace {

constexpr double labelWidthLimit = 240;
constexpr int labelLines = 2;

QFont labelFont(const QFont& base)
{
    QFont font = base;
    font.setPixelSize(14);
    font.setWeight(QFont::Normal);
    return font;
}

// The text at its ideal size: at most 240 points wide and two lines.
QSizeF textSize(const QFont& font, const QString& text)
{
    const QFontMetricsF metrics(font);
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, labelWidthLimit, 1e6),
                                               Qt::AlignHCenter | Qt::TextWordWrap, text);
    // A single long word can come back wider than the limit and a long name taller than two lines,
    // so both are capped: at a line spacing of 17, three lines of 51 become 34.
    return QSizeF(std::min(bounds.width(), labelWidthLimit),
                  std::min(bounds.height(), metrics.lineSpacing() * labelLines));
}

} // namespace

namespace {
DockTooltipWindow* g_sharedTooltipWindow = nullptr;
}

DockTooltipWindow& DockTooltipWindow::shared()
{
    if (!g_sharedTooltipWindow)
        g_sharedTooltipWindow = new DockTooltipWindow;
    return *g_sharedTooltipWindow;
}

// Null until shared() has run once; asking here does not create the window.
DockTooltipWindow* DockTooltipWindow::existing() { return g_sharedTooltipWindow; }

DockTooltipWindow::DockTooltipWindow()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
                           | Qt::WindowTransparentForInput | Qt::NoDropShadowWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(labelFont(font()));
    FloatingWindows::shared().adopt(this, FloatingWindows::Role::tooltip);
    // The window has room for the whole wave; only the label is glass, and
    // only the label shows where nothing composites.
    const WindowTranslucency::GlassRegion label = [this]() -> QList<QRect> {
        // Reads the members at each call, so the region follows the label. Subtracting the
        // window's corner turns global coordinates into local ones.
        if (!m_labelFrame || !m_shown)
            return {};
        return {m_coordinates.toQt(*m_labelFrame).translated(-QPointF(geometry().topLeft())).toAlignedRect()};
    };
    WindowTranslucency::shared().watch(this, label, WindowTranslucency::glassOnly(label));
}

DockTooltipWindow::~DockTooltipWindow() = default;

void DockTooltipWindow::show(const DockTooltipRequest& request, QWindow* parent, const QUuid& owner,
                             const std::optional<DockTooltipFollow>& follow, const Rect& anchor,
                             const DesktopCoordinates& coordinates)
{
    // Claiming the window also cancels a pending close, since closeIfUnowned() does nothing once
    // there is an owner.
    m_owner = owner;
    if (!m_shown || !(*m_shown == request)) {
        // A change of position, clearance or style alone keeps the label.
        if (!m_shown || m_shown->name != request.name || m_shown->dark != request.dark) {
            // Sizes hold for one font only, so a new font empties them. The size limit keeps the
            // hash from growing with every name ever shown.
            if (m_textSizesFont != font() || m_textSizes.size() >= keptLabelImages * 4) {
                m_textSizes.clear();
                m_textSizesFont = font();
            }
            auto known = m_textSizes.constFind(request.name);
            if (known == m_textSizes.cend())
                known = m_textSizes.insert(request.name, textSize(font(), request.name));
            const QSizeF text = *known;
            // The padding matches the text insets in labelImage(), 14 at each side and 6 above and
            // below. Text of 60.2 by 17 gives 61 + 28 = 89 by 17 + 12 = 29.
            m_labelSize = QSize(int(std::ceil(text.width())) + 28, int(std::ceil(text.height())) + 12);
            ++m_renders;
        }
        m_shown = request;
    }
    m_restingAnchor = anchor;
    m_follow = follow;
    setFollowing(follow ? follow->magnifier.data() : nullptr);
    m_coordinates = coordinates;
    // Depends on the label size, so it comes after the measuring above.
    m_radius = DockTooltipGeometry::cornerRadius(m_labelSize.height());
    if (m_parent != parent) {
        m_parent = parent;
        // Without a panel frame, ride() has to work out the window's geometry again for the new
        // parent.
        m_panelFrame.reset();
        // Above the dock panel it belongs to.
        winId();
        // winId() has just forced the native window into being; without it the handle can still be
        // null before the first show.
        if (QWindow* handle = windowHandle())
            handle->setTransientParent(parent);
    }
    // Offset 0 and scale 1 describe the tile at rest. ride() derives the room for the wave from
    // this frame and returns early without it.
    m_restingFrame = labelFrameFor(0, 1, this->follow());
    ride();
    if (!isVisible())
        QWidget::show();
}

void DockTooltipWindow::hide(const QUuid& owner)
{
    // Only the current owner can hide: if A shows, then B shows, a late hide from A ends here.
    if (!m_owner || *m_owner != owner)
        return;
    m_owner.reset();
    // A show from another driver before the next turn keeps the window up.
    QPointer<DockTooltipWindow> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->closeIfUnowned();
    });
}

void DockTooltipWindow::closeIfUnowned()
{
    if (m_owner)
        return;
    QWidget::hide();
    if (QWindow* handle = windowHandle())
        handle->setTransientParent(nullptr);
    // Forgetting the parent makes the next show() set the transient parent again, even if it is
    // the same window.
    m_parent = nullptr;
    m_panelFrame.reset();
}

void DockTooltipWindow::setFollowing(DockMagnifier* magnifier)
{
    // The old connection goes first, so repeated shows do not stack up and one magnifier at most
    // drives the label.
    QObject::disconnect(m_following);
    if (!magnifier)
        return;
    QPointer<DockTooltipWindow> self(this);
    QPointer<DockMagnifier> source(magnifier);
    m_following = connect(magnifier, &DockMagnifier::waveChanged, this, [self, source] {
        if (self && source)
            self->magnifierDidChange(source);
    });
}

void DockTooltipWindow::magnifierDidChange(DockMagnifier* magnifier)
{
    // After hide() there is no owner, so the label stands still until the window closes.
    if (m_owner && m_follow && m_follow->magnifier == magnifier && isVisible())
        ride();
}

// Drops the cached images and text sizes, and answers whether there was anything to drop. It
// refuses while the window is owned or visible, when the next paint would need them again.
bool DockTooltipWindow::releaseWhileHidden()
{
    if (m_owner || isVisible() || (m_labelImages.isEmpty() && m_textSizes.isEmpty()))
        return false;
    m_labelImages.clear();
    // clear() can keep the list's capacity; squeeze() gives that memory back.
    m_labelImages.squeeze();
    m_textSizes = {};
    return true;
}

std::optional<DockTooltipGeometry::Follow> DockTooltipWindow::follow() const
{
    // A magnifier that is gone counts as no follow, and ride() then leaves the label at its
    // resting place.
    if (!m_follow || !m_follow->magnifier)
        return std::nullopt;
    const DockMagnifier::Geometry& geometry = m_follow->magnifier->geometry();
    return DockTooltipGeometry::Follow{geometry.fittingScale, m_follow->span.value_or(geometry.iconSize),
                                       geometry.enabled, geometry.maximum, geometry.growthLimit()};
}

// The label's frame for one moment of the wave; none before the first show(), when there is no
// request or anchor.
std::optional<Rect> DockTooltipWindow::labelFrameFor(double offset, double scale,
                                                     const std::optional<DockTooltipGeometry::Follow>& follow) const
{
    if (!m_shown || !m_restingAnchor)
        return std::nullopt;
    return DockTooltipGeometry::labelFrame(*m_restingAnchor, m_shown->clearance,
                                           Size{double(m_labelSize.width()), double(m_labelSize.height())},
                                           m_shown->position, follow, offset, scale);
}

// Moves the label to where the wave puts its tile now. The window's own geometry changes only when
// the area needed leaves m_panelFrame, which spares a native resize on most frames of a ride.
void DockTooltipWindow::ride()
{
    if (!m_restingFrame || !m_parent || !m_shown)
        return;
    double scale = 1, offset = 0;
    const std::optional<DockTooltipGeometry::Follow> follow = this->follow();
    if (follow) {
        const auto& wave = m_follow->magnifier->wave();
        const int index = m_follow->index;
        scale = DockMagnifier::scaleOf(wave, index);
        // An index outside either list leaves the offset at 0. Both lengths are tested, since
        // nothing here ties them together.
        if (wave && index >= 0 && std::size_t(index) < wave->scales.size() && index < int(wave->offsets.size()))
            offset = wave->offsets[std::size_t(index)];
    }
    const std::optional<Rect> target = labelFrameFor(offset, scale, follow);
    if (!target)
        return;
    const Rect room = DockTooltipGeometry::room(*m_restingFrame, m_shown->position, follow);
    // The last two values are width and height: x from 10 to 110 united with 90 to 130 gives x 10
    // and width 120.
    const Rect united{std::min(room.minX(), target->minX()), std::min(room.minY(), target->minY()),
                      std::max(room.maxX(), target->maxX()) - std::min(room.minX(), target->minX()),
                      std::max(room.maxY(), target->maxY()) - std::min(room.minY(), target->minY())};
    const bool contained = m_panelFrame && m_panelFrame->minX() <= united.minX() && m_panelFrame->minY() <= united.minY()
        && m_panelFrame->maxX() >= united.maxX() && m_panelFrame->maxY() >= united.maxY();
    if (!contained) {
        const Rect parent = m_coordinates.toScreen(QRectF(m_parent->geometry()));
        m_panelFrame = DockTooltipGeometry::panelFrame(united, parent, m_shown->position);
        // Local coordinates count from the window's corner, so after a new geometry the whole
        // window is repainted instead of two rectangles.
        setGeometry(m_coordinates.toQt(*m_panelFrame).toAlignedRect());
        m_labelFrame = target;
        update();
        return;
    }
    if (m_labelFrame != target) {
        // Only where the label was and where it goes: the window spans the wave.
        const std::optional<Rect> before = m_labelFrame;
        m_labelFrame = target;
        // One rectangle where they overlap, as they do while it rides: each
        // is cleared, painted and sent on its own.
        const QRect now = labelRect(*target).toAlignedRect().adjusted(-1, -1, 1, 1);
        // The extra pixel on each side takes in the rounding done in paintLabel(). Without an
        // earlier frame this stays empty and intersects nothing, so the update() branch runs.
        const QRect was = before ? labelRect(*before).toAlignedRect().adjusted(-1, -1, 1, 1) : QRect();
        if (was.intersects(now)) {
            if (!paintNow(was.united(now)))
                update(was.united(now));
        } else {
            update(was);
            update(now);
        }
    }
}

bool DockTooltipWindow::paintNow(const QRect& rect)
{
    // The label rides the wave at every frame: straight into the window's
    // backing store, without a trip through the event loop and the widget
    // repaint. Only where the window shows as it is drawn (a compositor runs)
    // and is on screen at its size; else the paint event draws it.
    QWindow* handle = windowHandle();
    QBackingStore* store = backingStore();
    if (!WindowTranslucency::shared().composited() || !isVisible() || !handle || !handle->isExposed() || !store
        || store->size() != size() || !updatesEnabled())
        return false;
    // Clipped to the window. An empty result has nothing to draw and counts as done, so the caller
    // queues no repaint.
    const QRegion region(rect & this->rect());
    if (region.isEmpty())
        return true;
    // The region spans the old place as well as the new one, so both change in a single flush.
    store->beginPaint(region);
    {
        // The inner scope ends the painter before endPaint(), which must not run while one is
        // still active on the device.
        QPainter painter(store->paintDevice());
        painter.setClipRegion(region);
        paintLabel(painter);
    }
    store->endPaint();
    store->flush(region, handle);
    WindowTranslucency::shared().glassMoved(this);
    ++m_directPaints;
    return true;
}

// Needs m_labelFrame and m_shown: ride() has set or tested them before painting directly, and
// paintEvent() tests both.
void DockTooltipWindow::paintLabel(QPainter& painter)
{
    const QRectF label = labelRect(*m_labelFrame);
    // The device's own ratio: the widget's looks its screen up each time.
    const double scale = painter.device()->devicePixelRatio();
    // Rounds to whole device pixels so that the image is not resampled: at ratio 2, x = 10.3
    // becomes round(20.6) / 2 = 10.5.
    const QPointF at(std::round(label.x() * scale) / scale, std::round(label.y() * scale) / scale);
    painter.drawImage(at, labelImage(label.size(), scale));
}

QRectF DockTooltipWindow::labelRect(const Rect& frame) const
{
    return m_coordinates.toQt(frame).translated(-QPointF(geometry().topLeft()));
}

QImage DockTooltipWindow::labelImage(const QSizeF& size, double scale)
{
    const QSize pixels = (size * scale).toSize();
    // Holds each input of the drawing that can vary, so a change in any of them misses the cache
    // and draws anew.
    const LabelImageKey key{m_shown->name, pixels, m_shown->dark, m_radius, scale, font()};
    for (qsizetype i = 0; i < m_labelImages.size(); ++i) {
        if (m_labelImages[i].first == key) {
            // A hit moves to the front and the last entry is dropped when the list is full, so the
            // label unused for longest goes first.
            if (i > 0)
                m_labelImages.move(i, 0);
            return m_labelImages.first().second;
        }
    }
    // The label is drawn once, as an image placed on whole pixels as it
    // rides the wave: no outline or text is laid out again per frame.
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, the painter counts in points: at ratio 2, a label of 89 by 29 has 178 by
    // 58 pixels.
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF label(QPointF(), size);
    QPainterPath path;
    // The half-point inset keeps the outline inside the image; a pen of 0.5 reaches 0.25 beyond
    // the path.
    path.addRoundedRect(label.adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    const bool dark = m_shown->dark;
    painter.fillPath(path, labelFill(dark));
    painter.setPen(QPen(dark ? QColor(255, 255, 255, 46) : QColor(0, 0, 0, 38), 0.5));
    painter.drawPath(path);
    painter.setPen(dark ? QColor(255, 255, 255) : QColor(0x1d, 0x1d, 0x1f));
    painter.setFont(font());
    // Two lines at most: the second is cut.
    painter.drawText(label.adjusted(14, 6, -14, -6), Qt::AlignCenter | Qt::TextWordWrap, m_shown->name);
    painter.end();
    ++m_labelDrawings;
    m_labelImages.prepend({key, image});
    if (m_labelImages.size() > keptLabelImages)
        m_labelImages.removeLast();
    return image;
}

QColor DockTooltipWindow::labelFill(bool dark)
{
    // Uses the system style whatever the request says, which is why the image key has no style in
    // it.
    QColor fill = DockColors::tileFill(dark, DockSurfaceStyle::system);
    fill.setAlphaF(0.94f);
    return fill;
}

void DockTooltipWindow::paintEvent(QPaintEvent*)
{
    // A paint event may arrive before the label has a frame, and paintLabel() dereferences both
    // values.
    if (!m_labelFrame || !m_shown)
        return;
    QPainter painter(this);
    paintLabel(painter);
}

} // namespace morvick
