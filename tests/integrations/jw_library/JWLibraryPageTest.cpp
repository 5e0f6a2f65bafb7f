/*
 * Checks how page bytes become readings and chapters, and how links to the two sites are built and
 * limited. JWLibraryPageParser turns bytes, an optional charset and the page's address into a
 * JWDailyPage or a JWChapterPage; JWLibraryReading::fromPage and JWBibleChapter::fromPage then
 * apply stricter rules and can still refuse it. The tests keep the two stages apart, since a page
 * may parse and yet not build. The rest covers JWLibraryLinks and JWLibrarySites, including a
 * process-wide test switch that has to be put back after use.
 */
#include "integrations/jw_library/JWLibraryLinks.h"
#include "integrations/jw_library/JWLibraryPage.h"
#include "platform/SimPlatform.h"
#include "platform/UserDefaults.h"

#include <gtest/gtest.h>

namespace morvick::jw_page_test {

// Pages written for these tests in the shape the online library serves.
const char* dailyPage = R"(<!DOCTYPE html><html><head><title>Texto</title></head><body>
<div id="dailyText">
 <div class="tabContent" data-date="2025-03-06T00:00:00"><h2>Quinta-feira, 6 de março</h2>
  <p class="themeScrp">Old text — Sal. 1:1</p><div class="bodyTxt">Old comment.</div></div>
 <div class="tabContent active" data-date="2025-03-07T00:00:00">
  <H2> Sexta-feira, 7 de março </H2>
  <p class="themeScrp">&nbsp;“Be glad” — one — <em>Fil. 4:4</em>&nbsp;</p>
  <div class="bodyTxt"><p>First part.</p>
<p>Second &amp; last.</p></div>
 </div>
</div></body></html>)";

// Parses with no declared charset, so the text is read as UTF-8. An empty result means the parser
// refused the page; std::get would throw if it returned the other kind of page.
std::optional<JWDailyPage> daily(const QByteArray& page, const QString& day)
{
    const std::optional<JWLibraryPageContent> content = JWLibraryPageParser::parse(
        page, std::nullopt, QUrl(QStringLiteral("https://library.test/pt/wol/h/r5/lp-t/2025/3/7")),
        {JWLibraryPageExtraction::Daily{day}});
    if (!content)
        return std::nullopt;
    return std::get<JWDailyPage>(*content);
}

