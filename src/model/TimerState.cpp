/*
 * Holds the focus timer's arithmetic and its JSON form. Nothing counts down here: a running timer
 * is just an end date, so the time left and the fraction gone are worked out from the `now` each
 * caller passes. Reading goes from bytes to a JSON document to fromJson(), which checks the
 * fields; writing goes through toJson(), with toJsonData() first refusing values that would not
 * survive. Phase names come from one table used in both directions.
 */
#include "model/TimerState.h"

#include "foundation/Decoding.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <utility>

namespace morvick {

namespace {

// These strings are the stored form of a phase. Renaming one makes timers already saved under the
// old name unreadable.
constexpr std::pair<const char*, TimerState::Phase> phaseTable[] = {
    {"focus", TimerState::Phase::focus},
    {"shortBreak", TimerState::Phase::shortBreak},
    {"longBreak", TimerState::Phase::longBreak},
    {"custom", TimerState::Phase::custom},
};

// Dates are stored as seconds since 1 January 2001, 00:00 UTC.
const qint64 referenceDateMSecs = QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch();

double secondsSinceReferenceDate(const QDateTime& date)
{
    return double(date.toMSecsSinceEpoch() - referenceDateMSecs) / 1000.0;
}

std::optional<QDateTime> dateFromReferenceSeconds(double seconds)
{
    // Beyond a few thousand years a date is no date any more, and past that a
    // date read and written again would drift by milliseconds.
    if (!std::isfinite(seconds) || std::abs(seconds) > 1e11)
        return std::nullopt;
    // Rounding undoes the small error of the division by 1000 made when the date was written;
    // truncating could lose a millisecond on each round trip. The limit above keeps the product
    // near 1e14, well inside qint64.
    return QDateTime::fromMSecsSinceEpoch(referenceDateMSecs + std::llround(seconds * 1000.0), QTimeZone::utc());
}

} // namespace

QString TimerState::rawValue(Phase phase) { return rawFromChoice(phase, phaseTable); }

std::optional<TimerState::Phase> TimerState::phaseFromRawValue(const QString& raw)
{
    return choiceFromRaw<Phase>(raw, phaseTable);
}

QString TimerState::dayKey(const QDateTime& date) { return date.toLocalTime().toString(QStringLiteral("yyyy-MM-dd")); }

void TimerState::rollOverDay(const QDateTime& now)
{
    const QString key = dayKey(now);
    // Tests for a different day, not a later one, so a clock or time zone that moves the date back
    // also restarts the count.
    if (key != day) {
        day = key;
        completedFocus = 0;
    }
}

Result<TimerState> TimerState::fromJson(const QJsonValue& json)
{
    if (!json.isObject())
        return fail(decodingError(DecodingError::WrongType, QStringLiteral("The timer is not an object.")));
    const JsonReader in(json.toObject(), QStringLiteral("timer"));
    TimerState state;
    // The fallback values here and below only fill the struct until in.ok() is checked; a timer
    // with a missing or mistyped field is not returned.
    state.phase = in.requiredChoice<Phase>(QStringLiteral("phase"), phaseTable).value_or(Phase::custom);
    state.duration = in.requiredReal(QStringLiteral("duration")).value_or(0);
    state.completedFocus = in.requiredInteger(QStringLiteral("completedFocus")).value_or(0);
    state.day = in.requiredString(QStringLiteral("day")).value_or(QString());
    const QJsonValue endsAt = in.object().value(QStringLiteral("endsAt"));
    // An absent key and an explicit null both mean the timer is not running.
    if (!endsAt.isUndefined() && !endsAt.isNull()) {
        if (auto seconds = in.requiredReal(QStringLiteral("endsAt")))
            state.endsAt = dateFromReferenceSeconds(*seconds);
        // The in.ok() test singles out a number that was read but lies outside the date range. If
        // reading itself failed, the reader's own error is returned further down.
        if (!state.endsAt && in.ok())
            return fail(decodingError(DecodingError::InvalidValue, QStringLiteral("The timer's end is no date.")));
    }
    const QJsonValue paused = in.object().value(QStringLiteral("pausedRemaining"));
    if (!paused.isUndefined() && !paused.isNull())
        state.pausedRemaining = in.requiredReal(QStringLiteral("pausedRemaining")).value_or(0);
    if (!in.ok())
        return fail(in.error());
    return state;
}

Result<TimerState> TimerState::fromJsonData(const QByteArray& utf8Json)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(utf8Json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(decodingError(DecodingError::InvalidValue, parseError.errorString()));
    // An array is passed on as well, so that fromJson() rejects it with its own wrong-type error.
    return fromJson(document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array()));
}

