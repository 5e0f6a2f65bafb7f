#include "DockViewFixture.h"
#include "dock/view/DockIconBitmaps.h"
#include "widgets/framework/DockCardEvents.h"
#include "model/SystemSettingsAction.h"
#include "model/TimerState.h"

#include <QPainter>
#include <QSet>
#include <QTranslator>
#include <algorithm>
#include <cstdlib>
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

TEST_F(DockViewFixture, ADragThatEndsRepaintsEveryTileSoNoGhostStays)
{
    populate();
    DockView& dock = makeView();
    dock.show();
    settle();
    interaction.setDragging(true);
    settle();
    dock.resetPaintCounts();
    interaction.setDragging(false);
    settle();
    for (const QString& key : {QStringLiteral("app:com.apple.Notes"), QStringLiteral("app:com.apple.mail")})
        EXPECT_GT(at(key).paints, 0) << key.toStdString();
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

// The shelf is drawn from the surface style, reduce transparency and the
// appearance: a change of any of them repaints it, and a change it does not
// draw (the accent) does not.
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
    EXPECT_FALSE(repaints(setPreferences)) << "the system shelf draws no accent";
    appearance.reduceTransparency = true;
    EXPECT_TRUE(repaints([&] { world.desktop.setAppearance(appearance); })) << "reduce transparency";
    preferences.dockCustomColor = QStringLiteral("00FF00");
    EXPECT_FALSE(repaints(setPreferences)) << "a solid shelf shows no accent";
    appearance.dark = !appearance.dark;
    EXPECT_TRUE(repaints([&] { world.desktop.setAppearance(appearance); })) << "light or dark";
}

// A badge sits at the icon's top trailing corner, two points further out,
// wherever the dock stands and whatever the icon size: it never reaches a
// quarter of itself beyond the icon into the neighbouring tile.
TEST_F(DockViewFixture, ABadgeSitsAtTheIconsTopTrailingCorner)
{
    world.pin({mail, notes});
    world.makeStore();
    const struct {
        DockPosition position;
        double iconSize;
        double minimum;
    } cases[] = {{DockPosition::bottom, 60, 21.6}, {DockPosition::left, 60, 21.6}, {DockPosition::top, 32, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.position));
        DockView& dock = makeView(c.position, c.position == DockPosition::left ? QSize(200, 900) : QSize(900, 200),
                                  c.iconSize, 1);
        badgeMail(QStringLiteral("3"));
        ASSERT_EQ(at("app:com.apple.mail").face.badge, "3");
        QImage image(dock.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            dock.paintScene(painter, QRectF(QPointF(0, 0), QSizeF(dock.size())));
        }
        // The badge's red, looked for around the icon's top trailing corner.
        const QRectF icon = dock.iconRect(at("app:com.apple.mail"));
        const QRect around = QRectF(icon.right() - 2 * c.minimum, icon.top() - c.minimum, 3 * c.minimum,
                                    3 * c.minimum).toAlignedRect() & image.rect();
        QRect red;
        for (int y = around.top(); y <= around.bottom(); ++y)
            for (int x = around.left(); x <= around.right(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel.alpha() > 200 && pixel.red() > 200 && pixel.green() < 120 && pixel.blue() < 120)
                    red |= QRect(x, y, 1, 1);
            }
        ASSERT_FALSE(red.isEmpty());
        EXPECT_NEAR(red.right() + 1, icon.right() + 2, 1.5);
        EXPECT_NEAR(red.top(), icon.top() - 2, 1.5);
        EXPECT_NEAR(red.height(), c.minimum, 2);
        EXPECT_NEAR(red.width(), c.minimum, 2) << "one digit: a circle";
        EXPECT_EQ(dock.badgeRect(at("app:com.apple.mail")),
                  QRectF(icon.right() + 2 - c.minimum, icon.top() - 2, c.minimum, c.minimum));
    }
}

