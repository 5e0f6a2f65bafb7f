/*
 * Runs a session and its prompt sending against a simulated ChatGPT application, from the key
 * events and the clipboard on one side to the accessibility reads on the other. The fixture
 * installs and launches the application, hands it the keys posted to its process and builds the
 * session on the same platform. Most tests move a manual clock with send and settle. Two use real
 * worker threads, where the order of setting up and taking down matters.
 */
#include "integrations/chatgpt/ChatGPTAsk.h"
#include "integrations/chatgpt/ChatGPTNavigation.h"
#include "integrations/chatgpt/ChatGPTSession.h"
#include "integrations/chatgpt/ui/ChatGPTViews.h"

#include "foundation/Clock.h"
#include "platform/SimPlatform.h"
#include "platform/UserDefaults.h"
#include "platform/sim/SimAccessibilityWorld.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimKeyEvents.h"
#include "platform/sim/apps/SimApplications.h"
#include "platform/sim/apps/SimChatGPT.h"
#include "system/session/DesktopActivityGate.h"
#include "support/TestSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

namespace morvick {
namespace {

// The ChatGPT application on the simulated desktop, with the session that
// follows it.
struct SimulatedChatGPT : ::testing::Test {
    // The platform comes first and the session last. Members are destroyed in reverse, so the
    // session goes while the scheduler, the gate and the platform it refers to still exist.
    SimPlatform platform;
    SimDesktop& desktop = platform.desktop();
    ManualScheduler& scheduler = platform.manualScheduler();
    DesktopActivityGate gate;
    SimKeyEvents& keys = static_cast<SimKeyEvents&>(platform.keyEvents());
    const QString id = QStringLiteral("com.openai.chat");
    // The process launched by the constructor. Tests that let the session start the application
    // again ask the session for the running one instead.
    int pid = 0;
    QString path;
    SimChatGPT app{desktop.accessibility(), scheduler};
    std::unique_ptr<ChatGPTSession> session;

    SimulatedChatGPT()
    {
        SimInstalledApplication application;
        application.bundleIdentifier = id;
        application.name = QStringLiteral("ChatGPT");
        path = desktop.addApplication(application).path;
        pid = desktop.launch(id);
        app.install(pid);
        app.setPasteSource([] { return QGuiApplication::clipboard()->text(); });
        keys.setReceiver([this](const SimKeyEvents::PostedEvent& event) {
            // Keys posted to any other process are dropped, so a prompt sent to the wrong pid
            // would never show up in the application.
            if (event.pid == pid)
                app.keyPressed(event.keyCode, event.keyDown, event.modifiers.testFlag(KeyModifier::command));
        });
        makeSession();
        // A known text to find again: a send borrows the clipboard for its paste, and the tests
        // check that this text is back afterwards. The clipboard is shared by the whole process,
        // so it is set anew for each test.
        QGuiApplication::clipboard()->setText(QStringLiteral("the user's own copy"));
    }
    // Its workers take the mode in force when it is made.
    void makeSession()
    {
        // Also replaces a session already made, which a test needs after it has changed how
        // workers run.
        session = std::make_unique<ChatGPTSession>(
            ChatGPTSession::Dependencies { platform.defaults().standard(), platform.workspace(),
                platform.accessibility(), scheduler, gate, platform.keyEvents(), PromptClipboard::system() });
    }
    // The receiver captured this and must not outlive the fixture.
    ~SimulatedChatGPT() override { keys.setReceiver({}); }

    // Sends through the session's own dependencies and moves time until the callback comes, for at
    // most 100 steps of 0.05 s, that is 5 simulated seconds. Returns the failure's text, or
    // nothing when the send went well.
    std::optional<QString> send(const QString& prompt)
    {
        bool finished = false;
        std::optional<QString> result;
        ChatGPTAsk::send(session->askDependencies(), prompt, path, [&](std::optional<QString> failure) {
            finished = true;
            result = failure;
        });
        for (int i = 0; i < 100 && !finished; ++i) {
            scheduler.advance(0.05);
            QCoreApplication::processEvents();
        }
        // A send that never answers would also return nothing and look like a success; this check
        // tells the two apart.
        EXPECT_TRUE(finished);
        return result;
    }
    void settle(double seconds)
    {
        // Events run after each step, so work queued by a timer is done before time moves on.
        for (double t = 0; t < seconds; t += 0.1) {
            scheduler.advance(0.1);
            QCoreApplication::processEvents();
        }
    }
};

TEST_F(SimulatedChatGPT, APromptArrivesInANewChatAndItsReplyIsFollowed)
{
    const QString budget = app.addConversation(QStringLiteral("Budget"));
    // An existing chat is open on purpose, so the test can tell a new chat from a prompt typed
    // into the old one.
    app.open(budget);
    session->setMonitoring(true);
    EXPECT_TRUE(session->connected());
    EXPECT_EQ(session->recentConversations().first().title, QStringLiteral("Budget"));

    // The spaces and the line break around the prompt are trimmed before it is sent.
    EXPECT_EQ(send(QStringLiteral("  Plan a trip to Lisbon\n")), std::nullopt);
    EXPECT_EQ(app.sentPrompts(), QStringList{QStringLiteral("Plan a trip to Lisbon")});
    EXPECT_NE(app.openConversation(), budget); // a new chat, not the one that was open
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("the user's own copy"));

