#include "dock/interaction/DockDragPayload.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QUuid>

namespace morvick::DockDragPayload {

namespace {

// A process token and the serial of the tile drag in flight (0: none).
const QString& processToken()
{
    static const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return token;
}
quint64 activeSerial = 0;
quint64 nextSerial = 0;

} // namespace

QMimeData* make(const QUrl& url)
{
    activeSerial = ++nextSerial;
    auto* data = new QMimeData;
    QJsonObject payload;
    payload.insert(QStringLiteral("token"), processToken());
    payload.insert(QStringLiteral("serial"), QString::number(activeSerial));
    payload.insert(QStringLiteral("url"), url.toString(QUrl::FullyEncoded));
    data->setData(QString::fromLatin1(mimeType), QJsonDocument(payload).toJson(QJsonDocument::Compact));
    data->setUrls({url});
    return data;
}

void finish() { activeSerial = 0; }

bool isFromDock(const QMimeData* data, const std::optional<QUrl>& draggedURL)
{
    if (!data || !draggedURL || activeSerial == 0 || !data->hasFormat(QString::fromLatin1(mimeType)))
        return false;
    const QJsonObject payload = QJsonDocument::fromJson(data->data(QString::fromLatin1(mimeType))).object();
    return payload.value(QStringLiteral("token")).toString() == processToken()
        && payload.value(QStringLiteral("serial")).toString() == QString::number(activeSerial)
        && QUrl(payload.value(QStringLiteral("url")).toString()) == *draggedURL
        && data->urls().contains(*draggedURL);
}

QList<QUrl> urls(const QMimeData* data)
{
    if (!data)
        return {};
    return data->urls();
}

} // namespace morvick::DockDragPayload
