/*
 * Checks browser tabs from the AppleScript text up to the dock's tile and card. The first tests
 * call pure functions on literal inputs; the fixture tests run the real tab service against
 * simulated browsers, whose scripts, consent answers and accessibility notifications the tests
 * control. Data flows from the simulated windows through a script run into the service's lists,
 * errors and media states, and from there into the tile and the card. Time is a manual scheduler
 * shared by the service and the tests, so polls, delays and follow-up reads happen when a test
 * advances it. The fixture pins and launches the browsers before it makes the store.
 */
#include "dock/model/DockStore.h"
#include "dock/model/DockStoreTestWorld.h"
#include "integrations/browser/BrowserTab.h"
#include "integrations/browser/BrowserTabService.h"
#include "integrations/browser/ui/BrowserCard.h"
#include "integrations/browser/ui/BrowserTile.h"
#include "widgets/framework/ui/DockWidgetLiveBodies.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include "platform/sim/SimKeyEvents.h"
#include "platform/sim/apps/SimBrowsers.h"
#include "system/workspace/AppleScriptLiteral.h"
#include "system/workspace/ApplicationActionService.h"
#include "system/workspace/AutomationPermission.h"
#include "system/workspace/AutomationService.h"
#include "platform/AutomationConsent.h"
#include "platform/sim/SimAccessibilityWorld.h"
#include "platform/sim/SimScriptWorld.h"
#include "support/TestSupport.h"
#include "widgets/framework/DockInteractionState.h"
#include "widgets/framework/ui/DockCardControls.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QPainter>
#include <QLineEdit>
#include <QCoreApplication>
#include <QSignalSpy>
#include <algorithm>

#include <gtest/gtest.h>

