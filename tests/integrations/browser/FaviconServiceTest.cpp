#include "integrations/browser/BrowserFaviconService.h"
#include "support/LocalHttpServer.h"
#include "support/PrivateBus.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QScopeGuard>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>

namespace morvick::favicon_service_test {

using test::LocalHttpServer;

QByteArray png(int side, const QColor& colour)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct FaviconsOnLoopback : ::testing::Test {
    LocalHttpServer server;
    BrowserFaviconService service{BrowserFaviconService::Options{true, true}};

    std::optional<QImage> icon(const QUrl& url, BrowserFaviconService& from)
    {
        std::optional<std::optional<QImage>> answer;
        from.siteIcon(url, &from, [&](std::optional<QImage> image) { answer = std::move(image); });
        EXPECT_TRUE(test::PrivateBus::waitFor([&] { return answer.has_value(); }));
        return answer.value_or(std::nullopt);
    }
};

TEST_F(FaviconsOnLoopback, ThePagesLinkIsFollowedOnceAndShared)
{
    server.route("/page", {200, {{"Content-Type", "text/html"}},
                           R"(<html><head><!-- <link rel=icon href=/no.png> --><link rel="icon" href="/i.png"></head></html>)"});
    server.route("/i.png", {200, {{"Content-Type", "image/png"}}, png(16, Qt::red)});
    server.route("/favicon.ico", {200, {}, png(16, Qt::blue)});
    const std::optional<QImage> found = icon(server.url("/page?q=1#top"), service);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(service.downloadCount(), 2);
    // The same page again, with another fragment: from the cache.
    EXPECT_TRUE(icon(server.url("/page?q=1#other"), service));
    EXPECT_EQ(service.downloadCount(), 2);
}

TEST_F(FaviconsOnLoopback, PagesOfOneSiteShareTheDecodedSiteIcon)
{
    server.route("/a", {200, {{"Content-Type", "text/html"}}, "<html></html>"});
    server.route("/b", {200, {{"Content-Type", "text/html"}}, "<html></html>"});
    server.route("/favicon.ico", {200, {}, png(16, Qt::blue)});
    ASSERT_TRUE(icon(server.url("/a"), service));
    EXPECT_EQ(service.downloadCount(), 2);
    // Another page: its HTML is read, the site icon is not fetched again.
    const std::optional<QImage> second = icon(server.url("/b"), service);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->pixelColor(1, 1), QColor(Qt::blue));
    EXPECT_EQ(service.downloadCount(), 3);
}

TEST_F(FaviconsOnLoopback, AtMostThreeDownloadsRunPerHost)
{
    constexpr int pages = 5;
    server.route("/favicon.ico", {200, {}, png(16, Qt::blue)});
    server.hold(true);
    int answered = 0;
    for (int i = 0; i < pages; ++i)
        service.siteIcon(server.url(QStringLiteral("/page%1").arg(i)), &service,
                         [&answered](std::optional<QImage>) { ++answered; });
    const qsizetype limit = BrowserFaviconService::connectionsPerHost;
    ASSERT_TRUE(test::waitUntil([&] { return server.requests().size() == limit; }, 20000));
    // Given time, no further request goes out while the first ones wait.
    test::waitUntil([] { return false; }, 300);
    EXPECT_EQ(server.requests().size(), limit);
    server.hold(false);
    ASSERT_TRUE(test::waitUntil([&] { return answered == pages; }, 20000));
}

TEST_F(FaviconsOnLoopback, OversizedAnswersFallBackToTheSiteIcon)
{
    server.route("/big", {200, {}, QByteArray(BrowserFaviconService::byteLimit + 10, 'x')});
    server.route("/lying", {200, {}, QByteArray(BrowserFaviconService::byteLimit + 10, 'x'), true});
    server.route("/favicon.ico", {200, {}, png(2000, Qt::green)});
    EXPECT_EQ(icon(server.url("/big"), service), std::nullopt) << "a picture too large to decode";
    server.route("/favicon.ico", {200, {}, png(32, Qt::green)});
    const std::optional<QImage> found = icon(server.url("/lying"), service);
    ASSERT_TRUE(found) << "the streamed page stopped at the cap; the site icon still shows";
    EXPECT_EQ(found->size(), QSize(32, 32));
}

TEST_F(FaviconsOnLoopback, LocalHostsAndPlainHttpAreRefusedWithoutADownload)
{
    server.route("/page", {200, {}, R"(<link rel="icon" href="/i.png">)"});
    server.route("/i.png", {200, {}, png(16, Qt::red)});
    BrowserFaviconService standard{BrowserFaviconService::Options{true, false}};
    EXPECT_EQ(icon(server.url("/page"), standard), std::nullopt);
    QUrl secure = server.url("/page");
    secure.setScheme("https");
    EXPECT_EQ(icon(secure, standard), std::nullopt);
    secure.setHost("localhost");
    EXPECT_EQ(icon(secure, standard), std::nullopt);
    EXPECT_EQ(standard.downloadCount(), 0);

    // A service that does not load answers only what it was given.
    BrowserFaviconService cacheOnly;
    cacheOnly.insert("example.com", QImage(4, 4, QImage::Format_ARGB32));
    EXPECT_TRUE(icon(QUrl("https://example.com/x"), cacheOnly));
    EXPECT_EQ(icon(server.url("/page"), cacheOnly), std::nullopt);
}

