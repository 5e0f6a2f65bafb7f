/*
 * Checks that a line filled in bands of rows gives exactly the pixels of a single fillRect, by
 * drawing both on equal canvases and comparing the images.
 */
#include "dock/view/DockBandedFill.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace morvick;

namespace {

// The ground is partly transparent, so blending affects alpha too, and the shift of 2.5 moves
// whole coordinates off the pixel grid at scale 1.
QImage bandedFillCanvas(double scale, const std::function<void(QPainter&)>& draw)
{
    QImage image(QSize(60, 200) * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(QColor(200, 210, 220, 230));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(3, 2.5);
    draw(painter);
    return image;
}

} // namespace

// A tall thin line filled in bands looks exactly as one fill draws it, at
// any place within a pixel and any scale.
TEST(DockBandedFill, BandsDrawWhatOneFillDraws)
{
    // Translucent on purpose: bands that overlapped would blend twice and leave a darker row.
    const QColor colour(0, 0, 0, 71);
    const struct {
        QRectF line;
        double scale;
    } cases[] = {
        {QRectF(10, 7, 1, 64), 1},          {QRectF(10.3, 7.6, 1, 150.2), 1}, {QRectF(10.5, 7.25, 1, 64), 2},
        {QRectF(20.7, 3.1, 1.5, 170), 1.5}, {QRectF(4, 4, 30, 20), 2},         {QRectF(9, 0.5, 1, 180), 1.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.y());
        const QImage banded = bandedFillCanvas(c.scale, [&](QPainter& p) { fillInRowBands(p, c.line, colour, 32); });
        const QImage whole = bandedFillCanvas(c.scale, [&](QPainter& p) { p.fillRect(c.line, colour); });
        EXPECT_EQ(banded, whole);
    }
}
