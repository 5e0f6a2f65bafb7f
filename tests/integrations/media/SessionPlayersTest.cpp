/*
 * Tests how an MPRIS player on the session bus becomes what the dock shows and controls. The
 * reading tests need no bus: they feed property maps to MprisPlayers::parse, or fill a
 * MediaPlayerReading by hand, and check what SessionPlayers::snapshot makes of it. The bus tests
 * start a Python player in its own process on a private bus, then drive MediaPlaybackService and a
 * music tile against it. Bus replies arrive in real time while the service runs on a scheduler the
 * test moves by hand, so these tests poll with PrivateBus::waitFor before they check results.
 */
#include "dock/model/DockStore.h"
#include "dock/model/DockStoreTestWorld.h"
#include "foundation/Scheduler.h"
#include "integrations/media/ui/MusicTile.h"
#include "model/DockWidgetKind.h"
#include "widgets/framework/ui/DockWidgetLiveBodies.h"
#include "integrations/media/MediaPlaybackService.h"
#include "integrations/media/SessionPlayers.h"
#include "platform/SimPlatform.h"
#include "platform/UserDefaults.h"
#include "platform/linux/MprisPlayers.h"
#include "support/PrivateBus.h"
#include "system/session/DesktopActivityGate.h"

#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QImage>
#include <QTemporaryDir>

