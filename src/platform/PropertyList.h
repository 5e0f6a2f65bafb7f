#pragma once

#include "foundation/Error.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <concepts>
#include <optional>
#include <variant>

class QVariant;
class QJsonValue;

namespace morvick {

class PlistValue;
using PlistArray = QList<PlistValue>;
// Keys sorted: the files we write are stable from one save to the next.
using PlistDictionary = QMap<QString, PlistValue>;

// One property-list value. The kinds never convert into each other: a Boolean is
// not the integer 1 and the integer 3 is not the real 3.0; typed accessors answer
// nullopt for any other kind. A default-constructed value is "none" (absent).
class PlistValue {
public:
    enum class Type { None, Boolean, Integer, Real, String, Data, Date, Array, Dictionary };

    PlistValue() = default;
    PlistValue(bool value)
        : m_type(Type::Boolean)
        , m_scalar(value)
    {
    }
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) PlistValue(T value)
        : m_type(Type::Integer)
        , m_scalar(static_cast<qint64>(value))
    {
    }
    PlistValue(double value)
        : m_type(Type::Real)
        , m_scalar(value)
    {
    }
    PlistValue(const QString& value)
        : m_type(Type::String)
        , m_scalar(value)
    {
    }
    PlistValue(const char* utf8)
        : PlistValue(QString::fromUtf8(utf8))
    {
    }
    PlistValue(const QByteArray& value)
        : m_type(Type::Data)
        , m_scalar(value)
    {
    }
    PlistValue(const QDateTime& value)
        : m_type(Type::Date)
        , m_scalar(value.toUTC())
    {
    }
    PlistValue(const PlistArray& value)
        : m_type(Type::Array)
        , m_array(value)
    {
    }
    PlistValue(const PlistDictionary& value)
        : m_type(Type::Dictionary)
        , m_dictionary(value)
    {
    }
    PlistValue(const QStringList& strings);
    // Pointers other than text would otherwise quietly become Booleans.
    template <class T> PlistValue(T*) = delete;

    Type type() const { return m_type; }
    bool isNone() const { return m_type == Type::None; }
    bool isValid() const { return m_type != Type::None; }

    std::optional<bool> toBool() const;
    std::optional<qint64> toInteger() const;
    std::optional<double> toReal() const;
    // An integer or a real, as a real; nothing else counts as a number.
    std::optional<double> toNumber() const;
    std::optional<QString> toString() const;
    std::optional<QByteArray> toData() const;
    std::optional<QDateTime> toDate() const;
    std::optional<PlistArray> toArray() const;
    std::optional<PlistDictionary> toDictionary() const;
    // Only an array whose every element is text.
    std::optional<QStringList> toStringList() const;

    // Element access that tolerates the wrong kind: none when absent.
    PlistValue value(const QString& key) const;
    PlistValue at(qsizetype index) const;
    qsizetype size() const;

    // Views without copying; empty for other kinds.
    const PlistArray& arrayItems() const { return m_array; }
    const PlistDictionary& dictionaryItems() const { return m_dictionary; }

    // Whether a property-list file can hold the value: no NaN or infinite real,
    // dates within what files keep (1933 to 2069, seconds from 2001 in 32
    // bits), no U+0000 nor lone surrogate in text or keys, nesting within the
    // depth limit, and never none.
    bool isStorable() const;

    bool operator==(const PlistValue& other) const;

    // Bridges to Qt's own value types. From a QVariant, unsupported types (and
    // nulls) give none; a QUrl becomes its string.
    QVariant toVariant() const;
    static PlistValue fromVariant(const QVariant& variant);
    // Data becomes base64 text and dates ISO 8601 text in JSON.
    QJsonValue toJson() const;
    static PlistValue fromJson(const QJsonValue& json);

private:
    Type m_type = Type::None;
    std::variant<std::monostate, bool, qint64, double, QString, QByteArray, QDateTime> m_scalar;
    PlistArray m_array;
    PlistDictionary m_dictionary;
};

enum class PlistFormat { Xml, Binary };

inline constexpr const char* propertyListErrorDomain = "Morvick.PropertyList";
// Seconds between 1970 and 2001: property-list dates count from 2001.
inline constexpr qint64 propertyListReferenceEpoch = 978307200;
enum PropertyListError {
    PropertyListDamaged = 1,
    PropertyListTooLarge = 2,
    PropertyListUnsupportedValue = 3,
    PropertyListUnreadable = 4,
};

// Reads an XML or binary property list. `format` tells which one it was.
Result<PlistValue> parsePropertyList(const QByteArray& bytes, PlistFormat* format = nullptr);
Result<QByteArray> serializePropertyList(const PlistValue& value, PlistFormat format);
// Reads and parses a property-list file (another program's preferences, say).
Result<PlistValue> readPropertyListFile(const QString& path, PlistFormat* format = nullptr);

} // namespace morvick
