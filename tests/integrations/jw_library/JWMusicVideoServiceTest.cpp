/*
 * Tests the music video service, the tile and card that show it, and the monitor of the
 * application's sound, using simulated players, media controls, clock and scheduler. The fixture
 * wires one service to these parts and to an HTTP server on loopback, which serves catalogues and
 * covers. A test drives playback through the service, the simulated player or the media controls,
 * calls settle() so that queued events arrive, and then checks the result. Time moves only when a
 * test advances the manual clock or scheduler, while network loads need a real wait.
 */
#include "integrations/jw_library/JWMusicVideoService.h"

#include "foundation/Clock.h"

#include "dock/model/DockStoreTestWorld.h"
#include "integrations/jw_library/JWLibraryAudioMonitor.h"
#include "integrations/jw_library/JWLibraryService.h"
#include "integrations/jw_library/PlaybackTimeText.h"
#include "integrations/jw_library/ui/JWLibraryCard.h"
#include "integrations/jw_library/ui/JWLibraryTile.h"
#include "integrations/media/ui/PlaybackProgress.h"
#include "integrations/jw_library/ui/JWMusicVideoSection.h"
#include "platform/UserDefaults.h"
#include "platform/SimPlatform.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimMediaStreams.h"
#include "support/LocalHttpServer.h"
#include "support/TestSupport.h"
#include "system/session/DesktopActivityGate.h"
#include "widgets/framework/DockInteractionState.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QJsonArray>
#include <QPainter>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <gtest/gtest.h>

namespace morvick::jw_player_test {

// The id, title and address all come from the number, so tests can name a video by its id: 3 gives
// pub-3, Song 3 and 3.mp4. The length of 200 seconds is what later shows up as the catalogue's
// duration and as 3:20 left on the card. An unplayable video is one whose optional audio address
// stays empty.
JWMusicVideo videoNumber(int number, bool playable = true)
{
    JWMusicVideo video;
    video.id = QStringLiteral("pub-%1").arg(number);
    video.title = QStringLiteral("Song %1").arg(number);
    video.duration = 200;
    if (playable)
        video.audio = QUrl(QStringLiteral("https://media.test/%1.mp4").arg(number));
    return video;
}

// Numbers start at 1 while list indexes start at 0, so element 2 of the result is pub-3.
QList<JWMusicVideo> videosNumbered(int count)
{
    QList<JWMusicVideo> videos;
    for (int number = 1; number <= count; ++number)
        videos.append(videoNumber(number));
    return videos;
}

// Several rounds let events that were posted while handling earlier ones arrive too. This neither
// moves the manual clock nor waits for the network; for a server's answer use test::waitUntil.
void settle()
{
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents();
}

struct JWMusicVideoServiceTest : ::testing::Test {
    // Member order matters here: the references below come from the platform, the sites need the
    // server's port, and the service uses all of them. It is declared last, so it is destroyed
    // first, while everything it depends on still exists.
    SimPlatform platform;
    DesktopActivityGate gate;
    test::LocalHttpServer server;
    JWLibrarySites sites = [this] {
        JWLibrarySites s{QUrl(QStringLiteral("https://site.test")), QUrl(QStringLiteral("https://library.test")), true};
        s.media = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.port()));
        s.mediaDomain = QStringLiteral("127.0.0.1");
        return s;
    }();
    // The platform hands out interfaces; the casts give access to what only the simulated classes
    // offer, such as the latest player or the commands sent by hand.
    SimMediaStreamPlayers& players = static_cast<SimMediaStreamPlayers&>(platform.mediaStreamPlayers());
    SimNowPlayingCenter& controls = static_cast<SimNowPlayingCenter&>(platform.nowPlaying());
    std::unique_ptr<JWMusicVideoService> service;

    JWMusicVideoServiceTest()
    {
        // A fixed starting time makes the age of a loaded catalogue depend only on the steps a
        // test takes.
        platform.manualClock().setUnixSeconds(1'741'341'600);
        service = std::make_unique<JWMusicVideoService>(
            JWMusicVideoService::Dependencies{platform.manualScheduler(), gate, players, controls, sites});
        // Shuffles keep the catalogue order, so tests can name what comes next.
        service->setShuffler([](QList<JWMusicVideo> videos) { return videos; });
    }
    // Looks up the newest player on each call, because the service drops its player when playback
    // stops and creates another at the next start. Call it only after something has started
    // playing.
    SimMediaStreamPlayer& player() { return *players.latest(); }
    QStringList queueIds() const
    {
        QStringList ids;
        for (const JWMusicVideo& video : service->queue())
            ids.append(video.id);
        return ids;
    }
    // Builds the JSON shape the service reads: a category holding media, each with its files. It
    // dereferences the audio address, so pass only playable videos. Calling it again replaces the
    // answer for the same path.
    void serveCatalogue(const QList<JWMusicVideo>& videos)
    {
        QJsonArray media;
        for (const JWMusicVideo& video : videos)
            media.append(QJsonObject{{"languageAgnosticNaturalKey", video.id}, {"title", video.title},
                {"duration", video.duration},
                {"files", QJsonArray{QJsonObject{{"progressiveDownloadURL", video.audio->toString()}, {"mimetype", "video/mp4"}}}}});
        server.route(QString::fromLatin1(JWMusicVideoService::cataloguePath),
            {200, {}, QJsonDocument(QJsonObject{{"category", QJsonObject{{"media", media}}}}).toJson()});
    }
    // True means only that the load has ended before the wait ran out. A refused or failed load
    // returns true as well, so callers check error() or videos() afterwards.
    bool loadAndWait(bool force)
    {
        service->loadCatalogue(force);
        return test::waitUntil([&] { return !service->loading(); }, 20000);
    }
};

