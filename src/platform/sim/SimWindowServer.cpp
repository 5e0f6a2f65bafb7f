/*
 * Answers the Dock-area calls from the desktop's dock server state and turns its area changes into
 * notifications. The kind of calls the server has is looked at first: with None, reads, writes and
 * registrations fail before a fault is taken. Events go out only once registerNotification() has
 * put their type into m_registered, which the handler connected in the constructor checks on each
 * move.
 */
#include "platform/sim/SimWindowServer.h"

#include "platform/sim/SimDesktop.h"

#include <QDataStream>
#include <QIODevice>

namespace morvick {

SimWindowServer::SimWindowServer(SimDesktop& desktop, QObject* parent) : WindowServer(parent), m_desktop(desktop)
{
    connect(&desktop, &SimDesktop::dockAreaMoved, this, [this](const QRectF& rect) {
        if (!m_registered.contains(dockRectChangedEvent))
            return;
        // The event carries the new rectangle as four 32-bit floats.
        QByteArray payload;
        // Both settings below are needed: by default QDataStream writes big-endian and widens each
        // float to 8 bytes, which would give 32 bytes in place of 16.
        QDataStream stream(&payload, QIODevice::WriteOnly);
        stream.setByteOrder(QDataStream::LittleEndian);
        stream.setFloatingPointPrecision(QDataStream::SinglePrecision);
        stream << float(rect.x()) << float(rect.y()) << float(rect.width()) << float(rect.height());
        emit notified(dockRectChangedEvent, payload);
    });
}

WindowServer::DockRectCalls SimWindowServer::dockRectCalls() const { return m_desktop.dockServer().calls; }

bool SimWindowServer::canRegisterNotifications() const
{
    return m_desktop.dockServer().calls != DockRectCalls::None && m_desktop.dockServer().canRegisterNotifications;
}

std::optional<DockArea> SimWindowServer::dockArea() const
{
    const SimDockServer& server = m_desktop.dockServer();
    if (server.calls == DockRectCalls::None)
        return std::nullopt;
    if (auto fault = m_desktop.faults().take(QStringLiteral("windowServer.getDockRect")); fault && fault->kind != SimFault::Kind::Late)
        return std::nullopt;
    DockArea area = server.area;
    // Under Reason the caller reads orientation 0, whatever the server holds.
    if (server.calls == DockRectCalls::Reason)
        area.orientation = 0;
    return area;
}

DockAreaWrite SimWindowServer::setDockArea(const DockArea& area)
{
    SimDockServer& server = m_desktop.dockServer();
    if (server.calls == DockRectCalls::None)
        return DockAreaWrite::refused;
    // Logged before the fault is looked at, so writes that a fault refuses are in the log too.
    server.writes.append(area);
    if (auto fault = m_desktop.faults().take(QStringLiteral("windowServer.setDockRect"))) {
        switch (fault->kind) {
        case SimFault::Kind::Refuse: return DockAreaWrite::refused;
        case SimFault::Kind::Fail: return DockAreaWrite::notNow;
        case SimFault::Kind::Timeout: return DockAreaWrite::accepted;
        // The write takes hold at once; the fault's delay is not used here.
        case SimFault::Kind::Late: break;
        }
    }
    server.area = area;
    if (server.calls == DockRectCalls::Reason)
        server.area.orientation = 0;
    return DockAreaWrite::accepted;
}

bool SimWindowServer::registerNotification(int eventType)
{
    if (!canRegisterNotifications())
        return false;
    if (m_desktop.faults().take(QStringLiteral("windowServer.registerNotify")))
        return false;
    m_registered.insert(eventType);
    return true;
}

bool SimWindowServer::preflightScreenCaptureAccess() const { return m_desktop.permissions().screenCaptureAllowed; }

} // namespace morvick
