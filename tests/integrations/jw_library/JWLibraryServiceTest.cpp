/*
 * Drives JWLibraryService, its Bible service, page reader, tile and card, first with held replies
 * and then over a loopback HTTP server. In the first group HeldReader keeps a request until the
 * test answers it, and a manual clock and scheduler decide the day and the retries. In the second
 * group the real reader fetches and parses served pages, so results have to be awaited. A load
 * passes from the service to a reader, its page is checked against the day or chapter asked for,
 * and the result goes to a cache and the visible state. The DesktopActivityGate can stop this
 * work, and the tests call setEnabled again after changing it.
 */
#include "integrations/jw_library/JWLibraryService.h"

#include "dock/model/DockStoreTestWorld.h"
#include "integrations/jw_library/ui/JWLibraryCard.h"
#include "integrations/jw_library/ui/JWLibraryTile.h"
#include "widgets/framework/ui/DockCardDateControls.h"

#include "foundation/Clock.h"
#include "platform/SimPlatform.h"
#include "platform/UserDefaults.h"
#include "platform/sim/SimDesktop.h"
#include "support/LocalHttpServer.h"
#include "support/TestSupport.h"
#include "system/session/DesktopActivityGate.h"

#include <QLocale>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace morvick::jw_service_test {

// A reader that keeps each fetch until the test answers it.
class HeldReader final : public JWLibraryPageReading {
public:
    struct Fetch {
        QUrl url;
        JWLibraryPageExtraction extraction;
        Completion completion;
    };
    // Replaces a pending request without counting it as cancelled. The cancels counter therefore
    // shows whether the service itself called cancel() before asking anew.
    void fetch(const QUrl& url, const JWLibraryPageExtraction& extraction, Completion completion) override
    {
        ++fetches;
        pending = Fetch{url, extraction, std::move(completion)};
    }
    // Counts only when something was pending and drops the completion without calling it, so a
    // cancelled request gets no answer at all.
    void cancel() override
    {
        if (pending)
            ++cancels;
        pending.reset();
    }
    // The completion is moved out and the slot cleared before it runs. It may start another fetch
    // from inside, and clearing afterwards would wipe that new request.
    void answer(Result<JWLibraryPageContent> result)
    {
        ASSERT_TRUE(pending);
        Completion completion = std::move(pending->completion);
        pending.reset();
        completion(std::move(result));
    }
    int fetches = 0;
    int cancels = 0;
    std::optional<Fetch> pending;
};

// The default scripture contains a dash, so a reading made from it has the reference "Ref 1:1".
// The day matters most to callers: a page for another day than requested is refused.
JWDailyPage dailyPage(const QString& day, const QString& scripture = QStringLiteral("Words — Ref 1:1"))
{
    return {day, QStringLiteral("Title"), scripture, QStringLiteral("Comment")};
}

// The raw reader pointers refer to objects owned by the service and stay valid until make()
// replaces it. Platform and gate are declared before the service, so they are destroyed after it,
// which its references to them require.
struct JWLibraryServiceTest : ::testing::Test {
    SimPlatform platform;
    DesktopActivityGate gate;
    HeldReader* reader = nullptr;
    HeldReader* todayReader = nullptr;
    HeldReader* bibleReader = nullptr;
    std::unique_ptr<JWLibraryService> service;
    const JWLibrarySites sites{QUrl(QStringLiteral("https://site.test")), QUrl(QStringLiteral("https://library.test"))};

    JWLibraryServiceTest()
    {
        // 2025-03-07 10:00 UTC.
        platform.manualClock().setUnixSeconds(QDateTime(QDate(2025, 3, 7), QTime(10, 0), Qt::UTC).toSecsSinceEpoch());
    }
    UserDefaults& defaults() { return platform.defaults().standard(); }
    // Builds a new service over the same settings, replacing any earlier one, so a test can see
    // what is restored at creation. The pointers are taken before ownership of the readers moves
    // into the service.
    JWLibraryService& make()
    {
        auto day = std::make_unique<HeldReader>();
        auto today = std::make_unique<HeldReader>();
        auto bible = std::make_unique<HeldReader>();
        reader = day.get();
        todayReader = today.get();
        bibleReader = bible.get();
        service = std::make_unique<JWLibraryService>(JWLibraryService::Dependencies{defaults(),
            platform.manualScheduler(), gate, platform.workspace(), sites, std::move(day), std::move(today),
            std::make_unique<JWLibraryBibleService>(std::move(bible), sites)});
        return *service;
    }
    // Needs a service, so make() has to come first.
    QDate today() const { return service->today(); }
    QString todayKey() const { return JWLibraryLinks::dayKey(today()); }
};

