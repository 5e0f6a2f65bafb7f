/*
 * Converts property lists between file bytes, the PlistValue tree and Qt's variant and JSON types.
 * Reading checks size first, then sends binary input to the separate binary reader and everything
 * else through a nesting check to libplist, whose node tree fromNode copies into PlistValues.
 * Writing goes the other way: isStorable checks the whole value, toNode builds a libplist tree,
 * and libplist writes it as binary or XML. Both directions are all or nothing: one value that
 * cannot be converted fails the whole tree. The same depth limit bounds the recursion in fromNode,
 * storable and toNode.
 */
#include "platform/PropertyList.h"

#include "foundation/AtomicFile.h"
#include "platform/BinaryPropertyList.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QTimeZone>
#include <QUrl>
#include <QVariant>
#include <cmath>
#include <limits>
#include <memory>
#include <plist/plist.h>

namespace morvick {

namespace {

// Nesting beyond this is not a preferences file, and recursion must stop somewhere.
constexpr int maximumDepth = PropertyListLimits::maximumDepth;
// libplist measures lengths in 32 bits; well below that, a preferences file is absurd.
constexpr qsizetype maximumBytes = 256 * 1024 * 1024;

// plist_free releases a node together with its children, so owning the root of a tree is enough. A
// node that has been added to a container must not get an owner of its own, or it would be freed
// twice.
struct PlistDeleter {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistNode = std::unique_ptr<void, PlistDeleter>;

// The return type is left to fail(), whose result converts to the Result of whichever function
// returns it; the same helper so serves reading and writing.
auto error(int code, const QString& message)
{
    return fail(QString::fromLatin1(propertyListErrorDomain), code, message);
}

// Copies a libplist node and everything below it, so the result stays valid after the tree is
// freed. The root has depth 0 and each container adds one. A null node, a node that is too deep or
// a type without a case gives nullopt, and the containers above pass that up instead of dropping
// the item.
std::optional<PlistValue> fromNode(plist_t node, int depth)
{
    if (!node || depth > maximumDepth)
        return std::nullopt;
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return PlistValue(value != 0);
    }
    case PLIST_UINT: {
        // libplist keeps every integer as 64 raw bits; negatives come back as
        // their two's complement.
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        // A node with all 64 bits set becomes -1 here.
        return PlistValue(static_cast<qint64>(value));
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return PlistValue(value);
    }
    case PLIST_STRING: {
        uint64_t length = 0;
        // The pointer leads into the node, which keeps owning the text; fromUtf8 makes the copy.
        // The explicit length saves a search for the terminator.
        const char* text = plist_get_string_ptr(node, &length);
        return PlistValue(QString::fromUtf8(text, qsizetype(length)));
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        return PlistValue(QByteArray(bytes, qsizetype(length)));
    }
    case PLIST_DATE: {
        int32_t seconds = 0, micro = 0;
        plist_get_date_val(node, &seconds, &micro);
        // The file counts from its own reference date, so the epoch offset is added before scaling
        // to milliseconds. Seconds 1 and micro 500000 give 1500 ms after the reference date; what
        // is finer than a millisecond is dropped.
        const qint64 ms = (propertyListReferenceEpoch + seconds) * 1000 + micro / 1000;
        return PlistValue(QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc()));
    }
    case PLIST_UID: {
        // Keyed archives: shown the way other tools show them.
        uint64_t value = 0;
        plist_get_uid_val(node, &value);
        // A UID has no type of its own in PlistValue. toNode later sees an ordinary dictionary
        // with one integer entry and builds it as such.
        return PlistValue(PlistDictionary { { QStringLiteral("CF$UID"), PlistValue(qint64(value)) } });
    }
    case PLIST_ARRAY: {
        PlistArray items;
        const uint32_t count = plist_array_get_size(node);
        items.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            auto item = fromNode(plist_array_get_item(node, i), depth + 1);
            if (!item)
                return std::nullopt;
            items.append(std::move(*item));
        }
        return PlistValue(items);
    }
    case PLIST_DICT: {
        PlistDictionary entries;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        if (!it)
            return PlistValue(entries);
        // Set only when the iteration reaches its end. A value that cannot be converted leaves the
        // loop with this still empty, so both ways out share the release of the iterator below.
        std::optional<PlistValue> result;
        for (;;) {
            char* key = nullptr;
            plist_t child = nullptr;
            plist_dict_next_item(node, it, &key, &child);
            // libplist signals the end by leaving the child null. The child belongs to the
            // dictionary and is not freed here, unlike the key, which is allocated anew for each
            // entry.
            if (!child) {
                free(key);
                result = PlistValue(entries);
                break;
            }
            auto value = fromNode(child, depth + 1);
            const QString name = QString::fromUtf8(key);
            // Released before the value is checked, so that leaving the loop early does not leak
            // it.
            free(key);
            if (!value)
                break;
            entries.insert(name, std::move(*value));
        }
        free(it);
        return result;
    }
    default:
        return std::nullopt;
    }
}