namespace morvick::session_players_test {

using test::PrivateBus;

TEST(SessionPlayersReading, PlayerPropertiesBecomeASnapshot)
{
    // The track id is a D-Bus object path, not a string, as MPRIS sends it; parse has to unwrap it
    // to text. Times are in microseconds, so 330'000'000 stands for 330 seconds.
    QVariantMap metadata{{"mpris:trackid", QVariant::fromValue(QDBusObjectPath("/org/example/track/7"))},
                         {"xesam:title", "Teardrop"},
                         {"xesam:artist", QStringList{"Massive Attack", "Liz Fraser"}},
                         {"xesam:album", "Mezzanine"},
                         {"mpris:artUrl", "https://i.scdn.co/image/ab67"},
                         {"mpris:length", qint64(330'000'000)}};
    // Volume is deliberately above 1.0 to reach the clamp, and Position is 12.5 seconds in
    // microseconds.
    QVariantMap properties{{"Metadata", metadata},      {"PlaybackStatus", "Playing"}, {"Position", qint64(12'500'000)},
                           {"Volume", 1.7},             {"Shuffle", true},             {"LoopStatus", "Track"}};
    // Two stages are checked in turn: parse cleans and types the raw values, so the volume is
    // already clamped here, and snapshot then turns them into what the dock displays.
    const MediaPlayerReading reading = MprisPlayers::parse(properties);
    EXPECT_EQ(reading.trackID, "/org/example/track/7");
    EXPECT_EQ(reading.volume, 1.0) << "louder than full is full";
    const MediaPlaybackSnapshot shown = SessionPlayers::snapshot(reading);
    EXPECT_EQ(shown.title, "Teardrop");
    // MPRIS gives the artists as a list; the snapshot has one text, joined with a comma and a
    // space.
    EXPECT_EQ(shown.artist, "Massive Attack, Liz Fraser");
    EXPECT_EQ(shown.album, "Mezzanine");
    EXPECT_EQ(shown.artworkURL, QUrl("https://i.scdn.co/image/ab67"));
    EXPECT_TRUE(shown.isPlaying);
    // The snapshot counts in seconds: 330'000'000 / 1'000'000 = 330, and 12'500'000 becomes 12.5
    // with its fraction kept.
    EXPECT_DOUBLE_EQ(shown.duration, 330);
    EXPECT_DOUBLE_EQ(shown.position, 12.5);
    EXPECT_EQ(shown.shuffle, true);
    EXPECT_EQ(shown.repeating, true);
    // None of the properties says anything about favourites, so the field stays unset, which is
    // different from false.
    EXPECT_EQ(shown.favorite, std::nullopt);

    // Wrong types, negative times and unknown loop settings are left out; a
    // track without an identity is known by what it shows.
    QVariantMap odd{{"Metadata", QVariantMap{{"xesam:title", "Untitled"}, {"mpris:length", qint64(-5)},
                                             {"mpris:artUrl", "file:///tmp/cover.png"}}},
                    {"Position", "12"},
                    {"Volume", std::nan("")},
                    {"Shuffle", 1},
                    {"LoopStatus", "Forever"}};
    // QVariant would gladly convert the string "12" to a number and the integer 1 to true, so
    // these expectations hold only if parse checks the stored type before it reads a value. Times
    // fall back to 0, while volume, shuffle and loop become unset so that "unknown" can be told
    // from a real setting.
    MediaPlayerReading oddReading = MprisPlayers::parse(odd);
    EXPECT_EQ(oddReading.length, 0);
    EXPECT_EQ(oddReading.position, 0);
    EXPECT_EQ(oddReading.volume, std::nullopt);
    EXPECT_EQ(oddReading.shuffle, std::nullopt);
    EXPECT_EQ(oddReading.loopStatus, std::nullopt);
    // PlaybackStatus is missing from the map, and a missing status counts as stopped.
    EXPECT_EQ(oddReading.status, "Stopped");
    EXPECT_TRUE(SessionPlayers::snapshot(oddReading).trackID.isEmpty()) << "a stopped player shows no track";
    // Only the status changes between the two snapshots, which shows that the stopped state alone
    // hid the track before. Once paused, the same reading gets a non-empty trackID although the
    // player sent none.
    oddReading.status = QStringLiteral("Paused");
    const MediaPlaybackSnapshot oddShown = SessionPlayers::snapshot(oddReading);
    EXPECT_FALSE(oddShown.trackID.isEmpty());
    EXPECT_EQ(oddShown.artworkURL, QUrl("file:///tmp/cover.png"));
    EXPECT_EQ(oddShown.repeating, std::nullopt);

    // Nothing loaded: no track.
    EXPECT_TRUE(SessionPlayers::snapshot(MprisPlayers::parse({})).trackID.isEmpty());
    QVariantMap none{{"Metadata", QVariantMap{{"mpris:trackid", QVariant::fromValue(QDBusObjectPath(
                                                                     "/org/mpris/MediaPlayer2/TrackList/NoTrack"))},
                                              {"xesam:title", "x"}}}};
    EXPECT_TRUE(SessionPlayers::snapshot(MprisPlayers::parse(none)).trackID.isEmpty());
}

TEST(SessionPlayersReading, LoopingAndArtworkAddressesAsTheDockTakesThem)
{
    // The dock's repeat is a plain yes or no, so "Track" and "Playlist" both map to true and the
    // difference between them is lost in the snapshot.
    const struct {
        const char* loop;
        std::optional<bool> repeating;
    } loops[] = {{"None", false}, {"Track", true}, {"Playlist", true}};
    for (const auto& row : loops) {
        SCOPED_TRACE(row.loop);
        // A title and a status other than stopped give the reading a track to show.
        MediaPlayerReading reading;
        reading.status = QStringLiteral("Playing");
        reading.title = QStringLiteral("x");
        reading.loopStatus = QString::fromLatin1(row.loop);
        // Both sides are compared as optionals, so "None" must give a set false; an unset value
        // would fail.
        EXPECT_EQ(SessionPlayers::snapshot(reading).repeating, row.repeating);
    }

    // Only the streaming service's image hosts (made https) and picture files
    // count as artwork; any other address is no source at all.
    const struct {
        const char* art;
        // The address expected in the snapshot, or nullopt where the address is refused. The first
        // row expects http to be rewritten to https, and the file row expects its address
        // unchanged.
        std::optional<QUrl> shown;
    } addresses[] = {
        {"http://i.scdn.co/image/ab", QUrl("https://i.scdn.co/image/ab")},
        {"https://image-cdn-ak.spotifycdn.com/image/ab", QUrl("https://image-cdn-ak.spotifycdn.com/image/ab")},
        {"file:///home/me/.cache/cover.jpg", QUrl("file:///home/me/.cache/cover.jpg")},
        {"https://example.com/thumbnail.jpg", std::nullopt},
        {"http://127.0.0.1:8080/cover.png", std::nullopt},
        {"file:relative.png", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& row : addresses) {
        SCOPED_TRACE(row.art);
        MediaPlayerReading reading;
        reading.status = QStringLiteral("Paused");
        reading.title = QStringLiteral("x");
        // The table's empty text makes an empty QUrl here, and the snapshot must report that as
        // unset, not as an empty address.
        reading.artURL = QUrl(QString::fromLatin1(row.art));
        EXPECT_EQ(SessionPlayers::snapshot(reading).artworkURL, row.shown);
    }
}

TEST(SessionPlayersReading, DesktopEntryComesFromThePlayerElseItsBusName)
{
    // The second argument is the entry the player reports, and it wins over the bus name. A full
    // path is cut to its file name without ".desktop", so "/usr/share/applications/vlc.desktop"
    // gives "vlc".
    EXPECT_EQ(MprisPlayers::desktopEntry("org.mpris.MediaPlayer2.spotify", "spotify"), "spotify");
    EXPECT_EQ(MprisPlayers::desktopEntry("org.mpris.MediaPlayer2.x", "/usr/share/applications/vlc.desktop"), "vlc");
    // With no reported entry, the name is what follows "org.mpris.MediaPlayer2.", less the
    // instance part that players add when several copies run: "vlc.instance4242" gives "vlc".
    EXPECT_EQ(MprisPlayers::desktopEntry("org.mpris.MediaPlayer2.vlc.instance4242", ""), "vlc");
    EXPECT_EQ(MprisPlayers::desktopEntry("org.mpris.MediaPlayer2.firefox.instance_1_77", ""), "firefox");
}

// A small MPRIS player of the test's own on the private bus: two tracks, a
// cover file, and the transport and settings a music player has.
const char* const playerScript = R"PY(
import sys, dbus, dbus.service, dbus.mainloop.glib
from gi.repository import GLib
dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
ROOT, PLAYER, PROPS = 'org.mpris.MediaPlayer2', 'org.mpris.MediaPlayer2.Player', 'org.freedesktop.DBus.Properties'
cover = sys.argv[1]
tracks = [('/org/example/track/1', 'Windowlicker', 361), ('/org/example/track/2', 'Avril 14th', 125)]
class Player(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, '/org/mpris/MediaPlayer2')
        self.index, self.status, self.position = 0, 'Playing', 30_000_000
        self.volume, self.shuffle, self.loop = dbus.Double(0.5), dbus.Boolean(False), 'None'
    def metadata(self):
        path, title, length = tracks[self.index]
        return dbus.Dictionary({'mpris:trackid': dbus.ObjectPath(path), 'xesam:title': title,
            'xesam:artist': dbus.Array(['Aphex Twin'], signature='s'), 'xesam:album': 'Drukqs',
            'mpris:artUrl': 'file://' + cover, 'mpris:length': dbus.Int64(length * 1_000_000)}, signature='sv')
    def player(self):
        return {'PlaybackStatus': self.status, 'Metadata': self.metadata(), 'Position': dbus.Int64(self.position),
                'Volume': self.volume, 'Shuffle': self.shuffle, 'LoopStatus': self.loop,
                'CanGoNext': True, 'CanGoPrevious': True, 'CanPlay': True, 'CanPause': True, 'CanSeek': True}
    def changed(self, names):
        values = self.player()
        self.PropertiesChanged(PLAYER, {n: values[n] for n in names}, [])
    @dbus.service.method(PROPS, in_signature='ss', out_signature='v')
    def Get(self, interface, name):
        return self.GetAll(interface)[name]
    @dbus.service.method(PROPS, in_signature='s', out_signature='a{sv}')
    def GetAll(self, interface):
        if interface == ROOT:
            return {'Identity': 'Example Player', 'DesktopEntry': 'org.example.Player', 'CanQuit': False}
        return self.player()
    @dbus.service.method(PROPS, in_signature='ssv')
    def Set(self, interface, name, value):
        if name == 'Volume': self.volume = dbus.Double(value)
        elif name == 'Shuffle': self.shuffle = dbus.Boolean(value)
        elif name == 'LoopStatus': self.loop = str(value)
        self.changed([name])
    @dbus.service.signal(PROPS, signature='sa{sv}as')
    def PropertiesChanged(self, interface, changed, invalidated): pass
    @dbus.service.method(PLAYER)
    def PlayPause(self):
        self.status = 'Paused' if self.status == 'Playing' else 'Playing'
        self.changed(['PlaybackStatus'])
    @dbus.service.method(PLAYER)
    def Stop(self):
        self.status, self.position = 'Stopped', 0
        self.changed(['PlaybackStatus'])
    @dbus.service.method(PLAYER)
    def Next(self):
        self.index, self.position = (self.index + 1) % len(tracks), 0
        self.changed(['Metadata'])
    @dbus.service.method(PLAYER)
    def Previous(self):
        self.index, self.position = (self.index - 1) % len(tracks), 0
        self.changed(['Metadata'])
    @dbus.service.method(PLAYER, in_signature='ox')
    def SetPosition(self, track, position):
        if str(track) == tracks[self.index][0]: self.position = int(position)
    @dbus.service.method(PLAYER, in_signature='x')
    def Seek(self, offset):
        self.position = max(0, self.position + int(offset))
bus = dbus.SessionBus()
player = Player(bus)
name = dbus.service.BusName('org.mpris.MediaPlayer2.example', bus)
GLib.MainLoop().run()
)PY";

// Runs the script above as a separate process for each test. Members are destroyed in reverse
// order, so the process goes before the folder holding its files and before the bus it is
// connected to. The scripted player announces changes of status, track and settings through
// PropertiesChanged, but SetPosition and Seek change the position silently.
struct SessionPlayerOnBus : ::testing::Test {
    PrivateBus bus;
    QTemporaryDir folder;
    QProcess process;

