#pragma once

#include "platform/Pasteboard.h"

#include <QHash>

namespace morvick {

// A clipboard in memory: tests and the simulated desktop's applications copy
// onto it as other programs would, by type.
class SimPasteboard final : public Pasteboard {
public:
    qint64 changeCount() const override { return m_changeCount; }
    std::optional<QStringList> types() const override;
    std::optional<QString> stringForType(const QString& type) const override;
    std::optional<QByteArray> dataForType(const QString& type) const override;
    QList<QUrl> fileURLs() const override { return m_files; }
    qint64 write(const PasteboardContents& contents) override;

    // Another program copies: the entries by type, in order, and any files.
    void copy(const QList<QPair<QString, QByteArray>>& entries, const QList<QUrl>& files = {});
    void copyText(const QString& text) { copy({{QString::fromLatin1(plainTextType), text.toUtf8()}}); }
    // The last contents this program wrote.
    const PasteboardContents& written() const { return m_written; }
    // Reading fails, as on a desktop where the owner does not answer.
    void setUnreadable(bool unreadable) { m_unreadable = unreadable; }

private:
    QList<QPair<QString, QByteArray>> m_entries;
    QList<QUrl> m_files;
    PasteboardContents m_written;
    qint64 m_changeCount = 0;
    bool m_unreadable = false;
};

} // namespace morvick
