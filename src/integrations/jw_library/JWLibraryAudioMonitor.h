#pragma once

#include "foundation/Observable.h"
#include "foundation/Scheduler.h"

#include <QMetaObject>

namespace morvick {

class ApplicationAudio;
class Workspace;
struct RunningApplicationInfo;

// Whether the JW Library application is sending sound now: playing, paused
// (silent for a short while) or none (not running, silent for over a minute,
// or not watched). It only observes the application. Main thread.
class JWLibraryAudioMonitor : public Observable {
    Q_OBJECT
public:
    enum class State { none, playing, paused };
    static constexpr const char* bundleIdentifier = "org.jw.jwlibrary";
    static constexpr double pauseDelay = 2.0;
    static constexpr double idleDelay = 60.0;

    JWLibraryAudioMonitor(Workspace& workspace, ApplicationAudio& audio, Scheduler& scheduler, QObject* parent = nullptr);
    ~JWLibraryAudioMonitor() override;

    State state() const { return m_state; }
    // Whether the owner wants monitoring; the owner sets it around start and stop.
    bool retained() const { return m_retained; }
    void setRetained(bool retained) { m_retained = retained; }
    bool watching() const { return !m_connections.isEmpty(); }
    quint32 process() const { return m_process; }

    void start();
    void stop();

private:
    void applicationDidChange(const RunningApplicationInfo& application);
    void refreshProcess();
    void detachProcess();
    void updateState();
    void setState(State state);

    Workspace& m_workspace;
    ApplicationAudio& m_audio;
    Scheduler& m_scheduler;
    State m_state = State::none;
    bool m_retained = false;
    QList<QMetaObject::Connection> m_connections;
    quint32 m_process = 0;
    TaskHandle m_pauseTask;
};

} // namespace morvick
