/*
 * Turns wake-ups, network returns, clock changes, slot starts and desktop activity into one
 * pending attempt at a time. Each trigger calls scheduleAttempt(), which replaces the task already
 * waiting, and the last of a burst leads to attempt(), where the gate and the throttle decide
 * whether the update check is asked for. A second timer re-arms itself for each slot boundary.
 * start() connects the triggers and stop() undoes them.
 */
#include "app/MorvickMaintenance.h"

#include "foundation/Clock.h"
#include "platform/NetworkPath.h"
#include "platform/SystemEvents.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "system/session/DesktopActivityGate.h"

#include <QPointer>
#include <algorithm>
#include <cmath>
#include <limits>

namespace morvick {

namespace {
constexpr double distantPast = -std::numeric_limits<double>::infinity();
}

MorvickMaintenance::MorvickMaintenance(Dependencies dependencies, QObject* parent)
    : QObject(parent), m_deps(std::move(dependencies)), m_lastAttempt(distantPast), m_notBefore(distantPast)
{
}

MorvickMaintenance::~MorvickMaintenance() { stop(); }

// Rounds down, so 43199 is in slot 0 and 43200 begins slot 1.
qint64 MorvickMaintenance::slot(double unixSeconds) { return qint64(std::floor(unixSeconds / slotLength)); }

double MorvickMaintenance::now() const { return m_deps.scheduler.clock().unixSeconds(); }

bool MorvickMaintenance::inactive() const { return m_deps.gate.suspended(); }

void MorvickMaintenance::start()
{
    if (m_running)
        return;
    m_running = true;
    QPointer<MorvickMaintenance> self(this);
    m_observers << connect(&m_deps.path, &NetworkPath::changed, this, [self] {
        if (self)
            self->networkChanged();
    });
    auto wake = [self] {
        if (!self)
            return;
        // The floor outlasts this one task: a trigger with a shorter delay may replace the
        // attempt, but cannot bring it forward.
        self->m_notBefore = self->now() + wakeDelay;
        self->scheduleAttempt(wakeDelay);
    };
    m_observers << connect(&m_deps.workspace, &Workspace::didWake, this, wake);
    m_observers << connect(&m_deps.workspace, &Workspace::screensDidWake, this, wake);
    m_observers << connect(&m_deps.systemEvents, &SystemEvents::clockChanged, this, [self] {
        if (!self)
            return;
        self->scheduleSlotTimer();
        self->scheduleAttempt(clockChangeDelay);
    });
    // The path's first report is the state it finds at start: the baseline a
    // later return of the network is measured against.
    networkChanged();
    scheduleSlotTimer();
    scheduleAttempt(0.0);
}

void MorvickMaintenance::networkChanged()
{
    const bool available = m_deps.path.current().status == NetworkPathStatus::Status::Satisfied;
    const std::optional<bool> before = std::exchange(m_networkWasAvailable, available);
    // Only a return of the network counts; the first report sets the baseline.
    if (before == false && available)
        scheduleAttempt(networkDelay);
}

void MorvickMaintenance::stop()
{
    m_running = false;
    // Forgets the baseline, so the first report after another start() does not count as a return
    // of the network.
    m_networkWasAvailable.reset();
    m_timer.cancel();
    m_pending.cancel();
    for (const QMetaObject::Connection& connection : std::as_const(m_observers))
        disconnect(connection);
    m_observers.clear();
}

void MorvickMaintenance::setInactive(bool isInactive)
{
    if (isInactive) {
        // The slot timer keeps running; an attempt it schedules meanwhile ends at the gate without
        // recording its slot.
        m_pending.cancel();
        return;
    }
    if (!m_running)
        return;
    m_notBefore = now() + wakeDelay;
    scheduleAttempt(wakeDelay);
    scheduleSlotTimer();
}

void MorvickMaintenance::scheduleSlotTimer()
{
    const double current = now();
    const double fireDate = double(slot(current) + 1) * slotLength;
    // At 50000 s the slot is 1, the next begins at 86400 and the wait is 36400 s. The one-second
    // minimum keeps a timer set just before a boundary from firing again at once.
    const double interval = std::max(fireDate - current, 1.0);
    QPointer<MorvickMaintenance> self(this);
    m_timer.replace(m_deps.scheduler.after(
        this, interval,
        [self] {
            if (!self)
                return;
            self->scheduleAttempt(0.0);
            self->scheduleSlotTimer();
        },
        1.0));
}

void MorvickMaintenance::scheduleAttempt(double delay)
{
    // After a wake at time t the floor is t + 30, so a network return at t + 5 that asks for 2 s
    // waits 25 s.
    const double wait = std::max(delay, m_notBefore - now());
    QPointer<MorvickMaintenance> self(this);
    m_pending.replace(m_deps.scheduler.after(this, std::max(wait, 0.0), [self] {
        if (self)
            self->attempt();
    }));
}

void MorvickMaintenance::attempt()
{
    m_pending.cancel();
    if (inactive())
        return;
    const double current = now();
    const qint64 currentSlot = slot(current);
    const QString key = QString::fromLatin1(completedSlotKey);
    const qint64 completed = m_deps.defaults.integerValue(key).value_or(0);
    // Both conditions must hold to skip: a new slot runs even seconds after the last attempt, and
    // the first attempt of this object runs even in a recorded slot, because its last attempt lies
    // infinitely far back.
    if (completed == currentSlot && current - m_lastAttempt < throttleInterval)
        return;
    m_lastAttempt = current;
    // Stored before the check is asked for, so the key marks an attempt, whatever comes of the
    // check.
    m_deps.defaults.set(key, PlistValue(currentSlot));
    if (m_deps.checkInBackground)
        m_deps.checkInBackground();
}

} // namespace morvick
