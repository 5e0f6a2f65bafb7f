#include "foundation/Geometry.h"

#include <gtest/gtest.h>
#include <limits>

namespace morvick {
namespace {

TEST(GeometryTest, intersectionNeedsASharedArea)
{
    const Rect a { 0, 0, 100, 50 };
    EXPECT_EQ(a.intersected({ 50, 25, 100, 100 }), (Rect { 50, 25, 50, 25 }));
    EXPECT_TRUE(a.intersects({ 99, 49, 10, 10 }));
    EXPECT_FALSE(a.intersects({ 100, 0, 10, 10 })); // only an edge in common
    EXPECT_EQ(a.intersected({ 200, 0, 10, 10 }), Rect {});
    EXPECT_EQ(a.intersected({ 20, 20, 0, 10 }).area(), 0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(a.intersects({ nan, 0, 10, 10 }));
    EXPECT_FALSE(Rect({ 0, 0, nan, 10 }).intersects(a));
}

TEST(GeometryTest, flippingBetweenBottomLeftAndTopLeftSpaces)
{
    // A 900-point-high primary screen: a 100-point strip at its bottom in
    // bottom-left space is the strip from y 800 down in top-left space.
    const Rect strip { 0, 0, 1440, 100 };
    EXPECT_EQ(flippedVertically(strip, 900), (Rect { 0, 800, 1440, 100 }));
    EXPECT_EQ(flippedVertically(flippedVertically(strip, 900), 900), strip);
    // A screen above the primary one has negative top-left y.
    EXPECT_EQ(flippedVertically(Rect { 0, 900, 1920, 1080 }, 900), (Rect { 0, -1080, 1920, 1080 }));
    EXPECT_EQ(flippedVertically(Point { 5, 10 }, 900), (Point { 5, 890 }));

    EXPECT_EQ(Rect::fromQRectF(QRectF(10, 20, -5, 8)), (Rect { 5, 20, 5, 8 }));
    EXPECT_EQ(Rect::fromQRectF(strip.toQRectF()), strip);
}

} // namespace
} // namespace morvick
