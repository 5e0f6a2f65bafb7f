/*
 * Finds, downloads and decodes the icon of a web page. A request is answered at once from an
 * inserted icon, a refusal or the page cache; otherwise it waits in m_waiting while candidate
 * addresses are tried one after another: links from a caller's scan if there is one, then the
 * links in the page itself, then the fallback address. Network fetches pass through checkHost(),
 * wait for a turn and run in start(), where a redirect sends the next address through the same
 * steps. Parsing and decoding happen on a worker, and finishLoad() ends a load by answering the
 * requests that wait for the page.
 */
#include "integrations/browser/BrowserFaviconService.h"

#include "foundation/SerialWorker.h"
#include "integrations/browser/FaviconLinks.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QHostInfo>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QStringDecoder>

namespace morvick {

BrowserFaviconService::BrowserFaviconService(QObject* parent)
    : BrowserFaviconService(Options{}, parent)
{
}

BrowserFaviconService::BrowserFaviconService(Options options, QObject* parent)
    : QObject(parent)
    , m_options(options)
{
}

// Destroying the worker waits for a running job and drops the queued ones. Requests still waiting
// then get no answer, since the callbacks find the service gone.
BrowserFaviconService::~BrowserFaviconService() = default;

BrowserFaviconService& BrowserFaviconService::shared()
{
    // Goes with the application, before the network stack does.
    static QPointer<BrowserFaviconService> service;
    // The pointer clears itself when the application deletes the service, so a later call builds a
    // new one instead of using a dead object.
    if (!service)
        service = new BrowserFaviconService(Options{true, false}, QCoreApplication::instance());
    return *service;
}

QUrl BrowserFaviconService::pageURL(const QUrl& url)
{
    // Pages that differ only in the part after "#" are the same document, so they share one cache
    // entry and one load.
    QUrl page = url;
    page.setFragment(QString());
    return page.isValid() ? page : url;
}

void BrowserFaviconService::insert(const QString& host, const QImage& icon)
{
    // Lower case matches the lookup in request(), where an inserted icon wins over the cache and
    // the load settings and has no expiry.
    m_inserted.insert(host.toLower(), icon);
}

// Runs on the worker thread, so it must use nothing but its argument.
std::optional<QImage> BrowserFaviconService::decodeIcon(const QByteArray& data)
{
    if (data.isEmpty() || data.size() > byteLimit)
        return std::nullopt;
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Asks for the dimensions before read() allocates the pixels, because a small compressed file
    // can unpack to a huge picture.
    const QSize size = reader.size();
    // A size the header does not tell is refused along with a huge one.
    if (!size.isValid() || size.width() > maximumDimension || size.height() > maximumDimension)
        return std::nullopt;
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

bool BrowserFaviconService::allowedScheme(const QUrl& url) const
{
    if (url.scheme() == QLatin1String("https"))
        return true;
    return m_options.allowsLocalHosts && url.scheme() == QLatin1String("http");
}

QNetworkAccessManager& BrowserFaviconService::network()
{
    if (!m_network) {
        m_network = new QNetworkAccessManager(this);
        // Redirects are followed here, each hop checked and pinned like the first.
        m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        m_network->setCookieJar(nullptr);
    }
    return *m_network;
}

void BrowserFaviconService::siteIcon(const QUrl& url, QObject* context, Completion completion)
{
    // With no scan to try first, the load starts with the page itself.
    request(url, context, std::move(completion), {});
}

void BrowserFaviconService::tabIcon(const QUrl& url, IconLinkScan scan, QObject* context, Completion completion)
{
    request(url, context, std::move(completion), std::move(scan));
}

// The completion may run before this returns, when the answer needs no load. Callers must be ready
// for both cases.
void BrowserFaviconService::request(const QUrl& url, QObject* context, Completion completion, IconLinkScan scan)
{
    ++m_requestCount;
    if (!completion)
        return;
    QPointer<QObject> guard(context);
    // A context that is null, or destroyed before the icon arrives, gets no answer.
    const auto answer = [guard, completion](std::optional<QImage> icon) {
        if (guard)
            completion(std::move(icon));
    };
    if (const auto inserted = m_inserted.constFind(url.host().toLower()); inserted != m_inserted.constEnd())
        return answer(*inserted);
    const QUrl page = pageURL(url);
    // load() dereferences the fallback address without a check, so pages that have none must be
    // turned away here.
    if (!m_options.loads || !FaviconLinks::fallbackIconURL(page) || !allowedScheme(page))
        return answer(std::nullopt);
    if (const auto cached = m_cache.constFind(page);
        cached != m_cache.constEnd() && cached->date.secsTo(QDateTime::currentDateTimeUtc()) < lifetimeSeconds)
        return answer(cached->image);
    // Requests of one page share one load.
    const bool loading = m_waiting.contains(page);
    // Indexing creates the entry, so the check for a running load has to come first. The entry
    // marks the load as running until finishLoad() takes it.
    m_waiting[page].append({guard, completion});
    if (loading)
        return;
    if (!scan)
        return load(page);
    QPointer<BrowserFaviconService> self(this);
    // The scan must call back even when it finds nothing. Without that the entry in m_waiting
    // stays, and later requests for the page queue behind a load that does not end.
    scan(this, [self, page](QList<QUrl> links) {
        if (self)
            self->tryCandidates(page, links, true);
    });
}

void BrowserFaviconService::finishLoad(const QUrl& page, std::optional<QImage> icon)
{
    // Only a found icon is cached; after a failure the next request tries the page again.
    if (icon) {
        m_cache.insert(page, Entry{*icon, QDateTime::currentDateTimeUtc()});
        if (m_cache.size() > cacheLimit) {
            // A linear search for the oldest entry brings the cache back to its limit after each
            // insertion that exceeds it.
            auto oldest = m_cache.begin();
            for (auto it = m_cache.begin(); it != m_cache.end(); ++it)
                if (it->date < oldest->date)
                    oldest = it;
            m_cache.erase(oldest);
        }
    }
    // Taken out before any completion runs, so a completion that asks for the same page again does
    // not join the finished load, and changes to m_waiting cannot disturb this loop.
    const auto waiting = m_waiting.take(page);
    for (const auto& [guard, completion] : waiting)
        if (guard)
            completion(icon);
}

void BrowserFaviconService::load(const QUrl& page)
{
    QPointer<BrowserFaviconService> self(this);
    fetch(page, [self, page](std::optional<std::pair<QByteArray, QUrl>> body) {
        if (!self)
            return;
        const QUrl fallback = *FaviconLinks::fallbackIconURL(page);
        if (!body) {
            self->tryCandidates(page, {fallback});
            return;
        }
        if (!self->m_worker)
            self->m_worker = std::make_unique<SerialWorker>(QStringLiteral("Morvick.favicons"));
        // The scan runs off the main thread; the byte cap bounds it.
        self->m_worker->run<QList<QUrl>>(
            self,
            [bytes = body->first, base = body->second]() -> QList<QUrl> {
                QStringDecoder decoder(QStringDecoder::Utf8);
                const QString html = decoder.decode(bytes);
                // A page that is not valid UTF-8 yields no links, which leaves the fallback
                // address alone.
                if (decoder.hasError())
                    return {};
                // The base is the address that answered after any redirects, so relative links
                // resolve against where the page came from.
                return FaviconLinks::iconLinks(html, base);
            },
            [self, page, fallback](QList<QUrl> candidates) {
                if (!self)
                    return;
                // Last in the list, so the page's own links are preferred; it counts towards the
                // candidate limit like them.
                candidates.append(fallback);
                self->tryCandidates(page, candidates);
            });
    });
}

// Each call tries one candidate and hands the rest to the next call through the callbacks. From A,
// A, B it tries A, then on failure calls itself with B, then with an empty list.
void BrowserFaviconService::tryCandidates(const QUrl& page, QList<QUrl> candidates, bool thenPage)
{
    // No address twice, at most twelve, one at a time.
    QSet<QUrl> seen;
    QList<QUrl> unique;
    for (const QUrl& candidate : std::as_const(candidates))
        if (!seen.contains(candidate) && unique.size() < candidateLimit) {
            seen.insert(candidate);
            unique.append(candidate);
        }
    // With nothing left, links from a scan give way to loading the page; otherwise the load ends
    // without an icon.
    if (unique.isEmpty())
        return thenPage ? load(page) : finishLoad(page, std::nullopt);
    const QUrl candidate = unique.takeFirst();
    // Keyed by icon address, so pages that share an icon need only one download and decode.
    if (const auto known = m_iconCache.constFind(candidate); known != m_iconCache.constEnd())
        return finishLoad(page, *known);
    QPointer<BrowserFaviconService> self(this);
    const auto decode = [self, page, unique, thenPage, candidate](QByteArray bytes) {
        if (!self)
            return;
        if (!self->m_worker)
            self->m_worker = std::make_unique<SerialWorker>(QStringLiteral("Morvick.favicons"));
        self->m_worker->run<std::optional<QImage>>(
            self, [bytes] { return decodeIcon(bytes); },
            [self, page, unique, thenPage, candidate](std::optional<QImage> icon) {
                if (!self)
                    return;
                if (icon) {
                    // These entries carry no date to pick an oldest by, so the whole cache goes
                    // once it holds more than the limit.
                    if (self->m_iconCache.size() > cacheLimit)
                        self->m_iconCache.clear();
                    self->m_iconCache.insert(candidate, *icon);
                    self->finishLoad(page, icon);
                }
                else
                    self->tryCandidates(page, unique, thenPage);
            });
    };
    // A data address carries its bytes itself and needs no host check or turn; decodeIcon() still
    // applies its size limits.
    if (candidate.scheme() == QLatin1String("data")) {
        if (const std::optional<QByteArray> bytes = FaviconLinks::dataURLBytes(candidate))
            return decode(*bytes);
        return tryCandidates(page, unique, thenPage);
    }
    fetch(candidate, [self, page, unique, decode, thenPage](std::optional<std::pair<QByteArray, QUrl>> body) {
        if (!self)
            return;
        if (body)
            decode(body->first);
        else
            self->tryCandidates(page, unique, thenPage);
    });
}

void BrowserFaviconService::checkHost(const QUrl& url, std::function<void(std::optional<QHostAddress>)> done)
{
    // Addresses with a user name or password are refused along with those lacking a host.
    if (!allowedScheme(url) || url.host().isEmpty() || !url.userInfo().isEmpty())
        return done(std::nullopt);
    const bool local = m_options.allowsLocalHosts;
    // Every address the name has must be public, and the first is the one
    // connected to: a name that answers another address later is not asked.
    const auto decide = [done, local](const QList<QHostAddress>& addresses) {
        if (addresses.isEmpty())
            return done(std::nullopt);
        for (const QHostAddress& address : addresses)
            if (!local && !FaviconLinks::isPublicAddress(address))
                return done(std::nullopt);
        done(addresses.front());
    };
    // A host written as an address needs no lookup but passes the same test as a resolved one.
    if (const QHostAddress literal(url.host()); !literal.isNull())
        return decide({literal});
    if (m_options.resolve)
        return m_options.resolve(url.host(), this, decide);
    QHostInfo::lookupHost(url.host(), this, [decide](const QHostInfo& info) {
        // A failed lookup becomes an empty list, which decide() refuses.
        decide(info.error() == QHostInfo::NoError ? info.addresses() : QList<QHostAddress>());
    });
}

void BrowserFaviconService::fetch(const QUrl& url, Fetched done, int redirects)
{
    QPointer<BrowserFaviconService> self(this);
    checkHost(url, [self, url, done, redirects](std::optional<QHostAddress> address) {
        // The callback is told of the failure even when the service is gone, so callbacks must
        // check for that themselves.
        if (!self || !address)
            return done(std::nullopt);
        // The key travels with the download, so start() releases the same turn that is taken here.
        const QString turn = HostTurns::keyOf(url);
        self->m_turns.take(turn, [self, url, address = *address, done, turn, redirects] {
            self->start(url, address, turn, done, redirects);
        });
    });
}

QByteArray BrowserFaviconService::hostHeader(const QUrl& url)
{
    // An IPv6 host "::1" with port 8080 becomes "[::1]:8080"; without an explicit port, nothing is
    // appended.
    QByteArray header = url.host(QUrl::FullyEncoded).toLatin1();
    if (header.contains(':'))
        header = '[' + header + ']'; // an IPv6 address, as written in an address
    if (url.port() != -1)
        header += ':' + QByteArray::number(url.port());
    return header;
}

void BrowserFaviconService::start(const QUrl& url, const QHostAddress& address, const QString& turn, Fetched done,
                                  int redirects)
{
    QPointer<BrowserFaviconService> self(this);
    // Counts each redirect hop as a download of its own.
    ++m_downloads;
    // The checked address stands in the request; the name stays for the
    // certificate, the name sent in the handshake, and the Host header.
    QUrl pinned = url;
    pinned.setHost(address.toString());
    QNetworkRequest request(pinned);
    request.setRawHeader("Host", hostHeader(url));
    request.setPeerVerifyName(url.host());
    // HTTP/2 names its host from the address asked, not from the header.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(timeoutMilliseconds);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    QNetworkReply* reply = network().get(request);
    // Shared by the handlers below, which run after this function has returned.
    auto body = std::make_shared<QByteArray>();
    auto refused = std::make_shared<bool>(false);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, refused] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // A declared length over the cap ends the download early. The flag is set before abort(),
        // since the finished handler, which reads it, can run inside that call.
        if (length.isValid() && length.toLongLong() > byteLimit) {
            *refused = true;
            reply->abort();
        }
    });
    // The cap holds while the body streams.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, body, refused] {
        // Reads at most one byte beyond the cap, enough to prove the body too large: with a cap of
        // 10 and 8 bytes held, it asks for 3.
        body->append(reply->read(byteLimit + 1 - body->size()));
        if (body->size() > byteLimit) {
            *refused = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [self, turn, reply, body, refused, done, url, redirects] {
        reply->deleteLater();
        // Given back on success, failure and redirect alike, and before the next hop, which may
        // need a turn for the same host.
        if (self)
            self->m_turns.release(turn);
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QUrl location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        if (!*refused && status >= 300 && status <= 399 && location.isValid() && !location.isEmpty()) {
            // Resolved against the address as named, then checked afresh.
            if (!self || redirects <= 0)
                return done(std::nullopt);
            // The count falls with each hop: starting from 2, two redirects are followed and a
            // third ends without a result.
            return self->fetch(url.resolved(location), done, redirects - 1);
        }
        if (*refused || reply->error() != QNetworkReply::NoError)
            return done(std::nullopt);
        // Collects what arrived after the last readyRead, still under the cap.
        body->append(reply->read(byteLimit + 1 - body->size()));
        if (status < 200 || status > 299 || body->size() > byteLimit)
            return done(std::nullopt);
        // The named address of this hop goes with the body, not the pinned one, so load() can
        // resolve links against it.
        done(std::pair{*body, url});
    });
}

} // namespace morvick