// A badge's width is measured once per size, and again once the dock's font
// changes: a wider font widens the badge at once.
TEST_F(DockViewFixture, ABadgeIsMeasuredAgainInANewFont)
{
    world.pin({mail, notes});
    world.makeStore();
    DockView& dock = makeView(DockPosition::bottom, QSize(900, 200), 60, 1);
    badgeMail(QStringLiteral("8888"));
    const double narrow = dock.badgeRect(at("app:com.apple.mail")).width();
    EXPECT_EQ(dock.badgeRect(at("app:com.apple.mail")).width(), narrow);
    QFont wide = dock.font();
    wide.setStretch(QFont::UltraExpanded);
    dock.setFont(wide);
    EXPECT_GT(dock.badgeRect(at("app:com.apple.mail")).width(), narrow * 1.3);
}

// The shelf wears its style's material: the solid colours of the material
// table, or the translucent system surface, which never takes the accent.
TEST_F(DockViewFixture, TheShelfWearsItsStylesMaterial)
{
    world.pin({mail, notes});
    DockView& dock = makeView(DockPosition::bottom, QSize(900, 200), 60, 1);
    const struct {
        DockSurfaceStyle style;
        bool dark;
        bool reduceTransparency;
        QRgb solid; // 0: translucent
    } cases[] = {
        {DockSurfaceStyle::standard, true, false, 0x262628}, {DockSurfaceStyle::standard, false, false, 0xE9E9EB},
        {DockSurfaceStyle::tonal, true, false, 0x29251F},    {DockSurfaceStyle::tonal, false, false, 0xEEE6D8},
        {DockSurfaceStyle::contrast, true, false, 0x0B0B0C}, {DockSurfaceStyle::contrast, false, false, 0xFFFFFF},
        {DockSurfaceStyle::system, true, true, 0x2C2F35},    {DockSurfaceStyle::system, false, true, 0xF2F4F7},
        {DockSurfaceStyle::system, true, false, 0},          {DockSurfaceStyle::system, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.style)) + (c.dark ? " dark" : " light")
                     + (c.reduceTransparency ? " solid" : ""));
        AppearanceSettings appearance = world.desktop.appearance();
        appearance.dark = c.dark;
        appearance.reduceTransparency = c.reduceTransparency;
        world.desktop.setAppearance(appearance);
        QList<QColor> shelves;
        for (const char* accent : {"FF0000", "0000FF"}) {
            DockPreferences preferences = world.store->preferences();
            preferences.dockSurfaceStyle = c.style;
            preferences.dockColorMode = QStringLiteral("custom");
            preferences.dockCustomColor = QString::fromLatin1(accent);
            world.store->setPreferences(preferences);
            settle();
            QImage image(dock.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            dock.paintScene(painter, QRectF(QPointF(0, 0), QSizeF(dock.size())));
            painter.end();
            const QRectF shelf = dock.shelfRect();
            shelves << image.pixelColor(QPointF(shelf.left() + 4, shelf.center().y()).toPoint());
        }
        if (c.solid) {
            EXPECT_EQ(shelves.at(0), QColor::fromRgb(c.solid));
        } else {
            EXPECT_LT(shelves.at(0).alpha(), 255) << "translucent";
        }
        EXPECT_EQ(shelves.at(0), shelves.at(1)) << "the accent is not drawn";
    }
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
    EXPECT_LE(DockIconBitmaps::faceCacheBytes(), DockIconBitmaps::faceCacheLimit());
}