TEST_F(JWMusicVideoServiceTest, AListQueuesWhatFollowsAndTheEndStops)
{
    const QList<JWMusicVideo> five = videosNumbered(5);
    // Starting at Song 3 queues only 4 and 5. Songs 1 and 2 are passed over and do not enter the
    // history either.
    service->playFromList(five[2], five);
    EXPECT_EQ(queueIds(), (QStringList{"pub-4", "pub-5"}));
    ASSERT_TRUE(service->current());
    // The source is set as soon as playFromList returns, while the playing state and the media
    // controls are checked only after the player's events have been delivered.
    EXPECT_EQ(player().source(), QUrl("https://media.test/3.mp4"));
    settle();
    EXPECT_TRUE(service->playing());
    ASSERT_TRUE(controls.information());
    EXPECT_EQ(controls.information()->title, "Song 3");
    EXPECT_EQ(controls.state(), NowPlayingCenter::State::playing);
    EXPECT_TRUE(controls.commandsEnabled());

    service->togglePlayPause();
    settle();
    EXPECT_FALSE(service->playing());
    EXPECT_EQ(controls.state(), NowPlayingCenter::State::paused);
    service->togglePlayPause();
    settle();
    EXPECT_TRUE(service->playing());

    // The natural end of an item is reported by the player, so it needs settle(); next() below
    // moves on at once.
    player().finishItem();
    settle();
    EXPECT_EQ(service->current()->id, "pub-4");
    service->next();
    EXPECT_EQ(service->current()->id, "pub-5");
    // Holds pub-3, which ended by itself, and pub-4, which was skipped: both ways of leaving a
    // video are recorded.
    EXPECT_EQ(service->history().size(), 2);
    // Nothing follows pub-5, so its end works as a full stop: the player, both lists and the media
    // controls are all given up.
    player().finishItem();
    settle();
    EXPECT_FALSE(service->current());
    EXPECT_FALSE(service->player());
    EXPECT_TRUE(service->history().isEmpty());
    EXPECT_TRUE(service->queue().isEmpty());
    EXPECT_EQ(controls.state(), NowPlayingCenter::State::stopped);
    EXPECT_FALSE(controls.information());
    EXPECT_FALSE(controls.commandsEnabled());

    // 251 videos follow the first one, and the queue takes no more than listQueueLimit of them.
    QList<JWMusicVideo> long_ = videosNumbered(252);
    service->playFromList(long_[0], long_);
    EXPECT_EQ(service->queue().size(), JWMusicVideoService::listQueueLimit);
    // Video 900 has no position in the list, so there is nothing that could follow it.
    service->playFromList(videoNumber(900), five);
    EXPECT_TRUE(service->queue().isEmpty()) << "a video not in the list plays alone";
}

TEST_F(JWMusicVideoServiceTest, UnplayableAndFailingVideosAreSkipped)
{
    QList<JWMusicVideo> list = videosNumbered(4);
    list[1].audio.reset();
    service->playFromList(list[0], list);
    // Choosing the unplayable pub-2 moves on to pub-3. pub-1, which was playing, goes into the
    // history, but pub-2 does not, since it never played.
    service->playFromList(list[1], list);
    EXPECT_EQ(service->current()->id, "pub-3") << "the video after the unplayable one plays";
    EXPECT_EQ(service->history().last().id, "pub-1");

    // A failure advances once, however many ways it is reported.
    player().failItem(QStringLiteral("decoder error"));
    // If each report advanced, the second would use up pub-4, the last video, and nothing would be
    // current after settle().
    player().failItem(QStringLiteral("stream ended early"));
    settle();
    EXPECT_EQ(service->current()->id, "pub-4");
    // The message names the video that failed, not the one now playing, and it outlasts the move
    // to the next video. It even stays once playback has ended, as checked below.
    ASSERT_TRUE(service->playbackMessage());
    EXPECT_TRUE(service->playbackMessage()->contains("Song 3"));
    player().failItem(QStringLiteral("again"));
    settle();
    EXPECT_FALSE(service->current()) << "nothing left after the failed last video";
    EXPECT_TRUE(service->playbackMessage());

    // With no playable video at or after the chosen one, nothing starts.
    service->playFromList(list[1], {list[1]});
    EXPECT_FALSE(service->current());
}