TEST_F(JWLibraryServiceTest, StoredPositionsAreClampedAndReadDaysRead)
{
    struct Case {
        std::optional<qint64> book, chapter, verse;
        int wantBook, wantChapter, wantVerse;
    };
    // The chapter limit depends on the book after clamping: 70, 30, 500 becomes book 66, which has
    // 22 chapters, and so 66, 22, 176. In the last case chapter 51 of book 1 becomes 50 while
    // verse 3 stays.
    for (const Case& c : QList<Case>{{std::nullopt, std::nullopt, std::nullopt, 1, 1, 1}, {70, 30, 500, 66, 22, 176},
             {0, -4, 0, 1, 1, 1}, {1, 51, 3, 1, 50, 3}}) {
        for (const auto& [key, value] : QList<std::pair<const char*, std::optional<qint64>>>{
                 {JWLibraryService::lastBookKey, c.book}, {JWLibraryService::lastChapterKey, c.chapter},
                 {JWLibraryService::lastVerseKey, c.verse}}) {
            // Absent values are removed explicitly, because the settings persist from one case to
            // the next.
            if (value)
                defaults().set(QString::fromLatin1(key), PlistValue(*value));
            else
                defaults().remove(QString::fromLatin1(key));
        }
        // The stored position is read at creation, so each case needs a fresh service.
        make();
        EXPECT_EQ(service->lastBibleBook(), c.wantBook);
        EXPECT_EQ(service->lastBibleChapter(), c.wantChapter);
        EXPECT_EQ(service->lastBibleVerse(), c.wantVerse);
    }
    // A value of the wrong type under this key counts as no read days instead of failing.
    defaults().set(QString::fromLatin1(JWLibraryService::readDaysKey), PlistValue(QStringLiteral("not a list")));
    EXPECT_TRUE(make().readDays().isEmpty());
    EXPECT_EQ(reader->fetches + todayReader->fetches, 0) << "creation fetches nothing";
}

TEST_F(JWLibraryServiceTest, EnablingRefreshesOnceAndRetriesAfterFiveMinutes)
{
    make();
    service->setEnabled(true);
    // The second call must not fetch again while the first request is still unanswered.
    service->setEnabled(true);
    EXPECT_EQ(todayReader->fetches, 1);
    ASSERT_TRUE(todayReader->pending);
    EXPECT_EQ(todayReader->pending->url.path(), QStringLiteral("/pt/wol/h/r5/lp-t/%1/%2/%3")
                                                     .arg(today().year()).arg(today().month()).arg(today().day()));
    // This request came from enabling the service and not from a user opening today, so its
    // failure leaves no message.
    todayReader->answer(fail(JWLibraryPageParser::badServerResponse()));
    EXPECT_FALSE(service->todayReading());
    EXPECT_FALSE(service->error()) << "nobody asked for today";

    platform.manualScheduler().advance(300);
    EXPECT_EQ(todayReader->fetches, 1) << "ticks within 300 s of the attempt make no request";
    // The attempt was made at 0 s. At 300 s it is still too recent, and by 360 s a later tick
    // repeats it.
    platform.manualScheduler().advance(60);
    EXPECT_EQ(todayReader->fetches, 2);
    todayReader->answer(JWDailyPage(dailyPage(todayKey())));
    ASSERT_TRUE(service->todayReading());
    EXPECT_EQ(service->todayReading()->reference(), QStringLiteral("Ref 1:1"));
    platform.manualScheduler().advance(600);
    EXPECT_EQ(todayReader->fetches, 2) << "a current text makes no request";

    service->refreshToday(true);
    // The first forced call fetches although today's text is already there; the second finds that
    // fetch under way and adds nothing.
    service->refreshToday(true);
    EXPECT_EQ(todayReader->fetches, 3) << "a forced refresh adds none while one is in flight";

    gate.setSuspended(true);
    // The suspended gate takes precedence: asking to enable leaves the service disabled.
    service->setEnabled(true);
    EXPECT_FALSE(service->isEnabled()) << "an inactive desktop drops the timer";
}