QJsonObject TimerState::toJson() const
{
    QJsonObject o{
        {QStringLiteral("phase"), rawValue(phase)},
        {QStringLiteral("duration"), duration},
        {QStringLiteral("completedFocus"), completedFocus},
        {QStringLiteral("day"), day},
    };
    // The two optional keys are written only when set, since their presence is what tells running,
    // paused and idle apart on reading.
    if (endsAt)
        o.insert(QStringLiteral("endsAt"), secondsSinceReferenceDate(*endsAt));
    if (pausedRemaining)
        o.insert(QStringLiteral("pausedRemaining"), *pausedRemaining);
    return o;
}

Result<QByteArray> TimerState::toJsonData() const
{
    // Qt writes a number that is not finite as null, and a null pausedRemaining would read back as
    // a timer that is not paused.
    const bool finite = std::isfinite(duration) && (!pausedRemaining || std::isfinite(*pausedRemaining))
        && (!endsAt || endsAt->isValid());
    if (!finite)
        return fail(decodingError(DecodingError::InvalidValue, QStringLiteral("The timer holds a value JSON cannot store.")));
    return QJsonDocument(toJson()).toJson(QJsonDocument::Compact);
}

double TimerState::remaining(const QDateTime& now) const
{
    // The end date wins if both fields are set. Once it has passed the result stays 0, though
    // isRunning() remains true until someone clears endsAt.
    if (endsAt)
        return std::max(0.0, double(now.msecsTo(*endsAt)) / 1000.0);
    if (pausedRemaining)
        return *pausedRemaining;
    return 0;
}

double TimerState::elapsedFraction(const QDateTime& now) const
{
    // Written as a negated comparison so that a NaN duration is caught too, along with zero and
    // negative ones.
    if (!isActive() || !(duration > 0))
        return 0;
    // With a duration of 1500 s and 300 s left this gives 0.8. More time left than the duration
    // gives a negative value, which the clamp raises to 0; NaN would pass through the clamp, hence
    // the test before it.
    const double fraction = 1 - remaining(now) / duration;
    if (std::isnan(fraction))
        return 0;
    return std::clamp(fraction, 0.0, 1.0);
}

QString TimerState::compactText(double seconds)
{
    // Beyond any real timer (a hand-edited record) the count stops growing.
    const double up = std::isfinite(seconds) && seconds > 0 ? std::ceil(std::min(seconds, 1e15)) : 0;
    const qint64 s = qint64(up);
    // 59.2 s rounds up to 60 and shows "1:00"; 61 s gives (61 + 59) / 60 = 2 and shows "2".
    if (s <= 60)
        return QString::asprintf("%lld:%02lld", s / 60, s % 60);
    return QString::number((s + 59) / 60);
}

QString TimerState::title(Phase phase)
{
    switch (phase) {
    case Phase::focus: return QCoreApplication::translate("TimerState", "Focus");
    case Phase::shortBreak: return QCoreApplication::translate("TimerState", "Short Break");
    case Phase::longBreak: return QCoreApplication::translate("TimerState", "Long Break");
    case Phase::custom: break;
    }
    return QCoreApplication::translate("TimerState", "Timer");
}

} // namespace morvick
