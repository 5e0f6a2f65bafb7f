/*
 * Adapts the desktop session's players to the interfaces of the media service. SessionPlayers
 * forwards reads, commands and settings to MediaPlayers under the same identifier, and snapshot
 * turns a raw reading into the form the service shows. SessionPlayerNotifications listens to the
 * same MediaPlayers object and reposts its changes, reduced by notice to title and state. Both
 * hold MediaPlayers by reference, so it has to outlive them.
 */
#include "integrations/media/SessionPlayers.h"

#include "integrations/media/MediaArtworkService.h"
#include "platform/MediaPlayers.h"

#include <QCoreApplication>

namespace morvick {

SessionPlayers::SessionPlayers(MediaPlayers& players)
    : m_players(players)
{
}

SessionPlayers::~SessionPlayers() = default;

bool SessionPlayers::acceptsPlayer(const QString& bundleIdentifier) const
{
    return !bundleIdentifier.isEmpty();
}

// Agrees with readPlayerArtwork, which succeeds with an empty optional: pictures travel as
// artworkURL in the snapshot.
bool SessionPlayers::readsArtworkData(const QString&) const
{
    return false;
}

MediaPlaybackSnapshot SessionPlayers::snapshot(const MediaPlayerReading& reading)
{
    MediaPlaybackSnapshot snapshot;
    // A stopped player has nothing current, whatever metadata it still holds.
    if (reading.status == QLatin1String("Stopped"))
        return snapshot;
    snapshot.title = reading.title;
    // Joined before the identity below is built, because the fallback uses this text.
    snapshot.artist = reading.artists.join(QStringLiteral(", "));
    snapshot.album = reading.album;
    // NoTrack is the MPRIS path for having no current track, so it leaves trackID empty even when
    // a title is present. Without any path, title A, artists B and C and album D give "A", "B, C"
    // and "D" parted by the unit separator, which keeps the fields from running into each other.
    const bool noTrack = reading.trackID == QLatin1String("/org/mpris/MediaPlayer2/TrackList/NoTrack");
    if (!noTrack && !reading.trackID.isEmpty())
        snapshot.trackID = reading.trackID;
    else if (!noTrack && !reading.title.isEmpty())
        snapshot.trackID = reading.title + QChar(0x1f) + snapshot.artist + QChar(0x1f) + reading.album;
    // A picture file the player keeps, or the streaming service's own image
    // hosts; any other address is no artwork at all rather than one that
    // fails and is tried again.
    if (MediaArtworkService::isLocalPicture(reading.artURL))
        snapshot.artworkURL = reading.artURL;
    else
        snapshot.artworkURL = MediaArtworkService::validatedArtworkURL(reading.artURL);
    snapshot.isPlaying = reading.status == QLatin1String("Playing");
    snapshot.duration = reading.length;
    // A length of 0 is unknown and must not cap the position. With a length of 200, a position of
    // 203 becomes 200.
    snapshot.position = reading.length > 0 ? std::min(reading.position, reading.length) : reading.position;
    snapshot.volume = reading.volume;
    snapshot.shuffle = reading.shuffle;
    // One track looping or the whole list: repeat is on either way.
    if (reading.loopStatus)
        snapshot.repeating = *reading.loopStatus != QLatin1String("None");
    return snapshot;
}

Result<MediaPlaybackSnapshot> SessionPlayers::readPlayer(const QString& bundleIdentifier)
{
    const Result<MediaPlayerReading> reading = m_players.read(bundleIdentifier);
    if (!reading)
        return fail(reading.error());
    return snapshot(*reading);
}

Status SessionPlayers::sendPlayerCommand(const QString& bundleIdentifier, MediaPlayerCommand command)
{
    switch (command) {
    case MediaPlayerCommand::playPause: return m_players.command(bundleIdentifier, MediaPlayers::Command::playPause);
    case MediaPlayerCommand::previous: return m_players.command(bundleIdentifier, MediaPlayers::Command::previous);
    case MediaPlayerCommand::next: return m_players.command(bundleIdentifier, MediaPlayers::Command::next);
    }
    // Reached only by a command not listed above, and nothing is sent to the player for it.
    return {};
}

Status SessionPlayers::applyPlayerSetting(const QString& bundleIdentifier, const MediaPlayerSetting& setting)
{
    // One overload for each kind of setting: std::visit picks by the kind held, and a kind without
    // a matching overload fails to compile.
    struct Apply {
        MediaPlayers& players;
        const QString& id;
        Status operator()(MediaPlayerSetting::Shuffle s) const { return players.setShuffle(id, s.on); }
        Status operator()(MediaPlayerSetting::RepeatTrack r) const
        {
            // Repeat on loops the list, as the repeat control means.
            return players.setLoopStatus(id, r.on ? QStringLiteral("Playlist") : QStringLiteral("None"));
        }
        Status operator()(MediaPlayerSetting::Volume v) const { return players.setVolume(id, v.value); }
        Status operator()(MediaPlayerSetting::Position p) const { return players.setPosition(id, p.seconds); }
        Status operator()(MediaPlayerSetting::Favorite) const
        {
            // In line with snapshot, which leaves favorite unset, so the card keeps its favourite
            // button disabled for these players.
            return fail(QStringLiteral("Morvick.MediaPlayers"), -1708,
                        QCoreApplication::translate("MediaPlayers", "This player keeps no favourites."));
        }
    };
    return std::visit(Apply{m_players, bundleIdentifier}, setting.value);
}

Result<std::optional<QByteArray>> SessionPlayers::readPlayerArtwork(const QString&)
{
    // Every picture comes by its address.
    return std::optional<QByteArray>();
}

SessionPlayerNotifications::SessionPlayerNotifications(MediaPlayers& players, QObject* parent)
    : MediaPlayerNotifications(parent)
    , m_players(players)
{
}

SessionPlayerNotifications::~SessionPlayerNotifications()
{
    stop();
}

// A key that is missing or not text is left out. A change of volume alone therefore gives an empty
// map, which start's slot still posts.
QVariantMap SessionPlayerNotifications::notice(const QVariantMap& changes)
{
    QVariantMap notice;
    const QVariant status = changes.value(QStringLiteral("PlaybackStatus"));
    if (status.typeId() == QMetaType::QString)
        notice.insert(QStringLiteral("Player State"), status.toString());
    const QVariant title = changes.value(QStringLiteral("Title"));
    if (title.typeId() == QMetaType::QString)
        notice.insert(QStringLiteral("Name"), title.toString());
    return notice;
}

void SessionPlayerNotifications::start()
{
    // A live connection counts as true, so it doubles as the started flag and a second start
    // cannot deliver each change twice.
    if (m_connection)
        return;
    m_players.start();
    m_connection = connect(&m_players, &MediaPlayers::playerChanged, this,
                           [this](const QString& player, const QVariantMap& changes) { emit posted(player, notice(changes)); });
}

void SessionPlayerNotifications::stop()
{
    disconnect(m_connection);
    // The empty connection lets start's check pass the next time.
    m_connection = {};
}

} // namespace morvick
