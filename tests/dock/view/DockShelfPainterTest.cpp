#include "dock/view/DockShelfPainter.h"
#include "dock/view/DockTileMetrics.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>
#include <gtest/gtest.h>

using namespace morvick;

namespace {

QImage paintedShelf(const std::function<void(QPainter&)>& draw, double scale = 2)
{
    QImage image(QSize(400, 120) * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(QColor(30, 60, 90));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return image;
}

// The outline of corner radius 26 filled and stroked directly.
QImage directlyDrawnShelf(const QRectF& rect, const QColor& fill, const QColor& edge, double scale = 2)
{
    return paintedShelf([&](QPainter& p) {
        QPainterPath path;
        path.addRoundedRect(rect, 26, 26);
        p.fillPath(path, fill);
        p.setPen(QPen(edge, 0.5));
        p.drawPath(path);
    }, scale);
}

int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return largest;
}

} // namespace

// The kept image draws the shelf as the outline drawn directly would, at
// any place within a device pixel.
TEST(DockShelfPainter, DrawsWhatTheOutlineDrawsDirectly)
{
    const QColor fill(240, 240, 245, 158), edge(0, 0, 0, 38);
    for (const QRectF rect : {QRectF(20, 30, 300, 76), QRectF(20.25, 30.5, 299.6, 76), QRectF(7.7, 3.3, 123.4, 40)}) {
        SCOPED_TRACE(rect.x());
        DockShelfPainter shelf;
        const QImage kept = paintedShelf([&](QPainter& p) { shelf.paint(p, rect, 26, fill, edge); });
        const QImage direct = directlyDrawnShelf(rect, fill, edge);
        EXPECT_LE(largestDifference(kept, direct), 2);
    }
}

