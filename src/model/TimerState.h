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
    int completedFocus = 0;                // focus phases finished on `day`
    QString day;                           // "yyyy-MM-dd" in local time

    bool operator==(const TimerState&) const = default;

    bool isRunning() const { return endsAt.has_value(); }
    bool isActive() const { return endsAt.has_value() || pausedRemaining.has_value(); }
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
