#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace morvick {

// The one-shot answer of a held request. The first completion wins; an absent
// body means the default reply. Any thread may complete it.
class ClaudeCodeHookReply {
public:
    using Send = std::function<void(std::optional<QByteArray>)>;
    explicit ClaudeCodeHookReply(Send send) : m_send(std::move(send)) {}

    void complete(std::optional<QByteArray> body = std::nullopt);

    // Heard once when the agent closes the connection before any answer went
    // out, so that the holder can let the request go at once. Set after the
    // connection already closed, it runs at once.
    void setOnAbandoned(std::function<void()> handler);
    void abandon();

private:
    std::mutex m_lock;
    Send m_send;
    std::function<void()> m_onAbandoned;
    bool m_abandoned = false;
};

struct ClaudeCodeHookLimits {
    double readDeadline = 3.0;        // a request must be read whole this soon after accepting
    double defaultReplyDelay = 115.0; // a held request nobody answered gets "{}" then
    int maximumConnections = 64;      // further connections are refused
    int maximumHeldRequests = 16;     // further permission requests are answered at once
    // A connection must have sent its whole request head, token and all,
    // this soon; while every slot is taken, the oldest connection still
    // without one makes room for a new one.
    double headDeadline = 1.0;
    // Slots the connections of one other local user may hold at once.
    int maximumConnectionsPerPeer = 8;
};

// The loopback HTTP endpoint the agent's hooks post to. Everything runs on its
// own thread, "Morvick.claude-code-hooks"; the callbacks are called there.
class ClaudeCodeHookServer {
public:
    using OnEvent = std::function<void(QByteArray payload, std::shared_ptr<ClaudeCodeHookReply> held)>;
    using OnState = std::function<void(bool listening, std::optional<QString> error)>;

    static constexpr qint64 maximumContentLength = 1'000'000;
    static constexpr qsizetype maximumBuffer = 1'048'576;
    static constexpr qsizetype maximumHeadWithoutTerminator = 8192;
    static constexpr qsizetype readChunk = 65536;

    // Port 0 takes any free port (see boundPort()).
    ClaudeCodeHookServer(QString token, quint16 port, ClaudeCodeHookLimits limits = {});
    ~ClaudeCodeHookServer(); // stops, and waits for the thread
    ClaudeCodeHookServer(const ClaudeCodeHookServer&) = delete;
    ClaudeCodeHookServer& operator=(const ClaudeCodeHookServer&) = delete;

    // All three return at once; the work happens on the server's thread.
    void start(OnEvent onEvent, OnState onState);
    // Held requests get the default reply before their connections close.
    void stop();
    void setHoldsPermissions(bool holds);

    // The port listened on, 0 while not listening.
    quint16 boundPort() const;
    // Blocks until what was asked of the server before has run. For tests.
    void waitForIdle() const;

    // Seconds before the listener is tried again after `attempt` failed.
    static double retryDelay(int attempt);
    // The local user at the other end of a loopback connection (from the
    // kernel's socket table), none when it cannot be told.
    static std::optional<uint> peerUser(int fd);
    // The content length of an acceptable request head, else nothing.
    static std::optional<qint64> parseHead(const QByteArray& head, const QByteArray& token);

private:
    struct Core;
    std::shared_ptr<Core> m_core;
};

} // namespace morvick
