#pragma once

#include <QByteArray>
#include <QHashFunctions>
#include <QString>

class QUrl;

namespace morvick {

// The longest file name most file systems take, in bytes.
inline constexpr qsizetype maximumFileNameBytes = 255;

// A path as the bytes the file system holds. A Linux file name is bytes, not
// text: one that is not valid UTF-8 has no faithful QString (Qt turns the bad
// bytes into U+FFFD, which names another file), so paths that come from a URL
// and go back to the file system travel as this type and never as text.
class NativePath {
public:
    NativePath() = default;
    explicit NativePath(QByteArray bytes)
        : m_bytes(std::move(bytes))
    {
    }
    // Text as the file system stores it (UTF-8).
    static NativePath fromString(const QString& path);
    // The path of a local file URL with its percent escapes decoded to bytes,
    // so "file:///a%FF" names the byte 0xFF; empty for any other URL.
    static NativePath fromUrl(const QUrl& url);
    // A file URL that gives these bytes back through fromUrl().
    QUrl toUrl() const;
    // For showing and logging only: names that are not UTF-8 come out changed.
    QString toString() const;

    const QByteArray& bytes() const { return m_bytes; }
    const char* data() const { return m_bytes.constData(); }
    bool isEmpty() const { return m_bytes.isEmpty(); }
    bool isAbsolute() const { return m_bytes.startsWith('/'); }

    // The last component, trailing separators ignored; empty for "/".
    QByteArray fileName() const;
    // The folder holding the last component; "/" is its own parent.
    NativePath parent() const;
    NativePath child(const QByteArray& name) const;
    // Absolute (relative paths start at the working folder), with "." and ".."
    // folded and no doubled or trailing separators. Symbolic links stay as
    // they are.
    NativePath standardized() const;
    // True when `other` lies inside this folder, at any depth. Both are taken
    // as written: standardize or resolve them first.
    bool contains(const NativePath& other) const;

    bool operator==(const NativePath&) const = default;
    friend size_t qHash(const NativePath& path, size_t seed = 0) { return qHash(path.m_bytes, seed); }

private:
    QByteArray m_bytes;
};

// `name` cut to at most `maximumBytes` bytes without splitting a UTF-8
// sequence (bytes that are not UTF-8 are cut like single characters).
QByteArray truncatedFileName(const QByteArray& name, qsizetype maximumBytes);

} // namespace morvick
