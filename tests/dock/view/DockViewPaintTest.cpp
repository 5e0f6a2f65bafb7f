#include "DockViewFixture.h"
#include "dock/view/DockIconBitmaps.h"
#include "integrations/utilities/TimerState.h"

#include <QPainter>
#include <functional>

using namespace morvick;
using namespace morvick::test;

TEST_F(DockViewFixture, RepaintsOnlyTilesWhoseContentChanged)
{
    populate();
    DockView& dock = makeView();
    dock.show();
    settle();
    ASSERT_GT(dock.tilePaintCount(), 0);

    // Changes that no tile draws paint nothing.
    dock.resetPaintCounts();
    world.store->setErrorMessage(QStringLiteral("Could not open Mail: nope"));
    DockPreferences preferences = world.store->preferences();
    preferences.pomodoroFocusMinutes = 40;
    world.store->setPreferences(preferences);
    TimerState timer = world.store->timer();
    timer.phase = TimerState::Phase::focus;
    world.store->setTimer(timer);
    settle();
    EXPECT_EQ(dock.tilePaintCount(), 0);

    // Notes starts running: only its tile repaints, for its dot.
    world.desktop.launch(QStringLiteral("com.apple.Notes"));
    world.store->refreshApplications();
    ASSERT_TRUE(at("app:com.apple.Notes").face.running);
    settle();
    EXPECT_EQ(at("app:com.apple.Notes").paints, 1);
    EXPECT_EQ(dock.tilePaintCount(), 1);
}

TEST_F(DockViewFixture, AnIdleDockPaintsNothingForAMinute)
{
    world.pin({mail, notes, safari, xcode, calendar});
    world.desktop.launch(QStringLiteral("com.apple.mail"));
    DockView& dock = makeView();
    dock.show();
    settle();
    dock.resetPaintCounts();
    for (int second = 0; second < 60; ++second) {
        world.scheduler.advance(1);
        tick(1, 1.0);
        settle();
    }
    EXPECT_EQ(dock.tilePaintCount(), 0);
    EXPECT_FALSE(anyClockRunning()) << "no frame clock runs while idle";
    EXPECT_FALSE(dock.isAnimating());
}

// The shelf is drawn from the surface style, reduce transparency and (while
// translucent) the accent: a change of any of them repaints it, and a change
// it does not draw does not.
TEST_F(DockViewFixture, TheShelfRepaintsWhenItsLookChanges)
{
    world.pin({ mail, notes });
    DockView& dock = makeView();
    dock.show();
    settle();
    ASSERT_GT(dock.shelfPaintCount(), 0);
    DockPreferences preferences = world.store->preferences();
    AppearanceSettings appearance = world.desktop.appearance();
    const auto repaints = [&](const std::function<void()>& change) {
        dock.resetPaintCounts();
        change();
        settle();
        return dock.shelfPaintCount() > 0;
    };
    const auto setPreferences = [&] { world.store->setPreferences(preferences); };

    preferences.dockSurfaceStyle = DockSurfaceStyle::tonal;
    EXPECT_TRUE(repaints(setPreferences)) << "surface style";
    preferences.dockSurfaceStyle = DockSurfaceStyle::system;
    EXPECT_TRUE(repaints(setPreferences)) << "translucent surface style";
    preferences.dockColorMode = QStringLiteral("custom");
    preferences.dockCustomColor = QStringLiteral("FF0000");
    EXPECT_TRUE(repaints(setPreferences)) << "accent of a translucent shelf";
    appearance.reduceTransparency = true;
    EXPECT_TRUE(repaints([&] { world.desktop.setAppearance(appearance); })) << "reduce transparency";
    preferences.dockCustomColor = QStringLiteral("00FF00");
    EXPECT_FALSE(repaints(setPreferences)) << "a solid shelf shows no accent";
    appearance.dark = !appearance.dark;
    EXPECT_TRUE(repaints([&] { world.desktop.setAppearance(appearance); })) << "light or dark";
}

