/*
 * Checks screen lists and the coordinate system they use, with y counted upwards from the bottom
 * of the primary screen. Simulated screens are driven through the desktop object, and a counter of
 * change signals shows which calls really altered something. The screens of the running Qt
 * application are then compared with Qt's own top-left geometry after flipping. The last part
 * writes a small folder tree like the kernel's display connectors and looks up display identities
 * in it, so it needs no particular monitor.
 */
#include "foundation/Clock.h"
#include "platform/linux/LinuxScreens.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimScreens.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

using namespace morvick;

TEST(ScreensTest, SimulatedScreensReportFramesAndEveryChange)
{
    test::TempFolder folder;
    ManualClock clock;
    SimDesktop desktop(folder.path(), clock);
    SimScreens screens(desktop);
    int changes = 0;
    QObject::connect(&screens, &Screens::changed, [&] { ++changes; });

    const quint32 primary = desktop.addScreen({.uuid = "AAAA-1", .name = "Built-in",
                                               .frame = QRectF(0, 0, 1920, 1080),
                                               .visibleFrame = QRectF(0, 0, 1920, 1055)});
    const quint32 side = desktop.addScreen({.name = "Side", .frame = QRectF(1920, 0, 2560, 1440)});
    // One signal for each added screen; the later counts build on this running total.
    EXPECT_EQ(changes, 2);
    ASSERT_EQ(screens.screens().size(), 2);
    EXPECT_EQ(screens.screens()[0].visibleFrame, QRectF(0, 0, 1920, 1055));
    EXPECT_EQ(screens.screen(side)->visibleFrame, QRectF(1920, 0, 2560, 1440)) << "defaults to the frame";
    EXPECT_EQ(screens.primaryHeight(), 1080);
    EXPECT_EQ(screens.screens()[0].displayKey(), "AAAA-1");
    EXPECT_EQ(screens.screen(side)->displayKey(), QString::number(side)) << "no UUID: the number";

    // Editing a copy keeps its display number, so the update reaches the existing screen and adds
    // no new one.
    ScreenInfo resized = *screens.screen(side);
    resized.frame.setWidth(3008);
    desktop.updateScreen(resized);
    desktop.updateScreen(resized); // the same again changes nothing
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(screens.screen(side)->frame.width(), 3008);

    desktop.setMainScreen(side);
    EXPECT_EQ(screens.mainScreen()->displayNumber, side);
    desktop.removeScreen(side);
    // Three so far, plus one for the new main screen and one for the removal.
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(screens.mainScreen()->displayNumber, primary) << "the main screen falls back to the primary";
    desktop.removeScreen(primary);
    EXPECT_FALSE(screens.mainScreen());
    EXPECT_EQ(screens.primaryHeight(), 0);
}

TEST(ScreensTest, FlippingBetweenTopLeftAndBottomLeftIsItsOwnInverse)
{
    // A 2560x1440 screen right of a 1920x1080 primary, bottoms aligned.
    const QRectF bottomLeft(1920, 0, 2560, 1440);
    // The new y is the primary height minus the old y minus the rectangle's height: 1080 - 0 -
    // 1440 = -360. The same step again gives 1080 + 360 - 1440 = 0, so one function serves both
    // directions. The height is the primary's, whichever screen the rectangle is on.
    const QRectF topLeft = flippedRect(bottomLeft, 1080);
    EXPECT_EQ(topLeft, QRectF(1920, -360, 2560, 1440));
    EXPECT_EQ(flippedRect(topLeft, 1080), bottomLeft);
    // A menu bar at the top of the primary screen.
    EXPECT_EQ(flippedRect(QRectF(0, 0, 1920, 25), 1080), QRectF(0, 1055, 1920, 25));
}

TEST(ScreensTest, RealScreensComeInBottomLeftCoordinates)
{
    LinuxScreens screens;
    const QList<ScreenInfo> all = screens.screens();
    ASSERT_EQ(all.size(), QGuiApplication::screens().size());
    ASSERT_FALSE(all.isEmpty());
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QRect geometry = primary->geometry();
    const QRect available = primary->availableGeometry();
    // The primary screen's lower edge is the origin, so its y is 0 whatever Qt reports as its top.
    EXPECT_EQ(all[0].frame, QRectF(geometry.x(), 0, geometry.width(), geometry.height()));
    // QRect::bottom() is the last row inside, one less than the edge, hence the added ones. For a
    // screen 1080 high with a 40-pixel panel below, the available area ends at 1040, and its y
    // becomes 1080 - 1040 = 40.
    EXPECT_EQ(all[0].visibleFrame,
              QRectF(available.x(), geometry.bottom() + 1 - (available.bottom() + 1), available.width(), available.height()));
    const QString key = LinuxScreens::stableKey(primary);
    EXPECT_EQ(all[0].displayKey(), key.isEmpty() ? QString::number(all[0].displayNumber) : key);
    // Asks for a second list, as the numbers must not be handed out anew on each call.
    EXPECT_EQ(screens.screens()[0].displayNumber, all[0].displayNumber) << "numbers stay fixed";
    EXPECT_EQ(screens.mainScreen()->displayNumber, all[0].displayNumber);
}

