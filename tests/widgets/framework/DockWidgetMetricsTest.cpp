/*
 * Pins down the sizing arithmetic for dock widgets, from metrics through fonts to the width of
 * numbers. The metrics tests feed in scale, display scale, text scale, live flag and zoom and
 * check the resulting lengths and text sizes. The font tests then pass such metrics to fonts
 * backed by a shared static cache, so they clear it before counting entries. The last test
 * compares measured text widths with each other or with Qt's own advance, which avoids hard-coded
 * font measurements.
 */
#include "widgets/framework/DockWidgetMetrics.h"

#include "widgets/framework/DockWidgetFonts.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>
#include <limits>

using namespace morvick;

namespace {

DockWidgetMetrics metrics(double scale, double displayScale, double textScale, bool live, double zoom)
{
    return DockWidgetMetrics { scale, displayScale, textScale, live, zoom };
}

} // namespace

TEST(DockWidgetMetrics, LengthsAndTextSizesLandOnDevicePixelsBeforeTheZoom)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The last four numbers are the expected scaled(10), textSize(11), textSize(4) and
    // baseFontSize() for the row's metrics.
    struct Case {
        const char* name;
        DockWidgetMetrics m;
        double scaled10, text11, text4, base;
    };
    // Rounding comes before the text floor and the zoom. On the 2x dock row, 11 x 0.8 x 1.16 =
    // 10.208 rounds to 10.0 in half-point steps, then the floor of 9 x 1.16 lifts it to 10.44,
    // which need not be a whole pixel. The base size starts from 15 and takes the text scale just
    // when not live: 15 x 0.8 = 12 in the dock, but 13.92, rounded to 14, on the card.
    const Case cases[] = {
        { "default metrics", DockWidgetMetrics {}, 10, 11, 9, 15 },
        { "dock, 48 pt icon, 2x", metrics(0.8, 2, 1.16, true, 1), 8, 10.44, 10.44, 12 },
        { "card, 48 pt icon, 2x", metrics(0.8, 2, 1.16, false, 1), 8, 10.44, 10.44, 14 },
        { "tiny text floors at 9 x text scale", metrics(1, 1, 1.16, false, 1), 10, 13, 10.44, 17 },
        { "magnified twice", metrics(1, 2, 1.0, true, 2), 20, 22, 18, 30 },
        { "infinite display scale counts as 1", metrics(0.8, inf, 1.0, true, 1), 8, 9, 9, 12 },
        { "undefined display scale counts as 1", metrics(0.8, nan, 1.0, true, 1), 8, 9, 9, 12 },
        { "halves away from zero", metrics(0.75, 1, 1.0, true, 1), 8, 9, 9, 11 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(c.m.scaled(10), c.scaled10);
        // Text sizes get a tolerance because products such as 9 x 1.16 have no exact binary value.
        EXPECT_NEAR(c.m.textSize(11), c.text11, 1e-9);
        EXPECT_NEAR(c.m.textSize(4), c.text4, 1e-9);
        EXPECT_DOUBLE_EQ(c.m.baseFontSize(), c.base);
    }
}

TEST(DockWidgetMetrics, ATilesMetricsComeFromItsIconZoomDisplayAndApplication)
{
    // The zoom is divided out of the icon size first: 96 / 2 = 48, and 48 / 60 = 0.8.
    const DockWidgetMetrics dock
        = DockWidgetMetrics::forTile(96, 2, 2, QStringLiteral("com.apple.mail"), false);
    EXPECT_DOUBLE_EQ(dock.scale, 0.8) << "the resting icon size over 60";
    EXPECT_DOUBLE_EQ(dock.textScale, 1.16);
    EXPECT_TRUE(dock.isLive);
    EXPECT_DOUBLE_EQ(dock.zoom, 2);
    const DockWidgetMetrics spotify
        = DockWidgetMetrics::forTile(60, 1, 0.5, QStringLiteral("com.spotify.client"), true);
    EXPECT_DOUBLE_EQ(spotify.textScale, 1.0);
    EXPECT_DOUBLE_EQ(spotify.displayScale, 1) << "raised to at least 1";
    EXPECT_FALSE(spotify.isLive);
    // With no application known, the larger text scale applies.
    EXPECT_DOUBLE_EQ(DockWidgetMetrics::textScaleFor(std::nullopt), 1.16);
}

