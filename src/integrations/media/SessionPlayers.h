#pragma once

#include "foundation/SerialWorker.h"
#include "integrations/media/MediaPlaybackControlling.h"
#include "integrations/media/MediaPlayerNotifications.h"

#include <QMetaObject>
#include <memory>

namespace morvick {

class MediaPlayers;
struct MediaPlayerReading;

// The media service's road to the desktop session's players: what each
// plays with its artwork's address (on the web, or a picture file of the
// player's own), and its transport and settings, keyed by the desktop entry
// the player names.
class SessionPlayers final : public MediaPlaybackControlling {
public:
    explicit SessionPlayers(MediaPlayers& players);
    ~SessionPlayers() override;

    bool acceptsPlayer(const QString& bundleIdentifier) const override;
    bool readsArtworkData(const QString& bundleIdentifier) const override;
    Status sendPlayerCommand(const QString& bundleIdentifier, MediaPlayerCommand command) override;
    Result<MediaPlaybackSnapshot> readPlayer(const QString& bundleIdentifier) override;
    Status applyPlayerSetting(const QString& bundleIdentifier, const MediaPlayerSetting& setting) override;
    Result<std::optional<QByteArray>> readPlayerArtwork(const QString& bundleIdentifier) override;
    SerialWorker& worker() override { return m_worker; }

    // One read as the dock shows it: a track without an identity of its own
    // is known by its title, artists and album.
    static MediaPlaybackSnapshot snapshot(const MediaPlayerReading& reading);

private:
    MediaPlayers& m_players;
    SerialWorker m_worker{QStringLiteral("Morvick.players")};
};

// What the session's players say of themselves, in the form the media
// service hears: the new title and the playback state.
class SessionPlayerNotifications final : public MediaPlayerNotifications {
    Q_OBJECT
public:
    explicit SessionPlayerNotifications(MediaPlayers& players, QObject* parent = nullptr);
    ~SessionPlayerNotifications() override;
    void start() override;
    void stop() override;

    // The changed properties of a player as the service's notice.
    static QVariantMap notice(const QVariantMap& changes);

private:
    MediaPlayers& m_players;
    QMetaObject::Connection m_connection;
};

} // namespace morvick
