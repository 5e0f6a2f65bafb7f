/*
 * Hands freed memory back along two paths: pressure events run at once, while requests share one
 * delayed task and then face the rate limit.
 */
#include "system/shell/MemoryRelief.h"

#include "foundation/Clock.h"
#include "foundation/SerialWorker.h"
#include "platform/MemoryPressure.h"

#include <QPointer>

namespace morvick {

MemoryRelief::MemoryRelief(MemoryPressure& pressure, Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_pressure(pressure)
    , m_scheduler(scheduler)
    , m_worker(std::make_unique<SerialWorker>(QStringLiteral("Morvick.memory-relief")))
{
}

MemoryRelief::~MemoryRelief() = default;

void MemoryRelief::start()
{
    if (m_started)
        return;
    m_started = true;
    connect(&m_pressure, &MemoryPressure::pressureRaised, this, [this] { handlePressureEvent(); });
}

void MemoryRelief::handlePressureEvent() { run(true); }

void MemoryRelief::requestRelief()
{
    // Later requests do not extend the wait: requests at 0 and 2 seconds give one run at 3.
    if (m_pending.isActive())
        return;
    QPointer<MemoryRelief> self(this);
    m_pending.replace(m_scheduler.after(this, debounceDelay, [self] {
        if (!self)
            return;
        self->m_pending.cancel();
        self->run(false);
    }));
}

void MemoryRelief::run(bool forced)
{
    const double now = m_scheduler.clock().continuousSeconds();
    if (!forced && m_lastRun && now - *m_lastRun < minimumInterval)
        return;
    // Forced runs count too, so a request coming due 40 seconds after one is dropped, not
    // postponed.
    m_lastRun = now;
    ++m_runCount;
    // The job captures the pressure object instead of `this`, so the worker thread never touches
    // this object's members.
    MemoryPressure* pressure = &m_pressure;
    // Trimming the heap can take a while; nothing waits for it.
    m_worker->post([pressure] { pressure->returnFreedMemory(); });
}

} // namespace morvick
