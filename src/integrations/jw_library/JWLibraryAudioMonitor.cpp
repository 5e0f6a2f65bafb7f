/*
 * Turns one application's sound output into a playing, paused or none state for its observers.
 * Launch, end and audio signals lead to refreshProcess, which finds the application's audio
 * object, and to updateState, which asks whether that object is sounding and runs the silence
 * timers. The owner must set retained before start, or the first look-up is skipped.
 */
#include "integrations/jw_library/JWLibraryAudioMonitor.h"

#include "platform/ApplicationAudio.h"
#include "platform/Workspace.h"

namespace morvick {

JWLibraryAudioMonitor::JWLibraryAudioMonitor(
    Workspace& workspace, ApplicationAudio& audio, Scheduler& scheduler, QObject* parent)
    : Observable(parent), m_workspace(workspace), m_audio(audio), m_scheduler(scheduler)
{
}

JWLibraryAudioMonitor::~JWLibraryAudioMonitor()
{
    // The pending callback uses this object, so it must not run once destruction has begun.
    m_pauseTask.cancel();
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
}

void JWLibraryAudioMonitor::setState(State state)
{
    if (m_state == state)
        return;
    // Stored before the notification, so observers that read state() see the new value.
    m_state = state;
    notifyChanged();
}

void JWLibraryAudioMonitor::start()
{
    m_connections.append(connect(&m_workspace, &Workspace::didLaunch, this, &JWLibraryAudioMonitor::applicationDidChange));
    m_connections.append(connect(&m_workspace, &Workspace::didTerminate, this, &JWLibraryAudioMonitor::applicationDidChange));
    m_connections.append(connect(&m_audio, &ApplicationAudio::processObjectsChanged, this, &JWLibraryAudioMonitor::refreshProcess));
    // One listener for every object: only our process's changes count.
    m_connections.append(connect(&m_audio, &ApplicationAudio::runningOutputChanged, this, [this](quint32 object) {
        // Zero means no audio object, so a signal carrying 0 must not match an unset m_process.
        if (object != 0 && object == m_process)
            updateState();
    }));
    m_audio.setWatching(true);
    // The application may already be running and playing, which no signal would report.
    refreshProcess();
}

namespace {

// The application by its identifier or, where the desktop names it otherwise
// (a Linux desktop entry), by its display name.
bool isJWLibrary(const RunningApplicationInfo& application)
{
    return application.bundleIdentifier == QLatin1String(JWLibraryAudioMonitor::bundleIdentifier)
        || application.localizedName.trimmed().toLower() == QLatin1String("jw library");
}

} // namespace

void JWLibraryAudioMonitor::applicationDidChange(const RunningApplicationInfo& application)
{
    // The argument is just a filter; refreshProcess reads the list of running applications afresh.
    if (isJWLibrary(application))
        refreshProcess();
}

void JWLibraryAudioMonitor::refreshProcess()
{
    if (!m_retained)
        return;
    std::optional<RunningApplicationInfo> running;
    for (const RunningApplicationInfo& application : m_workspace.runningApplications())
        if (isJWLibrary(application) && !application.isTerminated) {
            running = application;
            break;
        }
    if (running) {
        const quint32 object = m_audio.processObject(running->pid);
        // Repeated signals for the same object end here and leave a running silence timer alone.
        if (object == m_process)
            return;
        detachProcess();
        m_process = object;
        updateState();
        return;
    }
    if (m_process != 0)
        detachProcess();
    // Once the application has ended there is no grace period: the state drops to none at once.
    m_pauseTask.cancel();
    setState(State::none);
}

void JWLibraryAudioMonitor::detachProcess() { m_process = 0; }

void JWLibraryAudioMonitor::updateState()
{
    // An unknown output state counts as silence.
    const bool producing = m_process != 0 && m_audio.isRunningOutput(m_process).value_or(false);
    if (producing) {
        m_pauseTask.cancel();
        setState(State::playing);
        return;
    }
    // Further silent reports do not restart the countdown, and silence before any playing leaves
    // the state at none.
    if (m_state != State::playing || m_pauseTask.isActive())
        return;
    // Silence from second 0 gives paused at 2 and none at 62. Sound at second 1 cancels the task,
    // and observers notice nothing.
    m_pauseTask = m_scheduler.after(this, pauseDelay, [this] {
        setState(State::paused);
        m_pauseTask = m_scheduler.after(this, idleDelay, [this] {
            m_pauseTask = TaskHandle();
            if (m_state == State::paused)
                setState(State::none);
        });
    });
}

void JWLibraryAudioMonitor::stop()
{
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    // An empty list is also what makes watching() false.
    m_connections.clear();
    m_audio.setWatching(false);
    detachProcess();
    m_pauseTask.cancel();
    setState(State::none);
}

} // namespace morvick
