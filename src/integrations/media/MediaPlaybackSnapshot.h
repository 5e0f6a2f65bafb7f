#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace morvick {

// What a player is playing, as one read of it reports.
struct MediaPlaybackSnapshot {
    QString trackID;
    QString title;
    QString artist;
    std::optional<QUrl> artworkURL;
    bool isPlaying = false;
    QString album;
    double duration = 0;
    double position = 0;
    std::optional<double> volume; // 0 to 1
    std::optional<bool> shuffle;
    std::optional<bool> favorite;
    std::optional<bool> repeating;
    bool operator==(const MediaPlaybackSnapshot&) const = default;

    static MediaPlaybackSnapshot empty() { return {}; }
};

} // namespace morvick
