/*
 * Unpacks a gzip-compressed tar in one forward pass, with no seeking back. extractUpdateArchive
 * takes each 512-byte header from a GzipStream, checks it, and then has to consume the member's
 * data and padding exactly, because the next header is expected right where the stream stands.
 * Names, sizes and types are judged before anything is created for that member. A failure returns
 * at once and leaves earlier files in the target folder, so clearing it is up to the caller.
 */
#include "updates/engine/UpdateArchive.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace morvick {

namespace {

// Same text as MorvickUpdater::errorDomain, but a separate literal: changing one leaves the other
// behind.
constexpr const char* archiveDomain = "MorvickUpdates";

Error archiveError(int code, const QString& message) { return Error{QString::fromLatin1(archiveDomain), code, message}; }

Error damagedArchive()
{
    return archiveError(10, QCoreApplication::translate("MorvickUpdater", "The update archive is damaged."));
}

// The decompressed bytes of a gzip file, read in order.
class GzipStream {
public:
    explicit GzipStream(const QString& path) : m_file(path) {}
    ~GzipStream()
    {
        // inflateEnd may only follow a successful inflateInit2, which m_ready records; a stream
        // that never opened has nothing to release.
        if (m_ready)
            inflateEnd(&m_zlib);
    }

    // Must succeed before the first read. inflateInit2 looks at the allocator and input fields, so
    // the struct is zeroed first; adding 16 to MAX_WBITS makes zlib accept a gzip wrapper only.
    bool open()
    {
        if (!m_file.open(QIODevice::ReadOnly))
            return false;
        m_zlib = z_stream{};
        m_ready = inflateInit2(&m_zlib, 16 + MAX_WBITS) == Z_OK;
        return m_ready;
    }

    // Measured in compressed bytes taken from the file, up to 64 KiB ahead of what has been
    // inflated, so it can reach 1.0 before the last member is written. An empty file counts as
    // fully read, which avoids dividing by zero.
    double fractionRead() const { return m_file.size() > 0 ? double(m_file.pos()) / double(m_file.size()) : 1.0; }

    // Exactly `size` bytes, or false at the end of the data or on damage.
    bool read(char* out, qint64 size)
    {
        // Set once for the whole call: inflate advances next_out itself, so each later chunk only
        // needs a new avail_out.
        m_zlib.next_out = reinterpret_cast<Bytef*>(out);
        while (size > 0) {
            const uInt chunk = uInt(std::min<qint64>(size, 1 << 20));
            m_zlib.avail_out = chunk;
            while (m_zlib.avail_out > 0) {
                // Input left over from an earlier call is used up first; the file is read again
                // only when none remains. Running out of file here means the request cannot be
                // filled, so the caller gets false even if part of `out` was written.
                if (m_zlib.avail_in == 0) {
                    const qint64 got = m_file.read(m_input.data(), qint64(m_input.size()));
                    if (got <= 0)
                        return false;
                    m_zlib.next_in = reinterpret_cast<Bytef*>(m_input.data());
                    m_zlib.avail_in = uInt(got);
                }
                const int status = inflate(&m_zlib, Z_NO_FLUSH);
                if (status == Z_STREAM_END) {
                    // Another gzip member may follow.
                    if (inflateReset(&m_zlib) != Z_OK)
                        return false;
                    continue;
                }
                if (status != Z_OK && status != Z_BUF_ERROR)
                    return false;
                // Z_BUF_ERROR only says that no progress was made. With no input left the loop
                // refills and tries again; with input still waiting, another try would change
                // nothing and the loop would never end.
                if (status == Z_BUF_ERROR && m_zlib.avail_in > 0)
                    return false;
            }
            size -= chunk;
        }
        return true;
    }