// Property-list files keep dates as whole seconds from 2001 in 32 bits.
bool storableDate(const QDateTime& date)
{
    // An invalid date has no meaningful distance from the epoch, so it is refused before the
    // arithmetic.
    if (!date.isValid())
        return false;
    const qint64 seconds = date.toSecsSinceEpoch() - propertyListReferenceEpoch;
    // Both ends are left out. toNode rounds a fractional time down to the second before it, and
    // excluding the minimum keeps that result within 32 bits. The range runs roughly from December
    // 1932 to January 2069.
    return seconds > std::numeric_limits<int32_t>::min() && seconds < std::numeric_limits<int32_t>::max();
}

bool storableText(const QString& text)
{
    // Files keep text as C strings in UTF-8: U+0000 would cut it short, and a
    // lone surrogate has no UTF-8 form, so it would come back changed.
    return !text.contains(QChar(u'\0')) && text.isValidUtf16();
}

// Decides whether a value and everything in it can be written, without building any node. It has
// to refuse at least what toNode cannot express, and it alone checks text: toNode would pass on a
// string with U+0000 and lose its end.
bool storable(const PlistValue& value, int depth)
{
    if (depth > maximumDepth)
        return false;
    switch (value.type()) {
    case PlistValue::Type::None:
        return false;
    case PlistValue::Type::Real:
        return std::isfinite(*value.toReal()); // XML has no spelling for the others
    case PlistValue::Type::String:
        return storableText(*value.toString());
    case PlistValue::Type::Date:
        return storableDate(*value.toDate());
    case PlistValue::Type::Array:
        for (const PlistValue& item : value.arrayItems()) {
            if (!storable(item, depth + 1))
                return false;
        }
        return true;
    case PlistValue::Type::Dictionary:
        // The loop calls dictionaryItems() separately for its start and its end, so it relies on
        // getting the same container each time, not a fresh copy.
        for (auto it = value.dictionaryItems().cbegin(); it != value.dictionaryItems().cend(); ++it) {
            if (!storableText(it.key()) || !storable(it.value(), depth + 1))
                return false;
        }
        return true;
    // Booleans, integers and data can be stored whatever their value.
    default:
        return true;
    }
}

// Builds a new tree that the caller owns, or returns null when any part cannot be expressed. Text
// is taken as it is, so the value must have passed storable() first.
plist_t toNode(const PlistValue& value, int depth)
{
    if (depth > maximumDepth)
        return nullptr;
    switch (value.type()) {
    case PlistValue::Type::None:
        return nullptr;
    case PlistValue::Type::Boolean:
        return plist_new_bool(*value.toBool() ? 1 : 0);
    case PlistValue::Type::Integer:
        // The counterpart of the cast in fromNode: -1 is handed over as 2^64 - 1 and cast back to
        // -1 on reading.
        return plist_new_uint(static_cast<uint64_t>(*value.toInteger()));
    case PlistValue::Type::Real: {
        const double real = *value.toReal();
        if (!std::isfinite(real))
            return nullptr; // XML has no spelling for these
        return plist_new_real(real);
    }
    case PlistValue::Type::String:
        return plist_new_string(value.toString()->toUtf8().constData());
    case PlistValue::Type::Data: {
        const QByteArray bytes = *value.toData();
        return plist_new_data(bytes.constData(), uint64_t(bytes.size()));
    }
    case PlistValue::Type::Date: {
        const qint64 ms = value.toDate()->toMSecsSinceEpoch() - propertyListReferenceEpoch * 1000;
        // Rounds towards the earlier second, where plain division would round towards zero, so the
        // remainder is never negative. For -1500 ms this gives -((1500 + 999) / 1000) = -2
        // seconds, and the remainder -1500 + 2000 = 500 ms becomes 500000 microseconds. fromNode
        // adds them up to -1500 again.
        const qint64 seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
        if (seconds < std::numeric_limits<int32_t>::min() || seconds > std::numeric_limits<int32_t>::max())
            return nullptr;
        return plist_new_date(int32_t(seconds), int32_t((ms - seconds * 1000) * 1000));
    }
    case PlistValue::Type::Array: {
        // Owned while it is being filled: when a child fails, the early return frees the array and
        // the children already in it.
        PlistNode array(plist_new_array());
        for (const PlistValue& item : value.arrayItems()) {
            plist_t child = toNode(item, depth + 1);
            if (!child)
                return nullptr;
            // The array takes over the child, which is why the child is held as a plain pointer
            // and not freed here.
            plist_array_append_item(array.get(), child);
        }
        // Gives up ownership to the caller, which either adds the node to a container or wraps it
        // in a PlistNode.
        return array.release();
    }
    case PlistValue::Type::Dictionary: {
        PlistNode dict(plist_new_dict());
        for (auto it = value.dictionaryItems().cbegin(); it != value.dictionaryItems().cend(); ++it) {
            plist_t child = toNode(it.value(), depth + 1);
            if (!child)
                return nullptr;
            plist_dict_set_item(dict.get(), it.key().toUtf8().constData(), child);
        }
        return dict.release();
    }
    }
    return nullptr;
}

} // namespace

