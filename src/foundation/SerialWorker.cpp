#include "foundation/SerialWorker.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace morvick {

namespace {
std::atomic<SerialWorker::Mode> g_defaultMode { SerialWorker::Mode::Threaded };
}

struct SerialWorker::Impl {
    QString name;
    Mode mode;

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::function<void()>> queue;
    bool running = false;
    bool stopping = false;
    bool started = false;
    std::unique_ptr<QThread> thread;

    void loop()
    {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return stopping || !queue.empty(); });
                if (stopping)
                    return;
                job = std::move(queue.front());
                queue.pop_front();
                running = true;
            }
            job();
            // Release what the job captured before reporting idle.
            job = nullptr;
            {
                std::lock_guard lock(mutex);
                running = false;
            }
            idle.notify_all();
        }
    }
};

SerialWorker::SerialWorker(QString name)
    : SerialWorker(std::move(name), defaultMode())
{
}

SerialWorker::SerialWorker(QString name, Mode mode)
    : d(std::make_unique<Impl>())
{
    d->name = std::move(name);
    d->mode = mode;
    if (mode == Mode::Threaded) {
        d->thread.reset(QThread::create([impl = d.get()] { impl->loop(); }));
        d->thread->setObjectName(d->name);
    }
}

SerialWorker::~SerialWorker()
{
    std::deque<std::function<void()>> dropped;
    bool started = false;
    {
        std::lock_guard lock(d->mutex);
        d->stopping = true;
        dropped.swap(d->queue);
        started = d->started;
    }
    d->wake.notify_all();
    d->idle.notify_all();
    // Queued jobs release what they captured now, on this thread, while the
    // running job is left to finish.
    dropped.clear();
    if (started)
        d->thread->wait();
}

const QString& SerialWorker::name() const
{
    return d->name;
}

SerialWorker::Mode SerialWorker::mode() const
{
    return d->mode;
}

void SerialWorker::setDefaultMode(Mode mode)
{
    g_defaultMode.store(mode);
}

SerialWorker::Mode SerialWorker::defaultMode()
{
    return g_defaultMode.load();
}

void SerialWorker::post(std::function<void()> job)
{
    if (!job)
        return;
    if (d->mode == Mode::Synchronous) {
        job();
        return;
    }
    bool startNow = false;
    {
        std::lock_guard lock(d->mutex);
        if (d->stopping)
            return;
        d->queue.push_back(std::move(job));
        if (!d->started) {
            d->started = true;
            startNow = true;
        }
    }
    // Threads start on first use: many workers sit idle for a whole session.
    if (startNow)
        d->thread->start();
    d->wake.notify_one();
}

bool SerialWorker::waitForIdle(int timeoutMs)
{
    if (d->mode == Mode::Synchronous)
        return true;
    std::unique_lock lock(d->mutex);
    auto isIdle = [this] { return d->stopping || (d->queue.empty() && !d->running); };
    // Waiting from inside a job would wait for itself.
    if (QThread::currentThread() == d->thread.get())
        return d->queue.empty();
    if (timeoutMs < 0) {
        d->idle.wait(lock, isIdle);
        return true;
    }
    return d->idle.wait_for(lock, std::chrono::milliseconds(timeoutMs), isIdle);
}

void SerialWorker::deliverTo(const Recipient& recipient, std::function<void()> delivery)
{
    if (!recipient.owner || !delivery)
        return;
    if (d->mode == Mode::Synchronous) {
        delivery();
        return;
    }
    // Post through the application object when the owner lives on the main
    // thread: the application outlives every owner, so the post never touches
    // an owner that another thread is destroying right now. The owner is
    // checked again where the delivery runs.
    QObject* target = nullptr;
    QCoreApplication* app = QCoreApplication::instance();
    if (app && recipient.thread == app->thread())
        target = app;
    else if (QObject* owner = recipient.owner.data())
        target = owner;
    if (!target)
        return;
    QMetaObject::invokeMethod(
        target,
        [owner = recipient.owner, delivery = std::move(delivery)]() {
            if (owner)
                delivery();
        },
        Qt::QueuedConnection);
}

} // namespace morvick
