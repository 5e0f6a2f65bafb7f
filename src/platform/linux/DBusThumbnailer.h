#pragma once

#include "platform/Thumbnailer.h"

#include <QDBusConnection>
#include <QHash>
#include <QList>
#include <QSet>

namespace morvick {

// The freedesktop thumbnailing service on the session bus
// (org.freedesktop.thumbnails.Thumbnailer1), where the desktop runs one: each
// request is queued there and answered by its Ready, Error or Finished
// signal, or given up after `answerTimeout`. A bus without the service is
// asked again only after `retryAfter`.
class DBusThumbnailer final : public Thumbnailer {
    Q_OBJECT
public:
    static constexpr const char* service = "org.freedesktop.thumbnails.Thumbnailer1";
    static constexpr const char* path = "/org/freedesktop/thumbnails/Thumbnailer1";
    static constexpr int answerTimeout = 30'000;
    static constexpr int retryAfter = 60'000;

    explicit DBusThumbnailer(QDBusConnection bus, QObject* parent = nullptr);
    ~DBusThumbnailer() override;

    void make(const QByteArray& uri, const QString& mimeType, std::function<void(bool made)> done) override;

private slots:
    void ready(uint handle, const QStringList& uris);
    void failed(uint handle, const QStringList& uris, int code, const QString& message);
    void finished(uint handle);

private:
    struct Request {
        quint64 id = 0;
        QString uri;
        std::function<void(bool)> done;
    };
    // Signals that came before the reply that names their handle.
    struct Early {
        QSet<QString> ready;
        QSet<QString> failed;
        bool finished = false;
    };
    void answer(uint handle, const QString& uri, bool made);
    void answerAll(uint handle, bool made);
    void heard(uint handle, const QStringList& uris, bool made);

    QDBusConnection m_bus;
    QHash<uint, QList<Request>> m_queued; // by the service's handle
    QHash<uint, Early> m_early;
    QHash<quint64, Request> m_sent; // asked, no handle yet
    quint64 m_nextId = 1;
    qint64 m_unavailableUntil = 0; // ms since the epoch
};

} // namespace morvick
