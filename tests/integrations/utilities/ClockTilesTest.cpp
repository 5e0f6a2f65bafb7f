/*
 * Checks the texts and hand angles of the clocks, then the pace at which the clock tiles redraw
 * and the pixels of a drawn analog face. Times and locales are passed in, so the machine's own do
 * not matter.
 */
#include "integrations/utilities/ClockFormat.h"
#include "integrations/utilities/ui/ClockTiles.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <numbers>

namespace morvick::clock_test {

// The designator's start and length mark "PM" inside the text. A 24-hour locale has none, and its
// start is -1.
TEST(ClockFormat, FollowsTheLocalesHourCycle)
{
    const QDateTime afternoon(QDate(2026, 12, 17), QTime(15, 4, 9));
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const auto twelve = ClockFormat::time(afternoon, false, us);
    // Only the beginning is compared, because the space before the designator depends on the
    // locale data.
    EXPECT_TRUE(twelve.text.startsWith("3:04"));
    ASSERT_GE(twelve.designatorStart, 0);
    EXPECT_EQ(twelve.text.mid(twelve.designatorStart, twelve.designatorLength), "PM");
    EXPECT_TRUE(ClockFormat::time(afternoon, true, us).text.startsWith("3:04:09"));

    const QLocale german(QLocale::German, QLocale::Germany);
    const auto day = ClockFormat::time(afternoon, false, german);
    EXPECT_EQ(day.text, "15:04");
    EXPECT_EQ(day.designatorStart, -1);
    EXPECT_EQ(ClockFormat::time(afternoon, true, german).text, "15:04:09");
    EXPECT_EQ(ClockFormat::weekday(afternoon, us), "Thu");
}

// Angles are radians clockwise from twelve. At 3:30 the hour hand stands at 3.5 * 30 = 105
// degrees.
TEST(ClockFormat, HandsStepWithTheSecondsAndTheHourHandCreeps)
{
    const double degree = std::numbers::pi / 180;
    const auto halfPastThree = ClockFormat::hands(QTime(3, 30, 0));
    EXPECT_NEAR(halfPastThree.hour, 105 * degree, 1e-9);
    EXPECT_NEAR(halfPastThree.minute, 180 * degree, 1e-9);
    EXPECT_NEAR(halfPastThree.second, 0, 1e-9);
    const auto evening = ClockFormat::hands(QTime(15, 0, 30));
    // The hour hand moves 30 degrees in 3600 seconds, so 30 seconds add 0.25.
    EXPECT_NEAR(evening.hour, (90 + 0.25) * degree, 1e-9); // half a minute past three
    EXPECT_NEAR(evening.minute, 3 * degree, 1e-9);
    EXPECT_NEAR(evening.second, 180 * degree, 1e-9);
}

TEST(ClockTiles, RedrawAtTheirOwnPaceAndDrawTheFaceInTheShorterSide)
{
    EXPECT_EQ(DigitalClockTile(false).timelineInterval(), 60.0);
    EXPECT_EQ(DigitalClockTile(true).timelineInterval(), 1.0);
    EXPECT_EQ(AnalogClockTile(QDateTime()).timelineInterval(), 1.0);
    // The shorter side, 60, decides: a radius of 24 leaves 6 above and below.
    EXPECT_EQ(AnalogClockTile::radius(QSizeF(120, 60)), 24);

    // The analog face is white in a dark dock too, and the second hand red.
    QImage canvas(120, 60, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    DockWidgetView::Face face;
    face.kind = DockWidgetKind::analogClock;
    face.dark = true;
    face.time = QDateTime(QDate(2026, 12, 17), QTime(3, 30, 0));
    AnalogClockTile(face.time).paintBody(painter, QRectF(0, 0, 120, 60), face);
    painter.end();
    EXPECT_EQ(canvas.pixelColor(60, 50).red(), canvas.pixelColor(60, 50).green()) << "white face below the centre";
    // At 3:30 the hour hand points 15 degrees below three, clear of this pixel.
    EXPECT_GT(canvas.pixelColor(60 + 14, 30).lightness(), 200) << "nothing drawn at three on the face";
    const QColor twelve = canvas.pixelColor(60, 30 - 16);
    EXPECT_GT(twelve.red(), twelve.green() + 60) << "the second hand points at twelve";
    EXPECT_TRUE(canvas.pixelColor(2, 2).alpha() == 0) << "outside the face stays clear";
}

} // namespace morvick::clock_test
