/*
 * Compares each reading with the warning last recorded for its key and reports only a new or worse
 * one.
 */
#include "system/audio_display/LowBatteryTracker.h"

namespace morvick {

std::optional<LowBatteryTracker::Warning> LowBatteryTracker::evaluate(const QString& key, int p, bool charging)
{
    const bool first = !known.contains(key);
    known.insert(key);
    if (charging || p > threshold + 3) {
        warned.remove(key);
        return std::nullopt;
    }
    if (p >= 6 && p > threshold)
        return std::nullopt; // the band just above the threshold keeps what was warned
    const Warning level = p < 6 ? Warning::critical : Warning::low;
    const auto it = warned.constFind(key);
    if (it != warned.cend() && (*it == Warning::critical || *it == level))
        return std::nullopt;
    // Recorded even on a first reading: with threshold 20, a device first seen at 15 stays silent
    // at 14 but warns at 5.
    warned.insert(key, level);
    if (first)
        return std::nullopt;
    return level;
}

} // namespace morvick
