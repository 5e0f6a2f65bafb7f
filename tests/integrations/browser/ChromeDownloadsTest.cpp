/*
 * Checks how a running Chrome download is read from the browser's accessibility tree and carried
 * through to the dock tile. The plain text cases come first, then reads of a simulated toolbar,
 * then the whole path in which BrowserTabService polls, stores the latest ChromeDownloadState and
 * the tile is built from it. A state lists whether a download runs, its share if known, whether it
 * finished and whether Chrome could be read. The dock tests need Chrome launched before its
 * toolbar is simulated, and a poll before a change in the toolbar is expected in the service.
 */
#include "dock/model/DockStore.h"
#include "dock/model/DockStoreTestWorld.h"
#include "foundation/Clock.h"
#include "integrations/browser/BrowserTabService.h"
#include "integrations/browser/ChromeDownloads.h"
#include "integrations/browser/ui/BrowserTile.h"
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimAccessibilityWorld.h"
#include "platform/sim/SimFaults.h"
#include "system/workspace/AutomationService.h"
#include "platform/sim/apps/SimBrowsers.h"
#include "platform/sim/apps/SimChromeDownloads.h"
#include "support/TestSupport.h"
#include "widgets/framework/ui/DockWidgetLiveBodies.h"

#include <gtest/gtest.h>

