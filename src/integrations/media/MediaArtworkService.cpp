/*
 * Turns an artwork address into a small PNG thumbnail. A request takes one of four ways: a local
 * picture is read on the worker, a refused address answers none, a cached one answers from memory,
 * and the rest wait for their host's turn, download, and go to the worker for decoding. The host
 * rule is applied to the first address, to each redirect and to the final address. The cache, the
 * turns and the counter are used outside the worker, which gets only a path or the bytes.
 * `artworkData` has to run first, since it creates the worker that `decode` uses.
 */
#include "integrations/media/MediaArtworkService.h"

#include "foundation/AtomicFile.h"
#include "foundation/SerialWorker.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <memory>

namespace morvick {

namespace {

constexpr const char* errorDomain = "Morvick.Artwork";

// A host passes when it is listed, is the domain itself, or is a subdomain of it. The joining dot
// matters: with the domain b.c, a.b.c passes and ab.c does not. Only the incoming host is
// lowercased, so configured names must be lower case already. An empty domain switches the suffix
// rule off.
bool hostAllowed(const QString& rawHost, const MediaArtworkService::Sources& sources)
{
    const QString host = rawHost.toLower();
    if (host.isEmpty())
        return false;
    if (sources.hosts.contains(host))
        return true;
    return !sources.domain.isEmpty() && (host == sources.domain || host.endsWith(QLatin1Char('.') + sources.domain));
}

} // namespace

MediaArtworkService::Sources MediaArtworkService::Sources::standard()
{
    // The streaming service's image hosts (a setting of ours).
    return {{QStringLiteral("i.scdn.co"), QStringLiteral("mosaic.scdn.co")}, QStringLiteral("spotifycdn.com"), false};
}

MediaArtworkService::MediaArtworkService(QObject* parent) : MediaArtworkService(Sources::standard(), parent) {}

// The cache limit is a cost in bytes, because `decode` inserts each thumbnail with its size as the
// cost.
MediaArtworkService::MediaArtworkService(Sources sources, QObject* parent)
    : QObject(parent), m_sources(std::move(sources)), m_cache(int(cacheCost))
{
}

// Defined here because the header only forward declares SerialWorker, and deleting `m_decoder`
// needs the complete type.
MediaArtworkService::~MediaArtworkService() = default;

std::optional<QUrl> MediaArtworkService::validatedArtworkURL(const QUrl& url)
{
    return validatedArtworkURL(url, Sources::standard());
}

bool MediaArtworkService::isLocalPicture(const QUrl& url)
{
    // A file address that names a host, such as a network share, is not local here, and a relative
    // path is refused too.
    return url.isValid() && url.isLocalFile() && url.host().isEmpty() && QDir::isAbsolutePath(url.toLocalFile());
}

bool MediaArtworkService::isAllowedArtworkURL(const QUrl& url) { return isAllowedArtworkURL(url, Sources::standard()); }

// The rewritten address is what gets downloaded and used as the cache key, so with plain http off
// the http and https forms of one address share an entry.
std::optional<QUrl> MediaArtworkService::validatedArtworkURL(const QUrl& url, const Sources& sources)
{
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    if (!url.userName().isEmpty() || !url.password().isEmpty())
        return std::nullopt;
    QUrl rebuilt = url;
    rebuilt.setScheme(sources.allowsPlainHttp ? scheme : QStringLiteral("https"));
    // The host is checked on the rebuilt address, the one that is really requested.
    if (!rebuilt.isValid() || !isAllowedArtworkURL(rebuilt, sources))
        return std::nullopt;
    return rebuilt;
}

bool MediaArtworkService::isAllowedArtworkURL(const QUrl& url, const Sources& sources)
{
    const bool secure = url.scheme() == QLatin1String("https");
    const bool plain = sources.allowsPlainHttp && url.scheme() == QLatin1String("http");
    return (secure || plain) && hostAllowed(url.host(), sources);
}

// Works on its argument alone, with no member state, which is what lets the worker call it. Every
// failure gives none, so the caller can't tell an oversized picture from a broken one.
std::optional<QByteArray> MediaArtworkService::thumbnailData(const QByteArray& data)
{
    if (data.isEmpty() || data.size() > byteLimit)
        return std::nullopt;
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly))
        return std::nullopt;
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    // The size comes from the header: nothing outsized is ever allocated.
    if (!stored.isValid() || stored.isEmpty() || stored.width() > maximumDimension
        || stored.height() > maximumDimension)
        return std::nullopt;
    // Scaling is asked of the reader before decoding, so a large picture need not exist at full
    // size first: 1600 by 800 becomes 256 by 128. Pictures already within 256 are never enlarged.
    if (std::max(stored.width(), stored.height()) > thumbnailSide)
        reader.setScaledSize(stored.scaled(thumbnailSide, thumbnailSide, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    // Measured again on the decoded picture, so the bound holds whatever size the reader returned.
    if (std::max(image.width(), image.height()) > thumbnailSide)
        image = image.scaled(thumbnailSide, thumbnailSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray png;
    QBuffer out(&png);
    if (!out.open(QIODevice::WriteOnly) || !image.save(&out, "PNG"))
        return std::nullopt;
    return png;
}

QNetworkAccessManager& MediaArtworkService::network()
{
    // Made at the first download: no network object before artwork is wanted.
    if (!m_network) {
        m_network = new QNetworkAccessManager(this);
        // With this policy a redirect waits until `redirectAllowed` is emitted, which the handler
        // in `start` does after checking the host.
        m_network->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    }
    return *m_network;
}

// `done` may run before this method returns, for a refused or cached address, so callers must have
// their own state ready before calling.
void MediaArtworkService::artworkData(const QUrl& url, QObject* context, Completion done)
{
    QPointer<QObject> guard(context);
    // Created before the branches below, since both the local path and `decode` rely on it.
    if (!m_decoder)
        m_decoder = std::make_unique<SerialWorker>(QStringLiteral("Morvick.artwork"));
    if (isLocalPicture(url)) {
        // A picture file of this desktop's player: read on the worker, capped,
        // never a FIFO or device; not kept, as players rewrite such files.
        const QString path = url.toLocalFile();
        m_decoder->run<std::optional<QByteArray>>(
            this,
            [path]() -> std::optional<QByteArray> {
                const Result<QByteArray> bytes = readRegularFile(path, byteLimit);
                return bytes ? thumbnailData(*bytes) : std::nullopt;
            },
            [guard, done](std::optional<QByteArray> thumbnail) {
                if (guard)
                    done(std::move(thumbnail));
            });
        return;
    }
    const std::optional<QUrl> valid = validatedArtworkURL(url, m_sources);
    if (!valid) {
        done(std::optional<QByteArray>());
        return;
    }
    // Only this lookup precedes the queue; an address still downloading is not in the cache yet.
    if (const QByteArray* cached = m_cache.object(*valid)) {
        done(std::optional<QByteArray>(*cached));
        return;
    }
    download(*valid, guard, std::move(done));
}

void MediaArtworkService::download(const QUrl& url, QPointer<QObject> context, Completion done)
{
    // At most two downloads per host at once; the others wait their turn.
    m_turns.take(HostTurns::keyOf(url), [this, url, context, done = std::move(done)]() mutable {
        start(url, std::move(context), std::move(done));
    });
}

// Runs once the host has a free turn. Each call ends in the `finished` handler, which gives the
// turn back.
void MediaArtworkService::start(const QUrl& url, QPointer<QObject> context, Completion done)
{
    ++m_downloads;
    const QString host = HostTurns::keyOf(url);
    QNetworkRequest request(url);
    // Qt aborts a transfer that stalls this long; it then arrives in `finished` as an error
    // without `refused` set.
    request.setTransferTimeout(timeoutMilliseconds);
    request.setMaximumRedirectsAllowed(maximumRedirects);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    QNetworkReply* reply = network().get(request);
    auto body = std::make_shared<QByteArray>();
    // Shared by the handlers to tell our own abort, a refusal, from a transfer that failed by
    // itself. It is set before `abort()`, because that can emit `finished` immediately.
    auto refused = std::make_shared<bool>(false);
    const Sources sources = m_sources;
    // Every hop of a redirect must stay on the allowed hosts.
    connect(reply, &QNetworkReply::redirected, reply, [reply, refused, sources](const QUrl& next) {
        if (*refused)
            return;
        if (isAllowedArtworkURL(next, sources)) {
            emit reply->redirectAllowed();
        } else {
            *refused = true;
            reply->abort();
        }
    });
    // The cap holds while the body streams: a declared length over it stops
    // before reading, and so does the first byte past it.
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, refused] {
        if (*refused)
            return;
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > byteLimit) {
            *refused = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::readyRead, reply, [reply, body, refused] {
        if (*refused)
            return;
        // Reads one byte more than the cap allows, so an overrun shows. With 7,999,990 bytes held,
        // up to 11 more are taken, and a total of 8,000,001 trips the check.
        body->append(reply->read(byteLimit + 1 - body->size()));
        if (body->size() > byteLimit) {
            *refused = true;
            reply->abort();
        }
    });
    QPointer<MediaArtworkService> self(this);
    connect(reply, &QNetworkReply::finished, this, [self, reply, body, refused, context, done, url, sources, host] {
        reply->deleteLater();
        // Released before any early return, even when the requester is gone; otherwise the host
        // would lose a turn for good.
        if (self)
            self->m_turns.release(host);
        if (!self || !context)
            return;
        if (*refused) {
            done(std::optional<QByteArray>());
            return;
        }
        // Bytes that arrived after the last `readyRead` are still in the reply.
        body->append(reply->read(byteLimit + 1 - body->size()));
        // A connection lost or timed out, even after the answer's head came,
        // is a transport failure: a cut body is never decoded nor kept.
        const QNetworkReply::NetworkError error = reply->error();
        const bool answered = !reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isNull();
        const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
        // A body shorter than its declared length counts as cut even though Qt reports no error.
        const bool cut = error == QNetworkReply::NoError && declared.isValid() && declared.toLongLong() > body->size();
        // Splits failure from refusal. A 404 has a status and an error from the content range, so
        // it falls through to the status check and answers none; a timeout after the headers has a
        // lower error code and is reported as a failure.
        if ((error != QNetworkReply::NoError && (!answered || error < QNetworkReply::ContentAccessDenied)) || cut) {
            const int code = cut ? int(QNetworkReply::RemoteHostClosedError) : int(error);
            done(std::unexpected(Error{QString::fromLatin1(errorDomain), code, cut
                                       ? QCoreApplication::translate("MediaArtwork", "The artwork download was cut short.")
                                       : reply->errorString()}));
            return;
        }
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status != 200 || !isAllowedArtworkURL(reply->url(), sources) || body->size() > byteLimit) {
            done(std::optional<QByteArray>());
            return;
        }
        // The key is the address asked for, not the one redirects led to, so the next request for
        // it hits the cache.
        self->decode(std::move(*body), url, context, done);
    });
}

void MediaArtworkService::decode(QByteArray body, std::optional<QUrl> cacheKey, QPointer<QObject> context,
                                 Completion done)
{
    QPointer<MediaArtworkService> self(this);
    m_decoder->run<std::optional<QByteArray>>(
        this, [body = std::move(body)] { return thumbnailData(body); },
        [self, cacheKey, context, done](std::optional<QByteArray> thumbnail) {
            if (!self || !context)
                return;
            if (thumbnail && cacheKey) {
                // At most 24 thumbnails, whatever their sizes.
                while (self->m_cache.count() >= cacheEntries)
                    self->m_cache.remove(self->m_cache.keys().constFirst());
                // The cache owns this copy and may drop entries to stay under its byte limit, so
                // `done` is given the separate original. Failed decodes are not stored and will be
                // downloaded again.
                self->m_cache.insert(*cacheKey, new QByteArray(*thumbnail), int(thumbnail->size()));
            }
            done(std::move(thumbnail));
        });
}

} // namespace morvick
