/*
 * Works out where a rectangle lands on a magnified dock, where a menu opens beside it, and which
 * operation a drop gets. The functions keep no state and work on their arguments alone, so they
 * can be called in any order.
 */
#include "dock/interaction/DockMenuPlacement.h"

namespace morvick::DockMenuPlacement {

QRectF zoomAwareRect(const QRectF& rect, const QList<ZoomLevel>& hosts)
{
    QRectF drawn = rect;
    for (const ZoomLevel& host : hosts) {
        // An identity transform moves nothing, and an empty resting rectangle would make kx or ky
        // zero, which the lines below divide by.
        if (host.transform.isIdentity() || host.resting.isEmpty())
            continue;
        // Empty bounds mean the transform counts in window units, so kx and ky become 1. A host 64
        // wide with bounds 128 wide gives kx 0.5.
        const QSizeF units = host.bounds.isEmpty() ? host.resting.size() : host.bounds;
        const double kx = host.resting.width() / units.width();
        const double ky = host.resting.height() / units.height();
        // Into the host's own units, through its transform, and back.
        const QRectF local((drawn.x() - host.resting.x()) / kx, (drawn.y() - host.resting.y()) / ky,
                           drawn.width() / kx, drawn.height() / ky);
        const QRectF moved = host.transform.mapRect(local);
        drawn = QRectF(host.resting.x() + moved.x() * kx, host.resting.y() + moved.y() * ky, moved.width() * kx,
                       moved.height() * ky);
    }
    return drawn;
}

QPointF menuLocation(const QRectF& r, QSizeF menu, DockPosition position, bool flipped)
{
    const double w = menu.width(), h = menu.height();
    switch (position) {
    case DockPosition::left: return {r.right() + 8, flipped ? r.center().y() - h / 2 : r.center().y() + h / 2};
    case DockPosition::right: return {r.left() - w - 8, flipped ? r.center().y() - h / 2 : r.center().y() + h / 2};
    // The result is the menu's top edge, so with y up the height is added: an anchor with top 1000
    // and a 200 high menu gives 792 when flipped.
    case DockPosition::bottom: return {r.center().x() - w / 2, flipped ? r.top() - 8 - h : r.bottom() + 8 + h};
    case DockPosition::top: return {r.center().x() - w / 2, flipped ? r.bottom() + 8 : r.top() - 8};
    }
    return r.topLeft();
}

Qt::DropAction dropOperation(bool internal, Qt::DropAction preferred, Qt::DropActions allowed)
{
    if (internal) {
        // The preferred action is ignored here. With dockTileDragActions, which lacks move, this
        // gives copy.
        for (Qt::DropAction action : {Qt::MoveAction, Qt::CopyAction, Qt::LinkAction})
            if (allowed.testFlag(action))
                return action;
        return Qt::IgnoreAction;
    }
    if (preferred != Qt::IgnoreAction && (allowed & preferred) == preferred)
        return preferred;
    for (Qt::DropAction action : {Qt::CopyAction, Qt::MoveAction, Qt::LinkAction})
        if (allowed.testFlag(action))
            return action;
    return Qt::IgnoreAction;
}

} // namespace morvick::DockMenuPlacement