TEST_F(JWLibraryServiceTest, ChosenDaysLoadCacheAndDropSupersededResults)
{
    make();
    // Both days lie before the fixture's current day, so they go to the reader for chosen days and
    // not to the one for today.
    const QDate monday(2025, 3, 3), tuesday(2025, 3, 4);
    service->load(monday, false);
    EXPECT_TRUE(service->loading());
    service->load(monday, false);
    EXPECT_EQ(reader->fetches, 1) << "the day already loading";
    service->load(tuesday, false);
    EXPECT_EQ(reader->cancels, 1) << "the Monday fetch is superseded";
    reader->answer(JWDailyPage(dailyPage(QStringLiteral("2025-03-04"))));
    ASSERT_TRUE(service->reading());
    EXPECT_EQ(service->reading()->day, QStringLiteral("2025-03-04"));
    EXPECT_EQ(service->reading()->source.path(), QStringLiteral("/pt/wol/h/r5/lp-t/2025/3/4"));

    // Monday's first request was superseded without an answer, so nothing was cached for it and it
    // is fetched again.
    service->load(monday, false);
    reader->answer(fail(JWLibraryPageParser::cannotParseResponse()));
    EXPECT_FALSE(service->loading());
    // After the failure the card holds no reading, so Tuesday's text does not linger under
    // Monday's date.
    EXPECT_FALSE(service->reading());
    EXPECT_EQ(service->error(), JWLibraryService::failureMessage());

    const int before = reader->fetches;
    service->load(tuesday, false);
    EXPECT_EQ(reader->fetches, before) << "from the cache";
    EXPECT_EQ(service->reading()->day, QStringLiteral("2025-03-04"));
    // Showing a cached day also clears the message left by the failed one.
    EXPECT_FALSE(service->error());

    // Today goes through today's fetch; its answer fills the card too.
    service->load(today(), false);
    // One answer serves both places: todayReading() for the tile and reading() for the card, so
    // the day is not fetched twice.
    EXPECT_EQ(todayReader->fetches, 1);
    todayReader->answer(JWDailyPage(dailyPage(todayKey())));
    EXPECT_EQ(service->reading()->day, todayKey());
    EXPECT_EQ(service->todayReading(), service->reading());

    // Stopping mid-fetch leaves nothing loading and no message.
    service->load(QDate(2025, 1, 1), false);
    // Stopping is not a failure, so the abandoned request clears the loading state without setting
    // a message.
    service->stop();
    EXPECT_FALSE(service->loading());
    EXPECT_FALSE(service->reading());
    EXPECT_FALSE(service->error());
}

TEST_F(JWLibraryServiceTest, TheCacheKeepsTheLatestDays)
{
    make();
    // Sixteen days go in and the cache settles at 15, so by the end of the loop 1 January has been
    // dropped and 2 to 16 January remain.
    for (int day = 1; day <= 16; ++day) {
        service->load(QDate(2025, 1, day), false);
        reader->answer(JWDailyPage(dailyPage(JWLibraryLinks::dayKey(QDate(2025, 1, day)))));
    }
    EXPECT_EQ(service->cachedCount(), 15);
    const int fetches = reader->fetches;
    service->load(QDate(2025, 1, 1), false);
    EXPECT_EQ(reader->fetches, fetches + 1) << "the earliest day went first";
    reader->answer(JWDailyPage(dailyPage(QStringLiteral("2025-01-01"))));
    // Trimming drops the earliest date, but not the entry just stored. Here that entry is the
    // earliest, so the cache holds 16 for the moment instead of discarding what is on show.
    EXPECT_EQ(service->cachedCount(), 16) << "the day just stored stays even when it is the earliest";
}

