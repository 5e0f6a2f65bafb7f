#pragma once

#include "foundation/Error.h"

#include <QDateTime>
#include <QString>
#include <optional>

class QByteArray;
class QJsonObject;
class QJsonValue;

namespace morvick {

// The focus timer: which phase, how long it lasts, and either when it ends
// (running) or what was left (paused). Stored whole as one JSON object, dates
// as seconds since 1 January 2001.
struct TimerState {
    enum class Phase { focus, shortBreak, longBreak, custom };

    Phase phase = Phase::custom;
    double duration = 0; // seconds
    std::optional<QDateTime> endsAt;
    std::optional<double> pausedRemaining; // seconds
    qint64 completedFocus = 0;             // focus phases finished on `day`
    QString day;                           // "yyyy-MM-dd" in local time

    bool operator==(const TimerState&) const = default;

    bool isRunning() const { return endsAt.has_value(); }
    bool isActive() const { return endsAt.has_value() || pausedRemaining.has_value(); }
    // Seconds left at `now`: counting down while running, still while
    // paused, 0 while idle.
    double remaining(const QDateTime& now) const;
    // The share of the phase gone by at `now`, 0…1; 0 while idle.
    double elapsedFraction(const QDateTime& now) const;
    // The short text inside the ring: "m:ss" up to a minute, then whole
    // minutes rounded up.
    static QString compactText(double seconds);
    // What the tile and card call the phase while the timer is active.
    static QString title(Phase phase);

    // A new day starts the count of finished focus phases again.
    void rollOverDay(const QDateTime& now);
    static QString dayKey(const QDateTime& date);

    static QString rawValue(Phase phase);
    static std::optional<Phase> phaseFromRawValue(const QString& raw);

    static Result<TimerState> fromJson(const QJsonValue& json);
    static Result<TimerState> fromJsonData(const QByteArray& utf8Json);
    QJsonObject toJson() const;
    // Fails for a date or length that JSON cannot hold (not finite).
    Result<QByteArray> toJsonData() const;
};

} // namespace morvick