// The sample lists 6 March before 7 March, so taking the first tab would give the wrong text. Its
// data-date values carry a time, while the day asked for is a bare date.
TEST(JWLibraryPage, DailyTextTakesTheDaysTabOnly)
{
    const std::optional<JWDailyPage> page = daily(dailyPage, QStringLiteral("2025-03-07"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->day, QStringLiteral("2025-03-07"));
    EXPECT_EQ(page->title, QStringLiteral("Sexta-feira, 7 de março"));
    EXPECT_EQ(page->scripture, QStringLiteral("“Be glad” — one — Fil. 4:4")) << "the no-break spaces are trimmed";
    // The two paragraphs become two lines, and the entity &amp; is decoded to a plain ampersand.
    EXPECT_EQ(page->commentary, QStringLiteral("First part.\nSecond & last."));

    const JWLibrarySites sites{QUrl(QStringLiteral("https://site.test")), QUrl(QStringLiteral("https://library.test"))};
    const Result<JWLibraryReading> reading = JWLibraryReading::fromPage(*page, QStringLiteral("2025-03-07"), sites);
    ASSERT_TRUE(reading);
    // The scripture has two dashes. Splitting at the first would leave "one — Fil. 4:4" as the
    // reference.
    EXPECT_EQ(reading->passage(), QStringLiteral("“Be glad” — one")) << "split at the last dash";
    EXPECT_EQ(reading->reference(), QStringLiteral("Fil. 4:4"));
    // The source is the library's page address for that day, built from the given sites.
    EXPECT_EQ(reading->source, QUrl(QStringLiteral("https://library.test/pt/wol/h/r5/lp-t/2025/3/7")));
}

TEST(JWLibraryPage, MalformedAndForeignDailyPagesGiveNothing)
{
    // "parses" tells whether the parser returns a page and "builds" whether a reading can be made
    // from it. A page that does not parse cannot build, so false with true would be an impossible
    // case.
    struct Case {
        const char* name;
        QByteArray page;
        bool parses;
        bool builds;
    };
    // The class cases need an exact, case-sensitive token: "tabContents" and "TabContent" are
    // refused, while "x tabContent" is accepted because the token stands among others. A missing
    // heading is tolerated but a missing scripture stops the build. The junk gives its length of
    // 10 because its first byte is zero and would otherwise end the string.
    const QList<Case> cases{
        {"empty body", "", false, false},
        {"no dailyText", "<html><body><div class='tabContent' data-date='2025-03-07'>x</div></body></html>", false, false},
        {"other days only", "<div id=dailyText><div class=tabContent data-date=2025-03-08><p class=themeScrp>a</p></div></div>",
            false, false},
        {"class is a whole token", "<div id=dailyText><div class='tabContents' data-date=2025-03-07><p class=themeScrp>a</p></div>"
            "<div class='TabContent' data-date=2025-03-07><p class=themeScrp>a</p></div></div>", false, false},
        {"no heading still builds", "<div id=dailyText><div class='x tabContent' data-date=2025-03-07><p class=themeScrp>a — b</p></div></div>",
            true, true},
        {"no scripture does not build", "<div id=dailyText><div class=tabContent data-date=2025-03-07><h2>T</h2></div></div>", true, false},
        {"unclosed tags are repaired", "<div id=dailyText><div class=tabContent data-date=2025-03-07><h2>T<p class=themeScrp>a<div class=bodyTxt>c",
            true, true},
        {"binary junk", QByteArray("\x00\xff\xfe<<<>>>\x01", 10), false, false},
    };
    const JWLibrarySites sites = JWLibrarySites::standard();
    for (const Case& c : cases) {
        const std::optional<JWDailyPage> page = daily(c.page, QStringLiteral("2025-03-07"));
        EXPECT_EQ(page.has_value(), c.parses) << c.name;
        // The page is tested first, since dereferencing an empty optional would be undefined
        // behaviour.
        const bool builds = page && JWLibraryReading::fromPage(*page, QStringLiteral("2025-03-07"), sites).has_value();
        EXPECT_EQ(builds, c.builds) << c.name;
    }
    // A reading is built only for the day that was asked for.
    const std::optional<JWDailyPage> page = daily(dailyPage, QStringLiteral("2025-03-07"));
    ASSERT_TRUE(page);
    // The page itself is good; only the requested day differs, and that alone must refuse it.
    EXPECT_FALSE(JWLibraryReading::fromPage(*page, QStringLiteral("2025-03-08"), sites));
}

TEST(JWLibraryPage, ScriptureWithoutDashUsesTheTitleAsReference)
{
    // Built by hand, without the parser, to reach the case in which the scripture has no dash to
    // split at.
    const JWLibraryReading reading{QStringLiteral("2025-03-07"), QStringLiteral("Title"), QStringLiteral("Only words"), {}, {}};
    EXPECT_EQ(reading.passage(), QStringLiteral("Only words"));
    EXPECT_EQ(reading.reference(), QStringLiteral("Title"));
}

TEST(JWLibraryPage, TextIsDecodedInTheDeclaredCharsetElseAsUtf8)
{
    const QByteArray latin("caf\xe9", 4);
    EXPECT_EQ(JWLibraryPageParser::decodeResponseText(latin, QStringLiteral("ISO-8859-1")), QStringLiteral("café"));
    // Byte E9 is "é" in Latin-1 but an unfinished sequence in UTF-8, so without a charset it
    // decodes to the replacement character. An unknown charset name takes the same fallback.
    EXPECT_EQ(JWLibraryPageParser::decodeResponseText(latin, std::nullopt), QStringLiteral("caf\uFFFD"));
    EXPECT_EQ(JWLibraryPageParser::decodeResponseText(latin, QStringLiteral("no-such-charset")), QStringLiteral("caf\uFFFD"));
    EXPECT_EQ(JWLibraryPageParser::decodeResponseText("ol\xc3\xa1", QStringLiteral("utf-8")), QStringLiteral("olá"));
    // Legacy charsets by their registered names, beyond Latin-1.
    EXPECT_EQ(JWLibraryPageParser::decodeResponseText("\x93ok\x94 \x80", QStringLiteral("windows-1252")), QStringLiteral("“ok” €"));
    // Byte A4 is the euro sign in ISO-8859-15 and the general currency sign in Latin-1, so this
    // tells the two charsets apart.
    EXPECT_EQ(JWLibraryPageParser::decodeResponseText("\xa4", QStringLiteral("ISO-8859-15")), QStringLiteral("€"));
}

// Span ids read as book, chapter, verse and piece, so "v1-1-3-1" is the first piece of verse 3.
// The sample has a verse in two pieces, verse 3 ahead of verse 2, a verse with nothing but
// markers, a span of chapter 10, and ids with a missing, lettered or empty part. The parser has to
// pick out the valid ones for the chapter asked for.
const char* chapterPage = R"(<html><body><div id="content">
<p><span id="v1-1-1-1"><a href="#">1</a> No princípio<sup>*</sup> Deus</span><span id="v1-1-1-2"> criou   os céus.</span></p>
<span id="v1-1-3-1"><a>3</a> E <strong>Deus</strong> disse<button>+</button>: “Haja luz.”</span>
<span id="v1-1-2-1">A terra estava
 sem forma.</span>
<span id="v1-1-4-1"><a>4</a><sup>a</sup></span>
<span id="v1-10-1-1">Genesis ten, not one.</span>
<span id="v1-1-5">three pieces</span><span id="v1-1-x-1">letter</span><span id="v1-1--1">empty</span>
<span id="v1-1-6-1">  <script>bad()</script><style>p{}</style>Six.</span>
</div></body></html>)";

