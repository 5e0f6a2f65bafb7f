#pragma once

#include "foundation/Geometry.h"
#include "foundation/Scheduler.h"
#include "platform/WindowServer.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <optional>

namespace morvick {

enum class DockPosition;
class Screens;
class Workspace;
struct ScreenInfo;

// Reserves the dock's strip along one screen edge with the window server, the
// way the system Dock's own area is reserved, and gives the saved area back
// when the strip is no longer wanted. Everything switches itself off when the
// window server's calls are missing, and for good once the window server
// refuses. A strip that cannot be carried now (on a desktop that reserves
// only at its outer edges, or before the dock stands there) stays asked for
// and is tried again with the next request. Main thread; one per process (the
// dock window controller's).
class DockSpaceReservation final : public QObject {
    Q_OBJECT
public:
    // What the dock wants reserved; screen coordinates (bottom-left origin).
    struct Request {
        quint32 display = 0;
        Rect screen;
        Rect shelf; // only its position and length along the edge count
        DockPosition position{};
        double thickness = 0;
        bool operator==(const Request&) const = default;
    };

    static constexpr double screenChangeDelay = 0.3;
    static constexpr double dockRelaunchDelay = 1.0;
    static constexpr double foreignChangeDelay = 0.04;

    DockSpaceReservation(WindowServer& windowServer, Screens& screens, Workspace& workspace, Scheduler& scheduler,
                         QObject* parent = nullptr);
    // Gives the saved area back.
    ~DockSpaceReservation() override;

    // Asks for the request, or releases with none. A repeated request writes
    // nothing while the window server still holds it.
    void reserve(const std::optional<Request>& request);
    void release();
    // The screen's visible frame with the reserved strip given back.
    Rect visibleFrame(const ScreenInfo& screen) const;

    // The strip in window-server coordinates, whole points (halves away from zero).
    static Rect serverRect(const Request& request, double primaryMaxY);
    static int orientationCode(DockPosition position);

    const std::optional<Request>& request() const { return m_request; }
    const std::optional<DockArea>& original() const { return m_original; }
    const std::optional<DockArea>& published() const { return m_published; }
    bool refused() const { return m_refused; }
    // The area last asked for that the window server could not carry then.
    const std::optional<DockArea>& postponed() const { return m_postponed; }
    bool isListening() const { return m_listening; }
    bool hasPendingReassert() const { return m_reassert.isActive(); }

private:
    bool available() const { return m_windowServer.dockRectCalls() != WindowServer::DockRectCalls::None; }
    void publish();
    void postpone(const DockArea& wanted);
    void startListening();
    void dockRectDidChange(const std::optional<QRectF>& rect);
    void scheduleReassert(double delay);
    // Whether the window server now holds `wanted`, as far as its calls can tell.
    bool holds(const std::optional<DockArea>& read, const DockArea& wanted) const;

    WindowServer& m_windowServer;
    Screens& m_screens;
    Workspace& m_workspace;
    Scheduler& m_scheduler;

    std::optional<Request> m_request;
    std::optional<DockArea> m_original;
    std::optional<DockArea> m_published;
    bool m_refused = false;
    std::optional<DockArea> m_postponed;
    QList<QMetaObject::Connection> m_observers;
    ScopedTask m_reassert;
    bool m_listening = false;
    QMetaObject::Connection m_notifications;
};

} // namespace morvick
