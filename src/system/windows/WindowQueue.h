#pragma once

#include "foundation/Scheduler.h"
#include "platform/Accessibility.h"
#include "foundation/SerialWorker.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace morvick {

// The serial queue that window management's hub and worker keep their state
// on. Jobs run one at a time and in order, also when a job posts another
// (an accessibility write that raises a notification): on a test's inline
// worker the new job waits until the running one is done, as it would on
// the real queue.
class WindowQueue {
public:
    explicit WindowQueue(const QString& name) : m_worker(std::make_unique<SerialWorker>(name)) {}

    void post(std::function<void()> job)
    {
        if (m_worker->mode() != SerialWorker::Mode::Synchronous) {
            m_worker->post(std::move(job));
            return;
        }
        m_inline.push_back(std::move(job));
        if (m_draining)
            return;
        m_draining = true;
        while (!m_inline.empty()) {
            std::function<void()> next = std::move(m_inline.front());
            m_inline.pop_front();
            next();
        }
        m_draining = false;
    }

    // Runs `job` on the queue `seconds` from now, timed by the owner's
    // main-thread scheduler; never once the owner is gone.
    template <class Owner>
    static void later(Owner* owner, Scheduler& scheduler, double seconds, std::function<void()> job)
    {
        QPointer<Owner> self(owner);
        QMetaObject::invokeMethod(
            owner,
            [self, &scheduler, seconds, job = std::move(job)] {
                if (!self)
                    return;
                scheduler.after(self, seconds, [self, job] {
                    if (self)
                        self->queue().post(job);
                });
            },
            Qt::AutoConnection);
    }

    void waitForIdle() { m_worker->waitForIdle(); }

private:
    std::unique_ptr<SerialWorker> m_worker;
    std::deque<std::function<void()>> m_inline;
    bool m_draining = false;
};

// Observers that a queue let go of. An observer lives on the main thread and
// may only die there, and before the accessibility world behind it: the
// owner lets them go from its queue and deletes them on the main thread, at
// the latest when it goes itself.
class RetiredObservers {
public:
    ~RetiredObservers() { clear(); }

    template <class Owner>
    void retire(Owner* owner, std::unique_ptr<AXObserver> observer)
    {
        QObject::disconnect(observer.get(), nullptr, owner, nullptr);
        if (QThread::currentThread() == observer->thread())
            return; // dies here, on its own thread
        {
            std::lock_guard lock(m_mutex);
            m_retired.push_back(std::move(observer));
        }
        QMetaObject::invokeMethod(
            owner, [owner] { owner->retiredObservers().clear(); }, Qt::QueuedConnection);
    }
    // Main thread.
    void clear()
    {
        std::vector<std::unique_ptr<AXObserver>> doomed;
        {
            std::lock_guard lock(m_mutex);
            doomed.swap(m_retired);
        }
    }

private:
    std::mutex m_mutex;
    std::vector<std::unique_ptr<AXObserver>> m_retired;
};

} // namespace morvick
