#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

namespace morvick {

class DistributedNotifications;

// What the players themselves say when their track or state changes, for the
// media service: the player and what it said ("Name" and "Player State", each
// text when present). Delivered on the main thread while started.
class MediaPlayerNotifications : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void start() = 0;
    virtual void stop() = 0;

signals:
    void posted(const QString& player, const QVariantMap& userInfo);
};

// The players' own notifications of the system's notification centre: the
// Music application's "com.apple.Music.playerInfo" and Spotify's
// "com.spotify.client.PlaybackStateChanged".
class DistributedPlayerNotifications final : public MediaPlayerNotifications {
    Q_OBJECT
public:
    static constexpr const char* musicNotification = "com.apple.Music.playerInfo";
    static constexpr const char* spotifyNotification = "com.spotify.client.PlaybackStateChanged";

    explicit DistributedPlayerNotifications(DistributedNotifications& center, QObject* parent = nullptr);
    ~DistributedPlayerNotifications() override;
    void start() override;
    void stop() override;
    bool isStarted() const { return m_started; }

private:
    DistributedNotifications& m_center;
    QMetaObject::Connection m_connection;
    bool m_started = false;
};

} // namespace morvick