// What a hover cut goes once the dock has rested a moment after it, however
// the wave ended, and the next hover cuts it again; a tile that only left the
// wave, or a pointer back in time, keeps it all.
TEST_F(DockViewFixture, AHoversFacesGoOnceTheDockRestsAndComeBackWithTheNext)
{
    world.pin({mail, notes, safari, xcode, calendar});
    DockCardEvents events;
    int reliefs = 0;
    events.relieveMemory = [&reliefs] { ++reliefs; };
    cardEvents = &events;
    DockView& dock = makeView();
    QImage backing(QSize(1400, 200) * 2, QImage::Format_ARGB32_Premultiplied);
    backing.setDevicePixelRatio(2);
    const auto paint = [&] {
        backing.fill(Qt::transparent);
        QPainter painter(&backing);
        dock.paintScene(painter, QRectF(0, 0, 1400, 200));
    };
    const auto hoverAt = [&](double position) {
        magnifier->focus = DockHoverSampler::Focus{position, 1.0};
        magnifier->apply();
        paint();
    };
    const auto sweep = [&](double from, double to) {
        for (double position = from; position <= to + 1e-9; position += 0.1)
            hoverAt(position);
    };
    paint();
    const QImage resting = backing.copy();
    EXPECT_FALSE(dock.keepsShelfShape()) << "a resting dock keeps no shelf picture";
    const qint64 idle = DockIconBitmaps::faceCacheBytes();
    sweep(0, 6);
    const qint64 swept = DockIconBitmaps::faceCacheBytes();
    ASSERT_GT(swept, idle);
    hoverAt(3);
    const QImage magnified = backing.copy();
    EXPECT_TRUE(dock.keepsShelfShape()) << "the wave stretches the shelf";
    // The wave still shows: tiles it left behind keep their faces.
    world.scheduler.advance(DockView::hoverReleaseDelay * 2);
    EXPECT_EQ(DockIconBitmaps::faceCacheBytes(), swept);

    struct Ending {
        const char* name;
        std::function<void()> end;
    };
    const Ending endings[] = {
        {"eased back", [&] {
             magnifier->clear(true);
             for (int frame = 0; frame < 120 && magnifier->isClearing(); ++frame)
                 tick();
             ASSERT_FALSE(magnifier->isClearing());
         }},
        {"cleared at once", [&] { magnifier->clear(false); }},
        {"faded to nothing", [&] {
             magnifier->focus = DockHoverSampler::Focus{3, 0.0};
             magnifier->apply();
         }},
    };
    int expectedReliefs = 0;
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        sweep(0, 6);
        ASSERT_EQ(DockIconBitmaps::faceCacheBytes(), swept);
        const quint64 cut = DockIconBitmaps::facesCut();
        ending.end();
        world.scheduler.advance(DockView::hoverReleaseDelay / 2);
        sweep(2, 4);
        world.scheduler.advance(DockView::hoverReleaseDelay);
        EXPECT_EQ(DockIconBitmaps::facesCut(), cut) << "a pointer back in time finds every face";

        ending.end();
        world.scheduler.advance(DockView::hoverReleaseDelay - 0.1);
        EXPECT_EQ(DockIconBitmaps::faceCacheBytes(), swept) << "not yet";
        world.scheduler.advance(0.2);
        EXPECT_EQ(DockIconBitmaps::faceCacheBytes(), idle);
        EXPECT_EQ(reliefs, ++expectedReliefs) << "memory relief is asked once";
        EXPECT_FALSE(dock.keepsShelfShape());
        paint();
        EXPECT_EQ(backing, resting) << "the resting dock draws as before";
        EXPECT_FALSE(dock.releaseHoverMemory()) << "nothing is left to let go";

        hoverAt(3);
        EXPECT_GT(DockIconBitmaps::facesCut(), cut) << "the next hover cuts its faces again";
        EXPECT_EQ(backing, magnified) << "and draws as before";
    }
    EXPECT_EQ(reliefs, expectedReliefs);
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
    EXPECT_LE(DockIconBitmaps::faceCacheBytes(), DockIconBitmaps::faceCacheLimit());
}

