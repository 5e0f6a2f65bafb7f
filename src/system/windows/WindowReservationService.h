#pragma once

#include "system/windows/DockWindowReservation.h"
#include "foundation/Observable.h"
#include "foundation/Scheduler.h"

#include <QList>
#include <QMetaObject>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace morvick {

class Accessibility;
class DesktopActivityGate;
class WindowList;
class WindowObserverHub;
class WindowReservationWorker;
class Workspace;

// Keeps other applications' windows out of the strip each dock panel
// reserves, when the user chose that windows stop at the dock. It owns an
// observer hub and a reservation worker and runs them only while there are
// strips and Accessibility is granted; it follows which application is in
// front and holds every fit back while the user drags. Main thread.
class WindowReservationService : public Observable {
    Q_OBJECT
public:
    struct Dependencies {
        Accessibility& accessibility;
        Workspace& workspace;
        const WindowList& windowList;
        const DesktopActivityGate& gate;
        Scheduler& scheduler;
        int ownPid = 0;
        // Whether the left mouse button is down now; any thread.
        std::function<bool()> leftButtonDown = {};
    };

    static constexpr double activationRefreshDelay = 0.25;
    static constexpr double createdDelay = 0.35;
    static constexpr double deminiaturizedDelay = 0.6;
    static constexpr double moveDelay = 0.2;

    // Without dependencies the service only keeps what it is given (for
    // stores built without a desktop behind them).
    explicit WindowReservationService(QObject* parent = nullptr);
    WindowReservationService(Dependencies dependencies, QObject* parent = nullptr);
    ~WindowReservationService() override;

    bool accessibilityGranted() const { return m_accessibilityGranted; }

    // The dock's strips to keep windows out of (none: stop fitting), and the
    // bundle identifiers to leave alone.
    void update(const QList<DockWindowReservation>& reservations, const QSet<QString>& exclusions);
    void stop();
    void refresh();
    // Asks for Accessibility with the system's prompt, then refreshes.
    void requestAccessibility();
    // A left-button press, drag or release anywhere: fitting waits while the
    // user drags.
    void pointerEvent(bool dragging);

    const QList<DockWindowReservation>& reservations() const { return m_reservations; }
    const QSet<QString>& exclusions() const { return m_exclusions; }
    int stopCount() const { return m_stopCount; }
    int updateCount() const { return m_updateCount; }
    bool isRunning() const { return m_hubRunning; }
    bool isWatchingActivations() const { return bool(m_activationObserver); }
    bool isWatchingSpaces() const { return bool(m_spaceObserver); }
    bool isInteracting() const { return m_interacting; }
    std::optional<int> previousPid() const { return m_previousPid; }
    // For tests: what the service runs.
    WindowObserverHub* hub() const { return m_hub.get(); }
    WindowReservationWorker* worker() const { return m_worker.get(); }

private:
    void dispatch(double delay, std::function<void()> work);

    std::optional<Dependencies> m_deps;
    bool m_accessibilityGranted = false;
    std::unique_ptr<WindowReservationWorker> m_worker;
    std::unique_ptr<WindowObserverHub> m_hub;
    bool m_hubRunning = false;
    QList<DockWindowReservation> m_reservations;
    QSet<QString> m_exclusions;
    QMetaObject::Connection m_activationObserver;
    QMetaObject::Connection m_spaceObserver;
    ScopedTask m_activationRefresh;
    std::optional<int> m_previousPid;
    bool m_interacting = false;
    int m_stopCount = 0;
    int m_updateCount = 0;
};

} // namespace morvick