namespace morvick::browser_tabs_test {

using namespace morvick::test;

// The identifier decides the form of script a tab gets: Safari sets the current tab, Chrome sets
// an active tab index, and Arc selects a tab directly and names its window by position instead of
// by id.
const QString safari = QStringLiteral("com.apple.Safari");
const QString chrome = QStringLiteral("com.google.Chrome");
const QString arc = QStringLiteral("company.thebrowser.Browser");

// Leaving out nativeID picks the scripts that find a tab by its position and compare its URL;
// giving one picks those that look for the browser's own tab id. The title is the same for all,
// since no script carries it.
BrowserTab tab(int window, int index, const char* url, std::optional<int> nativeID = std::nullopt)
{
    return BrowserTab{QStringLiteral("Title"), QUrl(QString::fromUtf8(url)), window, index, nativeID};
}

// Scripts are compared as whole strings, so a changed space or line order fails here. Order
// matters inside them: the running check comes before the tell block, and the URL check comes
// before anything is selected or closed.
TEST(BrowserTabScripts, SelectCloseAndNewTabScriptsHaveTheirExactText)
{
    // Follows the identifier in the opening line and leads up to its second use, which is why the
    // expected texts read id, closed, id. The check has to stand outside the tell block, because
    // telling an application to do something launches it if it is not running. The new-tab scripts
    // go without this check.
    const QString closed = QStringLiteral("\" is not running then error \"The browser is closed.\"\ntell application id \"");
    const QString changed = QStringLiteral(" then error \"Tab changed. Refresh and try again.\"");
    // With the native id 1045, the select script walks the ids of the window's tabs and keeps the
    // matching position; AppleScript counts from 1, so a selectedIndex still at 0 means the tab is
    // gone. That form activates and restores the window first and checks the active tab's id at
    // the end. Without a native id, the position is trusted only after the URL there matches.
    const struct {
        std::optional<QString> script;
        QString expected;
    } cases[] = {
        {BrowserTab::selectScript(tab(2, 3, "https://a.example/"), arc),
         "if application id \"" + arc + closed + arc + "\"\n    set w to window 2\n    if URL of tab 3 of w is not \"https://a.example/\"" + changed
             + "\n    activate\n    tell tab 3 of w to select\nend tell"},
        {BrowserTab::selectScript(tab(7, 2, "https://a.example/", 1045), chrome),
         "if application id \"" + chrome + closed + chrome
             + "\"\n    activate\n    set targetWindow to window id 7\n    set minimized of targetWindow to false\n    set index of targetWindow to 1\n"
               "    -- Restoring a minimized window can restore its old selection. Select afterwards.\n    set tabIdentifiers to id of every tab of targetWindow\n"
               "    set selectedIndex to 0\n    repeat with tabNumber from 1 to count of tabIdentifiers\n        if (item tabNumber of tabIdentifiers as integer) is 1045 then\n"
               "            set selectedIndex to tabNumber as integer\n            exit repeat\n        end if\n    end repeat\n"
               "    if selectedIndex is 0 then error \"This tab is no longer open.\"\n    set active tab index of targetWindow to selectedIndex\n"
               "    if ((id of active tab of targetWindow) as integer) is not 1045 then error \"The browser could not select this tab.\"\nend tell"},
        // The generic form also refuses a browser that quit rather than launching it.
        {BrowserTab::selectScript(tab(5, 1, "https://a.example/"), safari),
         "if application id \"" + safari + closed + safari + "\"\n    set w to window id 5\n    if URL of tab 1 of w is not \"https://a.example/\"" + changed
             + "\n    activate\n    set miniaturized of w to false\n    set index of w to 1\n    set current tab of w to tab 1 of w\nend tell"},
        {BrowserTab::selectScript(tab(5, 4, "https://a.example/"), chrome),
         "if application id \"" + chrome + closed + chrome + "\"\n    set w to window id 5\n    if URL of tab 4 of w is not \"https://a.example/\"" + changed
             + "\n    activate\n    set minimized of w to false\n    set index of w to 1\n    set active tab index of w to 4\nend tell"},
        {BrowserTab::closeScript(tab(7, 2, "https://a.example/", 1045), chrome),
         "if application id \"" + chrome + closed + chrome + "\"\n    set t to tab id 1045 of window id 7\n    if URL of t is not \"https://a.example/\"" + changed
             + "\n    close t\nend tell"},
        {BrowserTab::closeScript(tab(3, 2, "https://a.example/"), safari),
         "if application id \"" + safari + closed + safari + "\"\n    set w to window id 3\n    if URL of tab 2 of w is not \"https://a.example/\"" + changed
             + "\n    close tab 2 of w\nend tell"},
        {BrowserTab::closeScript(tab(1, 2, "https://a.example/"), arc),
         "if application id \"" + arc + closed + arc + "\"\n    set w to window 1\n    if URL of tab 2 of w is not \"https://a.example/\"" + changed
             + "\n    close tab 2 of w\nend tell"},
        {BrowserTab::newTabScript(safari),
         "tell application id \"" + safari + "\"\n    if (count windows) is 0 then\n        make new document\n    else\n        set miniaturized of front window to false\n"
             "        tell front window\n            set current tab to (make new tab)\n        end tell\n    end if\n    activate\nend tell"},
        {BrowserTab::newTabScript(chrome),
         "tell application id \"" + chrome + "\"\n    if (count windows) is 0 then\n        make new window\n    else\n        set minimized of front window to false\n"
             "        tell front window\n            make new tab\nset active tab index to (count tabs)\n        end tell\n    end if\n    activate\nend tell"},
        {BrowserTab::newTabScript(arc),
         "tell application id \"" + arc + "\"\n    if (count windows) is 0 then\n        make new window\n    else\n        tell front window to make new tab with properties {URL:\"about:blank\"}\n"
             "    end if\n    activate\nend tell"},
    };
    for (const auto& c : cases) {
        // A refused script is an empty optional, so this has to stop the test before the next line
        // dereferences it.
        ASSERT_TRUE(c.script);
        EXPECT_EQ(*c.script, c.expected);
    }
}

TEST(BrowserTabScripts, RefusedTabsAndHostileAddressesGiveNoLooseScript)
{
    // The second identifier differs from Chrome's in one letter's case, so identifiers are matched
    // exactly. An unknown browser gets no script at all rather than a generic one.
    for (const QString& browser : {QStringLiteral("org.mozilla.firefox"), QStringLiteral("com.google.chrome"), QString()}) {
        EXPECT_FALSE(BrowserTab::selectScript(tab(1, 1, "https://a/"), browser));
        EXPECT_FALSE(BrowserTab::closeScript(tab(1, 1, "https://a/"), browser));
        EXPECT_FALSE(BrowserTab::newTabScript(browser));
    }
    // Windows and tabs count from 1 in AppleScript, so a 0 in either place gives no script. Arc is
    // refused page scripts even for a tab whose numbers are valid.
    EXPECT_FALSE(BrowserTab::selectScript(tab(0, 1, "https://a/"), safari));
    EXPECT_FALSE(BrowserTab::closeScript(tab(1, 0, "https://a/"), chrome));
    EXPECT_FALSE(BrowserTab::javaScriptScript(tab(1, 1, "https://a/"), arc, BrowserMediaAction::pause));

    // Quotes, backslashes and line breaks of an address stay inside its literal.
    BrowserTab hostile = tab(1, 1, "https://a.example/");
    // TolerantMode lets the raw quote and backslash through the URL parser, and DecodedMode takes
    // the fragment's quote and line break as plain characters. Together they try to end the string
    // literal early and add an activate line.
    hostile.url = QUrl::fromEncoded("https://a.example/x\"\\y", QUrl::TolerantMode);
    hostile.url.setFragment(QStringLiteral("\" then activate\n"), QUrl::DecodedMode);
    const QString script = *BrowserTab::closeScript(hostile, safari);
    const QString literal = QString::fromUtf8(hostile.url.toEncoded());
    EXPECT_TRUE(script.contains(appleScriptStringLiteral(literal)));
    // Safari's close script has six lines: the running check, tell, set w, the URL check, close
    // and end tell. That makes five line breaks, and a sixth would have come from the address.
    EXPECT_EQ(script.count(QLatin1Char('\n')), 5) << "no line break of the address reaches the script";

    // A tab with a native id keeps its id when it moves within its window or loads another page.
    // Without one, the id is made of window, position and address, so either change makes it a
    // different tab to the rows and media states that use the id.
    EXPECT_EQ(tab(7, 2, "https://a.example/", 1045).id(), "7:tab:1045");
    EXPECT_EQ(tab(3, 2, "https://a.example/").id(), "3:2:https://a.example/");
}

TEST(BrowserTabScripts, MediaAnswersParseOnlyInTheirOneForm)
{
    // The parts are a media number, playing and muted. A number above 0 means the page has media,
    // so 2 gives true while 0 and -1 give false; the other two parts have to be 0 or 1, which
    // refuses 3|2|0. An empty part at either end is tolerated but one in the middle is not, and a
    // number too large for an integer is refused instead of wrapped.
    const struct {
        const char* text;
        std::optional<BrowserTabMediaState> state;
    } cases[] = {
        {"2|1|0", BrowserTabMediaState{true, true, false}}, {"0|0|0", BrowserTabMediaState{false, false, false}},
        {"|3|1|1", BrowserTabMediaState{true, true, true}}, {"-1|0|1", BrowserTabMediaState{false, false, true}},
        {"3||0", std::nullopt},  {"3|1", std::nullopt},  {"3|2|0", std::nullopt}, {"x|1|0", std::nullopt},
        {"", std::nullopt},      {" 1|1|0", std::nullopt}, {"+2|0|0", BrowserTabMediaState{true, false, false}},
        {"99999999999999999999|1|0", std::nullopt}, {"1|1|0|", BrowserTabMediaState{true, true, false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BrowserTabMediaState::parse(QString::fromLatin1(c.text)), c.state) << c.text;
}

TEST(BrowserTileText, LauncherEntryProgressReadsAsADownload)
{
    // A label is a download share only if it is a whole percentage from 0 to 100. A bare 7 is a
    // count, and 101%, -5% or a number with a gap in it give nothing rather than a clamped share.
    const struct {
        const char* label;
        std::optional<double> progress;
    } cases[] = {{"42%", 0.42}, {"0%", 0.0}, {"100%", 1.0}, {"101%", std::nullopt}, {"7", std::nullopt},
                 {"\u2022", std::nullopt}, {"-5%", std::nullopt}, {"", std::nullopt}, {"4 2%", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(BrowserTileContent::downloadFromBadge(QString::fromUtf8(c.label)), c.progress) << c.label;
    // The percentage is cut, not rounded: 0.427 is 42.7 percent and shows as 42%, where rounding
    // would claim 43%.
    EXPECT_EQ(BrowserTileContent::downloadText(0.427), QString::fromUtf8("Downloading… 42%"));
    EXPECT_EQ(BrowserTileContent::tabsText(3), "3 tabs");
}

TEST(BrowserTileText, TheDownloadFillShowsTheShareAndHoldsAFinishedDownloadStronger)
{
    const QColor accent(0, 0, 255);
    // Downloading and the share are separate because either can be present without the other: a
    // download of unknown size has no share, and a finished one that is still held has the share
    // 1.0 without downloading.
    const auto content = [](bool downloading, std::optional<double> share, bool animates = true) {
        BrowserTileContent c;
        c.downloading = downloading;
        c.download = share;
        c.animates = animates;
        return c;
    };
    // An alpha of -1 marks the rows whose pixels are not compared, since a sweep has no fixed
    // share to measure; they check the frame interval alone. An empty frames value means the tile
    // asks for no redraws, which is also what a sweep does with animations off.
    const struct {
        const char* name;
        BrowserTileContent content;
        double fillAlpha;  // left of the share, away from the line
        double lineAlpha;  // of the line along the foot of the share
        bool emptyRight;   // nothing right of the share
        std::optional<double> frames;
    } cases[] = {
        {"running", content(true, 0.5), BrowserTile::downloadFillOpacity, BrowserTile::lineOpacity, true, std::nullopt},
        {"finished, held", content(false, 1.0), BrowserTile::finishedFillOpacity, BrowserTile::lineOpacity, false,
         std::nullopt},
        {"share unknown: a sweep on the frame clock", content(true, std::nullopt), -1, -1, false,
         BrowserTile::sweepFrameInterval},
        {"share unknown, animations off", content(true, std::nullopt, false), -1, -1, false, std::nullopt},
        {"nothing running", content(false, std::nullopt), 0, 0, true, std::nullopt},
    };
    for (const auto& c : cases) {
        const BrowserTile tile(c.content, {});
        DockWidgetView::Face face;
        face.kind = DockWidgetKind::browser;
        face.accent = accent;
        face.zoom = 1;
        // The image starts fully transparent, so the alpha read back later is exactly what the
        // tile painted. The inner block ends the painter before the pixels are read.
        QImage image(200, 80, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            tile.paintBackground(painter, QRectF(0, 0, 200, 80), face);
        }
        EXPECT_EQ(tile.timelineInterval(), c.frames) << c.name;
        if (c.fillAlpha < 0)
            continue;
        // The image is 200 wide, so x 40 lies inside a share of 0.5, which ends at 100, and x 160
        // below lies outside it. Row 30 is well above the line at the foot. The tolerance of 0.01
        // covers the rounding to 8-bit alpha, whose steps are about 0.004.
        EXPECT_NEAR(image.pixelColor(40, 30).alphaF(), c.fillAlpha, 0.01) << c.name;
        // The line lies over the fill.
        EXPECT_NEAR(image.pixelColor(40, 79).alphaF(), c.lineAlpha + c.fillAlpha * (1 - c.lineAlpha), 0.01) << c.name;
        // The image stores premultiplied colours and pixelColor divides the alpha out again, so a
        // pure blue accent reads as 255 however faint the fill is. With an alpha of 0 there is no
        // colour to recover, hence the condition.
        if (c.fillAlpha > 0)
            EXPECT_EQ(image.pixelColor(40, 30).blue(), 255) << c.name;
        if (c.emptyRight)
            EXPECT_EQ(image.pixelColor(160, 30).alpha(), 0) << c.name;
    }
}

TEST(BrowserTileText, ADownloadsShareGlidesUpAndGoesBackQuicker)
{
    // At half of its duration a glide stands midway, 0.4 between 0.2 and 0.6, in both directions,
    // each with its own duration. The last row moves 0.001 of a width of 200, which is 0.2 points,
    // so the new share shows from the start.
    const struct {
        double from, to, elapsed, width, shown;
    } glides[] = {
        {0.2, 0.6, 0, 200, 0.2},
        {0.2, 0.6, BrowserTile::growGlide / 2, 200, 0.4},
        {0.2, 0.6, BrowserTile::growGlide, 200, 0.6},
        {0.6, 0.2, BrowserTile::shrinkGlide / 2, 200, 0.4},
        {0.6, 0.2, BrowserTile::shrinkGlide, 200, 0.2},
        {0.5, 0.501, 0, 200, 0.501}, // a fifth of a point: no glide
    };
    for (const auto& g : glides)
        EXPECT_NEAR(BrowserTile::glidingShare(g.from, g.to, g.elapsed, g.width), g.shown, 1e-9)
            << g.from << "→" << g.to << " at " << g.elapsed;

    const auto tile = [](std::optional<double> share, bool animates = true) {
        BrowserTileContent content;
        content.downloading = share.has_value();
        content.download = share;
        content.animates = animates;
        return BrowserTile(content, {});
    };
    // The new tile is asked how long to move from the old one, and the direction picks the
    // duration: up from 0.2 to 0.6 grows, down from 0.9 to 0.1 shrinks. No value means no
    // transition, as when the old tile had no share to start from or animations are off.
    EXPECT_EQ(tile(0.6).transitionFrom(tile(0.2)), BrowserTile::growGlide);
    EXPECT_EQ(tile(0.1).transitionFrom(tile(0.9)), BrowserTile::shrinkGlide);
    EXPECT_EQ(tile(0.3).transitionFrom(tile(std::nullopt)), std::nullopt) << "a fill that appears just shows";
    EXPECT_EQ(tile(0.6, false).transitionFrom(tile(0.2, false)), std::nullopt);
}

// Safari, Chrome and Arc on the simulated desktop, followed by the store's service.
TEST(BrowserLauncherActions, APrivateWindowIsFoundByTheLettersOfItsAction)
{
    // Launchers write the same action with hyphens or in camel case, and both forms are found and
    // returned unchanged, since the launcher knows the action by its own spelling. The word
    // private is not enough: private-browsing-help opens no window and is passed over.
    const struct {
        QStringList actions;
        std::optional<QString> found;
    } cases[] = {
        {{"new-window", "new-private-window"}, "new-private-window"},
        {{"NewWindow", "NewPrivateWindow"}, "NewPrivateWindow"},
        {{"new-window", "new-incognito-window"}, "new-incognito-window"},
        {{"new-window", "profile-manager"}, std::nullopt},
        {{"private-browsing-help"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApplicationActionService::privateWindowAction(c.actions), c.found) << c.actions.join(',').toStdString();
    // This takes the launcher's desktop entry name, not the bundle identifier that the script
    // functions take.
    EXPECT_TRUE(BrowserTab::isChromiumDesktopEntry("google-chrome"));
    EXPECT_FALSE(BrowserTab::isChromiumDesktopEntry("firefox")) << "its key opens no private window";
}

// Runs Safari, Chrome and Arc with three tabs each, behind a store whose service the tests drive.
// The world is declared before the browsers because they are built from its desktop and its script
// host, and members are constructed in that order.
struct BrowsersOnDock : ::testing::Test {
    DockStoreTestWorld world;
    SimBrowsers browsers{world.desktop, world.desktop.scripting()};

    BrowsersOnDock()
    {
        // The order builds the state a user's dock would find: applications pinned, browsers able
        // to answer scripts, then running, and the store last. The store is therefore made when
        // all three are already there to be followed.
        world.pin({world.install(safari, QStringLiteral("Safari")), world.install(chrome, QStringLiteral("Google Chrome")),
                   world.install(arc, QStringLiteral("Arc"))});
        browsers.install();
        for (const QString& id : {safari, chrome, arc})
            world.desktop.launch(id);
        world.makeStore();
    }
    BrowserTabService& service() { return world.store->browsers(); }
    // Chrome's one window as Accessibility shows it.
    AXElement chromeWindow()
    {
        SimAccessibilityWorld& ax = world.desktop.accessibility();
        // Chrome has to be running, because the lookup gives null for an application that is not
        // and its process id is read here. The window is listed under the application's AXWindows
        // attribute as well as added as its child, and is returned so a test can post
        // notifications from it.
        const AXElement app = ax.addApplication(
            world.desktop.applicationByBundleId(chrome)->info.pid, QStringLiteral("Google Chrome"));
        const AXElement window = ax.add(app, QStringLiteral("AXWindow"));
        ax.set(app, QStringLiteral("AXWindows"), AXValue(QList<AXElement> { window }));
        return window;
    }
    // An unknown browser gives an empty list, just like one that was read and has no tabs. A test
    // that needs to tell these apart has to ask the service's map whether it contains the id.
    QList<BrowserTab> tabs(const QString& id) { return service().tabs().value(id); }
    // Runs one service command to its end and returns its answer. The callback writes into a
    // local, so the answer has to arrive before this returns; due work is run first, and time
    // moves by the settle delay only if that was not enough. A command that never answers fails at
    // the check on the result.
    Status act(const std::function<void(BrowserTabService::Done)>& action)
    {
        std::optional<Status> result;
        action([&](Status status) { result = std::move(status); });
        world.scheduler.runDue();
        // A media command reads the page again once it settled.
        if (!result)
            world.scheduler.advance(BrowserTabService::mediaSettleDelay);
        EXPECT_TRUE(result);
        return result.value_or(Status());
    }
};

TEST_F(BrowsersOnDock, TabsOfThreeBrowsersAreListedSelectedAndClosed)
{
    // The lists are filled by the time this call returns, without advancing the scheduler. Tests
    // with threaded workers cannot count on that and wait for the lists instead.
    service().setWantedBrowsers({safari, chrome, arc});
    for (const QString& id : {safari, chrome, arc}) {
        ASSERT_EQ(tabs(id).size(), 3) << id.toStdString();
        EXPECT_EQ(tabs(id)[0].title, QString::fromUtf8("Morning Jazz – Video"));
        EXPECT_EQ(tabs(id)[2].url, QUrl("https://search.example.org/?q=dock"));
    }
    EXPECT_EQ(tabs(chrome)[1].nativeID, 1002) << "Chrome reports its tab ids";
    EXPECT_EQ(tabs(safari)[1].nativeID, std::nullopt);
    EXPECT_EQ(tabs(arc)[2].windowID, 2) << "Arc counts windows by position";

    for (const QString& id : {safari, chrome, arc}) {
        // The tab is copied out first, since each command replaces the list it came from.
        // Selecting the search tab puts it at the front, which moves the other two back by one, so
        // index 2 is the plain page below and closing it leaves two tabs.
        const BrowserTab search = tabs(id)[2];
        EXPECT_TRUE(act([&](auto done) { service().selectTab(search, id, done); })) << id.toStdString();
        EXPECT_EQ(browsers.selected(id), "https://search.example.org/?q=dock");
        // The window came forward: the search tab now lists first.
        EXPECT_EQ(tabs(id)[0].url, search.url);
        const BrowserTab plain = tabs(id)[2];
        EXPECT_EQ(plain.title, "Example Domain");
        EXPECT_TRUE(act([&](auto done) { service().closeTab(plain, id, done); }));
        EXPECT_EQ(tabs(id).size(), 2);
    }

    // A tab that changed meanwhile is not closed in its place.
    BrowserTab stale = tabs(chrome)[0];
    // The address no longer matches any tab, and dropping the native id makes the close script go
    // by window and position. A tab does exist at that position, so the URL comparison inside the
    // script is what keeps it from being closed.
    stale.url = QUrl("https://elsewhere.example/");
    stale.nativeID.reset();
    const Status refused = act([&](auto done) { service().closeTab(stale, chrome, done); });
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, "Tab changed. Refresh and try again.");
    EXPECT_EQ(tabs(chrome).size(), 2);

    EXPECT_TRUE(act([&](auto done) { service().openNewTab(safari, done); }));
    EXPECT_EQ(tabs(safari).size(), 3);
}

TEST_F(BrowsersOnDock, PageMediaIsPausedAndAQuitBrowserIsNotLaunched)
{
    service().setWantedBrowsers({chrome, safari});
    const BrowserTab video = tabs(chrome)[0];
    // Without an action, the command reads the page's media and changes nothing. The three flags
    // are media present, playing and muted, so the pause below turns just the second one off.
    EXPECT_TRUE(act([&](auto done) { service().controlMedia(video, chrome, std::nullopt, done); }));
    const QString key = BrowserTabService::mediaKey(chrome, video);
    EXPECT_EQ(service().mediaStates().value(key), (BrowserTabMediaState{true, true, false}));
    EXPECT_TRUE(act([&](auto done) { service().controlMedia(video, chrome, BrowserMediaAction::pause, done); }));
    EXPECT_EQ(service().mediaStates().value(key), (BrowserTabMediaState{true, false, false}));
    EXPECT_FALSE(browsers.windows(chrome)[0].tabs[0].playing);
    EXPECT_TRUE(act([&](auto done) { service().controlMedia(video, chrome, BrowserMediaAction::mute, done); }));
    EXPECT_TRUE(service().mediaStates().value(key).muted);

    // Safari quits: selecting its old tab fails and does not start it again.
    const BrowserTab old = tabs(safari)[0];
    world.desktop.terminate(world.desktop.applicationByBundleId(safari)->info.pid);
    const Status refused = act([&](auto done) { service().selectTab(old, safari, done); });
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, BrowserTabService::browserClosed().message);
    EXPECT_EQ(world.desktop.applicationByBundleId(safari), nullptr);
    service().refresh(safari);
    world.scheduler.runDue();
    EXPECT_TRUE(tabs(safari).isEmpty());
}

TEST_F(BrowsersOnDock, TileCountsTheTabsAndTheCardSearchesAndSelectsThem)
{
    EXPECT_TRUE(DockWidgetLiveBodies::liveKinds().contains(DockWidgetKind::browser));
    const DockApplication application = world.application(chrome);
    auto before = std::dynamic_pointer_cast<const BrowserTile>(
        DockWidgetLiveBodies::make(DockWidgetKind::browser, *world.store, application, nullptr));
    // Nothing has been read yet, so the tile offers a search instead of a count. A tile keeps the
    // content it was made with, which is why a second one is made after the read instead of
    // looking at this one again.
    ASSERT_TRUE(before);
    EXPECT_EQ(before->content().title, "Search Tabs");

    BrowserCard card(application, *world.store);
    world.scheduler.runDue();
    service().setWantedBrowsers({chrome});
    auto tile = std::dynamic_pointer_cast<const BrowserTile>(
        DockWidgetLiveBodies::make(DockWidgetKind::browser, *world.store, application, nullptr));
    EXPECT_EQ(tile->content().title, "3 tabs");
    EXPECT_EQ(card.findChildren<QWidget*>("tabRow").size(), 3);
    // Each row lights under the pointer and tells the title and the host apart.
    const QList<BrowserTab> listed = tabs(chrome);
    for (const DockCardHoverRow* row : card.findChildren<DockCardHoverRow*>("tabRow")) {
        // A row carries its tab's id as a property, and the search compares it with the id
        // computed from each listed tab. The result is an iterator into the list, so the list is
        // kept in a local for the whole loop.
        const auto shown = std::ranges::find(listed, row->property("tabID").toString(), &BrowserTab::id);
        ASSERT_NE(shown, listed.end());
        const auto* select = row->findChild<QAbstractButton*>("selectTab");
        ASSERT_TRUE(select);
        EXPECT_EQ(select->accessibleName(), shown->title);
        EXPECT_EQ(select->accessibleDescription(), shown->url.host());
    }

    // The video page's media shows in its row, and its button pauses it.
    const auto settle = [&] {
        // The order matters: due work updates the service, event processing delivers what that
        // queued, and the last call destroys widgets waiting for deleteLater, which plain event
        // processing can leave alive outside an event loop. Without it, a replaced row could still
        // be found and counted twice.
        world.scheduler.runDue();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    settle();
    ASSERT_EQ(card.findChildren<QToolButton*>("tabPlayback").size(), 1);
    // Runs just when the variable names a folder, and saves a picture of the card there. The other
    // checks do not depend on it.
    if (const QByteArray folder = qgetenv("MORVICK_SCREENSHOTS"); !folder.isEmpty()) {
        card.setFixedWidth(340);
        card.show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        card.adjustSize();
        card.grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/tab-card.png"));
    }
    card.findChildren<QToolButton*>("tabPlayback").front()->click();
    settle();
    EXPECT_FALSE(browsers.windows(chrome)[0].tabs[0].playing);
    ASSERT_EQ(card.findChildren<QToolButton*>("tabPlayback").size(), 1);
    EXPECT_EQ(card.findChildren<QToolButton*>("tabPlayback").front()->toolTip(), "Play Tab Media");
    // The filter looks in the title and in the address, ignores case, and ignores accents too, so
    // a plain cafe musica finds the accented title below.
    EXPECT_EQ(BrowserCard::filtered(tabs(chrome), "jazz").size(), 1);
    EXPECT_EQ(BrowserCard::filtered(tabs(chrome), "SEARCH.example").size(), 1) << "by address, any case";
    EXPECT_EQ(BrowserCard::filtered(tabs(chrome), "nothing").size(), 0);
    BrowserTab accented = tabs(chrome)[0];
    accented.title = QString::fromUtf8("Café Música");
    EXPECT_EQ(BrowserCard::filtered({accented}, "cafe musica").size(), 1);

    // New tab from the tile.
    DockWidgetView::Face face;
    face.kind = DockWidgetKind::browser;
    face.iconSize = 60;
    face.live = tile;
    const QRectF rect(0, 0, 198, 74);
    // The layout tells where the buttons are, so the test presses their centres instead of fixed
    // points. Button 0 opens a new tab and button 2 is the search. The lookup returns a function,
    // and the second pair of brackets runs it; the three tabs become four.
    const auto parts = tile->layout(DockWidgetView::bodyRect(rect, face), face);
    DockWidgetView::controlAt(rect, face, parts.buttons[0].center())();
    world.scheduler.runDue();
    EXPECT_EQ(tabs(chrome).size(), 4);
    // Search is a button of its own (it sinks while held) that opens the card.
    EXPECT_EQ(DockWidgetView::hitTest(rect, face, parts.buttons[2].center()), DockWidgetView::Hit::control);
    QStringList cardsAsked;
    QObject::connect(world.store.get(), &DockStore::applicationCardRequested,
                     [&cardsAsked](const QString& id) { cardsAsked.append(id); });
    DockWidgetView::controlAt(rect, face, parts.buttons[2].center())();
    EXPECT_EQ(cardsAsked, QStringList{world.application(chrome).id});
    // The title is no control of its own, so a press there falls through to showing the card,
    // unlike the search button, which reaches the card through its own action.
    EXPECT_EQ(DockWidgetView::hitTest(rect, face, parts.title.center()), DockWidgetView::Hit::showCard);
}

TEST_F(BrowsersOnDock, ABrowserIsReadOnlyWithConsentAndOnlyTheUsersConnectAsksForIt)
{
    SimScriptWorld& scripting = world.desktop.scripting();
    // Chrome stands for a browser the user already refused and Arc for one never asked about,
    // while Safari keeps the fixture's consent. The service has to treat the first two alike until
    // somebody presses Connect.
    scripting.setConsent(chrome, SimScriptWorld::Consent::denied);
    scripting.setConsent(arc, SimScriptWorld::Consent::notDetermined);
    // Counts the scripts that were run against one browser. An empty tab list alone would not
    // prove that a browser was left alone, as a failed script would leave the list empty too.
    const auto scriptsTo = [&scripting](const QString& id) {
        const QList<SimScriptWorld::Execution> runs = scripting.executions();
        return std::count_if(runs.cbegin(), runs.cend(),
                             [&id](const SimScriptWorld::Execution& run) { return run.target.bundleIdentifier == id; });
    };
    // Three things have to hold together: the browser is not connected, its error is the text
    // about consent, and no tabs are listed.
    const auto refused = [this](const QString& id) {
        return !service().connected().contains(id) && service().errors().value(id) == BrowserTabService::consentText()
            && tabs(id).isEmpty();
    };

    // The dock's own connection asks nobody: refused or never asked, the
    // browser is not read, now or by polling, and says where to allow it.
    service().setWantedBrowsers({safari, chrome, arc});
    world.scheduler.runDue();
    EXPECT_EQ(tabs(safari).size(), 3);
    EXPECT_TRUE(refused(chrome));
    EXPECT_TRUE(refused(arc));
    // Two poll intervals pass, and the same browsers are then asked for again, so neither polling
    // nor a repeated request may prompt the user or send a script.
    world.scheduler.advance(BrowserTabService::backgroundPollInterval * 2);
    service().setWantedBrowsers({safari, chrome, arc});
    world.scheduler.runDue();
    EXPECT_TRUE(scripting.prompts().isEmpty());
    EXPECT_EQ(scriptsTo(chrome), 0);
    EXPECT_EQ(scriptsTo(arc), 0);

    // The card's Connect asks; allowed, the tabs are read.
    scripting.setPromptAnswer(arc, AutomationConsent::allowed);
    BrowserCard card(world.application(arc), *world.store);
    auto* connectButton = card.findChild<QPushButton*>("connectBrowser");
    ASSERT_TRUE(connectButton->isVisibleTo(&card));
    connectButton->click();
    world.scheduler.runDue();
    // One prompt, and for Arc alone. The list is compared again after the attempt to connect
    // Chrome, where it must not have grown, because a recorded refusal is final for the service.
    EXPECT_EQ(scripting.prompts(), QStringList{arc});
    EXPECT_TRUE(service().connected().contains(arc));
    EXPECT_FALSE(service().errors().contains(arc));
    EXPECT_EQ(tabs(arc).size(), 3);

    // A browser the user refused stays refused; nothing asks again.
    service().connect(chrome);
    world.scheduler.runDue();
    EXPECT_TRUE(refused(chrome));
    EXPECT_EQ(scripting.prompts(), QStringList{arc});
}

TEST_F(BrowsersOnDock, AChangeInTheBrowsersWindowsIsReadWithoutWaitingForThePoll)
{
    SimAccessibilityWorld& ax = world.desktop.accessibility();
    // The accessibility window is set up before the browser is wanted, so it is there when the
    // service starts to watch.
    const AXElement window = chromeWindow();
    service().setWantedBrowsers({chrome});
    world.scheduler.runDue();
    ASSERT_EQ(tabs(chrome).size(), 3);

    // A page loads in a new tab: its window's title changes a few times.
    browsers.windows(chrome)[0].tabs.append({QStringLiteral("Radio"), QStringLiteral("https://radio.example"), 77});
    // Three notifications in a row stand for one page load. Posting them changes nothing in the
    // list by itself; the new tab shows once a script has read the browser again.
    for (int i = 0; i < 3; ++i)
        ax.post(window, QString::fromLatin1(ax::titleChanged));
    // Time has to move twice. The first advance covers the watch's coalescing delay, processing
    // events delivers its call, and the second advance lets the refresh that this call scheduled
    // come due. The extra 0.05 carries each step past its deadline.
    world.scheduler.advance(BrowserTabService::watchCoalescing + BrowserTabService::refreshDelay + 0.05);
    QCoreApplication::processEvents();
    world.scheduler.advance(BrowserTabService::refreshDelay + 0.05);
    EXPECT_EQ(tabs(chrome).size(), 4) << "read long before the next poll";

    // No longer wanted, the browser is not watched: its changes wait.
    service().setWantedBrowsers({});
    // The simulated browser is back to three tabs while the service still says four. That the old
    // number stays is the proof that no read took place.
    browsers.windows(chrome)[0].tabs.removeLast();
    ax.post(window, QString::fromLatin1(ax::elementDestroyed));
    world.scheduler.advance(1);
    QCoreApplication::processEvents();
    world.scheduler.advance(1);
    EXPECT_EQ(tabs(chrome).size(), 4);
}

// The store's workers, the browser's watch among them, on real threads.
struct BrowserThreadsFirst {
    test::ThreadedWorkers threads;
};
// Base classes are constructed in the order they are written, so the workers are threaded before
// the fixture makes its store. Swapping the two would build the store first, without them.
// Destruction runs the other way, and the threads outlive the store.
struct BrowsersOnDockOnRealThreads : BrowserThreadsFirst, BrowsersOnDock { };

TEST_F(BrowsersOnDockOnRealThreads, AChangeInTheBrowsersWindowsReachesTheServiceThroughItsWatch)
{
    SimAccessibilityWorld& ax = world.desktop.accessibility();
    const AXElement window = chromeWindow();
    service().setWantedBrowsers({ chrome });
    world.scheduler.runDue();
    ASSERT_TRUE(test::waitUntil([&] { return tabs(chrome).size() == 3; }));

    // Once the watch is attached on its queue, the title change arms its
    // coalescing delay on the main thread.
    browsers.windows(chrome)[0].tabs.append(
        { QStringLiteral("Radio"), QStringLiteral("https://radio.example"), 77 });
    const int pending = world.scheduler.pendingCount();
    // The notification is posted again on each try, because one sent before the watch is attached
    // on its queue would be lost. A pending count above the one taken before shows that a
    // notification got through and armed the delay.
    ASSERT_TRUE(test::waitUntil([&] {
        ax.post(window, QString::fromLatin1(ax::titleChanged));
        return world.scheduler.pendingCount() > pending;
    })) << "the window's notification never reached the watch";
    world.scheduler.advance(BrowserTabService::watchCoalescing);
    // The watch's call crosses to the main thread, which then schedules its
    // refresh; time moves on only once something new waits for it, and stays
    // well short of any poll.
    int scheduled = world.scheduler.pendingCount();
    double waited = 0;
    ASSERT_TRUE(test::waitUntil([&] {
        // Advancing on every try would race ahead of the watch's thread and could reach a poll,
        // which would find the tab as well and hide a broken watch. So time moves by one refresh
        // delay just when something new is pending, and stops once a full 1.0 has been spent.
        if (world.scheduler.pendingCount() > scheduled && waited < 1.0) {
            world.scheduler.advance(BrowserTabService::refreshDelay);
            waited += BrowserTabService::refreshDelay;
            scheduled = world.scheduler.pendingCount();
        }
        return tabs(chrome).size() == 4;
    })) << "read long before the next poll";
    // Ties the time budget above to the service's constants when compiling: if the faster poll
    // interval were ever cut to about what this test spends, a poll could deliver the fourth tab
    // and the test would prove nothing.
    static_assert(BrowserTabService::watchCoalescing + 1.2 < BrowserTabService::inspectingPollInterval);
}

TEST_F(BrowsersOnDock, TheCardsFooterAsksTheBrowserForAPrivateWindowAndStaysOpen)
{
    service().setWantedBrowsers({chrome});
    BrowserCard card(world.application(chrome), *world.store);
    world.scheduler.runDue();
    EXPECT_EQ(card.findChildren<QLabel*>("tabIcon").size(), 3) << "every row starts with its page's icon";
    // Earlier events are cleared so that the first one found later comes from the click.
    world.platform.simKeyEvents().clearPostedEvents();
    card.findChild<QPushButton*>("privateWindow")->click();
    // The key event may come after some delays of its own, so time moves in steps of 0.1 for at
    // most 2 seconds and stops at the first event. The event has to go to Chrome's process and not
    // to whichever application is in front.
    for (int i = 0; i < 20 && world.platform.simKeyEvents().postedEvents().isEmpty(); ++i)
        world.scheduler.advance(0.1);
    const auto posted = world.platform.simKeyEvents().postedEvents();
    ASSERT_FALSE(posted.isEmpty());
    EXPECT_EQ(posted.front().pid, world.desktop.applicationByBundleId(chrome)->info.pid);
    EXPECT_EQ(posted.front().keyCode, world.platform.simKeyEvents().keyCode(QStringLiteral("n")));
    EXPECT_TRUE(posted.front().modifiers.testFlag(KeyModifier::shift));
    EXPECT_FALSE(card.findChild<QPushButton*>("openAutomationSettings")->isVisibleTo(&card)) << "no error, no way there";
}

TEST_F(BrowsersOnDock, AFirstReadLoadsAndARefusedReadDisconnectsWithoutLosingTheList)
{
    // The first read starts and ends inside one call, so the loading state is already over when
    // that call returns. Recording it at each change signal is the way to see it. The list is
    // emptied before the second read, so an old true cannot count for it.
    QList<bool> loadingSeen;
    QObject::connect(&service(), &Observable::changed,
                     [&] { loadingSeen.append(service().loading().contains(chrome)); });
    service().setWantedBrowsers({chrome});
    EXPECT_TRUE(service().connected().contains(chrome));
    EXPECT_TRUE(loadingSeen.contains(true)) << "the first read shows";
    EXPECT_FALSE(service().loading().contains(chrome));
    loadingSeen.clear();
    service().refresh(chrome);
    EXPECT_FALSE(loadingSeen.contains(true)) << "a list that exists is read again quietly";

    // The user withdrew the permission: the message shows, the list stays.
    world.desktop.scripting().fail(chrome, ScriptHost::eventNotPermitted,
                                   QStringLiteral("Not authorized to send Apple events to Google Chrome."));
    // A refused read takes the connection and sets the error, but the tabs read before stay in the
    // service. The tile goes by the connection: it falls back to Search Tabs and its error mark
    // although three tabs are still listed.
    service().refresh(chrome);
    EXPECT_FALSE(service().connected().contains(chrome));
    EXPECT_TRUE(service().errors().value(chrome).contains("Not authorized"));
    EXPECT_EQ(tabs(chrome).size(), 3);
    const auto tile = [&] {
        return std::dynamic_pointer_cast<const BrowserTile>(
                   DockWidgetLiveBodies::make(DockWidgetKind::browser, *world.store, world.application(chrome), nullptr))
            ->content();
    };
    EXPECT_EQ(tile().title, "Search Tabs");
    EXPECT_TRUE(tile().hasError);

    // Polling goes on; the next good read connects it again.
    world.desktop.scripting().clearFailure(chrome);
    world.scheduler.advance(BrowserTabService::backgroundPollInterval);
    EXPECT_TRUE(service().connected().contains(chrome));
    EXPECT_FALSE(service().errors().contains(chrome));
    EXPECT_EQ(tile().title, "3 tabs");

    // Stopping drops the connections at once and leaves the lists alone, so they are a record of
    // the last read and no sign that a browser is connected.
    service().stop();
    EXPECT_TRUE(service().connected().isEmpty());
    EXPECT_EQ(tabs(chrome).size(), 3) << "what was read stays until read again";
}

TEST_F(BrowsersOnDock, ABrowserShownAgainKeepsItsConnectionAndIsReadAgain)
{
    service().setWantedBrowsers({safari, chrome});
    ASSERT_EQ(tabs(chrome).size(), 3);
    // The user takes the widget off Chrome's tile for a while.
    service().setWantedBrowsers({safari});
    // Connection and polling are separate: a browser no longer wanted keeps its connection but is
    // left out of the polls. The tab added next is therefore missed for a whole interval and found
    // by the first poll after the browser is wanted again.
    EXPECT_TRUE(service().connected().contains(chrome));
    browsers.windows(chrome)[0].tabs.append({QStringLiteral("Later"), QStringLiteral("https://later.example/"), 1077});
    world.scheduler.advance(BrowserTabService::backgroundPollInterval);
    EXPECT_EQ(tabs(chrome).size(), 3) << "a browser away from the dock is not read";

    service().setWantedBrowsers({safari, chrome});
    world.scheduler.advance(BrowserTabService::backgroundPollInterval);
    EXPECT_EQ(tabs(chrome).size(), 4) << "shown again, it is polled again";
}

TEST_F(BrowsersOnDock, ABrowserThatQuitHasNoTabsAndNoFailure)
{
    service().setWantedBrowsers({chrome});
    world.desktop.scripting().fail(chrome, ScriptHost::eventNotPermitted, QStringLiteral("Not authorized."));
    // The failure is put in place first, so that the quit has something to clear. The failure
    // stays set in the script world, so the empty error at the end comes from the service noticing
    // that the browser is closed, not from a read that succeeded.
    service().refresh(chrome);
    ASSERT_TRUE(service().errors().contains(chrome));
    // Its tile's error mark is offered to assistive tools as the way to the card.
    const auto tile = std::dynamic_pointer_cast<const BrowserTile>(
        DockWidgetLiveBodies::make(DockWidgetKind::browser, *world.store, world.application(chrome), nullptr));
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->actions().front().title, "Show Controls");
    world.desktop.terminate(world.desktop.applicationByBundleId(chrome)->info.pid);
    world.scheduler.advance(BrowserTabService::backgroundPollInterval);
    // The entry stays in the map with an empty list, which the list alone could not show, as a
    // missing entry would read as empty too.
    EXPECT_TRUE(service().tabs().contains(chrome));
    EXPECT_TRUE(tabs(chrome).isEmpty());
    EXPECT_FALSE(service().errors().contains(chrome)) << "a closed browser is no failure";
    EXPECT_EQ(world.desktop.applicationByBundleId(chrome), nullptr) << "and it is not started to be asked";
}

TEST_F(BrowsersOnDock, ABrowserWithoutScriptsOpensANewWindowThroughItsLauncher)
{
    // The order of the actions does not matter: a private window's action is passed over even when
    // it comes first. A name that merely ends in window, such as profile-manager-window, does not
    // count as a new window.
    const struct {
        QStringList actions;
        std::optional<QString> found;
    } launchers[] = {
        {{"new-window", "new-private-window"}, "new-window"},
        {{"NewPrivateWindow", "NewWindow"}, "NewWindow"},
        {{"new-private-window", "profile-manager-window"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& l : launchers)
        EXPECT_EQ(BrowserTabService::newWindowAction(l.actions), l.found) << l.actions.join(',').toStdString();

    QStringList opened;
    bool offers = true;
    // A separate service, given a launcher callback that records each call and answers as offers
    // says. It shares the world's scheduler, so the fixture's act still drives its commands. The
    // local name hides the fixture's accessor of the same name.
    BrowserTabService service(BrowserTabService::Dependencies{
        world.scheduler, world.gate, [](const QString&) { return true; },
        std::make_unique<AutomationService>(world.platform.scriptHost(), world.platform.automationConsent(), world.gate),
        nullptr, nullptr, {}, nullptr, {}, nullptr,
        [&](const QString& id) {
            opened.append(id);
            return offers;
        }});
    const QString firefox = QStringLiteral("firefox");
    EXPECT_TRUE(act([&](auto done) { service.openNewTab(firefox, done); }));
    EXPECT_EQ(opened, QStringList{firefox});
    EXPECT_FALSE(service.errors().contains(firefox));
    // A launcher without that action: the browser cannot be asked, and says so.
    offers = false;
    EXPECT_FALSE(act([&](auto done) { service.openNewTab(firefox, done); }));
    EXPECT_TRUE(service.errors().contains(firefox));
    // A browser that takes scripts is asked by script, never by its launcher.
    EXPECT_TRUE(act([&](auto done) { service.openNewTab(safari, done); }));
    // Two entries, both Firefox: the launcher is asked even on the try where it has no such
    // action. Safari's request went by script and added none.
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(BrowsersOnDock, NothingReadsABrowserWhileItsConsentIsStillAsked)
{
    // The workers have to be threaded before the permission and the service are made. The
    // permission is declared ahead of the service that holds a pointer to it, so it also outlives
    // it.
    ThreadedWorkers threaded;
    // A service of its own, made after the workers were threaded: its consent
    // check answers from another thread.
    AutomationPermission permission(world.platform.automationConsent(), world.gate);
    const Workspace& workspace = world.platform.workspace();
    BrowserTabService service(BrowserTabService::Dependencies{
        world.scheduler, world.gate,
        [&workspace](const QString& id) { return !workspace.runningApplications(id).isEmpty(); },
        std::make_unique<AutomationService>(world.platform.scriptHost(), world.platform.automationConsent(), world.gate),
        nullptr, nullptr, {}, nullptr, {}, &permission});
    service.setWantedBrowsers({chrome});
    // Counts as connected while the answer is still open, so being connected does not mean that a
    // read is allowed. The reload that follows must not slip through on it.
    ASSERT_TRUE(service.connected().contains(chrome)) << "connecting";
    service.refresh(chrome); // the card's Reload, say, before the answer
    EXPECT_FALSE(service.loading().contains(chrome)) << "no read starts before the answer";
    // The three tabs arrive without another request, so the answer itself starts the first read.
    ASSERT_TRUE(waitUntil([&] { return service.tabs().value(chrome).size() == 3; }));
}

TEST_F(BrowsersOnDock, AClosedRowGoesAtOnceAndFollowUpReadsSeeWhatCameAfter)
{
    service().setWantedBrowsers({chrome});
    // The closing set is filled and emptied again within one command, so it is recorded at each
    // change signal. It holds the tab's id, which lets the card mark a single row as busy.
    QList<QSet<QString>> closingSeen;
    QObject::connect(&service(), &Observable::changed, [&] { closingSeen.append(service().closing()); });
    const BrowserTab plain = tabs(chrome)[2];
    EXPECT_TRUE(act([&](auto done) { service().closeTab(plain, chrome, done); }));
    EXPECT_TRUE(closingSeen.contains(QSet<QString>{plain.id()})) << "the close button waits while it runs";
    EXPECT_TRUE(service().closing().isEmpty());
    ASSERT_EQ(tabs(chrome).size(), 2);

    // A page the browser opens by itself just after shows with the follow-up read.
    browsers.windows(chrome)[0].tabs.append({QStringLiteral("Popup"), QStringLiteral("https://popup.example/"), 1099});
    // The page was added after the close had already read the list again. It shows with the first
    // of the delayed reads that a close schedules, well before anyone asks for a refresh.
    world.scheduler.advance(BrowserTabService::followUpDelays[0]);
    EXPECT_EQ(tabs(chrome).size(), 3);

    // A failed close keeps the row and tells why.
    BrowserTab stale = tabs(chrome)[0];
    stale.url = QUrl("https://elsewhere.example/");
    stale.nativeID.reset();
    EXPECT_FALSE(act([&](auto done) { service().closeTab(stale, chrome, done); }));
    EXPECT_EQ(service().errors().value(chrome), "Tab changed. Refresh and try again.");
    // The count is the same as before the attempt, and the closing mark is gone as well, so the
    // row can be used again after a failure.
    EXPECT_EQ(tabs(chrome).size(), 3);
    EXPECT_TRUE(service().closing().isEmpty());

    // A new tab for a browser without scripts tells so under its own id.
    EXPECT_FALSE(act([&](auto done) { service().openNewTab(QString(), done); }));
    EXPECT_TRUE(service().errors().contains(QString()));
}

TEST_F(BrowsersOnDock, PagesRefusingScriptsStopMediaReadsUntilTheCardOpens)
{
    service().setWantedBrowsers({chrome, arc});
    // Kept as copies, because the reads below replace the list while the key has to name the same
    // tab throughout.
    const BrowserTab video = tabs(chrome)[0];
    const QString key = BrowserTabService::mediaKey(chrome, video);
    // Arc's pages are not asked.
    service().setMediaVisible(tabs(arc)[0], arc, true);
    EXPECT_FALSE(service().mediaStates().contains(BrowserTabService::mediaKey(arc, tabs(arc)[0])));

    world.desktop.scripting().fail(chrome, std::nullopt,
                                   QStringLiteral("Executing JAVASCRIPT through AppleScript is turned off."));
    service().setMediaVisible(video, chrome, true);
    EXPECT_TRUE(service().mediaUnavailable().contains(chrome));
    EXPECT_FALSE(service().errors().contains(chrome)) << "a media read never reports";
    world.desktop.scripting().clearFailure(chrome);
    // The pages would answer again by now, yet nothing is read: one refusal blocks media reads for
    // the whole browser, and a single request does not lift that.
    service().requestMediaRead(video, chrome);
    EXPECT_FALSE(service().mediaStates().contains(key)) << "no read while the pages refuse";

    // Opening the card clears the refusal, and its next faster poll reads the rows still marked
    // visible. The wait is that interval, the refresh delay and a little more to get past the
    // deadline.
    service().setInspecting(true, chrome);
    EXPECT_FALSE(service().mediaUnavailable().contains(chrome));
    world.scheduler.advance(BrowserTabService::inspectingPollInterval + BrowserTabService::refreshDelay + 0.01);
    EXPECT_EQ(service().mediaStates().value(key), (BrowserTabMediaState{true, true, false}))
        << "the card's read reads the rows on screen again";

    // A row scrolled away is not written.
    service().setMediaVisible(video, chrome, false);
    // The page has stopped playing but the stored state still says playing, which shows that a
    // read for a row out of sight leaves the state untouched.
    browsers.windows(chrome)[0].tabs[0].playing = false;
    service().requestMediaRead(video, chrome);
    EXPECT_TRUE(service().mediaStates().value(key).playing);
    service().setInspecting(false, chrome);
}

TEST_F(BrowsersOnDock, TheCardShowsTheFirstLoadTheMediaNoteAndTheConnectPrompt)
{
    // Declared before the card, which gets a pointer to it and ends its editing state when it is
    // destroyed. The card is held by a unique pointer so that the test can destroy it halfway and
    // look at what is left.
    DockInteractionState interaction;
    auto owned = std::make_unique<BrowserCard>(world.application(chrome), *world.store, &interaction);
    BrowserCard& card = *owned;
    QWidget* indicator = card.findChild<QWidget*>("firstLoad");
    ASSERT_TRUE(indicator);
    EXPECT_TRUE(card.findChild<QPushButton*>("connectBrowser")->isVisibleTo(&card)) << "not connected yet";
    EXPECT_FALSE(card.findChild<QToolButton*>("reload")->isEnabled());
    QList<bool> spinning;
    // As with the loading state, the indicator turns and stops within one call, so its property is
    // sampled at each change signal.
    QObject::connect(&service(), &Observable::changed, [&] {
        spinning.append(indicator->property("active").toBool());
    });
    service().setWantedBrowsers({chrome});
    EXPECT_TRUE(spinning.contains(true)) << "the first read turns the indicator";
    EXPECT_FALSE(indicator->property("active").toBool());
    EXPECT_FALSE(card.findChild<QPushButton*>("connectBrowser")->isVisibleTo(&card));
    EXPECT_TRUE(card.findChild<QToolButton*>("reload")->isEnabled());
    EXPECT_EQ(card.findChildren<QWidget*>("tabRow").size(), 3);
    EXPECT_TRUE(service().inspecting(chrome));

    world.desktop.scripting().fail(chrome, std::nullopt, QStringLiteral("JavaScript from Apple Events is off."));
    // Marking a row visible triggers a media read, which fails here and brings up the note. The
    // note is about the browser's pages, so the second tab does as well as the one with the video.
    service().setMediaVisible(tabs(chrome)[1], chrome, true);
    EXPECT_TRUE(card.findChild<QLabel*>("mediaNote")->isVisibleTo(&card));
    world.desktop.scripting().clearFailure(chrome);

    // Typing a query keeps the dock on screen; closing the card ends that.
    QLineEdit* field = card.findChild<QLineEdit*>();
    ASSERT_TRUE(field);
    // The focus event is sent directly because the card is never shown, and a hidden widget does
    // not get keyboard focus.
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(field, &in);
    EXPECT_TRUE(interaction.isEditing());
    owned.reset();
    EXPECT_FALSE(interaction.isEditing());
    EXPECT_FALSE(service().inspecting(chrome)) << "a closed card stops the faster reads";
}

TEST_F(BrowsersOnDock, AnErrorSoonAfterATileActionOpensTheCard)
{
    service().setWantedBrowsers({chrome});
    const DockApplication application = world.application(chrome);
    QSignalSpy cards(world.store.get(), &DockStore::applicationCardRequested);
    auto tile = std::dynamic_pointer_cast<const BrowserTile>(
        DockWidgetLiveBodies::make(DockWidgetKind::browser, *world.store, application, nullptr));
    // The limit itself is outside: an error 4.9 seconds after the action opens the card, one at
    // exactly 5.0 does not.
    const struct {
        double after;
        bool opens;
    } cases[] = {{4.9, true}, {5.0, false}};
    for (const auto& c : cases) {
        cards.clear();
        // Each round starts from a good read, so the failure below is a new error and not one left
        // over from the round before.
        world.desktop.scripting().clearFailure(chrome);
        service().refresh(chrome);
        ASSERT_FALSE(service().errors().contains(chrome));
        for (const auto& action : tile->actions())
            if (action.name == QLatin1String("BrowserNewTab"))
                action.run();
        // The new tab has to succeed before time moves. The error then comes from a later refresh,
        // so it is the time since the action that decides whether the card opens, not a failure of
        // the action itself.
        world.scheduler.runDue();
        world.scheduler.advance(c.after);
        world.desktop.scripting().fail(chrome, std::nullopt, QStringLiteral("Chrome got an error."));
        service().refresh(chrome);
        ASSERT_TRUE(service().errors().contains(chrome));
        ASSERT_EQ(cards.size(), c.opens ? 1 : 0) << c.after;
        if (c.opens)
            EXPECT_EQ(cards.front().value(0).toString(), application.id);
    }
}

} // namespace morvick::browser_tabs_test
