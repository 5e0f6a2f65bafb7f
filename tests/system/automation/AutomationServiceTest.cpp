/*
 * Checks how scripts are compiled, cached, sent and answered, with replies supplied by the
 * simulated script world. Each test installs an application, sets a responder or a failure for it,
 * calls the service, and then compares both the parsed result and the exact source text that was
 * sent. Compile, execution and prompt counters prove the negative cases, where a suspended gate, a
 * withdrawn request or an application that is not installed must leave no trace. One test runs the
 * service on a worker thread, and the last one checks the text escaping on its own.
 */
#include "system/workspace/AutomationService.h"

#include "AutomationFixture.h"
#include "support/TestSupport.h"
#include "system/workspace/AppleScriptLiteral.h"
#include "system/workspace/AutomationPermission.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>

using namespace morvick;
using D = ScriptDescriptor;

namespace {

// The host, the consent object and the gate belong to the base class, so they exist before this
// member is built from them.
class AutomationServiceTest : public test::AutomationFixture {
protected:
    AutomationService automation {host, consent, gate};
};

// The number makes the source text differ. Equal numbers therefore hit the same cache entry, and a
// new number forces a compile.
QString script(int n) { return QStringLiteral("tell application id \"com.example.app\" to get %1").arg(n); }

} // namespace

TEST_F(AutomationServiceTest, CacheEmptiesWholesaleAtTheTwentyFifthScript)
{
    install(QStringLiteral("com.example.app"), QStringLiteral("Example"));
    scripts.respond(QStringLiteral("com.example.app"), [](const QString&) -> Result<D> { return D::integer(1); });

    // Fills the cache with 24 different texts, which it still holds in full.
    for (int i = 1; i <= 24; ++i)
        ASSERT_TRUE(automation.run(script(i)));
    EXPECT_EQ(automation.cachedScriptCount(), 24);
    ASSERT_TRUE(automation.run(script(3))); // cached: no new compile
    EXPECT_EQ(scripts.compileCount(), 24);

    // The 25th text does not push out a single old entry: all 24 go and only the new one stays, so
    // the count drops to 1. Running it again is a cache hit, which leaves the compile count at 24
    // + 1 = 25.
    ASSERT_TRUE(automation.run(script(25)));
    EXPECT_EQ(automation.cachedScriptCount(), 1);
    ASSERT_TRUE(automation.run(script(25)));
    EXPECT_EQ(scripts.compileCount(), 25);

    // Another runner keeps its own cache.
    AutomationService other(host, consent, gate);
    // The text is already cached by the first service, yet it compiles again here and brings the
    // total to 26.
    ASSERT_TRUE(other.run(script(25)));
    EXPECT_EQ(scripts.compileCount(), 26);
}

TEST_F(AutomationServiceTest, ErrorsBecomeAutomationRecordsAndSyntaxErrorsAreNeverCached)
{
    install(QStringLiteral("com.example.app"), QStringLiteral("Example"));
    // The tell block is never closed, so this fails in the compile step and nothing is executed.
    const QString broken = QStringLiteral("tell application id \"com.example.app\"\nget 1");
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto result = automation.run(broken);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().domain, QStringLiteral("Morvick.Automation"));
        EXPECT_EQ(result.error().code, ScriptHost::expectedButFound);
        EXPECT_FALSE(result.error().message.isEmpty());
    }
    // Both attempts compiled, because a failed compile leaves nothing behind to reuse.
    EXPECT_EQ(scripts.compileCount(), 2);
    EXPECT_EQ(automation.cachedScriptCount(), 0);

    struct Case {
        std::optional<int> number;
        std::optional<QString> message;
        int code;
        QString text;
    };
    // Number and message fall back separately: a failure without a number gets code -1 and keeps
    // its message, while one without a message keeps its number and gets the text "Automation
    // failed".
    const Case cases[] = {
        {-1728, QStringLiteral("Can't get track."), -1728, QStringLiteral("Can't get track.")},
        {std::nullopt, QStringLiteral("odd"), -1, QStringLiteral("odd")},
        {-10000, std::nullopt, -10000, QStringLiteral("Automation failed")},
    };
    // The loop increments first and so sends scripts 101 to 103. Three different texts are needed
    // for the cache count of 3 after the loop.
    int n = 100;
    for (const auto& c : cases) {
        scripts.fail(QStringLiteral("com.example.app"), c.number, c.message);
        const auto result = automation.run(script(++n));
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), (Error {QStringLiteral("Morvick.Automation"), c.code, c.text}));
    }
    // A script that compiled and then failed stays cached.
    EXPECT_EQ(automation.cachedScriptCount(), 3);
}