// Back at rest an icon lets go of its bitmaps and magnified faces and keeps
// only the face it shows at rest; whatever is asked for later is rendered
// again, and the resting face, the same picture, stays.
TEST(DockIconBitmaps, AtRestOnlyTheRestingFaceIsKept)
{
    int renders = 0;
    DockIconBitmaps bitmaps([&renders](const QImage& source, int side) {
        ++renders;
        return DockIconBitmaps::defaultRender(source, side);
    });
    QImage source(512, 512, QImage::Format_ARGB32_Premultiplied);
    source.fill(Qt::darkCyan);
    const qint64 idle = DockIconBitmaps::faceCacheBytes();
    bitmaps.apply(source, 1.5);
    bitmaps.layout(48, 2);
    const QImage restingFace = bitmaps.face(96);
    const qint64 restingBitmap = bitmaps.bitmapKey();
    bitmaps.setDetailed(true);
    ASSERT_EQ(bitmaps.renderedSide(), 256);
    bitmaps.face(130);
    ASSERT_GT(DockIconBitmaps::faceCacheBytes(), idle);
    EXPECT_FALSE(bitmaps.releaseMagnified()) << "nothing while magnified";
    EXPECT_GT(DockIconBitmaps::faceCacheBytes(), idle);

    bitmaps.setDetailed(false);
    EXPECT_TRUE(bitmaps.releaseMagnified());
    EXPECT_EQ(DockIconBitmaps::faceCacheBytes(), idle);
    EXPECT_EQ(bitmaps.cachedSides(), 0);
    EXPECT_EQ(bitmaps.bitmapKey(), restingBitmap) << "still drawn from the same picture";
    bitmaps.layout(48, 2);
    EXPECT_EQ(bitmaps.face(96).cacheKey(), restingFace.cacheKey()) << "the resting face stays";
    EXPECT_EQ(renders, 2) << "and is all a resting tile needs";
    EXPECT_FALSE(bitmaps.releaseMagnified()) << "nothing left to let go";

    // Another size at rest (a growing trash) renders the bitmap again; the
    // resting face, cut from the same picture, stands.
    EXPECT_EQ(bitmaps.face(105).size(), QSize(105, 105));
    EXPECT_EQ(renders, 3);
    EXPECT_EQ(bitmaps.face(96).cacheKey(), restingFace.cacheKey());

    // So does the next magnification, and the way back to rest.
    EXPECT_TRUE(bitmaps.releaseMagnified());
    bitmaps.setDetailed(true);
    EXPECT_EQ(renders, 4);
    EXPECT_EQ(bitmaps.face(130).size(), QSize(129, 129));
    bitmaps.setDetailed(false);
    EXPECT_EQ(renders, 5);
    EXPECT_EQ(bitmaps.face(96).cacheKey(), restingFace.cacheKey());

    // A new resting size is never served the old one's face.
    EXPECT_TRUE(bitmaps.releaseMagnified());
    bitmaps.layout(50, 2);
    EXPECT_EQ(bitmaps.face(100).size(), QSize(100, 100));
}

// The magnified faces of an icon go with it, and the shared cache holds what
// the docks on show need for a sweep, within its limits.
TEST(DockIconBitmaps, FacesLeaveWithTheirIconAndTheBoundFollowsTheDocks)
{
    struct Sweep {
        int resting, magnified;
        qint64 bytes;
    };
    qint64 steps = 0; // 62, 64 … 84 pixels
    for (int side = 62; side <= 84; side += 2)
        steps += qint64(side) * side * 4;
    for (const Sweep& c : {Sweep{60, 60, 0}, Sweep{60, 84, steps}, Sweep{60, 85, steps + 86 * 86 * 4},
                           Sweep{120, 124, 124 * 124 * 4}})
        EXPECT_EQ(DockIconBitmaps::sweepFaceBytes(c.resting, c.magnified), c.bytes) << c.resting << "→" << c.magnified;

    QImage source(128, 128, QImage::Format_ARGB32_Premultiplied);
    source.fill(Qt::green);
    const qint64 before = DockIconBitmaps::faceCacheBytes();
    {
        DockIconBitmaps bitmaps;
        bitmaps.apply(source, 1.4);
        bitmaps.layout(60, 1);
        bitmaps.setDetailed(true);
        EXPECT_EQ(bitmaps.contents().cacheKey(), source.cacheKey()) << "decoded at the drawn size: no copy";
        for (int pixels = 61; pixels <= 84; ++pixels)
            EXPECT_FALSE(bitmaps.face(pixels).isNull());
        EXPECT_EQ(DockIconBitmaps::faceCacheBytes() - before, steps);
        // A new picture drops the faces of the old one.
        QImage other(128, 128, QImage::Format_ARGB32_Premultiplied);
        other.fill(Qt::red);
        bitmaps.apply(other, 1.4);
        EXPECT_EQ(DockIconBitmaps::faceCacheBytes(), before);
        bitmaps.face(80);
        EXPECT_GT(DockIconBitmaps::faceCacheBytes(), before);
    }
    EXPECT_EQ(DockIconBitmaps::faceCacheBytes(), before) << "a tile that left keeps no faces";

    const int owner = 0;
    const qint64 others = DockIconBitmaps::faceCacheLimit();
    DockIconBitmaps::setFaceCacheShare(&owner, 1ll << 40);
    EXPECT_EQ(DockIconBitmaps::faceCacheLimit(), DockIconBitmaps::maximumFaceCacheLimit);
    DockIconBitmaps::setFaceCacheShare(&owner, 0);
    EXPECT_EQ(DockIconBitmaps::faceCacheLimit(), others);
    EXPECT_GE(others, DockIconBitmaps::minimumFaceCacheLimit);
}

