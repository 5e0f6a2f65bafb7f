/*
 * Keeps a clipboard as an ordered list of type and byte pairs, with file URLs in a list beside it.
 * Reads scan the pairs from the front, so the first entry of a type is the one found. Copies by
 * other programs and writes by this one both end in copy(), which replaces the whole content and
 * raises the change count.
 */
#include "platform/sim/SimPasteboard.h"

namespace morvick {

std::optional<QStringList> SimPasteboard::types() const
{
    // Nothing at all is answered here, unlike the empty list that a readable but empty clipboard
    // gives.
    if (m_unreadable)
        return std::nullopt;
    QStringList types;
    for (const auto& entry : m_entries)
        types.append(entry.first);
    if (!m_files.isEmpty())
        types.append(QStringLiteral("text/uri-list"));
    return types;
}

std::optional<QString> SimPasteboard::stringForType(const QString& type) const
{
    if (auto data = dataForType(type))
        return QString::fromUtf8(*data);
    return std::nullopt;
}

std::optional<QByteArray> SimPasteboard::dataForType(const QString& type) const
{
    if (m_unreadable)
        return std::nullopt;
    for (const auto& entry : m_entries)
        if (entry.first == type)
            return entry.second;
    return std::nullopt;
}

void SimPasteboard::copy(const QList<QPair<QString, QByteArray>>& entries, const QList<QUrl>& files)
{
    m_entries = entries;
    m_files = files;
    ++m_changeCount;
}

qint64 SimPasteboard::write(const PasteboardContents& contents)
{
    m_written = contents;
    QList<QPair<QString, QByteArray>> entries;
    if (contents.png)
        entries.append({QString::fromLatin1(pngType), *contents.png});
    if (contents.text)
        entries.append({QString::fromLatin1(plainTextType), contents.text->toUtf8()});
    if (contents.rtf)
        entries.append({QString::fromLatin1(rtfType), *contents.rtf});
    if (contents.rtfd)
        entries.append({QString::fromLatin1(rtfdType), *contents.rtfd});
    if (contents.html)
        entries.append({QString::fromLatin1(htmlType), *contents.html});
    // Contents with no field set still clear the clipboard and raise the count.
    copy(entries, contents.fileURLs);
    return m_changeCount;
}

} // namespace morvick