TEST_F(AutomationServiceTest, InactiveDesktopRefusesEverythingWithoutTouchingTheCache)
{
    install(QStringLiteral("com.example.app"), QStringLiteral("Example"));
    // The gate closes before the first run, so a compile count of 0 shows that the refusal comes
    // ahead of the compile step and not just ahead of sending.
    gate.setSuspended(true);
    const auto result = automation.run(script(1));
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().isCancellation());
    EXPECT_EQ(scripts.compileCount(), 0);
    EXPECT_EQ(automation.cachedScriptCount(), 0);

    // Consent queries are not even made, so no prompt can appear.
    scripts.setDefaultConsent(SimScriptWorld::Consent::notDetermined);
    install(QStringLiteral("com.apple.dt.Xcode"), QStringLiteral("Xcode"));
    install(QStringLiteral("com.apple.finder"), QStringLiteral("Finder"));
    EXPECT_FALSE(automation.xcodeWorkspaces(true, std::nullopt));
    EXPECT_FALSE(automation.finderTrashHasItems());
    AutomationPermission permission(consent, gate);
    // The closed gate is reported as -128, AppleScript's code for a cancelled operation, so
    // callers can tell it from a refusal by the user, which is -1743.
    EXPECT_EQ(permission.statusNow(QStringLiteral("com.apple.dt.Xcode"), true), -128);
    EXPECT_TRUE(scripts.prompts().isEmpty());
}

TEST_F(AutomationServiceTest, AWithdrawnRequestSendsNothing)
{
    install(QStringLiteral("com.example.app"), QStringLiteral("Example"));
    scripts.respond(
        QStringLiteral("com.example.app"), [](const QString&) -> Result<D> { return D::integer(1); });
    install(QStringLiteral("com.apple.finder"), QStringLiteral("Finder"));
    install(QStringLiteral("com.apple.dt.Xcode"), QStringLiteral("Xcode"));
    scripts.setDefaultConsent(SimScriptWorld::Consent::notDetermined);

    // The request is cancelled before it is handed over, so no step of run() may start, not even
    // the compile.
    AutomationCancellation withdrawn;
    withdrawn.cancel();
    const auto result = automation.run(script(1), withdrawn);
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().isCancellation());
    // Nor do the operations that ask for consent first: no prompt for nobody.
    QObject context;
    std::optional<bool> answered;
    // No worker threads are set up in this test, so the work and its answer both finish inside
    // this call and the result can be checked straight after it.
    automation.perform<bool>(
        &context, withdrawn,
        [](AutomationService& runner) {
            // The Xcode query is reached when the Finder one returns nothing, so the closure
            // yields true if either of them gets an answer.
            return runner.finderTrashHasItems().has_value()
                || runner.xcodeWorkspaces(true, std::nullopt).has_value();
        },
        [&](bool any) { answered = any; });
    // The withdrawn caller still gets its answer. It is false and not an empty optional, so nobody
    // is left waiting for a reply.
    EXPECT_EQ(answered, std::optional<bool>(false));
    EXPECT_EQ(scripts.compileCount(), 0);
    EXPECT_EQ(scripts.executionCount(), 0);
    EXPECT_TRUE(scripts.prompts().isEmpty());

    // The same runner serves a live request as before.
    EXPECT_TRUE(automation.run(script(1), AutomationCancellation()));
    // The second run finds the compiled script in the cache but still executes it: caching saves
    // the compile, not the event, hence two executions.
    EXPECT_TRUE(automation.run(script(1)));
    EXPECT_EQ(scripts.executionCount(), 2);
}