// Magnified faces are cut once per size step and kept: sweeping the wave over
// the same tiles again only places ready images.
TEST_F(DockViewFixture, AMagnifiedSweepCutsEachFaceOnce)
{
    world.pin({ mail, notes, safari, xcode, calendar });
    DockView& dock = makeView();
    QImage backing(QSize(1400, 200) * 2, QImage::Format_ARGB32_Premultiplied);
    backing.setDevicePixelRatio(2);
    const auto sweep = [&] {
        for (double position = 0; position <= 6; position += 0.1) {
            magnifier->focus = DockHoverSampler::Focus { position, 1.0 };
            magnifier->apply();
            QPainter painter(&backing);
            dock.paintScene(painter, QRectF(0, 0, 1400, 200));
        }
    };
    sweep();
    const quint64 cut = DockIconBitmaps::facesCut();
    sweep();
    EXPECT_EQ(DockIconBitmaps::facesCut(), cut) << "the second sweep only blits";
    EXPECT_LE(DockIconBitmaps::faceCacheBytes(), DockIconBitmaps::faceCacheLimit);
}

// A failed render keeps the image that shows and tries again at the next
// layout instead of caching a blank bitmap for that size.
TEST(DockIconBitmaps, AFailedRenderKeepsThePreviousImageAndRetries)
{
    bool fail = false;
    DockIconBitmaps bitmaps([&fail](const QImage& source, int side) {
        return fail ? QImage() : DockIconBitmaps::defaultRender(source, side);
    });
    QImage source(256, 256, QImage::Format_ARGB32_Premultiplied);
    source.fill(Qt::red);
    bitmaps.apply(source, 1.5);
    bitmaps.layout(48, 2);
    EXPECT_EQ(bitmaps.renderedSide(), 128);
    const qint64 shown = bitmaps.contents().cacheKey();

    fail = true;
    bitmaps.setDetailed(true); // wants 256 now
    EXPECT_EQ(bitmaps.contents().cacheKey(), shown) << "the previous image stays";
    EXPECT_EQ(bitmaps.renderedSide(), 128) << "the failed size is not recorded";
    fail = false;
    bitmaps.layout(48, 2);
    EXPECT_EQ(bitmaps.renderedSide(), 256) << "the next layout tries again";
    EXPECT_EQ(bitmaps.contents().width(), 256);
}

TEST(DockIconBitmaps, BitmapsFollowSizeZoomAndMagnification)
{
    int renders = 0;
    DockIconBitmaps bitmaps([&renders](const QImage& source, int side) {
        ++renders;
        return DockIconBitmaps::defaultRender(source, side);
    });
    QImage source(512, 512, QImage::Format_ARGB32_Premultiplied);
    source.fill(Qt::blue);
    bitmaps.apply(source, 1.5);
    bitmaps.layout(48, 2);
    EXPECT_EQ(bitmaps.renderedSide(), 128);
    bitmaps.apply(source, 2.0);
    EXPECT_EQ(bitmaps.renderedSide(), 128) << "a render zoom matters only while magnified";
    bitmaps.setDetailed(true);
    EXPECT_EQ(bitmaps.renderedSide(), 256);
    bitmaps.setDetailed(false);
    EXPECT_EQ(renders, 2) << "back at rest, the cached bitmap is reused";
    bitmaps.layout(100, 2); // a third size empties the cache first
    EXPECT_EQ(bitmaps.renderedSide(), 256);
    EXPECT_LE(bitmaps.cachedSides(), 2);
    bitmaps.layout(300, 2);
    EXPECT_EQ(bitmaps.renderedSide(), 1024);
    EXPECT_LE(bitmaps.cachedSides(), 2);

    // The resting face is cut at its exact device size for drawing 1:1.
    bitmaps.layout(48.5, 2);
    const QImage face = bitmaps.face(97);
    EXPECT_EQ(face.size(), QSize(97, 97));
    EXPECT_DOUBLE_EQ(face.devicePixelRatio(), 2);
    EXPECT_EQ(bitmaps.face(97).cacheKey(), face.cacheKey()) << "cut once per size";

    // Magnified faces come in steps of a 32nd of the resting size (here 3
    // pixels), each cut once and shared until the cache needs the room.
    const quint64 before = DockIconBitmaps::facesCut();
    EXPECT_EQ(bitmaps.faceSide(130), 129);
    EXPECT_EQ(bitmaps.faceSide(131), 132);
    const QImage magnified = bitmaps.face(130);
    EXPECT_EQ(magnified.size(), QSize(129, 129));
    EXPECT_EQ(bitmaps.face(129).cacheKey(), magnified.cacheKey());
    EXPECT_EQ(DockIconBitmaps::facesCut(), before + 1);
    // Large faces never hold more than the cache's bound.
    for (int side = 1500; side <= 1860; side += 60)
        bitmaps.face(side);
    EXPECT_LE(DockIconBitmaps::faceCacheBytes(), DockIconBitmaps::faceCacheLimit);
}
