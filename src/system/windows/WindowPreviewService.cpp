/*
 * Builds the window list of one application and fills in its thumbnails on a delayed, cancellable
 * pass. A refresh matches running processes, lists their on-screen and then minimised windows, and
 * attaches cached images that are still young enough. A load gathers the previews without an image
 * into a pass, which waits briefly, checks which windows are still on screen and captures them one
 * after another. Refreshing or ending raises a generation counter and drops the pass, so results
 * that arrive late are discarded. The image cache and the on-screen snapshot outlive the list
 * until a delayed release.
 */
#include "system/windows/WindowPreviewService.h"

#include "foundation/Clock.h"
#include "model/DockApplication.h"
#include "platform/Accessibility.h"
#include "platform/Files.h"
#include "platform/Screens.h"
#include "platform/WindowCapture.h"
#include "platform/WindowList.h"
#include "platform/WindowServer.h"
#include "platform/Workspace.h"
#include "system/session/DesktopActivityGate.h"

#include <QPointer>
#include <cmath>

namespace morvick {

WindowPreviewService::WindowPreviewService(Dependencies dependencies, QObject* parent)
    : Observable(parent)
    , m_deps(dependencies)
    , m_worker(std::make_unique<SerialWorker>(QStringLiteral("Morvick.window-previews")))
{
}

WindowPreviewService::~WindowPreviewService() = default;

bool WindowPreviewService::accessGranted() const { return m_deps.windowServer.preflightScreenCaptureAccess(); }

// Scales by the tightest of three ratios, the last being 1 so that small windows are not enlarged.
// An 800 × 800 window gives min(110/800, 176/800, 1) = 0.1375 and so 110 × 110; a 100 × 60 one
// keeps its size.
QSizeF WindowPreviewService::thumbnailSize(QSizeF window)
{
    const double w = window.width();
    const double h = window.height();
    // Written as a negation so that NaN sides, like zero or negative ones, take the full thumbnail
    // box and never reach the divisions.
    if (!(w > 0 && h > 0))
        return {thumbnailWidth, thumbnailHeight};
    const double s = std::min({thumbnailHeight / h, thumbnailWidth / w, 1.0});
    return {std::round(w * s), std::round(h * s)};
}

std::optional<double> WindowPreviewService::maxOfDoubles(const QList<double>& values)
{
    std::optional<double> best;
    for (const double value : values) {
        if (!best || value > *best)
            best = value;
    }
    return best;
}

// Without a scheduler time stands at 0, so the scan deadline, which is 0.04 then, does not pass.
double WindowPreviewService::now() const
{
    return m_deps.scheduler ? m_deps.scheduler->clock().continuousSeconds() : 0;
}

// Takes the highest scale among the screens, since a preview is not tied to one of them: screens
// at 1 and 2 give 2. No screens at all gives the fallback.
double WindowPreviewService::backingScale() const
{
    QList<double> scales;
    if (m_deps.screens) {
        for (const ScreenInfo& screen : m_deps.screens->screens())
            scales << screen.backingScaleFactor;
    }
    return maxOfDoubles(scales).value_or(fallbackScale);
}

void WindowPreviewService::setPreviews(QList<WindowPreview> previews) { set(m_previews, std::move(previews)); }

// A process belongs to the application when either its bundle identifier or its resolved bundle
// path matches, so several running instances all contribute. Both tests demand non-empty values,
// as two missing ones would otherwise count as equal.
QSet<int> WindowPreviewService::processIdentifiers(const DockApplication& application) const
{
    const QString path = application.url.isLocalFile() ? Files::resolved(application.url.toLocalFile()) : QString();
    QSet<int> pids;
    for (const RunningApplicationInfo& running : m_deps.workspace.runningApplications()) {
        if (running.isTerminated)
            continue;
        const bool sameBundle = application.bundleIdentifier && !application.bundleIdentifier->isEmpty()
                                && running.bundleIdentifier == *application.bundleIdentifier;
        const bool samePath
            = !path.isEmpty() && !running.bundlePath.isEmpty() && Files::resolved(running.bundlePath) == path;
        if (sameBundle || samePath)
            pids.insert(running.pid);
    }
    return pids;
}

QList<WindowPreview> WindowPreviewService::onScreenWindows(const QSet<int>& pids) const
{
    QList<WindowPreview> previews;
    if (pids.isEmpty())
        return previews;
    // The window list's own order is kept, and only accepted windows count towards the limit.
    for (const WindowInfo& window : m_deps.windowList.windows(true)) {
        if (previews.size() >= windowLimit)
            break;
        if (window.layer != 0 || !pids.contains(window.ownerPid) || !(window.alpha > 0)
            || !(window.bounds.width() >= minimumWidth && window.bounds.height() >= minimumHeight))
            continue;
        previews.append({window.number, window.name, window.bounds, false, {}});
    }
    return previews;
}

QList<WindowPreview> WindowPreviewService::minimizedWindows(int limit, const QSet<int>& pids,
                                                            const QSet<quint32>& onScreen) const
{
    QList<WindowPreview> found;
    Accessibility* accessibility = m_deps.accessibility;
    // The limit is what the on-screen windows left over; with 8 of those it is 0 and no
    // accessibility call is made.
    if (limit < 1 || pids.isEmpty() || !accessibility || !accessibility->isProcessTrusted(false))
        return found;
    // The dock waits on this scan before it opens the card: it stops at its
    // budget, and every call is bounded by its own time-out.
    const double deadline = now() + scanBudget;
    const auto pastDeadline = [&] { return now() >= deadline; };
    QList<int> ordered(pids.begin(), pids.end());
    // A set has no dependable order; sorting keeps the minimised windows in the same process order
    // from one refresh to the next.
    std::sort(ordered.begin(), ordered.end());
    for (const int pid : ordered) {
        if (found.size() >= limit || pastDeadline())
            break;
        const AXElement application = accessibility->applicationElement(pid);
        (void)accessibility->setMessagingTimeout(application, scanTimeout);
        const AXResult<AXValue> windows = accessibility->copyAttributeValue(application, QString::fromLatin1(ax::windows));
        const std::optional<QList<AXElement>> elements = windows ? windows->elements() : std::nullopt;
        // An application that does not answer, or has no window list, is passed over and the scan
        // goes on with the next.
        if (!elements)
            continue;
        for (const AXElement& window : *elements) {
            if (found.size() >= limit || pastDeadline())
                break;
            (void)accessibility->setMessagingTimeout(window, scanTimeout);
            // An unreadable flag counts as not minimised.
            if (accessibility->flag(window, QString::fromLatin1(ax::minimized)) != true)
                continue;
            const AXResult<AXValue> position = accessibility->copyAttributeValue(window, QString::fromLatin1(ax::position));
            const AXResult<AXValue> size = accessibility->copyAttributeValue(window, QString::fromLatin1(ax::size));
            if (!position || !size || !position->point() || !size->size())
                continue;
            if (size->size()->width() < minimumWidth || size->size()->height() < minimumHeight)
                continue;
            // The number is the key for the cache and for captures, so a window without one cannot
            // be shown. One already listed as on screen is left out to avoid showing it twice.
            const AXResult<quint32> number = accessibility->windowNumber(window);
            if (!number || *number == 0 || onScreen.contains(*number))
                continue;
            const QString title = accessibility->text(window, QString::fromLatin1(ax::title)).value_or(QString());
            found.append({*number, title, QRectF(*position->point(), *size->size()), true, {}});
        }
    }
    return found;
}

bool WindowPreviewService::refresh(const DockApplication& application)
{
    // Cancelling the release first keeps the caches when a card reopens within the ten seconds
    // after the last one closed.
    m_release.cancel();
    m_task.cancel();
    m_pass.reset();
    // Makes a capture still under way on the worker stale, since cancelling the task does not stop
    // it.
    ++m_generation;
    set(m_loading, false);
    set(m_applicationID, std::optional(application.id));
    // While suspended the list is emptied and no window is queried, but the application identifier
    // is already the new one.
    if (m_deps.gate.suspended()) {
        setPreviews({});
        return false;
    }
    const double at = now();
    const QSet<int> pids = processIdentifiers(application);
    QList<WindowPreview> list = onScreenWindows(pids);
    QSet<quint32> onScreen;
    for (const WindowPreview& preview : std::as_const(list))
        onScreen.insert(preview.id);
    list += minimizedWindows(windowLimit - int(list.size()), pids, onScreen);
    for (WindowPreview& preview : list) {
        const auto cached = m_cache.constFind(preview.id);
        // An expired image is left off, not erased: the preview then counts as missing in load(),
        // and the new capture overwrites the entry.
        if (cached != m_cache.constEnd() && at - cached->capturedAt < thumbnailLifetime)
            preview.image = cached->image;
    }
    setPreviews(list);
    return !m_previews.isEmpty();
}

// The application is used only when the list is empty. Otherwise the list of the last refresh is
// captured, so a change of application needs a refresh() first.
void WindowPreviewService::load(const DockApplication& application)
{
    if (m_previews.isEmpty())
        (void)refresh(application);
    QList<WindowPreview> pending;
    for (const WindowPreview& preview : std::as_const(m_previews)) {
        if (preview.image.isNull())
            pending << preview;
    }
    if (pending.isEmpty() || m_deps.gate.suspended() || !m_deps.capture || !m_deps.scheduler)
        return;
    startPass(pending);
}

bool WindowPreviewService::current(const std::shared_ptr<Pass>& pass) const
{
    return pass && pass == m_pass && pass->generation == m_generation;
}

void WindowPreviewService::startPass(QList<WindowPreview> pending)
{
    m_task.cancel();
    auto pass = std::make_shared<Pass>();
    pass->generation = m_generation;
    pass->pending = std::move(pending);
    m_pass = pass;
    set(m_loading, true);
    QPointer<WindowPreviewService> self(this);
    // The delay lets a refresh(), end() or newer pass cancel this one before anything is captured.
    m_task.replace(m_deps.scheduler->after(this, passDelay, [self, pass] {
        if (!self || !self->current(pass))
            return;
        // The windows a capture may find: the list on screen, read again
        // once it is two seconds old or lacks a window wanted now.
        QSet<quint32> wanted;
        for (const WindowPreview& preview : std::as_const(pass->pending)) {
            if (!preview.minimized)
                wanted.insert(preview.id);
        }
        const double at = self->now();
        // The snapshot must be young and hold every wanted window. Read at 10 s, it serves a pass
        // at 11.5 s but is read again at 12 s.
        const bool fresh = self->m_content && at - self->m_content->readAt < contentLifetime
                           && self->m_content->windows.contains(wanted);
        if (!fresh && !wanted.isEmpty()) {
            Content content{{}, at};
            for (const WindowInfo& window : self->m_deps.windowList.windows(true))
                content.windows.insert(window.number);
            self->m_content = content;
        }
        // With only minimised windows pending there may be no snapshot to read from, and
        // captureNext() does not consult the set for them.
        pass->shareable = wanted.isEmpty() ? QSet<quint32>() : self->m_content->windows;
        pass->scale = self->backingScale();
        self->captureNext(pass);
    }));
}

// Works through the pending list in one of two ways: captures bound to the main thread run in this
// loop, while others go to the worker singly and re-enter here on return. A failed capture yields
// a null image, which apply() ignores, so the pass still moves on.
void WindowPreviewService::captureNext(std::shared_ptr<Pass> pass)
{
    while (current(pass) && !pass->pending.isEmpty()) {
        const WindowPreview preview = pass->pending.takeFirst();
        // The window left the screen since it was listed; it stays without a thumbnail.
        if (!preview.minimized && !pass->shareable.contains(preview.id))
            continue;
        const QSizeF size = thumbnailSize(preview.frame.size());
        // Points become pixels here: 176 × 110 at scale 2 asks for 352 × 220.
        const QSize pixels(int(size.width() * pass->scale), int(size.height() * pass->scale));
        const WindowCapture* capture = m_deps.capture;
        const quint32 id = preview.id;
        const bool minimized = preview.minimized;
        // Captures plain values and the capture pointer instead of the service, so the worker
        // touches none of its state.
        auto job = [capture, id, minimized, pixels] {
            return minimized ? capture->captureMinimizedWindow(id, pixels) : capture->captureWindow(id, pixels);
        };
        if (!capture->capturesOffMainThread()) {
            apply(pass, id, job());
            continue;
        }
        // One capture at a time; the pass goes on when it is back.
        QPointer<WindowPreviewService> self(this);
        m_worker->run<QImage>(this, job, [self, pass, id](QImage image) {
            if (!self)
                return;
            self->apply(pass, id, image);
            self->captureNext(pass);
        });
        return;
    }
    // A stale pass leaves the loading flag alone, because it may by now belong to a newer pass.
    if (current(pass)) {
        set(m_loading, false);
        m_pass.reset();
    }
}

// Looks the window up by number in the present list and replaces the list as a whole through
// setPreviews(). A stale result is not even cached.
void WindowPreviewService::apply(const std::shared_ptr<Pass>& pass, quint32 id, const QImage& image)
{
    if (image.isNull() || !current(pass))
        return;
    cacheImage(id, image);
    QList<WindowPreview> previews = m_previews;
    for (WindowPreview& preview : previews) {
        if (preview.id == id) {
            preview.image = image;
            break;
        }
    }
    setPreviews(previews);
}

void WindowPreviewService::cacheImage(quint32 id, const QImage& image)
{
    m_cache.insert(id, Cached{image, now()});
    // Capturing a window again replaces its entry and renews its time, so the entry dropped at the
    // seventeenth window is the one captured longest ago, not the one least recently shown.
    while (m_cache.size() > cacheLimit) {
        auto oldest = m_cache.begin();
        for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
            if (it->capturedAt < oldest->capturedAt)
                oldest = it;
        }
        m_cache.erase(oldest);
    }
}

void WindowPreviewService::end()
{
    m_task.cancel();
    m_pass.reset();
    ++m_generation;
    set(m_loading, false);
    setPreviews({});
    set(m_applicationID, std::optional<QString>());
    m_release.cancel();
    // With nothing to time the release, the caches go at once.
    if (!m_deps.scheduler) {
        m_cache.clear();
        m_content.reset();
        return;
    }
    QPointer<WindowPreviewService> self(this);
    m_release.replace(m_deps.scheduler->after(this, releaseDelay, [self] {
        if (!self)
            return;
        self->m_cache.clear();
        self->m_content.reset();
    }));
}

} // namespace morvick
