#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace morvick {

// The stopwatch: time gathered in earlier runs plus, while it runs, when the
// current run began. Kept in memory only.
struct StopwatchState {
    double accumulated = 0; // seconds
    std::optional<QDateTime> startedAt;

    bool operator==(const StopwatchState&) const = default;
    bool isRunning() const { return startedAt.has_value(); }

    // Seconds counted at `now`; a clock set back counts the running span as 0.
    double elapsed(const QDateTime& now) const;
    // Starts a stopped stopwatch at `now`, or adds the running span and stops.
    StopwatchState toggled(const QDateTime& now) const;

    // "MM:SS.t", tenths truncated; minutes keep counting past 59 and 99.
    static QString format(double seconds);
};

} // namespace morvick
