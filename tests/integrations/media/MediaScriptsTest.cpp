#include "integrations/media/MediaArtworkService.h"
#include "integrations/media/MediaPlaybackService.h"
#include "integrations/media/PlaybackClock.h"

#include <QBuffer>
#include <QImage>
#include <QStringList>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace morvick::media_scripts_test {

const QString music = QStringLiteral("com.apple.Music");
const QString spotify = QStringLiteral("com.spotify.client");

TEST(MediaScripts, SettingScriptsAreOneExactLinePerPlayer)
{
    using S = MediaPlayerSetting;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        S setting;
        const char* forMusic;
        const char* forSpotify;
    };
    const Case cases[] = {
        {{S::Shuffle{true}}, "set shuffle enabled to true", "set shuffling to true"},
        {{S::Shuffle{false}}, "set shuffle enabled to false", "set shuffling to false"},
        {{S::RepeatTrack{true}}, "set song repeat to all", "set repeating to true"},
        {{S::RepeatTrack{false}}, "set song repeat to off", "set repeating to false"},
        {{S::Volume{0.577}}, "set sound volume to 57", "set sound volume to 57"},
        {{S::Volume{1.5}}, "set sound volume to 100", "set sound volume to 100"},
        {{S::Volume{-0.2}}, "set sound volume to 0", "set sound volume to 0"},
        {{S::Volume{nan}}, "set sound volume to 0", "set sound volume to 0"},
        {{S::Volume{1e300}}, "set sound volume to 100", "set sound volume to 100"},
        {{S::Position{12.5}}, "set player position to 12.5", "set player position to 12.5"},
        {{S::Position{83}}, "set player position to 83.0", "set player position to 83.0"},
        {{S::Position{0.1}}, "set player position to 0.1", "set player position to 0.1"},
        {{S::Position{-3}}, "set player position to 0.0", "set player position to 0.0"},
        {{S::Position{inf}}, "set player position to 0.0", "set player position to 0.0"},
        {{S::Favorite{true}}, "set favorited of current track to true", "set favorited of current track to true"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.forMusic);
        EXPECT_EQ(MediaPlaybackService::playerSettingScript(c.setting, music),
                  QStringLiteral("tell application id \"com.apple.Music\" to ") + QString::fromLatin1(c.forMusic));
        EXPECT_EQ(MediaPlaybackService::playerSettingScript(c.setting, spotify),
                  QStringLiteral("tell application id \"com.spotify.client\" to ") + QString::fromLatin1(c.forSpotify));
        // Only the two players get a script: nothing else is ever addressed.
        EXPECT_EQ(MediaPlaybackService::playerSettingScript(c.setting, QStringLiteral("com.example\" to quit")),
                  std::nullopt);
    }
}

TEST(MediaScripts, TheReadScriptOfEachPlayerIsExact)
{
    const QStringList common {
        "tell application id \"P\"",
        "set stateName to player state as string",
        "if stateName is \"stopped\" then return {\"\", \"\", \"\", \"\", false}",
        "set trackTitle to name of current track",
        "set trackIdentifier to trackTitle",
        "set trackArtist to \"\"",
        "set coverURL to \"\"",
        "set albumTitle to \"\"",
        "set trackDuration to 0",
        "set trackPosition to 0",
        "set playerVolume to -1",
        "set shuffleState to missing value",
        "set repeatState to missing value",
        "set favoriteState to missing value",
        "try", "set trackIdentifier to id of current track as string", "end try",
        "try", "set trackArtist to artist of current track", "end try",
    };
    const QString tail = QStringLiteral(
        "return {trackIdentifier, trackTitle, trackArtist, coverURL, stateName is \"playing\", albumTitle, "
        "trackDuration, trackPosition, playerVolume, shuffleState, repeatState, favoriteState}\nend tell");
    const auto expected = [&](const QString& player, const QStringList& middle) {
        QStringList lines {QStringLiteral("if application id \"P\" is not running then return {\"\", \"\", \"\", \"\", false}")};
        lines << common << middle;
        return lines.join(QLatin1Char('\n')).replace(QStringLiteral("\"P\""), QLatin1Char('"') + player + QLatin1Char('"'))
            + QLatin1Char('\n') + tail;
    };
    EXPECT_EQ(MediaPlaybackService::nowPlayingScript(music),
              expected(music, {"try", "", "end try", "try", "set albumTitle to album of current track", "end try",
                               "try", "set trackDuration to duration of current track",
                               "set trackPosition to player position", "end try",
                               "try", "set playerVolume to sound volume", "end try",
                               "try", "set shuffleState to shuffle enabled", "set repeatState to (song repeat is not off)",
                               "set favoriteState to favorited of current track", "end try"}));
    EXPECT_EQ(MediaPlaybackService::nowPlayingScript(spotify),
              expected(spotify, {"try", "set coverURL to artwork url of current track", "end try",
                                 "try", "set albumTitle to album of current track", "end try",
                                 "try", "set trackDuration to (duration of current track) / 1000", "end try",
                                 "try", "set trackPosition to player position", "end try",
                                 "try", "set playerVolume to sound volume", "end try",
                                 "try", "set shuffleState to shuffling", "end try",
                                 "try", "set repeatState to repeating", "end try"}));
    EXPECT_EQ(MediaPlaybackService::nowPlayingScript(QStringLiteral("com.example.Player")), std::nullopt);
}

