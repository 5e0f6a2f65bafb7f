/*
 * Folds the loosely typed property map of one bus signal into a plain state, and turns such a
 * state into the short text of a tile. Each property passes through a reader that gives a value or
 * nothing, and nothing leaves the field as it was, so one bad property does not spoil the others.
 * Both directions are pure functions that share only the count limit.
 */
#include "platform/linux/LauncherEntryState.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace morvick {

namespace {

// A whole number of one of the integer types a bus message carries.
std::optional<qint64> integerOf(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong unsignedValue = value.toULongLong();
        // Capped before the cast: an unsigned value above the signed maximum would otherwise turn
        // negative and be refused as a count, rather than read as a very large one.
        return qint64(std::min<qulonglong>(unsignedValue, qulonglong(std::numeric_limits<qint64>::max())));
    }
    default:
        return std::nullopt;
    }
}

std::optional<double> numberOf(const QVariant& value)
{
    if (value.metaType().id() == QMetaType::Double || value.metaType().id() == QMetaType::Float)
        return value.toDouble();
    // Whole numbers count as progress too: an integer 1 reads as 1.0, a full bar.
    if (const std::optional<qint64> whole = integerOf(value))
        return double(*whole);
    return std::nullopt;
}

std::optional<bool> flagOf(const QVariant& value)
{
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool();
    return std::nullopt;
}

template <typename T, typename Read>
void take(const QVariantMap& properties, const char* key, T& field, Read read)
{
    const auto it = properties.constFind(QLatin1String(key));
    if (it == properties.cend())
        return;
    if (const auto value = read(*it))
        field = *value;
}

} // namespace

LauncherEntryState LauncherEntryState::updated(LauncherEntryState state, const QVariantMap& properties)
{
    take(properties, "count", state.count, [](const QVariant& value) -> std::optional<qint64> {
        const std::optional<qint64> count = integerOf(value);
        if (!count || *count < 0)
            return std::nullopt;
        return std::min(*count, maximumCount);
    });
    take(properties, "progress", state.progress, [](const QVariant& value) -> std::optional<double> {
        const std::optional<double> progress = numberOf(value);
        // Tested before clamping, because a NaN passes through std::clamp unchanged; an infinity
        // is refused here as well, not pulled to 1.
        if (!progress || !std::isfinite(*progress))
            return std::nullopt;
        return std::clamp(*progress, 0.0, 1.0);
    });
    take(properties, "count-visible", state.countVisible, flagOf);
    take(properties, "progress-visible", state.progressVisible, flagOf);
    take(properties, "urgent", state.urgent, flagOf);
    return state;
}

QString LauncherEntryState::labelOf(const LauncherEntryState& state)
{
    // A visible count of 0 falls through, so progress or urgency can still show.
    if (state.countVisible && state.count > 0)
        return QString::number(std::min(state.count, maximumCount));
    // Checked and clamped again because the fields are public and may be set without updated();
    // 0.424 gives "42%".
    if (state.progressVisible && std::isfinite(state.progress))
        return QString::number(qRound(std::clamp(state.progress, 0.0, 1.0) * 100)) + QLatin1Char('%');
    if (state.urgent)
        return QString(QChar(0x2022)); // a bullet
    return {};
}

} // namespace morvick
