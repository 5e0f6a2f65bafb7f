#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>

namespace morvick {

class AutomationConsent;
class DesktopActivityGate;
class SerialWorker;

// Whether this process may send Apple events to an application, asking the
// user when the caller allows it. One instance for the process: all consent
// queries go through its one worker, so at most one system prompt is pending.
class AutomationPermission {
public:
    // What the query answers while the desktop is inactive (user cancelled):
    // no query is made then, so no prompt can appear over a locked screen.
    static constexpr int desktopInactiveStatus = -128;
    static constexpr int allowedStatus = 0;
    static constexpr int deniedStatus = -1743;

    AutomationPermission(AutomationConsent& consent, const DesktopActivityGate& gate);
    ~AutomationPermission();
    AutomationPermission(const AutomationPermission&) = delete;
    AutomationPermission& operator=(const AutomationPermission&) = delete;

    // Asynchronous: the query runs on the permission worker; `done` runs on the
    // caller's thread afterwards, and only while `context` lives.
    void status(const QString& bundleIdentifier, bool askUserIfNeeded, QObject* context,
                std::function<void(int)> done);

    // The same query made on the calling thread (for code that already runs on
    // a worker of its own). 0 allowed; -1743 refused; anything else not allowed.
    int statusNow(const QString& bundleIdentifier, bool askUserIfNeeded);

    // The process-wide instance, once the composition root has installed one.
    static AutomationPermission* shared();
    static void setShared(AutomationPermission* instance);

private:
    AutomationConsent& m_consent;
    const DesktopActivityGate& m_gate;
    // Serialises direct queries with the worker's, one prompt at a time.
    std::mutex m_queryLock;
    // Last, so it goes first: its running job uses everything above.
    std::unique_ptr<SerialWorker> m_worker;
};

} // namespace morvick
