#pragma once

#include "foundation/Error.h"
#include "integrations/media/MediaPlaybackSnapshot.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <variant>

namespace morvick {

class SerialWorker;

// A transport command for a player.
enum class MediaPlayerCommand { playPause, previous, next };

// One player setting with its value.
struct MediaPlayerSetting {
    struct Shuffle {
        bool on;
    };
    struct RepeatTrack {
        bool on;
    };
    struct Volume {
        double value; // 0…1
    };
    struct Position {
        double seconds;
    };
    struct Favorite {
        bool on;
    };
    std::variant<Shuffle, RepeatTrack, Volume, Position, Favorite> value;
};

// How the media service reaches the players: read what one plays, send it a
// command or a setting, fetch its artwork. The calls block: they run one at a
// time on the implementation's own worker, never on the main thread.
class MediaPlaybackControlling {
public:
    virtual ~MediaPlaybackControlling() = default;

    // The players this road reaches; any thread.
    virtual bool acceptsPlayer(const QString& bundleIdentifier) const = 0;
    // Players that hand their artwork over as data rather than an address.
    virtual bool readsArtworkData(const QString& bundleIdentifier) const = 0;

    virtual Status sendPlayerCommand(const QString& bundleIdentifier, MediaPlayerCommand command) = 0;
    virtual Result<MediaPlaybackSnapshot> readPlayer(const QString& bundleIdentifier) = 0;
    virtual Status applyPlayerSetting(const QString& bundleIdentifier, const MediaPlayerSetting& setting) = 0;
    // A PNG thumbnail of the current track's artwork; none without one.
    virtual Result<std::optional<QByteArray>> readPlayerArtwork(const QString& bundleIdentifier) = 0;

    // Where the calls above run.
    virtual SerialWorker& worker() = 0;
};

} // namespace morvick
