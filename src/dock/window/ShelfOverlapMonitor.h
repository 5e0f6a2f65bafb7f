#pragma once

#include "system/windows/DockWindowReservation.h"
#include "foundation/Geometry.h"
#include "foundation/Scheduler.h"
#include "platform/Accessibility.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

namespace morvick {

class FrontApplication;
class Screens;
class ScreenDockPanel;
class WindowObserverHub;

// Per-panel overlap state: covered now, and since when it has been clear again.
struct ShelfOverlapState {
    bool hidden = false;
    std::optional<double> clearSince; // continuous seconds
    bool operator==(const ShelfOverlapState&) const = default;
};

// Hides a dock while the front window covers it and brings it back once the
// overlap has been gone for 0.15 s without interruption. Needs accessibility
// trust; without it, it waits and starts by itself once trust is granted.
// Main thread.
class ShelfOverlapMonitor final : public QObject {
    Q_OBJECT
public:
    using Panels = QList<QPointer<ScreenDockPanel>>;
    static constexpr double clearDelay = 0.15;
    static constexpr double minimumRecheck = 0.01;
    static constexpr double minimumOverlap = 2.0;

    ShelfOverlapMonitor(std::unique_ptr<WindowObserverHub> hub, std::unique_ptr<FrontApplication> front,
                        Screens& screens, Scheduler& scheduler, std::function<bool()> isTrusted, int ownPid,
                        QObject* parent = nullptr);
    ~ShelfOverlapMonitor() override;

    void start(const QList<DockWindowReservation>& reservations, const Panels& panels);
    void stop();

    bool isRunning() const { return m_isRunning; }
    bool isWaitingForAccess() const { return m_waiting.has_value(); }
    const std::optional<Rect>& frontFrame() const { return m_frontFrame; }
    ShelfOverlapState state(const ScreenDockPanel* panel) const { return m_states.value(panel); }
    bool hasPendingRecheck() const { return m_recheck.isActive(); }
    WindowObserverHub& hub() const { return *m_hub; }

private:
    struct Waiting {
        QList<DockWindowReservation> reservations;
        Panels panels;
    };
    void waitForAccess(const QList<DockWindowReservation>& reservations, const Panels& panels);
    void endWaiting();
    void reportFront();
    void soon(std::function<void()> work);
    void handleWindowEvent(int pid, const AXElement& window, int kind, const std::optional<Rect>& frame,
                           bool fullScreen);
    void setFront(const std::optional<Rect>& serverFrame, bool fullScreen);
    void evaluate();
    double now() const;

    std::unique_ptr<WindowObserverHub> m_hub;
    std::unique_ptr<FrontApplication> m_front;
    Screens& m_screens;
    Scheduler& m_scheduler;
    std::function<bool()> m_isTrusted;
    int m_ownPid;

    bool m_isRunning = false;
    std::optional<Waiting> m_waiting;
    QMetaObject::Connection m_accessObserver;
    Panels m_panels;
    QHash<const ScreenDockPanel*, ShelfOverlapState> m_states;
    std::optional<AXElement> m_frontWindow;
    std::optional<Rect> m_frontFrame; // screen coordinates
    bool m_frontFullScreen = false;
    QList<QMetaObject::Connection> m_observers;
    ScopedTask m_recheck;
};

} // namespace morvick