TEST_F(AutomationServiceTest, ARequestSupersededWhileItWaitsItsTurnNeverSendsItsEvent)
{
    test::ThreadedWorkers threads;
    // This test uses its own service, made once the worker threads are in place, and not the
    // fixture's member, which was built earlier.
    AutomationService threaded(host, consent, gate);
    install(QStringLiteral("com.example.app"), QStringLiteral("Example"));
    test::Latch busy;
    test::Latch release;
    // Written by the responder on the worker thread and read by the test thread at the end, so it
    // has to be atomic.
    std::atomic<QThread*> ranOn { nullptr };
    // Script 1 reports that it has started and then blocks until it is released, which keeps the
    // runner occupied. Any other script would answer at once, so the second request can only be
    // held up by the first.
    scripts.respond(QStringLiteral("com.example.app"), [&](const QString& source) -> Result<D> {
        ranOn = QThread::currentThread();
        if (source == script(1)) {
            busy.open();
            release.wait();
        }
        return D::integer(1);
    });

    QObject context;
    std::optional<Result<D>> first;
    std::optional<Result<D>> second;
    // The token is taken by value, yet the later cancel() on the caller's object still reaches the
    // queued request, so copies of a token must keep sharing one state.
    const auto send = [&](std::optional<Result<D>>& answer, int n, AutomationCancellation cancellation) {
        threaded.perform<Result<D>>(
            &context, std::move(cancellation),
            [n](AutomationService& runner) { return runner.run(script(n)); },
            [&answer](Result<D> result) { answer = std::move(result); });
    };
    send(first, 1, AutomationCancellation());
    // Wait until script 1 is really executing. Otherwise the second request might not be queued
    // behind a running one when it is cancelled.
    ASSERT_TRUE(busy.wait());
    AutomationCancellation older;
    send(second, 2, older);
    older.cancel(); // a newer request took its place before its turn came
    release.open();

    // Both answers must arrive, the cancelled one included. A request that was dropped silently
    // would make this wait fail.
    ASSERT_TRUE(test::waitUntil([&]() { return first && second; }));
    EXPECT_TRUE(first->has_value());
    ASSERT_FALSE(second->has_value());
    EXPECT_TRUE(second->error().isCancellation());
    // One execution, with script 1 as the last source, shows that the second request was stopped
    // before its event and that its result was not merely thrown away afterwards.
    EXPECT_EQ(scripts.executionCount(), 1);
    EXPECT_EQ(scripts.lastSource(), script(1));
    // Had the work run on the test thread, the second request would never have waited for its turn
    // and the test would prove nothing.
    EXPECT_NE(ranOn.load(), QThread::currentThread());
}

