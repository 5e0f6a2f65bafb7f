/*
 * Turns the bytes of a downloaded page into a daily text or a Bible chapter. The parser decodes
 * the body, builds a libxml2 tree and hands its root to the extractor for the wanted kind of page,
 * which finds its parts by id, class and tag name. What comes out is still raw: the two fromPage
 * functions then check it against the day or chapter asked for and build the records used
 * elsewhere. A page of the wrong shape gives no content, and a record that fails its checks
 * becomes the cannot-parse error.
 */
#include "integrations/jw_library/JWLibraryPage.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>
#include <climits>
#include <functional>
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>
#include <memory>

namespace morvick {

namespace {

constexpr QChar emDash(0x2014);

// Where the scripture splits into verse and citation: its last em dash.
std::optional<qsizetype> lastDash(const QString& scripture)
{
    // Earlier dashes belong to the verse itself: "A — B — Ps. 1:1" gives the passage "A — B" and
    // the reference "Ps. 1:1".
    const qsizetype at = scripture.lastIndexOf(emDash);
    return at >= 0 ? std::optional<qsizetype>(at) : std::nullopt;
}

// Deleter for the unique_ptr in parse, so the tree is freed on every return path there.
struct DocumentFree {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};

// Takes ownership of a string libxml2 allocated: it is copied and then released with xmlFree, so
// the caller must not touch the pointer again.
QString takeXmlString(xmlChar* value)
{
    if (!value)
        return {};
    QString text = QString::fromUtf8(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

std::optional<QString> attribute(xmlNode* node, const char* name)
{
    // A missing attribute gives null here and nullopt to the caller, which keeps it distinct from
    // one that is present but empty.
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!value)
        return std::nullopt;
    return takeXmlString(value);
}

QString lowerName(const xmlNode* node)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(node->name)).toLower();
}

// Element nodes below `from` (not `from` itself), in document order.
xmlNode* findElement(xmlNode* from, const std::function<bool(xmlNode*)>& test)
{
    // Each child is tested before its own descendants, and its whole subtree before the next
    // sibling, so the first match in page order wins.
    for (xmlNode* child = from->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        if (test(child))
            return child;
        if (xmlNode* found = findElement(child, test))
            return found;
    }
    return nullptr;
}

void visitElements(xmlNode* from, const std::function<void(xmlNode*)>& visit)
{
    // Goes on into elements already visited, so a span nested in another span is visited as well.
    for (xmlNode* child = from->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        visit(child);
        visitElements(child, visit);
    }
}

// Compares whole class names: "tabContent active" has the class tabContent, while "tabContentWide"
// has not.
bool hasClass(xmlNode* node, const QString& name)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    const std::optional<QString> classes = attribute(node, "class");
    return classes && classes->split(spaces, Qt::SkipEmptyParts).contains(name);
}

QString trimmedText(xmlNode* node)
{
    if (!node)
        return {};
    // The content covers the text of all descendants, links included, unlike appendVerseText.
    // Callers pass findElement's result straight in, so a part that was not found becomes an empty
    // string.
    return takeXmlString(xmlNodeGetContent(node)).trimmed();
}

// Elements left out of a verse together with everything inside them, so link text, raised marks
// and scripts do not mix with the words.
const QSet<QString>& skippedVerseElements()
{
    static const QSet<QString> names{QStringLiteral("a"), QStringLiteral("sup"), QStringLiteral("button"),
        QStringLiteral("script"), QStringLiteral("style")};
    return names;
}

void appendVerseText(xmlNode* node, QString& out)
{
    // Text is joined in reading order through nested formatting: a raised "1", then "In ", then an
    // italic "the" gives "In the".
    for (xmlNode* child = node->children; child; child = child->next) {
        if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
            if (child->content)
                out += QString::fromUtf8(reinterpret_cast<const char*>(child->content));
        } else if (child->type == XML_ELEMENT_NODE && !skippedVerseElements().contains(lowerName(child))) {
            appendVerseText(child, out);
        }
    }
}

