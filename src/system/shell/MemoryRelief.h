#pragma once

#include "foundation/Scheduler.h"

#include <QObject>
#include <memory>
#include <optional>

namespace morvick {

class MemoryPressure;
class SerialWorker;

// Hands memory the allocator no longer uses back to the system: at once when
// the system runs short of memory, and shortly after the program let go of
// something large (a window or card closed, the desktop went inactive). Such
// requests fold into one run three seconds after the first, and requested runs
// are at least a minute apart. The allocator call runs on a worker of its own.
// Main thread.
class MemoryRelief final : public QObject {
    Q_OBJECT
public:
    static constexpr double debounceDelay = 3.0;
    static constexpr double minimumInterval = 60.0;

    MemoryRelief(MemoryPressure& pressure, Scheduler& scheduler, QObject* parent = nullptr);
    ~MemoryRelief() override;

    // Follows the system's memory pressure; a second call does nothing.
    void start();
    void requestRelief();
    // One relief run; unless forced, skipped within a minute of the last run.
    void run(bool forced);
    void handlePressureEvent();

    bool isPending() const { return m_pending.isActive(); }
    bool isStarted() const { return m_started; }
    // Runs that passed the rate limit (each handed the allocator call to the worker).
    int runCount() const { return m_runCount; }
    SerialWorker& worker() const { return *m_worker; }

private:
    MemoryPressure& m_pressure;
    Scheduler& m_scheduler;
    std::unique_ptr<SerialWorker> m_worker;
    ScopedTask m_pending;
    std::optional<double> m_lastRun; // continuous seconds
    bool m_started = false;
    int m_runCount = 0;
};

} // namespace morvick