// The shape is drawn again for whatever it shows: its size, place within a
// pixel, corners, colours, edge and the device's scale; never for a repeat.
TEST(DockShelfPainter, DrawsTheShapeAgainOnlyWhenItChanges)
{
    DockShelfPainter shelf;
    const QColor fill(Qt::white), edge(Qt::black);
    const QRectF rect(20, 30, 300, 76);
    const auto renders = [&](QRectF r, double radius, QColor f, QColor e, double scale) {
        const int before = shelf.renders();
        paintedShelf([&](QPainter& p) { shelf.paint(p, r, radius, f, e); }, scale);
        return shelf.renders() - before;
    };
    EXPECT_EQ(renders(rect, 26, fill, edge, 2), 1);
    EXPECT_EQ(renders(rect, 26, fill, edge, 2), 0) << "a repeat";
    EXPECT_EQ(renders(rect.translated(10, 0), 26, fill, edge, 2), 0) << "moved by whole pixels";
    const struct {
        const char* change;
        QRectF rect;
        double radius;
        QColor fill, edge;
        double scale;
    } cases[] = {
        {"longer than the kept shape", rect.adjusted(0, 0, 300, 0), 26, fill, edge, 2},
        {"length by part of a pixel", rect.adjusted(0, 0, 0.25, 0), 26, fill, edge, 2},
        {"place within a pixel", rect.translated(0.25, 0), 26, fill, edge, 2},
        {"corners", rect, 20, fill, edge, 2},
        {"fill", rect, 26, QColor(Qt::red), edge, 2},
        {"edge colour", rect, 26, fill, QColor(Qt::blue), 2},
        {"no edge", rect, 26, fill, QColor(), 2},
        {"scale", rect, 26, fill, edge, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        renders(rect, 26, fill, edge, 2);
        EXPECT_EQ(renders(c.rect, c.radius, c.fill, c.edge, c.scale), 1);
    }
}

// A shelf that stretches and shrinks by whole device pixels, as the
// magnification stretches it, is placed from the shape drawn first, and
// looks as the outline drawn directly would: across a dock along the
// bottom and along a side, at both scales and at any place within a pixel.
TEST(DockShelfPainter, AStretchingShelfPlacesTheShapeItDrewFirst)
{
    const QColor fill(240, 240, 245, 158), edge(0, 0, 0, 38);
    const struct {
        const char* dock;
        QRectF rest;
        double scale;
        int renders; // 0: not counted
    } cases[] = {
        {"bottom", QRectF(40, 30, 260, 76), 2, 1},
        {"bottom at 1", QRectF(40.5, 30.25, 260, 76), 1, 1},
        {"side", QRectF(20, 10, 76, 90), 2, 1},
        // No straight middle to place apart at some of its lengths.
        {"short", QRectF(100, 30, 50, 40), 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dock);
        DockShelfPainter shelf;
        const bool vertical = c.rest.height() > c.rest.width();
        for (const double stretch : {0.0, 3.0, 11.0, 40.0, 2.0, 0.0}) {
            SCOPED_TRACE(stretch);
            const QRectF rect = vertical ? c.rest.adjusted(0, -stretch, 0, stretch) : c.rest.adjusted(-stretch, 0, stretch, 0);
            const QImage kept = paintedShelf([&](QPainter& p) { shelf.paint(p, rect, 26, fill, edge); }, c.scale);
            const QImage direct = directlyDrawnShelf(rect, fill, edge, c.scale);
            EXPECT_LE(largestDifference(kept, direct), 2);
        }
        if (c.renders > 0)
            EXPECT_EQ(shelf.renders(), c.renders);
    }
}

// On a transparent ground the shelf is copied, not blended: the same pixels,
// whole or placed in two halves as it stretches, and the painter's mode is
// left as it was.
TEST(DockShelfPainter, CopiedOntoAClearGroundItLooksAsBlended)
{
    const QColor fill(240, 240, 245, 158), edge(0, 0, 0, 38);
    const auto onClearGround = [](const std::function<void(QPainter&)>& draw) {
        QImage image(QSize(400, 120) * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
        EXPECT_EQ(painter.compositionMode(), QPainter::CompositionMode_SourceOver);
        return image;
    };
    for (const bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "side" : "bottom");
        const QRectF rest = vertical ? QRectF(20, 10, 76, 90) : QRectF(40, 30, 260, 76);
        DockShelfPainter copied, blended;
        for (const double stretch : {0.0, 3.0, 11.0, 2.0}) {
            SCOPED_TRACE(stretch);
            const QRectF rect = vertical ? rest.adjusted(0, -stretch, 0, stretch) : rest.adjusted(-stretch, 0, stretch, 0);
            const QImage copy = onClearGround([&](QPainter& p) { copied.paint(p, rect, 26, fill, edge, true); });
            const QImage blend = onClearGround([&](QPainter& p) { blended.paint(p, rect, 26, fill, edge, false); });
            EXPECT_TRUE(copy == blend);
        }
    }
}

// At rest the painter keeps nothing: a dock repainted piece by piece (a dot
// here, a badge there) gets the pixels the kept shape gives, on any ground,
// and what the wave kept goes at the first paint at rest.
TEST(DockShelfPainter, AtRestNothingIsKeptAndEveryPieceDrawsAsTheKeptShape)
{
    const QColor fill(240, 240, 245, 158), edge(0, 0, 0, 38);
    const QRectF pieces[] = {QRectF(0, 0, 100, 120), QRectF(100, 0, 37, 120), QRectF(137, 60, 300, 60),
                             QRectF(137, 0, 300, 60)};
    for (const QRectF rect : {QRectF(20, 30, 300, 76), QRectF(20.25, 30.5, 299.6, 76)}) {
        for (const double scale : {1.0, 2.0}) {
            for (const bool clear : {false, true}) {
                SCOPED_TRACE(testing::Message() << rect.x() << " at " << scale << (clear ? " on a clear ground" : ""));
                const auto ground = [&](const std::function<void(QPainter&)>& draw) {
                    QImage image(QSize(400, 120) * scale, QImage::Format_ARGB32_Premultiplied);
                    image.setDevicePixelRatio(scale);
                    image.fill(clear ? QColor(Qt::transparent) : QColor(30, 60, 90));
                    QPainter painter(&image);
                    painter.setRenderHint(QPainter::Antialiasing);
                    draw(painter);
                    return image;
                };
                DockShelfPainter shelf;
                const QImage kept = ground([&](QPainter& p) { shelf.paint(p, rect, 26, fill, edge, clear); });
                ASSERT_TRUE(shelf.keepsShape());
                const QImage piecewise = ground([&](QPainter& p) {
                    for (const QRectF& piece : pieces) {
                        p.save();
                        p.setClipRect(piece);
                        shelf.paint(p, rect, 26, fill, edge, clear, false);
                        p.restore();
                    }
                });
                EXPECT_FALSE(shelf.keepsShape());
                EXPECT_LE(largestDifference(kept, piecewise), 0);
                const QImage whole = ground([&](QPainter& p) { shelf.paint(p, rect, 26, fill, edge, clear, false); });
                EXPECT_LE(largestDifference(kept, whole), 0) << "unclipped";
                EXPECT_FALSE(shelf.keepsShape());
            }
        }
    }
}

// A shelf that only stretched repaints its two ends as far as the corners
// reach; anything else repaints both rectangles.
TEST(DockShelfPainter, AStretchRepaintsOnlyTheEnds)
{
    const QRectF shelf(100, 50, 600, 80);
    const struct {
        const char* change;
        QRectF after;
        double radius;
        bool vertical;
        QList<QRectF> dirty;
    } cases[] = {
        {"same", shelf, 26, false, {}},
        {"stretched", shelf.adjusted(-5, 0, 5, 0), 26, false,
         {QRectF(95, 50, 31, 80), QRectF(674, 50, 31, 80)}},
        {"shrunk at one end", shelf.adjusted(0, 0, -4, 0), 26, false, {QRectF(670, 50, 30, 80)}},
        {"taller", shelf.adjusted(-5, -2, 5, 0), 26, false, {shelf, shelf.adjusted(-5, -2, 5, 0)}},
        {"other corners", shelf.adjusted(-5, 0, 5, 0), 20, false, {shelf, shelf.adjusted(-5, 0, 5, 0)}},
        {"ends meet", QRectF(110, 50, 40, 80), 26, false, {shelf}},
        {"side dock", QRectF(100, 45, 600, 90), 26, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        if (c.vertical) {
            const QRectF before(50, 100, 80, 600), after(50, 95, 80, 610);
            EXPECT_EQ(DockShelfPainter::changedArea(before, after, 26, 26, true),
                      (QList<QRectF>{QRectF(50, 95, 80, 31), QRectF(50, 674, 80, 31)}));
            continue;
        }
        EXPECT_EQ(DockShelfPainter::changedArea(shelf, c.after, 26, c.radius, false), c.dirty);
    }
    EXPECT_EQ(DockShelfPainter::changedArea(QRectF(), shelf, 26, 26, false), QList<QRectF>{shelf}) << "first drawn";
}

TEST(DockTileMetrics, RoundedRectContainsAvoidsTheCorners)
{
    const QRectF rounded(0, 0, 100, 100);
    const struct {
        QRectF inner;
        bool inside;
    } cases[] = {
        {QRectF(10, 10, 80, 80), true},   // clear of the corners' arcs
        {QRectF(0, 30, 100, 40), true},   // the straight sides
        {QRectF(1, 1, 20, 20), false},    // in a corner's cut
        {QRectF(5, 5, 90, 90), true},     // just inside the arcs of radius 16
        {QRectF(-1, 30, 50, 40), false},  // beyond a side
        {QRectF(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inner.x());
        EXPECT_EQ(DockTileMetrics::roundedRectContains(rounded, 16, c.inner), c.inside);
    }
}

TEST(DockTileMetrics, WidgetFacesAreLaidOutAtPowersOfOnePointOne)
{
    const struct {
        double ratio;
        double scale;
    } cases[] = {{0.8, 1}, {1, 1}, {1.0005, 1}, {1.05, 1.1}, {1.1, 1.1}, {1.2, 1.21}, {1.4, 1.4641}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ratio);
        EXPECT_NEAR(DockTileMetrics::widgetRenderScale(c.ratio), c.scale, 1e-9);
    }
}
