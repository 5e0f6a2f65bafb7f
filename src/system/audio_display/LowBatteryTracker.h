#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <optional>

namespace morvick {

// Decides reading by reading whether a battery deserves a low-battery
// notice: once per level, never on a device's first reading, re-armed by
// charging or by rising more than 3 points above the threshold.
struct LowBatteryTracker {
    enum class Warning { low, critical };

    int threshold = 20;
    QHash<QString, Warning> warned;
    QSet<QString> known;

    explicit LowBatteryTracker(int threshold = 20) : threshold(threshold) {}

    std::optional<Warning> evaluate(const QString& key, int percent, bool charging);
};

} // namespace morvick
