/*
 * Keeps the dock's strip written as the window server's dock area and puts the saved area back
 * afterwards. reserve() saves the original once, stores the request and calls publish(), which
 * writes the area and reads it back before trusting it. Screen changes, a relaunch of the system
 * Dock and foreign writes lead back to publish() through one delayed task. m_published is set only
 * after a confirmed write, and m_refused is never cleared once set.
 */
#include "dock/window/DockSpaceReservation.h"

#include "foundation/Logging.h"
#include "model/DockPreferences.h"
#include "platform/Screens.h"
#include "platform/Workspace.h"

#include <QPointer>
#include <QtEndian>
#include <cmath>

namespace morvick {

DockSpaceReservation::DockSpaceReservation(WindowServer& windowServer, Screens& screens, Workspace& workspace,
                                           Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_windowServer(windowServer), m_screens(screens), m_workspace(workspace), m_scheduler(scheduler)
{
}

DockSpaceReservation::~DockSpaceReservation()
{
    release();
    // release() drops the connections in m_observers but leaves this one, which lasts as long as
    // the object.
    disconnect(m_notifications);
}

int DockSpaceReservation::orientationCode(DockPosition position)
{
    switch (position) {
    case DockPosition::left: return 3;
    case DockPosition::bottom: return 2;
    case DockPosition::right: return 4;
    case DockPosition::top: return 1;
    }
    return 0;
}

Rect DockSpaceReservation::serverRect(const Request& request, double primaryMaxY)
{
    // With primaryMaxY 1080, a bottom strip at y 0 and 80.4 thick has its top at 80.4. Flipped,
    // its y is 999.6, rounded to 1000, and its height is rounded to 80.
    const double t = request.thickness;
    const Rect& s = request.screen;
    const Rect& shelf = request.shelf;
    Rect strip;
    switch (request.position) {
    case DockPosition::left: strip = {s.minX(), shelf.minY(), t, shelf.height}; break;
    case DockPosition::bottom: strip = {shelf.minX(), s.minY(), shelf.width, t}; break;
    case DockPosition::right: strip = {s.maxX() - t, shelf.minY(), t, shelf.height}; break;
    case DockPosition::top: strip = {shelf.minX(), s.maxY() - t, shelf.width, t}; break;
    }
    // std::round rounds halves away from zero.
    return {std::round(strip.minX()), std::round(primaryMaxY - strip.maxY()), std::round(strip.width),
            std::round(strip.height)};
}

void DockSpaceReservation::reserve(const std::optional<Request>& request)
{
    // After a refusal even an empty request ends here; nothing is published by then.
    if (!available() || m_refused)
        return;
    if (!request) {
        release();
        return;
    }
    // The original is read only while none is held, before the first write. Reading it again later
    // could save the dock's own strip as the area to restore.
    if (!m_original) {
        const std::optional<DockArea> area = m_windowServer.dockArea();
        if (!area) {
            m_refused = true;
            return;
        }
        m_original = area;
        startListening();
    }
    // Stored before publish(), which reads it now and again on each later reassert.
    m_request = request;
    publish();
}

bool DockSpaceReservation::holds(const std::optional<DockArea>& read, const DockArea& wanted) const
{
    if (!read)
        return false;
    // The older pair of calls cannot report an edge: it reads back 0, so only
    // what it can report is compared.
    if (m_windowServer.dockRectCalls() == WindowServer::DockRectCalls::Reason)
        return read->rect == wanted.rect && read->reason == wanted.reason;
    return *read == wanted;
}

void DockSpaceReservation::publish()
{
    if (!available() || m_refused || !m_request || !m_original)
        return;
    const QList<ScreenInfo> screens = m_screens.screens();
    // QRectF::bottom() is y plus height, which is the upper edge of the first screen in
    // bottom-left coordinates.
    const double primaryMaxY = screens.isEmpty() ? m_request->screen.maxY() : screens.first().frame.bottom();
    const Rect rect = serverRect(*m_request, primaryMaxY);
    const DockArea wanted{rect.toQRectF(), m_original->reason, orientationCode(m_request->position)};

    // The memory of the last write is not enough, since something else may have changed the area
    // meanwhile; the server is asked too.
    if (m_published == wanted && holds(m_windowServer.dockArea(), wanted))
        return;
    // A second try follows a failed write as well as an accepted one that reads back differently.
    // An answer of notNow leaves at once and does not count as a refusal.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DockAreaWrite written = m_windowServer.setDockArea(wanted);
        if (written == DockAreaWrite::notNow)
            return postpone(wanted);
        if (written == DockAreaWrite::accepted && holds(m_windowServer.dockArea(), wanted)) {
            m_published = wanted;
            m_postponed.reset();
            return;
        }
    }
    (void)m_windowServer.setDockArea(*m_original);
    // Cleared because the original has just been written back; release() then has nothing to undo.
    m_published.reset();
    m_postponed.reset();
    m_refused = true;
    qCWarning(lcWindow) << "The window server refuses the dock's area; no space is reserved from now on";
}

void DockSpaceReservation::postpone(const DockArea& wanted)
{
    // Whatever was reserved before belongs to a strip the dock has left.
    if (m_published)
        (void)m_windowServer.setDockArea(*m_original);
    // m_original and m_request stay, so the next reserve() or reassert can try again without
    // reading the area anew.
    m_published.reset();
    // The same area postponed repeatedly is logged once.
    if (m_postponed != wanted)
        qCInfo(lcWindow) << "The dock's strip" << wanted.rect << "cannot be reserved here now; trying again with the next layout";
    m_postponed = wanted;
}

void DockSpaceReservation::startListening()
{
    // m_listening survives release(), so a later reservation registers no second time, while the
    // observers below are connected afresh.
    if (!m_listening && m_windowServer.canRegisterNotifications()) {
        m_listening = m_windowServer.registerNotification(WindowServer::dockRectChangedEvent);
        if (m_listening) {
            m_notifications = connect(&m_windowServer, &WindowServer::notified, this,
                                      [this](int eventType, const QByteArray& payload) {
                                          if (eventType != WindowServer::dockRectChangedEvent)
                                              return;
                                          std::optional<QRectF> rect;
                                          // A shorter payload leaves the rect empty, which
                                          // dockRectDidChange() treats as a change of unknown
                                          // content.
                                          if (payload.size() >= 16) {
                                              // Four little-endian 32-bit floats.
                                              const char* data = payload.constData();
                                              rect = QRectF(qFromLittleEndian<float>(data), qFromLittleEndian<float>(data + 4),
                                                            qFromLittleEndian<float>(data + 8),
                                                            qFromLittleEndian<float>(data + 12));
                                          }
                                          dockRectDidChange(rect);
                                      });
        }
    }
    m_observers << connect(&m_screens, &Screens::changed, this, [this] { scheduleReassert(screenChangeDelay); });
    m_observers << connect(&m_workspace, &Workspace::didLaunch, this,
                           [this](const RunningApplicationInfo& application) {
                               if (application.bundleIdentifier == QLatin1String("com.apple.dock"))
                                   scheduleReassert(dockRelaunchDelay);
                           });
}

void DockSpaceReservation::dockRectDidChange(const std::optional<QRectF>& rect)
{
    if (!m_request || !m_published || m_refused)
        return;
    // A report of the published rect needs no answer. Any other schedules publish(), which still
    // writes nothing if the server turns out to hold the strip.
    if (rect && *rect == m_published->rect)
        return;
    scheduleReassert(foreignChangeDelay);
}

void DockSpaceReservation::scheduleReassert(double delay)
{
    QPointer<DockSpaceReservation> self(this);
    m_reassert.replace(m_scheduler.after(this, delay, [self] {
        if (self)
            self->publish();
    }));
}

void DockSpaceReservation::release()
{
    // Cancelled first, so that no waiting publish() puts the strip back after the original is
    // restored.
    m_reassert.cancel();
    for (const QMetaObject::Connection& connection : std::as_const(m_observers))
        disconnect(connection);
    m_observers.clear();
    m_request.reset();
    m_postponed.reset();
    if (available() && m_original) {
        // With nothing published there is nothing to undo: postpone() and a refusal have already
        // restored the original.
        if (m_published)
            (void)m_windowServer.setDockArea(*m_original);
        m_published.reset();
        m_original.reset();
    }
}

Rect DockSpaceReservation::visibleFrame(const ScreenInfo& screen) const
{
    Rect visible = Rect::fromQRectF(screen.visibleFrame);
    // Without a confirmed strip on this very display the visible frame has lost nothing to the
    // dock, so it is returned as it is.
    if (!m_request || !m_published || m_refused || screen.displayNumber != m_request->display)
        return visible;
    const Rect frame = Rect::fromQRectF(screen.frame);
    const double t = m_request->thickness;
    double minX = visible.minX(), minY = visible.minY(), maxX = visible.maxX(), maxY = visible.maxY();
    // A bottom strip 80 thick that raised minY from 0 to 80 brings it back to 0. The clamp to the
    // frame matters when the visible frame has not shrunk yet: minY 0 would otherwise become -80.
    switch (m_request->position) {
    case DockPosition::left: minX = std::max(frame.minX(), minX - t); break;
    case DockPosition::right: maxX = std::min(frame.maxX(), maxX + t); break;
    case DockPosition::bottom: minY = std::max(frame.minY(), minY - t); break;
    case DockPosition::top: maxY = std::min(frame.maxY(), maxY + t); break;
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace morvick
