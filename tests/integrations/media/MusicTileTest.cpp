#include "dock/model/DockStore.h"
#include "dock/model/DockStoreTestWorld.h"
#include "integrations/media/MediaPlaybackService.h"
#include "integrations/media/SpotifyLibraryService.h"
#include "integrations/media/ui/MusicPlayerCard.h"
#include "integrations/media/ui/MusicTile.h"
#include "integrations/media/ui/PlaybackProgress.h"
#include "integrations/media/ui/PlayerArtwork.h"
#include "platform/sim/apps/SimApplications.h"
#include "system/audio_display/AudioDisplayServices.h"
#include "widgets/framework/ui/DockCardAnchor.h"
#include "widgets/framework/ui/DockWidgetLiveBodies.h"
#include "widgets/framework/ui/DockWidgetView.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPainter>
#include <QScopeGuard>
#include <QSlider>
#include <QToolButton>
#include <cmath>

namespace morvick::music_tile_test {

using namespace morvick::test;

TEST(PlayerArtworkTurn, TurnsAwayThenSwapsEdgeOnThenTurnsIn)
{
    const struct {
        double elapsed;
        PlayerArtwork::Turn turn;
    } cases[] = {
        {0, {false, 0}},
        {0.07, {false, 22.5}}, // ease-in: half the time, a quarter of the way
        {0.1399, {false, 90 * std::pow(0.1399 / 0.14, 2)}},
        {0.14, {true, -90}},
        {0.155, {true, -90}},
        {0.156 + 0.09, {true, -90 * 0.25}}, // ease-out: half the time, three quarters of the way
        {0.336, {true, 0}},
        {5, {true, 0}},
        {std::nan(""), {true, 0}},
    };
    for (const auto& c : cases) {
        const PlayerArtwork::Turn turn = PlayerArtwork::turn(c.elapsed);
        EXPECT_EQ(turn.showsNew, c.turn.showsNew) << c.elapsed;
        EXPECT_NEAR(turn.angle, c.turn.angle, 1e-9) << c.elapsed;
    }
}

// A change that arrives while the artwork still turns goes on from what was
// drawn: a third picture before the swap finishes turning the first away and
// brings in the third (the second never shows); one after the swap turns the
// second away from where it stood; the first wanted back only straightens;
// a change that keeps the picture (play to pause) lets the turn go on.
TEST(MusicTileInterruptedTurn, GoesOnFromWhatWasDrawn)
{
    const auto picture = [](Qt::GlobalColor colour) {
        QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
        image.fill(colour);
        return image;
    };
    const QImage first = picture(Qt::red), second = picture(Qt::green), third = picture(Qt::blue);
    const auto tile = [](const QImage& artwork, bool playing) {
        MusicTileContent content;
        content.connected = content.hasTrack = true;
        content.playing = playing;
        content.artwork = artwork;
        return std::make_shared<const MusicTile>(content, MusicTile::Controls{});
    };
    const auto one = tile(first, true), two = tile(second, true);
    // The change from `one` to `two`, cut short `cutAt` seconds in.
    const auto after = [&](double cutAt) {
        DockWidgetView::FaceTransition cut;
        cut.liveFrom = one;
        cut.elapsed = cutAt;
        DockWidgetView::FaceTransition next;
        next.liveFrom = two;
        next.interrupted = std::make_shared<const DockWidgetView::FaceTransition>(cut);
        return next;
    };
    const double swap = PlayerArtwork::turnAwaySeconds;
    const struct {
        const char* name;
        double cutAt;
        QImage to;
        bool playing;
        double elapsed;
        QImage shows;
        double angle;
    } cases[] = {
        {"third before the swap: as drawn", 0.07, third, true, 0, first, 22.5},
        {"third before the swap: the first turns on", 0.07, third, true, 0.07, first, 22.5 + 67.5 * 0.25},
        {"third before the swap: swapped", 0.07, third, true, swap, third, -90},
        {"third before the swap: settled", 0.07, third, true, PlayerArtwork::turnSeconds, third, 0},
        {"third after the swap: as drawn", 0.2, third, true, 0, second, PlayerArtwork::turn(0.2).angle},
        {"third after the swap: the second turns away", 0.2, third, true, swap / 2,
         second, PlayerArtwork::turn(swap / 2, PlayerArtwork::turn(0.2).angle).angle},
        {"the first back: as drawn", 0.07, first, true, 0, first, 22.5},
        {"the first back: straightening", 0.07, first, true, 0.06, first, 22.5 * 0.25},
        {"the first back: straight", 0.07, first, true, PlayerArtwork::straightenSeconds, first, 0},
        {"paused mid-turn: the turn goes on", 0.2, second, false, 0.05, second, PlayerArtwork::turn(0.25).angle},
    };
    for (const auto& c : cases) {
        const DockWidgetView::FaceTransition transition = after(c.cutAt);
        const PlayerArtwork::Drawn drawn = tile(c.to, c.playing)->artworkDrawn(&transition, c.elapsed);
        EXPECT_EQ(drawn.picture.cacheKey(), c.shows.cacheKey()) << c.name;
        EXPECT_NEAR(drawn.angle, c.angle, 1e-9) << c.name;
    }
    const DockWidgetView::FaceTransition early = after(0.07);
    for (double elapsed = 0; elapsed <= PlayerArtwork::turnSeconds; elapsed += 0.004)
        EXPECT_NE(tile(third, true)->artworkDrawn(&early, elapsed).picture.cacheKey(), second.cacheKey())
            << "the second picture never shows, " << elapsed << " s in";

    // Play turned to pause half-way, then back: the symbol plays back from where it stood.
    DockWidgetView::FaceTransition toPause;
    toPause.liveFrom = one;
    toPause.elapsed = PlayerControl::replaceSeconds / 3;
    DockWidgetView::FaceTransition back;
    back.liveFrom = tile(first, false);
    back.interrupted = std::make_shared<const DockWidgetView::FaceTransition>(toPause);
    const auto replacing = one->playReplacing(&back, 0);
    ASSERT_TRUE(replacing);
    EXPECT_FALSE(replacing->first) << "from pause";
    EXPECT_NEAR(replacing->second, PlayerControl::replaceSeconds * 2 / 3, 1e-9);
    const PlayerControl::Replace drawn = PlayerControl::replaceAt(PlayerControl::replaceSeconds / 3);
    const PlayerControl::Replace resumed = PlayerControl::replaceAt(replacing->second);
    EXPECT_NEAR(resumed.oldOpacity, drawn.newOpacity, 1e-9) << "pause as drawn";
    EXPECT_NEAR(resumed.newScale, drawn.oldScale, 1e-9) << "play as drawn";
}

TEST(PlayerControlReplace, TheOldSymbolShrinksAndFadesAsTheNewOneGrowsIn)
{
    const struct {
        double elapsed;
        PlayerControl::Replace replace;
    } cases[] = {
        {0, {1, 1, 0, 0.6}},
        {-1, {1, 1, 0, 0.6}},
        {0.0375, {0.875, 0.95, 0.125, 0.65}}, // ease-in-out: a quarter of the time, an eighth of the way
        {0.075, {0.5, 0.8, 0.5, 0.8}},
        {0.15, {0, 1, 1, 1}},
        {3, {0, 1, 1, 1}},
        {std::nan(""), {0, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        const PlayerControl::Replace step = PlayerControl::replaceAt(c.elapsed);
        EXPECT_NEAR(step.oldOpacity, c.replace.oldOpacity, 1e-9) << c.elapsed;
        EXPECT_NEAR(step.oldScale, c.replace.oldScale, 1e-9) << c.elapsed;
        EXPECT_NEAR(step.newOpacity, c.replace.newOpacity, 1e-9) << c.elapsed;
        EXPECT_NEAR(step.newScale, c.replace.newScale, 1e-9) << c.elapsed;
    }
}

TEST(PlaybackProgressTimer, TicksAboutOncePerDevicePixelWithinTwoAndFiveSeconds)
{
    const struct {
        double duration, width, scale;
        std::optional<double> interval;
    } cases[] = {
        {300, 100, 2, 2.0}, // 1.5 s raised to 2
        {3600, 100, 2, 5.0}, // 18 s lowered to 5
        {700, 100, 2, 3.5},
        {700, 100, 0.5, 5.0}, // a backing scale below 1 counts as 1
        {0, 100, 2, std::nullopt},
        {300, 0, 2, std::nullopt},
        {std::nan(""), 100, 2, std::nullopt},
        {INFINITY, 100, 2, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaybackProgress::tickInterval(c.duration, c.width, c.scale), c.interval) << c.duration;
    EXPECT_DOUBLE_EQ(PlaybackProgress::cornerRadius(16, 30, 60), 8);
    EXPECT_DOUBLE_EQ(PlaybackProgress::cornerRadius(16, 90, 60), 16);
    EXPECT_DOUBLE_EQ(PlaybackProgress::cornerRadius(16, 30, 0), 16);
}

TEST(PlaybackProgressGlide, TheEdgeRestsBetweenTicksAndGlidesToEachNewShare)
{
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1'000'000);
    const PlaybackClock playing{100, start, 400, true};
    const PlaybackClock paused{100, start, 400, false};
    const PlaybackClock reread{200, start.addSecs(3), 400, true};
    // Ticks glide 0.8 s, a new read 0.45 s; a paused player stands still.
    EXPECT_EQ(PlaybackProgress::glideSeconds(playing, playing), PlaybackProgress::tickGlideSeconds);
    EXPECT_EQ(PlaybackProgress::glideSeconds(playing, reread), PlaybackProgress::readGlideSeconds);
    EXPECT_EQ(PlaybackProgress::glideSeconds(std::nullopt, paused), PlaybackProgress::readGlideSeconds);
    EXPECT_EQ(PlaybackProgress::glideSeconds(paused, paused), std::nullopt);
    EXPECT_EQ(PlaybackProgress::glideSeconds(std::nullopt, std::nullopt), std::nullopt);

    using Glide = PlaybackProgress::Glide;
    const QDateTime tick = start.addSecs(4); // 104 s of 400: 0.26; the earlier entry showed 0.25
    const struct {
        const char* name;
        std::optional<PlaybackClock> clock;
        std::optional<Glide> glide;
        double width;
        double shown;
    } cases[] = {
        {"no glide: the share at the entry", playing, std::nullopt, 200, 0.26},
        {"a tick, starting", playing, Glide{playing, start, 0}, 200, 0.25},
        {"a tick, halfway (the ease is symmetric)", playing, Glide{playing, start, 0.4}, 200, 0.255},
        {"a tick, done", playing, Glide{playing, start, 0.8}, 200, 0.26},
        {"a tick, long done", playing, Glide{playing, start, 9}, 200, 0.26},
        {"a new read, halfway", reread, Glide{playing, start, 0.225}, 200, (0.25 + 0.5025) / 2},
        {"the first clock comes from the leading edge", reread, Glide{std::nullopt, {}, 0}, 200, 0},
        {"less than half a point: no glide", playing, Glide{playing, start, 0}, 40, 0.26},
        {"the clock gone: back to the edge", std::nullopt, Glide{playing, start, 0.45}, 200, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(PlaybackProgress::shownFraction(c.clock, tick, c.glide, c.width), c.shown, 1e-6) << c.name;
}

QImage filled(const QColor& colour)
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

TEST(PlaybackProgressTint, TakesTheArtworksTellingColourWithinReadableBrightness)
{
    EXPECT_EQ(PlaybackProgress::artworkTintColor(QImage()), std::nullopt);
    EXPECT_EQ(PlaybackProgress::artworkTintColor(filled(Qt::transparent)), std::nullopt);

    // A dark red is raised to a readable brightness, its saturation capped.
    const std::optional<QColor> red = PlaybackProgress::artworkTintColor(filled(QColor(120, 0, 0)));
    ASSERT_TRUE(red);
    EXPECT_NEAR(red->hsvHueF(), 0, 0.01);
    EXPECT_NEAR(red->hsvSaturationF(), 0.95, 0.01);
    EXPECT_NEAR(red->valueF(), 0.72, 0.01);

    // A grey stays grey.
    const std::optional<QColor> grey = PlaybackProgress::artworkTintColor(filled(QColor(40, 40, 40)));
    ASSERT_TRUE(grey);
    EXPECT_LT(grey->hsvSaturationF(), 0.08);
    EXPECT_NEAR(grey->valueF(), 0.72, 0.01);

    // A vivid quarter beats a larger grey rest.
    QImage mixed = filled(QColor(200, 200, 200));
    QPainter(&mixed).fillRect(0, 0, 32, 32, QColor(20, 60, 220));
    const std::optional<QColor> blue = PlaybackProgress::artworkTintColor(mixed);
    ASSERT_TRUE(blue);
    EXPECT_NEAR(blue->hsvHueF(), QColor(20, 60, 220).hsvHueF(), 0.03);
}

TEST(MusicPlayerCardText, TimeHasWholeMinutesAndNoHours)
{
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{0, "0:00"},     {59.9, "0:59"},       {60, "1:00"},         {3599, "59:59"},
                 {3600, "60:00"}, {-4, "0:00"},         {std::nan(""), "0:00"}, {INFINITY, "0:00"},
                 {1e300, "16666666666666:40"}};
    for (const auto& c : cases)
        EXPECT_EQ(MusicPlayerCard::timeString(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

const QString music = QStringLiteral("com.apple.Music");
const QString spotify = QStringLiteral("com.spotify.client");

// Music and Spotify on the simulated desktop, in a dock store.
struct MusicOnDock : ::testing::Test {
    DockStoreTestWorld world;
    SimApplications applications{world.desktop, world.desktop.scripting(), world.desktop.accessibility()};

    MusicOnDock()
    {
        world.pin({world.install(music, QStringLiteral("Music")), world.install(spotify, QStringLiteral("Spotify"))});
        applications.install();
        world.desktop.launch(music);
        world.makeStore();
    }
    DockApplication app(const QString& id) const { return world.application(id); }
    std::shared_ptr<const MusicTile> tile(const QString& id, bool compact = false)
    {
        return std::dynamic_pointer_cast<const MusicTile>(DockWidgetLiveBodies::make(
            compact ? DockWidgetKind::musicCompact : DockWidgetKind::music, *world.store, app(id), nullptr));
    }
    static DockWidgetView::Face face(const std::shared_ptr<const MusicTile>& live)
    {
        DockWidgetView::Face face;
        face.kind = DockWidgetKind::music;
        face.iconSize = 60;
        face.accent = QColor(0xC2, 0x96, 0x4A);
        face.live = live;
        return face;
    }
    static QRectF rect() { return QRectF(0, 0, 228, 74); }
    void settle() { world.scheduler.advance(MediaPlaybackService::commandSettleDelay); }
};

TEST_F(MusicOnDock, MusicIsOfferedAndItsTileShowsTheTrackArtworkAndProgress)
{
    EXPECT_TRUE(DockWidgetLiveBodies::liveKinds().contains(DockWidgetKind::music));
    EXPECT_TRUE(DockWidgetLiveBodies::liveKinds().contains(DockWidgetKind::musicCompact));

    // Before the player is connected: its name and "Connect Player".
    auto before = tile(music);
    ASSERT_TRUE(before);
    EXPECT_FALSE(before->content().connected);
    EXPECT_EQ(before->content().title, "Music");
    const auto beforeFace = face(before);
    const QRectF connect = before->layout(DockWidgetView::bodyRect(rect(), beforeFace), beforeFace).connect;
    ASSERT_FALSE(connect.isEmpty());
    DockWidgetView::controlAt(rect(), beforeFace, connect.center())();
    world.scheduler.runDue();
    ASSERT_TRUE(world.store->media().connected().contains(music));

    auto now = tile(music);
    EXPECT_EQ(now->content().title, "Blue in Green");
    EXPECT_EQ(now->content().artist, "Miles Davis");
    EXPECT_FALSE(now->content().artwork.isNull());
    EXPECT_TRUE(now->content().playing);
    ASSERT_TRUE(now->content().clock);
    EXPECT_TRUE(now->content().artworkTint) << "the artwork tints the progress";
    EXPECT_EQ(now->accessibilityValue(), "Blue in Green, Miles Davis");
    EXPECT_EQ(now->timelineInterval(), 2.0);
    // Timed for the tile as drawn: one device pixel of the 337 s track.
    const struct {
        double width, scale;
        double interval;
    } timings[] = {{100, 1, 3.37}, {100, 2, 2.0}, {40, 1, 5.0}, {0, 2, 2.0}};
    for (const auto& t : timings)
        EXPECT_NEAR(now->timelineIntervalFor(t.width, t.scale).value_or(0), t.interval, 1e-9) << t.width << "@" << t.scale;

    // The fill covers the played share from the leading edge.
    DockWidgetView::Face shown = face(now);
    shown.time = world.scheduler.clock().now();
    QImage image(rect().size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        now->paintBackground(painter, DockWidgetView::frameRect(rect(), shown), shown);
    }
    const int bottom = int(DockWidgetView::frameRect(rect(), shown).bottom()) - 1;
    EXPECT_NE(image.pixelColor(20, bottom), QColor(Qt::black)) << "played: 42 of 337 s";
    EXPECT_EQ(image.pixelColor(200, bottom), QColor(Qt::black)) << "not yet played";

    // A tile shorter than its layout height rounds the fill's corners less.
    const auto cornerInked = [&](double height) {
        QImage corner(rect().size().toSize(), QImage::Format_ARGB32_Premultiplied);
        corner.fill(Qt::black);
        QPainter painter(&corner);
        now->paintBackground(painter, QRectF(0, 0, rect().width(), height), shown);
        painter.end();
        return corner.pixelColor(3, 3) != QColor(Qt::black);
    };
    EXPECT_FALSE(cornerInked(shown.iconSize)) << "at full height: radius 16";
    EXPECT_TRUE(cornerInked(shown.iconSize / 2)) << "at half height: radius 8";

    // For the documentation: the tile as the dock draws it.
    if (const QByteArray folder = qgetenv("MORVICK_SCREENSHOTS"); !folder.isEmpty()) {
        QImage shot(QSize(456, 148), QImage::Format_ARGB32_Premultiplied);
        shot.setDevicePixelRatio(2);
        shot.fill(QColor(0x30, 0x30, 0x34));
        QPainter painter(&shot);
        DockWidgetView::Face dark = shown;
        dark.dark = true;
        dark.displayScale = 2;
        DockWidgetView::paint(painter, rect(), dark);
        painter.end();
        shot.save(QString::fromLocal8Bit(folder) + QStringLiteral("/music-tile.png"));
    }

    // A turning artwork when the track changes.
    const auto click = [&](int button) {
        auto current = tile(music);
        const auto currentFace = face(current);
        const auto parts = current->layout(DockWidgetView::bodyRect(rect(), currentFace), currentFace);
        EXPECT_EQ(DockWidgetView::hitTest(rect(), currentFace, parts.buttons[size_t(button)].center()),
                  DockWidgetView::Hit::control);
        DockWidgetView::controlAt(rect(), currentFace, parts.buttons[size_t(button)].center())();
        settle();
    };
    click(1);
    EXPECT_FALSE(applications.player(music).playing);
    EXPECT_FALSE(tile(music)->content().playing);
    click(1);
    EXPECT_TRUE(tile(music)->content().playing);
    click(2);
    auto next = tile(music);
    EXPECT_EQ(next->content().title, "So What");
    EXPECT_EQ(next->transitionFrom(*now), std::max(PlayerArtwork::turnSeconds, PlaybackProgress::readGlideSeconds))
        << "the artwork turns over while the edge glides to the new track's start";
    click(0);
    EXPECT_EQ(tile(music)->content().title, "Blue in Green");

    // The track text opens the card; the artwork is the player's own tile.
    const auto lastFace = face(tile(music));
    const auto parts = tile(music)->layout(DockWidgetView::bodyRect(rect(), lastFace), lastFace);
    EXPECT_EQ(DockWidgetView::hitTest(rect(), lastFace, parts.title.center()), DockWidgetView::Hit::showCard);
    EXPECT_EQ(DockWidgetView::hitTest(rect(), lastFace, parts.artwork.center()), DockWidgetView::Hit::openApplication);
}

// Play gives way to pause over 0.15 s when the player's state changes: the
// button shows the old symbol as the change begins, both on the way and the
// new one once it is over.
TEST_F(MusicOnDock, PlayTurnsToPauseThroughTheTilesFaceChange)
{
    world.store->media().connect(music, false);
    world.scheduler.runDue();
    auto playing = tile(music);
    ASSERT_TRUE(playing->content().playing);
    world.store->media().performCommand(music, MediaPlayerCommand::playPause);
    settle();
    auto paused = tile(music);
    ASSERT_FALSE(paused->content().playing);
    EXPECT_EQ(paused->transitionFrom(*playing), std::max(PlayerControl::replaceSeconds, PlaybackProgress::readGlideSeconds))
        << "the symbol's change and the fill's glide play as one";

    const auto button = [&](const std::shared_ptr<const MusicTile>& live, std::optional<double> elapsed) {
        DockWidgetView::Face shown = face(live);
        DockWidgetView::FaceTransition transition;
        if (elapsed) {
            transition.liveFrom = playing;
            transition.elapsed = *elapsed;
            transition.progress = *elapsed / 0.45;
            shown.transition = transition;
        }
        const QRectF body = DockWidgetView::bodyRect(rect(), shown);
        const QRect box = live->layout(body, shown).buttons[1].toAlignedRect();
        QImage image(rect().size().toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        live->paintBody(painter, body, shown);
        painter.end();
        return image.copy(box);
    };
    const QImage play = button(playing, std::nullopt), pause = button(paused, std::nullopt);
    ASSERT_NE(play, pause);
    EXPECT_EQ(button(paused, 0.0), play) << "as the change begins";
    const QImage halfway = button(paused, PlayerControl::replaceSeconds / 2);
    EXPECT_NE(halfway, play);
    EXPECT_NE(halfway, pause);
    EXPECT_EQ(button(paused, PlayerControl::replaceSeconds), pause) << "once it is over";
}

// A held transport button dims, and with motion shrinks; the artwork takes
// no Option-click, the track text does.
TEST_F(MusicOnDock, AHeldButtonSinksAndTheArtworkTakesNoOptionClick)
{
    world.store->media().connect(music, false);
    world.scheduler.runDue();
    auto live = tile(music);
    ASSERT_TRUE(live->content().hasTrack);
    DockWidgetView::Face held = face(live);
    held.dark = true;
    const auto parts = live->layout(DockWidgetView::bodyRect(rect(), held), held);
    const QRectF next = parts.buttons[2];
    const auto ink = [&](double depth, bool shrinks) {
        DockWidgetView::Face shown = held;
        shown.pressedControl = next.center();
        shown.pressDepth = depth;
        shown.pressShrinks = shrinks;
        QImage image(rect().size().toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        live->paintBody(painter, DockWidgetView::bodyRect(rect(), shown), shown);
        painter.end();
        struct Ink {
            double alpha = 0;
            int pixels = 0;
        } sum;
        for (int y = int(next.top()); y < int(next.bottom()); ++y)
            for (int x = int(next.left()); x < int(next.right()); ++x)
                if (const int a = qAlpha(image.pixel(x, y)); a > 0) {
                    sum.alpha += a;
                    ++sum.pixels;
                }
        return sum;
    };
    const auto rest = ink(0, true), dimmed = ink(1, false), sunk = ink(1, true);
    ASSERT_GT(rest.pixels, 0);
    EXPECT_NEAR(dimmed.alpha / rest.alpha, 0.65, 0.05) << "pressed, it dims to 65 %";
    EXPECT_EQ(dimmed.pixels, rest.pixels) << "without motion it keeps its size";
    EXPECT_LT(sunk.pixels, rest.pixels) << "with motion it shrinks too";

    EXPECT_FALSE(DockWidgetView::togglesWidgetAt(rect(), held, parts.artwork.center()));
    EXPECT_TRUE(DockWidgetView::togglesWidgetAt(rect(), held, parts.title.center()));
}

TEST_F(MusicOnDock, TooltipPrefersTheErrorAndTheRowWaitsForATrack)
{
    world.store->media().connect(music, false);
    applications.player(music).trackID.clear();
    world.store->media().refresh(music);
    auto empty = tile(music, true);
    EXPECT_TRUE(empty->content().connected);
    EXPECT_FALSE(empty->content().hasTrack);
    EXPECT_EQ(empty->content().title, "Music");
    EXPECT_EQ(empty->content().tooltip, world.store->media().statusMessages().value(music));
    const auto emptyFace = face(empty);
    const auto parts = empty->layout(DockWidgetView::bodyRect(rect(), emptyFace), emptyFace);
    EXPECT_TRUE(parts.artist.isEmpty()) << "the compact tile has no artist line";
    const bool wasPlaying = applications.player(music).playing;
    DockWidgetView::controlAt(rect(), emptyFace, parts.buttons[1].center())();
    settle();
    EXPECT_EQ(applications.player(music).playing, wasPlaying) << "the disabled row sends nothing";
    EXPECT_EQ(empty->actions().size(), 1) << "only Open App";

    // An application without a bundle identifier is never connected.
    DockApplication unnamed = app(music);
    unnamed.bundleIdentifier.reset();
    const MusicTileContent none
        = MusicTileContent::read(world.store->media(), unnamed, false, MusicProgressStyle::artwork);
    EXPECT_FALSE(none.connected);
    EXPECT_EQ(none.tooltip, "Music");
}

TEST_F(MusicOnDock, PlayerCardShowsTheTrackAndControlsThePlayer)
{
    world.store->media().connect(music, false);
    // The card follows the system output with a service of its own.
    AudioDisplayServices& audio = AudioDisplayServices::shared();
    audio.audio = &world.platform.audio();
    const auto restore = qScopeGuard([&audio] { audio.audio = nullptr; });
    MusicPlayerCard card(app(music), *world.store);
    EXPECT_TRUE(card.findChild<QSlider*>("outputVolume")->isEnabled());
    EXPECT_EQ(card.findChild<QLabel*>("trackTitle")->text(), "Blue in Green");
    EXPECT_EQ(card.findChild<QLabel*>("trackAlbum")->text(), "Kind of Blue");
    EXPECT_EQ(card.findChild<QLabel*>("elapsedTime")->text(), "0:42");
    EXPECT_EQ(card.findChild<QLabel*>("remainingTime")->text(), QChar(0x2212) + QStringLiteral("4:55"));
    EXPECT_TRUE(card.findChild<QToolButton*>("favorite")->isVisibleTo(&card));

    card.findChild<QToolButton*>("shuffle")->click();
    settle();
    EXPECT_TRUE(applications.player(music).shuffle);
    card.findChild<QToolButton*>("favorite")->click();
    settle();
    EXPECT_TRUE(applications.player(music).favorite);
    EXPECT_EQ(card.findChild<QToolButton*>("favorite")->text(), "Remove Favorite");
    card.findChild<QToolButton*>("next")->click();
    settle();
    EXPECT_EQ(card.findChild<QLabel*>("trackTitle")->text(), "So What");

    // Shuffle and repeat carry a dot beneath their symbol, in the accent while
    // on; play or pause stands on a faint accent circle, previous and next on none.
    const QColor accent = DockCardEnvironment::of(&card).accent;
    const auto label = [&](const char* name) {
        QToolButton* button = card.findChild<QToolButton*>(name);
        return button->icon().pixmap(button->iconSize()).toImage();
    };
    const struct {
        const char* button;
        QPoint at; // in the label's frame
        std::optional<QColor> colour; // none: nothing drawn there
    } marks[] = {
        {"shuffle", {12, 27}, accent},             // on since the click above
        {"repeat", {12, 27}, std::nullopt},        // off: a clear dot
        {"playPause", {25, 3}, accent},            // the circle's top, above the symbol
        {"previous", {15, 3}, std::nullopt},
    };
    for (const auto& mark : marks) {
        const QImage image = label(mark.button);
        ASSERT_FALSE(image.isNull()) << mark.button;
        const QColor seen = image.pixelColor(mark.at);
        if (!mark.colour) {
            EXPECT_EQ(seen.alpha(), 0) << mark.button;
            continue;
        }
        EXPECT_GT(seen.alpha(), 0) << mark.button;
        EXPECT_NEAR(seen.hueF(), mark.colour->hueF(), 0.05) << mark.button;
    }
    EXPECT_LT(label("playPause").pixelColor(25, 3).alphaF(), 0.3) << "the circle is faint";
    EXPECT_EQ(card.findChild<QToolButton*>("playPause")->size(), QSize(50, 50));
    EXPECT_EQ(card.findChild<QToolButton*>("shuffle")->size(), QSize(25, 38));

    // Spotify has no favourite; a player that is not connected offers to connect.
    MusicPlayerCard other(app(spotify), *world.store);
    EXPECT_FALSE(other.findChild<QToolButton*>("favorite")->isVisibleTo(&other));
    EXPECT_TRUE(other.findChild<QWidget*>("connectPlayer")->isVisibleTo(&other));
    EXPECT_EQ(MusicPlayerCard::message(world.store->media(), spotify), std::nullopt);
}

// The store declares a Spotify library model that nothing in the dock asks
// for yet: it is made only when asked, once.
TEST_F(MusicOnDock, TheSpotifyLibraryIsMadeOnlyWhenAskedFor)
{
    EXPECT_FALSE(world.store->hasSpotifyLibrary());
    SpotifyLibraryService& library = world.store->spotifyLibrary();
    EXPECT_TRUE(world.store->hasSpotifyLibrary());
    EXPECT_EQ(&world.store->spotifyLibrary(), &library);
    EXPECT_EQ(library.liked(), std::nullopt);
    EXPECT_FALSE(library.busy());
    int changes = 0;
    QObject::connect(&library, &Observable::changed, [&changes] { ++changes; });
    library.setLiked(true);
    library.setLiked(true);
    library.setBusy(false);
    EXPECT_EQ(changes, 1) << "an equal write wakes nobody";
}

} // namespace morvick::music_tile_test
