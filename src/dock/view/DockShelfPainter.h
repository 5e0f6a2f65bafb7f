#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>

class QPainter;

namespace morvick {

// Draws the dock's shelf: a rounded surface with an optional hairline edge.
// The shape is drawn once into an image for its corner radius, colours and
// place within a device pixel, somewhat longer than the shelf, and later
// frames only place that image: whole, or its two halves at the shelf's two
// ends while the shelf is shorter by whole device pixels. So a frame of the
// magnification wave repaints the shelf under the moving tiles without
// flattening its rounded outline again, however the shelf stretches. At
// rest nothing is kept: only the part a paint shows is drawn, on the same
// pixels the kept shape would be. Main thread.
class DockShelfPainter {
public:
    // Paints the shelf filling `rect` with `fill`, its edge stroked with
    // `edge` (invalid: none). A painter that scales or rotates draws the
    // outline directly. `onClearGround`: nothing is painted under it yet (the
    // ground is transparent), so its image is copied rather than blended.
    // `keep`: the shelf moves (the wave stretches it), so its shape is kept
    // for the frames to come; otherwise what was kept goes.
    void paint(QPainter& painter, const QRectF& rect, double radius, const QColor& fill, const QColor& edge,
               bool onClearGround = false, bool keep = true);
    // Lets go of the kept shape.
    void release() { m_image = QImage(); }
    bool keepsShape() const { return !m_image.isNull(); }

    // Where a shelf drawn as `before` looks different once drawn as `after`:
    // when it only grew or shrank along the dock, the two ends as far as
    // their rounded corners reach; otherwise both rectangles whole.
    static QList<QRectF> changedArea(const QRectF& before, const QRectF& after, double radiusBefore,
                                     double radiusAfter, bool vertical);

    // How often the shape was drawn afresh (for tests and benchmarks).
    int renders() const { return m_renders; }

    // How many device pixels longer than the shelf the shape is drawn, when
    // the shelf is long enough to be placed in two halves.
    static constexpr int stretchSlack = 256;

private:
    struct Key {
        QSizeF size;
        QPointF phase; // where the shelf starts within its first device pixel
        double radius = 0;
        double scale = 0;
        QRgb fill = 0;
        QRgb edge = 0;
        bool hasEdge = false;
        bool operator==(const Key&) const = default;
    };

    static void drawShape(QPainter& painter, const QRectF& rect, double radius, const QColor& fill,
                          const QColor& edge);

    Key m_key;
    QImage m_image;
    int m_renders = 0;
};

} // namespace morvick