namespace {

// A minimal EDID block: header, vendor (big-endian), product and serial
// (little-endian), and a name descriptor.
QByteArray screensTestEdid(quint16 vendor, quint16 product, quint32 serial, const QByteArray& name)
{
    QByteArray edid(128, '\0');
    const QByteArray header = QByteArray::fromHex("00ffffffffffff00");
    edid.replace(0, 8, header);
    // High byte first for the vendor, low byte first for the product: 0x10ac is stored as 10 ac,
    // but 0xa0c4 as c4 a0.
    edid[8] = char(vendor >> 8);
    edid[9] = char(vendor & 0xff);
    edid[10] = char(product & 0xff);
    edid[11] = char(product >> 8);
    // Lowest byte first: 123456 is 0x0001e240 and is stored as 40 e2 01 00.
    for (int i = 0; i < 4; ++i)
        edid[12 + i] = char((serial >> (8 * i)) & 0xff);
    edid[54 + 3] = char(0xFC);
    // The first descriptor starts at byte 54 with its text five bytes in, ended by a newline.
    // There is room for 13 bytes; "DELL U2720Q" and its newline take 12. A longer name would run
    // into the next descriptor.
    edid.replace(54 + 5, name.size() + 1, name + '\n');
    return edid.left(128);
}

// Has to return void, because a failing ASSERT_TRUE leaves the function with a plain return.
void screensTestConnector(const test::TempFolder& folder, const QString& name, const QByteArray& status,
                          const QByteArray& edid)
{
    const QString path = folder.path() + QLatin1Char('/') + name;
    QDir().mkpath(path);
    QFile statusFile(path + QStringLiteral("/status"));
    ASSERT_TRUE(statusFile.open(QIODevice::WriteOnly));
    statusFile.write(status + '\n');
    QFile edidFile(path + QStringLiteral("/edid"));
    ASSERT_TRUE(edidFile.open(QIODevice::WriteOnly));
    edidFile.write(edid);
}

} // namespace

TEST(ScreensTest, DisplaysAreKnownByTheirEdidNumbers)
{
    test::TempFolder drm;
    screensTestConnector(drm, QStringLiteral("card0-eDP-1"), "connected", screensTestEdid(0x0daf, 0x1234, 0, "Panel"));
    screensTestConnector(drm, QStringLiteral("card0-HDMI-A-1"), "connected",
                         screensTestEdid(0x10ac, 0xa0c4, 123456, "DELL U2720Q"));
    screensTestConnector(drm, QStringLiteral("card1-DP-2"), "connected", "not an edid");
    screensTestConnector(drm, QStringLiteral("card0-DP-3"), "disconnected", screensTestEdid(1, 2, 3, "Gone"));
    // A card's own folder has neither status nor edid file, and the look-up must pass over it.
    QDir().mkpath(drm.path() + QStringLiteral("/card0"));

    using Identity = LinuxScreens::ConnectorIdentity;
    // An empty expected value means no connected display was found, while a default Identity means
    // one is connected but tells nothing about itself.
    struct Case {
        QString output, model;
        std::optional<Identity> expected;
    };
    // The output name need not match the folder exactly: HDMI-1 finds card0-HDMI-A-1.
    // DisplayPort-0 resembles no connector with that display, so there the model text is matched
    // against the name inside the EDID.
    const Case cases[] = {
        {QStringLiteral("eDP-1"), {}, Identity{0x0daf, 0x1234, 0, true}},
        {QStringLiteral("HDMI-1"), {}, Identity{0x10ac, 0xa0c4, 123456, false}},
        {QStringLiteral("HDMI-A-1"), {}, Identity{0x10ac, 0xa0c4, 123456, false}},
        {QStringLiteral("DP-2"), {}, Identity{}},                   // connected, EDID unreadable
        {QStringLiteral("DP-3"), {}, std::nullopt},                 // not connected
        {QStringLiteral("DisplayPort-0"), QStringLiteral("DELL U2720Q"), Identity{0x10ac, 0xa0c4, 123456, false}},
        {QStringLiteral("screen"), {}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinuxScreens::connectorIdentity(drm.path(), c.output, c.model), c.expected) << c.output.toStdString();
}
