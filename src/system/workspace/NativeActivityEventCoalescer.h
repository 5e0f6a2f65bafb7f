#pragma once

#include "foundation/Scheduler.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <mutex>

class QObject;

namespace morvick {

class SerialWorker;

// Turns a burst of events into one call of the handler, `delay` seconds after
// the first event of the burst. Safe to use from any thread; the handler runs
// on `queue` and never while the lock is held. Hold it in a shared_ptr: its
// scheduled deliveries refer to it weakly.
class NativeActivityEventCoalescer : public std::enable_shared_from_this<NativeActivityEventCoalescer> {
public:
    // `timerContext` lives on the main thread and owns the delay timers.
    static std::shared_ptr<NativeActivityEventCoalescer> make(SerialWorker& queue, Scheduler& scheduler,
                                                              QObject* timerContext, double delay,
                                                              std::function<void()> handler);
    ~NativeActivityEventCoalescer();

    double delay() const { return m_delay; }
    void schedule();
    // For good: later schedules do nothing and a pending delivery is dropped.
    void cancel();

private:
    NativeActivityEventCoalescer(SerialWorker& queue, Scheduler& scheduler, QObject* timerContext, double delay,
                                 std::function<void()> handler);
    void fire(quint64 revision);
    void arm(quint64 revision);
    void disarm(TaskHandle timer);

    SerialWorker& m_queue;
    Scheduler& m_scheduler;
    QPointer<QObject> m_timerContext;
    const double m_delay;
    const std::function<void()> m_handler;

    std::mutex m_lock;
    bool m_pending = false;
    TaskHandle m_timer; // the pending delivery's timer, once armed
    bool m_cancelled = false;
    quint64 m_revision = 0;
};

} // namespace morvick
