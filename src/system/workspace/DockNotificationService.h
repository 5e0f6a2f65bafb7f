#pragma once

#include "foundation/Observable.h"
#include "foundation/Scheduler.h"
#include "foundation/SerialWorker.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace morvick {

class Accessibility;
class DesktopActivityGate;
class DockBadgeReader;
class Platform;
class Workspace;
struct DockApplication;
struct DockBadgeReading;

// Notification badges mirrored from the system Dock, keyed by bundle path.
// Polls every two seconds while started; the reading itself runs on a worker.
class DockNotificationService : public Observable {
    Q_OBJECT
public:
    static constexpr const char* systemDockBundleIdentifier = "com.apple.dock";
    static constexpr double pollInterval = 2.0;
    static constexpr double pollTolerance = 0.5;

    DockNotificationService(Workspace& workspace, Accessibility& accessibility, const DesktopActivityGate& gate,
                            Scheduler& scheduler, QObject* parent = nullptr);
    ~DockNotificationService() override;

    const QHash<QString, QString>& labels() const { return m_labels; }
    // The label of the application's bundle, if it carries one.
    std::optional<QString> badgeLabel(const DockApplication& application) const;
    // Whether the application asks for the user's attention.
    bool asksForAttention(const DockApplication& application) const;

    void start();
    // Stops polling; the labels stay as they are.
    void stop();
    bool isPolling() const { return m_task.isActive(); }
    // One poll; `done` (optional) runs after the reading was applied or dropped.
    void refresh(std::function<void()> done = {});

    // Whether the process was started for the badge diagnosis.
    static bool wantsDiagnostic(const QStringList& arguments);

private:
    void apply(const DockBadgeReading& reading);
    void publish();

    Workspace& m_workspace;
    const DesktopActivityGate& m_gate;
    Scheduler& m_scheduler;
    QHash<QString, QString> m_labels;
    QSet<QString> m_attention; // resolved bundle paths
    QHash<QString, QString> m_mirrored; // read from the system Dock
    std::unique_ptr<DockBadgeReader> m_reader;
    std::unique_ptr<SerialWorker> m_worker;
    TaskHandle m_task;
    Generation m_generation;
};

// "--diagnose-badges" (with "--self-test"): runs the DockBadgeDiagnosis on
// the event loop and prints its report to standard output; answers the exit
// status (0).
int runBadgeDiagnosis(const QStringList& arguments, Platform& platform);

} // namespace morvick
