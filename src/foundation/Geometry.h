#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <algorithm>
#include <cmath>

namespace morvick {

// Plain geometry values for the pure placement code. They carry no notion of
// which way y points: the code that uses them says which space it works in, and
// converts once where it meets Qt.

struct Point {
    double x = 0;
    double y = 0;

    bool operator==(const Point&) const = default;
    bool isFinite() const { return std::isfinite(x) && std::isfinite(y); }
    QPointF toQPointF() const { return {x, y}; }
    static Point fromQPointF(const QPointF& point) { return {point.x(), point.y()}; }
};

struct Size {
    double width = 0;
    double height = 0;

    bool operator==(const Size&) const = default;
    bool isFinite() const { return std::isfinite(width) && std::isfinite(height); }
    QSizeF toQSizeF() const { return {width, height}; }
    static Size fromQSizeF(const QSizeF& size) { return {size.width(), size.height()}; }
};

// An axis-aligned rectangle with a non-negative size; min y is simply the
// smaller y, whichever way y grows.
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool operator==(const Rect&) const = default;

    double minX() const { return x; }
    double minY() const { return y; }
    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    double midX() const { return x + width / 2; }
    double midY() const { return y + height / 2; }
    Point origin() const { return {x, y}; }
    Size size() const { return {width, height}; }

    // Every edge is a finite number (so a huge finite frame whose far edge
    // overflows is not).
    bool isFinite() const
    {
        return std::isfinite(x) && std::isfinite(y) && std::isfinite(maxX()) && std::isfinite(maxY());
    }
    bool isEmpty() const { return !(width > 0 && height > 0); }

    // The common part; a zero rectangle when the two only touch or are apart.
    Rect intersected(const Rect& other) const
    {
        // std::max and std::min would quietly drop a NaN edge and make a
        // nonsense rectangle overlap everything.
        for (double edge : {minX(), maxX(), minY(), maxY(), other.minX(), other.maxX(), other.minY(),
                            other.maxY()}) {
            if (std::isnan(edge))
                return {};
        }
        const double lx = std::max(minX(), other.minX());
        const double ly = std::max(minY(), other.minY());
        const double hx = std::min(maxX(), other.maxX());
        const double hy = std::min(maxY(), other.maxY());
        if (!(lx < hx && ly < hy))
            return {};
        return {lx, ly, hx - lx, hy - ly};
    }
    // Edges count as inside, so a pointer resting on the border still hits.
    bool contains(const Point& point) const
    {
        return point.x >= minX() && point.x <= maxX() && point.y >= minY() && point.y <= maxY();
    }
    // Moved out by `by` on every side (in, for a negative one).
    Rect grown(double by) const { return {x - by, y - by, width + 2 * by, height + 2 * by}; }
    // True only when the rectangles share an area, not just an edge.
    bool intersects(const Rect& other) const { return !intersected(other).isEmpty(); }
    double area() const { return isEmpty() ? 0.0 : width * height; }

    QRectF toQRectF() const { return {x, y, width, height}; }
    static Rect fromQRectF(const QRectF& rect)
    {
        const QRectF r = rect.normalized();
        return {r.x(), r.y(), r.width(), r.height()};
    }
};

// Screen geometry is kept with the origin at the bottom left of the primary
// screen and y growing upwards; Qt and the window server put the origin at the
// top left with y growing downwards. primaryMaxY is the max y of the first
// screen's frame. Each conversion is its own inverse.
inline Rect flippedVertically(const Rect& rect, double primaryMaxY)
{
    return {rect.x, primaryMaxY - rect.maxY(), rect.width, rect.height};
}
inline Point flippedVertically(const Point& point, double primaryMaxY)
{
    return {point.x, primaryMaxY - point.y};
}

} // namespace morvick