// The requested book and chapter default to 1 and 1, the chapter in the sample, so most callers
// vary only the address.
std::optional<JWChapterPage> chapter(const QByteArray& page, const QString& url, qint64 book = 1, qint64 number = 1)
{
    const std::optional<JWLibraryPageContent> content = JWLibraryPageParser::parse(
        page, QStringLiteral("utf-8"), QUrl(url), {JWLibraryPageExtraction::Chapter{book, number}});
    if (!content)
        return std::nullopt;
    return std::get<JWChapterPage>(*content);
}

TEST(JWLibraryPage, ChapterVersesAreCollectedBySpanIds)
{
    const std::optional<JWChapterPage> page
        = chapter(chapterPage, QStringLiteral("https://library.test/pt/wol/b/r5/lp-t/nwtsty/1/1"));
    ASSERT_TRUE(page);
    using Verse = JWChapterPage::Verse;
    // The pieces of verse 1 are joined and runs of white space shrink to one space. Text in links,
    // superscripts, buttons, scripts and styles is dropped, while that in "strong" stays. Verse 4
    // then has nothing left and disappears. The parser keeps the order of the page, 1, 3, 2, 6;
    // sorting comes later in fromPage.
    const QList<Verse> expected{{1, QStringLiteral("No princípio Deus criou os céus.")},
        {3, QStringLiteral("E Deus disse: “Haja luz.”")}, {2, QStringLiteral("A terra estava sem forma.")},
        {6, QStringLiteral("Six.")}};
    EXPECT_EQ(page->verses, expected);

    const Result<JWBibleChapter> built = JWBibleChapter::fromPage(*page, 1, 1);
    ASSERT_TRUE(built);
    QList<qint64> ids;
    for (const JWBibleVerse& verse : built->verses)
        ids.append(verse.id);
    EXPECT_EQ(ids, (QList<qint64>{1, 2, 3, 6})) << "sorted by number";
    EXPECT_FALSE(JWBibleChapter::fromPage(*page, 1, 2)) << "another chapter than asked";
}

TEST(JWLibraryPage, ChapterPagesOfAnotherAddressOrWithoutContentFail)
{
    // The address ends in 1/10, which begins with the wanted 1/1, so the chapter number must be
    // compared whole and not as a prefix.
    EXPECT_FALSE(chapter(chapterPage, QStringLiteral("https://library.test/pt/wol/b/r5/lp-t/nwtsty/1/10")))
        << "a redirect to another chapter";
    const std::optional<JWChapterPage> empty
        = chapter("<html><body><p>moved</p></body></html>", QStringLiteral("https://library.test/x/nwtsty/1/1"));
    // With a matching address but no verses the parser still returns a page, and the refusal is
    // left to fromPage.
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->verses.isEmpty());
    EXPECT_FALSE(JWBibleChapter::fromPage(*empty, 1, 1));
}

