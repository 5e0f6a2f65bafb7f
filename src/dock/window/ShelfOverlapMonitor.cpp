/*
 * Compares the front application's window frame with the docks' frames and tells panels to hide or
 * return. Window events and focus replies from the hub are moved onto the main thread through the
 * scheduler, update the stored front window and frame, and lead to evaluate(), which keeps one
 * state per panel and plans its own recheck. start() has to come first: without trust it only
 * stores its arguments and waits for the next application activation. After stop(), window events
 * are ignored.
 */
#include "dock/window/ShelfOverlapMonitor.h"

#include "dock/window/FrontApplication.h"
#include "dock/window/ScreenDockPanel.h"
#include "foundation/Clock.h"
#include "platform/Screens.h"
#include "system/windows/WindowObserverHub.h"
#include "widgets/framework/DockInteractionState.h"

#include <QThread>

#include <limits>

namespace morvick {

using WindowEvent = WindowObserverHub::WindowEvent;

ShelfOverlapMonitor::ShelfOverlapMonitor(std::unique_ptr<WindowObserverHub> hub,
                                         std::unique_ptr<FrontApplication> front, Screens& screens,
                                         Scheduler& scheduler, std::function<bool()> isTrusted, int ownPid,
                                         QObject* parent)
    : QObject(parent)
    , m_hub(std::move(hub))
    , m_front(std::move(front))
    , m_screens(screens)
    , m_scheduler(scheduler)
    , m_isTrusted(std::move(isTrusted))
    , m_ownPid(ownPid)
{
}

ShelfOverlapMonitor::~ShelfOverlapMonitor()
{
    endWaiting();
    for (const QMetaObject::Connection& connection : std::as_const(m_observers))
        disconnect(connection);
}

double ShelfOverlapMonitor::now() const { return m_scheduler.clock().continuousSeconds(); }

void ShelfOverlapMonitor::start(const QList<DockWindowReservation>& reservations, const Panels& panels)
{
    // Stored before the early exits, so that stop() releases the panels handed over in this call.
    m_panels = panels;
    if (reservations.isEmpty()) {
        stop();
        return;
    }
    if (!m_isTrusted()) {
        stop();
        waitForAccess(reservations, panels);
        return;
    }
    endWaiting();
    // A repeated start keeps the hub's callback and the activation observer. Evaluating at once
    // judges the new panels against the front frame already known.
    if (m_isRunning) {
        m_hub->start(reservations, {});
        evaluate();
        return;
    }
    m_isRunning = true;
    QPointer<ShelfOverlapMonitor> self(this);
    // The event arrives by reference, so its fields are copied before the work changes threads.
    // The weak pointer is tested again when the work runs, as the monitor may be gone by then.
    m_hub->begin(reservations, {}, [self, this](const WindowEvent& event) {
        const AXElement window = event.window;
        const int kind = int(event.kind);
        const int pid = event.pid;
        const std::optional<Rect> frame = event.frame;
        const bool fullScreen = event.fullScreen;
        if (!self)
            return;
        soon([self, pid, window, kind, frame, fullScreen] {
            if (self)
                self->handleWindowEvent(pid, window, kind, frame, fullScreen);
        });
    }, true);
    auto reportLater = [self, this] {
        if (!self)
            return;
        m_scheduler.after(this, 0, [self] {
            if (self)
                self->reportFront();
        });
    };
    // The space-change notice has no counterpart here; activation covers it.
    m_observers << connect(m_front.get(), &FrontApplication::activated, this, reportLater);
    reportFront();
}

void ShelfOverlapMonitor::soon(std::function<void()> work)
{
    // The hub answers on its own queue; the monitor's state is the main
    // thread's, reached through the scheduler as every other reaction is.
    if (QThread::currentThread() == thread()) {
        m_scheduler.after(this, 0, std::move(work));
        return;
    }
    // The first hop goes through Qt's event queue, so the scheduler is called from the monitor's
    // own thread. Qt drops the queued call if the monitor is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, work = std::move(work)] { m_scheduler.after(this, 0, work); }, Qt::QueuedConnection);
}

void ShelfOverlapMonitor::stop()
{
    // A pending wait for trust ends too, so the monitor never starts later in
    // a mode nobody asks for any more.
    endWaiting();
    if (!m_isRunning)
        return;
    m_isRunning = false;
    m_hub->stop();
    for (const QMetaObject::Connection& connection : std::as_const(m_observers))
        disconnect(connection);
    m_observers.clear();
    m_recheck.cancel();
    m_states.clear();
    m_frontWindow.reset();
    m_frontFrame.reset();
    m_frontFullScreen = false;
    for (const QPointer<ScreenDockPanel>& panel : std::as_const(m_panels)) {
        if (panel && !panel->closed() && panel->overlapHidden()) {
            panel->setOverlapHidden(false);
            panel->updateAutoHideTimer();
            panel->pollPointer();
        }
    }
}

void ShelfOverlapMonitor::waitForAccess(const QList<DockWindowReservation>& reservations, const Panels& panels)
{
    // A second call replaces the remembered arguments but keeps the one observer, so the latest
    // request is the one that gets started.
    m_waiting = Waiting{reservations, panels};
    if (m_accessObserver)
        return;
    QPointer<ShelfOverlapMonitor> self(this);
    m_accessObserver = connect(m_front.get(), &FrontApplication::activated, this, [self, this] {
        m_scheduler.after(this, 0, [self] {
            if (!self || !self->m_waiting || !self->m_isTrusted())
                return;
            // Copied because start() calls endWaiting(), which empties m_waiting; references into
            // it would dangle while start() still uses them.
            const Waiting waiting = *self->m_waiting;
            self->start(waiting.reservations, waiting.panels);
        });
    });
}

void ShelfOverlapMonitor::endWaiting()
{
    m_waiting.reset();
    if (m_accessObserver) {
        disconnect(m_accessObserver);
        m_accessObserver = {};
    }
}

void ShelfOverlapMonitor::reportFront()
{
    if (!m_isRunning)
        return;
    const std::optional<int> front = m_front->frontmostPid();
    // While this process is frontmost, no report is requested and the last known window and frame
    // stay in use.
    if (!front || *front == m_ownPid)
        return;
    QPointer<ShelfOverlapMonitor> self(this);
    m_hub->reportFocusedWindow(*front, [self, this](std::optional<WindowEvent> event) {
        if (!self)
            return;
        soon([self, event] {
            if (!self)
                return;
            if (event) {
                self->m_frontWindow = event->window;
                self->setFront(event->frame, event->fullScreen);
            } else {
                self->m_frontWindow.reset();
                self->setFront(std::nullopt, false);
            }
        });
    });
}

void ShelfOverlapMonitor::handleWindowEvent(int pid, const AXElement& window, int kind,
                                            const std::optional<Rect>& frame, bool fullScreen)
{
    if (!m_isRunning)
        return;
    // The check uses the process that is frontmost when the event is handled, so late events from
    // an application that has since lost the front are dropped.
    const std::optional<int> front = m_front->frontmostPid();
    if (!front || *front != pid)
        return;
    const bool same = m_frontWindow && *m_frontWindow == window;
    switch (WindowEvent::Kind(kind)) {
    case WindowEvent::Kind::created:
    case WindowEvent::Kind::deminiaturized:
        // A window that appears need not be the focused one, so the hub is asked instead of taking
        // this event's frame.
        reportFront();
        break;
    case WindowEvent::Kind::destroyed:
    case WindowEvent::Kind::miniaturized:
        if (same)
            reportFront();
        break;
    case WindowEvent::Kind::moved:
    case WindowEvent::Kind::resized:
        if (same)
            setFront(frame, fullScreen);
        break;
    case WindowEvent::Kind::focused:
        m_frontWindow = window;
        setFront(frame, fullScreen);
        break;
    }
}

void ShelfOverlapMonitor::setFront(const std::optional<Rect>& serverFrame, bool fullScreen)
{
    const QList<ScreenInfo> screens = m_screens.screens();
    // The first listed screen serves as the primary one; its bottom edge is the axis that turns
    // the hub's frame into the screen coordinates used for docks.
    const double primaryMaxY = screens.isEmpty() ? 0.0 : screens.first().frame.bottom();
    m_frontFrame = serverFrame ? std::optional<Rect>(flippedVertically(*serverFrame, primaryMaxY)) : std::nullopt;
    m_frontFullScreen = fullScreen;
    evaluate();
}

void ShelfOverlapMonitor::evaluate()
{
    m_recheck.cancel();
    const double current = now();
    std::optional<double> deadline;

    for (const QPointer<ScreenDockPanel>& panel : std::as_const(m_panels)) {
        if (!panel || panel->closed())
            continue;
        const Rect dock = panel->interaction().dockScreenFrame();
        if (!(dock.width > 0))
            continue;
        ShelfOverlapState state = m_states.value(panel.data());

        bool covered = false;
        // A full-screen window hides docks on the screens its frame touches, even where it misses
        // the dock itself. Without a frame it counts as covering every panel that gets this far.
        if (m_frontFullScreen) {
            const std::optional<ScreenInfo> screen = panel->liveScreen();
            covered = !m_frontFrame || (screen && m_frontFrame->intersects(Rect::fromQRectF(screen->frame)));
        }
        if (!covered && m_frontFrame) {
            const Rect overlap = m_frontFrame->intersected(dock);
            // Both sides must exceed 2: an overlap of 300 by 2 is ignored, 300 by 3 counts.
            covered = !overlap.isEmpty() && overlap.width > minimumOverlap && overlap.height > minimumOverlap;
        }

        bool hide = false;
        if (covered) {
            state = {true, std::nullopt};
            hide = true;
        } else if (state.hidden) {
            // Example: a window leaves the dock at 10.00. That run stores clearSince 10.00 and
            // keeps the dock hidden; a run at 10.05 changes nothing; one at 10.20 finds more than
            // 0.15 s gone, resets the state and lets the dock return. Being covered in between
            // wipes clearSince, so the delay starts afresh.
            if (!state.clearSince) {
                state.clearSince = current;
                hide = true;
            } else if (current - *state.clearSince >= clearDelay) {
                state = {};
            } else {
                hide = true;
            }
        }
        m_states.insert(panel.data(), state);

        if (panel->overlapHidden() != hide) {
            // The flag is set before the timer update and the poll, so both see the new value.
            panel->setOverlapHidden(hide);
            if (hide)
                panel->pushPointerToDistantPast();
            panel->updateAutoHideTimer();
            panel->pollPointer();
        }
        if (hide && state.clearSince) {
            const double due = *state.clearSince + clearDelay;
            // One timer serves all panels, set to the earliest due time; the run it triggers plans
            // the next.
            deadline = deadline ? std::min(*deadline, due) : due;
        }
    }

    if (deadline) {
        QPointer<ShelfOverlapMonitor> self(this);
        // A due time only 0.004 s away still waits 0.01 s, which keeps evaluate() from rerunning
        // in a tight loop.
        m_recheck.replace(m_scheduler.after(this, std::max(*deadline - current, minimumRecheck), [self] {
            if (self)
                self->evaluate();
        }));
    }
}

} // namespace morvick