TEST(DockWidgetFonts, MagnifiedTilesUsePinnedFontsAndWrappedLinesKeepTheirRestingSpacing)
{
    // The cache is static and outlives a test, so the counts below depend on starting empty.
    DockPinnedFonts::clearCaches();
    const DockWidgetFont wrapped { 11, QFont::Normal, DockFontDesign::standard, true };
    // These two zooms straddle the threshold: 1.001 still counts as rest, 1.0011 does not.
    const DockWidgetMetrics rest = metrics(1, 1, 1, true, 1.001);
    const DockWidgetMetrics magnified = metrics(1, 1, 1, true, 1.0011);
    EXPECT_FALSE(DockWidgetFont::pins(rest)) << "a hair above 1 is still at rest";
    EXPECT_TRUE(DockWidgetFont::pins(magnified));
    EXPECT_FALSE(wrapped.lineHeight(rest));
    // Neither asking about pinning nor a line height at rest may create a cached font.
    EXPECT_EQ(DockPinnedFonts::fontCacheSize(), 0);
    // The 0.75 converts the zoomed size to Qt points: 11 x 1.0011 x 0.75 is about 8.258.
    EXPECT_NEAR(wrapped.font(magnified).pointSizeF(), 11 * 1.0011 * 0.75, 1e-9);
    EXPECT_EQ(DockPinnedFonts::fontCacheSize(), 1);
    const DockWidgetMetrics twice = metrics(1, 1, 1, true, 2);
    const double resting = DockPinnedFonts::lineHeight(DockFontDesign::standard, 11, QFont::Normal);
    // The resting height is multiplied by the zoom rather than measured again at size 22, so
    // wrapped lines keep their proportions while magnifying.
    EXPECT_DOUBLE_EQ(*wrapped.lineHeight(twice), resting * 2);
    // Unwrapped text gets no explicit line height, even when magnified.
    EXPECT_FALSE((DockWidgetFont { 11, QFont::Normal, DockFontDesign::standard, false }.lineHeight(twice)));
    EXPECT_EQ(resting, std::ceil(resting)) << "whole points";
    const QSizeF action = WidgetActionIcon::minimumSize(metrics(1, 1, 1.16, true, 1));
    EXPECT_EQ(action, QSizeF(28, 26)) << "not square";
}

TEST(DockWidgetFonts, TheCacheEmptiesWholeAtItsLimit)
{
    DockPinnedFonts::clearCaches();
    // Half-point steps give distinct keys, from 10 up to 73.5, which fill the cache exactly to its
    // limit.
    for (int i = 0; i < DockPinnedFonts::cacheLimit; ++i)
        DockPinnedFonts::font(DockFontDesign::rounded, 10 + i * 0.5, 10, QFont::Medium);
    EXPECT_EQ(DockPinnedFonts::fontCacheSize(), 128);
    DockPinnedFonts::font(DockFontDesign::rounded, 10, 10, QFont::Medium); // a hit adds nothing
    EXPECT_EQ(DockPinnedFonts::fontCacheSize(), 128);
    // Size 99 in a new design matches no earlier key, so this insertion overflows the cache and
    // remains as its sole entry.
    DockPinnedFonts::font(DockFontDesign::serif, 99, 99, QFont::Bold);
    EXPECT_EQ(DockPinnedFonts::fontCacheSize(), 1) << "the 129th key empties the cache";
    // A design without a system descriptor is the plain system font.
    EXPECT_EQ(DockPinnedFonts::font(DockFontDesign::rounded, 12, 12, QFont::Normal).family(),
        DockPinnedFonts::font(DockFontDesign::standard, 12, 12, QFont::Normal).family());
}

TEST(DockTabularDigits, NumbersKeepTheirWidthAsTheirDigitsChange)
{
    QFont font;
    font.setPixelSize(13);
    // Every digit takes the widest digit's cell, in Latin and Arabic-Indic digits alike.
    EXPECT_DOUBLE_EQ(DockTabularDigits::width(font, QStringLiteral("11%")), DockTabularDigits::width(font, QStringLiteral("88%")));
    // A narrow no-break space before the percent sign must not stop the text from counting as a
    // number.
    EXPECT_DOUBLE_EQ(DockTabularDigits::width(font, QStringLiteral("1\u202F%")), DockTabularDigits::width(font, QStringLiteral("0\u202F%")));
    EXPECT_DOUBLE_EQ(DockTabularDigits::width(font, QStringLiteral("\u0661\u0661\u066A")),
                     DockTabularDigits::width(font, QStringLiteral("\u0668\u0668\u066A")));
    // Other texts are measured as the font lays them out.
    const QString word = QStringLiteral("Muted 1");
    // A digit among letters does not trigger the equal-width cells.
    EXPECT_DOUBLE_EQ(DockTabularDigits::width(font, word), QFontMetricsF(font).horizontalAdvance(word));
}
