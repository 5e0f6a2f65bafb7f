#pragma once

#include "foundation/Error.h"
#include "foundation/Scheduler.h"
#include "platform/Accessibility.h"
#include "platform/ScriptHost.h"

#include <QMutex>
#include <QObject>
#include <QStringList>
#include <atomic>

namespace morvick {

class SimAccessibilityWorld;
class SimScriptWorld;

// Xcode on the simulated desktop: two open projects with their schemes,
// answering the dock's scripts (listing, build, run, test, stop, scheme
// choice) and showing what it does where the dock reads it: a toolbar with a
// status text and a progress indicator, and the Pause and Continue items of
// its Product menu. A build runs for a few seconds, its indicator filling,
// and ends with a success text; run builds first, then runs until stopped.
class SimXcode : public QObject {
    Q_OBJECT
public:
    static constexpr const char* bundleIdentifier = "com.apple.dt.Xcode";
    static constexpr double buildSeconds = 4.0;
    static constexpr double stepSeconds = 0.5;

    SimXcode(SimAccessibilityWorld& world, Scheduler& scheduler, QObject* parent = nullptr);
    ~SimXcode() override;

    // Answers Xcode's scripts in `scripts` from now on.
    void installScripts(SimScriptWorld& scripts);
    // Builds the menus and window of the running Xcode `pid`.
    void install(int pid);
    void uninstall();

    // The next build fails (once).
    void failNextBuild() { m_failNext = true; }
    // The running build is cancelled, as from Xcode's own Stop button.
    void cancelBuild();

    struct Project {
        QString file;
        QString name;
        QList<std::pair<QString, QString>> schemes; // id, name
        QString activeScheme;
    };
    QList<Project> projects() const;
    QStringList performedCommands() const;
    bool isBuilding() const { return m_building.isActive(); }
    bool isRunning() const { return m_running; }
    bool isPaused() const { return m_paused; }

private:
    Result<ScriptDescriptor> answer(const QString& source);
    int projectFor(const QString& source) const;
    void startBuild(bool thenRun);
    void step();
    void showStatus(const QString& text, std::optional<double> progress);
    void setRunning(bool running, bool paused);
    void noteActionRunning() { m_actionRunning = m_building.isActive() || m_running; }

    SimAccessibilityWorld& m_world;
    Scheduler& m_scheduler;
    mutable QMutex m_lock; // scripts arrive on the runner's thread
    QList<Project> m_projects;
    int m_active = 0;
    QStringList m_commands;
    int m_pid = 0;
    AXElement m_status, m_indicator, m_pause, m_continue;
    ScopedTask m_building;
    double m_progress = 0;
    bool m_thenRun = false;
    bool m_failNext = false;
    bool m_running = false;
    bool m_paused = false;
    int m_builds = 0;
    std::atomic<bool> m_actionRunning = false; // read by scripts on the runner's thread
};

} // namespace morvick