std::optional<JWDailyPage> dailyText(xmlNode* root, const QString& day)
{
    xmlNode* container = findElement(root, [](xmlNode* node) { return attribute(node, "id") == QStringLiteral("dailyText"); });
    if (!container)
        return std::nullopt;
    xmlNode* tab = findElement(container, [&](xmlNode* node) {
        if (!hasClass(node, QStringLiteral("tabContent")))
            return false;
        const std::optional<QString> date = attribute(node, "data-date");
        // A prefix test, so a data-date that carries a time after the day's key still matches.
        return date && date->startsWith(day);
    });
    if (!tab)
        return std::nullopt;
    JWDailyPage page;
    page.day = day;
    // A missing heading, scripture or commentary leaves its field empty and does not fail the page
    // here; JWLibraryReading::fromPage later refuses an empty scripture.
    page.title = trimmedText(findElement(tab, [](xmlNode* node) { return lowerName(node) == QLatin1String("h2"); }));
    page.scripture = trimmedText(findElement(tab, [](xmlNode* node) { return hasClass(node, QStringLiteral("themeScrp")); }));
    page.commentary = trimmedText(findElement(tab, [](xmlNode* node) { return hasClass(node, QStringLiteral("bodyTxt")); }));
    return page;
}

bool allDigits(const QString& piece)
{
    // Only ASCII digits count, and the empty piece between two adjacent hyphens is refused.
    return !piece.isEmpty() && std::all_of(piece.begin(), piece.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

std::optional<JWChapterPage> chapterText(xmlNode* root, qint64 book, qint64 chapter, const QUrl& pageURL)
{
    // Book 1, chapter 2 needs a path ending in "/nwtsty/1/2", which "/nwtsty/1/12" does not. The
    // reader passes the address after redirects, so landing on another chapter is caught here.
    const QString ending = QStringLiteral("/nwtsty/%1/%2").arg(book).arg(chapter);
    if (!pageURL.path().endsWith(ending))
        return std::nullopt;
    JWChapterPage page{book, chapter, {}};
    xmlNode* content = findElement(root, [](xmlNode* node) { return attribute(node, "id") == QStringLiteral("content"); });
    // Gives a page without verses instead of none; JWBibleChapter::fromPage turns that into an
    // error.
    if (!content)
        return page;
    const QString prefix = QStringLiteral("v%1-%2-").arg(book).arg(chapter);
    QHash<qint64, QString> texts;
    QList<qint64> order;
    visitElements(content, [&](xmlNode* node) {
        if (lowerName(node) != QLatin1String("span"))
            return;
        const std::optional<QString> id = attribute(node, "id");
        if (!id || !id->startsWith(prefix))
            return;
        // "v1-2-3-1" becomes "1", "2", "3", "1": the third piece is the verse number, the fourth
        // need only be digits.
        const QStringList pieces = id->mid(1).split(QLatin1Char('-'));
        if (pieces.size() != 4 || !std::all_of(pieces.begin(), pieces.end(), allDigits))
            return;
        bool fits = false;
        // A string of digits can still be too large for 64 bits; such a span is skipped.
        const qint64 number = pieces[2].toLongLong(&fits);
        if (!fits)
            return;
        if (!texts.contains(number))
            order.append(number);
        // A verse may be spread over several spans with the same number; their texts are appended
        // in page order. The hash keeps no order, so the list beside it records when each number
        // first appeared.
        appendVerseText(node, texts[number]);
    });
    for (qint64 number : order) {
        const QString text = texts.value(number).simplified();
        if (!text.isEmpty())
            page.verses.append({number, text});
    }
    return page;
}

} // namespace

QString JWLibraryReading::passage() const
{
    const std::optional<qsizetype> dash = lastDash(scripture);
    return dash ? scripture.left(*dash).trimmed() : scripture;
}

QString JWLibraryReading::reference() const
{
    const std::optional<qsizetype> dash = lastDash(scripture);
    return dash ? scripture.mid(*dash + 1).trimmed() : title;
}

Result<JWLibraryReading> JWLibraryReading::fromPage(
    const JWDailyPage& page, const QString& day, const JWLibrarySites& sites)
{
    // Refusing an empty scripture here is what lets a finished reading promise that it has one.
    if (page.day != day || page.scripture.isEmpty())
        return fail(JWLibraryPageParser::cannotParseResponse());
    // The page address comes from the key's own year, month and day, so no
    // time zone can move it to a neighbouring day.
    const std::optional<QDate> date = JWLibraryLinks::dayOfKey(day);
    if (!date)
        return fail(JWLibraryPageParser::cannotParseResponse());
    return JWLibraryReading{day, page.title, page.scripture, page.commentary,
        JWLibraryLinks::dailyTextPageURL(sites, *date)};
}

Result<JWBibleChapter> JWBibleChapter::fromPage(const JWChapterPage& page, qint64 book, qint64 chapter)
{
    if (page.book != book || page.chapter != chapter || page.verses.isEmpty())
        return fail(JWLibraryPageParser::cannotParseResponse());
    QSet<qint64> seen;
    QList<JWBibleVerse> verses;
    for (const JWChapterPage::Verse& verse : page.verses) {
        // A bad entry is skipped without failing the chapter. This comes before the duplicate
        // check, so a blank verse 5 does not keep out a later verse 5 that has text.
        if (verse.number < 1 || verse.number > JWLibraryLinks::maximumVerse || verse.text.trimmed().isEmpty())
            continue;
        if (seen.contains(verse.number))
            continue; // the first of a number wins
        seen.insert(verse.number);
        verses.append({verse.number, verse.text.left(JWLibraryPageParser::maximumVerseCharacters)});
    }
    std::stable_sort(verses.begin(), verses.end(),
        [](const JWBibleVerse& a, const JWBibleVerse& b) { return a.id < b.id; });
    // The list can be empty even though the page had verses, for instance when their numbers were
    // 0 and 177.
    if (verses.isEmpty())
        return fail(JWLibraryPageParser::cannotParseResponse());
    return JWBibleChapter{book, chapter, verses};
}

namespace JWLibraryPageParser {

Error cannotParseResponse()
{
    return Error{QStringLiteral("NSURLErrorDomain"), -1017,
        QCoreApplication::translate("JWLibrary", "The page could not be read.")};
}

Error badServerResponse()
{
    return Error{QStringLiteral("NSURLErrorDomain"), -1011,
        QCoreApplication::translate("JWLibrary", "The server answered with an error.")};
}

QString decodeResponseText(const QByteArray& body, const std::optional<QString>& charset)
{
    if (charset && !charset->isEmpty()) {
        // Stateless makes a sequence cut off at the end of the body count as an error instead of
        // being held for a next call.
        QStringDecoder decoder(charset->toLatin1().constData(), QStringDecoder::Flag::Stateless);
        if (decoder.isValid()) {
            // decode() works lazily: the conversion to QString does the decoding, so hasError()
            // means something only after this line.
            QString text = decoder.decode(body);
            if (!decoder.hasError())
                return text;
        }
    }
    return QString::fromUtf8(body);
}

std::optional<JWLibraryPageContent> parse(const QByteArray& body, const std::optional<QString>& charset,
    const QUrl& pageURL, const JWLibraryPageExtraction& extraction)
{
    // Encoding the text again as UTF-8 makes the encoding named to libxml2 below right for every
    // source character set.
    const QByteArray text = decodeResponseText(body, charset).toUtf8();
    // libxml2 takes an int count; no real page comes near it.
    if (text.isEmpty() || text.size() > INT_MAX)
        return std::nullopt;
    // Recovery keeps a tree from malformed HTML, messages stay off the error stream, and the
    // parser may not load anything from the network.
    const int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET;
    std::unique_ptr<xmlDoc, DocumentFree> document(
        htmlReadMemory(text.constData(), int(text.size()), nullptr, "UTF-8", options));
    if (!document)
        return std::nullopt;
    xmlNode* root = xmlDocGetRootElement(document.get());
    if (!root)
        return std::nullopt;
    if (const auto* daily = std::get_if<JWLibraryPageExtraction::Daily>(&extraction.what)) {
        if (std::optional<JWDailyPage> page = dailyText(root, daily->day))
            return JWLibraryPageContent(std::move(*page));
        return std::nullopt;
    }
    // The variant has two alternatives, so what is not Daily must be Chapter.
    const auto& chapter = std::get<JWLibraryPageExtraction::Chapter>(extraction.what);
    if (std::optional<JWChapterPage> page = chapterText(root, chapter.book, chapter.chapter, pageURL))
        return JWLibraryPageContent(std::move(*page));
    return std::nullopt;
}

} // namespace JWLibraryPageParser

} // namespace morvick