namespace morvick::chrome_downloads_test {

using namespace morvick::test;
using Reading = ChromeDownloadReader::TextReading;

const QString chromeID = QStringLiteral("com.google.Chrome");

TEST(ChromeDownloadText, PhrasesAndPercentsReadAsTheToolbarMeansThem)
{
    // Each reading is active, share, finished. A decimal comma counts, so "42,5 %" gives 0.425,
    // while 250 % is no valid share and leaves only the running state. At 100 % the wording
    // decides: "downloading" stays active with 1.0, the bare "Downloads" turns into finished
    // without a share. A cancelled download gives nothing, even with a percentage beside it.
    const struct {
        const char* text;
        Reading reading;
    } cases[] = {
        {"Downloading report.pdf 42,5 %", {true, 0.425, false}},
        {"Download concluído", {false, std::nullopt, true}},
        {"TRANSFERÊNCIA CONCLUÍDA", {false, std::nullopt, true}},
        {"downloading 100 %", {true, 1.0, true}},
        {"Downloading 250 %", {true, std::nullopt, false}},
        {"Downloads 7%", {true, 0.07, false}},
        {"Downloads", {false, std::nullopt, false}},
        {"Downloads 100%", {false, std::nullopt, true}},
        {"Download canceled 40 %", {false, std::nullopt, false}},
        {"No active downloads", {false, std::nullopt, false}},
        {"Em andamento", {true, std::nullopt, false}},
        {"", {false, std::nullopt, false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChromeDownloadReader::parseText(QString::fromUtf8(c.text)), c.reading) << c.text;
}

// Chrome's accessibility tree on its own: a window whose toolbar may hold the
// download control.
struct ChromeTree : ::testing::Test {
    // Declaration order matters: the world takes the faults, and the accessibility and Chrome
    // simulations take the world, so each must exist before the next is built.
    SimFaults faults;
    SimAccessibilityWorld world{faults};
    SimAccessibility accessibility{world};
    ManualClock clock;
    static constexpr int pid = 4242;
    SimChromeDownloads chrome{world};

    ChromeTree() { chrome.install(pid); }
    ChromeDownloadState read() { return ChromeDownloadReader::read(accessibility, pid, clock); }
};

TEST_F(ChromeTree, TheToolbarsDownloadControlIsRead)
{
    // An idle toolbar still counts as readable, which sets it apart from the unreadable state.
    // Cancelling after the finish also has to clear the finished flag.
    EXPECT_EQ(read(), (ChromeDownloadState{false, std::nullopt, false, true})) << "a toolbar without downloads";
    chrome.start(QStringLiteral("photos.zip"));
    EXPECT_EQ(read(), (ChromeDownloadState{true, std::nullopt, false, true}));
    chrome.setProgress(0.3);
    EXPECT_EQ(read(), (ChromeDownloadState{true, 0.3, false, true}));
    chrome.finish();
    EXPECT_EQ(read(), (ChromeDownloadState{false, std::nullopt, true, true}));
    chrome.cancel();
    EXPECT_EQ(read(), (ChromeDownloadState{false, std::nullopt, false, true}));
}

TEST_F(ChromeTree, AnIndicatorAtItsEndCompletesWithoutUndoingWhatTheTextSaid)
{
    // The group's title says that a download runs but holds no percentage, so the share can only
    // come from the indicator: 30 of a maximum of 100 gives 0.3.
    const AXElement group = world.add(chrome.toolbar(), QStringLiteral("AXGroup"), QStringLiteral("Downloads in progress"));
    const AXElement indicator = world.add(group, QStringLiteral("AXProgressIndicator"));
    world.set(indicator, QStringLiteral("AXMaxValue"), AXValue(100.0));
    world.set(indicator, QString::fromLatin1(ax::value), AXValue(30.0));
    EXPECT_EQ(read(), (ChromeDownloadState{true, 0.3, false, true}));
    // At 100 of 100 the indicator reports completion and no share, yet the group's title still
    // says in progress, so active stays true.
    world.set(indicator, QString::fromLatin1(ax::value), AXValue(100.0));
    EXPECT_EQ(read(), (ChromeDownloadState{true, std::nullopt, true, true}));
    // A maximum not above the minimum says nothing.
    world.set(indicator, QStringLiteral("AXMinValue"), AXValue(100.0));
    // With minimum and maximum both 100 the range is empty and no share can be worked out; only
    // what the title said remains.
    EXPECT_EQ(read(), (ChromeDownloadState{true, std::nullopt, false, true}));
}

TEST_F(ChromeTree, DownloadControlsOutsideToolbarsAndUnreadableChromeGiveNothing)
{
    // The button goes directly into the window, beside the toolbar, so its 40 % must be ignored
    // although the text alone would parse as a running download.
    const auto windows = world.read(AXElement::application(pid), QString::fromLatin1(ax::windows));
    ASSERT_TRUE(windows && windows->elements() && !windows->elements()->isEmpty());
    world.add(windows->elements()->first(), QStringLiteral("AXButton"), QStringLiteral("Downloading 40 %"));
    EXPECT_EQ(read(), (ChromeDownloadState{false, std::nullopt, false, true}));

    // A pid of 0 is also what the dock test's lookup returns when the browser has no running
    // process.
    EXPECT_EQ(ChromeDownloadReader::read(accessibility, 0, clock), ChromeDownloadState::unreadable()) << "not running";
    world.setTrusted(false);
    EXPECT_EQ(read(), ChromeDownloadState::unreadable());
    // Trust is restored first, so the next unreadable result can only come from the application
    // having no windows.
    world.setTrusted(true);
    world.removeApplication(pid);
    world.addApplication(pid);
    EXPECT_EQ(read(), ChromeDownloadState::unreadable()) << "no windows";
}

TEST_F(ChromeTree, AReadStaysWithinItsBudgetOfElements)
{
    // A deep chain past the depth limit and a wide toolbar past the budget.
    AXElement parent = chrome.toolbar();
    // Each new group becomes the parent of the next, which puts the button below 20 nested levels.
    for (int depth = 0; depth < 20; ++depth)
        parent = world.add(parent, QStringLiteral("AXGroup"));
    world.add(parent, QStringLiteral("AXButton"), QStringLiteral("Downloading 10 %"));
    EXPECT_FALSE(read().active) << "deeper than the walk goes";
    for (int i = 0; i < 400; ++i)
        world.add(chrome.toolbar(), QStringLiteral("AXButton"), QStringLiteral("Bookmark"));
    // Added after the 400 bookmarks, so a walk in child order uses up its budget before it gets
    // here.
    world.add(chrome.toolbar(), QStringLiteral("AXButton"), QStringLiteral("Downloading 10 %"));
    const int before = world.callCount();
    EXPECT_FALSE(read().active) << "past the budget";
    // The ceiling follows elementBudget and not the size of the tree, so a walk that went on
    // querying after its budget was spent would exceed it.
    EXPECT_LT(world.callCount() - before, 6 * (ChromeDownloadReader::elementBudget + 10));
}

// Chrome (and its beta) on the simulated desktop, followed by the store.
struct ChromeOnDock : ::testing::Test {
    DockStoreTestWorld world;
    SimBrowsers browsers{world.desktop, world.desktop.scripting()};
    SimChromeDownloads downloads{world.desktop.accessibility()};

    ChromeOnDock()
    {
        // The order is needed: the pid passed to the download simulation belongs to the launched
        // process, and the store is made last so that it starts with Chrome already pinned and
        // running.
        world.pin({world.install(chromeID, QStringLiteral("Google Chrome"))});
        browsers.install();
        world.desktop.launch(chromeID);
        downloads.install(world.desktop.applicationByBundleId(chromeID)->info.pid);
        world.makeStore();
    }
    BrowserTabService& service() { return world.store->browsers(); }
    // One poll of the browser's tabs, which reads the downloads after it.
    void poll()
    {
        service().refresh(chromeID);
        world.scheduler.runDue();
    }
    BrowserTileContent tile()
    {
        // The body is built anew on each call and so shows the store as it is now. The content is
        // returned by value and outlives the body; if the body is no BrowserTile, default content
        // comes back instead of a null access.
        const auto body = DockWidgetLiveBodies::make(DockWidgetKind::browser, *world.store, world.application(chromeID), nullptr);
        const auto* browser = dynamic_cast<const BrowserTile*>(body.get());
        return browser ? browser->content() : BrowserTileContent{};
    }
};

TEST_F(ChromeOnDock, ARunningDownloadIsFollowedAndItsEndCountedOnce)
{
    service().setWantedBrowsers({chromeID});
    world.scheduler.runDue();
    EXPECT_EQ(service().chromeDownload(), (ChromeDownloadState{false, std::nullopt, false, true}));

    downloads.start(QStringLiteral("movie.mkv"));
    poll();
    EXPECT_EQ(tile().title, QString::fromUtf8("Downloading…")) << "no share known yet";
    EXPECT_TRUE(tile().downloading);
    // 0.427 is 42.7 %, and the tile cuts it to 42 instead of rounding up to 43, while the service
    // keeps the finer value.
    downloads.setProgress(0.427);
    poll();
    EXPECT_NEAR(service().chromeDownload().progress.value_or(0), 0.427, 1e-9) << "the indicator tells more than the title";
    EXPECT_EQ(tile().title, QString::fromUtf8("Downloading… 42%"));

    downloads.finish();
    poll();
    EXPECT_EQ(service().downloadCompletionCount(), 1);
    EXPECT_TRUE(service().showingFinishedDownload());
    EXPECT_EQ(tile().download, 1.0) << "the finished download shows full";
    EXPECT_FALSE(tile().downloading);
    // Chrome still shows the finished download, so a count made per poll rather than per change
    // would reach 2 here.
    poll();
    EXPECT_EQ(service().downloadCompletionCount(), 1) << "the same finished state counts once";
    // Only the passing of finishedHold ends the display; the toolbar itself has not changed since
    // the finish.
    world.scheduler.advance(BrowserTabService::finishedHold);
    EXPECT_FALSE(service().showingFinishedDownload());
    EXPECT_EQ(tile().download, std::nullopt);
}

TEST_F(ChromeOnDock, AReadInFlightWhenTheServiceStopsStoresNothing)
{
    // Must stand before the service, which sets up its workers when it is built, and so is also
    // destroyed after it.
    ThreadedWorkers threaded;
    // The store made before the workers were threaded keeps inline ones; a
    // fresh service over the same desktop reads on a real thread.
    const Workspace& workspace = world.platform.workspace();
    BrowserTabService service(BrowserTabService::Dependencies{
        world.scheduler, world.gate,
        [&workspace](const QString& id) { return !workspace.runningApplications(id).isEmpty(); },
        std::make_unique<AutomationService>(world.platform.scriptHost(), world.platform.automationConsent(), world.gate),
        nullptr, &world.platform.accessibility(),
        [&workspace](const QString& id) {
            const auto running = workspace.runningApplications(id);
            return running.isEmpty() ? 0 : running.first().pid;
        }});
    downloads.start(QStringLiteral("a.iso"));
    downloads.setProgress(0.5);
    service.setWantedBrowsers({chromeID});
    // 0.5 has to be stored before the held read begins, or a dropped result could not be told from
    // one that never came.
    ASSERT_TRUE(waitUntil([&] { return service.chromeDownload().active; }));
    EXPECT_EQ(service.chromeDownload().progress, 0.5);

    // The next read is held inside Chrome until the service has stopped.
    Latch entered, release;
    const int pid = downloads.pid();
    // With a delay set, calls into Chrome spend time and reach the sink, which blocks the reading
    // thread there.
    world.desktop.accessibility().setApplicationDelay(pid, 0.001);
    world.desktop.accessibility().setTimeSink([&](double) {
        entered.open();
        release.wait();
    });
    downloads.setProgress(0.75);
    service.refresh(chromeID);
    ASSERT_TRUE(waitUntil([&] { return entered.isOpen(); }));
    EXPECT_TRUE(service.readingDownloads());
    // Must return while the read is still blocked: release is opened only afterwards by this same
    // thread, so a stop that waited for the read would hang.
    service.stop();
    EXPECT_TRUE(service.readingDownloads()) << "no second read starts while one is out";
    release.open();
    ASSERT_TRUE(waitUntil([&] { return !service.readingDownloads(); }));
    // Delivers whatever the worker queued for this thread; a late result of 0.75 would otherwise
    // go unnoticed by the next check.
    QCoreApplication::processEvents();
    EXPECT_EQ(service.chromeDownload().progress, 0.5) << "the stale read is dropped";
    // The sink refers to the latches of this test, so it is removed before they go out of scope.
    world.desktop.accessibility().setTimeSink({});
}

TEST_F(ChromeOnDock, OtherBrowsersAndChromesBetaAreNotRead)
{
    const QString beta = QStringLiteral("com.google.Chrome.beta");
    world.pin({world.install(beta, QStringLiteral("Google Chrome Beta"))});
    world.desktop.launch(beta);
    downloads.start(QStringLiteral("b.iso"));
    downloads.setProgress(0.2);
    // Regular Chrome runs with a download at 20 %, but only the beta is wanted, so that download
    // must not appear in the service.
    service().setWantedBrowsers({beta});
    world.scheduler.runDue();
    EXPECT_FALSE(service().chromeDownload().active);
    EXPECT_FALSE(service().readingDownloads());
}

} // namespace morvick::chrome_downloads_test
