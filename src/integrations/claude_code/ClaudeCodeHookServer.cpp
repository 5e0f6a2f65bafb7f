/*
 * Runs a small HTTP endpoint on the IPv4 loopback address that takes posted hook events, checks
 * their token and hands each body to a callback. One thread owns the listener, connections and
 * timers in a poll loop; other threads reach it by posting tasks that wake the loop through an
 * eventfd. A request is read, then either answered at once or held with a reply object until
 * someone completes it, its delay runs out or the client goes away. Callbacks run on the server's
 * thread, and a generation number voids listen retries left over from an earlier start.
 */
#include "integrations/claude_code/ClaudeCodeHookServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <map>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace morvick {

// The first call wins: it takes the send function out under the lock, so a later complete() or
// abandon() finds nothing to do. The function runs after the lock is released, so it may call back
// into this object.
void ClaudeCodeHookReply::complete(std::optional<QByteArray> body)
{
    Send send;
    {
        std::lock_guard guard(m_lock);
        send = std::move(m_send);
        m_send = nullptr;
    }
    if (send)
        send(std::move(body));
}

// A handler set after the client has gone runs at once on the caller's thread; otherwise it is
// kept for abandon(). Checking and storing under one lock means an abandonment in between cannot
// be missed.
void ClaudeCodeHookReply::setOnAbandoned(std::function<void()> handler)
{
    bool runNow = false;
    {
        std::lock_guard guard(m_lock);
        if (m_abandoned)
            runNow = true;
        else
            m_onAbandoned = handler;
    }
    if (runNow && handler)
        handler();
}

// Clearing m_send makes a later complete() do nothing. The handler is moved out and run without
// the lock, on the thread that saw the client leave.
void ClaudeCodeHookReply::abandon()
{
    std::function<void()> handler;
    {
        std::lock_guard guard(m_lock);
        if (!m_send || m_abandoned)
            return; // already answered: nothing to let go
        m_send = nullptr;
        m_abandoned = true;
        handler = std::move(m_onAbandoned);
    }
    if (handler)
        handler();
}

namespace {

using SteadyClock = std::chrono::steady_clock;

// Compares without an early exit, so the time taken tells nothing about how
// much of a guessed token was right.
bool equalInConstantTime(const QByteArray& a, const QByteArray& b)
{
    const qsizetype length = std::max(a.size(), b.size());
    // The sizes take part because missing bytes are read as zero below: "ab" and "ab" plus a zero
    // byte match in every byte, and only 2 ^ 3 = 1 tells them apart.
    unsigned difference = unsigned(a.size() ^ b.size());
    for (qsizetype i = 0; i < length; ++i) {
        const unsigned char x = i < a.size() ? uchar(a[i]) : 0;
        const unsigned char y = i < b.size() ? uchar(b[i]) : 0;
        difference |= unsigned(x ^ y);
    }
    return difference == 0;
}

QByteArray trimHeaderValue(const QByteArray& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && (text[start] == ' ' || text[start] == '\t'))
        ++start;
    while (end > start && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    return text.mid(start, end - start);
}

// Reads an optional sign and then digits only; empty text, a lone sign or any other character
// gives nullopt.
std::optional<qint64> decimal(const QByteArray& text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        const int digit = text[i] - '0';
        // Tests before multiplying, so the value cannot overflow. At 922337203685477580 a next
        // digit of 7 still fits and gives the largest qint64, while 8 lowers the bound to
        // 922337203685477579 and is refused.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

bool isUtf8(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end count as an error. The decoder works lazily,
    // so the conversion to QString has to happen before hasError() means anything.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)QString(decoder(bytes));
    return !decoder.hasError();
}

// Text that is not valid JSON gives a document that is no object, so it counts as an ordinary
// event rather than an error.
bool isPermissionRequest(const QByteArray& payload)
{
    const QJsonDocument document = QJsonDocument::fromJson(payload);
    return document.isObject()
        && document.object().value(QStringLiteral("hook_event_name")) == QStringLiteral("PermissionRequest");
}

} // namespace

double ClaudeCodeHookServer::retryDelay(int attempt)
{
    // The delay doubles from a quarter second: attempts 0, 1, 2, 3 and 4 give 0.25, 0.5, 1, 2 and
    // 4 seconds, and from 5 on 8 is capped to 5. Clamping the attempt also keeps the shift in
    // range however long the retries go on.
    return std::min(0.25 * double(1 << std::min(std::max(attempt, 0), 5)), 5.0);
}

// Takes the head without its closing blank line and returns the body length, or nullopt for a
// request to refuse. The caller gives one answer for each of these refusals, so the client does
// not learn which check failed.
std::optional<qint64> ClaudeCodeHookServer::parseHead(const QByteArray& head, const QByteArray& token)
{
    // Split at CR LF: a line counts only when its CR is there.
    QList<QByteArray> parts;
    {
        qsizetype from = 0;
        while (true) {
            const qsizetype at = head.indexOf("\r\n", from);
            if (at < 0) {
                parts.append(head.mid(from));
                break;
            }
            parts.append(head.mid(from, at - from));
            from = at + 2;
        }
    }
    if (parts.isEmpty() || (parts[0] != "POST /event HTTP/1.1" && parts[0] != "POST /event HTTP/1.0"))
        return std::nullopt;
    std::map<QByteArray, QByteArray> headers;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const qsizetype colon = parts[i].indexOf(':');
        if (colon < 0)
            continue;
        // Names are lowered because HTTP header names ignore case. When a header is repeated the
        // last one counts.
        headers[parts[i].left(colon).toLower()] = trimHeaderValue(parts[i].mid(colon + 1));
    }
    const auto authorization = headers.find("authorization");
    if (authorization == headers.end() || !equalInConstantTime(authorization->second, "Bearer " + token))
        return std::nullopt;
    // The body is measured by Content-Length alone, so a request that announces another framing is
    // refused rather than misread.
    if (headers.contains("transfer-encoding"))
        return std::nullopt;
    const auto length = headers.find("content-length");
    if (length == headers.end() || length->second.isEmpty())
        return std::nullopt;
    const std::optional<qint64> value = decimal(length->second);
    // decimal() accepts a sign, so zero and negative lengths are turned away here; an empty body
    // is no event.
    if (!value || *value < 1)
        return std::nullopt;
    return value;
}

