/*
 * Answers whether an application may be automated, either on the calling thread or through a
 * serial worker that ends up in the same function. One mutex covers both routes, so a direct call
 * waits while the worker's query is open, and the other way round. The static pointer to the
 * shared instance does not own it: whoever installs the object must keep it alive while others use
 * it.
 */
#include "system/workspace/AutomationPermission.h"

#include "system/session/DesktopActivityGate.h"
#include "foundation/SerialWorker.h"
#include "platform/AutomationConsent.h"

#include <QPointer>
#include <atomic>

namespace morvick {

namespace {
std::atomic<AutomationPermission*> sharedInstance {nullptr};
} // namespace

AutomationPermission::AutomationPermission(AutomationConsent& consent, const DesktopActivityGate& gate)
    : m_consent(consent)
    , m_gate(gate)
    , m_worker(std::make_unique<SerialWorker>(QStringLiteral("Morvick.automation-permission")))
{
}

AutomationPermission::~AutomationPermission()
{
    AutomationPermission* self = this;
    // Clears the pointer only if it still names this object, so destroying an older instance
    // leaves a newer one installed. A failed exchange overwrites its first argument, hence the
    // local copy.
    sharedInstance.compare_exchange_strong(self, nullptr);
    // A consent check may still run at quit, holding the query lock: the worker
    // lets it finish before the lock and the other members go.
    m_worker.reset();
}

AutomationPermission* AutomationPermission::shared() { return sharedInstance.load(); }

void AutomationPermission::setShared(AutomationPermission* instance) { sharedInstance.store(instance); }

int AutomationPermission::statusNow(const QString& bundleIdentifier, bool askUserIfNeeded)
{
    std::lock_guard guard(m_queryLock);
    // Read after the lock is taken: a call that waited behind a long prompt judges the desktop as
    // it is when its turn comes.
    if (m_gate.suspended())
        return desktopInactiveStatus;
    return m_consent.status(bundleIdentifier, askUserIfNeeded);
}

void AutomationPermission::status(const QString& bundleIdentifier, bool askUserIfNeeded, QObject* context,
                                  std::function<void(int)> done)
{
    m_worker->run<int>(context, [this, bundleIdentifier, askUserIfNeeded]() {
        return statusNow(bundleIdentifier, askUserIfNeeded);
    }, std::move(done));
}

} // namespace morvick
