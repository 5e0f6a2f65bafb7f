/*
 * Shows messages one modal alert at a time, in order, and holds them back while the desktop is
 * inactive.
 */
#include "system/shell/NativeAlertQueue.h"

#include "foundation/Scheduler.h"
#include "platform/Alerts.h"
#include "system/session/DesktopActivityGate.h"

#include <QCoreApplication>
#include <QPointer>

namespace morvick {

NativeAlertQueue::NativeAlertQueue(Alerts& alerts, const DesktopActivityGate& gate, Scheduler& scheduler,
                                   QObject* parent)
    : QObject(parent), m_alerts(alerts), m_gate(gate), m_scheduler(scheduler)
{
}

NativeAlertQueue::~NativeAlertQueue() = default;

void NativeAlertQueue::present(const QString& message)
{
    // Only waiting messages are compared; the one on screen has left the list, so its text can be
    // queued again.
    if (m_pending.contains(message))
        return;
    m_pending.append(message);
    presentNext();
}

void NativeAlertQueue::presentNext()
{
    if (m_presenting || m_pending.isEmpty() || m_gate.suspended())
        return;
    // Set before the signal, so a slot that calls present() only adds to the queue.
    m_presenting = true;
    const QString message = m_pending.takeFirst();
    emit willPresentNativeAlert();
    // One turn later, so whatever the announcement started runs first.
    QPointer<NativeAlertQueue> self(this);
    m_scheduler.after(this, 0.0, [self, message] {
        if (self)
            self->show(message);
    });
}

void NativeAlertQueue::show(const QString& message)
{
    if (m_gate.suspended()) {
        // The desktop went away in the meantime: the message waits, first in line.
        m_pending.prepend(message);
        // Without this reset, no later call could start an alert.
        m_presenting = false;
        return;
    }
    const QString ok = QCoreApplication::translate("NativeAlert", "OK", "Alert");
    m_alerts.runModal(AlertRequest{QStringLiteral("Morvick"), message, {ok}, AlertRequest::Style::warning});
    // Stays set while the alert is open, so messages arriving meanwhile wait for the call below.
    m_presenting = false;
    presentNext();
}

} // namespace morvick