// Finds which user owns the other end of a loopback connection by looking it up in the kernel's
// TCP table. Returns nullopt when the addresses are not IPv4, the table cannot be opened or no row
// matches.
std::optional<uint> ClaudeCodeHookServer::peerUser(int fd)
{
    sockaddr_in own {}, peer {};
    socklen_t ownLength = sizeof own, peerLength = sizeof peer;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&own), &ownLength) != 0
        || ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0 || own.sin_family != AF_INET
        || peer.sin_family != AF_INET)
        return std::nullopt;
    // The peer's socket is listed with its address as the local one and
    // ours as the remote one, each as the kernel prints it: the address as
    // a host-order number, then the port, in hex.
    auto printed = [](const sockaddr_in& address) {
        return QByteArray::number(quint32(address.sin_addr.s_addr), 16).rightJustified(8, '0').toUpper() + ':'
            + QByteArray::number(ntohs(address.sin_port), 16).rightJustified(4, '0').toUpper();
    };
    const QByteArray local = printed(peer), remote = printed(own);
    const int table = ::open("/proc/net/tcp", O_RDONLY | O_CLOEXEC);
    if (table < 0)
        return std::nullopt;
    QByteArray text;
    char chunk[65536];
    ssize_t n = 0;
    // Bounded: a table that large is not read to its end.
    while (text.size() < 16 * 1024 * 1024 && (n = ::read(table, chunk, sizeof chunk)) > 0)
        text.append(chunk, n);
    ::close(table);
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // After simplified() removes the padding, columns 1 and 2 are the local and remote address
        // and column 7 is the user id. The title row matches no address and is passed over.
        if (fields.size() > 7 && fields[1] == local && fields[2] == remote) {
            bool ok = false;
            const uint user = fields[7].toUInt(&ok);
            return ok ? std::optional(user) : std::nullopt;
        }
    }
    return std::nullopt;
}

