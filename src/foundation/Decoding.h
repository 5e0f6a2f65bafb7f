#pragma once

#include "foundation/Error.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <limits>
#include <optional>

namespace morvick {

inline constexpr const char* decodingErrorDomain = "Morvick.Decoding";

enum class DecodingError {
    MissingKey = 1,
    WrongType = 2,
    InvalidValue = 3,
};

inline Error decodingError(DecodingError code, QString message)
{
    return Error{QString::fromLatin1(decodingErrorDomain), int(code), std::move(message)};
}

// Looks a raw name up in a table of {raw name, value} pairs, as enumerations
// are stored. Works with any range of pairs: arrays, initializer lists, spans.
template <class E, class Table> std::optional<E> choiceFromRaw(const QString& raw, const Table& table)
{
    for (const auto& [name, value] : table) {
        if (raw == QLatin1String(name))
            return value;
    }
    return std::nullopt;
}

template <class E, class Table> QString rawFromChoice(E value, const Table& table)
{
    for (const auto& [name, entry] : table) {
        if (entry == value)
            return QString::fromLatin1(name);
    }
    return {};
}

// Reads one stored record without ever throwing it away for a small fault.
//
// Lenient readers (boolean, integer, real, string, ...) give the fallback when
// the key is missing or holds the wrong type, clamp numbers into range and
// never let NaN or infinity through. Strict readers (required...) fail
// instead, and the reader remembers the first failure so a decoder can read
// every field and check once:
//
//     JsonReader in(json, QStringLiteral("dock item"));
//     auto id = in.requiredString("id");
//     int size = int(in.integer("size", 48, 16, 128));
//     if (!in.ok()) return fail(in.error());
//
// Types stay apart: true is not 1, 1.5 is not an integer, "3" is not a
// number. (Qt's JSON model keeps no difference between 3 and 3.0, so an
// integral real always reads as an integer.)
class JsonReader {
public:
    explicit JsonReader(QJsonObject object, QString recordName = {});

    const QJsonObject& object() const { return m_object; }
    bool has(const QString& key) const { return m_object.contains(key); }

    // ---- lenient: missing or wrong type gives the fallback
    bool boolean(const QString& key, bool fallback) const;
    qint64 integer(const QString& key, qint64 fallback, qint64 minimum = std::numeric_limits<qint64>::min(),
        qint64 maximum = std::numeric_limits<qint64>::max()) const;
    // Integers are numbers too, so they read as reals.
    double real(const QString& key, double fallback, double minimum = -std::numeric_limits<double>::max(),
        double maximum = std::numeric_limits<double>::max()) const;
    // The allowed value nearest to the stored number (the lower one on a tie).
    double snapped(const QString& key, double fallback, std::initializer_list<double> allowed) const;
    QString string(const QString& key, const QString& fallback = {}) const;
    // Non-string elements are skipped; a non-array gives an empty list.
    QStringList stringList(const QString& key) const;
    QJsonObject object(const QString& key) const;
    QJsonArray array(const QString& key) const;

    // An enumeration stored as its raw name; unknown names give the fallback.
    template <class E, class Table> E choice(const QString& key, E fallback, const Table& table) const
    {
        const QJsonValue value = m_object.value(key);
        if (!value.isString())
            return fallback;
        return choiceFromRaw<E>(value.toString(), table).value_or(fallback);
    }
    template <class E>
    E choice(const QString& key, E fallback, std::initializer_list<std::pair<const char*, E>> table) const
    {
        return choice<E, std::initializer_list<std::pair<const char*, E>>>(key, fallback, table);
    }

    // ---- strict: missing, wrong type or out of range fails the record
    Result<QString> requiredString(const QString& key) const;
    Result<bool> requiredBoolean(const QString& key) const;
    Result<qint64> requiredInteger(const QString& key, qint64 minimum = std::numeric_limits<qint64>::min(),
        qint64 maximum = std::numeric_limits<qint64>::max()) const;
    Result<double> requiredReal(const QString& key, double minimum = -std::numeric_limits<double>::max(),
        double maximum = std::numeric_limits<double>::max()) const;
    Result<QJsonObject> requiredObject(const QString& key) const;

    template <class E, class Table> Result<E> requiredChoice(const QString& key, const Table& table) const
    {
        auto raw = requiredString(key);
        if (!raw)
            return fail(raw.error());
        if (auto value = choiceFromRaw<E>(*raw, table))
            return *value;
        return fail(record(invalid(key)));
    }
    template <class E>
    Result<E> requiredChoice(const QString& key, std::initializer_list<std::pair<const char*, E>> table) const
    {
        return requiredChoice<E, std::initializer_list<std::pair<const char*, E>>>(key, table);
    }

    // The first strict failure, if any.
    bool ok() const { return !m_failure.has_value(); }
    const Error& error() const { return *m_failure; }
    Status status() const;

private:
    Error missing(const QString& key) const;
    Error wrongType(const QString& key, const char* expected) const;
    Error invalid(const QString& key) const;
    Error record(Error error) const;

    QJsonObject m_object;
    QString m_recordName;
    mutable std::optional<Error> m_failure;
};

} // namespace morvick