// An empty list makes an empty array, which is still an array and not the absence of a value.
PlistValue::PlistValue(const QStringList& strings)
    : m_type(Type::Array)
{
    m_array.reserve(strings.size());
    for (const QString& string : strings)
        m_array.append(PlistValue(string));
}

// Like the other typed getters, answers only for its exact type and never converts: the integer 1
// is not true, it is nullopt.
std::optional<bool> PlistValue::toBool() const
{
    if (m_type != Type::Boolean)
        return std::nullopt;
    return std::get<bool>(m_scalar);
}

std::optional<qint64> PlistValue::toInteger() const
{
    if (m_type != Type::Integer)
        return std::nullopt;
    return std::get<qint64>(m_scalar);
}

std::optional<double> PlistValue::toReal() const
{
    if (m_type != Type::Real)
        return std::nullopt;
    return std::get<double>(m_scalar);
}

// The lenient way to read a number, for callers that do not mind how it was stored. Integers
// beyond 2^53 may be rounded on becoming a double.
std::optional<double> PlistValue::toNumber() const
{
    if (m_type == Type::Integer)
        return double(std::get<qint64>(m_scalar));
    return toReal();
}

std::optional<QString> PlistValue::toString() const
{
    if (m_type != Type::String)
        return std::nullopt;
    return std::get<QString>(m_scalar);
}

std::optional<QByteArray> PlistValue::toData() const
{
    if (m_type != Type::Data)
        return std::nullopt;
    return std::get<QByteArray>(m_scalar);
}

std::optional<QDateTime> PlistValue::toDate() const
{
    if (m_type != Type::Date)
        return std::nullopt;
    return std::get<QDateTime>(m_scalar);
}

std::optional<PlistArray> PlistValue::toArray() const
{
    if (m_type != Type::Array)
        return std::nullopt;
    return m_array;
}

std::optional<PlistDictionary> PlistValue::toDictionary() const
{
    if (m_type != Type::Dictionary)
        return std::nullopt;
    return m_dictionary;
}

// All or nothing: one item that is not a string makes the whole answer nullopt, while an empty
// array gives an empty list.
std::optional<QStringList> PlistValue::toStringList() const
{
    if (m_type != Type::Array)
        return std::nullopt;
    QStringList strings;
    strings.reserve(m_array.size());
    for (const PlistValue& item : m_array) {
        if (item.m_type != Type::String)
            return std::nullopt;
        strings.append(std::get<QString>(item.m_scalar));
    }
    return strings;
}

// A missing key and a value that is no dictionary both give an empty PlistValue. Lookups can
// therefore be chained through several levels and checked once at the end.
PlistValue PlistValue::value(const QString& key) const
{
    return m_type == Type::Dictionary ? m_dictionary.value(key) : PlistValue();
}

PlistValue PlistValue::at(qsizetype index) const
{
    if (m_type != Type::Array || index < 0 || index >= m_array.size())
        return {};
    return m_array.at(index);
}

// Counts items or entries only; a string or data value answers 0, the same as an empty container.
qsizetype PlistValue::size() const
{
    if (m_type == Type::Array)
        return m_array.size();
    if (m_type == Type::Dictionary)
        return m_dictionary.size();
    return 0;
}

// Counts depth from this value as the root. A value that passes alone can still be too deep once
// it is placed inside other containers.
bool PlistValue::isStorable() const
{
    return storable(*this, 0);
}