TEST_F(JWLibraryServiceTest, ReadDaysToggleTrimAndSave)
{
    make();
    service->toggleRead(QDate(2025, 3, 7));
    EXPECT_TRUE(service->readDays().contains(QStringLiteral("2025-03-07")));
    // Each toggle is written to the settings at once, without a separate save.
    EXPECT_EQ(defaults().stringListValue(QString::fromLatin1(JWLibraryService::readDaysKey)),
        QStringList{QStringLiteral("2025-03-07")});
    service->toggleRead(QDate(2025, 3, 7));
    EXPECT_TRUE(service->readDays().isEmpty());
    EXPECT_EQ(defaults().stringListValue(QString::fromLatin1(JWLibraryService::readDaysKey)), QStringList{});

    // 2024 is a leap year, so 366 days fill the limit exactly, from 1 January to 31 December.
    for (int offset = 0; offset < 366; ++offset)
        service->toggleRead(QDate(2024, 1, 1).addDays(offset));
    // This day is the 367th and the earliest, so the trim removes the very day just added.
    service->toggleRead(QDate(2023, 6, 1));
    EXPECT_FALSE(service->readDays().contains(QStringLiteral("2023-06-01"))) << "inserted and trimmed away";
    // A later day pushes out the earliest one instead, which is 1 January 2024.
    service->toggleRead(QDate(2026, 1, 1));
    EXPECT_EQ(service->readDays().size(), 366);
    EXPECT_FALSE(service->readDays().contains(QStringLiteral("2024-01-01")));
}

TEST_F(JWLibraryServiceTest, BiblePositionIsSavedOnlyWhenValidAndLinksOpenOnlyOnTheHosts)
{
    make();
    service->saveBiblePosition(43, 3, 16);
    EXPECT_EQ(service->lastBibleBook(), 43);
    EXPECT_EQ(defaults().integerValue(QString::fromLatin1(JWLibraryService::lastVerseKey)), 16);
    // Unlike stored positions, which are clamped when read, an invalid new position is refused as
    // a whole. Each tuple has one bad value, and book, chapter and verse all keep their old
    // values.
    for (const auto& [book, chapter, verse] : QList<std::tuple<int, int, int>>{{43, 3, 177}, {43, 0, 1}, {67, 1, 1}})
        service->saveBiblePosition(book, chapter, verse);
    EXPECT_EQ(service->lastBibleBook(), 43);
    EXPECT_EQ(service->lastBibleChapter(), 3);
    EXPECT_EQ(service->lastBibleVerse(), 16);

    SimDesktop& desktop = platform.desktop();
    SimInstalledApplication browser;
    // Registers a handler for https, so the simulated desktop has an application to open the links
    // with.
    browser.bundleIdentifier = QStringLiteral("org.example.browser");
    browser.name = QStringLiteral("Browser");
    browser.urlSchemes = {QStringLiteral("https")};
    desktop.addApplication(browser);
    service->open(QUrl(QStringLiteral("http://site.test/finder")), QString(), true);
    service->open(QUrl(QStringLiteral("https://elsewhere.test/finder")), QString(), true);
    service->open(QUrl(QStringLiteral("https://site.test/finder?x=1")), QString(), true);
    // The JW Library application is not installed: the default handler opens it.
    service->open(QUrl(QStringLiteral("https://library.test/pt")), QStringLiteral("/nowhere/JW Library.app"), false);
    // The workspace answers on the scheduler; the fallback opens from that answer.
    platform.manualScheduler().runDue();
    platform.manualScheduler().runDue();
    // Of four requests two get through: plain http and the unknown host are dropped, while the
    // website link and the library link open.
    ASSERT_EQ(desktop.openedURLs().size(), 2);
    EXPECT_EQ(desktop.openedURLs().first().urls, QList<QUrl>{QUrl(QStringLiteral("https://site.test/finder?x=1"))});
    EXPECT_EQ(desktop.openedURLs().last().bundleIdentifier, QStringLiteral("org.example.browser"));
}

