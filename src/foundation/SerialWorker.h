#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <utility>

namespace morvick {

// One named worker that runs one job at a time, in order, off the main thread.
// Results go back to the owner's thread and only while the owner lives.
class SerialWorker {
public:
    enum class Mode {
        Threaded,
        // Jobs and deliveries run at once on the calling thread: for tests.
        Synchronous,
    };

    explicit SerialWorker(QString name);
    SerialWorker(QString name, Mode mode);
    ~SerialWorker(); // lets the running job finish, drops the queued ones
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    const QString& name() const;
    Mode mode() const;

    // New workers take this mode unless told otherwise; tests set Synchronous.
    static void setDefaultMode(Mode mode);
    static Mode defaultMode();

    void post(std::function<void()> job);

    template <class R> void run(QObject* owner, std::function<R()> job, std::function<void(R)> deliver)
    {
        // Capturing this is safe: the worker never runs a job after it is gone.
        post([recipient = Recipient(owner), job = std::move(job), deliver = std::move(deliver),
                 this]() mutable {
            auto result = std::make_shared<R>(job());
            deliverTo(recipient, [deliver = std::move(deliver), result]() { deliver(std::move(*result)); });
        });
    }

    void run(QObject* owner, std::function<void()> job, std::function<void()> deliver)
    {
        post([recipient = Recipient(owner), job = std::move(job), deliver = std::move(deliver),
                 this]() mutable {
            job();
            deliverTo(recipient, std::move(deliver));
        });
    }

    // Blocks until every queued job has run. For tests and shutdown only.
    bool waitForIdle(int timeoutMs = -1);

private:
    // Where a result goes: the owner while it lives, and the thread it lived on
    // when the request was made, read then because the owner may be dying by
    // the time the result is ready.
    struct Recipient {
        explicit Recipient(QObject* owner)
            : owner(owner)
            , thread(owner ? owner->thread() : nullptr)
        {
        }
        QPointer<QObject> owner;
        QThread* thread;
    };
    void deliverTo(const Recipient& recipient, std::function<void()> delivery);

    struct Impl;
    std::unique_ptr<Impl> d;
};

// Tags requests so that an answer to an older one can be recognised and dropped.
class Generation {
public:
    quint64 next() { return ++m_current; }
    quint64 current() const { return m_current; }
    bool isCurrent(quint64 tag) const { return tag == m_current; }

private:
    quint64 m_current = 0;
};

} // namespace morvick