// Held replies refer to this object weakly, so one that outlives the server finds nothing to lock
// and does nothing.
struct ClaudeCodeHookServer::Core : std::enable_shared_from_this<Core> {
    // A connection starts with reading set. A complete request ends that and leads either to held,
    // then closing, or straight to closing; receive() treats incoming bytes according to these
    // flags.
    struct Connection {
        int fd = -1;
        std::optional<uint> peer; // the user at the other end, when known
        bool headRead = false;    // a whole head with the token came
        QByteArray buffer;
        bool reading = true;
        bool held = false;
        bool closing = false; // answered: the rest of the input is drained, then closed
        QByteArray out;
        std::shared_ptr<ClaudeCodeHookReply> reply;
    };
    struct Timer {
        quint64 order;
        std::function<void()> work;
    };

    Core(QByteArray token, quint16 port, ClaudeCodeHookLimits limits)
        : token(std::move(token)), port(port), limits(limits)
    {
        wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    }
    ~Core()
    {
        closeListener();
        for (auto& [id, connection] : connections)
            ::close(connection.fd);
        if (wakeFd >= 0)
            ::close(wakeFd);
    }

    // Any thread.
    void post(std::function<void()> task)
    {
        {
            std::lock_guard guard(taskLock);
            tasks.push_back(std::move(task));
        }
        // Makes wakeFd readable so that poll() returns. Several posts before the loop wakes just
        // add to the counter, and one read clears it.
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wakeFd, &one, sizeof one);
    }

    // The server's thread from here on.
    void after(double seconds, std::function<void()> work)
    {
        const auto due = SteadyClock::now()
            + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(seconds));
        timers.emplace(due, Timer {nextTimerOrder++, std::move(work)});
    }

    // Each round rebuilds the poll list: wakeFd at index 0, the listener at 1 if there is one,
    // then the connections, with ids running parallel to that last part.
    void run()
    {
        pthread_setname_np(pthread_self(), "claude-code-hook");
        std::vector<pollfd> fds;
        std::vector<quint64> ids;
        while (!quitting) {
            fds.clear();
            ids.clear();
            fds.push_back({wakeFd, POLLIN, 0});
            // Tasks and timers below may close the listener: remember where it was.
            const bool polledListener = listenerFd >= 0;
            if (polledListener)
                fds.push_back({listenerFd, POLLIN, 0});
            for (const auto& [id, connection] : connections) {
                // Input is watched even for held and answered connections, since that is how the
                // client's closing is noticed.
                short events = POLLIN;
                if (!connection.out.isEmpty())
                    events |= POLLOUT;
                fds.push_back({connection.fd, events, 0});
                ids.push_back(id);
            }
            int timeout = -1;
            if (!timers.empty()) {
                const auto wait = timers.begin()->first - SteadyClock::now();
                // Rounding up avoids a busy loop: 0.3 ms left becomes 1 ms, not 0. An overdue
                // timer is raised to 0, because a negative timeout would wait without end.
                timeout = int(std::max<qint64>(0,
                    std::chrono::ceil<std::chrono::milliseconds>(wait).count()));
            }
            const int ready = ::poll(fds.data(), nfds_t(fds.size()), timeout);
            if (ready < 0 && errno != EINTR)
                break;
            runDueTimers();
            if (fds[0].revents & POLLIN) {
                uint64_t count = 0;
                // The counter is cleared before the tasks are taken, so a task posted after that
                // leaves wakeFd readable and gets the next round.
                [[maybe_unused]] const ssize_t drained = ::read(wakeFd, &count, sizeof count);
                runTasks();
            }
            const size_t first = polledListener ? 2 : 1;
            if (polledListener && listenerFd == fds[1].fd && (fds[1].revents & POLLIN))
                acceptAll();
            for (size_t i = first; i < fds.size(); ++i) {
                const short revents = fds[i].revents;
                if (!revents)
                    continue;
                const quint64 id = ids[i - first];
                // Timers, tasks or earlier entries of this round may have dropped the connection.
                // The check is needed because flush() and receive() index the map directly, which
                // would create an empty entry for an unknown id.
                if ((revents & POLLOUT) && connections.contains(id))
                    flush(id);
                if ((revents & (POLLIN | POLLHUP | POLLERR)) && connections.contains(id))
                    receive(id);
            }
        }
        runTasks(); // lets a waiter of waitForIdle() go
    }

    void runDueTimers()
    {
        const auto now = SteadyClock::now();
        while (!timers.empty() && timers.begin()->first <= now) {
            // The work is moved out and its entry erased before it runs, as it may itself add
            // timers.
            auto work = std::move(timers.begin()->second.work);
            timers.erase(timers.begin());
            work();
        }
    }

    void runTasks()
    {
        std::deque<std::function<void()>> batch;
        {
            std::lock_guard guard(taskLock);
            // Swapping the queue out lets tasks run without the lock, so a task may post another
            // one; that one waits for the next batch.
            batch.swap(tasks);
        }
        for (auto& task : batch)
            task();
    }

    void closeListener()
    {
        if (listenerFd >= 0)
            ::close(listenerFd);
        listenerFd = -1;
        boundPort = 0;
    }

    void listen(quint64 forGeneration, int attempt)
    {
        // A retry set up before a later start() or stop() carries an old generation and ends here.
        if (forGeneration != generation)
            return;
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        const int yes = 1;
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bool ok = fd >= 0 && ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) == 0
            && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
            && ::listen(fd, SOMAXCONN) == 0;
        if (!ok) {
            // Read before close(), which may change errno.
            const QString error = QString::fromLocal8Bit(std::strerror(errno));
            if (fd >= 0)
                ::close(fd);
            if (onState)
                onState(false, error);
            after(retryDelay(attempt), [this, forGeneration, attempt] { listen(forGeneration, attempt + 1); });
            return;
        }
        // Asks the socket for its real port, since a requested port of 0 lets the kernel choose
        // one.
        sockaddr_in bound {};
        socklen_t length = sizeof bound;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
        listenerFd = fd;
        boundPort = ntohs(bound.sin_port);
        if (onState)
            onState(true, std::nullopt);
    }

    // Accepts until the non-blocking listener has nothing more to give, applying the limit per
    // user first and the total limit second.
    void acceptAll()
    {
        const uint ownUser = ::getuid();
        while (true) {
            const int fd = ::accept4(listenerFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0)
                return;
            const std::optional<uint> peer = peerUser(fd);
            // Another user's connections share a few slots: they can never
            // hold the endpoint for this user's agent.
            if (peer != ownUser) {
                // The optionals are compared as they are, so connections whose user could not be
                // found form one group with its own share of slots.
                int held = 0;
                for (const auto& [id, connection] : connections)
                    held += connection.peer == peer ? 1 : 0;
                if (held >= limits.maximumConnectionsPerPeer) {
                    ::close(fd);
                    continue;
                }
            }
            if (int(connections.size()) >= limits.maximumConnections && !makeRoom()) {
                ::close(fd); // refused: too many requests at once
                continue;
            }
            const int yes = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
            // Ids only go up and are not reused, unlike descriptors, so a late timer or reply
            // cannot hit a newer connection. They also keep the map in order of arrival, which
            // makeRoom() relies on to find the oldest.
            const quint64 id = nextConnection++;
            connections[id].fd = fd;
            connections[id].peer = peer;
            // Two deadlines run from the accept: one for a valid head, one for the whole request.
            // Both look at reading, so a held or answered connection is not cut off by them.
            after(limits.headDeadline, [this, id] {
                auto found = connections.find(id);
                if (found != connections.end() && !found->second.headRead && found->second.reading)
                    drop(id);
            });
            after(limits.readDeadline, [this, id] {
                auto found = connections.find(id);
                if (found != connections.end() && found->second.reading)
                    drop(id);
            });
        }
    }

    // Drops the oldest connection still without a whole head; false when
    // every slot holds a request that came whole.
    bool makeRoom()
    {
        for (const auto& [id, connection] : connections) {
            if (!connection.headRead && connection.reading) {
                drop(id);
                return true;
            }
        }
        return false;
    }

    // An unknown id is ignored, which lets timers outlive their connection. The reply object is
    // not told; receive() does that itself for a held client that leaves.
    void drop(quint64 id)
    {
        auto found = connections.find(id);
        if (found == connections.end())
            return;
        ::close(found->second.fd);
        connections.erase(found);
    }

    // Reads one chunk per call; poll() reports the socket again while more is waiting. The request
    // is judged anew on the whole buffer each time until it is complete.
    void receive(quint64 id)
    {
        Connection& c = connections[id];
        char chunk[readChunk];
        const ssize_t n = ::recv(c.fd, chunk, sizeof chunk, 0);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        const bool error = n < 0;
        const bool ended = n == 0;
        if (c.held) {
            if (error || ended) {
                // Copied first because drop() destroys the connection. By the time the abandon
                // handler runs, the connection is already gone.
                const auto reply = c.reply;
                drop(id);
                if (reply)
                    reply->abandon();
            }
            return; // anything more from a held client is ignored
        }
        if (!c.reading) {
            if (error || ended)
                drop(id);
            return; // the rest of an answered request is drained
        }
        if (n > 0)
            c.buffer.append(chunk, n);
        if (error || c.buffer.size() > maximumBuffer)
            return respond(id, "400 Bad Request", "{}");
        const qsizetype terminator = c.buffer.indexOf("\r\n\r\n");
        if (terminator < 0) {
            if (ended || c.buffer.size() > maximumHeadWithoutTerminator)
                respond(id, "400 Bad Request", "{}");
            return;
        }
        const QByteArray head = c.buffer.left(terminator);
        if (!isUtf8(head))
            return respond(id, "403 Forbidden", "{}");
        const std::optional<qint64> length = parseHead(head, token);
        if (!length || *length > maximumContentLength)
            return respond(id, "403 Forbidden", "{}");
        // Set once the token and length have passed, so a client without the token stays open to
        // the head deadline and to makeRoom().
        c.headRead = true;
        const qsizetype bodyStart = terminator + 4;
        // With the blank line at 120 the body starts at 124, and a length of 50 needs 174 bytes in
        // the buffer. A client that ends its input sooner gets a 400.
        if (c.buffer.size() - bodyStart < *length) {
            if (ended)
                respond(id, "400 Bad Request", "{}");
            return;
        }
        const QByteArray payload = c.buffer.mid(bodyStart, *length);
        c.buffer.clear();
        c.reading = false;
        // Past the limit of held requests, a permission request is passed on like any other event,
        // with no reply object, and answered at once.
        if (holdsPermissions && isPermissionRequest(payload) && heldCount() < limits.maximumHeldRequests)
            return hold(id, payload);
        if (onEvent)
            onEvent(payload, nullptr);
        respond(id, "200 OK", "{}");
    }

    int heldCount() const
    {
        int count = 0;
        for (const auto& [id, connection] : connections)
            count += connection.held ? 1 : 0;
        return count;
    }

    void hold(quint64 id, const QByteArray& payload)
    {
        std::weak_ptr<Core> weak = weak_from_this();
        auto reply = std::make_shared<ClaudeCodeHookReply>([weak, id](std::optional<QByteArray> body) {
            // The task may be completed from any thread, so the answer is posted to the server's.
            // It captures the weak pointer again, since a strong one in the queue would make the
            // core keep itself alive.
            if (auto core = weak.lock())
                core->post([weak, id, body = std::move(body)] {
                    if (auto core = weak.lock())
                        core->respond(id, "200 OK", body.value_or(QByteArrayLiteral("{}")));
                });
        });
        Connection& c = connections[id];
        c.held = true;
        c.reply = reply;
        // If nobody answers in time, the client gets "{}". After an earlier answer or an
        // abandonment this call has no effect.
        after(limits.defaultReplyDelay, [reply] { reply->complete(); });
        if (onEvent)
            onEvent(payload, reply);
    }

    void respond(quint64 id, const QByteArray& status, const QByteArray& body)
    {
        auto found = connections.find(id);
        // Covers an answer that arrives after the client left or after another answer: the first
        // response stands.
        if (found == connections.end() || found->second.closing)
            return;
        Connection& c = found->second;
        c.reading = false;
        c.held = false;
        c.reply.reset();
        c.closing = true;
        c.out = "HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        flush(id);
    }

    void flush(quint64 id)
    {
        Connection& c = connections[id];
        while (!c.out.isEmpty()) {
            // MSG_NOSIGNAL turns a write to a closed peer into an error return; otherwise SIGPIPE
            // could end the process.
            const ssize_t n = ::send(c.fd, c.out.constData(), size_t(c.out.size()), MSG_NOSIGNAL);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return; // the rest goes when the socket takes it
            if (n < 0) {
                drop(id);
                return;
            }
            c.out.remove(0, n);
        }
        // Half-close and drain what the client still sends, so that closing
        // with unread input does not reset the connection under the reply.
        ::shutdown(c.fd, SHUT_WR);
        // The client has one second to finish; if it closes earlier, receive() drops the
        // connection and this timer finds nothing.
        after(1.0, [this, id] { drop(id); });
    }

    void stopServing()
    {
        // Voids a listen retry that is still waiting in the timers, so the endpoint does not come
        // back after a stop.
        ++generation;
        closeListener();
        for (auto& [id, connection] : connections) {
            if (connection.held) {
                // The agent is told to ask on its own rather than left hanging.
                const QByteArray reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                                         "2\r\nConnection: close\r\n\r\n{}";
                // One attempt without waiting, as the socket is non-blocking and is closed right
                // after.
                [[maybe_unused]] const ssize_t sent = ::send(connection.fd, reply.constData(), size_t(reply.size()), MSG_NOSIGNAL);
                ::shutdown(connection.fd, SHUT_WR);
            } else if (!connection.out.isEmpty()) {
                [[maybe_unused]] const ssize_t sent = ::send(
                    connection.fd, connection.out.constData(), size_t(connection.out.size()), MSG_NOSIGNAL);
            }
            ::close(connection.fd);
        }
        connections.clear();
    }

    const QByteArray token;
    const quint16 port;
    const ClaudeCodeHookLimits limits;
    int wakeFd = -1;
    std::mutex taskLock;
    std::deque<std::function<void()>> tasks;
    std::atomic<bool> quitting = false;
    // Atomic because boundPort() reads it from other threads; 0 means not listening.
    std::atomic<quint16> boundPort = 0;
    std::thread thread;

    // Owned by the server's thread.
    int listenerFd = -1;
    quint64 generation = 0;
    bool holdsPermissions = false;
    OnEvent onEvent;
    OnState onState;
    std::map<quint64, Connection> connections;
    quint64 nextConnection = 1;
    // A multimap, since several timers may fall due at the same instant; equal times keep their
    // order of insertion.
    std::multimap<SteadyClock::time_point, Timer> timers;
    quint64 nextTimerOrder = 0;
};

