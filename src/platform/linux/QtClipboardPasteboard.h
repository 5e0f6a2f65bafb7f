#pragma once

#include "platform/Pasteboard.h"

#include <QObject>

class QClipboard;
class QMimeData;

namespace morvick {

// The X11 CLIPBOARD selection through Qt's clipboard. The count moves when
// another program takes the selection, and when this one writes; Qt's own
// announcement of our writes is not counted twice.
class QtClipboardPasteboard final : public QObject, public Pasteboard {
    Q_OBJECT
public:
    explicit QtClipboardPasteboard(QObject* parent = nullptr);

    qint64 changeCount() const override { return m_changeCount; }
    std::optional<QStringList> types() const override;
    std::optional<QString> stringForType(const QString& type) const override;
    std::optional<QByteArray> dataForType(const QString& type) const override;
    QList<QUrl> fileURLs() const override;
    qint64 write(const PasteboardContents& contents) override;

private:
    const QMimeData* contents() const;

    QClipboard* m_clipboard;
    qint64 m_changeCount = 0;
};

} // namespace morvick