TEST_F(JWLibraryServiceTest, BibleChaptersLoadCacheAndTrimByKeyOrder)
{
    make();
    JWLibraryBibleService& bible = service->bible();
    // Book 0 does not exist and book 29 has three chapters, so both are turned away before a
    // request is made.
    bible.load(0, 1, false);
    bible.load(29, 4, false);
    EXPECT_EQ(bibleReader->fetches, 0) << "no such chapter";

    // The page carries the numbers it is given and not those requested, which lets a test answer
    // with the wrong chapter.
    const auto chapterPage = [](qint64 book, qint64 chapter) {
        return JWLibraryPageContent(JWChapterPage{book, chapter, {{1, QStringLiteral("In the beginning")}}});
    };
    bible.load(1, 1, false);
    bible.load(1, 1, false);
    EXPECT_EQ(bibleReader->fetches, 1);
    // Replaces the pending request for 1:1, so that chapter is never answered and never cached.
    bible.load(1, 2, false);
    bibleReader->answer(chapterPage(1, 2));
    ASSERT_TRUE(bible.chapter());
    EXPECT_EQ(bible.chapter()->chapter, 2);

    bible.load(1, 3, false);
    // Chapter 4 arrives where chapter 3 was asked for. It is treated as a failure and leaves no
    // chapter on show.
    bibleReader->answer(chapterPage(1, 4)) ;
    EXPECT_FALSE(bible.chapter());
    EXPECT_EQ(bible.error(), JWLibraryBibleService::failureMessage());

    // With 1:2 already stored, eight more make nine for a cache of eight. Keys are compared as
    // text, where "1:10" sorts before "1:2", so 1:10 is dropped although 1:2 is older and has the
    // lower number.
    for (int chapter = 10; chapter < 18; ++chapter) {
        bible.load(1, chapter, false);
        bibleReader->answer(chapterPage(1, chapter));
    }
    EXPECT_EQ(bible.cachedCount(), 8) << "1:10 went first in string order";
    const int fetches = bibleReader->fetches;
    bible.load(1, 2, false);
    EXPECT_EQ(bibleReader->fetches, fetches) << "1:2 is still cached";
    bible.load(1, 10, false);
    EXPECT_EQ(bibleReader->fetches, fetches + 1);
}

// The real reader against pages served on loopback.
struct JWLibraryPageReaderTest : ::testing::Test {
    // The order of members matters: the sites need the server's port, and the reader is built from
    // the gate and the sites. The final true in the sites permits plain http, which the loopback
    // server uses.
    test::LocalHttpServer server;
    DesktopActivityGate gate;
    JWLibrarySites sites{QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.port())),
        QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.port())), true};
    JWLibraryPageReader reader{gate, sites};

    // Turns the reader's callback into a value by waiting up to 20 seconds. An empty optional
    // means that no answer came, which differs from an answer holding an error; callers check both
    // levels.
    std::optional<Result<JWLibraryPageContent>> fetch(const QString& path, JWLibraryPageExtraction extraction)
    {
        std::optional<Result<JWLibraryPageContent>> answer;
        reader.fetch(server.url(path), extraction, [&answer](Result<JWLibraryPageContent> result) { answer = std::move(result); });
        test::waitUntil([&] { return answer.has_value(); }, 20000);
        return answer;
    }
};

// The body is UTF-8 written as bytes: C3 A9 is "é" and E2 80 94 is the dash at which the scripture
// is split from its reference.
const QByteArray servedDaily = "<div id=dailyText><div class=tabContent data-date=2025-03-07>"
                               "<h2>Dia</h2><p class=themeScrp>Palavras \xc3\xa9 \xe2\x80\x94 Ref</p></div></div>";

