#include "app/SingleInstance.h"

#include "foundation/Logging.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>

namespace morvick {

namespace {
// Longer than the message: a peer that sends more is not a later start.
constexpr qint64 messageLimit = 64;
} // namespace

QString SingleInstance::defaultPath()
{
    // Qt makes the runtime folder when it is missing and insists on it being
    // the user's own with no access for others.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
        .filePath(QStringLiteral("morvick.socket"));
}

SingleInstance::SingleInstance(QString path, QObject* parent) : QObject(parent), m_path(std::move(path)) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::handOver(int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_path, QIODevice::WriteOnly);
    // Nothing listening (none running, or a socket left by one that died).
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(reopenMessage);
    const bool sent = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return sent;
}

bool SingleInstance::listen()
{
    if (m_server)
        return m_server->isListening();
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    if (m_server->listen(m_path))
        return true;
    if (m_server->serverError() == QAbstractSocket::AddressInUseError) {
        // No one answered handOver(): the socket is a dead instance's.
        QLocalServer::removeServer(m_path);
        if (m_server->listen(m_path))
            return true;
    }
    qCWarning(lcApp) << "cannot listen for later starts at" << m_path << ":" << m_server->errorString();
    return false;
}

bool SingleInstance::isListening() const { return m_server && m_server->isListening(); }

void SingleInstance::accept()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QPointer<SingleInstance> self(this);
        auto read = [self, socket] {
            if (!self)
                return;
            if (socket->bytesAvailable() > messageLimit) {
                socket->abort();
                return;
            }
            if (!socket->canReadLine())
                return;
            const QByteArray line = socket->readLine(messageLimit);
            socket->disconnectFromServer();
            if (line == reopenMessage)
                emit self->reopenRequested();
            else
                qCWarning(lcApp) << "ignored an unknown message from a later start";
        };
        connect(socket, &QLocalSocket::readyRead, this, read);
        if (socket->bytesAvailable() > 0)
            read();
    }
}

} // namespace morvick
