/*
 * Writes the data of a tile drag and reads back what a drop carries. make stamps each payload with
 * the process token and a fresh serial, isFromDock compares both with the drag in flight, and
 * finish clears the serial so that no payload matches any more. The serial is shared state of the
 * process, so one tile drag counts at a time.
 */
#include "dock/interaction/DockDragPayload.h"

#include "platform/Files.h"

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
// Not reset by finish, so a serial is not handed out twice: after drag 1 ends, the next is 2 and a
// leftover payload of drag 1 does not match it.
quint64 nextSerial = 0;

QString itemPath(const QUrl& url)
{
    // make and isFromDock both go through here, so the paths they compare are resolved alike.
    const QString path = url.isLocalFile() ? url.toLocalFile() : url.path();
    return url.isLocalFile() ? Files::resolved(path) : path;
}

} // namespace

const QStringList& dropTypes()
{
    static const QStringList types = {QStringLiteral("text/uri-list"), QStringLiteral("text/x-moz-url"),
                                      QString::fromLatin1(mimeType)};
    return types;
}

QMimeData* make(const QUrl& url)
{
    activeSerial = ++nextSerial;
    auto* data = new QMimeData;
    data->setUrls({url});
    data->setData(QString::fromLatin1(mimeType), itemPath(url).toUtf8());
    QJsonObject token;
    token.insert(QStringLiteral("token"), processToken());
    // Written as text because a JSON number read as a double cannot hold every 64-bit value
    // exactly.
    token.insert(QStringLiteral("serial"), QString::number(activeSerial));
    data->setData(QString::fromLatin1(tokenType), QJsonDocument(token).toJson(QJsonDocument::Compact));
    return data;
}

void finish() { activeSerial = 0; }

bool isFromDock(const QMimeData* data, const std::optional<QUrl>& draggedURL)
{
    if (!data || !draggedURL || activeSerial == 0 || !data->hasFormat(QString::fromLatin1(mimeType))
        || !data->hasFormat(QString::fromLatin1(tokenType)))
        return false;
    // Malformed JSON gives an empty object, whose empty token differs from the process's UUID, so
    // the answer is false.
    const QJsonObject token = QJsonDocument::fromJson(data->data(QString::fromLatin1(tokenType))).object();
    return token.value(QStringLiteral("token")).toString() == processToken()
        && token.value(QStringLiteral("serial")).toString() == QString::number(activeSerial)
        && QString::fromUtf8(data->data(QString::fromLatin1(mimeType))) == itemPath(*draggedURL)
        && data->urls().contains(*draggedURL);
}

QList<QUrl> readDroppedURLs(const QMimeData* data, bool internal)
{
    if (!data)
        return {};
    // Spacers move only inside the dock.
    QList<QUrl> kept;
    // One kept file or spacer suppresses the web links; a spacer from outside is dropped, and
    // alone it still lets the links be tried.
    for (const QUrl& url : data->urls()) {
        if (url.scheme() == QLatin1String("morvick-spacer")) {
            if (internal)
                kept.append(url);
        } else if (url.isLocalFile()) {
            kept.append(url);
        }
    }
    if (!kept.isEmpty())
        return kept;
    return readWebURLs(data);
}

QList<QUrl> readWebURLs(const QMimeData* data)
{
    QList<QUrl> links;
    if (!data)
        return links;
    for (const QUrl& url : data->urls()) {
        const QString scheme = url.scheme().toLower();
        if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty())
            links.append(url);
    }
    return links;
}

QList<QUrl> urlsFromPasteboardObjects(const QVariantList& objects)
{
    QList<QUrl> urls;
    for (const QVariant& object : objects) {
        if (object.metaType().id() != QMetaType::QUrl)
            return {};
        urls.append(object.toUrl());
    }
    return urls;
}

} // namespace morvick::DockDragPayload