TEST_F(JWMusicVideoServiceTest, PreviousRestartsOrStepsBackAndNextReturns)
{
    const QList<JWMusicVideo> five = videosNumbered(5);
    service->playFromList(five[0], five);
    service->next();
    settle();
    // At this point pub-2 is current, pub-1 is in the history and 3 to 5 are queued. The copies
    // show that stepping back and then forward again restores both lists exactly.
    const QList<JWMusicVideo> queueBefore = service->queue();
    const QList<JWMusicVideo> historyBefore = service->history();

    struct Case {
        double elapsed;
        bool stepsBack;
    };
    // The limit is three seconds and includes the value itself: at 2.9 and 3.0 the previous video
    // returns, at 3.1 the current one starts over.
    for (const Case& c : {Case{2.9, true}, Case{3.0, true}, Case{3.1, false}}) {
        // A paused clock adds no time to its last reading, so the elapsed time is exactly the
        // value set, which matters at 3.0.
        player().setTimeControl(MediaStreamPlayer::TimeControl::paused);
        player().setCurrentTime(c.elapsed);
        settle();
        ASSERT_EQ(service->current()->id, "pub-2");
        // The player keeps a record of its seeks. Clearing it leaves only those caused by this
        // press.
        player().seeks.clear();
        service->previous();
        if (c.stepsBack) {
            EXPECT_EQ(service->current()->id, "pub-1") << c.elapsed;
            // Stepping back puts the video just left at the front of the queue, which is why
            // next() can return to it.
            EXPECT_EQ(queueIds().first(), "pub-2");
            service->next();
            EXPECT_EQ(service->queue(), queueBefore);
            EXPECT_EQ(service->history(), historyBefore);
        } else {
            EXPECT_EQ(player().seeks, QList<double>{0}) << c.elapsed;
            EXPECT_EQ(service->current()->id, "pub-2");
        }
    }
    // Stopping empties the history. One second is under the limit and would otherwise step back,
    // so the seek to 0 shows the fallback for an empty history.
    service->stop();
    service->playFromList(five[0], five);
    player().setCurrentTime(1);
    service->previous();
    EXPECT_EQ(player().seeks, QList<double>{0}) << "without history the start is sought";
}

TEST_F(JWMusicVideoServiceTest, ShuffleRefillsWithPlayableVideosOnly)
{
    // shuffleAll() draws from the loaded catalogue, so it has to be served and loaded first.
    serveCatalogue(videosNumbered(3));
    ASSERT_TRUE(loadAndWait(false));
    ASSERT_EQ(service->videos().size(), 3);

    service->shuffleAll();
    EXPECT_TRUE(service->shuffling());
    EXPECT_EQ(service->current()->id, "pub-1");
    service->next();
    service->next();
    EXPECT_EQ(service->current()->id, "pub-3");
    // The three videos are used up here, so shuffling has to draw from the catalogue again, and
    // pub-3 must not come twice in a row.
    service->next();
    EXPECT_TRUE(service->current()) << "shuffle refills";
    EXPECT_NE(service->current()->id, "pub-3");

    service->setShuffling(false);
    service->stop();
    QList<JWMusicVideo> one = {videoNumber(1), videoNumber(2, false)};
    // This service shares the players and controls with the stopped one but has loaded no
    // catalogue. pub-1 is already playing and pub-2 has no audio, so neither switching shuffle on
    // nor a later refill finds a video to queue.
    JWMusicVideoService single(JWMusicVideoService::Dependencies{platform.manualScheduler(), gate, players, controls, sites});
    single.playFromList(one[0], one);
    single.setShuffling(true);
    EXPECT_TRUE(single.queue().isEmpty()) << "the unplayable video is never queued";
    single.next();
    EXPECT_FALSE(single.current()) << "an empty refill stops";

    // Switching shuffle off while idle starts nothing; switching it on does, from the catalogue
    // loaded at the top of this test.
    service->setShuffling(false);
    EXPECT_FALSE(service->current());
    service->setShuffling(true);
    EXPECT_TRUE(service->current()) << "shuffle from idle starts everything";
}

TEST_F(JWMusicVideoServiceTest, ClockAndIdleStopFollowThePlayer)
{
    const QList<JWMusicVideo> two = videosNumbered(2);
    service->playFromList(two[0], two);
    settle();
    // An item can be ready without a definite length. The clock then keeps the 200 seconds from
    // the catalogue, and a definite length such as 180 replaces them.
    player().becomeReady(std::nullopt);
    settle();
    ASSERT_TRUE(service->clock());
    EXPECT_EQ(service->clock()->duration, 200) << "an indefinite item keeps the catalogue's length";
    player().becomeReady(180);
    settle();
    EXPECT_EQ(service->clock()->duration, 180);

    // While the player waits for data, playing() still says what the user asked for, but the
    // clock's own flag is off so that the shown time does not run ahead.
    player().setTimeControl(MediaStreamPlayer::TimeControl::waiting);
    settle();
    EXPECT_TRUE(service->playing());
    EXPECT_FALSE(service->clock()->playing) << "buffering shows playing, the clock stands";

    player().setTimeControl(MediaStreamPlayer::TimeControl::paused);
    settle();
    // In all 270 pass after the pause, but playback resumes after 170, which ends the countdown to
    // the idle stop.
    platform.manualScheduler().advance(170);
    player().setTimeControl(MediaStreamPlayer::TimeControl::playing);
    settle();
    platform.manualScheduler().advance(100);
    EXPECT_TRUE(service->current()) << "resuming within the pause keeps playing";

    player().setTimeControl(MediaStreamPlayer::TimeControl::paused);
    settle();
    // Staying paused for the whole delay gives up the video and the player, just like a stop.
    platform.manualScheduler().advance(JWMusicVideoService::idleStopDelay);
    EXPECT_FALSE(service->current());
    EXPECT_FALSE(service->player());
    // The counts are taken after the idle stop, so that the next start can be seen to create
    // exactly one new player and to enable the media controls exactly once more.
    const int created = players.created();
    const int enabled = controls.timesEnabled();
    service->playFromList(two[1], two);
    EXPECT_EQ(players.created(), created + 1);
    EXPECT_EQ(controls.timesEnabled(), enabled + 1);
}