TEST_F(FaviconsOnLoopback, TheAddressCheckedIsTheAddressAskedAtEveryHop)
{
    // Names nothing on this machine resolves: only the service's own check
    // leads to the server, so a second lookup by the network stack would fail.
    QStringList looked;
    QList<QHostAddress> answer{QHostAddress(QHostAddress::LocalHost)};
    BrowserFaviconService::Options options{true, true};
    options.resolve = [&](const QString& host, QObject*, std::function<void(QList<QHostAddress>)> done) {
        looked.append(host);
        done(host.endsWith(".invalid") ? answer : QList<QHostAddress>());
    };
    BrowserFaviconService pinned(options);
    const QString port = QString::number(server.port());
    const auto at = [&port](const QString& host, const QString& path) {
        return QUrl(QStringLiteral("http://%1:%2%3").arg(host, port, path));
    };
    server.redirect("/page", at("moved.invalid", "/hop").toString());
    server.redirect("/hop", "/real", 301);
    server.route("/real", {200, {{"Content-Type", "text/html"}}, R"(<link rel="icon" href="i.png">)"});
    server.route("/i.png", {200, {}, png(16, Qt::red)});
    const std::optional<QImage> found = icon(at("icons.invalid", "/page"), pinned);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->pixelColor(1, 1), QColor(Qt::red));
    const struct {
        const char* request;
        QString host;
    } hops[] = {
        {"GET /page ", "icons.invalid"},
        {"GET /hop ", "moved.invalid"},
        {"GET /real ", "moved.invalid"}, // a relative move stays with the name
        {"GET /i.png ", "moved.invalid"}, // links resolve against the page as named
    };
    ASSERT_EQ(server.requests().size(), std::size(hops));
    for (size_t i = 0; i < std::size(hops); ++i) {
        EXPECT_TRUE(server.requests()[qsizetype(i)].startsWith(hops[i].request)) << server.requests()[qsizetype(i)].toStdString();
        EXPECT_TRUE(server.requests()[qsizetype(i)].contains(("Host: " + hops[i].host + ":" + port).toLatin1()))
            << server.requests()[qsizetype(i)].toStdString();
    }
    EXPECT_EQ(looked, (QStringList{"icons.invalid", "moved.invalid", "moved.invalid", "moved.invalid"}))
        << "every hop is looked up and checked by the service itself";
    const struct {
        const char* address;
        QByteArray header;
    } headers[] = {{"https://example.com/a", "example.com"},
                   {"https://Example.COM:8443/a", "example.com:8443"},
                   {"https://[2001:db8::1]:8443/a", "[2001:db8::1]:8443"},
                   {"https://b\u00fccher.example/a", "xn--bcher-kva.example"}};
    for (const auto& h : headers)
        EXPECT_EQ(BrowserFaviconService::hostHeader(QUrl(QString::fromUtf8(h.address))), h.header) << h.address;

    // A hop to a name without an address ends the download there.
    server.redirect("/away", at("gone.example", "/real").toString());
    server.route("/favicon.ico", {404, {}, {}});
    const int before = server.hits("/real");
    EXPECT_EQ(icon(at("icons.invalid", "/away"), pinned), std::nullopt);
    EXPECT_EQ(server.hits("/real"), before);
}

// A throwaway certificate and key for the name "icons.invalid" only.
constexpr const char* iconsCertificate = R"(-----BEGIN CERTIFICATE-----
MIIBojCCAUegAwIBAgIUS+bgKt7tCtP/JUc0rT4V2Nf9DrcwCgYIKoZIzj0EAwIw
GDEWMBQGA1UEAwwNaWNvbnMuaW52YWxpZDAgFw0yNjEyMTgxMDI1MDhaGA8yMTI2
MTEyNDEwMjUwOFowGDEWMBQGA1UEAwwNaWNvbnMuaW52YWxpZDBZMBMGByqGSM49
AgEGCCqGSM49AwEHA0IABIqa5rnkcdAu1puixJU+IdTB9GS2WGMKm7r56RYd/w/1
9CgouK9UDRodoZ+Wzq0266g0kQPlBwFii8Ri/4C9gsCjbTBrMB0GA1UdDgQWBBRW
TmUofjd8NyKolqYtACiskLFoqjAfBgNVHSMEGDAWgBRWTmUofjd8NyKolqYtACis
kLFoqjAPBgNVHRMBAf8EBTADAQH/MBgGA1UdEQQRMA+CDWljb25zLmludmFsaWQw
CgYIKoZIzj0EAwIDSQAwRgIhAJBlvLMghT1XnlvSNM7xc0R2cywOhhfE/JAfC2l+
2xq2AiEAhy20pLXf8qNIV0rn/f2sIDAlHtqqxpjhpW9d/mI19Pg=
-----END CERTIFICATE-----
)";
constexpr const char* iconsKey = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgdEKdqi5QTGm5s9Y5
B884n2X33NeyZP6G97qi3uQFw4+hRANCAASKmua55HHQLtabosSVPiHUwfRktlhj
Cpu6+ekWHf8P9fQoKLivVA0aHaGfls6tNuuoNJED5QcBYovEYv+AvYLA
-----END PRIVATE KEY-----
)";

