#pragma once

#include "foundation/Error.h"
#include "integrations/jw_library/JWLibraryLinks.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>
#include <variant>

namespace morvick {

// What a page of the online library is read for.
struct JWLibraryPageExtraction {
    struct Daily {
        QString day; // the wanted day's key
        bool operator==(const Daily&) const = default;
    };
    struct Chapter {
        qint64 book = 0;
        qint64 chapter = 0;
        bool operator==(const Chapter&) const = default;
    };
    std::variant<Daily, Chapter> what;
    bool operator==(const JWLibraryPageExtraction&) const = default;
};

// What the parser took from a page, before the records check it.
struct JWDailyPage {
    QString day; // the day asked for, not read from the page
    QString title;
    QString scripture;
    QString commentary;
    bool operator==(const JWDailyPage&) const = default;
};
struct JWChapterPage {
    struct Verse {
        qint64 number = 0;
        QString text;
        bool operator==(const Verse&) const = default;
    };
    qint64 book = 0;
    qint64 chapter = 0;
    QList<Verse> verses; // in order of first appearance on the page
    bool operator==(const JWChapterPage&) const = default;
};
using JWLibraryPageContent = std::variant<JWDailyPage, JWChapterPage>;

// The day's text.
struct JWLibraryReading {
    QString day;
    QString title;
    QString scripture; // never empty
    QString commentary;
    QUrl source; // the day's page in the online library

    // The quoted verse before the last em dash, or the whole scripture.
    QString passage() const;
    // The citation after the last em dash, or the title.
    QString reference() const;

    static Result<JWLibraryReading> fromPage(
        const JWDailyPage& page, const QString& day, const JWLibrarySites& sites);
    bool operator==(const JWLibraryReading&) const = default;
};

struct JWBibleVerse {
    qint64 id = 0; // 1 to 176
    QString text; // at most 6000 characters
    bool operator==(const JWBibleVerse&) const = default;
};

struct JWBibleChapter {
    qint64 book = 0;
    qint64 chapter = 0;
    QList<JWBibleVerse> verses; // ascending, unique, never empty

    static Result<JWBibleChapter> fromPage(const JWChapterPage& page, qint64 book, qint64 chapter);
    bool operator==(const JWBibleChapter&) const = default;
};

namespace JWLibraryPageParser {

inline constexpr qsizetype maximumVerseCharacters = 6000;
// The URL-loading error every unusable page becomes.
Error cannotParseResponse();
Error badServerResponse();

// The body as text: in the declared character set when it names one the body
// is valid in, else as UTF-8 with U+FFFD for invalid bytes.
QString decodeResponseText(const QByteArray& body, const std::optional<QString>& charset);
// Reads a downloaded page with libxml2's HTML parser; none when the page has
// not the expected shape. Any thread.
std::optional<JWLibraryPageContent> parse(const QByteArray& body, const std::optional<QString>& charset,
    const QUrl& pageURL, const JWLibraryPageExtraction& extraction);

} // namespace JWLibraryPageParser

} // namespace morvick