    // The bytes still have to be inflated to be passed over, since a gzip stream cannot be seeked.
    bool skip(qint64 size)
    {
        std::array<char, 8192> sink{};
        while (size > 0) {
            const qint64 step = std::min<qint64>(size, qint64(sink.size()));
            if (!read(sink.data(), step))
                return false;
            size -= step;
        }
        return true;
    }

private:
    QFile m_file;
    z_stream m_zlib{};
    bool m_ready = false;
    std::array<char, 65536> m_input{};
};

// Reads an octal header field, padded with spaces or NULs on either side. "0000644" and a NUL
// gives 6*64 + 4*8 + 4 = 420; a blank field gives 0, and any other character after the digits
// gives none.
std::optional<qint64> tarNumber(const char* field, int width)
{
    if (static_cast<unsigned char>(field[0]) & 0x80)
        return std::nullopt; // base-256 sizes are beyond any update
    qint64 value = 0;
    int i = 0;
    while (i < width && (field[i] == ' ' || field[i] == '\0'))
        ++i;
    for (; i < width && field[i] >= '0' && field[i] <= '7'; ++i) {
        value = value * 8 + (field[i] - '0');
        if (value > (qint64(1) << 40))
            return std::nullopt;
    }
    for (; i < width; ++i) {
        if (field[i] != ' ' && field[i] != '\0')
            return std::nullopt;
    }
    return value;
}

// A name that fills its field has no closing NUL, so the width bounds the scan as well.
QString tarString(const char* field, int width)
{
    int length = 0;
    while (length < width && field[length] != '\0')
        ++length;
    return QString::fromUtf8(field, length);
}

// The sum covers all 512 header bytes as unsigned values, with the eight checksum bytes themselves
// counted as spaces, as they were when the sum was made.
bool tarChecksumMatches(const std::array<char, 512>& header)
{
    const auto stored = tarNumber(header.data() + 148, 8);
    if (!stored)
        return false;
    qint64 sum = 0;
    for (int i = 0; i < 512; ++i)
        sum += (i >= 148 && i < 156) ? ' ' : static_cast<unsigned char>(header[size_t(i)]);
    return sum == *stored;
}

// The "path" record of a pax extended header, if any.
std::optional<QString> paxPath(const QByteArray& records)
{
    // Each record is "length key=value" and a newline, where the length counts the whole record,
    // its own digits included. In "16 path=app/new" plus newline, the space is at 2, so the text
    // is 16 - 2 - 2 = 12 characters from offset 3, and the next record starts at 16. A later path
    // replaces an earlier one; a malformed record ends the scan and keeps what was found.
    qsizetype at = 0;
    std::optional<QString> path;
    while (at < records.size()) {
        const qsizetype space = records.indexOf(' ', at);
        if (space < 0)
            break;
        bool ok = false;
        const qsizetype length = records.mid(at, space - at).toLongLong(&ok);
        if (!ok || length <= space - at || at + length > records.size())
            break;
        const QByteArray record = records.mid(space + 1, length - (space - at) - 2);
        if (record.startsWith("path="))
            path = QString::fromUtf8(record.mid(5));
        at += length;
    }
    return path;
}

Status writeArchiveFile(GzipStream& stream, const QString& path, qint64 size, bool executable)
{
    // O_EXCL refuses a path that already exists, so a second member of the same name cannot
    // overwrite the first. The mode given here is narrowed by the umask; the fchmod at the end
    // sets the exact bits.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          executable ? 0755 : 0644);
    if (fd < 0)
        return fail(archiveError(12, QCoreApplication::translate("MorvickUpdater",
                                                                  "The update archive names a file twice.")));
    std::array<char, 65536> buffer{};
    qint64 left = size;
    while (left > 0) {
        const qint64 step = std::min<qint64>(left, qint64(buffer.size()));
        if (!stream.read(buffer.data(), step)) {
            ::close(fd);
            return fail(damagedArchive());
        }
        // write may take fewer bytes than offered or be interrupted by a signal, so it is repeated
        // from where it stopped until the whole step is out.
        for (qint64 written = 0; written < step;) {
            const ssize_t n = ::write(fd, buffer.data() + written, size_t(step - written));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ::close(fd);
                return fail(archiveError(14, QCoreApplication::translate("MorvickUpdater",
                                                                          "The update could not be unpacked.")));
            }
            written += n;
        }
        left -= step;
    }
    ::fchmod(fd, executable ? 0755 : 0644);
    ::close(fd);
    return {};
}

} // namespace

std::optional<QString> safeArchiveMemberPath(const QString& name)
{
    // A NUL would cut the path short once it reaches the system as a C string, so the name checked
    // would not be the name opened.
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QChar(0)))
        return std::nullopt;
    QStringList kept;
    for (const QString& part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        // Compares whole parts, so "a..b" is an ordinary name. A ".." is refused outright, not
        // resolved, even where the result would stay inside.
        if (part == QLatin1String(".."))
            return std::nullopt;
        kept.append(part);
    }
    if (kept.isEmpty())
        return std::nullopt;
    return kept.join(QLatin1Char('/'));
}

