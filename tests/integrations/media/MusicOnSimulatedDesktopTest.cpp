#include "foundation/Clock.h"
#include "foundation/Scheduler.h"
#include "integrations/media/MediaPlaybackService.h"
#include "integrations/media/MediaPlayerNotifications.h"
#include "platform/SimPlatform.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimScriptWorld.h"
#include "platform/sim/apps/SimApplications.h"
#include "system/session/DesktopActivityGate.h"
#include "system/workspace/AutomationPermission.h"
#include "system/workspace/AutomationService.h"

#include <gtest/gtest.h>

namespace morvick::music_sim_test {

const QString music = QStringLiteral("com.apple.Music");
const QString spotify = QStringLiteral("com.spotify.client");

// The simulated Music and Spotify behind the media service, as the dock
// drives them on the simulated desktop.
struct SimulatedPlayers : ::testing::Test {
    SimPlatform platform;
    SimDesktop& desktop = platform.desktop();
    ManualScheduler& scheduler = platform.manualScheduler();
    DesktopActivityGate gate;
    AutomationPermission permission{platform.automationConsent(), gate};
    SimApplications applications{desktop, desktop.scripting(), desktop.accessibility()};
    DistributedPlayerNotifications notifications{platform.distributedNotifications()};
    std::unique_ptr<MediaPlaybackService> service;

    SimulatedPlayers()
    {
        for (const auto& [id, name] : {std::pair{music, QStringLiteral("Music")}, {spotify, QStringLiteral("Spotify")}}) {
            SimInstalledApplication application;
            application.bundleIdentifier = id;
            application.name = name;
            desktop.addApplication(application);
            desktop.launch(id);
        }
        applications.install();
        const Workspace& workspace = platform.workspace();
        MediaPlaybackService::Dependencies dependencies{
            platform.defaults().standard(), scheduler, gate,
            [&workspace](const QString& id) { return !workspace.runningApplications(id).isEmpty(); },
            std::make_unique<AutomationService>(platform.scriptHost(), platform.automationConsent(), gate)};
        dependencies.testsConsent = true;
        dependencies.permission = &permission;
        dependencies.notifications = &notifications;
        service = std::make_unique<MediaPlaybackService>(std::move(dependencies));
    }
    SimApplications::Player& player(const QString& id) { return applications.player(id); }
    MediaPlaybackSnapshot shown(const QString& id) const { return service->snapshot(id); }
};

TEST_F(SimulatedPlayers, MusicShowsItsTrackWithArtworkAndProgressAndTakesItsControls)
{
    service->connect(music, false);
    EXPECT_EQ(service->trackNames().value(music), "Blue in Green");
    EXPECT_EQ(service->artists().value(music), "Miles Davis");
    EXPECT_EQ(shown(music).album, "Kind of Blue");
    EXPECT_EQ(shown(music).volume, 0.6);
    EXPECT_EQ(shown(music).favorite, false);
    const QImage artwork = service->artworks().value(music);
    ASSERT_FALSE(artwork.isNull());
    EXPECT_EQ(artwork.size(), QSize(256, 256)) << "a thumbnail of the player's picture";

    // Progress runs on between reads.
    const auto clock = service->clock(music);
    ASSERT_TRUE(clock);
    EXPECT_NEAR(clock->fraction(scheduler.clock().now()), 42.0 / 337, 1e-9);
    EXPECT_NEAR(clock->fraction(scheduler.clock().now().addSecs(10)), 52.0 / 337, 1e-9);

    // Play or pause, after the player settled.
    service->performCommand(music, MediaPlayerCommand::playPause);
    EXPECT_FALSE(player(music).playing);
    scheduler.advance(MediaPlaybackService::commandSettleDelay);
    EXPECT_FALSE(service->playing().value(music));
    service->performCommand(music, MediaPlayerCommand::playPause);
    scheduler.advance(MediaPlaybackService::commandSettleDelay);
    EXPECT_TRUE(service->playing().value(music));

    // Next: another track, with its own picture.
    service->performCommand(music, MediaPlayerCommand::next);
    scheduler.advance(MediaPlaybackService::commandSettleDelay);
    EXPECT_EQ(service->trackNames().value(music), "So What");
    EXPECT_EQ(service->trackIDs().value(music), "track-2");
    EXPECT_NE(service->artworks().value(music), artwork);

    // Shuffle, volume and favourite reach the player and come back in the read.
    service->perform(music, MediaPlaybackService::applySetting({MediaPlayerSetting::Shuffle{true}}));
    service->perform(music, MediaPlaybackService::applySetting({MediaPlayerSetting::Volume{0.3}}));
    service->perform(music, MediaPlaybackService::applySetting({MediaPlayerSetting::Favorite{true}}));
    service->perform(music, MediaPlaybackService::applySetting({MediaPlayerSetting::Position{100}}));
    EXPECT_TRUE(player(music).shuffle);
    EXPECT_EQ(player(music).volume, 30);
    EXPECT_EQ(shown(music).shuffle, true);
    EXPECT_EQ(shown(music).volume, 0.3);
    EXPECT_EQ(shown(music).favorite, true);
    EXPECT_DOUBLE_EQ(shown(music).position, 100);
    EXPECT_FALSE(service->isCommanding(music));
    EXPECT_TRUE(service->playerErrors().isEmpty());
}

TEST_F(SimulatedPlayers, SpotifyHasNoFavouriteAndQuittingEmptiesItsTile)
{
    service->connect(spotify, false);
    EXPECT_EQ(service->trackNames().value(spotify), "So What");
    EXPECT_EQ(shown(spotify).favorite, std::nullopt);
    EXPECT_EQ(shown(spotify).artworkURL, std::nullopt);
    EXPECT_EQ(shown(spotify).volume, 0.8);

    // The player says what changed itself: the title shows before any read.
    player(spotify).title = QStringLiteral("Freddie Freeloader");
    desktop.postDistributedNotification(QStringLiteral("com.spotify.client.PlaybackStateChanged"),
                                        {{QStringLiteral("Name"), QStringLiteral("Freddie Freeloader")},
                                         {QStringLiteral("Player State"), QStringLiteral("Paused")}});
    scheduler.runDue();
    EXPECT_EQ(service->trackNames().value(spotify), "Freddie Freeloader");

    desktop.terminate(desktop.applicationByBundleId(spotify)->info.pid);
    service->refresh(spotify);
    EXPECT_TRUE(service->trackIDs().value(spotify).isEmpty());
    EXPECT_EQ(service->statusMessages().value(spotify), MediaPlaybackService::notRunningText());
    EXPECT_TRUE(service->connected().contains(spotify));

    // Refused consent: not connected, and the reason stays.
    desktop.scripting().setConsent(music, SimScriptWorld::Consent::denied);
    service->connect(music, false);
    EXPECT_FALSE(service->connected().contains(music));
    EXPECT_EQ(service->playerErrors().value(music), MediaPlaybackService::consentText());
}

} // namespace morvick::music_sim_test