TEST(PlaybackClockTest, InterpolatesWithinTheTrack)
{
    const QDateTime t0 = QDateTime::fromSecsSinceEpoch(1'800'000'000);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        PlaybackClock clock;
        double seconds; // after t0
        double fraction;
        double elapsed; // NaN: not checked
    };
    const Case cases[] = {
        {"paused ignores the date", {30, t0, 120, false}, 500, 0.25, 30},
        {"playing advances", {30, t0, 120, true}, 30, 0.5, 60},
        {"earlier date counts as none", {30, t0, 120, true}, -20, 0.25, 30},
        {"past the end", {150, t0, 120, false}, 0, 1, 120},
        {"runs past the end", {100, t0, 120, true}, 60, 1, 120},
        {"negative position", {-5, t0, 120, false}, 0, 0, -5},
        {"zero length", {30, t0, 0, true}, 5, 0, 0},
        {"negative length", {30, t0, -1, false}, 0, 0, -1},
        {"infinite length", {30, t0, inf, false}, 0, 0, 30},
        {"undefined length", {30, t0, nan, false}, 0, 0, nan},
        {"undefined position", {nan, t0, 120, false}, 0, 0, nan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QDateTime at = t0.addMSecs(qint64(c.seconds * 1000));
        EXPECT_DOUBLE_EQ(c.clock.fraction(at), c.fraction);
        if (!std::isnan(c.elapsed))
            EXPECT_DOUBLE_EQ(c.clock.elapsed(at), c.elapsed);
    }
    const PlaybackClock undefined {nan, t0, 120, false};
    EXPECT_FALSE(undefined == undefined) << "a clock holding a NaN equals no clock";
    EXPECT_EQ((PlaybackClock{1, t0, 2, true}), (PlaybackClock{1, t0, 2, true}));
}

TEST(ArtworkSources, OnlyTheStreamingServicesHostsOverHttps)
{
    struct Case {
        const char* address;
        const char* validated; // empty: refused
    };
    const Case cases[] = {
        {"https://i.scdn.co/image/ab67", "https://i.scdn.co/image/ab67"},
        {"http://i.scdn.co/image/ab67", "https://i.scdn.co/image/ab67"},
        {"HTTPS://I.SCDN.CO/image/x", "https://i.scdn.co/image/x"},
        {"https://mosaic.scdn.co/640/x", "https://mosaic.scdn.co/640/x"},
        {"https://spotifycdn.com/a", "https://spotifycdn.com/a"},
        {"https://image-cdn-fa.spotifycdn.com/a", "https://image-cdn-fa.spotifycdn.com/a"},
        {"https://evilspotifycdn.com/a", ""},
        {"https://spotifycdn.com.evil.net/a", ""},
        {"https://user:pass@i.scdn.co/a", ""},
        {"https://user@i.scdn.co/a", ""},
        {"ftp://i.scdn.co/a", ""},
        {"file:///etc/passwd", ""},
        {"https://example.com/a.png", ""},
        {"https:///a", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const auto valid = MediaArtworkService::validatedArtworkURL(QUrl(QString::fromLatin1(c.address)));
        if (*c.validated)
            EXPECT_EQ(valid, QUrl(QString::fromLatin1(c.validated)));
        else
            EXPECT_EQ(valid, std::nullopt);
    }
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

TEST(ArtworkSources, ThumbnailsAreSmallPngsOfDecodablePicturesOnly)
{
    QImage wide(1000, 500, QImage::Format_RGB32);
    wide.fill(Qt::red);
    const auto thumbnail = MediaArtworkService::thumbnailData(encoded(wide, "JPG"));
    ASSERT_TRUE(thumbnail);
    const QImage decoded = QImage::fromData(*thumbnail, "PNG");
    EXPECT_EQ(decoded.size(), QSize(256, 128));

    QImage small(40, 30, QImage::Format_RGB32);
    small.fill(Qt::blue);
    EXPECT_EQ(QImage::fromData(*MediaArtworkService::thumbnailData(encoded(small, "PNG")), "PNG").size(), QSize(40, 30));

    QImage outsized(MediaArtworkService::maximumDimension + 1, 2, QImage::Format_Mono);
    outsized.fill(0);
    EXPECT_EQ(MediaArtworkService::thumbnailData(encoded(outsized, "PNG")), std::nullopt) << "too wide to decode";
    EXPECT_EQ(MediaArtworkService::thumbnailData(QByteArray()), std::nullopt);
    EXPECT_EQ(MediaArtworkService::thumbnailData(QByteArray("not a picture")), std::nullopt);
    EXPECT_EQ(MediaArtworkService::thumbnailData(QByteArray(MediaArtworkService::byteLimit + 1, 'x')), std::nullopt);
}

} // namespace morvick::media_scripts_test
