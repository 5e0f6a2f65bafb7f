/*
 * Checks how an agent's state becomes a picture: which symbol a set of flags picks, whether each
 * symbol draws a shape of its own, and how the change between two glyphs is timed. The flag and
 * timing functions are pure and are checked with tables, while the shapes are rendered and
 * compared pixel by pixel.
 */
#include "integrations/claude_code/ui/AgentActivityPainter.h"
#include "platform/DrawnSymbols.h"
#include "platform/Images.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace morvick;
namespace Glyph = AgentActivityPainter;

TEST(AgentGlyph, TheSymbolFollowsTheFlagsInOrder)
{
    // Completed outranks needsAttention, which outranks working; bubble.left remains when no flag
    // is set.
    const struct {
        Glyph::Flags flags;
        const char* symbol;
    } cases[] = {
        {{.working = false, .needsAttention = false, .completed = false}, "bubble.left"},
        {{.working = true, .needsAttention = false, .completed = false}, "waveform"},
        {{.working = true, .needsAttention = true, .completed = false}, "hand.raised.fill"},
        {{.working = false, .needsAttention = true, .completed = true}, "checkmark.circle.fill"},
        {{.working = true, .needsAttention = false, .completed = true}, "checkmark.circle.fill"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Glyph::glyphSymbol(c.flags), c.symbol)
            << c.flags.working << c.flags.needsAttention << c.flags.completed;
    // Glyphs are compared by the symbol they lead to, not flag by flag: both sides here give
    // hand.raised.fill although working differs.
    EXPECT_TRUE(Glyph::sameGlyph({.working = true, .needsAttention = true}, {.needsAttention = true}));
    EXPECT_FALSE(Glyph::sameGlyph({.working = true}, {}));
}

// The only way to know a symbol has its own shape is to look at it: each one
// the agent views name draws something, and never the stand-in square.
TEST(AgentGlyph, EveryNamedSymbolDrawsItsOwnShape)
{
    const Images images;
    const QSize size(32, 32);
    QSet<QByteArray> drawn;
    for (const char* name : {"checkmark.circle.fill", "hand.raised.fill", "waveform", "bubble.left", "text.bubble",
             "doc.on.doc", "folder", "terminal", "arrow.up.right", "checkmark.shield"}) {
        // One fixed pixel format makes the comparison and the raw bytes below depend on the
        // drawing alone.
        const QImage image = images.symbol(QString::fromLatin1(name), size, Qt::red)
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(image.size(), size) << name;
        EXPECT_NE(image, Images::placeholderSymbol(size, Qt::red)) << name;
        // Counts pixels more than half opaque; over 20 of the 1024 must be, so an almost empty
        // image fails.
        int inked = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                inked += image.pixelColor(x, y).alpha() > 128;
        EXPECT_GT(inked, 20) << name;
        drawn.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    }
    // The set is keyed by the image bytes, so two identical drawings would leave fewer than ten
    // entries.
    EXPECT_EQ(drawn.size(), 10) << "no two symbols look alike";
    // The ones drawn here win over a theme's near name ("hand.raised").
    for (const QString& name : DrawnSymbols::names())
        EXPECT_EQ(images.symbol(name, size, Qt::red), *DrawnSymbols::draw(name, size, Qt::red)) << qPrintable(name);
}

TEST(AgentGlyph, AFinishedTurnBouncesAndEasesItsCheckIn)
{
    EXPECT_EQ(Glyph::bounceScale(0), 1);
    EXPECT_GT(Glyph::bounceScale(0.1), 1.05) << "it first swells";
    EXPECT_LT(Glyph::bounceScale(0.35), 1) << "then dips below rest";
    EXPECT_EQ(Glyph::bounceScale(Glyph::bounceSeconds), 1);
    // The curve is quadratic: 2 × 0.25² = 0.125 on the way in and 1 − 2 × 0.25² = 0.875 on the way
    // out. Past 1 it holds its end value.
    const struct {
        double t, eased;
    } curve[] = {{0, 0}, {0.25, 0.125}, {0.5, 0.5}, {0.75, 0.875}, {1, 1}, {2, 1}};
    for (const auto& c : curve)
        EXPECT_DOUBLE_EQ(Glyph::easeInOut(c.t), c.eased) << c.t;
    // A change of completed swaps over 0.22 s in and out; others over 0.2 s out.
    EXPECT_DOUBLE_EQ(Glyph::glyphProgress({.working = true}, {.completed = true}, 0.11), 0.5);
    // Halfway through 0.2 s, easing out gives 1 − 0.5² = 0.75, where easing in and out would give
    // 0.5.
    EXPECT_DOUBLE_EQ(Glyph::glyphProgress({}, {.working = true}, 0.1), 0.75);
    EXPECT_DOUBLE_EQ(Glyph::glyphProgress({.completed = true}, {.working = true}, 0.22), 1);
}
