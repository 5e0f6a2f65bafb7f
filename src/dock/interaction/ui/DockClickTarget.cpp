/*
 * Turns the presses, moves and releases on one dock tile into opening it, toggling its widget,
 * showing its menu or dragging it out, and answers drops onto it. mouseDown() records where the
 * press began and resets the flags that mouseUp() and mouseDragged() read to tell click, menu and
 * drag apart. A drag runs in a session whose signals lead to dragMoved() and dragEnded(), where
 * the tile glides back, lands at an insertion or is removed. The menu host at the end works apart
 * from this and pairs modifier presses with their releases.
 */
#include "dock/interaction/ui/DockClickTarget.h"
#include "foundation/DesktopWords.h"

#include "dock/interaction/DockMagnifiedClickRouter.h"

#include "dock/interaction/DockDragPayload.h"
#include "dock/interaction/DockMenuPlacement.h"
#include "widgets/framework/DockInteractionState.h"

#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace morvick {

namespace {

// Shared by all click targets, not kept per tile; it stands for the middle until first written.
double grabbed = 0.5;

// The tile may hand over new callbacks while one runs (an action that changes
// the dock rebuilds its tiles): every callback runs from a copy.
template <class F, class... Args> auto run(const F& callback, Args&&... args)
{
    const F copy = callback;
    return copy(std::forward<Args>(args)...);
}

} // namespace

DockClickTarget::DockClickTarget(Place place) : m_place(std::move(place)) {}

DockClickTarget::~DockClickTarget()
{
    *m_alive = false;
    // Deletion waits for the event loop, because this destructor may run inside one of the
    // session's own signals. The session can thus outlive the target; its handlers hold a weak
    // pointer to m_alive, which expires with this object and turns them into no-ops.
    if (m_session)
        m_session.release()->deleteLater();
}

// A press or drag under way keeps its flags, origin and session; only what it calls from now on
// changes.
void DockClickTarget::update(Tile tile) { m_tile = std::move(tile); }

double DockClickTarget::dragGrabFraction() { return grabbed; }

void DockClickTarget::setDragGrabFraction(double fraction)
{
    grabbed = std::isnan(fraction) ? 0 : std::clamp(fraction, 0.0, 1.0);
}

// Example: a press at x 120 on a reference that starts at 100 and is 50 wide gives 20 / 50 = 0.4;
// at x 90 the -0.2 is clamped to 0. A side shorter than 1 counts as 1, so an empty reference never
// divides by zero.
double DockClickTarget::grabFraction(QPointF point, const QRectF& reference, DockPosition position)
{
    const QPointF local = point - reference.topLeft();
    double fraction = 0;
    if (isVertical(position))
        fraction = local.y() / std::max(reference.height(), 1.0); // from the top, y down
    else
        fraction = reference.width() >= 1 ? local.x() / reference.width() : local.x();
    // clamp() cannot bring NaN into range, so it is caught first.
    if (std::isnan(fraction))
        return 0;
    return std::clamp(fraction, 0.0, 1.0);
}

bool DockClickTarget::inside(QPointF point) const
{
    // The drawn (magnified) frame when there is one, so a release on the
    // enlarged icon counts even where the resting tile does not reach.
    if (m_place.drawnRect)
        if (const std::optional<QRectF> drawn = m_place.drawnRect())
            return drawn->contains(point);
    // Without a resting frame either, no release counts as inside.
    return m_place.restingRect && m_place.restingRect().contains(point);
}

QPointF DockClickTarget::restingPoint(QPointF point) const
{
    // A magnified tile is drawn larger and shifted: the grab is where the
    // press lies on the picture, carried over to the frame the dock lays out.
    if (!m_place.drawnRect || !m_place.restingRect)
        return point;
    const std::optional<QRectF> drawn = m_place.drawnRect();
    if (!drawn || drawn->isEmpty())
        return point;
    return DockMagnifiedClickRouter::map(point, {*drawn, m_place.restingRect()});
}

void DockClickTarget::mouseDown(QPointF point, Qt::KeyboardModifiers modifiers)
{
    m_dragOrigin = point;
    m_restingOrigin = restingPoint(point);
    m_pressedInside = true;
    m_didDrag = false;
    m_didShowMenu = false;
    // Must follow the resets above: rightMouseDown() sets m_didShowMenu, which keeps the coming
    // release from opening the tile.
    if (modifiers.testFlag(Qt::ControlModifier))
        rightMouseDown();
}

void DockClickTarget::rightMouseDown()
{
    // Set even when the tile has no menu, so a Control-click there does not fall back to opening
    // it.
    m_didShowMenu = true;
    if (!m_tile.menu)
        return;
    QMenu* menu = run(m_tile.menu);
    // The menu passes to presentMenu; with nobody to present it, it is deleted here.
    if (menu && m_place.presentMenu)
        m_place.presentMenu(menu);
    else
        delete menu;
}

