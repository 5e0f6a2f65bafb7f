/*
 * Maps the shared pasteboard types onto the MIME formats of Qt's clipboard. Each read fetches the
 * current data anew through contents(), so two reads in a row may see different owners' data. The
 * change count has two sources, the clipboard's signal for other programs and write for our own,
 * and each change must go through just one of them.
 */
#include "platform/linux/QtClipboardPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace morvick {

namespace {

// The types other programs offer for rich text besides the one we name.
const QStringList& rtfAliases()
{
    // In order of preference: dataForType returns the first one on offer.
    static const QStringList aliases = {QStringLiteral("text/rtf"), QStringLiteral("application/rtf"),
                                        QStringLiteral("text/richtext")};
    return aliases;
}

} // namespace

QtClipboardPasteboard::QtClipboardPasteboard(QObject* parent)
    : QObject(parent), m_clipboard(QGuiApplication::clipboard())
{
    connect(m_clipboard, &QClipboard::changed, this, [this](QClipboard::Mode mode) {
        // Our own writes are counted when made.
        if (mode == QClipboard::Clipboard && !m_clipboard->ownsClipboard())
            ++m_changeCount;
    });
}

const QMimeData* QtClipboardPasteboard::contents() const { return m_clipboard->mimeData(QClipboard::Clipboard); }

std::optional<QStringList> QtClipboardPasteboard::types() const
{
    const QMimeData* data = contents();
    // No data at all gives nullopt, which callers can tell from a clipboard that offers an empty
    // list.
    if (!data)
        return std::nullopt;
    QStringList types = data->formats();
    // A password manager's hint stands for the shared marker of concealed
    // contents.
    if (types.contains(QLatin1String(passwordManagerHintType))
        && data->data(QLatin1String(passwordManagerHintType)).trimmed() == "secret")
        types.append(QLatin1String(concealedType));
    // QMimeData counts URLs as text, so a copied file list gains the plain type as well.
    if (data->hasText() && !types.contains(QLatin1String(plainTextType)))
        types.append(QLatin1String(plainTextType));
    // The list is checked again for each alias, so two aliases on offer still add the type once.
    for (const QString& alias : rtfAliases())
        if (types.contains(alias) && !types.contains(QLatin1String(rtfType)))
            types.append(QLatin1String(rtfType));
    return types;
}

std::optional<QString> QtClipboardPasteboard::stringForType(const QString& type) const
{
    const QMimeData* data = contents();
    if (!data)
        return std::nullopt;
    // Left to QMimeData, which also turns URLs into text; other types are decoded as UTF-8 from
    // their raw bytes.
    if (type == QLatin1String(plainTextType))
        return data->hasText() ? std::optional(data->text()) : std::nullopt;
    if (auto bytes = dataForType(type))
        return QString::fromUtf8(*bytes);
    return std::nullopt;
}

std::optional<QByteArray> QtClipboardPasteboard::dataForType(const QString& type) const
{
    const QMimeData* data = contents();
    if (!data)
        return std::nullopt;
    // With only application/rtf on offer, a request for RTF misses text/rtf and returns the second
    // candidate. A marker that types() merely derived has no format here and gives nullopt.
    const QStringList candidates = type == QLatin1String(rtfType) ? rtfAliases() : QStringList{type};
    for (const QString& candidate : candidates)
        if (data->hasFormat(candidate))
            return data->data(candidate);
    return std::nullopt;
}

QList<QUrl> QtClipboardPasteboard::fileURLs() const
{
    const QMimeData* data = contents();
    if (!data || !data->hasUrls())
        return {};
    QList<QUrl> files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            files.append(url);
    }
    return files;
}

qint64 QtClipboardPasteboard::write(const PasteboardContents& written)
{
    auto* data = new QMimeData;
    if (!written.fileURLs.isEmpty())
        data->setUrls(written.fileURLs);
    if (written.png)
        data->setData(QLatin1String(pngType), *written.png);
    if (written.text)
        data->setText(*written.text);
    if (written.rtf)
        data->setData(QLatin1String(rtfType), *written.rtf);
    if (written.html)
        data->setData(QLatin1String(htmlType), *written.html);
    // The clipboard takes ownership of data, so it must not be deleted or changed afterwards.
    m_clipboard->setMimeData(data, QClipboard::Clipboard);
    // The changed handler skips contents we own, so the count has to move here; the returned value
    // lets a caller recognise its own write.
    return ++m_changeCount;
}

} // namespace morvick
