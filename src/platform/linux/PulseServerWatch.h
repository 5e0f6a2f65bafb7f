#pragma once

#include <QObject>
#include <QString>

class QFileSystemWatcher;

namespace morvick {

// When to try reaching the sound server again: soon after a failed try, then
// less and less often, and at once when a server shows itself (its socket
// appearing, or its name taken on the session bus). Main thread.
class PulseServerWatch final : public QObject {
    Q_OBJECT
public:
    static constexpr int firstRetryDelayMs = 100;
    static constexpr int maximumRetryDelayMs = 30000;

    // Watches `socketPath` (none: only the bus names).
    explicit PulseServerWatch(const QString& socketPath, QObject* parent = nullptr);

    // The socket the desktop's sound server listens on by default: the one
    // PULSE_SERVER names, else "native" in its runtime folder.
    static QString defaultSocketPath();
    // The local socket of a server address ("unix:/path", "/path"); the
    // default socket for the empty address; none for a remote server.
    static QString socketPathOf(const QString& server);

    // Whether a server may answer now: its socket exists, or the server is
    // not one this watch can see (none given). Reaching for one before that
    // would only load the sound server's client for nothing.
    bool serverMayAnswer() const;

    // The last try failed, or the server went away: `tryAgain` comes later.
    void retryLater();
    // The server answered: the next failure is retried soon again.
    void answered();
    // How long the next `retryLater` waits.
    int nextDelayMs() const { return m_delayMs; }

signals:
    // Try now; the owner ignores it while it is connected or connecting.
    void tryAgain();

private:
    void rewatch();
    void mayHaveAppeared();

    QString m_socketPath;
    QFileSystemWatcher* m_socketWatch = nullptr;
    int m_delayMs = firstRetryDelayMs;
    // Counts the retries asked for: only the newest one's timer fires.
    quint64 m_retries = 0;
};

} // namespace morvick
