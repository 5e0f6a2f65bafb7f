#pragma once

#include "model/DockPreferences.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>
#include <Qt>

namespace morvick {

// Where things of the dock are drawn while it magnifies, and where its menus
// open. Pure.
namespace DockMenuPlacement {

// One magnified host around a rectangle: its resting rectangle (window
// coordinates), its own size in the units of its transform, and the held
// transform of its own coordinates.
struct ZoomLevel {
    QRectF resting;
    QSizeF bounds;
    QTransform transform;
};

// Where `rect` (window coordinates, at rest) is drawn inside the magnified
// hosts around it, innermost first: each host's transform is applied in turn.
QRectF zoomAwareRect(const QRectF& rect, const QList<ZoomLevel>& hosts);

// The top-left corner of a menu of `menu` size opened 8 points beside
// `anchor`, on the side away from the screen edge and centred on it along the
// dock. `flipped`: y grows downwards (Qt), else upwards.
QPointF menuLocation(const QRectF& anchor, QSizeF menu, DockPosition position, bool flipped);

// The operations a dock tile's own drag offers. Other programs get no move,
// so a file manager never moves the user's file or folder away; the dock
// takes its own drag with whichever of these it offers.
inline constexpr Qt::DropActions dockTileDragActions = Qt::CopyAction | Qt::LinkAction;

// Choosing a drop's operation: a drag of a dock tile is taken with the first
// of move, copy and link its source offers, or not at all; any other drag takes the tile's preferred operation when the source allows
// it, else the first of copy, move and link it allows.
Qt::DropAction dropOperation(bool internal, Qt::DropAction preferred, Qt::DropActions allowed);

} // namespace DockMenuPlacement

} // namespace morvick
