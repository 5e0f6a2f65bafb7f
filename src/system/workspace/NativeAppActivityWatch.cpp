/*
 * Work moves between two threads: the queue attaches, subscribes windows and reports changes,
 * while the main thread hears notifications and runs the delay timer. A notification is posted to
 * the queue, starts or joins a burst in the coalescer, and comes back to the queue as one
 * delivery. Each delivery subscribes new windows before telling the owner. While the desktop gate
 * is suspended, attaching, subscribing and noting events are skipped.
 */
#include "system/workspace/NativeAppActivityWatch.h"

#include "system/session/DesktopActivityGate.h"
#include "foundation/SerialWorker.h"
#include "system/workspace/NativeActivityEventCoalescer.h"

#include <QCoreApplication>
#include <QThread>

namespace morvick {

NativeAppActivityWatch::NativeAppActivityWatch(Accessibility& accessibility, Scheduler& scheduler,
                                               const DesktopActivityGate& gate, QObject* parent)
    : QObject(parent)
    , m_accessibility(accessibility)
    , m_scheduler(scheduler)
    , m_gate(gate)
    , m_queue(std::make_unique<SerialWorker>(QString::fromLatin1(queueName)))
{
}

NativeAppActivityWatch::~NativeAppActivityWatch()
{
    // The queue goes first (the running job finishes, queued ones are dropped),
    // so nothing touches the fields below while they are taken down.
    m_queue.reset();
    // The coalescer still refers to the queue just destroyed, so its timer is cancelled before it
    // can post there.
    if (m_coalescer)
        m_coalescer->cancel();
    m_coalescer.reset();
    dropObserver();
}

void NativeAppActivityWatch::start(int pid, NativeActivityWatchOptions options, std::function<void()> changed)
{
    // Capturing `this` unguarded relies on the destructor ending the queue before any other member
    // goes.
    m_queue->post([this, pid, options = std::move(options), changed = std::move(changed)]() mutable {
        attach(pid, options, std::move(changed));
    });
}

void NativeAppActivityWatch::stop()
{
    m_queue->post([this]() { teardown(); });
}

void NativeAppActivityWatch::attach(int pid, const NativeActivityWatchOptions& options,
                                    std::function<void()> changed)
{
    // A start that arrives while suspended is discarded, not kept for later.
    if (m_gate.suspended())
        return;
    m_changed = std::move(changed);
    m_options = options;

    // A delivery left from an earlier start would otherwise call the new callback, as both go
    // through deliver().
    if (m_coalescer)
        m_coalescer->cancel();
    m_coalescer = NativeActivityEventCoalescer::make(*m_queue, m_scheduler, this, options.interval,
                                                     [this]() { deliver(); });

    // The short timeout is set before the other requests to this element, so a hanging application
    // can't block the queue for long on each.
    const AXElement root = m_accessibility.applicationElement(pid);
    (void)m_accessibility.setMessagingTimeout(root, messagingTimeout);
    m_root = root;
    if (options.exposesContent) {
        (void)m_accessibility.setAttributeValue(root, QString::fromLatin1(ax::manualAccessibility), AXValue(true));
        (void)m_accessibility.setAttributeValue(root, QString::fromLatin1(ax::enhancedUserInterface),
                                                AXValue(true));
    }

    auto observer = m_accessibility.createObserver(pid);
    if (!observer || !*observer)
        return; // the application refuses Accessibility: the watch stays silent
    dropObserver();
    m_observer = std::move(*observer);
    for (const char* name : {ax::windowCreated, ax::focusedWindowChanged, ax::focusedUIElementChanged})
        (void)m_observer->addNotification(root, QString::fromLatin1(name));

    observeWindows();

    // Notifications are heard on the main thread; they only queue noteEvent.
    QThread* mainThread = QCoreApplication::instance() ? QCoreApplication::instance()->thread() : nullptr;
    // Qt lets an object be moved only from the thread it lives in, so this has to happen here on
    // the queue, where the observer was created.
    if (mainThread && m_observer->thread() != mainThread)
        m_observer->moveToThread(mainThread);
    connect(m_observer.get(), &AXObserver::notified, this, [this](const AXElement&, const QString&) {
        // The pointer is already null while the destructor is shutting the queue down, hence the
        // check.
        if (m_queue)
            m_queue->post([this]() { noteEvent(); });
    });
}

// Runs at attach and again before each delivery. An unreadable window list leaves the known
// windows as they are, and the next delivery tries again.
void NativeAppActivityWatch::observeWindows()
{
    if (m_gate.suspended() || !m_root || !m_observer)
        return;
    auto value = m_accessibility.copyAttributeValue(*m_root, QString::fromLatin1(ax::windows));
    if (!value)
        return;
    const auto windows = value->elements();
    if (!windows)
        return;
    for (const AXElement& window : *windows) {
        // Keeps repeated passes cheap: with two of three windows known, just the third is
        // subscribed.
        if (m_observedWindows.contains(window))
            continue;
        m_observedWindows.insert(window);
        for (const QString& notification : m_options.windowNotifications)
            (void)m_observer->addNotification(window, notification);
    }
}

void NativeAppActivityWatch::noteEvent()
{
    // Events during suspension are dropped and not replayed afterwards.
    if (m_gate.suspended())
        return;
    if (m_coalescer)
        m_coalescer->schedule();
}

void NativeAppActivityWatch::deliver()
{
    observeWindows(); // windows created during the burst are subscribed first
    if (m_changed)
        m_changed();
}

// Runs on the queue. A noteEvent job queued behind it finds no coalescer and does nothing.
void NativeAppActivityWatch::teardown()
{
    if (m_coalescer)
        m_coalescer->cancel();
    m_coalescer.reset();
    m_changed = nullptr;
    dropObserver();
    m_root.reset();
    m_observedWindows.clear();
}

void NativeAppActivityWatch::dropObserver()
{
    if (!m_observer)
        return;
    // Disconnected first, because with deleteLater() the observer lives on for a while and could
    // still notify.
    m_observer->disconnect(this);
    AXObserver* observer = m_observer.release();
    // The observer lives on the main thread; only there may it be deleted.
    if (observer->thread() == QThread::currentThread())
        delete observer;
    else
        observer->deleteLater();
}

} // namespace morvick
