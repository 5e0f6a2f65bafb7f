#include "app/SingleInstance.h"

#include "foundation/Logging.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace morvick {

namespace {

// Longer than the message: a peer that sends more is not a later start.
constexpr qsizetype messageLimit = 64;

std::optional<sockaddr_un> socketAddress(const QString& path)
{
    // A relative path would name a socket wherever the program was started,
    // maybe a folder where someone else can listen first.
    if (!QDir::isAbsolutePath(path))
        return std::nullopt;
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // The kernel's limit on socket paths; a longer one cannot be reached.
    if (native.isEmpty() || size_t(native.size()) >= sizeof(address.sun_path))
        return std::nullopt;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    return address;
}

// Waits for `events` on `fd` until `deadline`; false on a time-out or an error.
bool waitFor(int fd, short events, const QDeadlineTimer& deadline)
{
    pollfd entry {fd, events, 0};
    for (;;) {
        const int result = ::poll(&entry, 1, int(deadline.remainingTime()));
        if (result > 0)
            return (entry.revents & events) != 0;
        if (result == 0 || errno != EINTR)
            return false;
    }
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

} // namespace

struct SingleInstance::Peer {
    std::unique_ptr<QSocketNotifier> notifier;
    QByteArray received;
    QDeadlineTimer deadline;
};

QString SingleInstance::defaultPath()
{
    // Qt makes the runtime folder when it is missing and insists on it being
    // the user's own with no access for others; it answers nothing otherwise.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (QDir::isAbsolutePath(runtime))
        return QDir(runtime).filePath(QStringLiteral("morvick.socket"));
    // A folder of our own instead: made private, and used only when it is a
    // real folder of ours that no one else may enter.
    const QString own = QDir(QDir::tempPath()).filePath(QStringLiteral("morvick-%1").arg(::getuid()));
    const QByteArray native = QFile::encodeName(own);
    ::mkdir(native.constData(), 0700);
    struct stat info {};
    if (QDir::isAbsolutePath(own) && ::lstat(native.constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && info.st_uid == ::getuid() && (info.st_mode & 077) == 0)
        return QDir(own).filePath(QStringLiteral("morvick.socket"));
    qCWarning(lcApp) << "no private folder for the socket later starts hand over through:"
                     << "running without the hand-over";
    return {};
}

SingleInstance::SingleInstance(QString path, QObject* parent) : QObject(parent), m_path(std::move(path)) {}

SingleInstance::~SingleInstance()
{
    while (!m_peers.empty())
        drop(m_peers.begin()->first);
    if (m_listener >= 0) {
        m_acceptNotifier.reset();
        ::close(m_listener);
        // Ours: the next start must find nobody listening, not a dead socket.
        ::unlink(QFile::encodeName(m_path).constData());
    }
}

bool SingleInstance::handOver(int timeoutMs)
{
    const std::optional<sockaddr_un> address = socketAddress(m_path);
    if (!address)
        return false;
    const FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (socket.get() < 0)
        return false;
    const QDeadlineTimer deadline(timeoutMs);
    // Nothing listening (none running, or a socket left by one that died).
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) != 0) {
        if (errno != EINPROGRESS && errno != EAGAIN)
            return false;
        int error = 0;
        socklen_t length = sizeof(error);
        if (!waitFor(socket.get(), POLLOUT, deadline)
            || ::getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
            return false;
    }
    const QByteArray message(reopenMessage);
    qsizetype sent = 0;
    while (sent < message.size()) {
        const ssize_t written = ::send(socket.get(), message.constData() + sent, size_t(message.size() - sent),
                                       MSG_NOSIGNAL);
        if (written > 0) {
            sent += written;
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && errno == EAGAIN && waitFor(socket.get(), POLLOUT, deadline))
            continue;
        return false;
    }
    // Only an answer tells that the running one is alive: a stopped or hung
    // instance takes the line into its socket's buffer and never reopens.
    const QByteArray expected(acknowledgement);
    QByteArray answer;
    while (answer.size() < expected.size()) {
        char buffer[16];
        const ssize_t count = ::recv(socket.get(), buffer, sizeof buffer, 0);
        if (count > 0) {
            answer.append(buffer, count);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && errno == EAGAIN && waitFor(socket.get(), POLLIN, deadline))
            continue;
        break;
    }
    if (answer.startsWith(expected))
        return true;
    qCWarning(lcApp) << "Morvick seems to be running already but did not answer; starting anyway";
    return false;
}

bool SingleInstance::listen()
{
    if (m_listener >= 0)
        return true;
    const std::optional<sockaddr_un> address = socketAddress(m_path);
    if (!address) {
        qCWarning(lcApp) << "cannot listen for later starts at" << m_path << ": the path is too long";
        return false;
    }
    FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    auto bindTo = [&] {
        return ::bind(socket.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) == 0;
    };
    bool bound = socket.get() >= 0 && bindTo();
    if (!bound && socket.get() >= 0 && errno == EADDRINUSE) {
        // Taken over only when nobody listens there any more: a hung
        // instance keeps its socket, and this one runs without.
        const FileDescriptor probe(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        const bool ownerGone = probe.get() >= 0
            && ::connect(probe.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) != 0
            && (errno == ECONNREFUSED || errno == ENOTSOCK);
        if (!ownerGone) {
            qCWarning(lcApp) << "another Morvick holds" << m_path << ": running without the hand-over";
            return false;
        }
        ::unlink(address->sun_path);
        bound = bindTo();
    }
    if (!bound || ::chmod(address->sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(socket.get(), 8) != 0) {
        qCWarning(lcApp) << "cannot listen for later starts at" << m_path << ":" << std::strerror(errno);
        if (bound)
            ::unlink(address->sun_path);
        return false;
    }
    m_listener = socket.release();
    m_acceptNotifier = std::make_unique<QSocketNotifier>(m_listener, QSocketNotifier::Read);
    connect(m_acceptNotifier.get(), &QSocketNotifier::activated, this, &SingleInstance::accept);
    return true;
}

void SingleInstance::accept()
{
    for (;;) {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                backOff(); // the listener stays readable: trying at once would spin
            return;
        }
        m_backOffMs = 0;
        if (int(m_peers.size()) >= peerLimit) {
            ::close(fd);
            continue;
        }
        auto peer = std::make_unique<Peer>();
        peer->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        peer->deadline = QDeadlineTimer(peerDeadlineMs);
        connect(peer->notifier.get(), &QSocketNotifier::activated, this, [this, fd] { read(fd); });
        m_peers.emplace(fd, std::move(peer));
        if (!m_sweep) {
            m_sweep = std::make_unique<QTimer>();
            m_sweep->setInterval(peerDeadlineMs / 4);
            connect(m_sweep.get(), &QTimer::timeout, this, &SingleInstance::dropLatePeers);
        }
        if (!m_sweep->isActive())
            m_sweep->start();
        read(fd);
    }
}

void SingleInstance::backOff()
{
    m_backOffMs = std::clamp(m_backOffMs * 2, 50, 2000);
    qCWarning(lcApp) << "cannot take a connection from a later start:" << std::strerror(errno) << "; trying again in"
                     << m_backOffMs << "ms";
    m_acceptNotifier->setEnabled(false);
    QTimer::singleShot(m_backOffMs, this, [this] {
        if (!m_acceptNotifier)
            return;
        m_acceptNotifier->setEnabled(true);
        accept();
    });
}

void SingleInstance::dropLatePeers()
{
    std::vector<int> late;
    for (const auto& [fd, peer] : m_peers) {
        if (peer->deadline.hasExpired())
            late.push_back(fd);
    }
    for (const int fd : late)
        drop(fd);
    if (m_peers.empty() && m_sweep)
        m_sweep->stop();
}

void SingleInstance::read(int fd)
{
    const auto found = m_peers.find(fd);
    if (found == m_peers.end())
        return;
    Peer& peer = *found->second;
    char buffer[messageLimit + 1];
    for (;;) {
        const ssize_t count = ::recv(fd, buffer, sizeof(buffer), 0);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && errno == EAGAIN)
            break; // more may come
        if (count <= 0) {
            drop(fd); // gone before a whole line
            return;
        }
        peer.received.append(buffer, count);
        const qsizetype end = peer.received.indexOf('\n');
        if (end >= 0 && end < messageLimit) {
            const QByteArray line = peer.received.left(end + 1);
            if (line == reopenMessage) {
                const QByteArray answer(acknowledgement);
                (void)::send(fd, answer.constData(), size_t(answer.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
            }
            drop(fd);
            if (line == reopenMessage)
                emit reopenRequested();
            else
                qCWarning(lcApp) << "ignored an unknown message from a later start";
            return;
        }
        if (peer.received.size() > messageLimit) {
            drop(fd);
            return;
        }
    }
}

void SingleInstance::drop(int fd)
{
    const auto found = m_peers.find(fd);
    if (found == m_peers.end())
        return;
    found->second->notifier.reset();
    m_peers.erase(found);
    ::close(fd);
}

} // namespace morvick
