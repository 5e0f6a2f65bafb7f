/*
 * Forwards sound output calls to a fallback or to a connected server, and relays the change
 * signals of whichever is in use. A connection attempt runs on a detached thread and comes back to
 * the owner's thread as a queued adopt, which makes the switch; a lost connection switches back in
 * serverDevicesChanged. Apart from ServerAudioConnect, state is touched on the owner's thread
 * alone, so it needs no lock.
 */
#include "platform/linux/ServerAudioHardware.h"

#include "platform/linux/PulseServerWatch.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QThread>
#include <mutex>
#include <thread>

namespace morvick {

namespace {
Q_LOGGING_CATEGORY(lcServerAudio, "morvick.audio")
}

// What the connecting thread shares with its owner: the owner, while it lives.
struct ServerAudioConnect {
    // Held by the thread while it checks owner and posts to it, and by the destructor while it
    // clears owner, so the owner cannot vanish between the two.
    std::mutex mutex;
    ServerAudioHardware* owner = nullptr;
};

ServerAudioHardware::ServerAudioHardware(std::unique_ptr<AudioHardware> fallback, QObject* parent)
    : AudioHardware(parent), m_fallback(std::move(fallback))
{
    follow(*m_fallback);
}

ServerAudioHardware::~ServerAudioHardware()
{
    // The thread is not waited for, since connecting may take long; it finds owner null and drops
    // its result.
    if (m_pending) {
        std::lock_guard lock(m_pending->mutex);
        m_pending->owner = nullptr;
    }
}

AudioHardware& ServerAudioHardware::active() const
{
    // A first read may start the connection, yet is itself served by the fallback, as adopt runs
    // only later from the event loop.
    const_cast<ServerAudioHardware*>(this)->firstUse();
    return m_server ? static_cast<AudioHardware&>(*m_server) : *m_fallback;
}

void ServerAudioHardware::follow(AudioHardware& source)
{
    for (const QMetaObject::Connection& connection : std::as_const(m_following))
        disconnect(connection);
    m_following.clear();
    m_following << connect(&source, &AudioHardware::defaultOutputChanged, this, &AudioHardware::defaultOutputChanged);
    m_following << connect(&source, &AudioHardware::levelChanged, this, &AudioHardware::levelChanged);
    // A server's device change may mean it was lost, so it is examined before being passed on. The
    // comparison needs m_server set before follow is called.
    if (&source == m_server.get())
        m_following << connect(&source, &AudioHardware::devicesChanged, this, &ServerAudioHardware::serverDevicesChanged);
    else
        m_following << connect(&source, &AudioHardware::devicesChanged, this, &AudioHardware::devicesChanged);
}

void ServerAudioHardware::connectInBackground(Connect connectToServer)
{
    // One attempt at a time: m_connecting stays true until adopt runs, even when the attempt
    // fails.
    if (m_connecting || m_server)
        return;
    m_connecting = true;
    m_pending = std::make_shared<ServerAudioConnect>();
    m_pending->owner = this;
    QThread* mainThread = thread();
    std::thread([pending = m_pending, connectToServer = std::move(connectToServer), mainThread] {
        std::shared_ptr<SoundServerOutputs> server(connectToServer().release());
        // An object can be moved only from the thread it lives in, so this happens here, before
        // the owner's thread gets to use it.
        if (server)
            server->moveToThread(mainThread);
        std::lock_guard lock(pending->mutex);
        if (!pending->owner)
            return; // the owner is gone; the server object goes with this thread
        ServerAudioHardware* owner = pending->owner;
        QMetaObject::invokeMethod(owner, [owner, server] { owner->adopt(server); }, Qt::QueuedConnection);
    }).detach();
}

void ServerAudioHardware::keepConnected(Connect connectToServer, const QString& socketPath, bool whenFirstUsed)
{
    m_reconnect = std::move(connectToServer);
    // A repeated call replaces the earlier watch, and its pending retry timer goes with it.
    delete m_watch;
    m_watch = new PulseServerWatch(socketPath, this);
    connect(m_watch, &PulseServerWatch::tryAgain, this, &ServerAudioHardware::tryAgain);
    m_waitingForUse = whenFirstUsed;
    if (!m_waitingForUse)
        reach();
}

void ServerAudioHardware::reach()
{
    // The watch tells when the socket appears.
    if (m_watch && !m_watch->serverMayAnswer()) {
        tellMissing();
        return;
    }
    connectInBackground(m_reconnect);
}

void ServerAudioHardware::tellMissing()
{
    // Said once, not at every try while none runs.
    if (!m_toldMissing)
        qCInfo(lcServerAudio) << "No sound server answers; its outputs appear once one does.";
    m_toldMissing = true;
}

void ServerAudioHardware::connectNotify(const QMetaMethod& signal)
{
    AudioHardware::connectNotify(signal);
    firstUse();
}

void ServerAudioHardware::firstUse()
{
    if (!m_waitingForUse)
        return;
    m_waitingForUse = false;
    reach();
}

void ServerAudioHardware::tryAgain()
{
    // A hint during an attempt is dropped; if that attempt fails, adopt schedules the next one.
    if (m_reconnect && !m_server && !m_connecting && !m_waitingForUse)
        reach();
}

void ServerAudioHardware::adopt(std::shared_ptr<SoundServerOutputs> server)
{
    m_connecting = false;
    m_pending.reset();
    if (!server || !server->isConnected()) {
        tellMissing();
        // Failures in a row wait 100, 200, 400 ms and so on, up to 30000.
        if (m_watch)
            m_watch->retryLater();
        return;
    }
    qCInfo(lcServerAudio) << "The sound server answered.";
    m_toldMissing = false;
    if (m_watch)
        m_watch->answered();
    m_server = std::move(server);
    follow(*m_server);
    switched();
}

void ServerAudioHardware::serverDevicesChanged()
{
    if (m_server && !m_server->isConnected()) {
        // The server went away: its outputs are gone, the fallback's serve
        // again until it (or another) answers.
        qCWarning(lcServerAudio) << "The sound server went away.";
        follow(*m_fallback);
        // Destroyed later: this runs inside one of its own signals.
        std::shared_ptr<SoundServerOutputs> gone = std::move(m_server);
        // The queued call holds the last reference taken here, so the server outlives the signal
        // being delivered. m_server is already null, so slots run by switched() read the fallback.
        QMetaObject::invokeMethod(this, [gone] {}, Qt::QueuedConnection);
        switched();
        if (m_watch) {
            // Resets the delay first, so the retry comes after 100 ms however long earlier waits
            // had grown.
            m_watch->answered();
            m_watch->retryLater();
        }
        return;
    }
    emit devicesChanged();
}

void ServerAudioHardware::switched()
{
    // Sent once the source is in place, so a slot that reads the outputs gets the new ones.
    emit serverChanged();
    emit devicesChanged();
    emit defaultOutputChanged();
}

} // namespace morvick
