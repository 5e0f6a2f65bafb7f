#pragma once

#include "foundation/Error.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <optional>

namespace morvick {

// One read of a media player of the desktop session.
struct MediaPlayerReading {
    QString trackID; // the player's own identity of the track; may be empty
    QString title;
    QStringList artists;
    QString album;
    QUrl artURL;
    QString status; // "Playing", "Paused" or "Stopped"
    double length = 0; // seconds, never negative
    double position = 0; // seconds, never negative
    std::optional<double> volume; // 0…1
    std::optional<bool> shuffle;
    std::optional<QString> loopStatus; // "None", "Track" or "Playlist"
    bool operator==(const MediaPlayerReading&) const = default;
};

// The media players of the desktop session (music players, and browsers
// playing a page's media), each known by the desktop entry it names. Reads
// and commands block: callers run them off the main thread; the lookups are
// safe from any thread.
class MediaPlayers : public QObject {
    Q_OBJECT
public:
    enum class Command { playPause, play, pause, next, previous };

    using QObject::QObject;

    // Starts following the session's players (idempotent).
    virtual void start() = 0;
    // The desktop entries of the players now running.
    virtual QStringList desktopEntries() const = 0;
    bool isRunning(const QString& desktopEntry) const { return desktopEntries().contains(desktopEntry); }

    virtual Result<MediaPlayerReading> read(const QString& desktopEntry) = 0;
    virtual Status command(const QString& desktopEntry, Command command) = 0;
    // Moves playback to `seconds` within the current track.
    virtual Status setPosition(const QString& desktopEntry, double seconds) = 0;
    virtual Status setVolume(const QString& desktopEntry, double volume) = 0;
    virtual Status setShuffle(const QString& desktopEntry, bool on) = 0;
    virtual Status setLoopStatus(const QString& desktopEntry, const QString& status) = 0;

signals:
    // A player's state changed by itself: the new "PlaybackStatus" and the
    // new track's "Title", each text when it changed.
    void playerChanged(const QString& desktopEntry, const QVariantMap& changes);
    // A player appeared or went away.
    void playersChanged();
};

} // namespace morvick
