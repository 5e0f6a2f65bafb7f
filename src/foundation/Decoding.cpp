/*
 * Reads typed values out of a JSON object in two ways. The lenient readers answer with a fallback,
 * or with something empty, when a key is absent or has the wrong type, and pull numbers into
 * range. The required readers return an error instead and pass it through record(), which keeps
 * the first one, so a caller can read many fields and ask status() once at the end. Both kinds
 * share numberOf() to tell whole numbers from real ones.
 */
#include "foundation/Decoding.h"

#include <QCborValue>
#include <algorithm>
#include <cmath>

namespace morvick {

namespace {

// `kind` says which field counts: for Integer both are set, for Real `integer` stays 0.
struct Number {
    enum Kind { None, Integer, Real } kind = None;
    qint64 integer = 0;
    double real = 0.0;
};

Number numberOf(const QJsonValue& value)
{
    if (!value.isDouble())
        return {};
    // QJsonValue reports every number as Double; its CBOR form still knows
    // whether the number was stored as an integer.
    const QCborValue cbor = QCborValue::fromJsonValue(value);
    // A stored integer of 9007199254740993 keeps its last digit in `integer`, while the double
    // beside it rounds to 9007199254740992.
    if (cbor.isInteger())
        return { Number::Integer, cbor.toInteger(), double(cbor.toInteger()) };
    return { Number::Real, 0, cbor.toDouble() };
}

bool isIntegral(double value)
{
    // Infinity equals its own truncation, so the finite test is needed to reject it.
    return std::isfinite(value) && std::trunc(value) == value;
}

// An integral real may lie far outside qint64; compare in doubles before
// converting, since an out-of-range conversion is undefined.
qint64 clampedIntegral(double value, qint64 minimum, qint64 maximum)
{
    if (value <= double(minimum))
        return minimum;
    if (value >= double(maximum))
        return maximum;
    // The largest qint64 rounds up to 2^63 as a double, so a finite value that gets here fits the
    // conversion. The second clamp corrects bounds beyond 2^53 that rounding had moved.
    return std::clamp(qint64(value), minimum, maximum);
}

double clampedReal(double value, double minimum, double maximum)
{
    return std::min(std::max(value, minimum), maximum);
}

} // namespace

JsonReader::JsonReader(QJsonObject object, QString recordName)
    : m_object(std::move(object))
    , m_recordName(std::move(recordName))
{
}

bool JsonReader::boolean(const QString& key, bool fallback) const
{
    const QJsonValue value = m_object.value(key);
    return value.isBool() ? value.toBool() : fallback;
}

qint64 JsonReader::integer(const QString& key, qint64 fallback, qint64 minimum, qint64 maximum) const
{
    const Number number = numberOf(m_object.value(key));
    switch (number.kind) {
    case Number::Integer:
        // Reversed bounds would be undefined for std::clamp; raising the maximum makes the minimum
        // win, so 9 with bounds 5 and 3 gives 5.
        return std::clamp(number.integer, minimum, std::max(minimum, maximum));
    case Number::Real:
        // 2.5 is no whole number and falls back, while 1e20 is one and becomes the maximum.
        return isIntegral(number.real) ? clampedIntegral(number.real, minimum, std::max(minimum, maximum))
                                       : fallback;
    case Number::None:
        break;
    }
    return fallback;
}

double JsonReader::real(const QString& key, double fallback, double minimum, double maximum) const
{
    const Number number = numberOf(m_object.value(key));
    if (number.kind == Number::None || !std::isfinite(number.real))
        return fallback;
    // Reversed bounds give the maximum here, unlike in integer().
    return clampedReal(number.real, minimum, maximum);
}

double JsonReader::snapped(const QString& key, double fallback, std::initializer_list<double> allowed) const
{
    const Number number = numberOf(m_object.value(key));
    if (number.kind == Number::None || !std::isfinite(number.real) || allowed.size() == 0)
        return fallback;
    double best = fallback;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (double candidate : allowed) {
        const double distance = std::abs(candidate - number.real);
        // On a tie the smaller candidate wins whatever the list order: 20 with 16 and 24 allowed
        // is 4 from both and becomes 16.
        if (distance < bestDistance || (distance == bestDistance && candidate < best)) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

QString JsonReader::string(const QString& key, const QString& fallback) const
{
    const QJsonValue value = m_object.value(key);
    return value.isString() ? value.toString() : fallback;
}

QStringList JsonReader::stringList(const QString& key) const
{
    const QJsonValue value = m_object.value(key);
    QStringList result;
    if (!value.isArray())
        return result;
    const QJsonArray array = value.toArray();
    for (const QJsonValue& element : array) {
        // Other elements are skipped, not replaced, so ["a", 1, "b"] becomes two entries and
        // positions may shift.
        if (element.isString())
            result.append(element.toString());
    }
    return result;
}

QJsonObject JsonReader::object(const QString& key) const
{
    // An absent key and a value of another type both give an empty object.
    return m_object.value(key).toObject();
}

QJsonArray JsonReader::array(const QString& key) const
{
    return m_object.value(key).toArray();
}

Result<QString> JsonReader::requiredString(const QString& key) const
{
    const QJsonValue value = m_object.value(key);
    // Only an absent key is undefined; a JSON null goes on and is reported as the wrong type.
    if (value.isUndefined())
        return fail(record(missing(key)));
    if (!value.isString())
        return fail(record(wrongType(key, "text")));
    return value.toString();
}

Result<bool> JsonReader::requiredBoolean(const QString& key) const
{
    const QJsonValue value = m_object.value(key);
    if (value.isUndefined())
        return fail(record(missing(key)));
    if (!value.isBool())
        return fail(record(wrongType(key, "true or false")));
    return value.toBool();
}

Result<qint64> JsonReader::requiredInteger(const QString& key, qint64 minimum, qint64 maximum) const
{
    const QJsonValue value = m_object.value(key);
    if (value.isUndefined())
        return fail(record(missing(key)));
    const Number number = numberOf(value);
    if (number.kind == Number::Integer) {
        // Out of range is an error here, not clamped as in integer(): 12 with bounds 1 and 10
        // gives InvalidValue.
        if (number.integer < minimum || number.integer > maximum)
            return fail(record(invalid(key)));
        return number.integer;
    }
    if (number.kind == Number::Real && isIntegral(number.real)) {
        if (number.real < double(minimum) || number.real > double(maximum))
            return fail(record(invalid(key)));
        return clampedIntegral(number.real, minimum, maximum);
    }
    return fail(record(wrongType(key, "a whole number")));
}

Result<double> JsonReader::requiredReal(const QString& key, double minimum, double maximum) const
{
    const QJsonValue value = m_object.value(key);
    if (value.isUndefined())
        return fail(record(missing(key)));
    const Number number = numberOf(value);
    if (number.kind == Number::None)
        return fail(record(wrongType(key, "a number")));
    if (!std::isfinite(number.real) || number.real < minimum || number.real > maximum)
        return fail(record(invalid(key)));
    return number.real;
}

Result<QJsonObject> JsonReader::requiredObject(const QString& key) const
{
    const QJsonValue value = m_object.value(key);
    if (value.isUndefined())
        return fail(record(missing(key)));
    if (!value.isObject())
        return fail(record(wrongType(key, "a record")));
    return value.toObject();
}

Status JsonReader::status() const
{
    if (m_failure)
        return fail(*m_failure);
    return {};
}

Error JsonReader::missing(const QString& key) const
{
    // The two-argument arg() fills both places in one pass, so a key containing “%1” is left as it
    // stands.
    return Error { QString::fromLatin1(decodingErrorDomain), int(DecodingError::MissingKey),
        QStringLiteral("The %1 has no “%2”.")
            .arg(m_recordName.isEmpty() ? QStringLiteral("record") : m_recordName, key) };
}

Error JsonReader::wrongType(const QString& key, const char* expected) const
{
    return Error { QString::fromLatin1(decodingErrorDomain), int(DecodingError::WrongType),
        QStringLiteral("“%1” in the %2 should be %3.")
            .arg(key, m_recordName.isEmpty() ? QStringLiteral("record") : m_recordName,
                QString::fromLatin1(expected)) };
}

Error JsonReader::invalid(const QString& key) const
{
    return Error { QString::fromLatin1(decodingErrorDomain), int(DecodingError::InvalidValue),
        QStringLiteral("“%1” in the %2 has a value that is not allowed.")
            .arg(key, m_recordName.isEmpty() ? QStringLiteral("record") : m_recordName) };
}

Error JsonReader::record(Error error) const
{
    // Later failures still go back to their own callers; only the stored one stays the first.
    if (!m_failure)
        m_failure = error;
    return error;
}

} // namespace morvick