    // Reads at once instead of waiting for the next poll, while the reply is still being written.
    session->refresh();
    ASSERT_EQ(session->activeConversations().size(), 1);
    EXPECT_EQ(session->activeConversations().first().title, QStringLiteral("Plan a trip to Lisbon"));
    const ChatGPTTileContent writing = ChatGPTTileContent::of(*session, QStringLiteral("ChatGPT"), true);
    EXPECT_EQ(writing.status, QString::fromUtf8("Writing…"));
    EXPECT_TRUE(writing.working);

    // The reply's own time, then room for two fallback polls, as a finish seen only as ready takes
    // two reads to confirm, and a second to spare.
    settle(SimChatGPT::defaultReplySeconds + 2 * ChatGPTSession::fallbackInterval + 1);
    EXPECT_EQ(session->completionCount(), 1);
    EXPECT_TRUE(session->activeConversations().isEmpty());
}

TEST_F(SimulatedChatGPT, ASendStopsWhenNoNewChatComesForward)
{
    const QString budget = app.addConversation(QStringLiteral("Budget"));
    app.open(budget);
    // The application gets the keys for a new chat but stays in Budget. Pasting anyway would put
    // the prompt into a conversation the user did not choose.
    app.setIgnoresNewChat(true);
    const std::optional<QString> failure = send(QStringLiteral("Delete everything"));
    EXPECT_EQ(failure, ChatGPTAsk::newChatFailure());
    EXPECT_TRUE(app.sentPrompts().isEmpty());
    // Nothing was even pasted: the send stops before the paste, not just before the return key.
    EXPECT_EQ(app.composerText(), QString());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("the user's own copy"));
}

// ChatGPT never comes forward: after 1.2 s of looking the send gives up,
// before any key is pressed or the clipboard is touched.
TEST_F(SimulatedChatGPT, ASendGivesUpWhenChatGPTDoesNotComeForward)
{
    // An application with this policy cannot become the active one, so each check for it fails.
    desktop.setActivationPolicy(pid, ActivationPolicy::Prohibited);
    const double start = scheduler.clock().continuousSeconds();
    EXPECT_EQ(send(QStringLiteral("Plan a trip")), ChatGPTAsk::activationFailure());
    const double waited = scheduler.clock().continuousSeconds() - start;
    // The small allowance is for rounding in the sum of many clock steps.
    EXPECT_GE(waited, ChatGPTAsk::activationChecks * ChatGPTAsk::activationCheck - 1e-9);
    // Send moves time in steps of 0.05 s, so the answer can come slightly after 1.2 s but has to
    // come before 1.3 s.
    EXPECT_LT(waited, 1.3);
    EXPECT_TRUE(keys.postedEvents().isEmpty());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("the user's own copy"));
}

TEST_F(SimulatedChatGPT, NothingToSendAndNotRunning)
{
    // A blank prompt counts as done and not as a failure, and no key is posted for it.
    EXPECT_EQ(send(QStringLiteral(" \n\t")), std::nullopt);
    EXPECT_TRUE(keys.postedEvents().isEmpty());
    desktop.terminate(pid);
    // The session learns here that the process is gone; the tile's status below is derived from
    // what this refresh found.
    session->refresh();
    EXPECT_EQ(session->problem(), ChatGPTSession::Problem::notRunning);
    EXPECT_EQ(ChatGPTTileContent::of(*session, QStringLiteral("ChatGPT"), true).status, QStringLiteral("Not open"));
}