TEST_F(AutomationServiceTest, ScriptOperationsSendExactTextsAndParseTheirAnswers)
{
    const QString music = QStringLiteral("com.apple.Music");
    install(music, QStringLiteral("Music"));
    Result<D> answer = D::missingValue();
    // The responder holds a reference to the local variable, so assigning a new value changes the
    // next reply without registering again. The variable must outlive the calls.
    scripts.respond(music, [&answer](const QString&) { return answer; });

    // Player commands.
    ASSERT_TRUE(automation.sendPlayerCommand(music, AutomationService::Command::next));
    EXPECT_EQ(scripts.lastSource(), QStringLiteral("tell application id \"com.apple.Music\" to next track"));
    // The second player was never installed. The command still counts as a success, but no script
    // is sent, so the execution count must not move.
    const int sent = scripts.executionCount();
    ASSERT_TRUE(automation.sendPlayerCommand(QStringLiteral("com.example.player"), AutomationService::Command::playPause));
    EXPECT_EQ(scripts.executionCount(), sent);

    struct Case {
        const char* name;
        Result<D> answer;
        std::optional<MediaPlaybackSnapshot> expected; // none: the error passes through
    };
    MediaPlaybackSnapshot full;
    full.trackID = QStringLiteral("id1");
    full.title = QStringLiteral("Title");
    full.artist = QStringLiteral("Artist");
    full.isPlaying = true;
    full.album = QStringLiteral("Album");
    full.duration = 300;
    full.position = 12.5;
    full.volume = 0.45;
    full.shuffle = true;
    full.repeating = false;
    MediaPlaybackSnapshot noVolume = full;
    noVolume.volume.reset();
    noVolume.shuffle.reset();
    noVolume.favorite.reset();
    // The reply is read by position, so the order of these twelve items matters. Volume travels as
    // a whole percentage: 45 becomes 0.45 in the snapshot, while -1 means unknown and leaves the
    // field unset.
    const auto fullList = [](D volume, D shuffle) {
        return D::list({D::text(QStringLiteral("id1")), D::text(QStringLiteral("Title")), D::text(QStringLiteral("Artist")),
                        D::text({}), D::boolean(true), D::text(QStringLiteral("Album")), D::integer(300), D::real(12.5),
                        volume, shuffle, D::boolean(false), D::missingValue()});
    };
    // The short row has the same shape as the reply the script gives when the player is not
    // running, and it reads as an empty snapshot. Error -1728, no current track, is an ordinary
    // state and gives the same result, but -1743 must reach the caller because only the user can
    // lift a refusal.
    const Case cases[] = {
        {"good", fullList(D::integer(45), D::boolean(true)), full},
        {"unknown volume and shuffle", fullList(D::integer(-1), D::missingValue()), noVolume},
        {"short", D::list({D::text({}), D::text({}), D::text({}), D::text({}), D::boolean(false)}), MediaPlaybackSnapshot {}},
        {"empty", D::list({}), MediaPlaybackSnapshot {}},
        {"no track (-1728)", std::unexpected(ScriptHost::scriptError(-1728, QStringLiteral("Can't get current track."))),
         MediaPlaybackSnapshot {}},
        {"refused (-1743)", std::unexpected(ScriptHost::scriptError(-1743, QStringLiteral("Not authorized."))), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answer = c.answer;
        const auto snapshot = automation.readPlayer(music);
        // The running check has to come first, since a tell block would launch a player that is
        // not open just to read its state.
        EXPECT_TRUE(scripts.lastSource().startsWith(
            QStringLiteral("if application id \"com.apple.Music\" is not running then return {\"\", \"\", \"\", \"\", false}\n"
                           "tell application id \"com.apple.Music\"\nset stateName to player state as string\n")));
        if (c.expected) {
            ASSERT_TRUE(snapshot);
            EXPECT_EQ(*snapshot, *c.expected);
        } else {
            ASSERT_FALSE(snapshot);
            EXPECT_EQ(snapshot.error().code, -1743);
        }
    }
}

TEST_F(AutomationServiceTest, TabListAndPageMediaParseRowsAndCheckNumbers)
{
    const QString chrome = QStringLiteral("com.google.Chrome");
    install(chrome, QStringLiteral("Google Chrome"));
    Result<D> answer = D::list({});
    scripts.respond(chrome, [&answer](const QString&) { return answer; });

    // The columns are title, address, window id, index in the window and the browser's own tab id.
    const auto row = [](D title, const char* url, D window, D index, D native) {
        return D::list({title, D::text(QString::fromLatin1(url)), window, index, native});
    };
    // Six rows go in and four come out: the javascript address and the one without a scheme are
    // dropped. A missing title falls back to the address, and native ids of 0 and -3 read as none.
    // 1e12 fits in 64 bits and is kept, but 1e19 is above the limit of about 9.22e18 and becomes
    // 0, while the other numbers in that row survive.
    answer = D::list({
        row(D::text(QStringLiteral("Docs")), "https://example.com/a", D::integer(7), D::integer(1), D::integer(42)),
        row(D::missingValue(), "about:blank", D::integer(7), D::integer(2), D::integer(0)),
        row(D::text(QStringLiteral("Bad")), "javascript:alert(1)", D::integer(7), D::integer(3), D::integer(1)),
        row(D::text(QStringLiteral("None")), "example.com", D::integer(7), D::integer(4), D::integer(1)),
        row(D::text(QStringLiteral("Huge")), "https://x.org/", D::real(1e12), D::integer(5), D::real(-3)),
        row(D::text(QStringLiteral("Beyond")), "https://y.org/", D::real(1e19), D::integer(6), D::real(5e12)),
    });
    const auto tabs = automation.browserTabs(chrome);
    ASSERT_TRUE(tabs);
    EXPECT_EQ(scripts.lastSource(), *BrowserTab::listScript(chrome));
    ASSERT_EQ(tabs->size(), 4);
    EXPECT_EQ((*tabs)[0], (BrowserTab {QStringLiteral("Docs"), QUrl(QStringLiteral("https://example.com/a")), 7, 1, 42}));
    EXPECT_EQ((*tabs)[1].title, QStringLiteral("about:blank"));
    EXPECT_FALSE((*tabs)[1].nativeID);
    EXPECT_EQ((*tabs)[2].windowID, 1'000'000'000'000); // ids go past 32 bits
    EXPECT_FALSE((*tabs)[2].nativeID);
    EXPECT_EQ((*tabs)[3].windowID, 0); // out of the 64-bit range: read as missing
    EXPECT_EQ((*tabs)[3].nativeID, 5'000'000'000'000);

    answer = std::unexpected(ScriptHost::scriptError(-1743, QStringLiteral("Not authorized.")));
    EXPECT_EQ(automation.browserTabs(chrome).error().code, -1743);
    // A browser the service does not support gives the service's own error, not one from the
    // script host.
    EXPECT_EQ(automation.browserTabs(QStringLiteral("org.mozilla.firefox")).error(), AutomationService::featureUnsupported());

    // Page media: the tab's address goes in as one literal, whatever it holds;
    // a quote or a backslash in it can never end the literal.
    BrowserTab tab { QStringLiteral("T"), QUrl(QStringLiteral("https://example.com/a\"b\\c?q=\" then beep")),
        7, 2, std::nullopt };
    // The page answers with numbers joined by bars, and 2|1|0 comes back as true, true, false. A
    // field that is not a number, as in 2|x|0 below, voids the whole state: the call succeeds but
    // holds an empty optional.
    answer = D::text(QStringLiteral("2|1|0"));
    const auto state = automation.controlBrowserMedia(tab, chrome, BrowserMediaAction::pause);
    ASSERT_TRUE(state);
    EXPECT_EQ(*state, (BrowserTabMediaState {true, true, false}));
    EXPECT_TRUE(scripts.lastSource().contains(QStringLiteral(
        "if URL of t is not \"https://example.com/a%22b%5Cc?q=%22%20then%20beep\" then error")))
        << scripts.lastSource().toStdString();
    EXPECT_FALSE(scripts.lastSource().contains(QStringLiteral("then beep")));
    answer = D::text(QStringLiteral("2|x|0"));
    EXPECT_EQ(*automation.controlBrowserMedia(tab, chrome, std::nullopt), std::nullopt);

    // Icon links: the media scan is swapped for the icon scan; only web and inline images stay.
    answer = D::text(QStringLiteral("[\"https://example.com/i.png\",\"ftp://x/y.ico\",\"data:image/png;base64,AA\"]"));
    const auto icons = automation.tabIconURLs(tab, chrome);
    ASSERT_TRUE(icons);
    EXPECT_EQ(icons->size(), 2);
    EXPECT_TRUE(scripts.lastSource().contains(appleScriptStringLiteral(AutomationService::iconLinkScanScript())));
    EXPECT_FALSE(scripts.lastSource().contains(QStringLiteral("querySelectorAll('audio,video')")));
    // Valid JSON of the wrong shape counts as no icons, not as an error.
    answer = D::text(QStringLiteral("{\"not\":\"an array\"}"));
    EXPECT_TRUE(automation.tabIconURLs(tab, chrome)->isEmpty());
}

TEST_F(AutomationServiceTest, XcodeFinderAndNotesOperations)
{
    const QString xcode = QStringLiteral("com.apple.dt.Xcode");
    install(xcode, QStringLiteral("Xcode"));
    Result<D> answer = D::missingValue();
    scripts.respond(xcode, [&answer](const QString&) { return answer; });

    // A workspace text with a quote, a backslash and a line break stays one literal.
    const QString workspace = QStringLiteral("Disk:My \"App\"\\x\nend tell");
    answer = D::missingValue();
    // The script answered with a missing value, which still counts as success, and the call
    // returns the text "Xcode".
    EXPECT_EQ(*automation.performXcodeAction(QStringLiteral("build"), workspace), QStringLiteral("Xcode"));
    EXPECT_EQ(scripts.lastSource(), *XcodeSession::actionScript(QStringLiteral("build"), workspace));
    EXPECT_TRUE(scripts.lastSource().contains(QStringLiteral("set wanted to \"Disk:My \\\"App\\\"\\\\x\\nend tell\"")));
    EXPECT_EQ(automation.performXcodeAction(QStringLiteral("archive"), std::nullopt).error(),
              AutomationService::featureUnsupported());

    // The reply holds the active workspace, the active scheme, the scheme pairs, a flag and the
    // workspace pairs. The orphan entry has one item where a pair is needed, so it is skipped
    // without spoiling the rest, and a single scheme is expected.
    answer = D::list({D::text(QStringLiteral("W1")), D::text(QStringLiteral("s1")),
                      D::list({D::list({D::text(QStringLiteral("s1")), D::text(QStringLiteral("App"))}),
                               D::list({D::text(QStringLiteral("orphan"))})}),
                      D::boolean(true), D::list({D::list({D::text(QStringLiteral("W1")), D::text(QStringLiteral("App.xcodeproj"))})})});
    const auto snapshot = automation.xcodeWorkspaces(false, std::nullopt);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(*snapshot, (XcodeWorkspaceSnapshot {QStringLiteral("W1"), {{QStringLiteral("s1"), QStringLiteral("App")}},
                                                  QStringLiteral("s1"), true,
                                                  {{QStringLiteral("W1"), QStringLiteral("App.xcodeproj")}}}));
    EXPECT_TRUE(scripts.lastSource().contains(QStringLiteral("\n    set w to missing value\nset wanted to \"\"\n")));
    answer = D::list({});
    EXPECT_EQ(*automation.xcodeWorkspaces(false, std::nullopt), XcodeWorkspaceSnapshot {});

    // A denied consent keeps the code -1743 but carries a message that tells the user what to
    // allow.
    scripts.setConsent(xcode, SimScriptWorld::Consent::denied);
    const auto refused = automation.xcodeWorkspaces(false, std::nullopt);
    EXPECT_EQ(refused.error(), (Error {QStringLiteral("Morvick.Automation"), -1743,
                                       QStringLiteral("Allow Automation access to connect Xcode.")}));

    const QString finder = QStringLiteral("com.apple.finder");
    install(finder, QStringLiteral("Finder"));
    Result<D> trash = D::boolean(true);
    scripts.respond(finder, [&trash](const QString&) { return trash; });
    EXPECT_EQ(automation.finderTrashHasItems(), true);
    EXPECT_EQ(scripts.lastSource(),
              QStringLiteral("tell application id \"com.apple.finder\" to return (count of items in trash) > 0"));
    // A failed count gives no value instead of false, so callers can tell "unknown" from "empty".
    trash = std::unexpected(ScriptHost::scriptError(-1728, QStringLiteral("x")));
    EXPECT_EQ(automation.finderTrashHasItems(), std::nullopt);
    // Undecided consent also reads as unknown. The trash check must not bring up a prompt by
    // itself.
    scripts.setConsent(finder, SimScriptWorld::Consent::notDetermined);
    EXPECT_EQ(automation.finderTrashHasItems(), std::nullopt);
    EXPECT_TRUE(scripts.prompts().isEmpty());

    const QString notes = QStringLiteral("com.apple.Notes");
    install(notes, QStringLiteral("Notes"));
    scripts.respond(notes, [](const QString&) -> Result<D> { return D::missingValue(); });
    const int before = scripts.executionCount();
    // A note of nothing but white space is accepted as done and sends no script, so no blank note
    // is made.
    ASSERT_TRUE(automation.createNote(QStringLiteral("  \n\r\t ")));
    EXPECT_EQ(scripts.executionCount(), before);
    // The text is escaped twice. For HTML, < and & become entities, the line break becomes <br>
    // and the carriage return is dropped; then quotes and backslashes are escaped for the script
    // literal. The < must be handled before <br> is put in, or the tag would be escaped too.
    ASSERT_TRUE(automation.createNote(QStringLiteral("a<b\nc \"q\" \\ & \r")));
    EXPECT_EQ(scripts.lastSource(),
              QStringLiteral("tell application id \"com.apple.Notes\"\n"
                             "make new note with properties {body:\"a&lt;b<br>c \\\"q\\\" \\\\ &amp; \"}\n"
                             "activate\nend tell"));
}

TEST(AppleScriptLiteral, EscapesQuotesBackslashesAndLineBreaks)
{
    EXPECT_EQ(appleScriptStringLiteral(QStringLiteral("a\"b\\c\nd\re")), QStringLiteral("\"a\\\"b\\\\c\\nd\\re\""));
    // Backslashes must not be escaped after quotes. The backslash added for the quote would then
    // be doubled itself, leaving the quote bare and ending the literal early.
    EXPECT_EQ(appleScriptStringLiteral(QStringLiteral("\\\"")), QStringLiteral("\"\\\\\\\"\""));
    EXPECT_EQ(appleScriptNumber(3.0), QStringLiteral("3"));
    EXPECT_EQ(appleScriptNumber(0.25), QStringLiteral("0.25"));
    // A NaN has no number form in a script, so it is written as 0.
    EXPECT_EQ(appleScriptNumber(std::nan("")), QStringLiteral("0"));
}
