/*
 * Works out where a tile's applications go when it opens: a fan of icons with pills beside them,
 * or a grid when the fan lacks room. make() picks the mode and hands the second to makeGrid().
 * Both start in screen space, where y grows upward, and store centres relative to the panel's
 * top-left corner with y downward; frame stays in screen space. The rect helpers turn such centres
 * into areas for drawing and pointer hits.
 */
#include "dock/interaction/DockAppFanGeometry.h"

#include "dock/model/DockAppFanLayout.h"

#include <algorithm>
#include <cmath>

namespace morvick {

namespace {

constexpr double half = DockAppFanGeometry::iconSide / 2;

QRectF toQt(const Rect& r) { return QRectF(r.x, r.y, r.width, r.height); }
Rect fromQt(const QRectF& r) { return Rect{r.x(), r.y(), r.width(), r.height()}; }

// Outward to whole points.
QRectF integral(const QRectF& r)
{
    const double left = std::floor(r.left()), top = std::floor(r.top());
    return QRectF(left, top, std::ceil(r.right()) - left, std::ceil(r.bottom()) - top);
}

} // namespace

DockAppFanGeometry DockAppFanGeometry::make(const DockAppFanRequest& request, bool editable)
{
    const Rect& tile = request.tile;
    const Rect& screen = request.screen;
    const double available = isVertical(request.position) ? screen.height : screen.height - tile.height - 40;
    int rows = int(available / slotSpacing);
    if (rows < 2)
        rows = 1;
    const int count = int(request.applications.size());
    // The edit slot takes a row of its own, so eight editable applications need nine rows. An
    // empty list gets no edit slot, only one slot for the hint.
    const int extra = editable && count > 0 ? 1 : 0;
    if (count > 8 || rows < count + extra)
        return makeGrid(request);

    const int n = std::max(count + extra, 1);
    const QList<DockAppFanLayout::Item> items = DockAppFanLayout::compute(n, request.position, tile, screen);
    QList<QPointF> centres; // screen space
    for (const DockAppFanLayout::Item& item : items)
        centres.append(QPointF(tile.midX() + item.center.x, tile.midY() + item.center.y));

    // A side dock's column stays on the screen whenever it fits.
    if (isVertical(request.position) && !centres.isEmpty()) {
        // As y grows upward, top is the largest y. With screen.maxY() at 900 and the highest
        // icon's edge at 930, the column moves by -30. A column past both ends is aligned to the
        // top.
        double top = centres.front().y(), bottom = top;
        for (const QPointF& c : centres) {
            top = std::max(top, c.y());
            bottom = std::min(bottom, c.y());
        }
        double shift = 0;
        if (top + half > screen.maxY())
            shift = screen.maxY() - (top + half);
        else if (bottom - half < screen.minY())
            shift = screen.minY() - (bottom - half);
        for (QPointF& c : centres)
            c.ry() += shift;
    }

    // The tile, every icon with an 8-point margin and room for its pill.
    QRectF frame = toQt(tile);
    for (int i = 0; i < centres.size(); ++i) {
        const QRectF icon(centres[i].x() - half, centres[i].y() - half, iconSide, iconSide);
        frame = frame.united(icon.adjusted(-8, -8, 8, 8));
        // Reserves the pill's space: the 10-point gap and the widest pill, 222, need 232 of these
        // 250 points.
        frame = frame.united(icon.translated(items[i].labelLeading ? -250 : 250, 0));
    }
    // Room beyond the screen is cut off, but the tile is kept whole, so origin needs no clamping
    // here.
    frame = integral(frame.intersected(toQt(screen).united(toQt(tile))));

    DockAppFanGeometry geometry;
    geometry.mode = Mode::fan;
    geometry.frame = fromQt(frame);
    geometry.folderName = request.folderName;
    geometry.origin = QPointF(tile.midX() - frame.left(), frame.bottom() - tile.midY());
    // bottom() is the larger y, hence the upper edge on screen; a point 30 below that edge gets y
    // 30.
    auto panelPoint = [&frame](QPointF c) { return QPointF(c.x() - frame.left(), frame.bottom() - c.y()); };
    if (count > 0) {
        for (int k = 0; k < count; ++k)
            geometry.entries.append(Entry{k, request.applications[k], panelPoint(centres[k]), items[k].labelLeading});
        if (extra)
            geometry.edit = Slot{panelPoint(centres[count]), items[count].labelLeading};
    } else {
        geometry.emptyLabel = Slot{panelPoint(centres[0]), items[0].labelLeading};
    }
    return geometry;
}

DockAppFanGeometry DockAppFanGeometry::makeGrid(const DockAppFanRequest& request)
{
    const Rect& tile = request.tile;
    const Rect& screen = request.screen;
    const int count = int(request.applications.size());
    // Nine applications make 3 columns, ten to twelve 4, more 5; ten thus take (10 + 3) / 4 = 3
    // rows.
    const int columns = count < 10 ? 3 : count <= 12 ? 4 : 5;
    const int rows = (count + columns - 1) / columns;
    const double width = cellWidth * columns + 28;
    // 54 is the 40-point header plus 14 below the last row.
    const double height = cellHeight * rows + 54;
    QPointF corner; // bottom-left, screen space
    switch (request.position) {
    case DockPosition::left: corner = {tile.maxX() + 12, tile.midY() - height / 2}; break;
    case DockPosition::right: corner = {tile.minX() - 12 - width, tile.midY() - height / 2}; break;
    case DockPosition::bottom: corner = {tile.midX() - width / 2, tile.maxY() + 12}; break;
    case DockPosition::top: corner = {tile.midX() - width / 2, tile.minY() - 12 - height}; break;
    }
    // The left or bottom inset wins when the grid is larger than the screen.
    corner.setX(std::max(screen.minX() + 8, std::min(corner.x(), screen.maxX() - 8 - width)));
    corner.setY(std::max(screen.minY() + 8, std::min(corner.y(), screen.maxY() - 8 - height)));
    const QRectF frame = integral(QRectF(corner, QSizeF(width, height)));

    DockAppFanGeometry geometry;
    geometry.mode = Mode::grid;
    geometry.frame = fromQt(frame);
    geometry.folderName = request.folderName;
    geometry.columns = columns;
    geometry.panel = QRectF(0, 0, frame.width(), frame.height());
    for (int k = 0; k < count; ++k) {
        const int column = k % columns, row = k / columns;
        geometry.entries.append(Entry{k, request.applications[k],
                                      QPointF(14 + cellWidth * (column + 0.5), 40 + cellHeight * row + 32), false});
    }
    // The tile normally lies outside the grid, so its centre is pulled to the panel's edge; for a
    // bottom dock, y becomes the frame's height.
    geometry.origin = QPointF(std::clamp(tile.midX() - frame.left(), 0.0, frame.width()),
                              std::clamp(frame.bottom() - tile.midY(), 0.0, frame.height()));
    return geometry;
}

QRectF DockAppFanGeometry::iconRect(QPointF center)
{
    return QRectF(center.x() - half, center.y() - half, iconSide, iconSide);
}

QSizeF DockAppFanGeometry::pillSize(QSizeF text)
{
    // Text of 63.2 by 15.5 gives a pill of 86 by 26; text wider than 200 still gives 222.
    return QSizeF(std::min(std::ceil(text.width()), 200.0) + 22, std::ceil(text.height()) + 10);
}

QRectF DockAppFanGeometry::pillRect(const QRectF& icon, QSizeF pill, bool leading)
{
    const double x = leading ? icon.left() - 10 - pill.width() : icon.right() + 10;
    return QRectF(x, icon.center().y() - pill.height() / 2, pill.width(), pill.height());
}

QRectF DockAppFanGeometry::fanHitRect(const QRectF& icon, const QRectF& pill)
{
    // The union also covers the gap between icon and pill, so a pointer crossing it stays inside.
    return icon.united(pill).adjusted(-2, -4, 2, 4);
}

QRectF DockAppFanGeometry::emptyHintRect(const Slot& slot, QSizeF pill, double panelWidth)
{
    double left = slot.leading ? slot.center.x() + half - pill.width() : slot.center.x() - half;
    // The inner max keeps the upper limit from going below zero, which std::clamp requires; a pill
    // wider than the panel starts at 0.
    left = std::clamp(left, 0.0, std::max(panelWidth - pill.width(), 0.0));
    return QRectF(left, slot.center.y() - pill.height() / 2, pill.width(), pill.height());
}

// Ends 132 points before the panel's right edge, so an edit button up to 118 wide, with its
// 14-point margin, doesn't overlap the title. Both are centred on y 20.
QRectF DockAppFanGeometry::gridTitleRect(double panelWidth) { return QRectF(18, 11, panelWidth - 150, 18); }

QRectF DockAppFanGeometry::gridNameRect(QPointF center)
{
    return QRectF(center.x() - 39, center.y() + half + 4, 78, 28);
}

QRectF DockAppFanGeometry::gridHitRect(QPointF center) { return QRectF(center.x() - 40, center.y() - 24, 80, 84); }

QRectF DockAppFanGeometry::gridEditRect(double panelWidth, double width)
{
    return QRectF(panelWidth - 14 - width, 9, width, 22);
}

} // namespace morvick
