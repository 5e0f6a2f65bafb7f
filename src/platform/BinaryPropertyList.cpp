/*
 * Decodes binary property lists into PlistValue trees, and separately limits how deeply the
 * elements of XML ones nest. A read runs in a fixed order: readTrailer() locates the offset table,
 * check() walks all that the top object reaches, and build() makes the values. build() takes
 * sizes, references and types as given, so it may run only after check() succeeded on the same
 * bytes. Reader points into the caller's byte array, which must stay alive and unchanged while it
 * works.
 */
#include "platform/BinaryPropertyList.h"

#include <QHash>
#include <QTimeZone>
#include <cmath>
#include <cstring>
#include <limits>

namespace morvick {

namespace {

constexpr qsizetype headerSize = 8;
// readTrailer() uses the bytes from 6 on: two one-byte sizes and three 8-byte numbers, 6 + 2 + 24
// = 32.
constexpr qsizetype trailerSize = 32;

// Returns what fail() gives, which converts to Status and to the various Result types used here.
auto damaged(const char* reason)
{
    return fail(QString::fromLatin1(propertyListErrorDomain), PropertyListDamaged,
        QStringLiteral("The property list is damaged and cannot be read (%1).").arg(QLatin1String(reason)));
}

// The caller checks the range first. At most 8 bytes fit; with more, the leading ones would be
// shifted out. The bytes 01 02 give 258.
quint64 bigEndian(const uchar* bytes, int size)
{
    quint64 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

class Reader {
public:
    // Needs at least trailerSize bytes, or m_end would be negative; readBinaryPropertyList() tests
    // the size beforehand.
    explicit Reader(const QByteArray& bytes)
        : m_data(reinterpret_cast<const uchar*>(bytes.constData()))
        , m_end(bytes.size() - trailerSize)
    {
    }

    Status readTrailer()
    {
        const uchar* trailer = m_data + m_end;
        m_offsetSize = trailer[6];
        m_referenceSize = trailer[7];
        const quint64 count = bigEndian(trailer + 8, 8);
        const quint64 top = bigEndian(trailer + 16, 8);
        const quint64 table = bigEndian(trailer + 24, 8);
        if (m_offsetSize < 1 || m_offsetSize > 8 || m_referenceSize < 1 || m_referenceSize > 8)
            return damaged("field sizes");
        if (table < quint64(headerSize) || table >= quint64(m_end))
            return damaged("offset table position");
        // Relies on the table position checked just above, so the subtraction cannot wrap.
        // Dividing the room avoids a product that could overflow: 10 bytes of table with 2-byte
        // offsets allow at most 5 objects.
        if (count < 1 || count > (quint64(m_end) - table) / quint64(m_offsetSize))
            return damaged("object count");
        if (top >= count)
            return damaged("top object");
        m_table = qsizetype(table);
        m_count = count;
        m_top = top;
        return {};
    }

    // Step one: the whole structure, each reachable object once.
    Status check()
    {
        if (auto checked = visit(m_top, 0); !checked)
            return fail(checked.error());
        return {};
    }

    // Step two, after check(): every value, unfolded.
    PlistValue build() { return value(m_top); }

private:
    struct Object {
        uchar type = 0; // the high half of the marker
        uchar info = 0; // the low half
        qsizetype body = 0; // where the content starts
        // A dictionary counts pairs, so it holds twice as many references.
        quint64 length = 0; // elements, characters or bytes, as the type counts
    };
    struct Info {
        // False while the object's children are still being walked, which is how visit() notices a
        // cycle.
        bool finished = false;
        // A plain value has 0, an array of plain values 1.
        int height = 0; // containers below, counting itself
        // Values this object stands for, itself included, with a shared child counted at each use.
        qint64 unfolded = 1;
    };

    // The object's position; only called with an index below m_count.
    qsizetype offsetOf(quint64 index) const
    {
        return qsizetype(bigEndian(m_data + m_table + qsizetype(index) * m_offsetSize, m_offsetSize));
    }

    // Compares the size with the room left instead of adding it to the position, since a huge size
    // from the file could overflow the sum.
    bool fits(qsizetype at, quint64 size) const
    {
        return at >= headerSize && at <= m_end && size <= quint64(m_end - at);
    }

    // Decodes one marker and proves that its content lies before the trailer, without following
    // references. The marker 0xD2 is a dictionary of 2 pairs; with one-byte references its body
    // takes 4 bytes.
    Result<Object> object(quint64 index) const
    {
        const qsizetype at = offsetOf(index);
        if (at < headerSize || at >= m_table)
            return damaged("object position");
        Object result;
        const uchar marker = m_data[at];
        result.type = marker >> 4;
        result.info = marker & 0x0F;
        result.body = at + 1;
        result.length = result.info;
        const bool counted = result.type == 0x4 || result.type == 0x5 || result.type == 0x6 || result.type == 0xA
            || result.type == 0xD;
        // Lengths of 15 and more do not fit the low half. The bytes 5F 10 14 are a type 5 text: 10
        // announces a one-byte integer, 14 is the length 20, and the body moves to the third byte
        // after the marker's position.
        if (counted && result.info == 0x0F) {
            // The count follows as an integer object.
            if (!fits(result.body, 1))
                return damaged("length");
            const uchar lengthMarker = m_data[result.body];
            const int size = 1 << (lengthMarker & 0x0F);
            if ((lengthMarker >> 4) != 0x1 || size > 8 || !fits(result.body + 1, quint64(size)))
                return damaged("length");
            result.length = bigEndian(m_data + result.body + 1, size);
            result.body += 1 + size;
        }
        quint64 bytes = 0;
        switch (result.type) {
        // Only 8 (false) and 9 (true) have a value to become.
        case 0x0:
            if (result.info != 0x8 && result.info != 0x9)
                return damaged("unsupported value");
            break;
        case 0x1:
        case 0x2:
            if ((result.type == 0x1 && result.info > 4) || (result.type == 0x2 && result.info != 2 && result.info != 3))
                return damaged("number size");
            bytes = quint64(1) << result.info;
            break;
        case 0x3:
            if (result.info != 3)
                return damaged("date size");
            bytes = 8;
            break;
        case 0x4:
        case 0x5:
            bytes = result.length;
            break;
        // The length counts 16-bit units; testing it against half the range first keeps the
        // doubling from wrapping.
        case 0x6:
            if (result.length > std::numeric_limits<quint64>::max() / 2)
                return damaged("text length");
            bytes = result.length * 2;
            break;
        // The low half holds the size minus one, so 1 to 16 bytes.
        case 0x8:
            bytes = quint64(result.info) + 1;
            break;
        case 0xA:
        case 0xD: {
            const quint64 references = result.type == 0xD ? 2 : 1;
            // Divides first so that the product below cannot overflow.
            if (result.length > quint64(m_end) / quint64(m_referenceSize) / references)
                return damaged("container size");
            bytes = result.length * references * quint64(m_referenceSize);
            break;
        }
        default:
            return damaged("unsupported value");
        }
        if (!fits(result.body, bytes))
            return damaged("value outside the file");
        // Later code casts the length to a signed type and doubles it for text; this bound leaves
        // room for both.
        if (result.length > quint64(std::numeric_limits<qsizetype>::max() / 4))
            return damaged("length");
        return result;
    }

    quint64 reference(const Object& container, quint64 slot) const
    {
        return bigEndian(m_data + container.body + qsizetype(slot) * m_referenceSize, m_referenceSize);
    }

    // The index must already be known to lie inside the table. An empty key passes.
    Status checkKey(quint64 index) const
    {
        auto key = object(index);
        if (!key)
            return fail(key.error());
        if (key->type == 0x5) {
            if (std::memchr(m_data + key->body, 0, size_t(key->length)))
                return damaged("key holds U+0000");
            return {};
        }
        if (key->type == 0x6) {
            for (quint64 i = 0; i < key->length; ++i) {
                if (bigEndian(m_data + key->body + qsizetype(i) * 2, 2) == 0)
                    return damaged("key holds U+0000");
            }
            return {};
        }
        return damaged("key that is not text");
    }

    // Walks depth first and measures each object once its children are known; `depth` is the
    // number of containers above it. The results in m_infos make a shared object cost one walk
    // however often it is referenced.
    Result<Info> visit(quint64 index, int depth)
    {
        if (index >= m_count)
            return damaged("reference outside the object table");
        // A container may sit at most maximumDepth containers deep.
        constexpr int deepest = PropertyListLimits::maximumDepth + 1;
        if (auto known = m_infos.constFind(index); known != m_infos.cend()) {
            if (!known->finished)
                return damaged("an object that contains itself");
            // An object first met near the top may turn up again deeper down. Its stored height
            // tells whether it still fits there without walking it again.
            if (depth + known->height > deepest)
                return damaged("nested too deeply");
            return *known;
        }
        if (depth > deepest)
            return damaged("nested too deeply");
        // Counts distinct objects, while `unfolded` below also counts repeats.
        if (++m_visited > PropertyListLimits::maximumValues)
            return damaged("too many values");
        auto found = object(index);
        if (!found)
            return fail(found.error());
        // Entered before the children are walked, so a child that leads back here finds an
        // unfinished record and is refused.
        m_infos.insert(index, Info {});
        Info info;
        if (found->type == 0xA || found->type == 0xD) {
            const quint64 references = found->type == 0xD ? found->length * 2 : found->length;
            for (quint64 slot = 0; slot < references; ++slot) {
                const quint64 child = reference(*found, slot);
                if (found->type == 0xD && slot < found->length) {
                    // checkKey() looks the object up at once, before visit() would have tested the
                    // index.
                    if (child >= m_count)
                        return damaged("reference outside the object table");
                    if (auto key = checkKey(child); !key)
                        return fail(key.error());
                }
                auto inner = visit(child, depth + 1);
                if (!inner)
                    return inner;
                info.height = std::max(info.height, inner->height);
                info.unfolded += inner->unfolded;
                // A few shared objects can stand for very many values: ten arrays, each naming the
                // next one twice, over one number unfold to 2047. Testing after each child also
                // keeps the sum far from overflowing.
                if (info.unfolded > PropertyListLimits::maximumValues)
                    return damaged("too many values");
            }
            info.height += 1;
            if (depth + info.height > deepest)
                return damaged("nested too deeply");
        }
        info.finished = true;
        // Replaces the unfinished record; from now on the object may be referenced again.
        m_infos.insert(index, info);
        return info;
    }

    // Type 5 holds one byte per character, type 6 big-endian UTF-16 units, which are copied
    // without examining surrogate pairs.
    QString text(const Object& found) const
    {
        const char* start = reinterpret_cast<const char*>(m_data + found.body);
        if (found.type == 0x5)
            return QString::fromLatin1(start, qsizetype(found.length));
        QString result(qsizetype(found.length), Qt::Uninitialized);
        for (qsizetype i = 0; i < qsizetype(found.length); ++i)
            result[i] = QChar(char16_t(bigEndian(m_data + found.body + i * 2, 2)));
        return result;
    }

    // The bits are copied, not converted: `info` 2 means a 4-byte float, and 3 an 8-byte double.
    double real(const Object& found) const
    {
        const quint64 raw = bigEndian(m_data + found.body, 1 << found.info);
        if (found.info == 2) {
            const auto bits = quint32(raw);
            float value;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
        double value;
        std::memcpy(&value, &raw, sizeof value);
        return value;
    }

    static QDateTime date(double seconds)
    {
        // Far beyond any calendar a program keeps; such a date reads as
        // invalid and is later refused as a value no file can store.
        constexpr double limit = 1e13;
        // The bound also keeps the conversion below in range: 1e13 seconds are 1e16 milliseconds,
        // well within 64 bits. Infinity and NaN have no rounded integer at all.
        if (!std::isfinite(seconds) || std::abs(seconds) > limit)
            return {};
        const qint64 ms = std::llround(seconds * 1000.0) + propertyListReferenceEpoch * 1000;
        return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc());
    }

    // An object referenced from many places is built once and shared: a
    // small file may reference one array millions of times.
    PlistValue value(quint64 index) const
    {
        if (const auto built = m_built.constFind(index); built != m_built.cend())
            return *built;
        PlistValue made = construct(index);
        // Plain values are rebuilt at each use; only containers can multiply the work.
        if (made.type() == PlistValue::Type::Array || made.type() == PlistValue::Type::Dictionary)
            m_built.insert(index, made);
        return made;
    }

    // Unwraps object() without a test and recurses without a depth count. Both hold because
    // check() has accepted this object and refused cycles and deep nesting.
    PlistValue construct(quint64 index) const
    {
        const Object found = *object(index);
        switch (found.type) {
        case 0x0:
            return PlistValue(found.info == 0x9);
        case 0x1: {
            // 16-byte integers keep their low 64 bits, as two's complement.
            const int size = 1 << found.info;
            // For 16 bytes the first 8 are skipped. Shorter integers are not sign-extended: a
            // single byte FF is 255, while eight of them are -1.
            const int used = std::min(size, 8);
            return PlistValue(qint64(bigEndian(m_data + found.body + (size - used), used)));
        }
        case 0x2:
            return PlistValue(real(found));
        case 0x3: {
            const quint64 raw = bigEndian(m_data + found.body, 8);
            double seconds;
            std::memcpy(&seconds, &raw, sizeof seconds);
            return PlistValue(date(seconds));
        }
        case 0x4:
            return PlistValue(
                QByteArray(reinterpret_cast<const char*>(m_data + found.body), qsizetype(found.length)));
        case 0x5:
        case 0x6:
            return PlistValue(text(found));
        case 0x8: {
            const int size = found.info + 1;
            const int used = std::min(size, 8);
            const auto uid = qint64(bigEndian(m_data + found.body + (size - used), used));
            // Keyed archives: shown the way other tools show them.
            return PlistValue(PlistDictionary { { QStringLiteral("CF$UID"), PlistValue(uid) } });
        }
        case 0xA: {
            PlistArray items;
            items.reserve(qsizetype(found.length));
            for (quint64 slot = 0; slot < found.length; ++slot)
                items.append(value(reference(found, slot)));
            return PlistValue(items);
        }
        case 0xD: {
            PlistDictionary entries;
            // All keys come first, then all values in the same order: with 3 pairs, the key in
            // slot 1 belongs to the value in slot 4.
            for (quint64 slot = 0; slot < found.length; ++slot) {
                const Object key = *object(reference(found, slot));
                entries.insert(text(key), value(reference(found, found.length + slot)));
            }
            return PlistValue(entries);
        }
        // check() has refused the other types already.
        default:
            return {};
        }
    }

    // Borrowed from the caller's byte array, not owned.
    const uchar* m_data;
    qsizetype m_end; // where the trailer starts
    int m_offsetSize = 0;
    int m_referenceSize = 0;
    qsizetype m_table = 0;
    quint64 m_count = 0;
    quint64 m_top = 0;
    QHash<quint64, Info> m_infos;
    // Mutable because value() is const and fills it while building.
    mutable QHash<quint64, PlistValue> m_built;
    qint64 m_visited = 0;
};

} // namespace

// Accepts more than the reader does: a list of another version is recognised here, then refused by
// readBinaryPropertyList() with a message about its version.
bool isBinaryPropertyList(const QByteArray& bytes)
{
    return bytes.startsWith("bplist");
}

Result<PlistValue> readBinaryPropertyList(const QByteArray& bytes)
{
    if (!bytes.startsWith("bplist00"))
        return damaged("unknown binary version");
    // The smallest list has 8 + 1 + 32 = 41 bytes. This must precede Reader, which reads the
    // trailer at a fixed distance from the end.
    if (bytes.size() < headerSize + 1 + trailerSize)
        return damaged("too short");
    Reader reader(bytes);
    if (auto trailer = reader.readTrailer(); !trailer)
        return fail(trailer.error());
    if (auto checked = reader.check(); !checked)
        return fail(checked.error());
    return reader.build();
}

// Judges nesting only, not whether tags match; a surplus end tag leaves the depth at 0.
Status checkXmlPropertyListNesting(const QByteArray& bytes)
{
    // Counts open elements; declarations, comments and processing
    // instructions do not nest. The plist element itself adds one level.
    int depth = 0;
    const char* data = bytes.constData();
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (data[i] != '<' || i + 1 >= size)
            continue;
        const char next = data[i + 1];
        if (next == '/') {
            depth = std::max(0, depth - 1);
            continue;
        }
        if (next == '?' || next == '!')
            continue;
        const void* close = std::memchr(data + i, '>', size_t(size - i));
        // An unclosed tag ends the count without an error, since nothing after it can open an
        // element.
        if (!close)
            break;
        const qsizetype end = static_cast<const char*>(close) - data;
        // A self-closing tag such as "<array/>" stops at the first test and does not add to the
        // depth.
        if (data[end - 1] != '/' && ++depth > PropertyListLimits::maximumDepth + 2)
            return damaged("nested too deeply");
        // Resumes after the tag, so its attributes are not scanned.
        i = end;
    }
    return {};
}

} // namespace morvick
