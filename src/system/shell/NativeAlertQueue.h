#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace morvick {

class Alerts;
class DesktopActivityGate;
class Scheduler;

// The modal error messages of the whole program, shown one at a time. A
// message waits while another is on screen or while nobody can see the
// desktop; an equal message already waiting is not queued twice. Main thread.
class NativeAlertQueue final : public QObject {
    Q_OBJECT
public:
    NativeAlertQueue(Alerts& alerts, const DesktopActivityGate& gate, Scheduler& scheduler,
                     QObject* parent = nullptr);
    ~NativeAlertQueue() override;

    // Queues the message (unless an equal one waits) and shows the next one.
    void present(const QString& message);
    // Shows the first waiting message unless one is on screen or the desktop
    // is inactive; the owner calls it again when the desktop becomes active.
    void presentNext();

    // Waiting messages, oldest first (the one on screen is no longer here).
    const QStringList& pending() const { return m_pending; }
    bool isPresenting() const { return m_presenting; }

signals:
    // Right before a modal alert shows, so floating cards can step aside.
    // Other parts about to run an alert of their own emit it through announce().
    void willPresentNativeAlert();

public:
    void announce() { emit willPresentNativeAlert(); }

private:
    void show(const QString& message);

    Alerts& m_alerts;
    const DesktopActivityGate& m_gate;
    Scheduler& m_scheduler;
    QStringList m_pending;
    bool m_presenting = false;
};

} // namespace morvick