TEST(JWLibraryPage, VerseBuilderDropsBadNumbersDuplicatesAndCutsLongTexts)
{
    // The verses 0 and 177 fall outside 1 to 176, the second 5 is a duplicate and verse 7 is
    // blank. Of six entries, 5 and 176 remain.
    JWChapterPage page{19, 119, {{0, QStringLiteral("zero")}, {177, QStringLiteral("too far")},
                                   {5, QStringLiteral("first")}, {5, QStringLiteral("second")},
                                   {7, QStringLiteral("   ")}, {176, QString(7000, QLatin1Char('a'))}}};
    const Result<JWBibleChapter> built = JWBibleChapter::fromPage(page, 19, 119);
    ASSERT_TRUE(built);
    ASSERT_EQ(built->verses.size(), 2);
    // The first of two equal numbers wins, so "second" is lost.
    EXPECT_EQ(built->verses[0], (JWBibleVerse{5, QStringLiteral("first")}));
    EXPECT_EQ(built->verses[1].id, 176);
    // A text of 7000 characters is cut to 6000; the verse itself is kept.
    EXPECT_EQ(built->verses[1].text.size(), 6000);
}

TEST(JWLibraryLinks, BooksKeysAndAddresses)
{
    const QList<JWLibraryLinks::Book>& books = JWLibraryLinks::books();
    ASSERT_EQ(books.size(), 66);
    qint64 chapters = 0;
    for (const auto& book : books)
        chapters += book.chapters;
    EXPECT_EQ(chapters, 1189);
    // The list counts from 0 while the link functions count books from 1, so index 18 is book 19.
    EXPECT_EQ(books[18].name, QStringLiteral("Salmos"));
    EXPECT_EQ(books[18].chapters, 150);
    EXPECT_EQ(books[21].name, QStringLiteral("Cântico de Salomão"));

    EXPECT_EQ(JWLibraryLinks::dayKey(QDate(2025, 3, 7)), QStringLiteral("2025-03-07"));
    // Years are padded to four digits, which keeps the keys equal in length and lets them sort as
    // text in date order.
    EXPECT_EQ(JWLibraryLinks::dayKey(QDate(987, 1, 2)), QStringLiteral("0987-01-02"));
    // 30 February has the right form but is no date, so the key gives no day.
    EXPECT_EQ(JWLibraryLinks::dayOfKey(QStringLiteral("2025-02-30")), std::nullopt);

    const JWLibrarySites sites{QUrl(QStringLiteral("https://site.test")), QUrl(QStringLiteral("https://library.test"))};
    // The "bible" value is two digits of book, three of chapter and three of verse: 1, 1, 1
    // becomes 01001001, and 66, 22, 21 becomes 66022021.
    EXPECT_EQ(JWLibraryLinks::bibleURL(sites, 1, 1, 1)->toString(),
        QStringLiteral("https://site.test/finder?wtlocale=T&srcid=morvick&bible=01001001&pub=nwtsty"));
    EXPECT_EQ(JWLibraryLinks::bibleURL(sites, 66, 22, 21)->query(), QStringLiteral("wtlocale=T&srcid=morvick&bible=66022021&pub=nwtsty"));
    EXPECT_TRUE(JWLibraryLinks::bibleURL(sites, 1, 1, 176)) << "one bound for every chapter";
    // Each tuple has one value just outside its range: books 0 and 67, chapters 0 and 51 of a book
    // with 50, verses 0 and 177.
    for (const auto& [book, chapter, verse] : QList<std::tuple<int, int, int>>{{0, 1, 1}, {67, 1, 1}, {1, 0, 1},
             {1, 51, 1}, {1, 1, 0}, {1, 1, 177}})
        EXPECT_FALSE(JWLibraryLinks::bibleURL(sites, book, chapter, verse)) << book << ' ' << chapter << ' ' << verse;
    EXPECT_EQ(JWLibraryLinks::chapterPageURL(sites, 19, 23)->toString(),
        QStringLiteral("https://library.test/pt/wol/b/r5/lp-t/nwtsty/19/23"));
    EXPECT_FALSE(JWLibraryLinks::chapterPageURL(sites, 29, 4)) << "Joel has three chapters";
    EXPECT_TRUE(JWLibraryLinks::chapterPageURL(sites, 39, 4)) << "Malachi has four";
    EXPECT_EQ(JWLibraryLinks::dailyTextURL(sites, QDate(2025, 3, 7)).query(),
        QStringLiteral("wtlocale=T&srcid=morvick&alias=daily-text&date=2025-03-07"));
    EXPECT_EQ(JWLibraryLinks::meetingsPageURL(sites, QDate(2025, 1, 2)).path(), QStringLiteral("/pt/wol/meetings/r5/lp-t/2025/1"));
    // Year and week follow ISO weeks. 29 December 2025 is the Monday of the week that holds 1
    // January 2026, so the path says 2026/1 and not 2025.
    EXPECT_EQ(JWLibraryLinks::meetingsPageURL(sites, QDate(2025, 12, 29)).path(), QStringLiteral("/pt/wol/meetings/r5/lp-t/2026/1"));
    EXPECT_EQ(JWLibraryLinks::dailyTextPageURL(sites, QDate(2025, 3, 7)).path(), QStringLiteral("/pt/wol/h/r5/lp-t/2025/3/7"));
    EXPECT_EQ(JWLibraryLinks::libraryHomeURL(sites).toString(), QStringLiteral("https://site.test/pt/biblioteca/"));
}

