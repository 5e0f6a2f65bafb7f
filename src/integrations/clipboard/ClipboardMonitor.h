#pragma once

#include "foundation/Scheduler.h"
#include "integrations/clipboard/ClipboardItem.h"

#include <QObject>
#include <functional>
#include <optional>

namespace morvick {

class Pasteboard;

// Notices copies made anywhere on the desktop and reports each at most once,
// as one change: files, else text with a formatted form, else an image (as
// PNG bytes in memory), else plain text. It polls the clipboard's change
// count and reads the contents only when the count moved. Contents marked
// concealed, transient or auto-generated are never reported. Main thread.
class ClipboardMonitor final : public QObject {
    Q_OBJECT
public:
    // Largest image data read from the clipboard, and largest PNG made.
    static constexpr qint64 largestImageBytes = 8'000'000;
    // Largest image, in pixels, that is decoded.
    static constexpr qint64 largestImageArea = 16'000'000;
    static constexpr const char* continuityName = "Apple Continuity";

    ClipboardMonitor(Pasteboard& pasteboard, Scheduler& scheduler, QObject* parent = nullptr);

    // (Re)starts polling every `interval` seconds. `shouldCapture` false only
    // keeps the remembered count current.
    void start(double interval, std::function<bool()> shouldCapture, std::function<void(ClipboardChange)> onChange);
    void stop();
    bool isPolling() const { return m_timer.isActive(); }

    qint64 changeCount() const { return m_changeCount; }
    // The owner's own write is not recorded: it sets the count it left.
    void setChangeCount(qint64 count) { m_changeCount = count; }

    // One tick, as the timer runs it.
    void tick();
    // Reads the contents as they are now; none when nothing is to be recorded.
    std::optional<ClipboardChange> read() const;

    static QStringList skippedTypes();
    static bool looksLikeSingleURL(const QString& text);

private:
    std::optional<ClipboardRichTextMetadata> richTextForms() const;
    std::optional<ClipboardChange::Image> imageContents() const;

    Pasteboard& m_pasteboard;
    Scheduler& m_scheduler;
    qint64 m_changeCount;
    ScopedTask m_timer;
    std::function<bool()> m_shouldCapture;
    std::function<void(ClipboardChange)> m_onChange;
};

} // namespace morvick
