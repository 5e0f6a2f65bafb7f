#include "platform/linux/PulseServerWatch.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>
#include <algorithm>

namespace morvick {

PulseServerWatch::PulseServerWatch(const QString& socketPath, QObject* parent)
    : QObject(parent)
    , m_socketPath(socketPath)
{
    // PulseAudio, and PipeWire's server in its place, create the socket as
    // they start; PulseAudio also takes its name on the session bus.
    if (!m_socketPath.isEmpty()) {
        m_socketWatch = new QFileSystemWatcher(this);
        rewatch();
        connect(m_socketWatch, &QFileSystemWatcher::directoryChanged, this, [this] {
            rewatch();
            if (QFileInfo::exists(m_socketPath))
                mayHaveAppeared();
        });
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        auto* names = new QDBusServiceWatcher(this);
        names->setConnection(bus);
        names->setWatchMode(QDBusServiceWatcher::WatchForRegistration);
        names->addWatchedService(QStringLiteral("org.pulseaudio.Server"));
        names->addWatchedService(QStringLiteral("org.PulseAudio1"));
        connect(names, &QDBusServiceWatcher::serviceRegistered, this, &PulseServerWatch::mayHaveAppeared);
    }
}

QString PulseServerWatch::defaultSocketPath()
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

QString PulseServerWatch::socketPathOf(const QString& server)
{
    if (server.isEmpty())
        return defaultSocketPath();
    if (server.startsWith(QLatin1String("unix:")))
        return server.mid(5);
    if (server.startsWith(QLatin1Char('/')))
        return server;
    return {};
}

bool PulseServerWatch::serverMayAnswer() const
{
    return m_socketPath.isEmpty() || QFileInfo::exists(m_socketPath);
}

void PulseServerWatch::rewatch()
{
    // The socket's folder may come and go with the server; until it exists,
    // its parent is watched for it.
    const QString folder = QFileInfo(m_socketPath).absolutePath();
    const QString parent = QFileInfo(folder).absolutePath();
    const QStringList wanted = QFileInfo::exists(folder) ? QStringList{folder} : QStringList{parent};
    if (m_socketWatch->directories() == wanted)
        return;
    if (!m_socketWatch->directories().isEmpty())
        m_socketWatch->removePaths(m_socketWatch->directories());
    for (const QString& path : wanted)
        if (QFileInfo::exists(path))
            m_socketWatch->addPath(path);
}

void PulseServerWatch::mayHaveAppeared()
{
    // It may take a moment to answer after its socket appears: tried at
    // once, then soon again. A retry already waiting is dropped.
    m_delayMs = firstRetryDelayMs;
    ++m_retries;
    emit tryAgain();
}

void PulseServerWatch::retryLater()
{
    const quint64 retry = ++m_retries;
    QTimer::singleShot(m_delayMs, this, [this, retry] {
        if (retry == m_retries)
            emit tryAgain();
    });
    m_delayMs = std::min(m_delayMs * 2, maximumRetryDelayMs);
}

void PulseServerWatch::answered() { m_delayMs = firstRetryDelayMs; }

} // namespace morvick