TEST(JWLibraryLinks, OnlySecureLinksOnTheTwoHostsAreAllowed)
{
    const JWLibrarySites sites{QUrl(QStringLiteral("https://site.test")), QUrl(QStringLiteral("https://library.test"))};
    EXPECT_TRUE(sites.allows(QUrl(QStringLiteral("https://site.test/finder"))));
    EXPECT_TRUE(sites.allows(QUrl(QStringLiteral("https://library.test/pt"))));
    // The refused addresses differ in one respect or another: a plain or foreign scheme, another
    // host, an allowed host used merely as the start of a longer one, a user name, or no host at
    // all.
    for (const char* refused : {"http://site.test/finder", "https://evil.test/", "https://site.test.evil.test/",
             "https://user@site.test/", "file:///etc/passwd", "https:///nohost", "javascript:alert(1)"})
        EXPECT_FALSE(sites.allows(QUrl(QString::fromLatin1(refused)))) << refused;
}

TEST(JWLibraryLinks, SitesComeFromSettingsAndLoopbackHttpOnlyUnderTheTestSwitch)
{
    SimPlatform platform;
    UserDefaults& defaults = platform.defaults().standard();
    EXPECT_EQ(JWLibrarySites::fromSettings(defaults), JWLibrarySites::standard());
    defaults.set(QString::fromLatin1(JWLibrarySites::websiteKey), PlistValue(QStringLiteral("https://mirror.test/some/path")));
    defaults.set(QString::fromLatin1(JWLibrarySites::libraryKey), PlistValue(QStringLiteral("http://127.0.0.1:8080")));
    JWLibrarySites sites = JWLibrarySites::fromSettings(defaults);
    // Only scheme and host are kept from the setting; its path is dropped, since the link
    // functions add their own.
    EXPECT_EQ(sites.website, QUrl(QStringLiteral("https://mirror.test")));
    // Each setting is judged by itself: the refused library falls back to the standard one while
    // the website keeps the mirror.
    EXPECT_EQ(sites.library, JWLibrarySites::standard().library) << "plain http is refused without the switch";
    EXPECT_FALSE(sites.allowsPlainHttp);

    // The switch is static and outlives this test, so it is turned off again at the end; left on,
    // it would change what later tests in the same process accept.
    JWLibrarySites::setLoopbackHttpAllowedForTests(true);
    EXPECT_EQ(JWLibrarySites::fromSettings(defaults).library, QUrl(QStringLiteral("http://127.0.0.1:8080")));
    defaults.set(QString::fromLatin1(JWLibrarySites::libraryKey), PlistValue(QStringLiteral("http://example.test")));
    EXPECT_EQ(JWLibrarySites::fromSettings(defaults).library, JWLibrarySites::standard().library)
        << "only a loopback host";
    JWLibrarySites::setLoopbackHttpAllowedForTests(false);
}

} // namespace morvick::jw_page_test
