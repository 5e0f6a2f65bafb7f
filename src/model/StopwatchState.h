#pragma once

#include <QDateTime>
#include <optional>

namespace morvick {

// The stopwatch: time gathered in earlier runs plus, while it runs, when the
// current run began. Kept in memory only.
struct StopwatchState {
    double accumulated = 0; // seconds
    std::optional<QDateTime> startedAt;

    bool operator==(const StopwatchState&) const = default;
    bool isRunning() const { return startedAt.has_value(); }
};

} // namespace morvick