// Every applied read is counted, with the time it took from its start to
// its result.
TEST_F(SimulatedChatGPT, EachReadIsCountedWithTheTimeItTook)
{
    app.open(app.addConversation(QStringLiteral("Budget")));
    double spent = 0;
    desktop.accessibility().setApplicationDelay(pid, 0.001);
    // Every call to the application costs a millisecond, and the sink moves the manual clock by
    // the same amount. The time a read takes is then exactly the sum of its calls, which spent
    // adds up independently.
    desktop.accessibility().setTimeSink([&](double seconds) {
        spent += seconds;
        scheduler.manualClock().advance(seconds);
    });
    EXPECT_EQ(session->readCount(), 0);
    session->refresh();
    EXPECT_EQ(session->readCount(), 1);
    // The first refresh also set up the watch, which is no part of the read.
    EXPECT_GT(session->lastReadDuration(), 0.0);
    // Strictly less, because spent also holds the calls that set up the watch.
    EXPECT_LT(session->lastReadDuration(), spent);
    // Counted from zero: the watch is in place now, so the second refresh is all read and the two
    // figures must agree.
    spent = 0;
    session->refresh();
    EXPECT_EQ(session->readCount(), 2);
    EXPECT_NEAR(session->lastReadDuration(), spent, 1e-9);
    // The sink refers to a local variable, so it is removed before the test ends.
    desktop.accessibility().setTimeSink({});

    // With the application gone nothing is read, so nothing is counted.
    desktop.terminate(pid);
    session->refresh();
    EXPECT_EQ(session->readCount(), 2);
}

TEST_F(SimulatedChatGPT, ConnectingAsksForTrustFirstThenOpensTheApplicationAndFollowsIt)
{
    desktop.permissions().accessibilityTrusted = false;
    // Without the permission the call returns false, and monitoring stays off even after time has
    // passed.
    EXPECT_FALSE(session->connectApplication());
    settle(1);
    EXPECT_EQ(session->problem(), ChatGPTSession::Problem::accessibility);
    EXPECT_FALSE(session->isMonitoring());

    desktop.permissions().accessibilityTrusted = true;
    desktop.terminate(pid);
    // True means that connecting has begun, not that it is done: the application is launched and
    // followed only after the connection delay.
    EXPECT_TRUE(session->connectApplication());
    settle(ChatGPTSession::connectionDelay + 0.5);
    ASSERT_TRUE(session->runningApplication().has_value());
    EXPECT_TRUE(session->isMonitoring());

    // Not installed at all: nothing opens, and following it says why.
    session->setMonitoring(false);
    // The fixture's process was terminated above, so the pid of the one the session started comes
    // from the session.
    desktop.terminate(session->runningApplication()->pid);
    desktop.removeApplication(id);
    // Cleared so that the message checked below can only come from this attempt.
    session->setError(std::nullopt);
    // True again although nothing is installed; the caller learns of it later, through the problem
    // and the error.
    EXPECT_TRUE(session->connectApplication());
    settle(ChatGPTSession::connectionDelay + 0.5);
    EXPECT_TRUE(session->isMonitoring());
    EXPECT_EQ(session->problem(), ChatGPTSession::Problem::notRunning);
    EXPECT_EQ(session->error(), QStringLiteral("Open the ChatGPT app to connect."));
}

TEST_F(SimulatedChatGPT, AccessibilityModesArePutBackWhenMonitoringStops)
{
    const AXElement root = AXElement::application(pid);
    // Reads the attribute straight from the simulated application, so the test sees what was
    // really written there and not what the session believes.
    const auto mode = [&] {
        return desktop.accessibility().value(root, QString::fromLatin1(ax::manualAccessibility));
    };
    // No value at all before monitoring, which differs from the false that is left behind after
    // it.
    EXPECT_FALSE(mode().has_value());
    session->setMonitoring(true);
    EXPECT_EQ(mode(), std::optional<AXValue>(AXValue(true)));
    session->setMonitoring(false);
    EXPECT_EQ(mode(), std::optional<AXValue>(AXValue(false)));
}

TEST_F(SimulatedChatGPT, AnAnsweredQuestionLeavesTheChatIdle)
{
    const QString budget = app.addConversation(QStringLiteral("Budget"));
    app.open(budget);
    // Asked before monitoring starts, so the very first read has to find it.
    app.askQuestion(QStringLiteral("May I run the database migration now?"));
    session->setMonitoring(true);
    ASSERT_TRUE(session->needsAttention());
    EXPECT_EQ(session->activeConversations().first().pendingInput,
              QStringLiteral("May I run the database migration now?"));
    app.answerQuestion();
    // The open chat no longer shows its question, so one read is enough to end the wait, with no
    // timeout involved.
    session->refresh();
    EXPECT_FALSE(session->needsAttention());
    EXPECT_TRUE(session->activeConversations().isEmpty());
}

