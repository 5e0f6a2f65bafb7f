#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>

namespace morvick {

// Lets at most a given number of downloads run at once against one host and
// port; the others wait their turn in the order they asked. Main thread.
class HostTurns {
public:
    explicit HostTurns(int perHost)
        : m_perHost(perHost)
    {
    }

    static QString keyOf(const QUrl& url)
    {
        const int port = url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
        return url.host().toLower() + QLatin1Char(':') + QString::number(port);
    }

    // Runs `start` now, or once a turn of `key` frees.
    void take(const QString& key, std::function<void()> start)
    {
        if (m_running.value(key) >= m_perHost) {
            m_waiting[key].append(std::move(start));
            return;
        }
        ++m_running[key];
        start();
    }

    // A download of `key` has ended: the next one waiting starts.
    void release(const QString& key)
    {
        auto waiting = m_waiting.find(key);
        if (waiting == m_waiting.end()) {
            if (--m_running[key] <= 0)
                m_running.remove(key);
            return;
        }
        std::function<void()> next = waiting->takeFirst();
        if (waiting->isEmpty())
            m_waiting.erase(waiting);
        next(); // takes over the turn just given back
    }

private:
    int m_perHost;
    QHash<QString, int> m_running;
    QHash<QString, QList<std::function<void()>>> m_waiting;
};

} // namespace morvick
