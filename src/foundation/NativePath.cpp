/*
 * Converts paths between text, file URLs and raw bytes, and takes them apart and joins them byte
 * by byte. The work is lexical: nothing here looks at the disk, and standardized() asks the system
 * only for the working folder, and only for a relative path. The methods leave the object
 * unchanged and return new values.
 */
#include "foundation/NativePath.h"

#include <QFile>
#include <QList>
#include <QUrl>
#include <climits>
#include <unistd.h>

namespace morvick {

NativePath NativePath::fromString(const QString& path)
{
    return NativePath(QFile::encodeName(path));
}

NativePath NativePath::fromUrl(const QUrl& url)
{
    if (!url.isLocalFile())
        return {};
    // The fully encoded path keeps escapes of bytes that are no UTF-8, which
    // toLocalFile() would replace.
    QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    // A host other than localhost becomes the start of the path, so host "server" with path "/a"
    // gives "//server/a".
    const QString host = url.host();
    if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0)
        bytes.prepend("//" + host.toUtf8()); // as toLocalFile() names such a file
    return NativePath(std::move(bytes));
}

QUrl NativePath::toUrl() const
{
    QUrl url;
    url.setScheme(QStringLiteral("file"));
    // A slash stays a separator while a literal "%" becomes "%25" and byte 0xFF becomes "%FF", so
    // decoding gives the same bytes back.
    url.setPath(QString::fromLatin1(m_bytes.toPercentEncoding("/")), QUrl::TolerantMode);
    return url;
}

QString NativePath::toString() const
{
    return QFile::decodeName(m_bytes);
}

QByteArray NativePath::fileName() const
{
    qsizetype end = m_bytes.size();
    while (end > 0 && m_bytes[end - 1] == '/')
        --end;
    // For "/a/b//" end is 4 and start 3, which gives "b". With separators only, end is 0, the
    // search from -1 begins at the last byte, and start lands past the end, so the result is
    // empty.
    const qsizetype start = m_bytes.lastIndexOf('/', end - 1) + 1;
    return m_bytes.mid(start, end - start);
}

NativePath NativePath::parent() const
{
    qsizetype end = m_bytes.size();
    // Stopping at 1 keeps the separator of "/", so the search below still finds it.
    while (end > 1 && m_bytes[end - 1] == '/')
        --end;
    qsizetype slash = m_bytes.lastIndexOf('/', end - 1);
    if (slash < 0)
        return NativePath(QByteArrayLiteral("."));
    // Skips doubled separators: "/a//b/" finds the slash at 3, steps back to 2 and returns "/a".
    while (slash > 0 && m_bytes[slash - 1] == '/')
        --slash;
    if (slash == 0)
        return NativePath(QByteArrayLiteral("/"));
    return NativePath(m_bytes.left(slash));
}

NativePath NativePath::child(const QByteArray& name) const
{
    if (m_bytes.endsWith('/'))
        return NativePath(m_bytes + name);
    return NativePath(m_bytes + '/' + name);
}

namespace {

// Already absolute, with no empty, "." or ".." name and no trailing separator:
// most paths are, and need no copy.
bool isStandard(const QByteArray& path)
{
    if (!path.startsWith('/'))
        return false;
    if (path.size() == 1)
        return true;
    if (path.endsWith('/'))
        return false;
    const char* data = path.constData();
    const qsizetype size = path.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (data[i] != '/')
            continue;
        // The name after this separator.
        const qsizetype start = i + 1;
        qsizetype end = start;
        while (end < size && data[end] != '/')
            ++end;
        const qsizetype length = end - start;
        if (length == 0 || (length == 1 && data[start] == '.')
            || (length == 2 && data[start] == '.' && data[start + 1] == '.'))
            return false;
        // The loop's own increment then lands on the next separator, or past the end.
        i = end - 1;
    }
    return true;
}

} // namespace

NativePath NativePath::standardized() const
{
    // An empty path stays empty and does not turn into the working folder.
    if (m_bytes.isEmpty())
        return {};
    if (isStandard(m_bytes))
        return *this;
    QByteArray absolute = m_bytes;
    if (!isAbsolute()) {
        char buffer[PATH_MAX];
        if (::getcwd(buffer, sizeof buffer))
            absolute = QByteArray(buffer) + '/' + m_bytes;
    }
    QList<QByteArray> parts;
    for (const QByteArray& part : absolute.split('/')) {
        if (part.isEmpty() || part == ".")
            continue;
        // At the root there is nothing to remove, so "/../a" becomes "/a".
        if (part == "..") {
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    QByteArray result;
    for (const QByteArray& part : std::as_const(parts))
        result += '/' + part;
    return NativePath(result.isEmpty() ? QByteArrayLiteral("/") : result);
}

bool NativePath::contains(const NativePath& other) const
{
    // A path does not contain itself. The size test also keeps the index in the last line within
    // range.
    if (m_bytes.isEmpty() || other.m_bytes.size() <= m_bytes.size())
        return false;
    if (m_bytes == "/")
        return other.isAbsolute();
    // The separator check keeps "/a/b" from containing "/a/bc".
    return other.m_bytes.startsWith(m_bytes) && other.m_bytes[m_bytes.size()] == '/';
}

QByteArray truncatedFileName(const QByteArray& name, qsizetype maximumBytes)
{
    if (name.size() <= maximumBytes)
        return name;
    qsizetype cut = std::max<qsizetype>(0, maximumBytes);
    // A UTF-8 sequence has at most three continuation bytes; never walk back
    // further, so bytes that are no UTF-8 are cut where they stand.
    for (int back = 0; back < 3 && cut > 0 && (uchar(name[cut]) & 0xC0) == 0x80; ++back)
        --cut;
    // Still on a continuation byte after three steps means this is no UTF-8, so the cut returns to
    // the plain limit.
    if ((uchar(name[cut]) & 0xC0) == 0x80)
        cut = std::max<qsizetype>(0, maximumBytes);
    return name.left(cut);
}

} // namespace morvick