// An application tile's face is clipped to its viewport: an icon's reaches a
// whole icon beyond the tile across the dock and a tenth along it; a
// widget's stops 8 points short of the screen edge. Both grow with the tile.
TEST_F(DockViewFixture, ATilesFaceIsClippedToItsViewport)
{
    world.pin({mail, notes});
    DockView& dock = makeView(DockPosition::bottom, QSize(1400, 200), 60, 1);
    world.store->setWidget(world.application(QStringLiteral("com.apple.mail")), DockWidgetKind::email);
    world.scheduler.advance(DockView::dockSpringDuration);
    tick(60);
    const struct {
        const char* key;
        double scale;
    } cases[] = {{"app:com.apple.Notes", 1}, {"app:com.apple.mail", 1}, {"app:com.apple.Notes", 1.4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.scale));
        const DockTileNode& tile = at(QString::fromLatin1(c.key));
        if (c.scale > 1) {
            magnifier->focus = DockHoverSampler::Focus{double(tile.slot.index), 1.0};
            magnifier->apply();
        }
        const QRectF drawn = dock.drawnFrame(tile);
        const double s = drawn.height() / 68;
        EXPECT_NEAR(s, c.scale, 0.01);
        const QRectF expected = tile.face.widget ? drawn.adjusted(0, 0, 0, -8 * s)
                                                 : drawn.adjusted(-6 * s, -60 * s, 6 * s, 60 * s);
        const DockTileMetrics::Viewport viewport = dock.tileViewport(tile);
        EXPECT_NEAR(viewport.rect.left(), expected.left(), 1e-6);
        EXPECT_NEAR(viewport.rect.top(), expected.top(), 1e-6);
        EXPECT_NEAR(viewport.rect.right(), expected.right(), 1e-6);
        EXPECT_NEAR(viewport.rect.bottom(), expected.bottom(), 1e-6);
        EXPECT_NEAR(viewport.cornerRadius, 16 * s, 1e-6);
    }
}

// A language switch draws the widget tiles again at once: their faces carry
// texts and are kept per size, so they are cut afresh and repainted.
TEST_F(DockViewFixture, ALanguageSwitchRedrawsWidgetFacesAtOnce)
{
    world.pin({mail, notes});
    DockView& dock = makeView(DockPosition::bottom, QSize(1400, 200), 60, 1);
    world.store->setWidget(world.application(QStringLiteral("com.apple.mail")), DockWidgetKind::email);
    world.scheduler.advance(DockView::dockSpringDuration);
    tick(60);
    dock.show();
    settle();
    const DockTileNode& tile = at("app:com.apple.mail");
    ASSERT_FALSE(tile.widgetFace.isNull());
    const qint64 cut = tile.widgetFace.cacheKey();
    dock.resetPaintCounts();
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&dock, &change);
    settle();
    EXPECT_GT(dock.tilePaintCount(), 0) << "repainted without waiting for anything else";
    ASSERT_FALSE(tile.widgetFace.isNull());
    EXPECT_NE(tile.widgetFace.cacheKey(), cut) << "the face was drawn again";
}

// A dragged spacer shows a dashed outline of its own size: a rounded
// rectangle 3 points in from its sides and 7 from its top and bottom,
// broken into dashes, empty inside.
TEST_F(DockViewFixture, ADraggedSpacerShowsADashedOutline)
{
    populate();
    DockView& dock = makeView(DockPosition::bottom, QSize(1400, 200), 60, 2);
    const DockTileNode* spacer = dock.nodes()[2].get();
    ASSERT_EQ(spacer->slot.kind, DockSlot::Kind::spacer);
    const std::optional<QImage> image = dock.dragSnapshot(*spacer);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->deviceIndependentSize(), spacer->standing().size());
    EXPECT_EQ(image->pixelColor(image->rect().center()).alpha(), 0) << "empty inside";
    // Down the leading side of the outline, 3 points in: dashes and gaps.
    const double dpr = image->devicePixelRatio();
    const int x = int(std::lround(3 * dpr));
    int inked = 0, clear = 0;
    for (int y = int(20 * dpr); y < image->height() - int(20 * dpr); ++y)
        (image->pixelColor(x, y).alpha() > 20 ? inked : clear)++;
    EXPECT_GT(inked, 0);
    EXPECT_GT(clear, 0);
    EXPECT_FALSE(dock.dragSnapshot(at("app:com.apple.Notes"))) << "an icon tile drags its icon";
}

