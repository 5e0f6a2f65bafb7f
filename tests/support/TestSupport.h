#pragma once

#include "foundation/SerialWorker.h"

#include <QString>
#include <QTemporaryDir>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace morvick::test {

// A fresh folder per test, removed afterwards.
class TempFolder {
public:
    TempFolder() { m_dir.setAutoRemove(true); }
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// The repository's source folder, for tests that read checked-in resources:
// MORVICK_SOURCE_DIR from the environment, else the one the tests were built from.
QString sourceDir();

// Runs the event loop until `condition` holds or `timeoutMs` passes; for work
// that really crosses threads. Returns whether the condition came true.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

// Serial workers made while this lives run on real threads (the test main
// makes them run inline). Make it before the objects under test, so their
// workers are threaded, and keep it for as long as they live.
class ThreadedWorkers {
public:
    ThreadedWorkers()
        : m_previous(SerialWorker::defaultMode())
    {
        SerialWorker::setDefaultMode(SerialWorker::Mode::Threaded);
    }
    ~ThreadedWorkers() { SerialWorker::setDefaultMode(m_previous); }
    ThreadedWorkers(const ThreadedWorkers&) = delete;
    ThreadedWorkers& operator=(const ThreadedWorkers&) = delete;

private:
    SerialWorker::Mode m_previous;
};

// A one-way latch between threads. Waiting has a generous limit, so a fault
// fails the test rather than hanging it.
class Latch {
public:
    void open()
    {
        {
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_condition.notify_all();
    }
    bool isOpen() const
    {
        std::lock_guard lock(m_mutex);
        return m_open;
    }
    // Whether it opened within the limit.
    bool wait(int timeoutMs = 10000) const
    {
        std::unique_lock lock(m_mutex);
        return m_condition.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_open; });
    }

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_condition;
    bool m_open = false;
};

} // namespace morvick::test