TEST_F(JWLibraryPageReaderTest, PagesAreFetchedCheckedAndParsed)
{
    const JWLibraryPageExtraction daily{JWLibraryPageExtraction::Daily{QStringLiteral("2025-03-07")}};
    server.route(QStringLiteral("/ok"), {200, {{"Content-Type", "text/html"}}, servedDaily});
    auto answer = fetch(QStringLiteral("/ok"), daily);
    ASSERT_TRUE(answer && *answer);
    EXPECT_EQ(std::get<JWDailyPage>(**answer).title, QStringLiteral("Dia"));
    // Requests must carry no cookie header; the search is made in lower case because header names
    // ignore case.
    EXPECT_TRUE(server.requests().last().toLower().indexOf("cookie") < 0);

    // The body is a valid page, so the refusal can come only from the status.
    server.route(QStringLiteral("/missing"), {404, {}, servedDaily});
    answer = fetch(QStringLiteral("/missing"), daily);
    ASSERT_TRUE(answer && !*answer);
    EXPECT_EQ(answer->error().code, JWLibraryPageParser::badServerResponse().code);

    server.route(QStringLiteral("/empty"), {204, {}, {}});
    answer = fetch(QStringLiteral("/empty"), daily);
    ASSERT_TRUE(answer && !*answer);
    // Status 204 counts as success, so an empty page is reported as unparsable and not as a bad
    // server response.
    EXPECT_EQ(answer->error().code, JWLibraryPageParser::cannotParseResponse().code);

    // Over the cap, whether declared or streamed, the page is refused.
    server.route(QStringLiteral("/huge"), {200, {}, QByteArray(JWLibraryPageReader::byteLimit + 10, 'a'), true});
    answer = fetch(QStringLiteral("/huge"), daily);
    ASSERT_TRUE(answer && !*answer);
    EXPECT_EQ(answer->error().code, JWLibraryPageParser::badServerResponse().code);

    // A redirect off the configured hosts is not followed.
    server.redirect(QStringLiteral("/away"), QStringLiteral("http://localhost:%1/ok").arg(server.port()));
    answer = fetch(QStringLiteral("/away"), daily);
    ASSERT_TRUE(answer && !*answer);
    EXPECT_EQ(server.hits(QStringLiteral("/ok")), 1);

    // A chapter reached by a redirect to another chapter is refused.
    server.redirect(QStringLiteral("/pt/wol/b/r5/lp-t/nwtsty/1/1"), server.url(QStringLiteral("/pt/wol/b/r5/lp-t/nwtsty/1/2")).toString());
    // This redirect stays on an allowed host and may be followed. It is the final address that
    // names chapter 2 and makes the answer unusable for chapter 1.
    server.route(QStringLiteral("/pt/wol/b/r5/lp-t/nwtsty/1/2"), {200, {}, "<div id=content><span id=v1-2-1-1>x</span></div>"});
    answer = fetch(QStringLiteral("/pt/wol/b/r5/lp-t/nwtsty/1/1"), {JWLibraryPageExtraction::Chapter{1, 1}});
    ASSERT_TRUE(answer && !*answer);
    EXPECT_EQ(answer->error().code, JWLibraryPageParser::cannotParseResponse().code);
}

TEST_F(JWLibraryPageReaderTest, SupersededAndInactiveFetches)
{
    server.route(QStringLiteral("/ok"), {200, {}, servedDaily});
    const JWLibraryPageExtraction daily{JWLibraryPageExtraction::Daily{QStringLiteral("2025-03-07")}};
    int first = 0;
    reader.fetch(server.url(QStringLiteral("/ok")), daily, [&first](auto) { ++first; });
    // Starting a second fetch on the same reader replaces the first, whose completion must stay
    // silent.
    auto answer = fetch(QStringLiteral("/ok"), daily);
    ASSERT_TRUE(answer && *answer);
    // Gives a late delivery of the first answer a chance to happen before the counter is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(first, 0) << "the superseded completion never runs";

    reader.fetch(server.url(QStringLiteral("/ok")), daily, [&first](auto) { ++first; });
    reader.cancel();
    // The condition never holds, so this simply waits 200 ms, time enough for an unwanted answer
    // to show up.
    test::waitUntil([] { return false; }, 200);
    EXPECT_EQ(first, 0);

    gate.setSuspended(true);
    std::optional<Result<JWLibraryPageContent>> now;
    reader.fetch(server.url(QStringLiteral("/ok")), daily, [&now](Result<JWLibraryPageContent> r) { now = std::move(r); });
    ASSERT_TRUE(now) << "answered before fetch returns";
    // With the desktop inactive the reader completes at once with a cancellation, so callers must
    // be ready for a completion that runs inside fetch().
    EXPECT_TRUE(now->error().isCancellation());
}

TEST_F(JWLibraryPageReaderTest, TheTileTextArrivesFromTheServer)
{
    SimPlatform platform;
    // No zone is given, so this is noon in the machine's own zone, well away from either midnight.
    // The route below is valid for this one date.
    platform.manualClock().setUnixSeconds(QDateTime(QDate(2025, 3, 7), QTime(12, 0)).toSecsSinceEpoch());
    server.route(QStringLiteral("/pt/wol/h/r5/lp-t/2025/3/7"), {200, {{"Content-Type", "text/html; charset=utf-8"}}, servedDaily});
    // No readers are passed in, so the service makes its own, and these fetch from the loopback
    // server.
    JWLibraryService service(JWLibraryService::Dependencies{
        platform.defaults().standard(), platform.manualScheduler(), gate, platform.workspace(), sites});
    service.setEnabled(true);
    ASSERT_TRUE(test::waitUntil([&] { return service.todayReading().has_value(); }, 20000));
    EXPECT_EQ(service.todayReading()->passage(), QStringLiteral("Palavras é"));
    EXPECT_EQ(service.todayReading()->reference(), QStringLiteral("Ref"));
}

