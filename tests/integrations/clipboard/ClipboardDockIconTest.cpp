#include "integrations/clipboard/ui/ClipboardDockIcon.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace morvick;

namespace {

// The first column from the leading edge with any ink in it.
int firstInkedColumn(const QImage& image)
{
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qAlpha(image.pixel(x, y)) > 0)
                return x;
    return -1;
}

} // namespace

// The tile's margin is 3 points at any size it is drawn at: resting, or
// magnified to twice its size; only the board grows.
TEST(ClipboardDockIconFace, KeepsItsThreePointMarginAtEverySize)
{
    const struct {
        int points;
        double displayScale;
    } cases[] = {{48, 1}, {60, 2}, {120, 2}, {128, 1.5}};
    for (const auto& c : cases) {
        const QImage face = ClipboardDockIcon::face(int(c.points * c.displayScale), c.displayScale, 3);
        ASSERT_EQ(face.width(), int(c.points * c.displayScale));
        EXPECT_NEAR(firstInkedColumn(face), 3 * c.displayScale, 1) << c.points << " pt at " << c.displayScale;
    }
    EXPECT_TRUE(ClipboardDockIcon::face(0, 2, 3).isNull());
}
