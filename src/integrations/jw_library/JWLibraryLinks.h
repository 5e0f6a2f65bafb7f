#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>
#include <utility>

namespace morvick {

class UserDefaults;

// Where the publisher's pages live. The hosts are settings; paths, query keys
// and values are fixed by the links below. Plain http is only for tests that
// serve pages on loopback.
struct JWLibrarySites {
    static constexpr const char* websiteKey = "JWLibraryWebsite";
    static constexpr const char* libraryKey = "JWLibraryOnlineLibrary";
    static constexpr const char* mediaKey = "JWLibraryMediaCatalogue";
    static constexpr const char* mediaDomainKey = "JWLibraryMediaDomain";

    QUrl website; // scheme and host of the web site ("/finder" links)
    QUrl library; // scheme and host of the online library
    bool allowsPlainHttp = false;
    // Scheme and host of the media catalogue, and the domain whose hosts
    // serve the catalogue's pictures.
    QUrl media = QUrl(QStringLiteral("https://b.jw-cdn.org"));
    QString mediaDomain = QStringLiteral("jw-cdn.org");

    static JWLibrarySites standard();
    // The standard sites, with either replaced by an https address stored
    // under its key; a stored http address counts only for a loopback host
    // while the test switch is on.
    static JWLibrarySites fromSettings(const UserDefaults& defaults);
    // The explicit test switch: lets settings name a loopback server over http.
    static void setLoopbackHttpAllowedForTests(bool allowed);
    // Whether a link or a download's final address may be used: https (or,
    // with the test switch, http) on exactly one of the two hosts.
    bool allows(const QUrl& url) const;
    // Whether a catalogue download may use this address: the media host only.
    bool allowsCatalogue(const QUrl& url) const;
    // Whether a picture of the catalogue may be downloaded from this address:
    // a host of the media domain.
    bool allowsMediaPicture(const QUrl& url) const;
    bool operator==(const JWLibrarySites&) const = default;
};

// The fixed knowledge about the publisher's publications: the books of the
// Bible and the addresses the tile and card open or download. One language
// edition (Portuguese) throughout.
namespace JWLibraryLinks {

struct Book {
    qint64 id = 0;
    QString name;
    qint64 chapters = 0;
};

inline constexpr int maximumVerse = 176;

const QList<Book>& books();
// "%04d-%02d-%02d" of a calendar day.
QString dayKey(const QDate& day);
// The day a key names; none for anything but a well-formed key.
std::optional<QDate> dayOfKey(const QString& key);

QUrl finderURL(const JWLibrarySites& sites, const QList<std::pair<QString, QString>>& items);
QUrl dailyTextURL(const JWLibrarySites& sites, const QDate& day);
std::optional<QUrl> bibleURL(const JWLibrarySites& sites, qint64 book, qint64 chapter, qint64 verse);
std::optional<QUrl> chapterPageURL(const JWLibrarySites& sites, qint64 book, qint64 chapter);
QUrl meetingsPageURL(const JWLibrarySites& sites, const QDate& day);
// The online library's page of a day's text, built from the day's own year,
// month and day.
QUrl dailyTextPageURL(const JWLibrarySites& sites, const QDate& day);
// The start page of the web library on the web site.
QUrl libraryHomeURL(const JWLibrarySites& sites);

} // namespace JWLibraryLinks

} // namespace morvick