// Types must match before contents are compared, so the integer 1 and the real 1.0 differ.
bool PlistValue::operator==(const PlistValue& other) const
{
    if (m_type != other.m_type)
        return false;
    switch (m_type) {
    case Type::Array:
        return m_array == other.m_array;
    case Type::Dictionary:
        return m_dictionary == other.m_dictionary;
    default:
        return m_scalar == other.m_scalar;
    }
}

QVariant PlistValue::toVariant() const
{
    switch (m_type) {
    case Type::None:
        return {};
    case Type::Boolean:
        return std::get<bool>(m_scalar);
    case Type::Integer:
        return std::get<qint64>(m_scalar);
    case Type::Real:
        return std::get<double>(m_scalar);
    case Type::String:
        return std::get<QString>(m_scalar);
    case Type::Data:
        return std::get<QByteArray>(m_scalar);
    case Type::Date:
        return std::get<QDateTime>(m_scalar);
    case Type::Array: {
        QVariantList list;
        for (const PlistValue& item : m_array)
            list.append(item.toVariant());
        return list;
    }
    case Type::Dictionary: {
        QVariantMap map;
        for (auto it = m_dictionary.cbegin(); it != m_dictionary.cend(); ++it)
            map.insert(it.key(), it.value().toVariant());
        return map;
    }
    }
    return {};
}

// Accepts only the types listed; any other gives an empty value, and an empty value inside a list
// or map empties the whole result, so nothing goes missing unnoticed. An empty list or map is a
// valid value and converts to an empty container.
PlistValue PlistValue::fromVariant(const QVariant& variant)
{
    switch (variant.typeId()) {
    case QMetaType::Bool:
        return variant.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return variant.toLongLong();
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong value = variant.toULongLong();
        // Integers are kept as signed 64 bits. 2^63 would turn negative in the cast, so it is
        // refused, while 2^63 - 1 still passes.
        return value > qulonglong(std::numeric_limits<qint64>::max()) ? PlistValue()
                                                                      : PlistValue(qint64(value));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return variant.toDouble();
    case QMetaType::QString:
        return variant.toString();
    case QMetaType::QByteArray:
        return variant.toByteArray();
    case QMetaType::QDateTime:
        return variant.toDateTime();
    case QMetaType::QUrl:
        // Stored as plain text, so it comes back as a string and not as a URL.
        return variant.toUrl().toString(QUrl::FullyEncoded);
    case QMetaType::QStringList:
        return variant.toStringList();
    case QMetaType::QVariantList: {
        PlistArray items;
        for (const QVariant& item : variant.toList()) {
            PlistValue converted = fromVariant(item);
            if (converted.isNone())
                return {};
            items.append(std::move(converted));
        }
        return items;
    }
    case QMetaType::QVariantMap: {
        PlistDictionary entries;
        const QVariantMap map = variant.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            PlistValue converted = fromVariant(it.value());
            if (converted.isNone())
                return {};
            entries.insert(it.key(), std::move(converted));
        }
        return entries;
    }
    default:
        return {};
    }
}

// JSON has no data or date type, so those two become Base64 and ISO 8601 text. fromJson cannot
// tell them from other text and returns strings.
QJsonValue PlistValue::toJson() const
{
    switch (m_type) {
    case Type::None:
        return QJsonValue(QJsonValue::Null);
    case Type::Boolean:
        return std::get<bool>(m_scalar);
    case Type::Integer:
        return std::get<qint64>(m_scalar);
    case Type::Real:
        return std::get<double>(m_scalar);
    case Type::String:
        return std::get<QString>(m_scalar);
    case Type::Data:
        return QString::fromLatin1(std::get<QByteArray>(m_scalar).toBase64());
    case Type::Date:
        return std::get<QDateTime>(m_scalar).toString(Qt::ISODateWithMs);
    case Type::Array: {
        QJsonArray array;
        for (const PlistValue& item : m_array)
            array.append(item.toJson());
        return array;
    }
    case Type::Dictionary: {
        QJsonObject object;
        for (auto it = m_dictionary.cbegin(); it != m_dictionary.cend(); ++it)
            object.insert(it.key(), it.value().toJson());
        return object;
    }
    }
    return {};
}