// The store's service, tile and card over pages served on loopback.
TEST_F(JWLibraryPageReaderTest, TheTileShowsTheDayAndTheCardReadsAChapter)
{
    test::DockStoreTestWorld world;
    // The switch and both settings are in place before the store is made, so that its service can
    // take up the loopback addresses. Without the switch plain http would be refused and the
    // standard sites used.
    JWLibrarySites::setLoopbackHttpAllowedForTests(true);
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
    world.platform.defaults().standard().set(QString::fromLatin1(JWLibrarySites::websiteKey), PlistValue(base));
    world.platform.defaults().standard().set(QString::fromLatin1(JWLibrarySites::libraryKey), PlistValue(base + QStringLiteral("/ignored/path")));
    const QUrl app = world.install(QStringLiteral("org.jw.jwlibrary"), QStringLiteral("JW Library"));
    world.pin({app});
    DockStore& store = world.makeStore();
    const QDate today = store.jwLibrary().today();
    const QString todayPath
        = QStringLiteral("/pt/wol/h/r5/lp-t/%1/%2/%3").arg(today.year()).arg(today.month()).arg(today.day());
    // The served date is replaced by the store's current day, because the parser takes only the
    // tab of the day it was asked for.
    server.route(todayPath, {200, {}, QByteArray(servedDaily).replace("2025-03-07", JWLibraryLinks::dayKey(today).toUtf8())});
    server.route(QStringLiteral("/pt/wol/b/r5/lp-t/nwtsty/43/3"),
        {200, {}, "<div id=content><span id=v43-3-16-1><a>16</a> Deus amou</span><span id=v43-3-17-1>tanto</span></div>"});

    EXPECT_EQ(JWLibraryTile::content(store.jwLibrary(), today).passage, QString()) << "loading at first";
    store.jwLibrary().setEnabled(true);
    ASSERT_TRUE(test::waitUntil([&] { return store.jwLibrary().todayReading().has_value(); }, 20000));
    JWLibraryTile::Content content = JWLibraryTile::content(store.jwLibrary(), today);
    EXPECT_EQ(content.passage, QStringLiteral("Palavras é"));
    EXPECT_EQ(content.reference, QStringLiteral("Ref"));
    EXPECT_FALSE(content.read);

    // Saved before the card is created, so that its Bible section opens at verse 16, the first
    // verse served.
    store.jwLibrary().saveBiblePosition(43, 3, 16);
    const DockApplication application = world.application(world.ids().constFirst());
    JWLibraryCard card(application, store, nullptr);
    card.show();
    EXPECT_EQ(card.dayPanel(), JWLibraryCard::DayPanel::content);

    // The month picker unfolds and folds back; with animations off, at once.
    auto* chip = card.findChild<DockCardDateChip*>();
    auto* picker = card.findChild<DockCardMonthPicker*>();
    ASSERT_TRUE(chip && picker);
    // The preference is changed on the same open card, so both ways of folding run on one picker.
    for (const bool animated : {true, false}) {
        DockPreferences preferences = store.preferences();
        preferences.animationsEnabled = animated;
        store.setPreferences(preferences);
        chip->click();
        EXPECT_TRUE(picker->isVisible());
        // A graphics effect on the picker marks a running animation; without animation there must
        // be none, even right after the click.
        EXPECT_EQ(picker->graphicsEffect() != nullptr, animated);
        ASSERT_TRUE(test::waitUntil([&] { return !picker->graphicsEffect(); }, 20000));
        // The animation limits the height while it runs. If the limit stayed behind, the open
        // picker would remain clipped.
        EXPECT_EQ(picker->maximumHeight(), QWIDGETSIZE_MAX);
        chip->click();
        // With animation the picker is still visible straight after the closing click and hides at
        // the end; without it the picker is hidden at once.
        EXPECT_EQ(picker->isVisible(), animated) << "it folds away before it goes";
        ASSERT_TRUE(test::waitUntil([&] { return picker->isHidden(); }, 20000));
    }
    EXPECT_TRUE(card.scriptureText().startsWith(QStringLiteral("Palavras")));
    card.press(QStringLiteral("readMark"));
    // The tile reads the mark from the same service as the card, so pressing the button in one
    // shows in the other.
    EXPECT_TRUE(JWLibraryTile::content(store.jwLibrary(), today).read);
    EXPECT_EQ(JWLibraryTile(JWLibraryTile::content(store.jwLibrary(), today)).accessibilityValue(),
        QStringLiteral("Palavras é, Ref, Read"));

    card.setSection(JWLibraryCard::bible);
    ASSERT_TRUE(test::waitUntil([&] { return card.verseText() == QStringLiteral("Deus amou"); }, 20000));
    card.stepVerse(1);
    EXPECT_EQ(card.verseText(), QStringLiteral("tanto"));
    // Stepping to another verse also saves it, so the position is 17 without an explicit save.
    EXPECT_EQ(store.jwLibrary().lastBibleVerse(), 17);

    int hooks = 0;
    store.willActivateExternalItem = [&hooks] { ++hooks; };
    card.press(QStringLiteral("readVerseInApp"));
    // Opening a link is carried out on the scheduler, so nothing is recorded until the due work
    // has run.
    world.scheduler.runDue();
    ASSERT_FALSE(world.desktop.openedURLs().isEmpty());
    EXPECT_EQ(hooks, 1);
    EXPECT_EQ(world.desktop.openedURLs().last().bundleIdentifier, QStringLiteral("org.jw.jwlibrary"));
    // The key combines book 43, chapter 003 and verse 017, the verse reached by stepping.
    EXPECT_EQ(world.desktop.openedURLs().last().urls.first().query(),
        QStringLiteral("wtlocale=T&srcid=morvick&bible=43003017&pub=nwtsty"));

    // A day whose page is missing shows the unavailable panel with the message.
    card.setSection(JWLibraryCard::dailyText);
    // The server has no route for yesterday's page, so the fetch fails and the card has to say so.
    card.setDate(today.addDays(-1));
    ASSERT_TRUE(test::waitUntil([&] { return card.dayPanel() == JWLibraryCard::DayPanel::unavailable; }, 20000));
    EXPECT_EQ(card.messageText(), JWLibraryService::failureMessage());
    // Put back because the switch is static and would otherwise affect tests that run after this
    // one.
    JWLibrarySites::setLoopbackHttpAllowedForTests(false);
}

} // namespace morvick::jw_service_test

