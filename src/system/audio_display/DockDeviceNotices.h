#pragma once

#include "system/audio_display/DockHUDEvent.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <optional>
#include <utility>

namespace morvick {

// Drops a device notice that repeats the last one shown for the same device
// (by folded name) within two seconds. Times are monotonic seconds, so
// setting the wall clock back hides nothing.
struct DockDeviceNoticeHistory {
    struct Entry {
        bool connected = true;
        double time = 0;
    };
    QHash<QString, Entry> notices;

    // Whether the event may be shown at monotonic time `now`; records what it
    // lets through. Only device events are filtered.
    bool shouldShow(const DockHUDEvent& event, double now);
};

// Per device key, whether it counts as connected and a revision raised at
// every new connection and every disconnection, so the late result of slow
// work for an old connection can be told apart and dropped.
struct DockDeviceConnectionRevision {
    QSet<QString> connected;
    QHash<QString, int> revisions;

    // (newly connected, the key's revision)
    std::pair<bool, std::optional<int>> connect(const QString& key);
    void disconnect(const QString& key);
    bool isCurrent(const QString& key, int revision) const;
};

} // namespace morvick