// Null and undefined have no counterpart here and give an empty value. As in fromVariant, one of
// them inside a container empties the whole result: an object whose only entry is null does not
// become an empty dictionary.
PlistValue PlistValue::fromJson(const QJsonValue& json)
{
    switch (json.type()) {
    case QJsonValue::Bool:
        return json.toBool();
    case QJsonValue::Double: {
        // Qt keeps whole JSON numbers as integers: keep them apart from reals.
        const QVariant number = json.toVariant();
        // The JSON type is Double for both kinds of number; only the variant tells them apart. 3
        // becomes an Integer and 3.5 a Real.
        if (number.typeId() == QMetaType::LongLong)
            return number.toLongLong();
        return json.toDouble();
    }
    case QJsonValue::String:
        return json.toString();
    case QJsonValue::Array: {
        PlistArray items;
        for (const QJsonValue& item : json.toArray()) {
            PlistValue converted = fromJson(item);
            if (converted.isNone())
                return {};
            items.append(std::move(converted));
        }
        return items;
    }
    case QJsonValue::Object: {
        PlistDictionary entries;
        const QJsonObject object = json.toObject();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            PlistValue converted = fromJson(it.value());
            if (converted.isNone())
                return {};
            entries.insert(it.key(), std::move(converted));
        }
        return entries;
    }
    default:
        return {};
    }
}

// The format is found from the content, not from a file name: what is not recognised as binary is
// read as XML. `format` may be null, and it is written only on success, so a caller's variable
// keeps its value after an error.
Result<PlistValue> parsePropertyList(const QByteArray& bytes, PlistFormat* format)
{
    // Besides bounding the work, this keeps the length within the 32 bits it is cast to for
    // libplist below.
    if (bytes.size() > maximumBytes)
        return error(PropertyListTooLarge, QStringLiteral("The property list is too large to read."));
    if (bytes.isEmpty())
        return error(PropertyListDamaged, QStringLiteral("The property list is empty."));
    if (isBinaryPropertyList(bytes)) {
        // Our own reader: it checks the whole structure first, so nothing in
        // the file can make it read out of bounds, recurse without end or
        // unfold shared objects without limit.
        auto value = readBinaryPropertyList(bytes);
        if (value && format)
            *format = PlistFormat::Binary;
        return value;
    }
    // libplist's XML reader recurses once per level: deep nesting is refused
    // before it sees the file.
    if (auto nesting = checkXmlPropertyListNesting(bytes); !nesting)
        return fail(nesting.error());
    plist_t root = nullptr;
    plist_from_xml(bytes.constData(), uint32_t(bytes.size()), &root);
    // Takes the tree before anything is checked, so every return below frees it. A null root is
    // fine, as the deleter is then not called.
    PlistNode owner(root);
    if (!root)
        return error(PropertyListDamaged, QStringLiteral("The property list is damaged and cannot be read."));
    auto value = fromNode(root, 0);
    if (!value)
        return error(
            PropertyListDamaged, QStringLiteral("The property list holds values that cannot be read."));
    if (format)
        *format = PlistFormat::Xml;
    return std::move(*value);
}

Result<QByteArray> serializePropertyList(const PlistValue& value, PlistFormat format)
{
    // isStorable runs first because toNode does not look at text. Either refusal leaves the root
    // null and ends in the same error.
    PlistNode root(value.isStorable() ? toNode(value, 0) : nullptr);
    if (!root)
        return error(
            PropertyListUnsupportedValue, QStringLiteral("The value cannot be stored in a property list."));
    char* bytes = nullptr;
    uint32_t length = 0;
    if (format == PlistFormat::Binary) {
        plist_to_bin(root.get(), &bytes, &length);
        // Copies the bytes, since the buffer is libplist's and has to go back through libplist's
        // own release function.
        QByteArray result(bytes, qsizetype(length));
        plist_to_bin_free(bytes);
        return result;
    }
    plist_to_xml(root.get(), &bytes, &length);
    QByteArray result(bytes, qsizetype(length));
    plist_to_xml_free(bytes);
    return result;
}

// Reads the file and parses it in one call. Errors of the parser are passed on unchanged; only
// failures to read the file are reworded here with its path.
Result<PlistValue> readPropertyListFile(const QString& path, PlistFormat* format)
{
    auto bytes = readRegularFile(path, maximumBytes);
    if (!bytes) {
        // Size is kept apart from other read failures so that a caller sees the same code as when
        // parsePropertyList itself refuses oversized bytes.
        const bool tooLarge = bytes.error().code == int(FileError::TooLarge);
        return error(tooLarge ? PropertyListTooLarge : PropertyListUnreadable,
            QStringLiteral("The file \"%1\" could not be read: %2").arg(path, bytes.error().message));
    }
    return parsePropertyList(*bytes, format);
}

} // namespace morvick
