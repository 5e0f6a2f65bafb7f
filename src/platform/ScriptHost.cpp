/*
 * Builds tagged script values, coerces, renders and compares them, and shapes script errors and
 * string literals. A factory sets the kind and the members that kind uses and leaves the rest at
 * their defaults, so the kind decides which member a coercion reads. Coercions chain: int32Value
 * narrows integerValue, which falls back on doubleValue for reals and numeric text. A failed
 * coercion is nullopt, while a failed item or field lookup is a reference to one shared null
 * descriptor.
 */
#include "platform/ScriptHost.h"

#include <QCoreApplication>
#include <cmath>
#include <limits>

namespace morvick {

namespace {

const ScriptDescriptor& nullDescriptor()
{
    // Static because item() and field() return references, which must outlive the call.
    static const ScriptDescriptor none;
    return none;
}

QString numberText(double value)
{
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 reads 0.3. A whole real loses its
    // point, so 2.0 reads 2.
    return QString::number(value, 'g', 15);
}

} // namespace

ScriptDescriptor ScriptDescriptor::missingValue() { return ScriptDescriptor(Type::missingValue); }

ScriptDescriptor ScriptDescriptor::boolean(bool value)
{
    ScriptDescriptor d(Type::boolean);
    d.m_bool = value;
    return d;
}

ScriptDescriptor ScriptDescriptor::integer(qint64 value)
{
    ScriptDescriptor d(Type::integer);
    d.m_integer = value;
    return d;
}

ScriptDescriptor ScriptDescriptor::real(double value)
{
    ScriptDescriptor d(Type::real);
    d.m_real = value;
    return d;
}

ScriptDescriptor ScriptDescriptor::text(QString value)
{
    ScriptDescriptor d(Type::text);
    d.m_text = std::move(value);
    return d;
}

ScriptDescriptor ScriptDescriptor::list(QList<ScriptDescriptor> items)
{
    ScriptDescriptor d(Type::list);
    d.m_items = std::move(items);
    return d;
}

ScriptDescriptor ScriptDescriptor::record(QList<std::pair<QString, ScriptDescriptor>> fields)
{
    ScriptDescriptor d(Type::record);
    // Keys and items grow in step, so one index serves both. Duplicate keys are all kept, but
    // field() finds the first.
    for (auto& [key, value] : fields) {
        d.m_keys.append(key);
        d.m_items.append(std::move(value));
    }
    return d;
}

ScriptDescriptor ScriptDescriptor::data(QByteArray bytes, QString typeCode)
{
    ScriptDescriptor d(Type::data);
    d.m_data = std::move(bytes);
    // The type code shares m_text with text values; stringValue() goes by the kind and so doesn't
    // return it as text.
    d.m_text = std::move(typeCode);
    return d;
}

std::optional<QString> ScriptDescriptor::stringValue() const
{
    switch (m_type) {
    case Type::text: return m_text;
    case Type::integer: return QString::number(m_integer);
    case Type::real: return numberText(m_real);
    default: return std::nullopt;
    }
}

std::optional<double> ScriptDescriptor::doubleValue() const
{
    switch (m_type) {
    case Type::integer: return double(m_integer);
    case Type::real: return m_real;
    case Type::text: {
        bool ok = false;
        const double value = m_text.trimmed().toDouble(&ok);
        return ok ? std::optional<double>(value) : std::nullopt;
    }
    default: return std::nullopt;
    }
}

std::optional<qint64> ScriptDescriptor::integerValue() const
{
    if (m_type == Type::integer)
        return m_integer;
    const auto value = doubleValue();
    // Numeric text may parse to infinity or NaN, and casting those or a value beyond 64 bits is
    // undefined. The bound lies just under 2^63, about 9.223e18.
    if (!value || !std::isfinite(*value) || std::fabs(*value) >= 9.2e18)
        return std::nullopt;
    // The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
    return qint64(*value);
}

std::optional<qint32> ScriptDescriptor::int32Value() const
{
    const auto value = integerValue();
    // Compared while still 64 bits wide, so 2147483648 gives none instead of wrapping to a
    // negative number.
    if (!value || *value < std::numeric_limits<qint32>::min() || *value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(*value);
}

std::optional<bool> ScriptDescriptor::booleanValue() const
{
    switch (m_type) {
    case Type::boolean: return m_bool;
    case Type::integer:
        if (m_integer == 0 || m_integer == 1)
            return m_integer == 1;
        return std::nullopt;
    // Text is matched untrimmed, unlike in doubleValue(): "TRUE" is true, but " true" gives none.
    case Type::text:
        if (m_text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (m_text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        return std::nullopt;
    default: return std::nullopt;
    }
}

std::optional<QByteArray> ScriptDescriptor::dataValue() const
{
    if (m_type == Type::data)
        return m_data;
    return std::nullopt;
}

const ScriptDescriptor& ScriptDescriptor::item(int oneBasedIndex) const
{
    if (oneBasedIndex < 1 || oneBasedIndex > m_items.size())
        return nullDescriptor();
    return m_items[oneBasedIndex - 1];
}

const ScriptDescriptor& ScriptDescriptor::field(const QString& key) const
{
    if (m_type != Type::record)
        return nullDescriptor();
    const auto index = m_keys.indexOf(key);
    return index < 0 ? nullDescriptor() : m_items[index];
}

QString ScriptDescriptor::toString() const
{
    switch (m_type) {
    case Type::null: return QStringLiteral("null");
    case Type::missingValue: return QStringLiteral("missing value");
    case Type::boolean: return m_bool ? QStringLiteral("true") : QStringLiteral("false");
    case Type::integer: return QString::number(m_integer);
    case Type::real: return numberText(m_real);
    case Type::text: return ScriptHost::stringLiteral(m_text);
    // The two-argument arg() fills both places in one pass, so a percent sign in the type code
    // can't be taken for a placeholder.
    case Type::data: return QStringLiteral("«data %1%2»").arg(m_text, QString::fromLatin1(m_data.toHex()));
    case Type::list:
    case Type::record: {
        QStringList parts;
        // Nested lists and records render by recursion: a record with a = 1 and b = "x" gives
        // {a:1, b:"x"}.
        for (qsizetype i = 0; i < m_items.size(); ++i)
            parts << (m_type == Type::record ? m_keys[i] + QLatin1Char(':') : QString()) + m_items[i].toString();
        return QLatin1Char('{') + parts.join(QLatin1String(", ")) + QLatin1Char('}');
    }
    }
    return {};
}

bool ScriptDescriptor::operator==(const ScriptDescriptor& other) const
{
    // Kinds must match before values count, so integer 1 differs from real 1.0. Records also
    // compare key order.
    if (m_type != other.m_type)
        return false;
    switch (m_type) {
    case Type::null:
    case Type::missingValue: return true;
    case Type::boolean: return m_bool == other.m_bool;
    case Type::integer: return m_integer == other.m_integer;
    case Type::real: return m_real == other.m_real;
    case Type::text: return m_text == other.m_text;
    case Type::data: return m_text == other.m_text && m_data == other.m_data;
    case Type::list: return m_items == other.m_items;
    case Type::record: return m_keys == other.m_keys && m_items == other.m_items;
    }
    return false;
}

ScriptHost::~ScriptHost() = default;

QString ScriptHost::unknownErrorText()
{
    return QCoreApplication::translate("ScriptHost", "Automation failed");
}

Error ScriptHost::scriptError(std::optional<int> number, std::optional<QString> message)
{
    // Defaults replace only an absent number or message; an empty message that is present stays
    // empty.
    return Error{QString::fromLatin1(errorDomain), number.value_or(unknownErrorNumber),
                 message.value_or(unknownErrorText())};
}

QString ScriptHost::stringLiteral(const QString& text)
{
    QString escaped = text;
    // Backslashes go first, or those added by the later steps would be doubled: a quote would
    // become two backslashes and a bare quote, ending the literal early.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
    escaped.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    escaped.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

} // namespace morvick