TEST_F(SimulatedChatGPT, AConversationPickedOnTheCardOpensInTheApplication)
{
    const QString budget = app.addConversation(QStringLiteral("Budget"));
    const QString trip = app.addConversation(QStringLiteral("Trip"));
    // Another chat is open, so the pick has to change something to pass.
    app.open(budget);
    session->setMonitoring(true);
    ChatGPTConversation wanted;
    wanted.id = trip;
    wanted.title = QStringLiteral("Trip");
    // True says only that the pick was accepted; the row is found and pressed while time runs on.
    ASSERT_TRUE(session->select(wanted));
    settle(1);
    EXPECT_EQ(app.openConversation(), trip);
    EXPECT_EQ(session->error(), std::nullopt);

    // A conversation the sidebar no longer lists: three tries, then a word.
    wanted.id = QStringLiteral("gone");
    ASSERT_TRUE(session->select(wanted));
    // The first try comes after firstWait and the two others after a retryWait each; the extra
    // 0.05 s lets the third one run.
    settle(ChatGPTNavigation::firstWait + 2 * ChatGPTNavigation::retryWait + 0.05);
    EXPECT_EQ(app.openConversation(), trip);
    EXPECT_EQ(session->error(), ChatGPTNavigation::unavailableMessage());

    // Monitoring switched off before the row is found: the pick is dropped.
    session->setMonitoring(true);
    wanted.id = budget;
    wanted.title = QStringLiteral("Budget");
    ASSERT_TRUE(session->select(wanted));
    session->setMonitoring(false);
    // More than enough for a pick that was still alive to open Budget, as the first one here did
    // for Trip.
    settle(1);
    EXPECT_EQ(app.openConversation(), trip);
    // The message left by the failed pick has to be gone as well.
    EXPECT_EQ(session->error(), std::nullopt);

    // With the application closed, a pick starts it and follows it.
    desktop.terminate(pid);
    // Monitoring is off and the process has ended, so this one call has to bring both back.
    EXPECT_TRUE(session->select(wanted));
    settle(ChatGPTSession::connectionDelay + 0.5);
    EXPECT_TRUE(session->runningApplication().has_value());
    EXPECT_TRUE(session->isMonitoring());
}

// With the reads and the window watch on real threads, a change in the
// application's window is heard and read well before the fallback poll.
TEST_F(SimulatedChatGPT, OnRealThreadsAWindowChangeIsReadThroughTheWatch)
{
    // Must exist before the session is made again, since workers take their mode at that moment;
    // the fixture's own session was built without threads.
    test::ThreadedWorkers threaded;
    makeSession();
    const QString budget = app.addConversation(QStringLiteral("Budget"));
    app.open(budget);
    session->setMonitoring(true);
    // Waits in real time for the worker threads; the manual scheduler does not move meanwhile, so
    // no poll falls due.
    ASSERT_TRUE(
        test::waitUntil([&] { return session->connected() && !session->recentConversations().isEmpty(); }));
    ASSERT_EQ(session->recentConversations().first().title, QStringLiteral("Budget"));

    // The watch attaches on its own queue; once it does, the title change
    // arms its coalescing delay on the main thread.
    const QString trip = app.addConversation(QStringLiteral("Trip"));
    // Taken before the chat is opened, so that a higher count means a delay armed since then.
    const int pending = scheduler.pendingCount();
    // Opening is repeated because a change made before the watch is attached goes unheard.
    ASSERT_TRUE(test::waitUntil([&] {
        app.open(trip);
        return scheduler.pendingCount() > pending;
    })) << "the window's notification never reached the watch";
    const auto listsTrip = [&] {
        for (const ChatGPTConversation& c : session->recentConversations())
            if (c.title == QStringLiteral("Trip"))
                return true;
        return false;
    };
    // Just enough for the watch's delay. The assertion below makes sure that the fallback poll is
    // not due yet, so Trip can only have been read through the watch.
    scheduler.advance(ChatGPTSession::watchInterval);
    static_assert(ChatGPTSession::watchInterval < ChatGPTSession::fallbackInterval);
    EXPECT_TRUE(test::waitUntil(listsTrip));
    session->setMonitoring(false);
    // Released by hand while threaded is still alive; left to the fixture, the session would be
    // destroyed after it.
    session.reset();
}

