/*
 * Turns each thumbnail request into a Queue call on the D-Bus thumbnailing service and tells its
 * callback whether the thumbnail was made. make() keeps a request in m_sent until the reply brings
 * a handle, then in m_queued under that handle, where the service's signals or a timer find it.
 * Signals can overtake the reply, so heard() and finished() keep them in m_early for the reply
 * handler to replay. Callbacks run after their request has left the tables, so one may call make()
 * again.
 */
#include "platform/linux/DBusThumbnailer.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDateTime>
#include <QPointer>
#include <QTimer>

namespace morvick {

namespace {

constexpr const char* thumbnailerInterface = "org.freedesktop.thumbnails.Thumbnailer1";

qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

} // namespace

DBusThumbnailer::DBusThumbnailer(QDBusConnection bus, QObject* parent)
    : Thumbnailer(parent), m_bus(std::move(bus))
{
    const QString name = QString::fromLatin1(service), object = QString::fromLatin1(path),
                  interface = QString::fromLatin1(thumbnailerInterface);
    // Connected before any Queue call can go out, so a signal that follows one is not missed. The
    // SLOT texts are matched at run time: a changed slot signature still compiles but no longer
    // receives the signal.
    m_bus.connect(name, object, interface, QStringLiteral("Ready"), this, SLOT(ready(uint, QStringList)));
    m_bus.connect(name, object, interface, QStringLiteral("Error"), this, SLOT(failed(uint, QStringList, int, QString)));
    m_bus.connect(name, object, interface, QStringLiteral("Finished"), this, SLOT(finished(uint)));
}

DBusThumbnailer::~DBusThumbnailer() = default;

// A refusal here calls "done" before make() returns; otherwise it comes later, from the event
// loop. The wait can reach about 60 s: up to 30 s for the reply with the handle, then 30 s more
// for a signal.
void DBusThumbnailer::make(const QByteArray& uri, const QString& mimeType, std::function<void(bool made)> done)
{
    if (!m_bus.isConnected() || nowMs() < m_unavailableUntil) {
        done(false);
        return;
    }
    const quint64 id = m_nextId++;
    // The URI is stored as the same text that is sent, because answer() matches the service's
    // signals by exact comparison.
    m_sent.insert(id, {id, QString::fromLatin1(uri), std::move(done)});
    QDBusMessage queue = QDBusMessage::createMethodCall(QString::fromLatin1(service), QString::fromLatin1(path),
                                                        QString::fromLatin1(thumbnailerInterface), QStringLiteral("Queue"));
    queue.setArguments({QStringList{QString::fromLatin1(uri)}, QStringList{mimeType}, QStringLiteral("large"),
                        QStringLiteral("default"), 0u});
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(queue, answerTimeout), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, id](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<uint> reply = *call;
        if (!m_sent.contains(id))
            return;
        if (reply.isError()) {
            // No service on this bus (or it refused): not asked again for a while.
            if (reply.error().type() == QDBusError::ServiceUnknown || reply.error().type() == QDBusError::NoReply)
                m_unavailableUntil = nowMs() + retryAfter;
            Request request = m_sent.take(id);
            if (m_sent.isEmpty())
                m_early.clear();
            request.done(false);
            return;
        }
        const uint handle = reply.value();
        // Appended, not assigned, so that two requests given the same handle are both kept.
        m_queued[handle].append(m_sent.take(id));
        const auto earlyForUs = m_early.constFind(handle) != m_early.cend();
        Early said = earlyForUs ? m_early.take(handle) : Early{};
        // Signals of other programs' requests are kept only while ours wait.
        if (m_sent.isEmpty())
            m_early.clear();
        // What the service said before its reply reached us.
        if (earlyForUs) {
            for (const QString& uri : said.ready)
                answer(handle, uri, true);
            for (const QString& uri : said.failed)
                answer(handle, uri, false);
            if (said.finished)
                answerAll(handle, false);
        }
        QPointer<DBusThumbnailer> self(this);
        // Started even if replayed signals have already answered the request: answerAll() then
        // finds no such handle and does nothing.
        QTimer::singleShot(answerTimeout, this, [self, handle] {
            if (self)
                self->answerAll(handle, false);
        });
    });
}

void DBusThumbnailer::answer(uint handle, const QString& uri, bool made)
{
    const auto queued = m_queued.find(handle);
    if (queued == m_queued.end())
        return;
    QList<Request> answered;
    for (auto it = queued->begin(); it != queued->end();) {
        if (it->uri == uri) {
            answered.append(std::move(*it));
            it = queued->erase(it);
        } else {
            ++it;
        }
    }
    // The answered requests leave the table before their callbacks run; an empty handle is dropped
    // so that heard() and finished() don't take it for a waiting one.
    if (queued->isEmpty())
        m_queued.erase(queued);
    for (const Request& request : std::as_const(answered))
        request.done(made);
}

void DBusThumbnailer::answerAll(uint handle, bool made)
{
    const QList<Request> requests = m_queued.take(handle);
    for (const Request& request : requests)
        request.done(made);
}

void DBusThumbnailer::heard(uint handle, const QStringList& uris, bool made)
{
    if (!m_queued.contains(handle)) {
        // Perhaps ours, before the reply: kept while requests wait for one.
        if (!m_sent.isEmpty()) {
            Early& early = m_early[handle];
            (made ? early.ready : early.failed).unite(QSet<QString>(uris.cbegin(), uris.cend()));
        }
        return;
    }
    for (const QString& uri : uris)
        answer(handle, uri, made);
}

void DBusThumbnailer::ready(uint handle, const QStringList& uris) { heard(handle, uris, true); }

void DBusThumbnailer::failed(uint handle, const QStringList& uris, int, const QString&) { heard(handle, uris, false); }

void DBusThumbnailer::finished(uint handle)
{
    if (!m_queued.contains(handle)) {
        if (!m_sent.isEmpty())
            m_early[handle].finished = true;
        return;
    }
    // What neither Ready nor Error has named by now counts as not made.
    answerAll(handle, false);
}

} // namespace morvick
