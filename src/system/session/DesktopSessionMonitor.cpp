/*
 * Folds workspace signals and distributed notices into one set of session flags, and those into a
 * single inactive value. Both sources reach the same handler by name; it updates the flags, partly
 * from a fresh snapshot, and then publishes. Publishing writes the gate after every recognised
 * notice but calls the owner only when the value flips. Starting connects first and reads the
 * snapshot last; stopping leaves the gate as last written.
 */
#include "system/session/DesktopSessionMonitor.h"

#include "system/session/DesktopActivityGate.h"
#include "platform/DistributedNotifications.h"
#include "platform/Workspace.h"

#include <QPointer>

namespace morvick {

namespace {
// One list serves observing, filtering and unobserving, so each name observed in start() is
// released in stop().
const char* const distributedNames[] = {
    DesktopSessionMonitor::screenIsLocked,
    DesktopSessionMonitor::screenIsUnlocked,
    DesktopSessionMonitor::screenSaverDidStart,
    DesktopSessionMonitor::screenSaverDidStop,
};
} // namespace

DesktopSessionMonitor::DesktopSessionMonitor(Workspace& workspace, DistributedNotifications& distributed,
                                             Snapshot snapshot, DesktopActivityGate& gate, QObject* parent)
    : QObject(parent), m_workspace(workspace), m_distributed(distributed), m_snapshot(std::move(snapshot)), m_gate(gate)
{
}

// Qt would drop the connections by itself, but not the names observed on m_distributed, which must
// therefore outlive this object.
DesktopSessionMonitor::~DesktopSessionMonitor() { stop(); }

void DesktopSessionMonitor::start(Changed changed)
{
    if (isRunning())
        return;
    m_changed = std::move(changed);

    auto relay = [this](const char* name) {
        // Keeping the bare pointer is fine because the names are string literals that live as long
        // as the program.
        return [self = QPointer<DesktopSessionMonitor>(this), name] {
            if (self)
                self->handle(QString::fromLatin1(name));
        };
    };
    m_observations << connect(&m_workspace, &Workspace::willSleep, this, relay(willSleep));
    m_observations << connect(&m_workspace, &Workspace::didWake, this, relay(didWake));
    m_observations << connect(&m_workspace, &Workspace::screensDidSleep, this, relay(screensDidSleep));
    m_observations << connect(&m_workspace, &Workspace::screensDidWake, this, relay(screensDidWake));
    m_observations << connect(&m_workspace, &Workspace::sessionDidResignActive, this, relay(sessionDidResignActive));
    m_observations << connect(&m_workspace, &Workspace::sessionDidBecomeActive, this, relay(sessionDidBecomeActive));

    for (const char* name : distributedNames)
        m_distributed.observe(QString::fromLatin1(name));
    m_observations << connect(&m_distributed, &DistributedNotifications::posted, this,
                              [this](const QString& name, const QVariantMap&) {
                                  // Names observed for others are dropped here, and so is a
                                  // workspace name arriving by this route, though handle() would
                                  // accept it.
                                  for (const char* known : distributedNames) {
                                      if (name == QLatin1String(known)) {
                                          handle(name);
                                          return;
                                      }
                                  }
                              });

    // Replaces all the flags, including any left from an earlier run. The owner is then told even
    // if nothing changed, so it has a starting value.
    m_state = m_snapshot();
    m_gate.setSuspended(m_state.isInactive());
    if (m_changed)
        m_changed(m_state.isInactive());
}

void DesktopSessionMonitor::stop()
{
    for (const QMetaObject::Connection& connection : std::as_const(m_observations))
        disconnect(connection);
    // Keeps a second stop(), or one without a start(), from releasing names this object does not
    // hold.
    if (!m_observations.isEmpty()) {
        for (const char* name : distributedNames)
            m_distributed.unobserve(QString::fromLatin1(name));
    }
    m_observations.clear();
    m_changed = nullptr;
}

void DesktopSessionMonitor::handle(const QString& name)
{
    // Must be read before any flag changes, since publish() compares against it.
    const bool wasInactive = m_state.isInactive();
    const auto is = [&name](const char* known) { return name == QLatin1String(known); };

    if (is(screenIsLocked)) {
        m_state.locked = true;
    } else if (is(screenIsUnlocked)) {
        // The notice is only a hint: the lock is over when the window server says so.
        const DesktopSessionState fresh = m_snapshot();
        m_state.locked = fresh.locked;
        // Cleared by hand because DesktopSessionState::current() cannot detect a screen saver.
        // systemSleeping stays as it is: only didWake ends it.
        m_state.screenSaver = false;
        m_state.sessionActive = fresh.sessionActive;
        m_state.displaysSleeping = fresh.displaysSleeping;
    } else if (is(screenSaverDidStart)) {
        m_state.screenSaver = true;
    } else if (is(screenSaverDidStop)) {
        // A password-protected saver ends on the lock screen; the session says which.
        const DesktopSessionState fresh = m_snapshot();
        m_state.screenSaver = false;
        // The snapshot may add a lock here but not lift one; in this handler only the unlock
        // notice can do that. If the saver ends on the lock screen, the desktop stays inactive and
        // the owner hears nothing.
        m_state.locked = m_state.locked || fresh.locked;
    } else if (is(willSleep)) {
        m_state.systemSleeping = true;
    } else if (is(screensDidSleep)) {
        m_state.displaysSleeping = true;
    } else if (is(sessionDidResignActive)) {
        m_state.sessionActive = false;
    } else if (is(didWake) || is(screensDidWake)) {
        const DesktopSessionState fresh = m_snapshot();
        // Displays waking alone do not end system sleep, so the desktop stays inactive until
        // didWake arrives.
        if (is(didWake))
            m_state.systemSleeping = false;
        m_state.displaysSleeping = fresh.displaysSleeping;
        m_state.locked = m_state.locked || fresh.locked;
    } else if (is(sessionDidBecomeActive)) {
        const DesktopSessionState fresh = m_snapshot();
        m_state.sessionActive = fresh.sessionActive;
        m_state.displaysSleeping = fresh.displaysSleeping;
        m_state.locked = m_state.locked || fresh.locked;
    } else {
        return;
    }
    publish(wasInactive);
}

void DesktopSessionMonitor::publish(bool wasInactive)
{
    const bool inactive = m_state.isInactive();
    // The gate is written before the callback, so an owner that reads it there sees the new value.
    m_gate.setSuspended(inactive);
    if (inactive != wasInactive && m_changed)
        m_changed(inactive);
}

} // namespace morvick
