/*
 * Downloads a page over the shared network session, limits its hosts, size and time, and passes
 * the body to the parser. A fetch first drops the one before it, then wires the reply's signals to
 * lambdas that share a body buffer and a refusal flag. All network outcomes meet in finish(),
 * which picks one result and calls the completion. A token and the current reply tell a live fetch
 * from a dropped one.
 */
#include "integrations/jw_library/JWLibraryPageReader.h"

#include "system/session/DesktopActivityGate.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>
#include <memory>

namespace morvick {

namespace {

std::optional<QString> charsetOf(const QNetworkReply* reply)
{
    // The value ends at a quote, semicolon or space, so both charset=utf-8 and charset="utf-8";
    // followed by more parameters give utf-8.
    static const QRegularExpression charset(
        QStringLiteral("charset\\s*=\\s*\"?([^\";\\s]+)"), QRegularExpression::CaseInsensitiveOption);
    const QString type = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    const QRegularExpressionMatch match = charset.match(type);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

Error transferError(const QNetworkReply* reply)
{
    return Error{QStringLiteral("NSURLErrorDomain"), int(reply->error()), reply->errorString()};
}

} // namespace

JWLibraryPageReader::JWLibraryPageReader(const DesktopActivityGate& gate, JWLibrarySites sites, QObject* parent)
    : QObject(parent), m_gate(gate), m_sites(std::move(sites))
{
}

JWLibraryPageReader::~JWLibraryPageReader() { cancel(); }

QNetworkAccessManager& JWLibraryPageReader::session()
{
    // The application owns the manager. The QPointer turns null when it is deleted, so a later
    // call makes a new one instead of using a dangling pointer.
    static QPointer<QNetworkAccessManager> shared;
    if (!shared) {
        shared = new QNetworkAccessManager(QCoreApplication::instance());
        // With this policy a redirect waits until redirectAllowed is emitted, which gives the
        // handler in fetch() the chance to check the next address.
        shared->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    }
    return *shared;
}

void JWLibraryPageReader::cancel()
{
    // The state is cleared and the signals disconnected before abort(), because abort() emits
    // finished at once and would otherwise re-enter finish().
    m_token = 0;
    m_completion = nullptr;
    if (QNetworkReply* reply = m_reply.data()) {
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void JWLibraryPageReader::fetch(const QUrl& url, const JWLibraryPageExtraction& extraction, Completion completion)
{
    // Comes before the checks below, so even a fetch that is refused drops the previous one.
    cancel();
    if (m_gate.suspended()) {
        completion(fail(Error::cancelled()));
        return;
    }
    if (!m_sites.allows(url)) {
        completion(fail(JWLibraryPageParser::badServerResponse()));
        return;
    }
    // Counting up before use means the first token is 1; cancel() and finish() use 0 for no fetch.
    const quint64 token = ++m_nextToken;
    m_token = token;
    m_completion = std::move(completion);

    QNetworkRequest request(url);
    request.setTransferTimeout(requestTimeoutMilliseconds);
    request.setMaximumRedirectsAllowed(maximumRedirects);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    QNetworkReply* reply = session().get(request);
    m_reply = reply;
    // Shared between the handlers below, which each hold a copy of the pointer, so both live as
    // long as the connections do.
    auto body = std::make_shared<QByteArray>();
    auto refused = std::make_shared<bool>(false);
    const JWLibrarySites sites = m_sites;
    // Every hop stays on the configured hosts.
    connect(reply, &QNetworkReply::redirected, this, [reply, refused, sites](const QUrl& next) {
        if (sites.allows(next)) {
            emit reply->redirectAllowed();
        } else {
            *refused = true;
            reply->abort();
        }
    });
    // The cap holds while the body streams.
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply, refused] {
        // A declared length only allows an early refusal. It may be absent, so the bytes are also
        // counted as they arrive.
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > byteLimit) {
            *refused = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::readyRead, this, [reply, body, refused] {
        if (*refused)
            return;
        // Reads at most one byte past the limit: with 3,999,990 bytes held it takes up to 11, and
        // a total of 4,000,001 proves the page too large without buffering more.
        body->append(reply->read(byteLimit + 1 - body->size()));
        if (body->size() > byteLimit) {
            *refused = true;
            reply->abort();
        }
    });
    // The transfer timeout only catches a stalled connection; this timer bounds the whole
    // download, even one that keeps trickling. It is the reply's child and goes with it.
    auto* resourceTimer = new QTimer(reply);
    resourceTimer->setSingleShot(true);
    connect(resourceTimer, &QTimer::timeout, reply, &QNetworkReply::abort);
    resourceTimer->start(resourceTimeoutMilliseconds);
    connect(reply, &QNetworkReply::finished, this, [this, reply, token, body, refused, extraction, url] {
        if (!*refused && body->size() <= byteLimit)
            body->append(reply->read(byteLimit + 1 - body->size()));
        finish(reply, token, *refused || body->size() > byteLimit, *body, extraction, url);
    });
}

void JWLibraryPageReader::finish(QNetworkReply* reply, quint64 token, bool refused, const QByteArray& body,
    const JWLibraryPageExtraction& extraction, const QUrl& requested)
{
    // Done before the token check, so a superseded reply is released too.
    reply->deleteLater();
    if (token != m_token || m_reply != reply)
        return;
    m_reply = nullptr;
    // The completion is moved out and the state reset before it runs, so it may start a new fetch
    // from inside the call.
    Completion completion = std::move(m_completion);
    m_completion = nullptr;
    m_token = 0;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    Result<JWLibraryPageContent> result = fail(JWLibraryPageParser::badServerResponse());
    const QUrl finalURL = reply->url().isEmpty() ? requested : reply->url();
    if (refused || !m_sites.allows(finalURL)) {
        result = fail(JWLibraryPageParser::badServerResponse());
    } else if (reply->error() != QNetworkReply::NoError && status.isNull()) {
        // An error without an HTTP status means no response came, as with a failed connection. A
        // 404 also sets an error but has a status, so it falls to the next branch.
        result = fail(transferError(reply));
    } else if (status.isNull() || status.toInt() < 200 || status.toInt() > 299) {
        result = fail(JWLibraryPageParser::badServerResponse());
    } else if (std::optional<JWLibraryPageContent> content
               = JWLibraryPageParser::parse(body, charsetOf(reply), finalURL, extraction)) {
        result = std::move(*content);
    } else {
        result = fail(JWLibraryPageParser::cannotParseResponse());
    }
    if (completion)
        completion(std::move(result));
}

} // namespace morvick
