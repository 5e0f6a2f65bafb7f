/*
 * Each burst gets a revision number that travels with its delivery from the scheduling thread to
 * the timer's thread and on to the worker queue. The lock protects the pending flag, the timer and
 * the revision, which are compared again at later stages so that an outdated delivery ends
 * quietly. Weak references let the object die while a delivery is under way.
 */
#include "system/workspace/NativeActivityEventCoalescer.h"

#include "foundation/SerialWorker.h"

#include <QMetaObject>
#include <QObject>

namespace morvick {

// The private constructor makes this the way to create one, which ensures a shared_ptr owner;
// without it, weak_from_this() would be empty and no delivery would arrive.
std::shared_ptr<NativeActivityEventCoalescer> NativeActivityEventCoalescer::make(SerialWorker& queue,
                                                                                 Scheduler& scheduler,
                                                                                 QObject* timerContext,
                                                                                 double delay,
                                                                                 std::function<void()> handler)
{
    return std::shared_ptr<NativeActivityEventCoalescer>(
        new NativeActivityEventCoalescer(queue, scheduler, timerContext, delay, std::move(handler)));
}

NativeActivityEventCoalescer::NativeActivityEventCoalescer(SerialWorker& queue, Scheduler& scheduler,
                                                           QObject* timerContext, double delay,
                                                           std::function<void()> handler)
    : m_queue(queue)
    , m_scheduler(scheduler)
    , m_timerContext(timerContext)
    , m_delay(delay < 0 ? 0.0 : delay)
    , m_handler(std::move(handler))
{
}

NativeActivityEventCoalescer::~NativeActivityEventCoalescer()
{
    TaskHandle timer;
    {
        std::lock_guard guard(m_lock);
        timer = std::move(m_timer);
    }
    disarm(std::move(timer));
}

void NativeActivityEventCoalescer::schedule()
{
    quint64 revision = 0;
    {
        std::lock_guard guard(m_lock);
        // Later events join the pending delivery without moving its timer, so a steady stream
        // can't postpone the handler forever. With a delay of 0.05, events at 0, 0.02 and 0.04
        // give one call at about 0.05.
        if (m_cancelled || m_pending)
            return;
        revision = ++m_revision;
        m_pending = true;
    }
    arm(revision);
}

void NativeActivityEventCoalescer::arm(quint64 revision)
{
    // Timers belong to the main thread; from elsewhere the arming hops there.
    std::weak_ptr<NativeActivityEventCoalescer> weak = weak_from_this();
    QObject* context = m_timerContext.data();
    if (!context)
        return;
    // Runs directly when already on the context's thread, otherwise through its event loop. The
    // lock must be free here, since the direct case takes it below.
    QMetaObject::invokeMethod(context, [weak, revision, context]() {
        auto self = weak.lock();
        if (!self)
            return;
        TaskHandle timer = self->m_scheduler.after(context, self->m_delay, [weak, revision]() {
            auto self = weak.lock();
            if (!self)
                return;
            self->m_queue.post([weak, revision]() {
                if (auto self = weak.lock())
                    self->fire(revision);
            });
        });
        std::lock_guard guard(self->m_lock);
        if (self->m_pending && self->m_revision == revision && !self->m_cancelled)
            self->m_timer = timer;
        else
            timer.cancel(); // superseded while the hop was under way
    });
}

void NativeActivityEventCoalescer::fire(quint64 revision)
{
    {
        std::lock_guard guard(m_lock);
        // Catches a delivery that was already posted to the queue when cancel() ran, too late for
        // the timer to be stopped.
        if (m_cancelled || revision != m_revision || !m_pending)
            return;
        // Cleared before the handler runs, so an event arriving during the handler starts a new
        // burst instead of being lost.
        m_pending = false;
        m_timer = TaskHandle();
    }
    if (m_handler)
        m_handler();
}

void NativeActivityEventCoalescer::cancel()
{
    TaskHandle timer;
    {
        std::lock_guard guard(m_lock);
        m_cancelled = true;
        // Makes deliveries in flight stale: one armed with revision 1 finds 2 and gives up.
        ++m_revision;
        m_pending = false;
        timer = std::move(m_timer);
    }
    disarm(std::move(timer));
}

void NativeActivityEventCoalescer::disarm(TaskHandle timer)
{
    QObject* context = m_timerContext.data();
    if (!context)
        return;
    QMetaObject::invokeMethod(context, [timer]() mutable { timer.cancel(); });
}

} // namespace morvick
