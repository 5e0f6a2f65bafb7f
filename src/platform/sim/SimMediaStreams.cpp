/*
 * Holds playback and audio state that moves only through explicit calls. A new source resets time
 * and duration and stays unknown until becomeReady() is called. Audio changes are stored in either
 * case but signalled only while watching.
 */
#include "platform/sim/SimMediaStreams.h"

#include <QTimer>

namespace morvick {

void SimMediaStreamPlayer::setSource(const QUrl& url)
{
    m_source = url;
    m_time = 0;
    m_duration.reset();
    m_status = ItemStatus::unknown;
}

void SimMediaStreamPlayer::play()
{
    ++plays;
    setTimeControl(m_source.isEmpty() ? TimeControl::paused : TimeControl::playing);
}

void SimMediaStreamPlayer::pause()
{
    ++pauses;
    setTimeControl(TimeControl::paused);
}

void SimMediaStreamPlayer::seek(double seconds, std::function<void()> done)
{
    seeks.append(seconds);
    m_time = seconds;
    // Like the real players, the seek finishes later, on the event loop.
    QTimer::singleShot(0, this, [done = std::move(done)] {
        if (done)
            done();
    });
}

void SimMediaStreamPlayer::setTimeControl(TimeControl control)
{
    // Repeating the current state emits nothing: two play() calls on a paused player with a source
    // count two plays but one signal.
    if (m_control == control)
        return;
    m_control = control;
    emit timeControlChanged();
}

void SimMediaStreamPlayer::becomeReady(std::optional<double> duration)
{
    m_duration = duration;
    m_status = ItemStatus::ready;
    emit itemStatusChanged();
}

std::unique_ptr<MediaStreamPlayer> SimMediaStreamPlayers::create()
{
    auto player = std::make_unique<SimMediaStreamPlayer>();
    // The caller owns the player; the QPointer makes latest() null once it is destroyed.
    m_latest = player.get();
    ++m_created;
    return player;
}

std::optional<bool> SimApplicationAudio::isRunningOutput(quint32 object) const
{
    // No value means an unknown object, while false means a known one that is silent.
    if (object == 0 || !m_running.contains(object))
        return std::nullopt;
    return m_running.value(object);
}

void SimApplicationAudio::setProcessObject(int pid, quint32 object)
{
    if (object == 0)
        m_objects.remove(pid);
    else
        m_objects.insert(pid, object);
    // A new object starts silent, but a known one keeps its state, so setRunningOutput() may come
    // first.
    if (object != 0 && !m_running.contains(object))
        m_running.insert(object, false);
    if (m_watching)
        emit processObjectsChanged();
}

void SimApplicationAudio::setRunningOutput(quint32 object, bool running)
{
    m_running.insert(object, running);
    if (m_watching)
        emit runningOutputChanged(object);
}

} // namespace morvick
