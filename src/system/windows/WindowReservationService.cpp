#include "system/windows/WindowReservationService.h"

#include "platform/Accessibility.h"
#include "platform/Workspace.h"
#include "system/session/DesktopActivityGate.h"
#include "system/windows/WindowObserverHub.h"
#include "system/windows/WindowReservationWorker.h"

#include <QHash>
#include <QPointer>

namespace morvick {

WindowReservationService::WindowReservationService(QObject* parent) : Observable(parent) {}

WindowReservationService::WindowReservationService(Dependencies dependencies, QObject* parent)
    : Observable(parent), m_deps(std::move(dependencies))
{
    m_accessibilityGranted = m_deps->accessibility.isProcessTrusted(false);
    Workspace* workspace = &m_deps->workspace;
    m_worker = std::make_unique<WindowReservationWorker>(WindowReservationWorker::Dependencies{
        m_deps->accessibility, m_deps->windowList, m_deps->gate, m_deps->scheduler, m_deps->ownPid,
        m_deps->leftButtonDown, [workspace](int pid) {
            const std::optional<RunningApplicationInfo> application = workspace->runningApplication(pid);
            return application ? application->bundleIdentifier : QString();
        }});
    m_hub = std::make_unique<WindowObserverHub>(WindowObserverHub::Dependencies{
        m_deps->accessibility, &m_deps->workspace, &m_deps->windowList, &m_deps->gate, &m_deps->scheduler,
        m_deps->ownPid});
}

// The hub and the worker stop themselves synchronously as they go.
WindowReservationService::~WindowReservationService() = default;

void WindowReservationService::update(const QList<DockWindowReservation>& reservations,
                                      const QSet<QString>& exclusions)
{
    ++m_updateCount;
    const bool unchanged = reservations == m_reservations && exclusions == m_exclusions;
    const bool hadReservations = !m_reservations.isEmpty();
    m_reservations = reservations;
    m_exclusions = exclusions;
    if (!m_deps)
        return;
    if (m_reservations.isEmpty()) {
        // The dock no longer reserves its strip: what was trimmed for it
        // takes its own frame back.
        if (hadReservations)
            m_worker->release();
        stop();
        return;
    }
    if (!m_activationObserver) {
        QPointer<WindowReservationService> self(this);
        m_activationObserver = connect(&m_deps->workspace, &Workspace::didActivate, this, [self] {
            if (!self)
                return;
            // At once, and again once the new application has settled; a
            // burst of activations leaves only the last second look.
            self->refresh();
            self->m_activationRefresh.replace(
                self->m_deps->scheduler.after(self, activationRefreshDelay, [self] {
                    if (self)
                        self->refresh();
                }));
        });
        // Another workspace shows other windows, and trust may have changed
        // meanwhile: look once more.
        m_spaceObserver = connect(&m_deps->workspace, &Workspace::activeSpaceDidChange, this, [self] {
            if (self)
                self->refresh();
        });
    }
    refresh();
    if (hadReservations && !unchanged && m_accessibilityGranted) {
        WindowReservationWorker* worker = m_worker.get();
        // The completion runs on the hub's queue; the worker takes it from any thread.
        m_hub->overlappingWindows([worker](QList<std::pair<int, AXElement>> windows) {
            worker->fitWindows(windows);
        });
    }
}

void WindowReservationService::stop()
{
    ++m_stopCount;
    m_reservations.clear();
    if (!m_deps)
        return;
    disconnect(m_activationObserver);
    m_activationObserver = {};
    disconnect(m_spaceObserver);
    m_spaceObserver = {};
    m_activationRefresh.cancel();
    m_interacting = false;
    m_worker->stop();
    if (m_hubRunning) {
        m_hubRunning = false;
        m_hub->stop();
    }
}

void WindowReservationService::refresh()
{
    if (!m_deps)
        return;
    set(m_accessibilityGranted, m_deps->accessibility.isProcessTrusted(false));
    if (!m_accessibilityGranted || m_reservations.isEmpty()) {
        m_interacting = false;
        m_worker->stop();
        if (m_hubRunning) {
            m_hubRunning = false;
            m_hub->stop();
        }
        return;
    }
    QHash<int, QString> identifiers;
    for (const RunningApplicationInfo& application : m_deps->workspace.runningApplications())
        identifiers.insert(application.pid, application.bundleIdentifier);
    // Our own window in front (a click on the dock) leaves the worker on the
    // application that was in front before.
    if (const std::optional<RunningApplicationInfo> front = m_deps->workspace.frontmostApplication();
        front && front->activationPolicy == ActivationPolicy::Regular && front->pid != m_deps->ownPid)
        m_previousPid = front->pid;
    m_worker->update(m_reservations, m_previousPid, m_exclusions, identifiers);
    if (m_hubRunning) {
        m_hub->start(m_reservations, m_exclusions);
        return;
    }
    m_hubRunning = true;
    QPointer<WindowReservationService> self(this);
    WindowReservationWorker* worker = m_worker.get();
    // Runs on the hub's queue: only hands the event on, after the delay its
    // kind calls for (a new window settles before it is fitted).
    m_hub->begin(m_reservations, m_exclusions, [self, worker](const WindowObserverHub::WindowEvent& event) {
        using Kind = WindowObserverHub::WindowEvent::Kind;
        double delay = 0;
        bool isMove = false;
        switch (event.kind) {
        case Kind::created: delay = createdDelay; break;
        case Kind::deminiaturized: delay = deminiaturizedDelay; break;
        case Kind::moved:
        case Kind::resized:
            delay = moveDelay;
            isMove = true;
            break;
        default: return;
        }
        const int pid = event.pid;
        const AXElement window = event.window;
        if (!self)
            return;
        QMetaObject::invokeMethod(
            self.data(),
            [self, worker, delay, pid, window, isMove] {
                if (self)
                    self->dispatch(delay, [worker, pid, window, isMove] {
                        worker->handleWindowEvent(pid, window, isMove);
                    });
            },
            Qt::AutoConnection);
    }, false);
}

void WindowReservationService::dispatch(double delay, std::function<void()> work)
{
    m_deps->scheduler.after(this, delay, std::move(work));
}

void WindowReservationService::requestAccessibility()
{
    if (!m_deps)
        return;
    (void)m_deps->accessibility.isProcessTrusted(true);
    refresh();
}

void WindowReservationService::pointerEvent(bool dragging)
{
    if (!m_deps || !m_hubRunning || dragging == m_interacting)
        return;
    m_interacting = dragging;
    m_worker->setInteracting(dragging);
}

} // namespace morvick