TEST_F(FaviconsOnLoopback, AnAddressAskedOverTlsIsStillCheckedForTheNamesCertificate)
{
    const QSslCertificate certificate{QByteArray(iconsCertificate)};
    QSslConfiguration serving = QSslConfiguration::defaultConfiguration();
    serving.setLocalCertificate(certificate);
    serving.setPrivateKey(QSslKey(QByteArray(iconsKey), QSsl::Ec));
    QSslServer tls;
    tls.setSslConfiguration(serving);
    ASSERT_TRUE(tls.listen(QHostAddress::LocalHost, 0));
    QList<QByteArray> heads;
    const QByteArray picture = png(16, Qt::magenta);
    QObject::connect(&tls, &QTcpServer::pendingConnectionAvailable, &tls, [&] {
        while (QTcpSocket* socket = tls.nextPendingConnection()) {
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            // Connections are kept open: a later request under another name
            // must not ride on one checked for the first.
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, buffer, &heads, picture] {
                buffer->append(socket->readAll());
                for (qsizetype end = buffer->indexOf("\r\n\r\n"); end >= 0; end = buffer->indexOf("\r\n\r\n")) {
                    heads.append(buffer->left(end));
                    buffer->remove(0, end + 4);
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(picture.size())
                                  + "\r\n\r\n" + picture);
                }
            });
        }
    });
    // The client trusts that one certificate for the length of the test.
    const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = before;
    trusting.addCaCertificate(certificate);
    QSslConfiguration::setDefaultConfiguration(trusting);
    const auto restore = qScopeGuard([&before] { QSslConfiguration::setDefaultConfiguration(before); });

    BrowserFaviconService::Options options{true, true};
    options.resolve = [](const QString&, QObject*, std::function<void(QList<QHostAddress>)> done) {
        done({QHostAddress(QHostAddress::LocalHost)});
    };
    BrowserFaviconService pinned(options);
    const QString port = QString::number(tls.serverPort());
    EXPECT_TRUE(icon(QUrl(QStringLiteral("https://icons.invalid:%1/page").arg(port)), pinned))
        << "the name's certificate is checked, not the address's";
    ASSERT_FALSE(heads.isEmpty());
    EXPECT_TRUE(heads.front().contains(("Host: icons.invalid:" + port).toLatin1()));
    EXPECT_EQ(icon(QUrl(QStringLiteral("https://other.invalid:%1/page").arg(port)), pinned), std::nullopt)
        << "the same address under another name fails that name's check";
}

TEST_F(FaviconsOnLoopback, ATabsLivePageLinksComeBeforeItsHtml)
{
    server.route("/page", {200, {}, R"(<link rel="icon" href="/html.png">)"});
    server.route("/html.png", {200, {}, png(16, Qt::red)});
    server.route("/live.png", {200, {}, png(16, Qt::green)});
    server.route("/favicon.ico", {200, {}, png(16, Qt::blue)});
    const auto tabIcon = [&](const QUrl& page, QList<QUrl> live) {
        int scans = 0;
        std::optional<std::optional<QImage>> answer;
        service.tabIcon(
            page,
            [&scans, live](QObject*, std::function<void(QList<QUrl>)> done) {
                ++scans;
                done(live);
            },
            &service, [&](std::optional<QImage> image) { answer = std::move(image); });
        EXPECT_TRUE(test::PrivateBus::waitFor([&] { return answer.has_value(); }));
        return std::pair(answer.value_or(std::nullopt), scans);
    };

    const auto [live, liveScans] = tabIcon(server.url("/page?a=1"), {server.url("/missing.png"), server.url("/live.png")});
    ASSERT_TRUE(live);
    EXPECT_EQ(live->pixelColor(1, 1), QColor(Qt::green));
    EXPECT_EQ(liveScans, 1);
    EXPECT_EQ(server.hits("/page"), 0) << "the live page's links were enough";

    // A page that cannot be asked (or declares nothing) falls back to its HTML.
    const auto [html, htmlScans] = tabIcon(server.url("/page?a=2"), {});
    ASSERT_TRUE(html);
    EXPECT_EQ(html->pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(server.hits("/page"), 1);

    // A fresh page answers from the cache without asking the tab again.
    EXPECT_EQ(tabIcon(server.url("/page?a=1#x"), {}).second, 0);
    // A page that is not on the web is never asked.
    EXPECT_EQ(tabIcon(QUrl("about:blank"), {}), std::pair(std::optional<QImage>(), 0));
}

} // namespace morvick::favicon_service_test
