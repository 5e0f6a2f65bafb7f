/*
 * Drives the playback service through fake players, artwork, notifications and consent, on a clock
 * that moves only when a test advances it. A test sets what the next read or action should return,
 * calls the service or advances the scheduler, and then looks at the service's state and at the
 * counters of the fakes. Work runs inside the call unless a test creates ThreadedWorkers, so most
 * results can be checked on the next line. The Harness wires the parts together and keeps plain
 * pointers to the fakes that the service owns.
 */
#include "foundation/Clock.h"
#include "foundation/Scheduler.h"
#include "foundation/SerialWorker.h"
#include "integrations/media/MediaArtworkService.h"
#include "integrations/media/MediaPlaybackService.h"
#include "integrations/media/MediaPlayerNotifications.h"
#include "platform/AutomationConsent.h"
#include "platform/UserDefaults.h"
#include "support/TestSupport.h"
#include "system/session/DesktopActivityGate.h"
#include "system/workspace/AutomationPermission.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

namespace morvick::media_service_test {

// The two players stand for the two ways to get artwork: Music hands over the bytes through its
// script, Spotify names an address for the loader.
const QString music = QStringLiteral("com.apple.Music");
const QString spotify = QStringLiteral("com.spotify.client");

// One plain colour lets a single pixel tell where a picture came from: red from the script, green
// from the loader, blue after a retry.
QByteArray png(QColor colour)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// By default the track is playing, 30 s into 200 s, and has no artwork address. The id is part of
// the title, so "a" gives "Title a".
MediaPlaybackSnapshot track(const QString& id, bool playing = true, double position = 30, double duration = 200)
{
    MediaPlaybackSnapshot snapshot;
    snapshot.trackID = id;
    snapshot.title = QStringLiteral("Title ") + id;
    snapshot.artist = QStringLiteral("Artist");
    snapshot.isPlaying = playing;
    snapshot.position = position;
    snapshot.duration = duration;
    return snapshot;
}

// The code decides how the service reacts, while the message is what errorMessage shows.
Error scriptError(int code, const char* message = "Script failed.")
{
    return Error{QStringLiteral("Morvick.Automation"), code, QString::fromLatin1(message)};
}

// The players as scripts would answer, each call on the fake's own worker.
class FakePlayers final : public MediaPlaybackControlling {
public:
    bool acceptsPlayer(const QString& player) const override { return player == music || player == spotify; }
    bool readsArtworkData(const QString& player) const override { return player == music; }
    Status sendPlayerCommand(const QString& player, MediaPlayerCommand command) override
    {
        record(player + QStringLiteral(" command ") + QString::number(int(command)));
        return commandOutcome;
    }
    // The order matters: the read is counted first, so a test can see it has begun while the hook
    // or the latch still holds it. The answer is looked up last, so a held read returns whatever
    // is set when it is released. A player without an answer reads as empty.
    Result<MediaPlaybackSnapshot> readPlayer(const QString& player) override
    {
        ++reads;
        // Called without the mutex held, so the hook may call back into the service or this fake.
        if (duringRead)
            duringRead();
        if (test::Latch* latch = hold.load())
            latch->wait();
        std::lock_guard lock(mutex);
        return answers.value(player, Result<MediaPlaybackSnapshot>(MediaPlaybackSnapshot::empty()));
    }
    Status applyPlayerSetting(const QString& player, const MediaPlayerSetting& setting) override
    {
        // Notes which alternative of the setting was sent, not its value.
        record(player + QStringLiteral(" setting ") + QString::number(setting.value.index()));
        return settingOutcome;
    }
    Result<std::optional<QByteArray>> readPlayerArtwork(const QString&) override
    {
        ++artworkReads;
        return artwork;
    }
    SerialWorker& worker() override { return m_worker; }

    void answer(const QString& player, Result<MediaPlaybackSnapshot> read)
    {
        std::lock_guard lock(mutex);
        answers.insert(player, std::move(read));
    }
    void record(const QString& what)
    {
        std::lock_guard lock(mutex);
        sent << what;
    }

