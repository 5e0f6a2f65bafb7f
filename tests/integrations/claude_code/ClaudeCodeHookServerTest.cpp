/*
 * Drives the hook server over real loopback sockets and checks the bytes, status lines and timing
 * that come back. Many tests build a RunningServer, which starts the server on a port the system
 * picks, waits until it listens, and collects the payloads and held replies handed to its
 * callbacks. A test then frames a message with request(), sends it through exchange() or a raw
 * descriptor from connectTo(), and reads until the server closes. The callbacks run beside the
 * test thread, so the collected lists are guarded by a mutex. The server must be stopped before
 * those lists are destroyed. A few tests call the server's static functions directly.
 */
#include "integrations/claude_code/ClaudeCodeHookServer.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace morvick;

namespace {

// Its letters matter: the head table sends a lower-cased copy and expects a refusal, which a token
// of digits alone could not show.
const QByteArray hookToken = "0E9C1C8B-5B1B-4E7E-9A55-6C1D2B3A4F50";

// Takes the port in host order and returns a blocking descriptor the caller must close. A failed
// connect closes the socket itself and gives -1.
int connectTo(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    // Socket addresses hold port and address in network byte order. Port 8080, 0x1F90, has to lie
    // in memory as 1F 90 whatever the machine's own order is.
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Loops because send() may take only part of the bytes. It gives up quietly on an error: a server
// that refuses early can close while the client is still writing, and the test judges the reply,
// not the send.
void sendAll(int fd, const QByteArray& bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        // Without MSG_NOSIGNAL, writing to a connection the server has closed would raise SIGPIPE
        // and end the whole test process.
        const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += n;
    }
}

// Everything the server sends until it closes, or what came within `seconds`.
QByteArray readToEnd(int fd, double seconds = 5)
{
    // An empty result means closed without a reply, an error, or time run out. Tests that must
    // tell these apart also check how long the read took.
    QByteArray all;
    // The end is fixed once, so a server that trickles bytes cannot stretch the wait: each poll()
    // gets only what is left. For 0.3 seconds the first poll waits at most 300 ms.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd p {fd, POLLIN, 0};
        if (::poll(&p, 1, int(left.count())) <= 0)
            break;
        char chunk[4096];
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        // Zero is an orderly close, a negative value an error such as a reset. Whatever arrived
        // before is kept in both cases.
        if (n <= 0)
            break;
        all.append(chunk, n);
    }
    return all;
}

// Content-Length is counted from the body, so "{}" gives 2 and bytes a test appends afterwards are
// surplus. Each extra header must bring its own line end, because the blank line that closes the
// head follows directly.
QByteArray request(const QByteArray& body, const QByteArray& extraHeaders = {},
    const QByteArray& line = "POST /event HTTP/1.1", const QByteArray& token = hookToken)
{
    return line + "\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token + "\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\n" + extraHeaders + "\r\n" + body;
}

// An empty response gives an empty status, so a missing reply shows up as a failed comparison.
QByteArray statusOf(const QByteArray& response)
{
    return response.left(response.indexOf("\r\n"));
}

QByteArray bodyOf(const QByteArray& response)
{
    return response.mid(response.indexOf("\r\n\r\n") + 4);
}

