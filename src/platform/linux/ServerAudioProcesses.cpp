#include "platform/linux/ServerAudioProcesses.h"

#include "platform/PlatformModule.h"
#include "platform/linux/ModuleEntries.h"
#include "platform/linux/PulseServerWatch.h"

namespace morvick {

ServerAudioProcesses::ServerAudioProcesses(const QString& server, QObject* parent)
    : AudioProcesses(parent)
    , m_address(server)
    , m_watch(new PulseServerWatch(PulseServerWatch::socketPathOf(server), this))
{
    connect(m_watch, &PulseServerWatch::tryAgain, this, &ServerAudioProcesses::tryConnect);
}

ServerAudioProcesses::~ServerAudioProcesses() = default;

void ServerAudioProcesses::connectNotify(const QMetaMethod& signal)
{
    AudioProcesses::connectNotify(signal);
    start();
}

SoundServerStreams* ServerAudioProcesses::server() const
{
    const_cast<ServerAudioProcesses*>(this)->start();
    return m_server.get();
}

void ServerAudioProcesses::start()
{
    if (m_started)
        return;
    m_started = true;
    tryConnect();
}

void ServerAudioProcesses::tryConnect()
{
    if (m_server || !m_started || m_opening)
        return;
    // Without the server's socket nothing can answer: the watch tells when
    // it appears.
    if (!m_watch->serverMayAnswer())
        return;
    if (!m_moduleTried) {
        // The sound server's client is loaded off this thread: nothing waits
        // for its libraries.
        m_opening = true;
        PlatformModule::openInBackground(QString::fromLatin1(modules::soundServer), this, [this] {
            m_opening = false;
            m_moduleTried = true;
            tryConnect();
        });
        return;
    }
    // Returns at once: the lists arrive later, as a change of the list.
    m_server = connectSoundServerStreams(m_address, 0);
    if (!m_server) {
        m_watch->retryLater();
        return;
    }
    SoundServerStreams* connection = m_server.get();
    connect(connection, &AudioProcesses::processListChanged, this, [this, connection] {
        if (connection->isAvailable())
            m_watch->answered();
        emit processListChanged();
    });
    connect(connection, &AudioProcesses::runningChanged, this, &AudioProcesses::runningChanged);
    connect(connection, &SoundServerStreams::connectionEnded, this, [this, connection] { lost(connection); });
}

void ServerAudioProcesses::lost(SoundServerStreams* connection)
{
    if (m_server.get() != connection)
        return;
    // Let go later: this runs inside one of its own signals.
    m_server.release()->deleteLater();
    emit processListChanged();
    m_watch->retryLater();
}

} // namespace morvick