Status extractUpdateArchive(const QString& archive, const QString& target, const UpdateArchiveLimits& limits,
                            const std::function<void(double)>& progress)
{
    GzipStream stream(archive);
    if (!stream.open())
        return fail(damagedArchive());
    const Error tooLarge =
        archiveError(13, QCoreApplication::translate("MorvickUpdater", "The update archive is larger than allowed."));
    const Error unsafe = archiveError(
        11, QCoreApplication::translate("MorvickUpdater", "The update archive holds a path outside its folder."));
    const Error special = archiveError(
        12, QCoreApplication::translate("MorvickUpdater", "The update archive holds a link or a special file."));

    qint64 total = 0;
    int entries = 0;
    std::optional<QString> longName;
    std::array<char, 512> header{};
    int emptyBlocks = 0;
    while (true) {
        // Data that ends straight after a single empty block is accepted as complete; an end
        // anywhere else means a cut-off archive.
        if (!stream.read(header.data(), 512))
            return emptyBlocks > 0 ? Status{} : fail(damagedArchive());
        if (std::all_of(header.begin(), header.end(), [](char c) { return c == 0; })) {
            if (++emptyBlocks == 2)
                return {};
            continue;
        }
        // Only two empty blocks in a row end the archive, so a real header starts the count again.
        emptyBlocks = 0;
        if (!tarChecksumMatches(header))
            return fail(damagedArchive());
        // Counted before the type is looked at: a file preceded by its own extended name header
        // uses up two entries.
        if (++entries > limits.maxEntries)
            return fail(tooLarge);
        const auto size = tarNumber(header.data() + 124, 12);
        if (!size)
            return fail(damagedArchive());
        // Member data fills whole 512-byte blocks: 1000 bytes take up 1024, 512 stay 512, and 0
        // stays 0.
        const qint64 padded = (*size + 511) / 512 * 512;
        const char type = header[156];

        if (type == 'x' || type == 'L') {
            // Extended names: bounded, and applied to the next member.
            if (*size > 65536)
                return fail(tooLarge);
            QByteArray data(padded, Qt::Uninitialized);
            if (!stream.read(data.data(), padded))
                return fail(damagedArchive());
            data.truncate(*size);
            longName = type == 'x' ? paxPath(data) : std::optional(QString::fromUtf8(data.left(data.indexOf('\0') < 0 ? data.size() : data.indexOf('\0'))));
            continue;
        }
        if (type == 'g') {
            if (!stream.skip(padded))
                return fail(damagedArchive());
            continue;
        }

        QString name = tarString(header.data(), 100);
        if (std::memcmp(header.data() + 257, "ustar", 5) == 0) {
            const QString prefix = tarString(header.data() + 345, 155);
            if (!prefix.isEmpty())
                name = prefix + QLatin1Char('/') + name;
        }
        // An extended name replaces the header's name and prefix entirely. The exchange clears it,
        // so it cannot carry over to the member after this one.
        if (longName)
            name = *std::exchange(longName, std::nullopt);
        const bool folder = type == '5';
        const bool file = type == '0' || type == '\0' || type == '7';
        if (!folder && !file)
            return fail(special);
        // Runs on the final name, after the prefix and any extended name are applied; checking
        // earlier would let those through unexamined.
        const std::optional<QString> relative = safeArchiveMemberPath(name);
        if (!relative)
            return fail(unsafe);
        const QString path = target + QLatin1Char('/') + *relative;

        // Parents are made here, never taken from the archive's links (there are none).
        if (!QDir().mkpath(folder ? path : QFileInfo(path).absolutePath()))
            return fail(archiveError(14, QCoreApplication::translate("MorvickUpdater", "The update could not be unpacked.")));
        if (folder) {
            if (!stream.skip(padded))
                return fail(damagedArchive());
            continue;
        }
        // The declared size is added and tested before the file is created, so the limit stops a
        // member before any of its bytes reach the disk.
        total += *size;
        if (total > limits.maxTotalBytes)
            return fail(tooLarge);
        // Of the stored mode only the owner's execute bit matters; an unreadable field counts as
        // not executable.
        const auto mode = tarNumber(header.data() + 100, 8).value_or(0644);
        if (Status written = writeArchiveFile(stream, path, *size, (mode & 0100) != 0); !written)
            return written;
        // Moves past the padding to the next header: 24 bytes for a file of 1000.
        if (!stream.skip(padded - *size))
            return fail(damagedArchive());
        if (progress)
            progress(stream.fractionRead());
    }
}

} // namespace morvick