// Monitoring switched off while a window read runs on its worker: the read
// stops where it is instead of walking the rest of a large window.
TEST(ChatGPTReadsOnTheirWorker, AReadStopsWhenMonitoringStops)
{
    test::ThreadedWorkers threaded;
    SimPlatform platform;
    SimDesktop& desktop = platform.desktop();
    DesktopActivityGate gate;
    SimInstalledApplication application;
    application.bundleIdentifier = QStringLiteral("com.openai.chat");
    application.name = QStringLiteral("ChatGPT");
    desktop.addApplication(application);
    const int pid = desktop.launch(application.bundleIdentifier);
    SimChatGPT app{desktop.accessibility(), platform.manualScheduler()};
    app.install(pid);
    // Many rows make the read long, so stopping early shows clearly in the number of calls.
    for (int i = 0; i < 120; ++i)
        app.addConversation(QStringLiteral("Chat %1").arg(i));

    // Every call of the worker passes here; the first waits until monitoring stopped.
    test::Latch reading, stopped;
    std::atomic<int> workerCalls{0}, callsWhenStopped{-1};
    desktop.accessibility().setApplicationDelay(pid, 0.001);
    desktop.accessibility().setTimeSink([&](double) {
        // The main thread also makes calls. If it waited here, nobody would be left to open the
        // latch.
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            return;
        // The old value is compared, so exactly one call finds zero and waits, whichever thread
        // makes it.
        if (workerCalls++ == 0) {
            reading.open();
            (void)stopped.wait();
        }
    });
    auto session = std::make_unique<ChatGPTSession>(ChatGPTSession::Dependencies{
        platform.defaults().standard(), platform.workspace(), platform.accessibility(), platform.manualScheduler(), gate,
        platform.keyEvents(), PromptClipboard::system()});
    session->setMonitoring(true);
    ASSERT_TRUE(reading.wait());
    session->setMonitoring(false);
    // Noted while the first call is still held, so what comes after the latch opens can be counted
    // apart.
    callsWhenStopped = workerCalls.load();
    stopped.open();
    session.reset(); // lets the running read end
    // The sink refers to the latches and counters of this test, so it goes before they do.
    desktop.accessibility().setTimeSink({});
    // The element in hand is finished (its attributes, a row's probes), no more.
    EXPECT_LT(workerCalls - callsWhenStopped, 120) << workerCalls.load() << " calls in all";
}

TEST(SimulatedChatGPTApplication, ShowsItsChatsWhileRunningAndTakesTheDocksKeys)
{
    SimPlatform platform;
    SimDesktop& desktop = platform.desktop();
    SimApplications applications{desktop, desktop.scripting(), desktop.accessibility()};
    applications.install();
    // Connects the posted keys to the applications, which the fixture above does by hand with its
    // receiver.
    applications.receiveKeys(platform.simKeyEvents());
    SimInstalledApplication chat;
    chat.bundleIdentifier = QStringLiteral("com.openai.chat");
    chat.name = QStringLiteral("ChatGPT");
    desktop.addApplication(chat);
    // Installed but not launched, so there is no model of it yet; it comes with the process.
    EXPECT_EQ(applications.chatGPT(), nullptr);
    const int pid = desktop.launch(chat.bundleIdentifier);
    ASSERT_NE(applications.chatGPT(), nullptr);
    // A chat is open from the start, which is what lets the empty id below prove that the shortcut
    // worked.
    EXPECT_FALSE(applications.chatGPT()->openConversation().isEmpty());

    QGuiApplication::clipboard()->setText(QStringLiteral("Hello"));
    KeyEvents& keys = platform.keyEvents();
    // The order matters: Command-N opens the new chat and Command-V then pastes into its empty
    // composer. Each key is pressed and released.
    for (const auto& [key, modifiers] : QList<std::pair<const char*, KeyModifiers>>{
             {"n", KeyModifier::command}, {"v", KeyModifier::command}}) {
        const quint16 code = keys.keyCode(QString::fromLatin1(key)).value_or(0);
        (void)keys.postKeyEvent(pid, code, true, modifiers);
        (void)keys.postKeyEvent(pid, code, false, modifiers);
    }
    // A new chat has no id as long as no prompt has been sent in it.
    EXPECT_TRUE(applications.chatGPT()->openConversation().isEmpty()); // a new chat
    EXPECT_EQ(applications.chatGPT()->composerText(), QStringLiteral("Hello"));

    desktop.terminate(pid);
    // Both the model and its accessibility tree go with the process, so a later read cannot find
    // the window of an application that has ended.
    EXPECT_EQ(applications.chatGPT(), nullptr);
    EXPECT_FALSE(desktop.accessibility().hasApplication(pid));
}

} // namespace
} // namespace morvick
