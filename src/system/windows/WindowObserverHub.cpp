/*
 * Follows other applications' windows through accessibility observers and reports what happens to
 * them as WindowEvent values. Workspace signals and observer notifications arrive on the main
 * thread and are posted to one serial queue, which owns the tracked applications, reservations and
 * exclusions. There track() registers an application, watch() subscribes to its windows, and
 * follow() adds move and resize notifications for those near a dock strip or in focus. Events
 * leave through callHandler(), under a lock shared with begin() and stop(). The queries run on the
 * same queue but answer through their own callbacks.
 */
#include "system/windows/WindowObserverHub.h"

#include "foundation/Scheduler.h"
#include "model/DockPreferences.h"
#include "platform/Workspace.h"
#include "system/session/DesktopActivityGate.h"
#include "system/windows/WindowAXNames.h"

#include <QPointer>
#include <QThread>

namespace morvick {

// What the queue knows about one process. It is shared so that a pending registration retry can
// hold it weakly and notice that it has gone. An element in moving need not be in windows: focus()
// can follow one that watch() turned away for its role.
struct WindowObserverHub::TrackedApp {
    int pid = 0;
    std::optional<QString> bundleIdentifier;
    AXElement element;
    std::unique_ptr<AXObserver> observer;
    QList<AXElement> windows; // oldest first
    QList<AXElement> moving;  // oldest first
    std::optional<AXElement> focused;
};

WindowObserverHub::WindowObserverHub(Accessibility& accessibility, QObject* parent)
    : WindowObserverHub(Dependencies{accessibility}, parent)
{
}

WindowObserverHub::WindowObserverHub(Dependencies dependencies, QObject* parent)
    : QObject(parent)
    , m_accessibility(dependencies.accessibility)
    , m_deps(dependencies)
    , m_queue(std::make_unique<WindowQueue>(QStringLiteral("Morvick.window-observer")))
{
}

// stop() merely posts the untracking, so the queue has to drain before members are destroyed. The
// retired observers are cleared last because those very jobs add to them.
WindowObserverHub::~WindowObserverHub()
{
    WindowObserverHub::stop();
    m_queue->waitForIdle();
    m_retired.clear();
}

// Without a gate the hub counts as never suspended.
bool WindowObserverHub::suspended() const { return m_deps.gate && m_deps.gate->suspended(); }

WindowObserverHub::Launch WindowObserverHub::launchOf(const RunningApplicationInfo& application)
{
    return Launch{application.pid, application.bundleIdentifier,
                  application.activationPolicy == ActivationPolicy::Regular};
}

QList<WindowObserverHub::Launch> WindowObserverHub::regularApplications() const
{
    QList<Launch> list;
    if (!m_deps.workspace)
        return list;
    for (const RunningApplicationInfo& application : m_deps.workspace->runningApplications()) {
        if (!application.isTerminated && application.activationPolicy == ActivationPolicy::Regular)
            list << launchOf(application);
    }
    return list;
}

// The first call connects to the workspace and tracks what is running. Further calls before stop()
// replace the handler, the reservations, the exclusions and the frame setting, without registering
// the applications again.
void WindowObserverHub::begin(const QList<DockWindowReservation>& reservations, const QSet<QString>& exclusions,
                              Handler handler, bool reportsFrames)
{
    {
        std::lock_guard guard(m_handlerLock);
        m_handler = std::move(handler);
        m_observing = true;
    }
    m_reportsFrames = reportsFrames;
    // The connection list doubles as the mark of having begun: stop() empties it, so a begin()
    // after it counts as first again. Without a workspace no call is first and no application is
    // tracked.
    const bool first = m_workspaceObservers.isEmpty() && m_deps.workspace;
    if (first)
        connectWorkspace();
    // Read here, on the caller's thread, and copied into the job, so that the queue does not touch
    // the workspace.
    const QList<Launch> running = first ? regularApplications() : QList<Launch>();
    m_queue->post([this, reservations, exclusions, first, running] {
        m_reservations = reservations;
        m_exclusions = exclusions;
        if (!first)
            return;
        // The queue's own mark of having begun. start() checks it before it tracks or untracks, so
        // changed exclusions do not set off tracking in a stopped hub.
        m_started = true;
        // Passing false keeps windows that were already open from being reported as created; a
        // launch signal passes true.
        for (const Launch& application : running)
            track(application, false);
    });
}

void WindowObserverHub::connectWorkspace()
{
    // Launch and termination arrive on the main thread; only the values read
    // there cross over to the queue.
    m_workspaceObservers << connect(m_deps.workspace, &Workspace::didLaunch, this,
                                    [this](const RunningApplicationInfo& application) {
                                        const Launch launch = launchOf(application);
                                        if (!launch.regular)
                                            return;
                                        m_queue->post([this, launch] { track(launch, true); });
                                    });
    m_workspaceObservers << connect(m_deps.workspace, &Workspace::didTerminate, this,
                                    [this](const RunningApplicationInfo& application) {
                                        const int pid = application.pid;
                                        m_queue->post([this, pid] { untrack(pid); });
                                    });
}

// Updates reservations and exclusions in a hub that begin() has set going; it neither connects
// signals nor sets a handler.
void WindowObserverHub::start(const QList<DockWindowReservation>& reservations, const QSet<QString>& exclusions)
{
    const QList<Launch> running = regularApplications();
    m_queue->post([this, reservations, exclusions, running] {
        m_reservations = reservations;
        // The reservations are already replaced at this point. Equal exclusions cannot change
        // which applications belong, so the walk over them is spared.
        if (exclusions == m_exclusions)
            return;
        m_exclusions = exclusions;
        if (!m_started)
            return;
        // keys() returns a copy of the process ids, so untrack() may remove entries from m_apps
        // during the loop.
        for (const int pid : m_apps.keys()) {
            const std::shared_ptr<TrackedApp> app = m_apps.value(pid);
            if (app && app->bundleIdentifier && m_exclusions.contains(*app->bundleIdentifier))
                untrack(pid);
        }
        // Picks up applications that are no longer excluded. Those still tracked or still excluded
        // are turned away inside track(), so the whole list can be offered.
        for (const Launch& application : running)
            track(application, false);
    });
}

// Because callHandler() holds the same lock during the call, this waits for a handler that is
// running on the queue, and none starts after it. Callbacks of the two queries do not go through
// that handler, so queued ones can still arrive.
void WindowObserverHub::stop()
{
    {
        std::lock_guard guard(m_handlerLock);
        m_handler = {};
        m_observing = false;
    }
    for (const QMetaObject::Connection& connection : std::as_const(m_workspaceObservers))
        disconnect(connection);
    m_workspaceObservers.clear();
    m_queue->post([this] {
        m_started = false;
        for (const int pid : m_apps.keys())
            untrack(pid);
    });
}

bool WindowObserverHub::isObserving() const
{
    std::lock_guard guard(m_handlerLock);
    return m_observing;
}

QList<DockWindowReservation> WindowObserverHub::reservations() const
{
    // Read after the queue settled; the overlap monitor's tests use it.
    const_cast<WindowObserverHub*>(this)->waitForIdle();
    return m_reservations;
}

void WindowObserverHub::waitForIdle() { m_queue->waitForIdle(); }

QList<int> WindowObserverHub::trackedProcesses()
{
    // Drains the queue first, since m_apps belongs to it and is read here from the caller's
    // thread. The sort gives a stable answer, as a hash has no fixed order.
    waitForIdle();
    QList<int> pids = m_apps.keys();
    std::sort(pids.begin(), pids.end());
    return pids;
}

QList<AXElement> WindowObserverHub::followedWindows(int pid)
{
    waitForIdle();
    const std::shared_ptr<TrackedApp> app = m_apps.value(pid);
    return app ? app->moving : QList<AXElement>();
}

void WindowObserverHub::deliver(const WindowEvent& event) { callHandler(event); }

void WindowObserverHub::callHandler(const WindowEvent& event)
{
    std::lock_guard guard(m_handlerLock);
    if (m_observing && m_handler)
        m_handler(event);
}

void WindowObserverHub::later(double seconds, std::function<void()> job)
{
    // Without a scheduler the job is dropped, so a registration that timed out is not tried again.
    if (m_deps.scheduler)
        WindowQueue::later(this, *m_deps.scheduler, seconds, std::move(job));
}

// --- Tracking (queue) ---

void WindowObserverHub::track(const Launch& application, bool launched)
{
    // Skipping a known process lets begin(), start() and the launch signal all offer the same
    // application without registering it twice. The hub's own process is left out.
    if (m_apps.contains(application.pid) || application.pid == m_deps.ownPid || suspended())
        return;
    // An application without a bundle identifier cannot be excluded by this test and is tracked.
    if (!application.bundleIdentifier.isEmpty() && m_exclusions.contains(application.bundleIdentifier))
        return;
    auto app = std::make_shared<TrackedApp>();
    app->pid = application.pid;
    if (!application.bundleIdentifier.isEmpty())
        app->bundleIdentifier = application.bundleIdentifier;
    app->element = m_accessibility.applicationElement(application.pid);
    (void)m_accessibility.setMessagingTimeout(app->element, messagingTimeout);
    AXResult<std::unique_ptr<AXObserver>> observer = m_accessibility.createObserver(application.pid);
    // Leaves before the insertion into m_apps, so each entry there has an observer and the methods
    // below use it without checking.
    if (!observer || !*observer)
        return;
    app->observer = std::move(*observer);
    // The observer lives on the main thread; its notifications cross over to
    // the queue. The connection ends with the hub, so none reaches it later.
    connect(app->observer.get(), &AXObserver::notified, this,
            [this](const AXElement& element, const QString& name) {
                m_queue->post([this, element, name] { handleNotification(element, name); });
            });
    // Inserted before registering, because a retry goes ahead only if m_apps still holds this very
    // object.
    m_apps.insert(application.pid, app);
    registerApp(app, launched, registrationAttempts);
}

void WindowObserverHub::untrack(int pid)
{
    // Taken out of the map first, so notifications already queued for this process find no entry
    // and are ignored. The observer lives on the main thread, so it is handed to m_retired instead
    // of being destroyed here on the queue.
    const std::shared_ptr<TrackedApp> app = m_apps.take(pid);
    if (!app || !app->observer)
        return;
    m_retired.retire(this, std::move(app->observer));
}

// Subscribes to the application's own notifications, then takes in its present windows and focus.
// A retry runs the whole method again, which works because watch() skips windows it already knows.
void WindowObserverHub::registerApp(const std::shared_ptr<TrackedApp>& app, bool launched, int attempts)
{
    const AXStatus created = app->observer->addNotification(app->element, QString::fromLatin1(ax::windowCreated));
    const AXStatus focusedChanged
        = app->observer->addNotification(app->element, QString::fromLatin1(ax::focusedWindowChanged));
    // Remembered so that a retry reports just the additions: if the first try found A and B and
    // the next finds A, B and C, C alone is reported as created.
    const QList<AXElement> before = app->windows;
    const QList<AXElement> windows
        = m_accessibility.elements(app->element, QString::fromLatin1(ax::windows)).mid(0, windowLimit);
    for (const AXElement& window : windows)
        watch(window, *app);
    if (const std::optional<AXElement> focused = m_accessibility.element(app->element, windowax::focusedWindow))
        this->focus(*focused, *app);
    // A new application may open windows before its observer is registered, and no notification
    // would tell of those, so they are reported here.
    if (launched) {
        for (const AXElement& window : std::as_const(app->windows)) {
            if (!before.contains(window))
                emitEvent(WindowEvent::Kind::created, window, *app);
        }
    }
    // A call that could not complete suggests an application still busy starting, which is worth
    // another try; other errors are taken as final.
    const auto timedOut = [](const AXStatus& status) {
        return !status && status.error() == AXError::cannotComplete;
    };
    // The count includes the present try: a value of 3 allows two more, with 2 and then 1, and the
    // last one schedules nothing.
    if ((timedOut(created) || timedOut(focusedChanged)) && attempts >= 2) {
        // The weak pointer keeps a waiting retry from holding an untracked application alive.
        // Comparing with the map entry also catches a process id that was untracked and tracked
        // again as a new object.
        std::weak_ptr<TrackedApp> weak = app;
        later(registrationRetryDelay, [this, weak, launched, attempts] {
            const std::shared_ptr<TrackedApp> current = weak.lock();
            if (current && m_apps.value(current->pid) == current)
                registerApp(current, launched, attempts - 1);
        });
    }
}

// Subscribes a window to minimizing, restoring and destruction, and to moves and resizes only if
// it overlaps a strip now. Windows elsewhere cause no stream of notifications while they are
// dragged.
void WindowObserverHub::watch(const AXElement& window, TrackedApp& app)
{
    // Bounded from the first call on: a window of a hung application holds
    // the queue up no longer than any other call.
    (void)m_accessibility.setMessagingTimeout(window, messagingTimeout);
    // A role that cannot be read in time fails this test as well, so the window is not added.
    if (m_accessibility.text(window, QString::fromLatin1(ax::role)) != QStringLiteral("AXWindow"))
        return;
    if (app.windows.contains(window))
        return;
    // Room is made by dropping the oldest entry, which keeps the list within windowLimit.
    if (app.windows.size() >= windowLimit)
        app.windows.removeFirst();
    app.windows.append(window);
    for (const QString& name : {windowax::deminiaturized, windowax::miniaturized, QString::fromLatin1(ax::elementDestroyed)})
        (void)app.observer->addNotification(window, name);
    if (const std::optional<Rect> frame = readFrame(window); frame && overlapsStrips(*frame, m_reservations))
        follow(window, app);
}

void WindowObserverHub::focus(const AXElement& window, TrackedApp& app)
{
    // The window losing focus stops being followed once it is known to be clear of the strips. If
    // its frame cannot be read it stays followed, since it might still overlap one.
    if (app.focused && *app.focused != window) {
        const std::optional<Rect> frame = readFrame(*app.focused);
        if (frame && !overlapsStrips(*frame, m_reservations))
            unfollow(*app.focused, app);
    }
    app.focused = window;
    watch(window, app);
    // With frame reporting on, the handler is to hear of each move of the focused window, so it is
    // followed even far from any strip.
    if (m_reportsFrames)
        follow(window, app);
}

void WindowObserverHub::follow(const AXElement& window, TrackedApp& app)
{
    if (app.moving.contains(window))
        return;
    if (app.moving.size() >= windowLimit)
        unfollow(app.moving.first(), app);
    app.moving.append(window);
    (void)app.observer->addNotification(window, windowax::moved);
    (void)app.observer->addNotification(window, windowax::resized);
}

void WindowObserverHub::unfollow(const AXElement& window, TrackedApp& app)
{
    if (!app.moving.removeOne(window))
        return;
    (void)app.observer->removeNotification(window, windowax::moved);
    (void)app.observer->removeNotification(window, windowax::resized);
}

// Gives nothing for a frame that cannot be read or has no area. Callers treat that as unknown, not
// as clear of the strips, and so do not stop following a window because of it.
std::optional<Rect> WindowObserverHub::readFrame(const AXElement& element)
{
    // Also windows the hub does not watch: those of the overlap query and
    // of an untracked application's focused window.
    (void)m_accessibility.setMessagingTimeout(element, messagingTimeout);
    const AXResult<AXValue> position = m_accessibility.copyAttributeValue(element, QString::fromLatin1(ax::position));
    // Returning before the size is asked for spares a second wait on an application that does not
    // answer.
    if (!position || !position->point())
        return std::nullopt;
    const AXResult<AXValue> size = m_accessibility.copyAttributeValue(element, QString::fromLatin1(ax::size));
    if (!size || !size->size())
        return std::nullopt;
    const Rect frame{position->point()->x(), position->point()->y(), size->size()->width(), size->size()->height()};
    // Written as a negated test so that a size that is not a number is rejected along with zero
    // and negative ones.
    if (!(frame.width > 0 && frame.height > 0))
        return std::nullopt;
    return frame;
}

void WindowObserverHub::handleNotification(const AXElement& element, const QString& name)
{
    if (suspended())
        return;
    // A notification can still be waiting in the queue when its application is untracked; it ends
    // here.
    const std::shared_ptr<TrackedApp> app = m_apps.value(element.pid());
    if (!app)
        return;
    using Kind = WindowEvent::Kind;
    if (name == QLatin1String(ax::windowCreated)) {
        watch(element, *app);
        emitEvent(Kind::created, element, *app);
    } else if (name == QLatin1String(ax::focusedWindowChanged)) {
        // The focus is recorded before the event goes out, so subscriptions are already up to date
        // when the handler runs.
        focus(element, *app);
        emitEvent(Kind::focused, element, *app);
    } else if (name == windowax::deminiaturized) {
        emitEvent(Kind::deminiaturized, element, *app);
    } else if (name == windowax::miniaturized) {
        emitEvent(Kind::miniaturized, element, *app);
    } else if (name == windowax::moved || name == windowax::resized) {
        // The focused window stays followed wherever it goes while frames are reported. Any other
        // is checked after each move and dropped once clear of the strips.
        const bool keep = m_reportsFrames && app->focused == element;
        if (!keep) {
            const std::optional<Rect> frame = readFrame(element);
            if (frame && !overlapsStrips(*frame, m_reservations))
                unfollow(element, *app);
        }
        // Sent even if the window has just been dropped: this last event is how the handler learns
        // that it left the strip.
        emitEvent(name == windowax::moved ? Kind::moved : Kind::resized, element, *app);
    } else if (name == QLatin1String(ax::elementDestroyed)) {
        // Filled in by hand because emitEvent() may ask the window for its frame, and a destroyed
        // window can no longer answer.
        WindowEvent event;
        event.pid = app->pid;
        event.bundleIdentifier = app->bundleIdentifier;
        event.window = element;
        event.kind = Kind::destroyed;
        callHandler(event);
        // Forgets the window in all three places, so a dead element takes up no room in the lists
        // and is not asked for a frame at the next focus change.
        app->windows.removeAll(element);
        app->moving.removeAll(element);
        if (app->focused == element)
            app->focused.reset();
    }
}

void WindowObserverHub::emitEvent(WindowEvent::Kind kind, const AXElement& window, const TrackedApp& app)
{
    WindowEvent event;
    event.pid = app.pid;
    event.bundleIdentifier = app.bundleIdentifier;
    event.window = window;
    event.kind = kind;
    // These reads are extra calls to the other application for each event, so they are made only
    // on request; otherwise both fields keep their defaults.
    if (m_reportsFrames) {
        event.frame = readFrame(window);
        event.fullScreen = m_accessibility.flag(window, windowax::fullScreen).value_or(false);
    }
    callHandler(event);
}

// --- Queries ---

void WindowObserverHub::overlappingWindows(OverlapCompletion completion)
{
    // The window list and the applications are read here, on the caller's
    // thread; accessibility is asked on the queue.
    QList<WindowInfo> windows = m_deps.windowList ? m_deps.windowList->windows(true) : QList<WindowInfo>();
    // Needed for processes the hub does not track: it is how the job below tells whether they are
    // excluded.
    QHash<int, QString> identifiers;
    if (m_deps.workspace) {
        for (const RunningApplicationInfo& application : m_deps.workspace->runningApplications())
            identifiers.insert(application.pid, application.bundleIdentifier);
    }
    m_queue->post([this, windows, identifiers, completion = std::move(completion)] {
        QList<std::pair<int, AXElement>> answer;
        // Without strips nothing can overlap, and without trust no element can be read. The
        // completion is still called, with an empty list, so the caller gets an answer on each
        // path.
        if (m_reservations.isEmpty() || !m_accessibility.isProcessTrusted(false)) {
            completion(answer);
            return;
        }
        // Bounds are grouped by process so that each application is asked for its windows once.
        // The separate owner list keeps the order of the window list, which the hash would lose.
        QHash<int, QList<Rect>> kept;
        QList<int> owners;
        for (const WindowInfo& window : windows) {
            if (window.layer != 0 || window.ownerPid == m_deps.ownPid)
                continue;
            const Rect bounds = Rect::fromQRectF(window.bounds);
            if (!overlapsStrips(bounds, m_reservations))
                continue;
            if (!kept.contains(window.ownerPid))
                owners << window.ownerPid;
            kept[window.ownerPid] << bounds;
        }
        for (const int pid : std::as_const(owners)) {
            const QString identifier = identifiers.value(pid);
            if (!identifier.isEmpty() && m_exclusions.contains(identifier))
                continue;
            const std::shared_ptr<TrackedApp> app = m_apps.value(pid);
            // An untracked application gets an element just for this query and is not added to
            // m_apps.
            const AXElement element = app ? app->element : m_accessibility.applicationElement(pid);
            (void)m_accessibility.setMessagingTimeout(element, messagingTimeout);
            for (const AXElement& window : m_accessibility.elements(element, QString::fromLatin1(ax::windows))) {
                const std::optional<Rect> frame = readFrame(window);
                if (!frame)
                    continue;
                // The window list knows bounds but no elements, and accessibility knows elements
                // but not the list's entries, so equal frames join the two. Leaving at the first
                // match keeps an element from being answered twice when two windows share the same
                // bounds.
                for (const Rect& bounds : kept.value(pid)) {
                    if (framesMatch(*frame, bounds)) {
                        answer.append({pid, window});
                        break;
                    }
                }
            }
        }
        completion(answer);
    });
}

void WindowObserverHub::reportFocusedWindow(int pid, std::function<void(std::optional<WindowEvent>)> handler)
{
    // Works for untracked processes too, then without a bundle identifier. The answer goes to the
    // given callback and not to the hub's handler, so it arrives even if the hub is not observing.
    m_queue->post([this, pid, handler = std::move(handler)] {
        const std::shared_ptr<TrackedApp> app = m_apps.value(pid);
        const AXElement element = app ? app->element : m_accessibility.applicationElement(pid);
        (void)m_accessibility.setMessagingTimeout(element, messagingTimeout);
        const std::optional<AXElement> window = m_accessibility.element(element, windowax::focusedWindow);
        if (!window) {
            handler(std::nullopt);
            return;
        }
        // For a tracked application this counts as a focus change, so the window is also watched
        // and, with frame reporting on, followed from here on.
        if (app)
            focus(*window, *app);
        WindowEvent event;
        event.pid = pid;
        if (app)
            event.bundleIdentifier = app->bundleIdentifier;
        event.window = *window;
        event.kind = WindowEvent::Kind::focused;
        // Read regardless of the frame setting, since the caller asked about this one window.
        event.frame = readFrame(*window);
        event.fullScreen = m_accessibility.flag(*window, windowax::fullScreen).value_or(false);
        handler(event);
    });
}

// --- Strips ---

Rect WindowObserverHub::stripOf(const DockWindowReservation& reservation)
{
    // The strip is what lies between the screen's edge and the available area on the dock's side.
    // A screen of 1920 by 1080 at the origin with an available area ending at y 1000 and a bottom
    // dock gives a strip at y 1000, 1920 wide and 80 high. The clamp yields a strip of no
    // thickness, not a negative one, when the area reaches the edge or goes past it.
    const Rect& s = reservation.screen;
    const Rect& a = reservation.available;
    switch (reservation.position) {
    case DockPosition::left: return Rect{s.minX(), s.minY(), std::max(a.minX() - s.minX(), 0.0), s.height};
    case DockPosition::bottom: return Rect{s.minX(), a.maxY(), s.width, std::max(s.maxY() - a.maxY(), 0.0)};
    case DockPosition::right: return Rect{a.maxX(), s.minY(), std::max(s.maxX() - a.maxX(), 0.0), s.height};
    case DockPosition::top: return Rect{s.minX(), s.minY(), s.width, std::max(a.minY() - s.minY(), 0.0)};
    }
    return {};
}

bool WindowObserverHub::overlapsStrips(const Rect& frame, const QList<DockWindowReservation>& reservations)
{
    for (const DockWindowReservation& reservation : reservations) {
        const Rect strip = stripOf(reservation);
        if (!frame.intersects(strip))
            continue;
        // The overlap is measured across the strip's thickness and must exceed one unit, so a
        // window that merely touches the edge or is off by rounding does not count. With a bottom
        // strip starting at y 1000, a window ending at 1001 is clear and one ending at 1002
        // overlaps.
        const Rect overlap = frame.intersected(strip);
        const bool across = reservation.position == DockPosition::left || reservation.position == DockPosition::right;
        if ((across ? overlap.width : overlap.height) > 1)
            return true;
    }
    return false;
}

} // namespace morvick
