/*
 * Answers HTTP requests from a table of routes, driven by the Qt event loop, so a test must let
 * that loop run while it waits. serve() gathers a connection's bytes until the header ends,
 * records and counts the request and looks up its route. answer() then writes the response and
 * closes the connection, either at once or, while the server is held, when hold(false) works
 * through the queue.
 */
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <functional>
#include <utility>

namespace morvick::test {

// A small HTTP/1.1 server on loopback for tests that download: each path
// answers what the test says (status, headers, body, chunked or not), and
// every request is counted. One request per connection. Main thread.
class LocalHttpServer {
public:
    // The extra headers follow the status line and "Connection: close"; the length or chunk header
    // is added by answer().
    struct Response {
        int status = 200;
        QList<std::pair<QByteArray, QByteArray>> headers;
        QByteArray body;
        bool chunked = false;
        // Sends a Content-Length header of its own instead of the body's.
        qint64 declaredLength = -1;
    };

    LocalHttpServer()
    {
        // Port 0 lets the system pick a free one, so tests get the address from port() or url().
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            // One signal can stand for several waiting connections, so all of them are taken.
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }

    quint16 port() const { return m_server.serverPort(); }
    QUrl url(const QString& path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
    }
    // A second call for the same path replaces the first response.
    void route(const QString& path, Response response) { m_routes.insert(path, std::move(response)); }
    void redirect(const QString& path, const QString& location, int status = 302)
    {
        route(path, Response{status, {{"Location", location.toUtf8()}}, {}});
    }
    int hits(const QString& path) const { return m_hits.value(path); }
    // Request lines and headers as received, newest last.
    const QList<QByteArray>& requests() const { return m_requests; }
    // While held, requests are read but not answered; letting go answers them.
    void hold(bool held)
    {
        m_held = held;
        if (held)
            return;
        // The queue is emptied before the answers run, so a later release cannot run them again.
        const QList<std::function<void()>> pending = std::exchange(m_pending, {});
        for (const auto& answer : pending)
            answer();
    }

private:
    void serve(QTcpSocket* socket)
    {
        // A request may arrive in several pieces; the buffer is shared with the handler so that it
        // outlives this call and keeps them together.
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QByteArray head = buffer->left(end);
            m_requests.append(head);
            const QList<QByteArray> words = head.left(head.indexOf("\r\n")).split(' ');
            const QString target = words.size() > 1 ? QString::fromUtf8(words[1]) : QString();
            // The query is dropped: "/a?x=1" is routed and counted as "/a".
            const QString path = QUrl(target).path();
            ++m_hits[path];
            // Copied now, so changing the route while the server is held does not alter an answer
            // already queued. Unknown paths get a 404.
            const Response response = m_routes.value(path, Response{404, {}, "not found"});
            if (m_held) {
                // The client may hang up while held. Its socket then deletes itself, the pointer
                // turns null and the answer is skipped.
                QPointer<QTcpSocket> later(socket);
                m_pending.append([later, response] {
                    if (later)
                        answer(later, response);
                });
                return;
            }
            answer(socket, response);
        });
    }

    static void answer(QTcpSocket* socket, const Response& response)
    {
        QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + " X\r\nConnection: close\r\n";
        for (const auto& [name, value] : response.headers)
            out += name + ": " + value + "\r\n";
        if (response.chunked) {
            out += "Transfer-Encoding: chunked\r\n\r\n";
            // Chunk sizes are in hex: 2500 bytes go out as 3e8, 3e8 and 1f4. An empty body sends
            // just the closing zero chunk.
            for (qsizetype at = 0; at < response.body.size(); at += 1000) {
                const QByteArray piece = response.body.mid(at, 1000);
                out += QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
            }
            out += "0\r\n\r\n";
        } else {
            // Zero counts as declared; only a negative value falls back to the body's size.
            // Declaring 20 for a 10-byte body makes the download end early.
            const qint64 length = response.declaredLength >= 0 ? response.declaredLength : response.body.size();
            out += "Content-Length: " + QByteArray::number(length) + "\r\n\r\n" + response.body;
        }
        socket->write(out);
        // Qt sends what is still waiting to be written before it closes the socket.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QString, Response> m_routes;
    QHash<QString, int> m_hits;
    QList<QByteArray> m_requests;
    bool m_held = false;
    QList<std::function<void()>> m_pending;
};

} // namespace morvick::test