ClaudeCodeHookServer::ClaudeCodeHookServer(QString token, quint16 port, ClaudeCodeHookLimits limits)
    : m_core(std::make_shared<Core>(token.toUtf8(), port, limits))
{
    // The thread runs from here on, but no port is opened before start(). The raw pointer is
    // enough because the destructor joins the thread before letting go of the core.
    m_core->thread = std::thread([core = m_core.get()] { core->run(); });
}

// Must not run on the server's own thread, for instance from a callback, because it joins that
// thread. Stopping is posted as a task so that connections are touched by their owner alone.
ClaudeCodeHookServer::~ClaudeCodeHookServer()
{
    m_core->post([core = m_core.get()] {
        core->stopServing();
        core->quitting = true;
    });
    m_core->thread.join();
    // Timers and callbacks may hold what the service gave; drop them here.
    m_core->timers.clear();
    m_core->onEvent = nullptr;
    m_core->onState = nullptr;
}

// Returns before the port is open; the outcome comes through onState, on the server's thread. The
// callbacks are put in place before listen(), which may already report.
void ClaudeCodeHookServer::start(OnEvent onEvent, OnState onState)
{
    m_core->post([core = m_core.get(), onEvent = std::move(onEvent), onState = std::move(onState)]() mutable {
        core->onEvent = std::move(onEvent);
        core->onState = std::move(onState);
        core->listen(++core->generation, 0);
    });
}

void ClaudeCodeHookServer::stop()
{
    m_core->post([core = m_core.get()] { core->stopServing(); });
}

void ClaudeCodeHookServer::setHoldsPermissions(bool holds)
{
    // Applies to requests completed later; those already held stay held.
    m_core->post([core = m_core.get(), holds] { core->holdsPermissions = holds; });
}

quint16 ClaudeCodeHookServer::boundPort() const
{
    return m_core->boundPort;
}

// Tasks run in the order posted, so once this one runs the earlier ones are done; timers are not
// waited for. Calling it on the server's thread would wait forever.
void ClaudeCodeHookServer::waitForIdle() const
{
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    m_core->post([&] {
        // Notifying under the lock keeps the waiter from returning, and destroying these locals,
        // while the task still uses the condition variable.
        std::lock_guard guard(lock);
        finished = true;
        done.notify_all();
    });
    std::unique_lock guard(lock);
    done.wait(guard, [&] { return finished; });
}

} // namespace morvick