namespace morvick::jw_service_test {

TEST_F(JWLibraryServiceTest, TheAudioMonitorFollowsEnablingAndStopping)
{
    make();
    service->setEnabled(true);
    EXPECT_TRUE(service->audio().retained());
    EXPECT_TRUE(service->audio().watching());
    gate.setSuspended(true);
    // The gate is changed first and setEnabled called afterwards; it is this call that makes the
    // monitor follow the new state.
    service->setEnabled(true);
    EXPECT_FALSE(service->audio().watching()) << "an inactive desktop lets it go";
    gate.setSuspended(false);
    service->setEnabled(true);
    EXPECT_TRUE(service->audio().watching());
    // Stopping gives up both states, whereas the check for the inactive desktop above concerns
    // only the watching.
    service->stop();
    EXPECT_FALSE(service->audio().retained());
    EXPECT_FALSE(service->audio().watching());
}

// Without a reading the tile shows the day and month as the user's locale orders them.
TEST(JWLibraryTileDate, DayAndMonthFollowTheLocaleOrder)
{
    const QDate day(2026, 3, 7);
    // The locales are named explicitly, so the result does not depend on the machine's settings.
    // They cover month first, day first, and a month name with a letter outside ASCII, for which
    // the expected text is read as UTF-8.
    const struct {
        const char* locale;
        const char* shown;
    } cases[] = {{"en_US", "Mar 7"}, {"en_GB", "7 Mar"}, {"de_DE", "7 März"}};
    for (const auto& c : cases)
        EXPECT_EQ(JWLibraryTile::dayAndMonth(day, QLocale(QString::fromLatin1(c.locale))), QString::fromUtf8(c.shown))
            << c.locale;
}

} // namespace morvick::jw_service_test
