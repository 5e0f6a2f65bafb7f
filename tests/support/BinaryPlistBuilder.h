/*
 * Builds a whole binary property list in memory. The encoding helpers turn values into bytes,
 * add() stores those bytes and returns the index that containers refer to, and build() joins
 * header, objects, offset table and 32-byte trailer. Containers are encoded with this builder's
 * reference size, which build() also writes into the trailer, so encode them with the builder that
 * will hold them. Indexes and counts go out unchecked. nestedArrays() makes a complete file by
 * itself and uses no builder.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstring>
#include <optional>

namespace morvick::test {

// Writes binary property lists object by object, so a fixture can hold what
// no writer would make: cycles, deep nesting, bad references, odd keys.
class BinaryPlistBuilder {
public:
    explicit BinaryPlistBuilder(int referenceSize = 1)
        : m_referenceSize(referenceSize)
    {
    }

    quint64 add(const QByteArray& object)
    {
        m_objects.append(object);
        return quint64(m_objects.size() - 1);
    }
    // Replaces an object added before, e.g. to make a container point forward.
    void replace(quint64 index, const QByteArray& object) { m_objects[qsizetype(index)] = object; }

    static QByteArray boolean(bool value) { return QByteArray(1, value ? '\x09' : '\x08'); }
    // Eight bytes whatever the value, negative ones in two's complement: -1 becomes eight 0xFF
    // bytes.
    static QByteArray integer(qint64 value) { return QByteArray(1, '\x13') + bigEndian(quint64(value), 8); }
    static QByteArray real(double value)
    {
        // The bits are copied into an integer so that bigEndian() can order them by shifts,
        // whatever the host's byte order.
        quint64 bits;
        std::memcpy(&bits, &value, sizeof bits);
        return QByteArray(1, '\x23') + bigEndian(bits, 8);
    }
    static QByteArray date(double secondsSince2001)
    {
        quint64 bits;
        std::memcpy(&bits, &secondsSince2001, sizeof bits);
        return QByteArray(1, '\x33') + bigEndian(bits, 8);
    }
    static QByteArray ascii(const QByteArray& text) { return marker(0x5, quint64(text.size())) + text; }
    static QByteArray utf16(const QString& text)
    {
        // The length counts UTF-16 units, not characters: one emoji outside the basic plane counts
        // as two.
        QByteArray bytes = marker(0x6, quint64(text.size()));
        for (QChar c : text)
            bytes += bigEndian(c.unicode(), 2);
        return bytes;
    }
    QByteArray array(const QList<quint64>& items) const
    {
        QByteArray bytes = marker(0xA, quint64(items.size()));
        for (quint64 item : items)
            bytes += bigEndian(item, m_referenceSize);
        return bytes;
    }
    QByteArray dictionary(const QList<quint64>& keys, const QList<quint64>& values) const
    {
        // The count is that of the keys, and all keys come before all values. Lists of different
        // lengths are written as they are.
        QByteArray bytes = marker(0xD, quint64(keys.size()));
        for (quint64 key : keys)
            bytes += bigEndian(key, m_referenceSize);
        for (quint64 value : values)
            bytes += bigEndian(value, m_referenceSize);
        return bytes;
    }

    // A value set here replaces the computed one. The count and table position change only the
    // trailer, while offsetSize also sets the width of the table's entries.
    struct Trailer {
        std::optional<quint64> count;
        std::optional<quint64> offsetTable;
        std::optional<int> offsetSize;
    };
    QByteArray build(quint64 top = 0, Trailer trailer = {}) const
    {
        QByteArray bytes("bplist00");
        QList<quint64> offsets;
        offsets.reserve(m_objects.size());
        qsizetype total = 0;
        for (const QByteArray& object : m_objects)
            total += object.size();
        const int offsetSize = trailer.offsetSize.value_or(8);
        bytes.reserve(8 + total + m_objects.size() * offsetSize + 32);
        for (const QByteArray& object : m_objects) {
            // Taken before the object is appended, so it is where the object starts; the first is
            // 8, right after the header.
            offsets.append(quint64(bytes.size()));
            bytes += object;
        }
        const quint64 table = quint64(bytes.size());
        for (quint64 offset : offsets) {
            for (int i = offsetSize - 1; i >= 0; --i)
                bytes += char((offset >> (8 * i)) & 0xFF);
        }
        // Six zero bytes, two size bytes and three 8-byte numbers make the 32 bytes reserved
        // above.
        bytes += QByteArray(6, '\0');
        bytes += char(offsetSize);
        bytes += char(m_referenceSize);
        bytes += bigEndian(trailer.count.value_or(quint64(m_objects.size())), 8);
        bytes += bigEndian(top, 8);
        bytes += bigEndian(trailer.offsetTable.value_or(table), 8);
        return bytes;
    }

    // N arrays, each holding the next; the innermost is empty. Written in one go:
    // hundreds of thousands of objects are too many to add one by one.
    static QByteArray nestedArrays(int levels)
    {
        // References and offsets are four bytes wide, so each outer array takes five bytes and
        // object i starts at 8 + 5i. Three levels start at 8, 13 and 18, and the table at 19.
        // Needs at least one level, since the empty array is written in any case.
        QByteArray bytes("bplist00");
        bytes.reserve(8 + levels * 9 + 32);
        const auto put32 = [&bytes](quint64 value) {
            for (int shift = 24; shift >= 0; shift -= 8)
                bytes += char((value >> shift) & 0xFF);
        };
        for (int i = 0; i + 1 < levels; ++i) {
            bytes += '\xA1';
            put32(quint64(i + 1));
        }
        bytes += '\xA0';
        const quint64 table = quint64(bytes.size());
        for (int i = 0; i < levels; ++i)
            put32(8 + quint64(i) * 5);
        bytes += QByteArray(6, '\0') + '\x04' + '\x04' + bigEndian(quint64(levels), 8)
            + bigEndian(0, 8) + bigEndian(table, 8);
        return bytes;
    }

    // Fills from the last byte backwards and keeps only the low bytes: 300 in one byte becomes
    // 0x2C.
    static QByteArray bigEndian(quint64 value, int size)
    {
        QByteArray bytes(size, '\0');
        for (int i = size - 1; i >= 0; --i, value >>= 8)
            bytes[i] = char(value & 0xFF);
        return bytes;
    }

private:
    // Lengths below 15 fit in the low half of the byte: an array of 3 gives 0xA3. From 15 on that
    // half is 0xF and an integer object follows: 20 gives 0xAF, 0x13 and eight bytes ending in
    // 0x14.
    static QByteArray marker(uchar type, quint64 length)
    {
        if (length < 15)
            return QByteArray(1, char((type << 4) | length));
        return QByteArray(1, char((type << 4) | 0x0F)) + QByteArray(1, '\x13') + bigEndian(length, 8);
    }

    int m_referenceSize;
    QList<QByteArray> m_objects;
};

} // namespace morvick::test