    void SetUp() override
    {
        // Skipping in SetUp keeps the test body from running, but TearDown still runs.
        if (!bus.available())
            GTEST_SKIP() << "no private D-Bus here";
        // One flat colour, saved as lossless PNG, lets a test recognise the loaded artwork by a
        // single pixel.
        QImage cover(64, 64, QImage::Format_RGB32);
        cover.fill(QColor(200, 40, 90));
        ASSERT_TRUE(cover.save(folder.filePath("cover.png")));
        QFile script(folder.filePath("player.py"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(playerScript);
        // Closing flushes the script to disk before the interpreter opens it.
        script.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Only the child's environment gets this address, and dbus.SessionBus() in the script
        // reads it from there. The test process itself keeps its own session bus setting and uses
        // bus.connection().
        environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());
        process.setProcessEnvironment(environment);
        // Python errors from the script then appear in the test's own output, which helps when the
        // wait below times out.
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(bus.python(), {script.fileName(), folder.filePath("cover.png")});
        ASSERT_TRUE(process.waitForStarted(10000));
        // A started process is not yet a player. The script exports its object before it claims
        // the bus name, so once the name is registered the object is there to answer.
        ASSERT_TRUE(PrivateBus::waitFor(
            [&] { return bus.connection().interface()->isServiceRegistered("org.mpris.MediaPlayer2.example").value(); }));
    }
    void TearDown() override
    {
        // Also reached after a skip, a failed SetUp or a test that killed the player itself. With
        // no process running, kill has nothing to end and waitForFinished returns at once.
        process.kill();
        process.waitForFinished(5000);
    }
};

TEST_F(SessionPlayerOnBus, TheMediaServiceReadsAndControlsARealPlayer)
{
    // The id is the DesktopEntry the player reports, not "example" from its bus name, so finding
    // it proves that the entry was read from the player.
    const QString id = QStringLiteral("org.example.Player");
    MprisPlayers players(bus.connection());
    // The next line asks without waiting, so start must already know the players present on the
    // bus when it returns.
    players.start();
    ASSERT_TRUE(players.isRunning(id));

    SimPlatform platform;
    ManualScheduler& scheduler = platform.manualScheduler();
    DesktopActivityGate gate;
    SessionPlayerNotifications notifications(players);
    // The service keeps using players, through the lambda, and notifications, through a pointer.
    // Both are declared before it and therefore outlive it; keep that order.
    MediaPlaybackService::Dependencies dependencies{
        platform.defaults().standard(), scheduler, gate,
        [&players](const QString& entry) { return players.isRunning(entry); },
        std::make_unique<SessionPlayers>(players)};
    // Has to be set before dependencies is moved into the service.
    dependencies.notifications = &notifications;
    MediaPlaybackService service(std::move(dependencies));
    service.connect(id, false);
    // The cover's address arrives with the track's metadata, so a loaded image is taken as the
    // sign that the first read is in and the values below can be checked.
    ASSERT_TRUE(PrivateBus::waitFor([&] { return !service.artworks().value(id).isNull(); }));
    EXPECT_EQ(service.trackNames().value(id), "Windowlicker");
    EXPECT_EQ(service.artists().value(id), "Aphex Twin");
    EXPECT_EQ(service.snapshot(id).album, "Drukqs");
    EXPECT_DOUBLE_EQ(service.snapshot(id).duration, 361);
    // The player starts at 30'000'000 microseconds, which is 30 seconds, and no step so far has
    // advanced the scheduler.
    EXPECT_DOUBLE_EQ(service.snapshot(id).position, 30);
    EXPECT_EQ(service.snapshot(id).volume, 0.5);
    EXPECT_TRUE(service.playing().value(id));
    EXPECT_EQ(service.artworks().value(id).pixelColor(10, 10), QColor(200, 40, 90));

    // The player answers from its own process: time moves on until the
    // commands and their reads are done.
    const auto settle = [&] {
        ASSERT_TRUE(PrivateBus::waitFor([&] {
            // Each poll moves the service's clock by 0.05 seconds, so work it has scheduled for
            // later gets its turn while the real replies come in. Without this step such work
            // would never fall due.
            scheduler.advance(0.05);
            return !service.isCommanding(id);
        }));
    };
    // The player starts out playing, so the toggle pauses it. It stays paused through the next
    // command and the settings below.
    service.performCommand(id, MediaPlayerCommand::playPause);
    settle();
    EXPECT_FALSE(service.playing().value(id));
    service.performCommand(id, MediaPlayerCommand::next);
    settle();
    EXPECT_EQ(service.trackNames().value(id), "Avril 14th");

    // Four settings are handed over with no settle between them, so none may be lost while an
    // earlier one is still under way.
    service.perform(id, MediaPlaybackService::applySetting({MediaPlayerSetting::Shuffle{true}}));
    service.perform(id, MediaPlaybackService::applySetting({MediaPlayerSetting::RepeatTrack{true}}));
    service.perform(id, MediaPlaybackService::applySetting({MediaPlayerSetting::Volume{0.25}}));
    // Given in seconds, which is 100'000'000 microseconds for the player. Its SetPosition ignores
    // a call that names any track but the current one, by now "/org/example/track/2".
    service.perform(id, MediaPlaybackService::applySetting({MediaPlayerSetting::Position{100}}));
    settle();
    EXPECT_EQ(service.snapshot(id).shuffle, true);
    EXPECT_EQ(service.snapshot(id).repeating, true);
    // Asks the player directly, because the snapshot shows true for "Track" as well as "Playlist"
    // and cannot tell which one was set.
    const QDBusMessage loop = bus.call("org.mpris.MediaPlayer2.example", "/org/mpris/MediaPlayer2",
                                       "org.freedesktop.DBus.Properties", "Get",
                                       {"org.mpris.MediaPlayer2.Player", "LoopStatus"});
    ASSERT_EQ(loop.type(), QDBusMessage::ReplyMessage);
    // Get returns its value inside a D-Bus variant, so the argument is a QDBusVariant that must be
    // unwrapped before it can be read as text.
    EXPECT_EQ(loop.arguments().value(0).value<QDBusVariant>().variant().toString(), "Playlist")
        << "repeat loops the list, not one song";
    EXPECT_EQ(service.snapshot(id).volume, 0.25);
    // Exact equality works although settle advanced the clock: the player is paused, and the
    // script moves its position only when one of its methods is called.
    EXPECT_DOUBLE_EQ(service.snapshot(id).position, 100);
    EXPECT_TRUE(service.playerErrors().isEmpty());

    // The player acts on its own and says so; the service follows.
    const auto playerDoes = [&](const char* method, const std::function<bool()>& followed) {
        // The call goes straight to the player and past the service, which can learn of the change
        // only from the bus.
        EXPECT_EQ(bus.call("org.mpris.MediaPlayer2.example", "/org/mpris/MediaPlayer2", "org.mpris.MediaPlayer2.Player",
                           method)
                      .type(),
                  QDBusMessage::ReplyMessage);
        return PrivateBus::waitFor([&] {
            scheduler.runDue();
            return followed();
        });
    };
    // From the second track, index 1, Previous goes back to index 0.
    ASSERT_TRUE(playerDoes("Previous", [&] { return service.trackNames().value(id) == "Windowlicker"; }));
    // Stopped, the player has no current track: its tile shows none.
    ASSERT_TRUE(playerDoes("Stop", [&] { return service.trackIDs().value(id).isEmpty(); }));
    // After Stop the player's metadata still names the track and its cover, so the artwork
    // disappears because of the status alone.
    EXPECT_TRUE(service.artworks().value(id).isNull());

    // The player quits: its tile empties.
    process.kill();
    process.waitForFinished(5000);
    // When the process dies its connection closes and the bus releases the name, which lets
    // isRunning turn false without any word from the player.
    ASSERT_TRUE(PrivateBus::waitFor([&] { return !players.isRunning(id); }));
    service.refresh(id);
    EXPECT_TRUE(PrivateBus::waitFor([&] { return service.trackIDs().value(id).isEmpty(); }));
    EXPECT_EQ(service.statusMessages().value(id), MediaPlaybackService::notRunningText());
}

TEST_F(SessionPlayerOnBus, APlayerNamingItsEntryGetsTheMusicTileOfTheDock)
{
    const QString id = QStringLiteral("org.example.Player");
    MprisPlayers players(bus.connection());
    test::DockStoreTestWorld world;
    // The players and the pinned application are put in place before makeStore, so the store is
    // built with both.
    world.mediaPlayers = &players;
    world.pin({world.install(id, QStringLiteral("Example Player"))});
    world.makeStore();
    // No catalogue row knows it: the player's own entry brings the music widgets.
    EXPECT_TRUE(supportedWidgetKinds(id, QString()).contains(DockWidgetKind::music));
    EXPECT_FALSE(supportedWidgetKinds(QStringLiteral("firefox"), QString()).contains(DockWidgetKind::music))
        << "a browser keeps its own widget";

    const DockApplication application = world.application(id);
    world.store->media().connect(id, false);
    // The tile is made only after the artwork has loaded, so its content can be checked right away
    // with no further waiting.
    ASSERT_TRUE(PrivateBus::waitFor([&] { return !world.store->media().artworks().value(id).isNull(); }));
    // The factory returns a general body type. The cast gives null if the music kind produced
    // anything other than a MusicTile, and the assertion below stops the test before the pointer
    // is used.
    const auto tile = std::dynamic_pointer_cast<const MusicTile>(
        DockWidgetLiveBodies::make(DockWidgetKind::music, *world.store, application, nullptr));
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->content().title, "Windowlicker");
    EXPECT_EQ(tile->content().artist, "Aphex Twin");
    EXPECT_TRUE(tile->content().playing);
    // The clock can be absent, so it is checked before it is dereferenced.
    ASSERT_TRUE(tile->content().clock);
    // Progress is position over length, 30 / 361 or about 0.0831, taken at the world's own
    // scheduler time and not the wall clock. The tolerance of 1e-6 is about 0.36 milliseconds of
    // this track.
    EXPECT_NEAR(tile->content().clock->fraction(world.scheduler.clock().now()), 30.0 / 361, 1e-6);
}

} // namespace morvick::session_players_test
