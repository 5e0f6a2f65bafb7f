#pragma once

#include <QDateTime>

namespace morvick {

// Where playback stood at one moment, so a view can follow it between two
// reads of the player without asking again: the position that held at
// `date`, the track's length, and whether it was advancing.
struct PlaybackClock {
    double position = 0;
    QDateTime date;
    double duration = 0;
    bool playing = false;

    // Plain floating-point equality: a clock holding a NaN equals no clock.
    bool operator==(const PlaybackClock& other) const
    {
        return position == other.position && date == other.date && duration == other.duration
            && playing == other.playing;
    }

    // The share of the track played at `at`, within 0…1; 0 without a usable
    // length or position.
    double fraction(const QDateTime& at) const;
    // The position at `at`, never past the length (a negative position stays
    // negative while paused).
    double elapsed(const QDateTime& at) const;
};

} // namespace morvick
