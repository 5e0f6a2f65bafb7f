#pragma once

#include "foundation/Observable.h"
#include "foundation/Scheduler.h"
#include "foundation/SerialWorker.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>

namespace morvick {

class Accessibility;
class DesktopActivityGate;
class Screens;
class WindowCapture;
class WindowList;
class WindowServer;
class Workspace;
struct DockApplication;

// One window as the preview card shows it.
struct WindowPreview {
    quint32 id = 0;    // the window server's number
    QString title;     // empty when the window has none
    QRectF frame;      // window-server coordinates (top-left origin)
    bool minimized = false;
    QImage image;      // the thumbnail; null until captured
    // The same picture, not merely equal pixels: a new capture is a change.
    bool operator==(const WindowPreview& other) const
    {
        return id == other.id && title == other.title && frame == other.frame && minimized == other.minimized
               && image.cacheKey() == other.image.cacheKey() && image.isNull() == other.image.isNull();
    }
};

// Lists the windows of one dock application for its preview card (on-screen
// ones front to back, then minimised ones) and captures their thumbnails one
// at a time, keeping recent ones for a while. Main thread; captures run on a
// worker when the platform allows.
class WindowPreviewService final : public Observable {
    Q_OBJECT
public:
    static constexpr double thumbnailWidth = 176;
    static constexpr double thumbnailHeight = 110;
    static constexpr int windowLimit = 8;
    static constexpr double minimumWidth = 80;
    static constexpr double minimumHeight = 60;
    static constexpr double thumbnailLifetime = 15;
    static constexpr double contentLifetime = 2;
    static constexpr double passDelay = 0.15;
    static constexpr int cacheLimit = 16;
    static constexpr double releaseDelay = 10;
    static constexpr double scanBudget = 0.04;
    static constexpr double scanTimeout = 0.08;
    static constexpr double fallbackScale = 2;

    struct Dependencies {
        const Workspace& workspace;
        const WindowList& windowList;
        const WindowServer& windowServer;
        const DesktopActivityGate& gate;
        // Without these: no minimised windows, no thumbnails, no timing.
        Accessibility* accessibility = nullptr;
        const WindowCapture* capture = nullptr;
        Scheduler* scheduler = nullptr;
        const Screens* screens = nullptr;
    };

    explicit WindowPreviewService(Dependencies dependencies, QObject* parent = nullptr);
    ~WindowPreviewService() override;

    // Previews show only once screen capture is granted; never asks.
    bool accessGranted() const;
    // Lists the application's windows afresh (cached thumbnails younger than
    // 15 s come along); true when there is at least one.
    bool refresh(const DockApplication& application);
    // The card opened: captures the thumbnails still missing.
    void load(const DockApplication& application);
    // The card closed: stops capturing and forgets the list; the caches go
    // 10 s later.
    void end();

    const QList<WindowPreview>& previews() const { return m_previews; }
    bool loading() const { return m_loading; }
    // The application the list belongs to (its tile identifier).
    const std::optional<QString>& applicationID() const { return m_applicationID; }
    int cachedCount() const { return int(m_cache.size()); }

    // A window's thumbnail size: within 176 × 110 and never larger than the window.
    static QSizeF thumbnailSize(QSizeF window);
    static std::optional<double> maxOfDoubles(const QList<double>& values);

private:
    struct Cached {
        QImage image;
        double capturedAt = 0;
    };
    struct Pass {
        quint64 generation = 0;
        QList<WindowPreview> pending;
        QSet<quint32> shareable;
        double scale = fallbackScale;
    };

    QSet<int> processIdentifiers(const DockApplication& application) const;
    QList<WindowPreview> onScreenWindows(const QSet<int>& pids) const;
    QList<WindowPreview> minimizedWindows(int limit, const QSet<int>& pids, const QSet<quint32>& onScreen) const;
    void startPass(QList<WindowPreview> pending);
    void captureNext(std::shared_ptr<Pass> pass);
    void apply(const std::shared_ptr<Pass>& pass, quint32 id, const QImage& image);
    void cacheImage(quint32 id, const QImage& image);
    bool current(const std::shared_ptr<Pass>& pass) const;
    double now() const;
    double backingScale() const;
    void setPreviews(QList<WindowPreview> previews);

    Dependencies m_deps;
    QList<WindowPreview> m_previews;
    bool m_loading = false;
    std::optional<QString> m_applicationID;
    QHash<quint32, Cached> m_cache;
    ScopedTask m_task;
    ScopedTask m_release;
    quint64 m_generation = 0;
    std::shared_ptr<Pass> m_pass;
    struct Content {
        QSet<quint32> windows;
        double readAt = 0;
    };
    std::optional<Content> m_content;
    std::unique_ptr<SerialWorker> m_worker;
};

} // namespace morvick
