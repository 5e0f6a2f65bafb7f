#include "platform/linux/ServerAudioHardware.h"

#include "platform/linux/PulseAudioHardware.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLoggingCategory>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <mutex>
#include <thread>

namespace morvick {

namespace {
Q_LOGGING_CATEGORY(lcServerAudio, "morvick.audio")
}

// What the connecting thread shares with its owner: the owner, while it lives.
struct ServerAudioConnect {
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
    if (m_pending) {
        std::lock_guard lock(m_pending->mutex);
        m_pending->owner = nullptr;
    }
}

AudioHardware& ServerAudioHardware::active() const
{
    return m_server ? static_cast<AudioHardware&>(*m_server) : *m_fallback;
}

void ServerAudioHardware::follow(AudioHardware& source)
{
    for (const QMetaObject::Connection& connection : std::as_const(m_following))
        disconnect(connection);
    m_following.clear();
    m_following << connect(&source, &AudioHardware::defaultOutputChanged, this, &AudioHardware::defaultOutputChanged);
    m_following << connect(&source, &AudioHardware::levelChanged, this, &AudioHardware::levelChanged);
    if (&source == m_server.get())
        m_following << connect(&source, &AudioHardware::devicesChanged, this, &ServerAudioHardware::serverDevicesChanged);
    else
        m_following << connect(&source, &AudioHardware::devicesChanged, this, &AudioHardware::devicesChanged);
}

void ServerAudioHardware::connectInBackground(Connect connectToServer)
{
    if (m_connecting || m_server)
        return;
    m_connecting = true;
    m_pending = std::make_shared<ServerAudioConnect>();
    m_pending->owner = this;
    QThread* mainThread = thread();
    std::thread([pending = m_pending, connectToServer = std::move(connectToServer), mainThread] {
        std::shared_ptr<PulseAudioHardware> server(connectToServer().release());
        if (server)
            server->moveToThread(mainThread);
        std::lock_guard lock(pending->mutex);
        if (!pending->owner)
            return; // the owner is gone; the server object goes with this thread
        ServerAudioHardware* owner = pending->owner;
        QMetaObject::invokeMethod(owner, [owner, server] { owner->adopt(server); }, Qt::QueuedConnection);
    }).detach();
}

void ServerAudioHardware::keepConnected(Connect connectToServer, const QString& socketPath)
{
    m_reconnect = std::move(connectToServer);
    m_retryDelayMs = firstRetryDelayMs;
    watchForServer(socketPath);
    connectInBackground(m_reconnect);
}

QString ServerAudioHardware::defaultSocketPath()
{
    const QString named = qEnvironmentVariable("PULSE_SERVER");
    if (!named.isEmpty()) {
        // A list of servers; the first local socket among them, if any.
        for (const QString& server : named.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (server.startsWith(QLatin1String("unix:")))
                return server.mid(5);
            if (server.startsWith(QLatin1Char('/')))
                return server;
        }
        return {};
    }
    QString runtime = qEnvironmentVariable("PULSE_RUNTIME_PATH");
    if (runtime.isEmpty()) {
        const QString user = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (user.isEmpty())
            return {};
        runtime = user + QStringLiteral("/pulse");
    }
    return runtime + QStringLiteral("/native");
}

void ServerAudioHardware::watchForServer(const QString& socketPath)
{
    // PulseAudio, and PipeWire's server in its place, create the socket as
    // they start; PulseAudio also takes its name on the session bus.
    m_socketPath = socketPath;
    if (!socketPath.isEmpty()) {
        m_socketWatch = new QFileSystemWatcher(this);
        const auto rewatch = [this] {
            // The socket's folder may come and go with the server; until it
            // exists, its parent is watched for it.
            const QFileInfo socket(m_socketPath);
            const QString folder = socket.absolutePath();
            const QString parent = QFileInfo(folder).absolutePath();
            const QStringList wanted = QFileInfo::exists(folder) ? QStringList{folder} : QStringList{parent};
            if (m_socketWatch->directories() != wanted) {
                if (!m_socketWatch->directories().isEmpty())
                    m_socketWatch->removePaths(m_socketWatch->directories());
                for (const QString& path : wanted)
                    if (QFileInfo::exists(path))
                        m_socketWatch->addPath(path);
            }
        };
        rewatch();
        connect(m_socketWatch, &QFileSystemWatcher::directoryChanged, this, [this, rewatch] {
            rewatch();
            if (QFileInfo::exists(m_socketPath))
                serverMayHaveAppeared();
        });
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        auto* names = new QDBusServiceWatcher(this);
        names->setConnection(bus);
        names->setWatchMode(QDBusServiceWatcher::WatchForRegistration);
        names->addWatchedService(QStringLiteral("org.pulseaudio.Server"));
        names->addWatchedService(QStringLiteral("org.PulseAudio1"));
        connect(names, &QDBusServiceWatcher::serviceRegistered, this, &ServerAudioHardware::serverMayHaveAppeared);
    }
}

void ServerAudioHardware::serverMayHaveAppeared()
{
    if (!m_reconnect || m_server)
        return;
    // It may take a moment to answer after its socket appears: tried at
    // once, then soon again.
    m_retryDelayMs = firstRetryDelayMs;
    if (!m_connecting) {
        ++m_retries;
        connectInBackground(m_reconnect);
    }
}

void ServerAudioHardware::retryLater()
{
    if (!m_reconnect)
        return;
    const quint64 retry = ++m_retries;
    QTimer::singleShot(m_retryDelayMs, this, [this, retry] {
        if (retry == m_retries && !m_server && !m_connecting && m_reconnect)
            connectInBackground(m_reconnect);
    });
    m_retryDelayMs = std::min(m_retryDelayMs * 2, maximumRetryDelayMs);
}

void ServerAudioHardware::adopt(std::shared_ptr<PulseAudioHardware> server)
{
    m_connecting = false;
    m_pending.reset();
    if (!server || !server->isConnected()) {
        // Said once, not at every try while none runs.
        if (!m_toldMissing)
            qCInfo(lcServerAudio) << "No sound server answers; its outputs appear once one does.";
        m_toldMissing = true;
        retryLater();
        return;
    }
    qCInfo(lcServerAudio) << "The sound server answered.";
    m_toldMissing = false;
    m_retryDelayMs = firstRetryDelayMs;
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
        std::shared_ptr<PulseAudioHardware> gone = std::move(m_server);
        QMetaObject::invokeMethod(this, [gone] {}, Qt::QueuedConnection);
        switched();
        m_retryDelayMs = firstRetryDelayMs;
        retryLater();
        return;
    }
    emit devicesChanged();
}

void ServerAudioHardware::switched()
{
    emit serverChanged();
    emit devicesChanged();
    emit defaultOutputChanged();
}

} // namespace morvick