namespace {

// Every text of the program in capitals: a language of its own.
class CapitalsTranslator : public QTranslator {
public:
    QString translate(const char*, const char* source, const char*, int) const override
    {
        return QString::fromUtf8(source).toUpper();
    }
    bool isEmpty() const override { return false; }
};

QImage drawnDock(DockView& dock)
{
    QImage image(dock.size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    dock.paintScene(painter, QRectF(QPointF(), QSizeF(dock.size())));
    return image;
}

} // namespace

// With its kept drawings warm (a sweep of the wave drawn and the dock back at
// rest), the dock draws a change of language, accent, icon size, surface
// style or light and dark exactly as a view made after the change draws it:
// nothing kept shows what was.
TEST_F(DockViewFixture, AfterAChangeTheDockDrawsAsAFreshViewWould)
{
    world.pin({mail, notes, safari, calendar});
    world.makeStore();
    badgeMail(QStringLiteral("3"));
    // The calendar's face shows the accent.
    world.store->setWidget(world.application(QStringLiteral("com.apple.iCal")), DockWidgetKind::calendar);
    world.desktop.launch(QStringLiteral("com.apple.Safari"));
    world.store->refreshApplications();
    CapitalsTranslator capitals;
    const auto setPreferences = [this](const std::function<void(DockPreferences&)>& change) {
        DockPreferences preferences = world.store->preferences();
        change(preferences);
        world.store->setPreferences(preferences);
    };
    const struct {
        const char* change;
        std::function<void()> apply;
        double iconSize;
        std::function<void()> undo;
    } cases[] = {
        {"language", [&] { QCoreApplication::installTranslator(&capitals); }, 60,
         [&] { QCoreApplication::removeTranslator(&capitals); }},
        {"accent",
         [&] {
             setPreferences([](DockPreferences& p) {
                 p.dockColorMode = QStringLiteral("custom");
                 p.dockCustomColor = QStringLiteral("FF0000");
             });
         },
         60, [] {}},
        {"surface style", [&] { setPreferences([](DockPreferences& p) { p.dockSurfaceStyle = DockSurfaceStyle::tonal; }); },
         60, [] {}},
        {"light and dark",
         [&] {
             AppearanceSettings appearance = world.desktop.appearance();
             appearance.dark = !appearance.dark;
             world.desktop.setAppearance(appearance);
         },
         60, [] {}},
        {"icon size",
         [&] {
             DockPanelContent content = view->content();
             content.iconSize = 48;
             view->setContent(content);
         },
         48, [] {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        DockView& dock = makeView(DockPosition::bottom, QSize(900, 200), 60, 2);
        world.scheduler.advance(DockView::dockSpringDuration);
        tick(60);
        for (double position = 0; position <= 5; position += 0.25) {
            magnifier->focus = DockHoverSampler::Focus{position, 1.0};
            magnifier->apply();
            drawnDock(dock);
        }
        magnifier->clear(false);
        tick(60);
        const QImage before = drawnDock(dock);

        c.apply();
        settle();
        world.scheduler.advance(DockView::dockSpringDuration);
        tick(90);
        const QImage kept = drawnDock(dock);
        EXPECT_NE(kept, before) << "the change shows";
        DockView& fresh = makeView(DockPosition::bottom, QSize(900, 200), c.iconSize, 2);
        world.scheduler.advance(DockView::dockSpringDuration);
        tick(60);
        EXPECT_EQ(kept, drawnDock(fresh));
        c.undo();
        settle();
    }
}

// A widget tile swept by the wave is laid out again only when its
// magnification crosses a power of 1.1; in between its face is scaled.
TEST_F(DockViewFixture, AMagnifiedWidgetIsDrawnAgainOnlyAtStepsOfOnePointOne)
{
    world.pin({mail, calendar});
    world.makeStore();
    world.store->setWidget(world.application(QStringLiteral("com.apple.iCal")), DockWidgetKind::calendar);
    DockView& dock = makeView(DockPosition::bottom, QSize(1400, 200), 60, 2);
    world.scheduler.advance(DockView::dockSpringDuration);
    tick(60);
    const DockTileNode& tile = at("app:com.apple.iCal");
    QSet<qint64> faces;
    int frames = 0;
    for (double presence = 0; presence <= 1; presence += 0.02, ++frames) {
        magnifier->focus = DockHoverSampler::Focus{double(tile.slot.index), presence};
        magnifier->apply();
        drawnDock(dock);
        faces.insert(tile.widgetFace.cacheKey());
    }
    ASSERT_GT(tile.scale, 1.3);
    EXPECT_LE(faces.size(), 5) << "1, 1.1, 1.21, 1.331 and 1.4641 over " << frames << " frames";
}

namespace {

// The largest difference of one colour channel between two pictures of one size.
int largestChannelDifference(const QImage& one, const QImage& other)
{
    if (one.size() != other.size())
        return 255;
    int largest = 0;
    for (int y = 0; y < one.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(one.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(other.constScanLine(y));
        for (int x = 0; x < one.width(); ++x)
            largest = std::max({largest, std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                                std::abs(qBlue(a[x]) - qBlue(b[x])), std::abs(qAlpha(a[x]) - qAlpha(b[x]))});
    }
    return largest;
}

} // namespace

// A change of a widget face that arrives while an earlier one still plays
// starts from the picture drawn then, not from where the earlier change was
// heading: the settings icons spring to their places, and a newer set fades
// in over the picture as it stood.
TEST_F(DockViewFixture, AFaceChangeMidChangeStartsFromThePictureDrawn)
{
    using enum SystemSettingsAction;
    world.pin({world.install(QStringLiteral("com.apple.systempreferences"), QStringLiteral("System Settings"))});
    DockStore& store = world.makeStore();
    const DockApplication app = store.applications().first();
    store.setWidget(app, DockWidgetKind::systemSettings);
    store.setSettingsActions(app, {sound, wifi});
    DockView& dock = makeView();
    dock.move(0, 400);
    dock.show();
    world.scheduler.advance(DockView::dockSpringDuration);
    tick(120);
    settle();
    const DockTileNode& tile = at(QStringLiteral("app:com.apple.systempreferences"));
    ASSERT_TRUE(tile.face.widget);
    const auto picture = [&] {
        QImage image(dock.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        dock.paintScene(painter, QRectF(QPointF(0, 0), QSizeF(dock.size())));
        return image;
    };
    const auto change = [&](const QList<SystemSettingsAction>& actions) {
        store.setSettingsActions(app, actions);
        settle();
    };

    change({sound, bluetooth});
    tick(120);
    ASSERT_FALSE(tile.faceTransition);
    const QImage heading = picture();
    change({sound, wifi});
    tick(120);

    change({sound, bluetooth});
    ASSERT_TRUE(tile.faceTransition) << "the icons spring to their places";
    tick(1);
    tick(6);
    const QImage midway = picture();
    ASSERT_GT(largestChannelDifference(midway, heading), 40) << "midway differs from where the change heads";
    const QImage drawn = tile.widgetFace;
    ASSERT_FALSE(drawn.isNull());

    change({sound, displays});
    ASSERT_TRUE(tile.faceTransition) << "the newer change plays";
    EXPECT_EQ(tile.faceDrawnFrom, drawn) << "it starts from the picture drawn";
    picture();
    if (tile.widgetFace.size() == drawn.size())
        EXPECT_LE(largestChannelDifference(tile.widgetFace, drawn), 2) << "the first frame shows it as it was";
    tick(120);
    EXPECT_FALSE(tile.faceTransition);
    EXPECT_TRUE(tile.faceDrawnFrom.isNull()) << "the earlier picture is let go once the change played";
}