TEST_F(JWMusicVideoServiceTest, MediaControlsDriveThePlayer)
{
    const QList<JWMusicVideo> three = videosNumbered(3);
    service->playFromList(three[0], three);
    settle();
    const int pauses = player().pauses;
    // The play command must not act as a toggle: sent while playing, it may not add a pause.
    controls.send(NowPlayingCenter::Command::play);
    settle();
    EXPECT_EQ(player().pauses, pauses) << "play while playing changes nothing";
    // A position before the start is raised to 0 instead of reaching the player as -5.
    controls.send(NowPlayingCenter::Command::changePosition, -5);
    settle();
    EXPECT_EQ(player().seeks, QList<double>{0});
    controls.send(NowPlayingCenter::Command::nextTrack);
    settle();
    EXPECT_EQ(service->current()->id, "pub-2");
    controls.send(NowPlayingCenter::Command::pause);
    settle();
    EXPECT_FALSE(service->playing());
}

TEST_F(JWMusicVideoServiceTest, CatalogueLoadsOnceADayAndFailsQuietlyWithOne)
{
    // Declared before the service, so it is still in place when the service is destroyed.
    test::ThreadedWorkers threaded;
    JWMusicVideoService threadedService(
        JWMusicVideoService::Dependencies{platform.manualScheduler(), gate, players, controls, sites});
    const QString path = QString::fromLatin1(JWMusicVideoService::cataloguePath);
    server.route(path, {404, {}, "gone"});
    threadedService.loadCatalogue(false);
    EXPECT_TRUE(threadedService.loading());
    EXPECT_FALSE(threadedService.error());
    ASSERT_TRUE(test::waitUntil([&] { return !threadedService.loading(); }, 20000));
    // With no earlier catalogue to fall back on, a failed load shows the message.
    EXPECT_EQ(threadedService.error(), JWMusicVideoService::failureMessage());
    EXPECT_TRUE(server.requests().last().contains("?detailed=0&clientType=www"));

    serveCatalogue(videosNumbered(2));
    // A plain load runs again right after the failure: only a successful load counts for the day.
    threadedService.loadCatalogue(false);
    EXPECT_FALSE(threadedService.error()) << "a new load clears the message";
    // Even a forced load does not start a second request while one is under way. The two hits are
    // the 404 above and this single load.
    threadedService.loadCatalogue(true);
    ASSERT_TRUE(test::waitUntil([&] { return !threadedService.loading(); }, 20000));
    EXPECT_EQ(server.hits(path), 2) << "one load at a time";
    EXPECT_EQ(threadedService.videos().size(), 2);

    // One second short of a day after the load, the catalogue still counts as fresh. The next step
    // brings the age to exactly 86400 seconds, and a plain load then asks the server again.
    platform.manualClock().setUnixSeconds(platform.manualClock().unixSeconds() + 86399);
    threadedService.loadCatalogue(false);
    EXPECT_FALSE(threadedService.loading());
    platform.manualClock().setUnixSeconds(platform.manualClock().unixSeconds() + 1);
    // A well-formed answer without videos counts as a failure. The two videos already loaded stay,
    // and no message appears because there is still something to show.
    server.route(path, {200, {}, R"({"category": {"media": []}})"});
    threadedService.loadCatalogue(false);
    ASSERT_TRUE(test::waitUntil([&] { return !threadedService.loading(); }, 20000));
    EXPECT_FALSE(threadedService.error()) << "a failed refresh keeps the catalogue silently";
    EXPECT_EQ(threadedService.videos().size(), 2);

    threadedService.loadCatalogue(true);
    // Cancelling ends the loading state at once, without waiting for the server.
    threadedService.cancelLoading();
    EXPECT_FALSE(threadedService.loading());
    gate.setSuspended(true);
    // Forcing overrides the age of the catalogue but not the suspended gate.
    threadedService.loadCatalogue(true);
    EXPECT_FALSE(threadedService.loading()) << "nothing loads while the desktop is inactive";
}