void DockClickTarget::mouseUp(QPointF point, Qt::KeyboardModifiers modifiers)
{
    // Evaluated before m_pressedInside is cleared below, so one press can act at most once.
    const bool acts = m_pressedInside && !m_didDrag && !m_didShowMenu && !modifiers.testFlag(Qt::ControlModifier)
        && inside(point);
    m_pressedInside = false;
    if (!acts)
        return;
    // Option on a tile without a widget does nothing, not even open it.
    if (isOptionGesture(modifiers)) {
        if (m_tile.supportsWidget && m_tile.toggleWidget)
            run(m_tile.toggleWidget);
        return;
    }
    if (m_tile.open)
        run(m_tile.open);
}

void DockClickTarget::mouseDragged(QPointF point, Qt::KeyboardModifiers modifiers) { beginDragIfNeeded(point, modifiers); }

void DockClickTarget::beginDragIfNeeded(QPointF point, Qt::KeyboardModifiers modifiers)
{
    // m_didDrag limits a press to one drag. Option and Control belong to the widget and the menu,
    // so moving with them held starts none.
    if (!m_pressedInside || m_didDrag || isOptionGesture(modifiers)
        || modifiers.testFlag(Qt::ControlModifier) || !m_tile.dragURL || !m_place.sessions)
        return;
    const QPointF travel = point - m_dragOrigin;
    // The distance must exceed the threshold: a move by (3, 4) is exactly 5 and still a click, (4,
    // 4) is about 5.66 and starts the drag.
    if (std::hypot(travel.x(), travel.y()) <= dragThreshold)
        return;
    m_didDrag = true;
    m_pressedInside = false;

    const QRectF reference = m_place.grabReference ? m_place.grabReference()
                                                   : (m_place.restingRect ? m_place.restingRect() : QRectF());
    // Written before dragStateChanged(true) and the session, so whoever reacts to them already
    // finds this drag's fraction.
    setDragGrabFraction(grabFraction(m_restingOrigin, reference, m_tile.position));

    DockDragSession::Request request;
    request.data = DockDragPayload::make(*m_tile.dragURL);
    request.image = makeDragImage(request.hotSpot);
    m_dragImage = request.image;
    m_dragHotSpot = request.hotSpot;
    request.allowed = DockMenuPlacement::dockTileDragActions;
    request.preferred = Qt::CopyAction;
    // Taken before dragStateChanged(true), whose receiver may rearrange the dock; the end of the
    // drag is judged by the frame as it was at the start.
    m_originalDockFrame = m_tile.removalFrame ? m_tile.removalFrame() : Rect{};
    m_cancelledDrag = false;
    run(m_tile.dragStateChanged, true);

    std::unique_ptr<DockDragSession> session = m_place.sessions();
    // Without a session no signal will ever end the drag. The payload is deleted here and a
    // cancelled end is reported, so that dragStateChanged(true) still gets its matching false.
    if (!session) {
        delete request.data;
        dragEnded(Point{}, Qt::IgnoreAction, true);
        return;
    }
    DockDragSession* raw = session.get();
    m_session = std::move(session);
    std::weak_ptr<bool> alive = m_alive;
    QObject::connect(raw, &DockDragSession::moved, raw, [this, alive](Point at) {
        if (alive.lock())
            dragMoved(at);
    });
    QObject::connect(raw, &DockDragSession::ended, raw, [this, alive](Point at, Qt::DropAction action, bool cancelled) {
        if (alive.lock())
            dragEnded(at, action, cancelled);
    });
    // Started only once both signals are connected, so one sent from within start() is not lost.
    raw->start(m_place.source, request);
}

