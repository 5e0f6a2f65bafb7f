#pragma once

#include "platform/Accessibility.h"

#include <QObject>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace morvick {

class DesktopActivityGate;
class NativeActivityEventCoalescer;
class Scheduler;
class SerialWorker;

struct NativeActivityWatchOptions {
    // Ask the application to expose its full accessibility tree.
    bool exposesContent = false;
    // Observed on every window of the application.
    QStringList windowNotifications = {QString::fromLatin1(ax::layoutChanged),
                                       QString::fromLatin1(ax::selectedChildrenChanged),
                                       QString::fromLatin1(ax::titleChanged),
                                       QString::fromLatin1(ax::elementDestroyed)};
    // Coalescing delay in seconds; a negative one delivers without delay.
    double interval = 0.05;
};

// Watches the windows of one other application through Accessibility and tells
// its owner once per burst of notifications that something changed there; the
// owner then reads what it needs. Its state lives on its own serial queue;
// `changed` runs on that queue, never on the main thread.
class NativeAppActivityWatch : public QObject {
    Q_OBJECT
public:
    static constexpr const char* queueName = "Morvick.browser-tabs-watch";
    static constexpr double messagingTimeout = 0.025;

    NativeAppActivityWatch(Accessibility& accessibility, Scheduler& scheduler, const DesktopActivityGate& gate,
                           QObject* parent = nullptr);
    ~NativeAppActivityWatch() override;

    // Both return at once; the work is queued in order, so stop() then start()
    // tears the old attachment down before the new one begins.
    void start(int pid, NativeActivityWatchOptions options, std::function<void()> changed);
    void stop();

private:
    void attach(int pid, const NativeActivityWatchOptions& options, std::function<void()> changed);
    void teardown();
    void observeWindows();
    void noteEvent();
    void deliver();
    void dropObserver();

    Accessibility& m_accessibility;
    Scheduler& m_scheduler;
    const DesktopActivityGate& m_gate;

    // Touched only on the queue.
    std::unique_ptr<AXObserver> m_observer;
    std::optional<AXElement> m_root;
    QSet<AXElement> m_observedWindows;
    std::shared_ptr<NativeActivityEventCoalescer> m_coalescer;
    std::function<void()> m_changed;
    NativeActivityWatchOptions m_options;

    std::unique_ptr<SerialWorker> m_queue;
};

} // namespace morvick
