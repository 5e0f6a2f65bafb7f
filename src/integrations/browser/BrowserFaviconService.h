#pragma once

#include "foundation/HostTurns.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QHostAddress>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace morvick {

class SerialWorker;

// Site icons of web pages, by page (its address without the fragment). A
// page's icon is looked for in the icon links of its HTML, then at the
// site's "/favicon.ico"; a found icon is kept for 15 minutes and shared by
// every request of the page (at most three downloads run against one host), and an icon file once decoded serves every
// page that links it. Pages and icons come only over https from
// hosts on the public internet (checked after the name is resolved, and
// again at every redirect, which is followed here), each at most 512 KiB
// within 5 seconds. The connection goes to the very address that was
// checked, the name kept for the certificate and the Host header, so a name
// that resolves elsewhere a moment later changes nothing; the HTML
// is scanned and the pictures decoded off the main thread, pictures larger
// than 1024 pixels a side refused.
class BrowserFaviconService : public QObject {
    Q_OBJECT
public:
    using Completion = std::function<void(std::optional<QImage>)>;
    static constexpr qint64 byteLimit = 524'288;
    static constexpr int timeoutMilliseconds = 5000;
    static constexpr double lifetimeSeconds = 900;
    static constexpr int cacheLimit = 150;
    static constexpr int candidateLimit = 12;
    static constexpr int maximumDimension = 1024;
    static constexpr int maximumRedirects = 5;
    static constexpr int connectionsPerHost = 3;

    struct Options {
        // Whether icons are downloaded at all (else only what was inserted).
        bool loads = false;
        // For tests that serve on loopback over plain http.
        bool allowsLocalHosts = false;
        // Answers a host name's addresses (by default the system's resolver).
        std::function<void(const QString& host, QObject* context, std::function<void(QList<QHostAddress>)> done)>
            resolve;
    };

    explicit BrowserFaviconService(QObject* parent = nullptr);
    BrowserFaviconService(Options options, QObject* parent = nullptr);
    ~BrowserFaviconService() override;

    // The process's service, which downloads.
    static BrowserFaviconService& shared();

    // `completion` runs on the main thread while `context` lives: the icon of
    // the page at `url`, or none.
    void siteIcon(const QUrl& url, QObject* context, Completion completion);
    // Asks the live page for the icon links it declares; `done` gets them
    // (none when the page cannot be asked) on the main thread.
    using IconLinkScan = std::function<void(QObject* context, std::function<void(QList<QUrl>)> done)>;
    // The icon of a browser tab showing `url`: the links the live page
    // declares come first, then those of its HTML and the site's own icon.
    void tabIcon(const QUrl& url, IconLinkScan scan, QObject* context, Completion completion);
    void insert(const QString& host, const QImage& icon);
    int requestCount() const { return m_requestCount; }
    int downloadCount() const { return m_downloads; }

    // The page key: the address without its fragment.
    static QUrl pageURL(const QUrl& url);
    // The Host header of a request for `url` sent to an address of its host.
    static QByteArray hostHeader(const QUrl& url);
    // A picture of at most 1024 pixels a side, decoded; none otherwise. Any thread.
    static std::optional<QImage> decodeIcon(const QByteArray& data);

private:
    using Fetched = std::function<void(std::optional<std::pair<QByteArray, QUrl>>)>;
    void request(const QUrl& url, QObject* context, Completion completion, IconLinkScan scan);
    void load(const QUrl& page);
    void finishLoad(const QUrl& page, std::optional<QImage> icon);
    // With `thenPage`, running out of candidates goes on to the page's HTML.
    void tryCandidates(const QUrl& page, QList<QUrl> candidates, bool thenPage = false);
    // Downloads `url` within the limits, from allowed hosts only, following
    // at most `redirects` more redirects.
    void fetch(const QUrl& url, Fetched done, int redirects = maximumRedirects);
    // Asks `address`, the one the host name was checked at, for `url`.
    void start(const QUrl& url, const QHostAddress& address, const QString& turn, Fetched done, int redirects);
    // The address to connect to for `url`: none when the scheme, the name
    // or any address it resolves to is not allowed.
    void checkHost(const QUrl& url, std::function<void(std::optional<QHostAddress>)> done);
    bool allowedScheme(const QUrl& url) const;
    QNetworkAccessManager& network();

    Options m_options;
    struct Entry {
        QImage image;
        QDateTime date;
    };
    QHash<QUrl, Entry> m_cache;
    QHash<QString, QImage> m_inserted; // by host
    // Decoded icon files by their own address, so pages of one site share
    // their "/favicon.ico"; emptied when it grows past its bound.
    QHash<QUrl, QImage> m_iconCache;
    QHash<QUrl, QList<std::pair<QPointer<QObject>, Completion>>> m_waiting;
    QNetworkAccessManager* m_network = nullptr;
    std::unique_ptr<SerialWorker> m_worker;
    HostTurns m_turns{connectionsPerHost};
    int m_requestCount = 0;
    int m_downloads = 0;
};

} // namespace morvick
