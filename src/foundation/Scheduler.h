#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

namespace morvick {

class Clock;
class ManualClock;

// A cancellable handle to scheduled work. Copies share the same task.
class TaskHandle {
public:
    struct State;
    TaskHandle() = default;
    explicit TaskHandle(std::shared_ptr<State> state) : m_state(std::move(state)) {}

    void cancel();
    bool isActive() const;
    explicit operator bool() const { return isActive(); }

private:
    std::shared_ptr<State> m_state;
};

// Holds at most one pending task: replacing or destroying it cancels the old
// one. The usual shape of "a newer request supersedes the older".
class ScopedTask {
public:
    ScopedTask() = default;
    ScopedTask(const ScopedTask&) = delete;
    ScopedTask& operator=(const ScopedTask&) = delete;
    ~ScopedTask() { m_handle.cancel(); }

    void replace(TaskHandle handle)
    {
        m_handle.cancel();
        m_handle = std::move(handle);
    }
    void cancel() { m_handle.cancel(); }
    bool isActive() const { return m_handle.isActive(); }

private:
    TaskHandle m_handle;
};

// Deferred and periodic work on the main thread. Work never runs after its
// owner is destroyed, nor after its handle is cancelled.
class Scheduler {
public:
    virtual ~Scheduler() = default;
    virtual const Clock& clock() const = 0;

    virtual TaskHandle after(QObject* owner, double seconds, std::function<void()> work,
                             double tolerance = 0.0) = 0;
    virtual TaskHandle every(QObject* owner, double interval, std::function<void()> work,
                             double tolerance = 0.0) = 0;
};

// Production scheduler over QTimer; a tolerance above a few milliseconds lets Qt
// coalesce the timer.
class QtScheduler final : public Scheduler {
public:
    explicit QtScheduler(const Clock& clock);
    const Clock& clock() const override { return m_clock; }
    TaskHandle after(QObject* owner, double seconds, std::function<void()> work,
                     double tolerance = 0.0) override;
    TaskHandle every(QObject* owner, double interval, std::function<void()> work,
                     double tolerance = 0.0) override;
    static QtScheduler& shared();

private:
    const Clock& m_clock;
};

// Test scheduler: time stands still until advance() moves its manual clock;
// due tasks then run in due-time order (ties in scheduling order), each seeing
// the clock at its own due time.
class ManualScheduler final : public Scheduler {
public:
    ManualScheduler();
    ~ManualScheduler() override;
    const Clock& clock() const override;
    ManualClock& manualClock();

    TaskHandle after(QObject* owner, double seconds, std::function<void()> work,
                     double tolerance = 0.0) override;
    TaskHandle every(QObject* owner, double interval, std::function<void()> work,
                     double tolerance = 0.0) override;

    void advance(double seconds);
    // Runs what is due now without moving time (work scheduled after 0 s).
    void runDue() { advance(0.0); }
    int pendingCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace morvick
