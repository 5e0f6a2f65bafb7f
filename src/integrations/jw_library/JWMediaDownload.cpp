/*
 * Fetches one address into memory under limits on address, size and time, and decodes picture
 * bytes under a size cap. A handler that finds a limit broken sets m_refused and aborts, which
 * makes the reply finish and so leads to finish(), where the outcome is settled and handed to the
 * completion.
 */
#include "integrations/jw_library/JWMediaDownload.h"

#include "integrations/jw_library/JWLibraryPageReader.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace morvick {

Error JWMediaDownload::refused()
{
    return Error{QStringLiteral("NSURLErrorDomain"), -1011, QStringLiteral("refused download")};
}

JWMediaDownload::JWMediaDownload(Request request, Completion completion, QObject* parent)
    : QObject(parent), m_request(std::move(request)), m_completion(std::move(completion))
{
    if (!m_request.allows || !m_request.allows(m_request.url)) {
        // Reported from the event loop, like every other outcome.
        m_refused = true;
        QTimer::singleShot(0, this, [this] { finish(); });
        return;
    }
    QNetworkRequest networkRequest(m_request.url);
    networkRequest.setTransferTimeout(m_request.timeoutMilliseconds);
    networkRequest.setMaximumRedirectsAllowed(JWLibraryPageReader::maximumRedirects);
    networkRequest.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    networkRequest.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    networkRequest.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    QNetworkReply* reply = JWLibraryPageReader::session().get(networkRequest);
    m_reply = reply;
    connect(reply, &QNetworkReply::redirected, this, [this, reply](const QUrl& next) {
        if (m_request.allows(next)) {
            emit reply->redirectAllowed();
        } else {
            // Set before abort(), because abort() emits finished and finish() reads the flag to
            // choose its error.
            m_refused = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > m_request.byteLimit) {
            m_refused = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        if (m_refused)
            return;
        // One byte past the limit is asked for so that an overrun shows: with a limit of 10 and 8
        // bytes held, up to 3 are read, and 11 is refused while 10 passes.
        m_body.append(reply->read(m_request.byteLimit + 1 - m_body.size()));
        if (m_body.size() > m_request.byteLimit) {
            m_refused = true;
            reply->abort();
        }
    });
    // The transfer timeout starts over when bytes move; this timer caps the whole, at 15000 + 3000
    // = 18000 ms by default.
    auto* overall = new QTimer(reply);
    overall->setSingleShot(true);
    connect(overall, &QTimer::timeout, reply, &QNetworkReply::abort);
    overall->start(m_request.timeoutMilliseconds + 3000);
    connect(reply, &QNetworkReply::finished, this, [this] { finish(); });
}

JWMediaDownload::~JWMediaDownload() { cancel(); }

void JWMediaDownload::cancel()
{
    m_completion = nullptr;
    if (QNetworkReply* reply = m_reply.data()) {
        m_reply = nullptr;
        // Disconnected first, or the finished signal from abort() would call finish().
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void JWMediaDownload::finish()
{
    // Moved out, so a second call finds nothing to run and the callback outlives a cancel() made
    // from inside it.
    Completion completion = std::move(m_completion);
    m_completion = nullptr;
    QNetworkReply* reply = m_reply.data();
    m_reply = nullptr;
    Result<Response> result = fail(refused());
    if (reply) {
        reply->deleteLater();
        if (!m_refused && m_body.size() <= m_request.byteLimit)
            m_body.append(reply->read(m_request.byteLimit + 1 - m_body.size()));
        // An HTTP error such as 404 still counts as a response, so callers check the status; null
        // means none was received.
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const QUrl finalURL = reply->url().isEmpty() ? m_request.url : reply->url();
        if (m_refused || m_body.size() > m_request.byteLimit || !m_request.allows(finalURL))
            result = fail(refused());
        else if (status.isNull())
            result = fail(Error{QStringLiteral("NSURLErrorDomain"), int(reply->error()), reply->errorString()});
        else
            result = Response{status.toInt(), m_body};
    }
    if (completion)
        completion(std::move(result));
}

QImage JWMediaPictures::decode(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(allocationLimitMegabytes);
    // The size is asked for before any pixels are decoded. Both limits matter: 4096 x 4096 passes
    // the side check but its 16,777,216 pixels are too many, while 4096 x 3906 gives 15,998,976
    // and passes.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > maximumSide || size.height() > maximumSide
        || qint64(size.width()) * size.height() > maximumPixels)
        return {};
    return reader.read();
}

} // namespace morvick