QImage DockClickTarget::makeDragImage(QPoint& hotSpot) const
{
    const QRectF rest = m_place.restingRect ? m_place.restingRect() : QRectF();
    const double scale = m_place.backingScale ? m_place.backingScale() : 2;
    QImage image;
    QRectF frame = rest;
    if (!m_tile.dragImage.isNull()) {
        // The tile's own image, square in the middle of the tile.
        const double side = std::max(1.0, std::min(rest.height() - 8, rest.width()));
        frame = QRectF(rest.center().x() - side / 2, rest.center().y() - side / 2, side, side);
        const int pixels = std::max(1, int(std::ceil(side * scale)));
        image = QImage(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSizeF fitted = QSizeF(m_tile.dragImage.size()).scaled(QSizeF(pixels, pixels), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(QPointF((pixels - fitted.width()) / 2, (pixels - fitted.height()) / 2), fitted),
                          m_tile.dragImage);
        painter.end();
        // Set only after painting: the painter above counts in pixels, and with the ratio already
        // set its coordinates would be scaled once more.
        image.setDevicePixelRatio(scale);
    } else if (m_place.snapshot) {
        if (const std::optional<QImage> snapshot = m_place.snapshot())
            image = *snapshot;
    }
    // Held by the point pressed on the picture, magnified or not.
    hotSpot = (m_restingOrigin - frame.topLeft()).toPoint();
    return image;
}

// An insertion outranks the distance from the dock. An unknown dock frame means sliding back, in
// step with dragEnded(), which never removes a tile without that frame.
bool DockClickTarget::slidesBackAt(Point point) const
{
    if (m_cancelledDrag)
        return true;
    if (m_tile.dropInteraction && m_tile.dropInteraction->insertion())
        return false; // about to land at the insertion
    if (m_originalDockFrame.isEmpty())
        return true;
    return m_originalDockFrame.grown(removalMargin).contains(point);
}

void DockClickTarget::dragMoved(Point point)
{
    if (m_session)
        m_session->slidesBack = slidesBackAt(point);
}

// Ends the tile's own drag. An action other than IgnoreAction means a target took the drop, so the
// tile is neither moved nor removed here.
void DockClickTarget::dragEnded(Point point, Qt::DropAction action, bool cancelled)
{
    m_cancelledDrag = cancelled;
    // What the last move decided: a drag let go without a drop glides back
    // unless it lands at an insertion or leaves the dock.
    const bool slidesBack = cancelled || (m_session && m_session->slidesBack);
    // Usually called from the session's own signal, so the session must survive until that
    // returns; slidesBack is read before it is let go.
    if (m_session)
        m_session.release()->deleteLater();
    if (action == Qt::IgnoreAction && slidesBack && m_place.slideBack)
        m_place.slideBack(std::exchange(m_dragImage, QImage()), m_dragHotSpot, m_restingOrigin);
    const bool nowhere = action == Qt::IgnoreAction && !cancelled;
    const Rect near = m_originalDockFrame.grown(removalMargin);
    const bool dockFrameKnown = !m_originalDockFrame.isEmpty();
    // The callbacks below rebuild the dock's tiles, this one's included.
    const Tile tile = m_tile;
    // Released near the dock without a drop: the tile lands at the shown
    // insertion (the commit comes before the drag state clears it).
    if (nowhere && (!dockFrameKnown || near.contains(point)) && tile.dropInteraction)
        tile.dropInteraction->commitInternalDrop();
    // From here on only locals are used, as the callbacks may replace this target's tile.
    DockDragPayload::finish();
    tile.dragStateChanged(false);
    tile.previewDrop({}, std::nullopt);
    // Removal comes last, when the drag state and the preview are already cleared.
    if (nowhere && dockFrameKnown && !near.contains(point))
        tile.removeFromDock();
}

Qt::DropAction DockClickTarget::dragUpdate(const QList<QUrl>& urls, bool internal, QPointF point,
                                           Qt::DropActions allowed)
{
    const Tile tile = m_tile;
    if (!tile.acceptsDrop(urls, internal)) {
        tile.previewDrop({}, std::nullopt);
        m_acceptedOperation = Qt::IgnoreAction;
        return Qt::IgnoreAction;
    }
    tile.previewDrop(urls, point);
    // Remembered because performDrop() is not told the action; it passes on what the last update
    // answered.
    m_acceptedOperation = tile.resolveDropOperation
        ? tile.resolveDropOperation(urls, internal, allowed)
        : DockMenuPlacement::dropOperation(internal, m_tile.preferredDropOperation, allowed);
    return m_acceptedOperation;
}

void DockClickTarget::dragExited() { run(m_tile.previewDrop, QList<QUrl>{}, std::optional<QPointF>{}); }

bool DockClickTarget::performDrop(const QList<QUrl>& urls, bool internal, QPointF point)
{
    // Keeps a release that follows the drop from counting as a click; the next mouseDown() resets
    // both flags.
    m_pressedInside = false;
    m_didDrag = true;
    const Tile tile = m_tile;
    const bool result = tile.receiveOperationDrop
        ? tile.receiveOperationDrop(urls, internal, point, m_acceptedOperation)
        : tile.receiveDrop(urls, internal, point);
    tile.previewDrop({}, std::nullopt);
    return result;
}

// Ends a drag over the tile, whereas the overload with arguments ends the tile's own.
void DockClickTarget::dragEnded()
{
    m_pressedInside = false;
    run(m_tile.previewDrop, QList<QUrl>{}, std::optional<QPointF>{});
}

bool DockTileMenuHost::mouseDown(Qt::KeyboardModifiers modifiers, bool inside)
{
    // The Option monitor sees the press first.
    if (option(modifiers) && inside) {
        m_optionPressedInside = true;
        return true;
    }
    // The position is not asked here; mouseUp() checks it before anything runs.
    m_modifierPressedInside = option(modifiers) || command(modifiers);
    return m_modifierPressedInside;
}

bool DockTileMenuHost::mouseUp(Qt::KeyboardModifiers modifiers, bool inside)
{
    // The release's modifiers do not matter here: letting go of Option before the button still
    // toggles the widget.
    if (m_optionPressedInside) {
        m_optionPressedInside = false;
        if (inside && toggleWidget)
            run(toggleWidget);
        return true; // swallowed, also outside
    }
    if (!m_modifierPressedInside)
        return false;
    m_modifierPressedInside = false;
    // On this path the modifier must still be held at the release. Option is tested first, so both
    // keys together toggle the widget.
    if (option(modifiers) && inside) {
        if (toggleWidget)
            run(toggleWidget);
        return true;
    }
    if (command(modifiers) && inside) {
        if (openApplication)
            run(openApplication);
        return true;
    }
    return false;
}

} // namespace morvick
