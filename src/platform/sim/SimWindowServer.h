#pragma once

#include "platform/WindowServer.h"

#include <QSet>

namespace morvick {

class SimDesktop;

// The Dock-area calls over the desktop's `dockServer()` state. Faults:
// "windowServer.getDockRect" (Fail/Refuse/Timeout: the read reports a nonzero
// status), "windowServer.setDockRect" (Refuse: the write is refused; Fail:
// this area cannot be carried now; Timeout: it reports success but the area
// is not held), "windowServer.registerNotify".
class SimWindowServer final : public WindowServer {
    Q_OBJECT
public:
    explicit SimWindowServer(SimDesktop& desktop, QObject* parent = nullptr);

    DockRectCalls dockRectCalls() const override;
    bool canRegisterNotifications() const override;
    std::optional<DockArea> dockArea() const override;
    DockAreaWrite setDockArea(const DockArea& area) override;
    bool registerNotification(int eventType) override;
    bool preflightScreenCaptureAccess() const override;

    bool isRegistered(int eventType) const { return m_registered.contains(eventType); }

private:
    SimDesktop& m_desktop;
    QSet<int> m_registered;
};

} // namespace morvick