    // Guards answers and sent, which the test and the worker both touch; the counters and the
    // latch pointer are atomic and do without it.
    std::mutex mutex;
    QHash<QString, Result<MediaPlaybackSnapshot>> answers;
    QStringList sent;
    std::atomic<int> reads = 0;
    std::atomic<int> artworkReads = 0;
    std::function<void()> duringRead;
    std::atomic<test::Latch*> hold = nullptr;
    Status commandOutcome;
    Status settingOutcome;
    Result<std::optional<QByteArray>> artwork = std::optional<QByteArray>(png(Qt::red));

private:
    // Declared last and so destroyed first, while the fields its jobs use still exist.
    SerialWorker m_worker{QStringLiteral("fake-players")};
};

class FakeArtwork final : public MediaArtworkLoading {
public:
    // Completes before returning, so artwork named by an address is in place as soon as the read
    // that found it ends.
    void artworkData(const QUrl& url, QObject*, Completion done) override
    {
        requested << url;
        done(answer);
    }
    QList<QUrl> requested;
    Result<std::optional<QByteArray>> answer = std::optional<QByteArray>(png(Qt::green));
};

class FakeNotifications final : public MediaPlayerNotifications {
public:
    void start() override { started = true; }
    void stop() override { started = false; }
    // Mimics a player's own broadcast, which carries a title and a state but no track id or
    // position.
    void post(const QString& player, const QString& name, const QString& state)
    {
        emit posted(player, {{QStringLiteral("Name"), name}, {QStringLiteral("Player State"), state}});
    }
    bool started = false;
};

class FixedConsent final : public AutomationConsent {
public:
    int status(const QString&, bool ask) override
    {
        // Counts just the calls that were allowed to prompt, so a silent check leaves it at 0.
        asked += ask ? 1 : 0;
        return answer;
    }
    int answer = 0;
    int asked = 0;
};

// The service is declared last and so destroyed first, while the scheduler, gate, permission and
// notifications it was given are still there.
struct Harness {
    ManualScheduler scheduler;
    MemoryUserDefaultsStore defaultsStore{scheduler};
    DesktopActivityGate gate;
    FixedConsent consent;
    AutomationPermission permission{consent, gate};
    // Asked through a callback, so a test can start or quit a player by editing this set.
    QSet<QString> running{music, spotify};
    FakePlayers* players = nullptr;
    FakeArtwork* artwork = nullptr;
    FakeNotifications notifications;
    std::unique_ptr<MediaPlaybackService> service;