TEST_F(JWMusicVideoServiceTest, CataloguesAndCoversStayOnTheirHostsAndWithinTheirSize)
{
    // A redirect away from the catalogue's host is refused.
    server.redirect(QString::fromLatin1(JWMusicVideoService::cataloguePath), QStringLiteral("http://localhost:1/x"));
    ASSERT_TRUE(loadAndWait(true));
    EXPECT_TRUE(service->error());
    // The body is ten bytes longer than the limit, and the load ends in an error.
    server.route(QString::fromLatin1(JWMusicVideoService::cataloguePath),
        {200, {}, QByteArray(JWMusicVideoService::catalogueByteLimit + 10, ' '), true});
    ASSERT_TRUE(loadAndWait(true));
    EXPECT_TRUE(service->error());

    QImage picture(32, 32, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray png;
    // The buffer writes the encoded picture straight into png, so no file is needed.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    server.route(QStringLiteral("/cover.png"), {200, {}, png});
    JWMusicVideo covered = videoNumber(1);
    covered.cover = server.url(QStringLiteral("/cover.png"));
    JWMusicVideo elsewhere = videoNumber(2);
    // The same server, port and path under another host name. The server could answer this
    // request, so the unchanged hit count shows that the host name alone decides.
    elsewhere.cover = QUrl(QStringLiteral("http://localhost:%1/cover.png").arg(server.port()));
    service->playFromList(covered, {covered});
    ASSERT_TRUE(test::waitUntil([&] { return !service->cover().isNull(); }, 20000));
    // The cover reaches the media controls too, not just the service.
    EXPECT_EQ(controls.information()->artwork.size(), QSize(32, 32));
    service->playFromList(elsewhere, {elsewhere});
    settle();
    // Starting another video clears the previous cover, so a video without a usable picture does
    // not show the last one's.
    EXPECT_TRUE(service->cover().isNull());
    EXPECT_EQ(server.hits(QStringLiteral("/cover.png")), 1) << "a picture off the media domain is never fetched";
}

TEST(JWMusicVideoTexts, TimesAndSearch)
{
    // Seconds are cut off, not rounded, so 59.9 gives 0:59. Minutes do not roll over into hours:
    // 3725 is 62 times 60 plus 5. Negative, infinite and not-a-number values all read 0:00.
    const struct {
        double seconds;
        const char* text;
    } times[] = {{59.9, "0:59"}, {600, "10:00"}, {3725, "62:05"}, {-3, "0:00"}, {qQNaN(), "0:00"}, {qInf(), "0:00"}};
    for (const auto& t : times)
        EXPECT_EQ(PlaybackTimeText::timeText(t.seconds), QString::fromLatin1(t.text)) << t.seconds;
    const QDateTime at = QDateTime::fromSecsSinceEpoch(1'000'000);
    // The clock holds a position, the time it was read, the duration and whether it runs. Ten
    // seconds after the reading, a stopped clock still shows 67 seconds, 1:07, while a running one
    // shows 77, 1:17.
    EXPECT_EQ(PlaybackTimeText::label({67, at, 222, false}, at.addSecs(10)), "1:07 / 3:42");
    EXPECT_EQ(PlaybackTimeText::label({67, at, 222, true}, at.addSecs(10)), "1:17 / 3:42");
    // 220 plus 10 would pass the end, so the position is held at 222. In the next line the reading
    // lies 30 seconds ahead, and no time is taken off. With a duration of 0 the position is held
    // at 0 as well.
    EXPECT_EQ(PlaybackTimeText::label({220, at, 222, true}, at.addSecs(10)), "3:42 / 3:42");
    EXPECT_EQ(PlaybackTimeText::label({67, at.addSecs(30), 222, true}, at), "1:07 / 3:42");
    EXPECT_EQ(PlaybackTimeText::label({67, at, 0, false}, at), "0:00 / 0:00");

    // Matching ignores case, accents and blanks around the query, and a blank query matches
    // everything. The whole query must occur in the title, so ceux is not found in pub-ceu.
    EXPECT_TRUE(JWMusicVideoSection::matches(QStringLiteral("Olhe o Céu"), QStringLiteral(" ceu ")));
    EXPECT_TRUE(JWMusicVideoSection::matches(QStringLiteral("Anything"), QStringLiteral("   ")));
    EXPECT_FALSE(JWMusicVideoSection::matches(QStringLiteral("pub-ceu"), QStringLiteral("ceux")));
    // Three rows take 132, or 44 each. Ten would need 440 at that rate, so the height is capped:
    // at 280, or at 200 when the flag is set.
    EXPECT_EQ(JWMusicVideoSection::listHeight(10, false), 280);
    EXPECT_EQ(JWMusicVideoSection::listHeight(10, true), 200);
    EXPECT_EQ(JWMusicVideoSection::listHeight(3, false), 132);
}

TEST(JWLibraryTileFaces, TheTransportActsOnItsOwnAndEveryOtherClickOpensTheCard)
{
    JWLibraryTile::Content content;
    content.shows = JWLibraryTile::Shows::video;
    content.videoTitle = QStringLiteral("Song");
    content.clock = PlaybackClock{67, QDateTime::fromSecsSinceEpoch(1'000'000), 222, true};
    content.playing = true;
    QList<int> pressed;
    // The tile reports a transport press only through this callback, by button index, so the list
    // records both which buttons acted and in what order.
    const JWLibraryTile tile(content, [&pressed](int index) { pressed.append(index); });
    DockWidgetView::Face face;
    face.kind = DockWidgetKind::jwLibrary;
    face.time = QDateTime::fromSecsSinceEpoch(1'000'010);
    const QRectF body(0, 0, 220, 64);
    const JWLibraryTile::VideoLayout parts = tile.videoLayout(body, face);
    for (int index = 0; index < 3; ++index) {
        // controlAt() returns a function to run for a click on a button, and an empty one
        // elsewhere, which leaves the click to open the card. Getting the function presses
        // nothing; the callback runs when it is called.
        const std::function<void()> control = tile.controlAt(body, face, parts.buttons[size_t(index)].center());
        ASSERT_TRUE(control);
        control();
        EXPECT_EQ(tile.toolTipAt(body, face, parts.buttons[size_t(index)].center()), JWLibraryTile::transportTitle(index));
    }
    EXPECT_EQ(pressed, (QList<int>{0, 1, 2}));
    EXPECT_FALSE(tile.controlAt(body, face, parts.artwork.center())) << "the artwork opens the card";
    EXPECT_FALSE(tile.controlAt(body, face, parts.title.center())) << "the title opens the card";
    EXPECT_EQ(tile.timelineInterval(), 1.0) << "a playing video's time moves each second";
    EXPECT_EQ(tile.accessibilityValue(), QStringLiteral("Song"));

    // Every face draws; the paused sound's face says so in words.
    QImage canvas(220, 64, QImage::Format_ARGB32_Premultiplied);
    // An untouched transparent image to compare with: a face that painted even one visible pixel
    // differs from it.
    QImage blank(220, 64, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    for (JWLibraryTile::Shows shows : {JWLibraryTile::Shows::video, JWLibraryTile::Shows::audio, JWLibraryTile::Shows::reading}) {
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        JWLibraryTile::Content drawn = content;
        drawn.shows = shows;
        JWLibraryTile(drawn).paintBackground(painter, body, face);
        JWLibraryTile(drawn).paintBody(painter, body, face);
        // Painting has to end before the image is compared and before the next round fills it
        // again.
        painter.end();
        EXPECT_NE(canvas, blank) << int(shows);
    }
    JWLibraryTile::Content paused;
    paused.shows = JWLibraryTile::Shows::audio;
    EXPECT_EQ(JWLibraryTile(paused).accessibilityValue(), QStringLiteral("JW Library, Idle"));
    // The audio face has no transport, so even with a callback given, a click on it yields no
    // control.
    EXPECT_FALSE(JWLibraryTile(paused, [](int) {}).controlAt(body, face, QPointF(100, 30)));
}

TEST(JWLibraryTileFaces, TheVideosBackgroundFollowsTheProgressStyle)
{
    JWLibraryTile::Content content;
    content.shows = JWLibraryTile::Shows::video;
    // 111 of 222 seconds is exactly half, and the face's time equals the reading, so nothing is
    // added. On a body 200 wide the line ends at 100: the pixel at 20 is played and the one at 180
    // is not.
    content.clock = PlaybackClock{111, QDateTime::fromSecsSinceEpoch(1'000'000), 222, true};
    DockWidgetView::Face face;
    face.kind = DockWidgetKind::jwLibrary;
    face.iconSize = 64;
    face.time = QDateTime::fromSecsSinceEpoch(1'000'000);
    face.accent = QColor(0, 90, 200);
    const QColor cover(200, 30, 60);
    // The artwork style takes the cover's tint and falls back to white without one. The accent and
    // white styles ignore the tint even when it is there.
    const struct {
        MusicProgressStyle style;
        std::optional<QColor> coverTint;
        std::optional<QColor> drawn; // none: nothing drawn
    } cases[] = {
        {MusicProgressStyle::artwork, cover, cover},
        {MusicProgressStyle::artwork, std::nullopt, QColor(Qt::white)},
        {MusicProgressStyle::accent, cover, face.accent},
        {MusicProgressStyle::white, cover, QColor(Qt::white)},
        {MusicProgressStyle::none, cover, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.style));
        JWLibraryTile::Content styled = content;
        styled.progressStyle = c.style;
        styled.coverTint = c.coverTint;
        const JWLibraryTile tile(styled);
        QImage canvas(200, 64, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        tile.paintBackground(painter, QRectF(0, 0, 200, 64), face);
        painter.end();
        const QColor played = canvas.pixelColor(20, 62); // the line along the bottom, half played
        if (!c.drawn) {
            EXPECT_EQ(canvas.pixelColor(20, 62).alpha(), 0);
            EXPECT_EQ(tile.transitionFrom(tile), std::nullopt) << "nothing glides";
            continue;
        }
        EXPECT_EQ(canvas.pixelColor(180, 62).alpha(), 0) << "not yet played";
        ASSERT_GT(played.alpha(), 0);
        // A premultiplied image rounds the colours of translucent pixels, so a small difference
        // per channel is allowed.
        EXPECT_NEAR(played.red(), c.drawn->red(), 3);
        EXPECT_NEAR(played.green(), c.drawn->green(), 3);
        EXPECT_NEAR(played.blue(), c.drawn->blue(), 3);
        // One second of 222 moves the line by about 0.9 of a point on this width, too little to
        // animate.
        EXPECT_EQ(tile.transitionFrom(tile), std::nullopt) << "each second's step of about a point shows at once";
        JWLibraryTile::Content reread = styled;
        // The position jumps by 5 while the reading time stays the same, so this is a new reading
        // and not time passing. The line would move about 4.5 points, and the tile asks for a
        // glide instead of a jump.
        reread.clock->position += 5;
        EXPECT_EQ(JWLibraryTile(reread).transitionFrom(tile), PlaybackProgress::readGlideSeconds) << "a new clock glides";
    }
}

// The store's player behind the tile and the card, over a catalogue served on loopback.
TEST_F(JWMusicVideoServiceTest, TheCardPlaysFromItsListAndTheTileFollows)
{
    // This world has its own platform. The fixture lends only its server and catalogue here, and
    // the local variable named service hides the fixture's member.
    test::DockStoreTestWorld world;
    // The switch is static and would outlast this test, so it is set back at the end. It and the
    // two defaults below come before makeStore(), so that the store finds the loopback addresses
    // when it is built.
    JWLibrarySites::setLoopbackHttpAllowedForTests(true);
    UserDefaults& defaults = world.platform.defaults().standard();
    defaults.set(QString::fromLatin1(JWLibrarySites::mediaKey), PlistValue(QStringLiteral("http://127.0.0.1:%1").arg(server.port())));
    defaults.set(QString::fromLatin1(JWLibrarySites::mediaDomainKey), PlistValue(QStringLiteral("127.0.0.1")));
    QList<JWMusicVideo> catalogue = videosNumbered(4);
    // Two of the four titles now contain the searched word, the second and the fourth.
    catalogue[1].title = QStringLiteral("Olhe o Céu");
    catalogue[3].title = QStringLiteral("Céu e Terra");
    serveCatalogue(catalogue);
    const QUrl app = world.install(QStringLiteral("org.jw.jwlibrary"), QStringLiteral("JW Library"));
    world.pin({app});
    DockStore& store = world.makeStore();
    JWLibraryService& service = store.jwLibrary();
    const QDate today = service.today();
    // The store's player is created on the world's platform, so the fixture's player() does not
    // see it.
    auto& storePlayers = static_cast<SimMediaStreamPlayers&>(world.platform.mediaStreamPlayers());

    // The application's own sound turns the tile to its audio face.
    auto& sound = static_cast<SimApplicationAudio&>(world.platform.applicationAudio());
    service.setEnabled(true);
    const int pid = world.desktop.launch(QStringLiteral("org.jw.jwlibrary"));
    // Ties the launched process to sound object 9. Output on that object then counts as the
    // application's sound.
    sound.setProcessObject(pid, 9);
    sound.setRunningOutput(9, true);
    // The content is a snapshot, so it is built again from the service for each check.
    EXPECT_EQ(JWLibraryTile::content(service, today).shows, JWLibraryTile::Shows::audio);
    EXPECT_EQ(JWLibraryTile(JWLibraryTile::content(service, today)).accessibilityValue(), "JW Library, Playing");

    DockInteractionState interaction;
    JWLibraryCard card(world.application(world.ids().constFirst()), store, &interaction);
    card.show();
    JWMusicVideoSection& section = *card.musicVideoSection();
    card.setSection(JWLibraryCard::musicVideos);
    // Typing a search keeps the dock's keyboard; the card going clears it.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
    // The event is sent straight to the field, so the test does not depend on the window really
    // getting the keyboard.
    QCoreApplication::sendEvent(section.searchField(), &focusIn);
    EXPECT_TRUE(interaction.isEditing());
    card.hide();
    EXPECT_FALSE(interaction.isEditing());
    card.show();
    EXPECT_EQ(section.content(), JWMusicVideoSection::Content::loading);
    ASSERT_TRUE(test::waitUntil([&] { return section.content() == JWMusicVideoSection::Content::list; }, 20000));
    EXPECT_EQ(section.shown().size(), 4);
    EXPECT_FALSE(section.showsNowPlaying());

    section.setQuery(QStringLiteral("ceu"));
    ASSERT_EQ(section.shown().size(), 2);
    // The row counts within the filtered list: row 0 is the catalogue's second video. Only the
    // other match follows it, hence the queue of one.
    section.pressRow(0);
    ASSERT_TRUE(service.musicVideos().current());
    EXPECT_EQ(service.musicVideos().current()->title, QStringLiteral("Olhe o Céu"));
    EXPECT_EQ(service.musicVideos().queue().size(), 1) << "the filtered list is the queue";
    EXPECT_TRUE(section.showsNowPlaying());
    settle();
    EXPECT_EQ(JWLibraryTile::content(service, today).shows, JWLibraryTile::Shows::video) << "a video goes before the sound";
    EXPECT_TRUE(JWLibraryTile::content(service, today).playing);

    // The card's transport: pause, next, and the end of the queue stops.
    card.press(QStringLiteral("playPause"));
    settle();
    EXPECT_FALSE(service.musicVideos().playing());
    // Paused before any time has passed, so all 200 seconds are left, shown as 3:20. The sign in
    // front is a true minus, not a hyphen.
    EXPECT_EQ(section.elapsedText(), QStringLiteral("0:00"));
    EXPECT_EQ(section.remainingText(), QStringLiteral("−3:20"));
    // Dragging changes only the draft and the shown time. The player gets a single seek when the
    // drag finishes, and the draft is then dropped.
    section.dragTo(30);
    EXPECT_EQ(section.elapsedText(), QStringLiteral("0:30"));
    section.finishSeeking();
    EXPECT_EQ(storePlayers.latest()->seeks, QList<double>{30});
    EXPECT_FALSE(section.seekDraft());
    card.press(QStringLiteral("nextTrack"));
    EXPECT_EQ(service.musicVideos().current()->title, QStringLiteral("Céu e Terra"));
    // This was the last video in the queue, so playback stops, and the tile falls back to the
    // application's sound, which has been running all along.
    storePlayers.latest()->finishItem();
    settle();
    EXPECT_FALSE(service.musicVideos().current());
    EXPECT_FALSE(section.showsNowPlaying());
    EXPECT_EQ(JWLibraryTile::content(service, today).shows, JWLibraryTile::Shows::audio);
    sound.setRunningOutput(9, false);
    world.desktop.terminate(pid);
    EXPECT_EQ(JWLibraryTile::content(service, today).shows, JWLibraryTile::Shows::reading);

    section.setQuery(QStringLiteral("nothing like it"));
    EXPECT_EQ(section.content(), JWMusicVideoSection::Content::noMatch);
    // The current search matches nothing, so a shuffle limited to the shown rows would have no
    // video to start.
    card.press(QStringLiteral("shuffleAll"));
    EXPECT_TRUE(service.musicVideos().shuffling()) << "shuffle takes the whole catalogue whatever the search";
    service.musicVideos().stop();
    JWLibrarySites::setLoopbackHttpAllowedForTests(false);
}

// The audio of the JW Library application, heard through the sound server.
struct JWLibraryAudioMonitorTest : ::testing::Test {
    SimPlatform platform;
    SimApplicationAudio& audio = static_cast<SimApplicationAudio&>(platform.applicationAudio());
    JWLibraryAudioMonitor monitor{platform.workspace(), audio, platform.manualScheduler()};
    // Keeps the state at each change, so a test can show that a brief state never appeared, which
    // the final state alone could not tell.
    QList<JWLibraryAudioMonitor::State> seen;

    JWLibraryAudioMonitorTest()
    {
        QObject::connect(&monitor, &Observable::changed, [this] { seen.append(monitor.state()); });
        monitor.setRetained(true);
    }
    // Installs the application only if it is missing, naming it by the last part of its
    // identifier, so com.example.other becomes other. Returns the new process id.
    int launch(const QString& bundleIdentifier)
    {
        if (!platform.desktop().installedApplication(bundleIdentifier))
            platform.desktop().addApplication({bundleIdentifier, bundleIdentifier.section('.', -1)});
        return platform.desktop().launch(bundleIdentifier);
    }
};

TEST_F(JWLibraryAudioMonitorTest, PlayingPausedAndNone)
{
    monitor.start();
    EXPECT_EQ(monitor.state(), JWLibraryAudioMonitor::State::none);
    const int pid = launch(QString::fromLatin1(JWLibraryAudioMonitor::bundleIdentifier));
    ASSERT_NE(pid, 0);
    // The monitor follows the sound through the process, so the object is tied to the process id
    // before its output starts.
    audio.setProcessObject(pid, 77);
    audio.setRunningOutput(77, true);
    EXPECT_EQ(monitor.state(), JWLibraryAudioMonitor::State::playing);

    audio.setRunningOutput(77, false);
    // A silence of 1 is bridged, while one of 2 turns to paused further down. The extra 5 after
    // the sound returns give a pause that was still pending time to show itself.
    platform.manualScheduler().advance(1);
    audio.setRunningOutput(77, true);
    platform.manualScheduler().advance(5);
    EXPECT_EQ(seen, QList{JWLibraryAudioMonitor::State::playing}) << "a short silence never leaves playing";

    audio.setRunningOutput(77, false);
    platform.manualScheduler().advance(2);
    EXPECT_EQ(monitor.state(), JWLibraryAudioMonitor::State::paused);
    // The silence now adds up to 30, and the sound still returns directly to playing. A silence of
    // 62, below, ends in none.
    platform.manualScheduler().advance(28);
    audio.setRunningOutput(77, true);
    EXPECT_EQ(monitor.state(), JWLibraryAudioMonitor::State::playing);
    audio.setRunningOutput(77, false);
    platform.manualScheduler().advance(62);
    EXPECT_EQ(monitor.state(), JWLibraryAudioMonitor::State::none);

    // Sound coming back after none leads to playing again without a new launch, and starting
    // another application does not disturb that.
    audio.setRunningOutput(77, true);
    launch(QStringLiteral("com.example.other"));
    EXPECT_EQ(monitor.state(), JWLibraryAudioMonitor::State::playing);
    // The output is still marked as running here, so the end of the process alone decides, with no
    // delay as for a silence.
    platform.desktop().terminate(pid);
    EXPECT_EQ(monitor.state(), JWLibraryAudioMonitor::State::none) << "quitting ends it at once";

    // Stopping must also end the watch on the sound system, not just the updates.
    monitor.stop();
    EXPECT_FALSE(audio.watching());
}

} // namespace morvick::jw_player_test