// A server on a free port with its events collected.
struct RunningServer {
    // Port 0 lets the system choose a free port, so tests do not compete for a fixed one;
    // boundPort() tells which it became.
    explicit RunningServer(ClaudeCodeHookLimits limits = {}) : server(QString::fromLatin1(hookToken), 0, limits)
    {
        // Called from the constructor's body, when every member the callbacks touch already
        // exists, although the server itself is declared first.
        server.start(
            [this](QByteArray payload, std::shared_ptr<ClaudeCodeHookReply> reply) {
                // Every event lands in the payloads, but only those that come with a reply object
                // in the replies. The two lists therefore differ in length, and an index into one
                // says nothing about the other.
                std::lock_guard guard(lock);
                payloads.append(payload);
                if (reply)
                    replies.push_back(reply);
            },
            [this](bool listening, std::optional<QString>) { this->listening = listening; });
        // The state is told from the server's queue just after it binds.
        for (int i = 0; i < 2500 && (server.boundPort() == 0 || !listening); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Still 0 if the wait above ran out without a bind, after 2500 rounds of 2 ms or about
        // five seconds.
        port = server.boundPort();
    }
    // Stopped first: its thread reports into the members below until then.
    ~RunningServer()
    {
        server.stop();
        server.waitForIdle();
    }
    // One whole conversation on a fresh connection: send, optionally end the input, read until the
    // server closes. It must not be used for a request that will be held unless waiting for the
    // default reply is intended.
    QByteArray exchange(const QByteArray& bytes, bool halfClose = false, double seconds = 5)
    {
        const int fd = connectTo(port);
        sendAll(fd, bytes);
        // Ends only the sending direction, so the server sees the end of input and can still
        // answer. A truncated request without this would just look slow and be dropped at the read
        // deadline with no status to check.
        if (halfClose)
            ::shutdown(fd, SHUT_WR);
        const QByteArray response = readToEnd(fd, seconds);
        ::close(fd);
        return response;
    }
    // The count runs over the fixture's whole life, answered replies included: the third request
    // ever held is waitForHeld(3), even if the first two are finished. Gives null after 1000
    // rounds of 2 ms, about two seconds, so callers assert on it first.
    std::shared_ptr<ClaudeCodeHookReply> waitForHeld(size_t count = 1)
    {
        for (int i = 0; i < 1000; ++i) {
            {
                std::lock_guard guard(lock);
                if (replies.size() >= count)
                    return replies[count - 1];
            }
            // Sleeps with the lock released. Held across the sleep, it would keep the callback
            // from adding the very reply being waited for.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return nullptr;
    }
    // Returns a copy made under the lock, so a test can go through it while further events arrive.
    QList<QByteArray> events()
    {
        std::lock_guard guard(lock);
        return payloads;
    }

    // Declared before the lock and the lists, so it is destroyed after them. That is why the
    // destructor has to stop it by hand.
    ClaudeCodeHookServer server;
    quint16 port = 0;
    // Written by the state callback and polled by the constructor without the lock, hence atomic.
    std::atomic<bool> listening = false;
    std::mutex lock;
    QList<QByteArray> payloads;
    // Entries are never removed, which keeps the positions used by waitForHeld() stable and each
    // reply alive until the fixture goes.
    std::vector<std::shared_ptr<ClaudeCodeHookReply>> replies;
};

const QByteArray permissionPayload = R"({"hook_event_name":"PermissionRequest","session_id":"s"})";

} // namespace

// parseHead() gets the head without its closing blank line and gives the body length, or nothing
// for a refusal. It is lenient about the case of header names, blanks around a value, and a plus
// sign or leading zeros in the length. It is strict about the request line, the token's case and
// the word "Bearer".
TEST(ClaudeCodeHookServer, ReadsTheHeadExactly)
{
    const QByteArray bearer = "Bearer " + hookToken;
    struct Case {
        QByteArray head;
        std::optional<qint64> length;
    };
    const QByteArray line = "POST /event HTTP/1.1\r\n";
    const QByteArray auth = "Authorization: " + bearer + "\r\n";
    // The lengths cover both ends of the range: 0 and -5 are refused, 1000000 is accepted. The
    // length of twenty nines does not fit in 64 bits and must be refused, not wrapped into some
    // smaller number.
    const Case cases[] = {
        {line + auth + "Content-Length: 12", 12},
        {"POST /event HTTP/1.0\r\n" + auth + "Content-Length: 12", 12},
        {line + "AUTHORIZATION:\t" + bearer + " \r\ncontent-length: +0012", 12},
        {line + auth + "Content-Length: 1000000", 1000000},
        {line + "Authorization: bearer " + hookToken + "\r\nContent-Length: 1", std::nullopt},
        {line + "Authorization: Bearer " + hookToken.toLower() + "\r\nContent-Length: 1", std::nullopt},
        {line + "Authorization: Bearer  " + hookToken + "\r\nContent-Length: 1", bearer.size() ? std::optional<qint64>(1) : std::nullopt},
        {line + "Content-Length: 1", std::nullopt},
        {line + auth + "Content-Length : 5", std::nullopt},
        {line + auth + "Content-Length: 0", std::nullopt},
        {line + auth + "Content-Length: -5", std::nullopt},
        {line + auth + "Content-Length: 5x", std::nullopt},
        {line + auth + "Content-Length: ", std::nullopt},
        {line + auth + "Content-Length: 99999999999999999999", std::nullopt},
        {line + auth + "Content-Length: 5\r\nTransfer-Encoding: identity", std::nullopt},
        {"POST /event/ HTTP/1.1\r\n" + auth + "Content-Length: 5", std::nullopt},
        {"post /event HTTP/1.1\r\n" + auth + "Content-Length: 5", std::nullopt},
        {"POST /event?a=1 HTTP/1.1\r\n" + auth + "Content-Length: 5", std::nullopt},
        {"POST /event HTTP/1.1 \r\n" + auth + "Content-Length: 5", std::nullopt},
        {"GET /event HTTP/1.1\r\n" + auth + "Content-Length: 5", std::nullopt},
        // The last of two authorization headers counts.
        {line + "Authorization: wrong\r\n" + auth + "Content-Length: 3", 3},
        {line + auth + "Authorization: wrong\r\nContent-Length: 3", std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<qint64> expected = c.length;
        // Two spaces after "Bearer" leave a value that is trimmed only at its ends: refused.
        if (c.head.contains("Bearer  "))
            expected.reset();
        EXPECT_EQ(ClaudeCodeHookServer::parseHead(c.head, hookToken), expected) << c.head.constData();
    }
}

TEST(ClaudeCodeHookServer, RetriesTheListenerWithABackOff)
{
    // Doubles from a quarter second and stops at five: attempt 4 gives 0.25 * 16 = 4, attempt 5
    // would give 8 and is cut to 5. These values are exact in binary, so plain equality works.
    const double expected[] = {0.25, 0.5, 1, 2, 4, 5, 5, 5};
    for (int attempt = 0; attempt < 8; ++attempt)
        EXPECT_EQ(ClaudeCodeHookServer::retryDelay(attempt), expected[attempt]) << attempt;
}

// Two refusals are told apart. 403 answers a head that is complete but not acceptable, while 400
// answers a message that ends too early, has no end of head in time or outgrows the buffer.
TEST(ClaudeCodeHookServer, AnswersEachRequestAsItIsFramed)
{
    RunningServer s;
    ASSERT_NE(s.port, 0);
    EXPECT_TRUE(s.listening);
    const QByteArray body = R"({"hook_event_name":"Stop","session_id":"s"})";

    // The bytes after the declared length must be ignored: the payload checked below is the body
    // alone, without "surplus".
    const QByteArray ok = s.exchange(request(body) + "surplus");
    EXPECT_EQ(statusOf(ok), "HTTP/1.1 200 OK");
    EXPECT_TRUE(ok.contains("\r\nContent-Type: application/json\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}"));
    ASSERT_EQ(s.events().size(), 1);
    EXPECT_EQ(s.events()[0], body);

    struct Case {
        const char* name;
        QByteArray bytes;
        bool halfClose;
        QByteArray status;
    };
    // Only the two cut-off messages end their input. The others have to be answered while the
    // client's side is still open, so the server must decide from the bytes it has.
    const Case cases[] = {
        {"wrong token", request(body, {}, "POST /event HTTP/1.1", "nope"), false, "403 Forbidden"},
        {"head not UTF-8", request(body, "X-Bad: \xff\xfe\r\n"), false, "403 Forbidden"},
        {"too long", "POST /event HTTP/1.1\r\nAuthorization: Bearer " + hookToken + "\r\nContent-Length: 1000001\r\n\r\n{}",
            false, "403 Forbidden"},
        {"no terminator at the end", "POST /event HTTP/1.1\r\n", true, "400 Bad Request"},
        {"short body at the end", request(body).chopped(3), true, "400 Bad Request"},
        {"no terminator in 8193 bytes", QByteArray(8193, 'a'), false, "400 Bad Request"},
        // 8192 bytes without a terminator still read on: the head turns out bad.
        {"8192 bytes then a terminator", QByteArray(8192, 'a') + "\r\n\r\n", false, "403 Forbidden"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(statusOf(s.exchange(c.bytes, c.halfClose)), "HTTP/1.1 " + c.status) << c.name;

    // A head longer than 8192 bytes is fine when its terminator came with it;
    // a buffer over the limit is not.
    const QByteArray longHead = request(body, "X-Pad: " + QByteArray(20000, 'p') + "\r\n");
    EXPECT_EQ(statusOf(s.exchange(longHead)), "HTTP/1.1 200 OK");
    // A body of 1000000 bytes is within the allowed length. The 60000 bytes of padding push the
    // total past the buffer's limit, so the answer is 400 rather than the 403 of a length that is
    // too large.
    const QByteArray huge(1'000'000, 'x');
    EXPECT_EQ(statusOf(s.exchange(request(huge, "X-Pad: " + QByteArray(60000, 'p') + "\r\n"))),
        "HTTP/1.1 400 Bad Request");
    // The first request and the one with the long head. No refused request may reach the event
    // callback.
    EXPECT_EQ(s.events().size(), 2);
}

TEST(ClaudeCodeHookServer, DropsSilentAndSlowClientsWithoutAReply)
{
    RunningServer s({.readDeadline = 0.3});
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(s.exchange({}, false, 5), QByteArray());
    // Bytes arriving do not push the deadline back.
    const int fd = connectTo(s.port);
    sendAll(fd, "POST /event HTTP/1.1\r\n");
    EXPECT_EQ(readToEnd(fd, 5), QByteArray());
    ::close(fd);
    // Two drops at 0.3 seconds take well under a second, while a connection left open would cost
    // readToEnd() its full five. The bound separates being closed from merely hearing nothing.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
    // The agent's side counts on these when it runs.
    EXPECT_EQ(ClaudeCodeHookLimits {}.readDeadline, 3.0);
    EXPECT_EQ(ClaudeCodeHookLimits {}.defaultReplyDelay, 115.0);
}

TEST(ClaudeCodeHookServer, HoldsPermissionRequestsUntilAnsweredOrDefaulted)
{
    // With a single slot, each stage below has to give it back before the next request can be
    // held, so the order of the stages also tests that the slot is freed.
    RunningServer s({.defaultReplyDelay = 0.4, .maximumHeldRequests = 1});
    // Not holding: answered at once.
    EXPECT_EQ(bodyOf(s.exchange(request(permissionPayload))), "{}");
    s.server.setHoldsPermissions(true);
    // Waited for so that the switch does not race the request sent next.
    s.server.waitForIdle();

    const int answered = connectTo(s.port);
    sendAll(answered, request(permissionPayload));
    auto reply = s.waitForHeld(1);
    ASSERT_TRUE(reply);
    // Beyond the cap, a permission request is answered at once.
    EXPECT_EQ(bodyOf(s.exchange(request(permissionPayload))), "{}");
    reply->complete(QByteArray(R"({"decision":1})"));
    // Only the first answer counts; the response read below must hold nothing of this one.
    reply->complete(QByteArray("second"));
    const QByteArray response = readToEnd(answered);
    ::close(answered);
    EXPECT_EQ(statusOf(response), "HTTP/1.1 200 OK");
    EXPECT_EQ(bodyOf(response), R"({"decision":1})");

    // Nobody answers: the default reply goes out on its own, past the read deadline.
    const int ignored = connectTo(s.port);
    sendAll(ignored, request(permissionPayload));
    // Second, not third: the request beyond the cap was never held and added no reply.
    ASSERT_TRUE(s.waitForHeld(2));
    EXPECT_EQ(bodyOf(readToEnd(ignored)), "{}");
    ::close(ignored);

    // The agent gives up: the holder hears it at once.
    const int leaving = connectTo(s.port);
    sendAll(leaving, request(permissionPayload));
    auto abandoned = s.waitForHeld(3);
    ASSERT_TRUE(abandoned);
    std::atomic<bool> heard = false;
    // Set before the client closes, so the report cannot come too early. It may run on another
    // thread, hence the atomic flag, which is given up to 500 rounds of 2 ms, about a second.
    abandoned->setOnAbandoned([&] { heard = true; });
    ::close(leaving);
    for (int i = 0; i < 500 && !heard; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(heard);

    // Stopping answers what is still held before closing.
    const int held = connectTo(s.port);
    sendAll(held, request(permissionPayload));
    auto last = s.waitForHeld(4);
    ASSERT_TRUE(last);
    s.server.stop();
    EXPECT_EQ(bodyOf(readToEnd(held)), "{}");
    ::close(held);
    last->complete(QByteArray("late")); // nothing left to send it to
    s.server.waitForIdle();
    EXPECT_EQ(s.server.boundPort(), 0);
}

TEST(ClaudeCodeHookServer, RefusesConnectionsBeyondTheCapOfWholeRequests)
{
    // Two held requests fill both slots. Being complete, they do not make way for a newcomer,
    // unlike the unfinished heads in the flood test below.
    RunningServer s({.readDeadline = 5, .maximumConnections = 2});
    s.server.setHoldsPermissions(true);
    const int a = connectTo(s.port);
    sendAll(a, request(permissionPayload));
    const int b = connectTo(s.port);
    sendAll(b, request(permissionPayload));
    ASSERT_TRUE(s.waitForHeld(2));
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(s.exchange(request("{}")), QByteArray());
    // Well below the five seconds of both the read deadline and readToEnd(), so the third
    // connection was turned away at once and did not just time out.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
    ::close(a);
    ::close(b);
}

// A slow-loris flood: connections that open and then send a head a byte at
// a time, or nothing. They are dropped once the head's time is up, and a
// request with the token gets through while every slot is taken.
TEST(ClaudeCodeHookServer, ARequestWithTheTokenGetsThroughASlowLorisFlood)
{
    // 40 connections compete for 16 slots. The head's deadline of 0.4 seconds is far shorter than
    // the read deadline of 5, so the drops seen below must come from the former.
    RunningServer s({.readDeadline = 5, .maximumConnections = 16, .headDeadline = 0.4});
    std::vector<int> flood;
    for (int i = 0; i < 40; ++i) {
        const int fd = connectTo(s.port);
        ASSERT_GE(fd, 0);
        // No blank line follows, so the head stays unfinished however many bytes are added later.
        sendAll(fd, "POST /event HTTP/1.1\r\nHost: 127.0.0.1\r\n");
        flood.push_back(fd);
    }
    s.server.waitForIdle();
    EXPECT_EQ(statusOf(s.exchange(request(R"({"hook_event_name":"Stop","session_id":"s"})"))), "HTTP/1.1 200 OK");
    // A byte now and then does not keep a connection: the head's time is up.
    const auto started = std::chrono::steady_clock::now();
    // Six rounds of 100 ms make at least 600 ms, past the 0.4 seconds a head may take even though
    // bytes keep coming.
    for (int round = 0; round < 6; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        for (const int fd : flood)
            sendAll(fd, "X");
    }
    int closed = 0;
    for (const int fd : flood) {
        if (readToEnd(fd, 1).isEmpty())
            ++closed;
        ::close(fd);
    }
    EXPECT_EQ(closed, 40);
    // readToEnd() also gives nothing when its second runs out, so the count alone proves little.
    // Had no connection been closed, the 40 reads would take about 40 seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8));
    EXPECT_EQ(s.events().size(), 1);
}

TEST(ClaudeCodeHookServer, TellsThePeerOfALoopbackConnection)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    // The port was left at 0 for the system to choose, so the real one has to be read back before
    // connecting.
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    // Connects before accept() is called, which works on one thread because the listening socket's
    // queue completes the connection.
    const int client = connectTo(ntohs(address.sin_port));
    const int accepted = ::accept(listener, nullptr, nullptr);
    // This process owns both ends, so the peer's user must be its own.
    EXPECT_EQ(ClaudeCodeHookServer::peerUser(accepted), std::optional<uint>(::getuid()));
    ::close(accepted);
    ::close(client);
    ::close(listener);
}

TEST(ClaudeCodeHookServer, KeepsTryingAPortThatIsTaken)
{
    const int blocker = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(blocker, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(blocker, 1), 0);
    socklen_t length = sizeof address;
    ::getsockname(blocker, reinterpret_cast<sockaddr*>(&address), &length);
    const quint16 port = ntohs(address.sin_port);

    // Made before the server, so they outlive its thread's last report.
    std::mutex lock;
    // Keeps every report in order, so the test can look at the first failure and the final
    // success.
    QList<std::pair<bool, bool>> states; // listening, has an error
    ClaudeCodeHookServer server(QString::fromLatin1(hookToken), port);
    server.start([](QByteArray, std::shared_ptr<ClaudeCodeHookReply>) {},
        [&](bool listening, std::optional<QString> error) {
            std::lock_guard guard(lock);
            states.append({listening, error.has_value() && !error->isEmpty()});
        });
    // The first attempt has to fail while the port is still taken. If the blocker were closed
    // sooner, that attempt could succeed and no failure would be recorded.
    server.waitForIdle();
    ::close(blocker);
    // Waits up to about two seconds. With delays of 0.25, 0.5 and 1 second, retries fall due
    // roughly 0.25, 0.75 and 1.75 seconds after the first failure.
    for (int i = 0; i < 1000 && server.boundPort() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(server.boundPort(), port);
    // Declared after the server, so it is released before the server's destructor runs and a last
    // report cannot block on it.
    std::lock_guard guard(lock);
    // At least two, since several attempts may fail before the port is free; only the first and
    // last reports are fixed.
    ASSERT_GE(states.size(), 2);
    EXPECT_EQ(states.first(), std::make_pair(false, true));
    EXPECT_EQ(states.last(), std::make_pair(true, false));
}

// The agent's own client: the replies it gets over a real HTTP stack.
TEST(ClaudeCodeHookServer, AnswersCurl)
{
    const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
    if (curl.isEmpty())
        GTEST_SKIP() << "curl is not installed";
    RunningServer s;
    const QString url = QStringLiteral("http://127.0.0.1:%1/event").arg(s.port);
    const QString bearer = QStringLiteral("Authorization: Bearer ") + QString::fromLatin1(hookToken);
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big"));
    {
        // The inner scope closes the file, so all its bytes are written out before curl reads it.
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(1'000'000, 'x'));
    }
    // Gives only the status code curl prints, as the body goes to /dev/null. "--noproxy *" keeps a
    // proxy set in the environment from taking the loopback request, and curl's own limit of 5
    // seconds ends it before the 10 second wait does.
    auto run = [&](QStringList arguments) {
        QProcess process;
        process.start(curl, QStringList {"--silent", "--noproxy", "*", "--max-time", "5", "--output", "/dev/null",
                                "--write-out", "%{http_code}"} + arguments);
        process.waitForFinished(10000);
        return QString::fromLatin1(process.readAllStandardOutput());
    };
    const QString body = QStringLiteral(R"({"hook_event_name":"Stop","session_id":"s"})");
    struct Case {
        const char* name;
        QStringList arguments;
        QString code;
    };
    // A Content-Length given as a header replaces the one curl would work out, which is how the
    // bad lengths get onto the wire. The "@" before the big file's path makes curl send the file's
    // content.
    const Case cases[] = {
        {"good event", {"--header", bearer, "--data-binary", body, url}, "200"},
        {"wrong token", {"--header", "Authorization: Bearer x", "--data-binary", body, url}, "403"},
        {"no token", {"--data-binary", body, url}, "403"},
        {"wrong path", {"--header", bearer, "--data-binary", body, QStringLiteral("http://127.0.0.1:%1/other").arg(s.port)}, "403"},
        {"wrong method", {"--header", bearer, "--request", "PUT", "--data-binary", body, url}, "403"},
        {"transfer encoding", {"--header", bearer, "--header", "Transfer-Encoding: chunked", "--data-binary", body, url}, "403"},
        {"bad length", {"--header", bearer, "--header", "Content-Length: 12abc", "--data-binary", body, url}, "403"},
        {"too large a length", {"--header", bearer, "--header", "Content-Length: 1000001", "--data-binary", body, url}, "403"},
        {"oversized buffer", {"--header", bearer, "--header", "X-Pad: " + QString(60000, 'p'), "--data-binary", "@" + big, url}, "400"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.arguments), c.code) << c.name;
    EXPECT_EQ(s.events().size(), 1);
}