    explicit Harness(bool testsConsent = false)
    {
        auto ownPlayers = std::make_unique<FakePlayers>();
        auto ownArtwork = std::make_unique<FakeArtwork>();
        // Taken before ownership moves into the service; both pointers are valid as long as the
        // service is.
        players = ownPlayers.get();
        artwork = ownArtwork.get();
        // The callback captures this, so a Harness has to stay where it was built.
        MediaPlaybackService::Dependencies dependencies{
            defaultsStore.standard(), scheduler, gate, [this](const QString& player) { return running.contains(player); },
            std::move(ownPlayers)};
        dependencies.testsConsent = testsConsent;
        dependencies.permission = &permission;
        dependencies.artworkLoader = std::move(ownArtwork);
        dependencies.notifications = &notifications;
        service = std::make_unique<MediaPlaybackService>(std::move(dependencies));
    }
    MediaPlaybackService& s() { return *service; }
    QDateTime now() const { return scheduler.clock().now(); }
    // Keeps "no status line" apart from an empty one, which value() alone would not.
    std::optional<QString> status(const QString& player) const
    {
        const auto& lines = service->statusMessages();
        return lines.contains(player) ? std::optional(lines.value(player)) : std::nullopt;
    }
};

TEST(MediaPlaybackServiceTest, AConnectedPlayerShowsItsTrackAndArtworkAndIsReadOnItsPace)
{
    Harness h;
    h.players->answer(music, track(QStringLiteral("a")));
    // No ThreadedWorkers exist here, so the first read and its artwork are finished when connect
    // returns.
    h.s().connect(music, false);
    EXPECT_EQ(h.s().connected(), QSet<QString>{music});
    EXPECT_EQ(h.s().trackIDs().value(music), "a");
    EXPECT_EQ(h.s().trackNames().value(music), "Title a");
    EXPECT_EQ(h.s().artists().value(music), "Artist");
    EXPECT_TRUE(h.s().playing().value(music));
    EXPECT_EQ(h.s().artworks().value(music).pixelColor(0, 0), QColor(Qt::red)) << "Music's artwork by its script";
    EXPECT_FALSE(h.status(music));
    EXPECT_EQ(h.defaultsStore.standard().stringListValue("media.approvedPlayers"), QStringList{music});
    EXPECT_TRUE(h.notifications.started);

    // Reads every 10 s while playing, every 20 s while paused.
    const int reads = h.players->reads;
    // Stopping just short of the interval and then completing it pins the pace from both sides: a
    // read at 9.9 s or one later than 10 s would fail.
    h.scheduler.advance(9.9);
    EXPECT_EQ(h.players->reads, reads);
    h.scheduler.advance(0.1);
    EXPECT_EQ(h.players->reads, reads + 1);
    h.players->answer(music, track(QStringLiteral("a"), false));
    // This read was still planned at the playing pace. It finds the player paused, so the next one
    // comes 20 s later.
    h.scheduler.advance(10);
    EXPECT_EQ(h.players->reads, reads + 2);
    h.scheduler.advance(19.9);
    EXPECT_EQ(h.players->reads, reads + 2);
    h.scheduler.advance(0.1);
    EXPECT_EQ(h.players->reads, reads + 3);
    EXPECT_EQ(h.players->artworkReads, 1) << "the same track's artwork is fetched once";

    // Spotify names an address: the loader fetches it.
    MediaPlaybackSnapshot withCover = track(QStringLiteral("s"));
    withCover.artworkURL = QUrl(QStringLiteral("https://i.scdn.co/image/1"));
    h.players->answer(spotify, withCover);
    h.s().connect(spotify, false);
    EXPECT_EQ(h.artwork->requested, QList<QUrl>{*withCover.artworkURL});
    EXPECT_EQ(h.s().artworks().value(spotify).pixelColor(0, 0), QColor(Qt::green));

    // Disconnecting forgets all but the reasons a player is not connected.
    h.s().stopAll();
    EXPECT_TRUE(h.s().connected().isEmpty());
    EXPECT_TRUE(h.s().trackIDs().isEmpty());
    EXPECT_TRUE(h.s().details().isEmpty());
    EXPECT_TRUE(h.s().artworks().isEmpty());
    EXPECT_FALSE(h.notifications.started);
    const int stopped = h.players->reads;
    // Three paused intervals pass without a read, so no timer outlived the disconnection.
    h.scheduler.advance(60);
    EXPECT_EQ(h.players->reads, stopped);
}

TEST(MediaPlaybackServiceTest, StatusLinesAndBackOffFollowWhatTheReadsSay)
{
    Harness h;
    h.players->answer(music, track(QStringLiteral("a")));
    h.s().connect(music, false);

    // The cases share one harness and run in order, each starting from the state the last one
    // left. "cancelled" expects a track and no status line because "playing again" came just
    // before it.
    struct Case {
        const char* name;
        Result<MediaPlaybackSnapshot> read;
        bool running;
        std::optional<QString> status;
        bool keepsTrack;
    };
    const Case cases[] = {
        {"quit", track(QStringLiteral("a")), false, MediaPlaybackService::notRunningText(), false},
        {"no track", MediaPlaybackSnapshot::empty(), true, MediaPlaybackService::emptyPlayerText(), false},
        {"gone (-600)", std::unexpected(scriptError(-600)), true, MediaPlaybackService::emptyPlayerText(), false},
        {"playing again", track(QStringLiteral("b")), true, std::nullopt, true},
        {"cancelled", std::unexpected(Error::cancelled()), true, std::nullopt, true},
        {"transient", std::unexpected(scriptError(-1712, "Timed out.")), true, MediaPlaybackService::reconnectingText(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.players->answer(music, c.read);
        if (c.running)
            h.running.insert(music);
        else
            h.running.remove(music);
        h.s().refresh(music);
        EXPECT_EQ(h.status(music), c.status);
        EXPECT_EQ(!h.s().trackIDs().value(music).isEmpty(), c.keepsTrack);
        EXPECT_EQ(h.s().artworks().contains(music), c.keepsTrack);
        // None of these cases costs the connection or counts as a player error, unlike the refusal
        // further down.
        EXPECT_TRUE(h.s().connected().contains(music));
        EXPECT_FALSE(h.s().playerErrors().contains(music));
    }

    // Failures back off 2, 4, 8, then 10 s; a good read restores the pace.
    h.s().disconnect(music);
    h.players->answer(music, std::unexpected(scriptError(-1712, "Timed out.")));
    h.s().connect(music, false);
    // The last step appears twice to show that the wait stays at 10 s.
    const double waits[] = {2, 4, 8, 10, 10};
    for (double wait : waits) {
        const int reads = h.players->reads;
        h.scheduler.advance(wait - 0.01);
        EXPECT_EQ(h.players->reads, reads) << wait;
        h.scheduler.advance(0.01);
        EXPECT_EQ(h.players->reads, reads + 1) << wait;
    }
    h.players->answer(music, track(QStringLiteral("b")));
    // The last failure left a wait of 10 s, so this brings the good read that clears the status
    // line.
    h.scheduler.advance(10);
    EXPECT_FALSE(h.status(music));
    const int reads = h.players->reads;
    h.scheduler.advance(9.9);
    EXPECT_EQ(h.players->reads, reads);

    // A refusal disconnects, says why, and outlives the disconnection.
    h.players->answer(music, std::unexpected(scriptError(-1743, "Not authorized to send Apple events to Music.")));
    // 9.9 s have passed since the good read, so this completes its 10 s pace and the planned read
    // meets the refusal.
    h.scheduler.advance(0.1);
    EXPECT_FALSE(h.s().connected().contains(music));
    EXPECT_TRUE(h.s().permissionRequired().contains(music));
    EXPECT_EQ(h.s().playerErrors().value(music), MediaPlaybackService::consentText());
    EXPECT_EQ(h.s().errorMessage(), QStringLiteral("Not authorized to send Apple events to Music."));
    // The refusal also takes back the stored approval, not just the connection.
    EXPECT_EQ(h.defaultsStore.standard().stringListValue("media.approvedPlayers"), QStringList{});
    h.s().setWantedPlayers({music}, 45);
    EXPECT_FALSE(h.s().connected().contains(music)) << "a refused player is never reconnected by itself";
    h.players->answer(music, track(QStringLiteral("b")));
    // An explicit connect is the way out of a refusal and clears both of its traces.
    h.s().connect(music, true);
    EXPECT_TRUE(h.s().connected().contains(music));
    EXPECT_FALSE(h.s().permissionRequired().contains(music));
    EXPECT_FALSE(h.s().playerErrors().contains(music));
}

TEST(MediaPlaybackServiceTest, ConsentIsTestedBeforeTheFirstRead)
{
    Harness h(true);
    h.consent.answer = AutomationConsent::denied;
    h.s().connect(music, false);
    // With consent denied no script is sent at all; the refusal comes from the test alone.
    EXPECT_EQ(h.players->reads, 0);
    EXPECT_FALSE(h.s().connected().contains(music));
    EXPECT_TRUE(h.s().permissionRequired().contains(music));
    EXPECT_EQ(h.s().playerErrors().value(music), MediaPlaybackService::consentText());
    // The second argument of connect was false, so consent was looked up without prompting.
    EXPECT_EQ(h.consent.asked, 0);

    h.consent.answer = AutomationConsent::allowed;
    h.s().connect(music, true);
    EXPECT_EQ(h.consent.asked, 1) << "the tile's and card's connect may ask";
    EXPECT_EQ(h.players->reads, 1);

    // Nothing connects while the desktop is inactive, nor other players.
    h.gate.setSuspended(true);
    // The request is dropped, not postponed: Spotify stays unconnected after the gate opens again.
    h.s().connect(spotify, true);
    h.gate.setSuspended(false);
    h.s().connect(QStringLiteral("com.example.Player"), true);
    EXPECT_EQ(h.s().connected(), QSet<QString>{music});
}

TEST(MediaPlaybackServiceTest, RequestsDuringAReadAddExactlyOneMoreRead)
{
    Harness h;
    h.players->answer(music, track(QStringLiteral("a")));
    h.s().connect(music, false);
    const int reads = h.players->reads;
    // The five requests arrive while the read is under way. They start no nested read, and runDue
    // then performs the single one still owed.
    h.players->duringRead = [&h] {
        h.players->duringRead = nullptr;
        for (int i = 0; i < 5; ++i)
            h.s().refresh(music);
    };
    h.s().refresh(music);
    EXPECT_EQ(h.players->reads, reads + 1);
    h.scheduler.runDue();
    EXPECT_EQ(h.players->reads, reads + 2);
    // Nothing is left over, so the five requests were merged and not queued.
    h.scheduler.runDue();
    EXPECT_EQ(h.players->reads, reads + 2);
}

TEST(MediaPlaybackServiceTest, ANotificationDuringAReadDropsItsAnswerOnRealThreads)
{
    // Puts the reads on real worker threads, so from here on results have to be waited for.
    test::ThreadedWorkers threads;
    Harness h;
    h.players->answer(music, track(QStringLiteral("a"), false));
    h.s().connect(music, false);
    ASSERT_TRUE(test::waitUntil([&] { return h.s().trackIDs().value(music) == "a"; }));

    test::Latch release;
    h.players->hold = &release;
    h.players->answer(music, track(QStringLiteral("stale"), false));
    const int reads = h.players->reads;
    h.s().refresh(music);
    // The notification must arrive after the read has begun; otherwise there would be no answer in
    // flight to drop.
    ASSERT_TRUE(test::waitUntil([&] { return h.players->reads == reads + 1; }));
    // The player says it plays: the title shows at once, and the read in
    // flight no longer counts.
    h.notifications.post(music, QStringLiteral("Fresh"), QStringLiteral("Playing"));
    h.scheduler.runDue();
    EXPECT_EQ(h.s().trackNames().value(music), "Fresh");
    EXPECT_TRUE(h.s().playing().value(music));
    h.players->answer(music, track(QStringLiteral("b")));
    // Cleared before the latch opens, so the follow-up read finds nothing to wait on.
    h.players->hold = nullptr;
    release.open();
    // The follow-up read is planned on the manual clock, so the wait has to run due work itself or
    // it would never start.
    ASSERT_TRUE(test::waitUntil([&] {
        h.scheduler.runDue();
        return h.s().trackIDs().value(music) == "b";
    }));
    EXPECT_EQ(h.players->reads, reads + 2) << "exactly one more read";
}

TEST(MediaPlaybackServiceTest, NotificationsMoveThePositionAndReadAgain)
{
    Harness h;
    h.players->answer(music, track(QStringLiteral("a"), true, 30, 200));
    h.s().connect(music, false);
    const QDateTime start = h.now();
    h.scheduler.advance(5);
    // No read has happened since: 30 s plus the 5 s elapsed gives 35. A moment before the read
    // counts as no time elapsed, and 30 + 1000 is capped at the duration of 200.
    EXPECT_DOUBLE_EQ(h.s().position(music, h.now()), 35);
    EXPECT_DOUBLE_EQ(h.s().position(music, start.addSecs(-10)), 30) << "never backwards";
    EXPECT_DOUBLE_EQ(h.s().position(music, start.addSecs(1000)), 200) << "never past the end";

    // A pause: the position so far is kept, then it stands still.
    int reads = h.players->reads;
    h.notifications.post(music, QStringLiteral("Title a"), QStringLiteral("Paused"));
    // The pause comes 5 s after a read at 30 s, so 35 is both the frozen position and what the
    // player now reports.
    h.players->answer(music, track(QStringLiteral("a"), false, 35, 200));
    h.scheduler.runDue();
    EXPECT_FALSE(h.s().playing().value(music));
    EXPECT_DOUBLE_EQ(h.s().details().value(music).position, 35);
    EXPECT_EQ(h.players->reads, reads + 1);
    h.scheduler.advance(3);
    EXPECT_DOUBLE_EQ(h.s().position(music, h.now()), 35);

    // The same state again still reads, but moves nothing.
    reads = h.players->reads;
    // Three seconds old by now, so a new date can come only from the read that follows.
    const QDateTime detailsDate = h.s().clock(music)->date;
    h.notifications.post(music, QStringLiteral("Title a"), QStringLiteral("paused"));
    h.scheduler.runDue();
    EXPECT_EQ(h.players->reads, reads + 1);
    EXPECT_EQ(h.s().clock(music)->date, h.now()) << "the read dated the details";
    EXPECT_NE(detailsDate, h.now());

    // Titles from a notification are cut to 500 characters.
    h.notifications.post(music, QString(600, QLatin1Char('x')), QStringLiteral("Paused"));
    // Checked during the read, because the snapshot it returns replaces the title with "Title a".
    h.players->duringRead = [&h] { EXPECT_EQ(h.s().trackNames().value(music).size(), 500); };
    h.scheduler.runDue();
    h.players->duringRead = nullptr;

    EXPECT_DOUBLE_EQ(h.s().position(spotify, h.now()), 0) << "no details";
    EXPECT_FALSE(h.s().clock(spotify));
}

TEST(MediaPlaybackServiceTest, AReadWithinASecondOfTheInterpolatedPositionKeepsIt)
{
    struct Case {
        double read;
        double shown;
    };
    // 10 s after a read at 30 s the interpolated position is 40 s.
    const Case cases[] = {{40.4, 40}, {39.01, 40}, {41, 41}, {38.9, 38.9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read);
        // A new harness for each case, since the position kept or taken in one would shift the
        // interpolation of the next.
        Harness h;
        h.players->answer(music, track(QStringLiteral("a"), true, 30, 200));
        h.s().connect(music, false);
        h.players->answer(music, track(QStringLiteral("a"), true, c.read, 200));
        h.scheduler.advance(10);
        EXPECT_NEAR(h.s().details().value(music).position, c.shown, 1e-9);
        // The details are dated anew even when the old position is kept.
        EXPECT_EQ(h.s().clock(music)->date, h.now());
    }
}

TEST(MediaPlaybackServiceTest, ActionsOfOnePlayerRunInOrderEachFollowedByARead)
{
    Harness h;
    h.players->answer(music, track(QStringLiteral("a")));
    h.s().connect(music, false);
    const int reads = h.players->reads;
    // The first command goes out at once and two wait. Each is followed by a pause of 0.18 s and a
    // read, and only then does the next one go out.
    for (int i = 0; i < 3; ++i)
        h.s().performCommand(music, MediaPlayerCommand::next);
    EXPECT_EQ(h.players->sent, QStringList{music + " command 2"}) << "one at a time";
    EXPECT_TRUE(h.s().isCommanding(music));
    h.scheduler.advance(0.18);
    EXPECT_EQ(h.players->reads, reads + 1);
    // The read that ends the first command also releases the second within the same advance.
    EXPECT_EQ(h.players->sent.size(), 2);
    EXPECT_TRUE(h.s().isCommanding(music));
    h.scheduler.advance(0.18);
    h.scheduler.advance(0.18);
    EXPECT_EQ(h.players->sent.size(), 3);
    EXPECT_EQ(h.players->reads, reads + 3);
    EXPECT_FALSE(h.s().isCommanding(music)) << "free once the last one ends";

    // A setting waits for nothing before its read.
    h.s().perform(music, MediaPlaybackService::applySetting({MediaPlayerSetting::Shuffle{true}}));
    EXPECT_EQ(h.players->reads, reads + 4);
    EXPECT_FALSE(h.s().isCommanding(music));

    // A refused action says so, and keeps saying so after its read.
    h.players->settingOutcome = std::unexpected(scriptError(-1743, "Not authorized."));
    h.s().perform(music, MediaPlaybackService::applySetting({MediaPlayerSetting::Volume{0.5}}));
    // The read after the refused setting succeeds, yet the error is still there: a good read does
    // not clear the failure of an action.
    EXPECT_EQ(h.s().playerErrors().value(music), "Not authorized.");
    EXPECT_TRUE(h.s().permissionRequired().contains(music));
    EXPECT_EQ(h.s().errorMessage(), QStringLiteral("Not authorized."));
    EXPECT_EQ(h.players->reads, reads + 5);
    h.players->settingOutcome = {};
    h.s().perform(music, MediaPlaybackService::applySetting({MediaPlayerSetting::Volume{0.5}}));
    EXPECT_FALSE(h.s().playerErrors().contains(music)) << "a success clears the last failure";

    // An action whose player goes meanwhile does nothing more.
    h.s().performCommand(music, MediaPlayerCommand::next);
    h.s().performCommand(music, MediaPlayerCommand::next);
    const int sent = int(h.players->sent.size());
    const int readsBefore = h.players->reads;
    h.s().disconnect(music);
    h.scheduler.advance(1);
    EXPECT_EQ(h.players->sent.size(), sent);
    EXPECT_EQ(h.players->reads, readsBefore);
    EXPECT_FALSE(h.s().playerErrors().contains(music));
    EXPECT_FALSE(h.s().isCommanding(music));

    // Players not followed take no actions.
    h.s().performCommand(spotify, MediaPlayerCommand::playPause);
    EXPECT_EQ(h.players->sent.size(), sent);
}

TEST(MediaPlaybackServiceTest, MissingArtworkIsTriedAgainAfterGrowingPauses)
{
    Harness h;
    // A success without a picture, which is tried again just like a failure would be.
    h.players->artwork = std::optional<QByteArray>();
    h.players->answer(music, track(QStringLiteral("a"), false));
    h.s().connect(music, false);
    EXPECT_TRUE(h.s().artworkUnavailable().contains(music));
    EXPECT_EQ(h.players->artworkReads, 1);
    // The reads come every 20 s while paused; the retries wait 2, 4, 8, 16,
    // 32, 60 and 60 s, each taken by the first read at or after its date.
    const int attemptsAt[] = {2, 3, 4, 5, 5, 6, 6, 6, 7, 7, 7, 8};
    for (int attempts : attemptsAt) {
        h.scheduler.advance(20);
        EXPECT_EQ(h.players->artworkReads, attempts) << h.players->reads;
    }
    // "Try Again" retries at the next read, within the back-off.
    const int attempts = h.players->artworkReads;
    h.players->artwork = std::optional<QByteArray>(png(Qt::blue));
    // Reads at once, although the last attempt left a wait of 60 s.
    h.s().retry(music);
    EXPECT_EQ(h.players->artworkReads, attempts + 1);
    EXPECT_FALSE(h.s().artworkUnavailable().contains(music));
    EXPECT_EQ(h.s().artworks().value(music).pixelColor(0, 0), QColor(Qt::blue));

    // A new track keeps the last picture until its own arrives; an empty
    // player shows none.
    h.players->artwork = std::unexpected(scriptError(-1728));
    h.players->answer(music, track(QStringLiteral("b"), false));
    h.s().refresh(music);
    EXPECT_TRUE(h.s().artworks().contains(music));
    EXPECT_TRUE(h.s().artworkUnavailable().contains(music));
    h.players->answer(music, MediaPlaybackSnapshot::empty());
    h.s().refresh(music);
    EXPECT_FALSE(h.s().artworks().contains(music));
    EXPECT_FALSE(h.s().artworkUnavailable().contains(music));
}

TEST(MediaPlaybackServiceTest, PlayersNoLongerWantedLingerBeforeTheyGo)
{
    Harness h;
    h.players->answer(music, track(QStringLiteral("a")));
    h.running = {music};
    h.s().setWantedPlayers({music, spotify}, 45);
    EXPECT_EQ(h.s().connected(), QSet<QString>{music}) << "only running players connect";
    h.s().setWantedPlayers({}, 45);
    // One second short of the 45 s, so Music is still connected when it is wanted again.
    h.scheduler.advance(44);
    h.s().setWantedPlayers({music}, 45);
    // That makes 54 s since Music was dropped, past the first deadline, so being wanted again
    // cancelled the removal.
    h.scheduler.advance(10);
    EXPECT_EQ(h.s().connected(), QSet<QString>{music}) << "wanted again in time";
    h.s().setWantedPlayers({}, 45);
    h.scheduler.advance(45);
    EXPECT_TRUE(h.s().connected().isEmpty());
    EXPECT_TRUE(h.s().followedPlayers().isEmpty());
}

} // namespace morvick::media_service_test
