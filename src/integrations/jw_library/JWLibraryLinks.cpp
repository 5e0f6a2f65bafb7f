/*
 * Builds the web addresses the integration opens or reads, and decides which addresses it may use.
 * The sites start from built-in values, and fromSettings takes over the stored ones that pass its
 * checks; the allows methods compare a URL with that set, and the JWLibraryLinks functions put
 * paths and queries on it. Book and chapter numbers are checked against a fixed table first, and
 * those out of range give no URL. The one state that can change between calls is the test switch
 * for http.
 */
#include "integrations/jw_library/JWLibraryLinks.h"

#include "platform/UserDefaults.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <atomic>
#include <QUrlQuery>
#include <array>

namespace morvick {

JWLibrarySites JWLibrarySites::standard()
{
    return {QUrl(QStringLiteral("https://www.jw.org")), QUrl(QStringLiteral("https://wol.jw.org"))};
}

namespace {

std::atomic<bool> loopbackHttpForTests{false};

bool isLoopback(const QUrl& url)
{
    // QHostAddress parses numeric addresses and does not resolve names, so "localhost" needs its
    // own comparison.
    const QHostAddress address(url.host());
    return url.host() == QLatin1String("localhost") || (!address.isNull() && address.isLoopback());
}

// A stored site: scheme and host (and port) only, https, or http on loopback
// under the test switch.
std::optional<QUrl> storedSite(const UserDefaults& defaults, const char* key)
{
    const std::optional<QString> text = defaults.stringValue(QString::fromLatin1(key));
    if (!text)
        return std::nullopt;
    const QUrl url(*text, QUrl::StrictMode);
    // A missing host or any user information rejects the whole value, and the caller keeps its
    // default.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return std::nullopt;
    const bool secure = url.scheme() == QLatin1String("https");
    const bool test = url.scheme() == QLatin1String("http") && loopbackHttpForTests && isLoopback(url);
    if (!secure && !test)
        return std::nullopt;
    // Rebuilt from three parts, so a stored path, query or fragment is dropped. Without a port,
    // port() gives -1, and setting that leaves the port unset.
    QUrl site;
    site.setScheme(url.scheme());
    site.setHost(url.host());
    site.setPort(url.port());
    return site;
}

} // namespace

JWLibrarySites JWLibrarySites::fromSettings(const UserDefaults& defaults)
{
    // Each setting is judged by itself: a rejected one keeps its built-in value while the others
    // still apply.
    JWLibrarySites sites = standard();
    if (std::optional<QUrl> website = storedSite(defaults, websiteKey))
        sites.website = *website;
    if (std::optional<QUrl> library = storedSite(defaults, libraryKey))
        sites.library = *library;
    if (std::optional<QUrl> media = storedSite(defaults, mediaKey))
        sites.media = *media;
    if (const std::optional<QString> domain = defaults.stringValue(QString::fromLatin1(mediaDomainKey))) {
        // The text is parsed as the host of a URL and must come back whole. With a port or path
        // attached, the parsed host is shorter than the text and the domain is refused.
        const QUrl check(QStringLiteral("https://") + *domain, QUrl::StrictMode);
        if (check.isValid() && check.host() == domain->toLower() && !domain->isEmpty())
            sites.mediaDomain = *domain;
    }
    // A stored site gets http through the test switch alone; this flag then lets the allows
    // methods accept its URLs.
    sites.allowsPlainHttp = sites.website.scheme() == QLatin1String("http") || sites.library.scheme() == QLatin1String("http")
        || sites.media.scheme() == QLatin1String("http");
    return sites;
}

void JWLibrarySites::setLoopbackHttpAllowedForTests(bool allowed) { loopbackHttpForTests = allowed; }

namespace {

// https (or plain http where allowed), a host, no credentials.
bool isUsableAddress(const QUrl& url, bool allowsPlainHttp)
{
    if (!url.isValid() || !url.userName().isEmpty() || !url.password().isEmpty() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme();
    return scheme == QLatin1String("https") || (allowsPlainHttp && scheme == QLatin1String("http"));
}

bool isOnSite(const QUrl& url, const QUrl& site)
{
    // Hosts must be equal, so a subdomain does not match. A URL without a port takes the site's;
    // against a site without one (-1), a URL that spells out 443 does not match.
    return url.host() == site.host() && url.port(site.port()) == site.port();
}

} // namespace

bool JWLibrarySites::allows(const QUrl& url) const
{
    return isUsableAddress(url, allowsPlainHttp) && (isOnSite(url, website) || isOnSite(url, library));
}

bool JWLibrarySites::allowsCatalogue(const QUrl& url) const
{
    return isUsableAddress(url, allowsPlainHttp) && isOnSite(url, media);
}

bool JWLibrarySites::allowsMediaPicture(const QUrl& url) const
{
    if (!isUsableAddress(url, allowsPlainHttp) || mediaDomain.isEmpty())
        return false;
    const QString host = url.host();
    // The added dot keeps the match on whole labels: for cdn.example, img.cdn.example passes and
    // othercdn.example does not.
    return host == mediaDomain || host.endsWith(QLatin1Char('.') + mediaDomain);
}

namespace JWLibraryLinks {

namespace {

QUrl withPath(const QUrl& base, const QString& path)
{
    // Keeps the scheme, host and port of base. The path must begin with a slash, as a URL with a
    // host is invalid otherwise.
    QUrl url = base;
    url.setPath(path);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

} // namespace

const QList<Book>& books()
{
    // Built on the first call. The two arrays run in parallel, and a book's number is its position
    // plus one: position 18 gives book 19, "Salmos", with 150 chapters. An array with too few
    // values would still compile, padded with null or 0, so change both together.
    static const QList<Book> table = [] {
        static constexpr std::array<const char*, 66> names = {"Gênesis", "Êxodo", "Levítico", "Números",
            "Deuteronômio", "Josué", "Juízes", "Rute", "1 Samuel", "2 Samuel", "1 Reis", "2 Reis", "1 Crônicas",
            "2 Crônicas", "Esdras", "Neemias", "Ester", "Jó", "Salmos", "Provérbios", "Eclesiastes",
            "Cântico de Salomão", "Isaías", "Jeremias", "Lamentações", "Ezequiel", "Daniel", "Oseias", "Joel",
            "Amós", "Obadias", "Jonas", "Miqueias", "Naum", "Habacuque", "Sofonias", "Ageu", "Zacarias",
            "Malaquias", "Mateus", "Marcos", "Lucas", "João", "Atos", "Romanos", "1 Coríntios", "2 Coríntios",
            "Gálatas", "Efésios", "Filipenses", "Colossenses", "1 Tessalonicenses", "2 Tessalonicenses",
            "1 Timóteo", "2 Timóteo", "Tito", "Filêmon", "Hebreus", "Tiago", "1 Pedro", "2 Pedro", "1 João",
            "2 João", "3 João", "Judas", "Apocalipse"};
        static constexpr std::array<int, 66> chapters = {50, 40, 27, 36, 34, 24, 21, 4, 31, 24, 22, 25, 29, 36,
            10, 13, 10, 42, 150, 31, 12, 8, 66, 52, 5, 48, 12, 14, 3, 9, 1, 4, 7, 3, 3, 3, 2, 14, 4, 28, 16, 24,
            21, 28, 16, 16, 13, 6, 6, 4, 4, 5, 3, 6, 4, 3, 1, 13, 5, 5, 3, 5, 1, 1, 1, 22};
        QList<Book> list;
        for (std::size_t index = 0; index < names.size(); ++index)
            list.append(Book{qint64(index + 1), QString::fromUtf8(names[index]), chapters[index]});
        return list;
    }();
    return table;
}

QString dayKey(const QDate& day)
{
    // An invalid day gives "2000-01-01", so the result has a shape dayOfKey can read.
    const int year = day.isValid() ? day.year() : 2000;
    const int month = day.isValid() ? day.month() : 1;
    const int dayOfMonth = day.isValid() ? day.day() : 1;
    return QString::asprintf("%04d-%02d-%02d", year, month, dayOfMonth);
}

std::optional<QDate> dayOfKey(const QString& key)
{
    static const QRegularExpression shape(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    const QRegularExpressionMatch match = shape.match(key);
    if (!match.hasMatch())
        return std::nullopt;
    // The pattern checks just the digits; a 30 February passes it and is refused here as no real
    // day.
    const QDate day(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    if (!day.isValid())
        return std::nullopt;
    return day;
}

QUrl finderURL(const JWLibrarySites& sites, const QList<std::pair<QString, QString>>& items)
{
    QUrl url = withPath(sites.website, QStringLiteral("/finder"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("wtlocale"), QStringLiteral("T"));
    query.addQueryItem(QStringLiteral("srcid"), QStringLiteral("morvick"));
    // QUrlQuery expects text that is already percent-encoded, so a "&" inside a value has to
    // become "%26" first or it would split the item. The two fixed items come before the caller's.
    for (const auto& [name, value] : items)
        query.addQueryItem(QString::fromUtf8(QUrl::toPercentEncoding(name)),
            QString::fromUtf8(QUrl::toPercentEncoding(value)));
    url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return url;
}

QUrl dailyTextURL(const JWLibrarySites& sites, const QDate& day)
{
    return finderURL(sites, {{QStringLiteral("alias"), QStringLiteral("daily-text")},
                                {QStringLiteral("date"), dayKey(day)}});
}

std::optional<QUrl> bibleURL(const JWLibrarySites& sites, qint64 book, qint64 chapter, qint64 verse)
{
    const QList<Book>& table = books();
    // Must come before the table is indexed with book - 1.
    if (book < 1 || book > table.size())
        return std::nullopt;
    // The chapter is checked against its own book, the verse just against the general maximum, so
    // a verse beyond the end of its chapter still gives a link.
    if (chapter < 1 || chapter > table[book - 1].chapters || verse < 1 || verse > maximumVerse)
        return std::nullopt;
    // Two digits for the book and three each for chapter and verse: book 43, chapter 3, verse 16
    // gives "43003016".
    return finderURL(sites, {{QStringLiteral("bible"),
                                 QString::asprintf("%02d%03d%03d", int(book), int(chapter), int(verse))},
                                {QStringLiteral("pub"), QStringLiteral("nwtsty")}});
}

std::optional<QUrl> chapterPageURL(const JWLibrarySites& sites, qint64 book, qint64 chapter)
{
    if (!bibleURL(sites, book, chapter, 1))
        return std::nullopt;
    return withPath(sites.library, QStringLiteral("/pt/wol/b/r5/lp-t/nwtsty/%1/%2").arg(book).arg(chapter));
}

QUrl meetingsPageURL(const JWLibrarySites& sites, const QDate& day)
{
    // Weeks follow ISO 8601, so the week's year can differ from the day's: 1 January 2021 lies in
    // week 53 of 2020 and gives "2020/53". Using day.year() would lead to the wrong week.
    int weekYear = day.year();
    const int week = day.weekNumber(&weekYear);
    return withPath(sites.library, QStringLiteral("/pt/wol/meetings/r5/lp-t/%1/%2").arg(weekYear).arg(week));
}

QUrl dailyTextPageURL(const JWLibrarySites& sites, const QDate& day)
{
    // Month and day go in without leading zeros, unlike in dayKey.
    return withPath(sites.library,
        QStringLiteral("/pt/wol/h/r5/lp-t/%1/%2/%3").arg(day.year()).arg(day.month()).arg(day.day()));
}

QUrl libraryHomeURL(const JWLibrarySites& sites)
{
    return withPath(sites.website, QStringLiteral("/pt/biblioteca/"));
}

} // namespace JWLibraryLinks

} // namespace morvick
