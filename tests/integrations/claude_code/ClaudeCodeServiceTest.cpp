/*
 * Runs the Claude Code hook service against loopback sockets and checks what it answers, what it
 * stores and how the tile, the card and the settings section show it. A test posts a hook event as
 * an agent would, pumps the Qt event loop until the change has come through, then compares the
 * HTTP body, the session list or widgets found by object name. Service timers run on a hand-driven
 * scheduler, while cards may be given their clock and motion switch as lambdas. Later tests place
 * the card in a card anchor and the tile in a whole dock, where whatever holds a reference to the
 * service must go before it does.
 */
#include "integrations/claude_code/ClaudeCodeService.h"

#include "dock/view/DockViewFixture.h"
#include "foundation/Clock.h"
#include "integrations/claude_code/ClaudeCodeHookSettings.h"
#include "integrations/claude_code/ui/AgentActivityPainter.h"
#include "integrations/claude_code/ui/ClaudeCodeCard.h"
#include "integrations/claude_code/ui/ClaudeCodeSettingsSection.h"
#include "integrations/claude_code/ui/ClaudeCodeTile.h"
#include "system/session/DesktopActivityGate.h"
#include "widgets/framework/DockInteractionState.h"
#include "widgets/framework/ui/DockCardAnchor.h"
#include "widgets/framework/ui/DockCardButtons.h"
#include "widgets/framework/ui/DockCardLimitedLabel.h"

#include <QAccessible>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <arpa/inet.h>
#include <future>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace morvick;
using morvick::test::settle;
using State = ClaudeCodeActivity::State;

namespace {

// Polls the condition after pumping Qt events and returns as soon as it holds. With 2500 rounds of
// 2 ms it gives up after 5 s at the earliest. The condition runs many times, so it must bear
// repetition; some callers pass one that pumps events itself through childNamed.
bool waitUntil(const std::function<bool()>& condition)
{
    for (int i = 0; i < 2500; ++i) {
        QCoreApplication::processEvents();
        if (condition())
            return true;
        // The pause lets other threads, such as the reader behind a Post, make progress; without
        // it the 2500 rounds could be used up before an answer arrives.
        QThread::msleep(2);
    }
    // One last look after the final pause, so a change made by another thread during it still
    // counts.
    return condition();
}

// One agent post on its own connection; the answer arrives through the future.
struct Post {
    // Owned by the Post and closed in its destructor. The reader thread works on a copy of the
    // number, so the descriptor has to stay open while an answer is still wanted.
    int fd = -1;
    // Comes from std::async, so destroying it waits for the reader thread to end.
    std::future<QByteArray> answer;

    Post(quint16 port, const QString& token, const QJsonObject& payload)
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        // Port and address go into the structure in network byte order, hence htons here and htonl
        // for the loopback address.
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        const QByteArray body = QJsonDocument(payload).toJson(QJsonDocument::Compact);
        // A hand-built request: the blank line ends the headers and Content-Length counts the
        // bytes of the compact JSON, so {"a":1} is announced as 7. Appending to the body after
        // this point would make the announced length wrong.
        const QByteArray bytes = "POST /event HTTP/1.1\r\nAuthorization: Bearer " + token.toLatin1()
            + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
        ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
        // std::launch::async forces a real thread. A deferred task would run only inside get(),
        // its zero-second wait would report "deferred" rather than "ready", and answered() would
        // stay false for good. Capturing fd by value keeps the thread from touching the Post
        // object.
        answer = std::async(std::launch::async, [fd = fd] {
            QByteArray all;
            char chunk[4096];
            pollfd p {fd, POLLIN, 0};
            // Reads on until the peer closes, an error occurs or 10 s pass with nothing to read.
            // The future is therefore ready when the connection ends, not when the last body byte
            // arrives, so a reply on a connection kept open would look unanswered to body().
            while (::poll(&p, 1, 10000) > 0) {
                const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
                if (n <= 0)
                    break;
                all.append(chunk, n);
            }
            // Drops the headers and the blank line. In "HTTP/1.1 200 OK\r\n\r\n{}" the separator
            // starts at 15, so the body is taken from 19. A connection closed without a byte gives
            // -1 + 4 = 3, past the end, and thus an empty body, which differs from the "{}" the
            // tests expect.
            return all.mid(all.indexOf("\r\n\r\n") + 4);
        });
    }
    ~Post()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // A zero-second wait asks for the state without blocking. It needs a future that still holds
    // its result, so don't call it once body() has returned an answer.
    bool answered() { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }
    // Waits about 5 s, pumping events so that the service can work meanwhile, and then takes the
    // answer out of the future. That works once per Post: after get() the future is no longer
    // valid. Running out of time gives "(no answer)", which fails a comparison legibly instead of
    // blocking in get().
    QByteArray body()
    {
        for (int i = 0; i < 2500 && !answered(); ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(2);
        }
        return answered() ? answer.get() : QByteArray("(no answer)");
    }
    // Shuts both directions down but keeps the descriptor open: the peer sees the connection end
    // and the reader's recv returns, while the destructor still has a valid descriptor to close.
    void hangUp()
    {
        ::shutdown(fd, SHUT_RDWR);
    }
};

QJsonObject hookEvent(const QString& name, QJsonObject extra = {}, const QString& session = QStringLiteral("s1"))
{
    // Inserted after the caller's fields, so the session and event arguments win over entries of
    // the same name in extra.
    extra.insert("session_id", session);
    extra.insert("hook_event_name", name);
    return extra;
}

QJsonObject permissionEvent(const QString& session = QStringLiteral("s1"), QJsonObject extra = {})
{
    // The tool is Bash whatever extra says; a test that needs another tool builds its event with
    // hookEvent directly.
    extra.insert("tool_name", "Bash");
    // Input and suggestions are defaults, filled in only when the key is absent. Passing an empty
    // permission_suggestions array therefore keeps it empty, which is how a test gets a request
    // that cannot be allowed for good.
    if (!extra.contains("tool_input"))
        extra.insert("tool_input", QJsonObject {{"command", "make"}});
    if (!extra.contains("permission_suggestions"))
        extra.insert("permission_suggestions", QJsonArray {QJsonObject {{"type", "addRules"}}});
    return hookEvent("PermissionRequest", extra, session);
}

// A card's surroundings on a 1920 x 1080 screen, above a tile at the top.
DockCardAnchor::Dependencies cardDependencies(DockInteractionState& interaction, ManualScheduler& scheduler)
{
    // The anchor receives plain pointers to the interaction state and the scheduler, so the caller
    // has to declare both before the anchor and let them outlive it.
    DockCardAnchor::Dependencies dependencies;
    dependencies.interaction = &interaction;
    dependencies.scheduler = &scheduler;
    dependencies.frameClocks = [] { return std::make_unique<ManualFrameClock>(); };
    dependencies.coordinates = [] { return DesktopCoordinates::forPrimary(QRectF(0, 0, 1920, 1080)); };
    // The numbers fit together: the pointer at (930, 40) lies in the anchor rectangle, which spans
    // 900 to 942 across and 10 to 52 down, and the usable area starts below it at 70 and ends at
    // 70 + 1010 = 1080, the bottom of the screen.
    dependencies.pointer = [] { return Point {930, 40}; };
    dependencies.anchorRect = [] { return std::optional(Rect {900, 10, 42, 42}); };
    dependencies.usableScreen = [](const Rect&) { return std::optional(Rect {0, 70, 1920, 1010}); };
    return dependencies;
}

// Member order matters. The store takes the scheduler, settings is computed from home, and service
// comes last so that it is destroyed first, while the scheduler, the store and the gate it was
// built with still exist.
struct ClaudeCodeServiceTest : ::testing::Test {
    ManualScheduler scheduler;
    MemoryUserDefaultsStore store {scheduler};
    DesktopActivityGate gate;
    QTemporaryDir home;
    QString settings = home.filePath(".claude/settings.json");
    std::unique_ptr<ClaudeCodeService> service;

    // Builds a service without starting it. Port 0 lets the system pick a free port, so read the
    // real one from listeningPort(). Calling it again constructs the new service before the old
    // one is destroyed; a test that needs the old one gone first has to reset the pointer itself.
    void make() { service = std::make_unique<ClaudeCodeService>(store.standard(), settings, 0, scheduler, gate); }
    // A connected, listening service that answers permissions here.
    void connect(bool answers = true)
    {
        // Installing the hooks is enough to bring the endpoint up, with no call to start(). The
        // assertion ends just this helper when it fails, not the calling test, so a test may run
        // on after a failed connect.
        make();
        service->setAnswersPermissions(answers);
        service->setHooksInstalled(true);
        ASSERT_TRUE(waitUntil([&] { return service->listening(); }));
    }
    quint16 port() const { return service->listeningPort(); }
    // Uses the port and token of the moment, so the service must be listening before this is
    // called. The connection lives as long as the returned object, and a held permission needs it
    // kept in a variable.
    std::unique_ptr<Post> post(const QJsonObject& payload)
    {
        return std::make_unique<Post>(port(), service->hookToken(), payload);
    }
    // Returns a copy, or nothing for an unknown id. A copy taken before an answer still carries
    // the old permission afterwards, which the tests use to send stale or borrowed answers.
    std::optional<ClaudeCodeActivity> session(const QString& id = "s1")
    {
        for (const ClaudeCodeActivity& s : service->sessions())
            if (s.id == id)
                return s;
        return std::nullopt;
    }
    // A held request has no HTTP answer to wait for, so its arrival is read from the service
    // instead. The pending count covers all sessions while the permission belongs to the named
    // one; with two requests in flight, wait for the exact count as well.
    bool held(const QString& id = "s1")
    {
        return waitUntil([&] { return session(id) && session(id)->permission && service->pendingCount() > 0; });
    }
};

} // namespace

TEST_F(ClaudeCodeServiceTest, KeepsAWellFormedTokenAndReplacesAnyOther)
{
    // The third group begins with the version digit, 4 here, and the fourth with the variant
    // digit, 9 here. Three of the cases below change just one of them: 1E7E and 5E7E fail on the
    // version, 7A55 on the variant. The lower-case and braced cases carry the same digits and fail
    // on their form alone.
    const QString good = "0E9C1C8B-5B1B-4E7E-9A55-6C1D2B3A4F50";
    // Only a random (version 4) identifier in upper case stays: a time-based or
    // name-based one, another variant, the nil identifier or a word is replaced.
    for (const QString stored : {good, QString("0e9c1c8b-5b1b-4e7e-9a55-6c1d2b3a4f50"),
             QString("0E9C1C8B-5B1B-1E7E-9A55-6C1D2B3A4F50"), QString("0E9C1C8B-5B1B-5E7E-9A55-6C1D2B3A4F50"),
             QString("0E9C1C8B-5B1B-4E7E-7A55-6C1D2B3A4F50"), QString("00000000-0000-0000-0000-000000000000"),
             QString("{0E9C1C8B-5B1B-4E7E-9A55-6C1D2B3A4F50}"), QString("password"), QString()}) {
        // The stored value must be in place before make(), because the token is settled by the
        // time the constructor returns: nothing here calls start().
        store.standard().set(ClaudeCodeService::tokenKey, stored);
        make();
        // Compares two truths: for the good token both sides are true, and for the others both
        // must be false, so keeping a bad token and replacing the good one both fail.
        EXPECT_EQ(service->hookToken() == good, stored == good) << qPrintable(stored);
        EXPECT_TRUE(ClaudeCodeService::isWellFormedToken(service->hookToken()));
        // A replacement is also written back. Otherwise the next launch would make yet another
        // token and the hooks already in the settings file would stop matching.
        EXPECT_EQ(store.standard().stringValue(ClaudeCodeService::tokenKey), service->hookToken());
    }
}

// The settings file holds the token: starting tightens a file someone made
// readable by others, even when nothing in it needs to change. A file without
// Morvick's entries is left as its owner made it.
TEST_F(ClaudeCodeServiceTest, StartingMakesTheSettingsFileOwnerOnly)
{
    const auto modeOf = [](const QString& path) {
        // The mask keeps the nine permission bits and drops the file type. A failed stat gives 0,
        // which matches neither expected mode.
        struct stat status {};
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? unsigned(status.st_mode & 0777) : 0u;
    };
    connect();
    // Taken from the file the service has just written, so the first case holds entries it
    // recognises as its own. If the file cannot be opened the content is empty.
    const QByteArray installed = [&] {
        QFile file(settings);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    struct Case {
        QByteArray content;
        unsigned expected;
    };
    // The same starting mode, 0644, must end as 0600 when the hooks are in the file and stay 0644
    // when they are not. The order is deliberate cover too: the first case leaves 0600 behind,
    // which the second must not inherit.
    for (const Case& c : {Case {installed, 0600u}, Case {R"({"model": "opus"})", 0644u}}) {
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        file.close();
        // Truncating an existing file keeps its old mode, so the mode is set explicitly for each
        // case instead of relying on the umask or on what the previous case left.
        ASSERT_EQ(::chmod(QFile::encodeName(settings).constData(), 0644), 0);
        // The file is tightened when the service starts, so a running service has to be stopped
        // and started again to see it. The content is then compared byte for byte, because
        // correcting the mode must not rewrite the file.
        service->stop();
        service->start();
        EXPECT_EQ(modeOf(settings), c.expected) << c.content.left(40).constData();
        QFile unchanged(settings);
        ASSERT_TRUE(unchanged.open(QIODevice::ReadOnly));
        EXPECT_EQ(unchanged.readAll(), c.content);
    }
}

TEST_F(ClaudeCodeServiceTest, ConnectsReceivesAndDisconnects)
{
    // Starting a service without hooks installed is allowed and opens nothing: the port stays 0
    // and the summary equals an empty one.
    make();
    service->start();
    EXPECT_FALSE(service->installed());
    EXPECT_EQ(service->listeningPort(), 0); // no hooks, no endpoint
    EXPECT_EQ(service->summary(), ClaudeCodeSummary {});

    service->setHooksInstalled(true);
    EXPECT_TRUE(service->installed());
    ASSERT_TRUE(waitUntil([&] { return service->listening(); }));
    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Checked against endpointURL(0), the port this service was built with. The port actually
    // bound is reported by listeningPort() and is what post() connects to.
    EXPECT_TRUE(ClaudeCodeHookSettings::hookEntriesInstalled(
        file.readAll(), ClaudeCodeHookSettings::endpointURL(0), service->hookToken()));

    // The HTTP answer and the change in sessions() are two separate results, so the body is
    // compared first and the session then awaited. The title "app" is the last component of
    // /work/app.
    EXPECT_EQ(post(hookEvent("UserPromptSubmit", {{"cwd", "/work/app"}}))->body(), "{}");
    ASSERT_TRUE(waitUntil([&] { return session().has_value(); }));
    EXPECT_EQ(service->summary().title, "app");
    EXPECT_EQ(service->summary().state, State::working);
    EXPECT_EQ(post(hookEvent("Stop", {{"last_assistant_message", "done"}}))->body(), "{}");
    // Waiting for the completion count also makes the following checks valid: by then the
    // summary's finish time is the session's last update and the recent sessions have been stored.
    ASSERT_TRUE(waitUntil([&] { return service->completionCount() == 1; }));
    EXPECT_EQ(service->summary().finished, session()->updated);
    EXPECT_TRUE(store.standard().dataValue(ClaudeCodeService::recentSessionsKey).has_value());

    service->setHooksInstalled(false);
    // Disconnecting takes effect before the call returns, so nothing is awaited here. It clears
    // the live sessions, the recent ones and their stored copy; leaving the stored copy would
    // bring old sessions back at the next start.
    EXPECT_FALSE(service->installed());
    EXPECT_FALSE(service->listening());
    EXPECT_TRUE(service->sessions().isEmpty());
    EXPECT_TRUE(service->recentSessions().isEmpty());
    EXPECT_FALSE(store.standard().dataValue(ClaudeCodeService::recentSessionsKey).has_value());
}

TEST_F(ClaudeCodeServiceTest, AnswersAHeldPermissionWithTheExactDecision)
{
    connect();
    struct Case {
        ClaudeCodeDecision decision;
        QByteArray body;
    };
    // The bodies are compared byte for byte. QJsonObject keeps its keys sorted, which puts
    // "decision" before "hookEventName", so the order is stable. The alwaysAllow body hands back
    // the suggestions that came with the request, here the single addRules entry from
    // permissionEvent.
    const Case cases[] = {
        {ClaudeCodeDecision::allow,
            R"({"hookSpecificOutput":{"decision":{"behavior":"allow"},"hookEventName":"PermissionRequest"}})"},
        {ClaudeCodeDecision::alwaysAllow,
            R"({"hookSpecificOutput":{"decision":{"behavior":"allow","updatedPermissions":[{"type":"addRules"}]},"hookEventName":"PermissionRequest"}})"},
        {ClaudeCodeDecision::deny,
            R"({"hookSpecificOutput":{"decision":{"behavior":"deny","message":"The person denied this request from the Morvick Dock."},"hookEventName":"PermissionRequest"}})"},
    };
    for (const Case& c : cases) {
        // An identifier sent by the poster is never taken for one of ours.
        auto request = post(permissionEvent("s1", {{"morvick_request_id", "forged"}}));
        ASSERT_TRUE(held());
        // Copied before answering, since the live session loses its permission once an answer is
        // given. The repeated answer at the end of the loop goes out with this stale copy and its
        // used request identifier.
        const ClaudeCodeActivity shown = *session();
        EXPECT_NE(shown.permission->requestID, "forged");
        EXPECT_EQ(shown.permission->summary, "make");
        EXPECT_TRUE(shown.permission->canAlwaysAllow);
        service->answer(shown, c.decision);
        EXPECT_EQ(request->body(), c.body);
        // A decision of either kind puts the session back to working, deny included, so the next
        // round can ask again in the same session.
        EXPECT_EQ(session()->state, State::working);
        EXPECT_EQ(service->pendingCount(), 0);
        service->answer(shown, c.decision); // a second answer changes nothing
    }
}

TEST_F(ClaudeCodeServiceTest, AnAnswerMustComeFromTheSessionThatAsked)
{
    connect();
    auto request = post(permissionEvent("s1"));
    ASSERT_TRUE(held("s1"));
    EXPECT_EQ(post(hookEvent("UserPromptSubmit", {}, "s2"))->body(), "{}");
    ASSERT_TRUE(waitUntil([&] { return session("s2").has_value(); }));
    ClaudeCodeActivity impostor = *session("s2");
    // The forged activity pairs the id of s2 with the genuine permission of s1. A service that
    // matched on the request identifier alone would accept it.
    impostor.permission = session("s1")->permission;
    service->answer(impostor, ClaudeCodeDecision::allow);
    // Still one request pending and no answer sent: a refused attempt must not use the request up,
    // as the real session answers it right after.
    EXPECT_EQ(service->pendingCount(), 1);
    EXPECT_FALSE(request->answered());
    service->answer(*session("s1"), ClaudeCodeDecision::deny);
    EXPECT_TRUE(request->body().contains("deny"));
}

TEST_F(ClaudeCodeServiceTest, LetsHeldRequestsGoWhenNobodyCanAnswerThem)
{
    connect();
    // After the hold time.
    auto expired = post(permissionEvent());
    ASSERT_TRUE(held());
    // Stops one second short of the limit and then adds the last one, so the release is pinned to
    // exactly holdSeconds and not merely to some later time.
    scheduler.advance(ClaudeCodeService::holdSeconds - 1);
    EXPECT_FALSE(expired->answered());
    scheduler.advance(1);
    EXPECT_EQ(expired->body(), "{}");
    EXPECT_EQ(session()->permission, std::nullopt);

    // A later event of the session takes the panel away.
    auto superseded = post(permissionEvent());
    ASSERT_TRUE(held());
    // This event belongs to the session that is asking, so both connections get "{}": the new
    // event as its normal reply, the held request as a release without a decision.
    EXPECT_EQ(post(hookEvent("PostToolUse"))->body(), "{}");
    EXPECT_EQ(superseded->body(), "{}");
    EXPECT_EQ(service->pendingCount(), 0);

    // The agent hangs up.
    auto abandoned = post(permissionEvent());
    ASSERT_TRUE(held());
    abandoned->hangUp();
    // There is no body to compare after a hang-up, so the release shows in the service's state:
    // the pending count and the session's permission must both go.
    EXPECT_TRUE(waitUntil([&] { return service->pendingCount() == 0 && !session()->permission; }));

    // Answering switched off releases what is held.
    auto first = post(permissionEvent("s1"));
    auto second = post(permissionEvent("s2"));
    // held() is satisfied by one pending request in total, so the count of 2 is awaited separately
    // before answering is switched off; otherwise just one of the two releases might be exercised.
    ASSERT_TRUE(held("s1") && held("s2") && waitUntil([&] { return service->pendingCount() == 2; }));
    service->setAnswersPermissions(false);
    EXPECT_EQ(first->body(), "{}");
    EXPECT_EQ(second->body(), "{}");
    EXPECT_EQ(store.standard().boolValue(ClaudeCodeService::answersPermissionsKey), false);

    // Stopping does too.
    service->setAnswersPermissions(true);
    // Answering was switched off in the previous step and has to be on again, or this request
    // would get its reply at once and there would be nothing to hold.
    auto atStop = post(permissionEvent());
    ASSERT_TRUE(held());
    // The held request still receives its "{}" during the stop, so the agent gets a reply and not
    // just a closed connection.
    service->stop();
    EXPECT_EQ(atStop->body(), "{}");
}

TEST_F(ClaudeCodeServiceTest, HoldsNothingForSubAgentsALockedScreenOrWithAnsweringOff)
{
    connect();
    // The agent_id field marks the request as coming from a sub-agent, and that alone makes the
    // service answer at once although answering is on.
    EXPECT_EQ(post(permissionEvent("s1", {{"agent_id", "sub"}}))->body(), "{}");
    // Suspending the gate stands for a locked screen. The session is still recorded as needing
    // attention, but without a permission, so no panel would offer buttons for a request already
    // let go.
    gate.setSuspended(true);
    EXPECT_EQ(post(permissionEvent())->body(), "{}");
    ASSERT_TRUE(waitUntil([&] { return session().has_value(); }));
    EXPECT_EQ(session()->state, State::attention); // still recorded
    EXPECT_EQ(session()->permission, std::nullopt);
    gate.setSuspended(false);
    service->setAnswersPermissions(false);
    EXPECT_EQ(post(permissionEvent())->body(), "{}");
    EXPECT_EQ(service->pendingCount(), 0);
}

TEST_F(ClaudeCodeServiceTest, ShowsActiveSessionsFirstAndRemembersThreeRecentOnes)
{
    // Five entries are stored although three are kept, and they carry a state and a detail on
    // purpose: loading must turn each into an ended session without detail, since a session from
    // an earlier run cannot still be in the state it was stored with.
    QJsonArray stored;
    for (int i = 0; i < 5; ++i)
        stored.append(ClaudeCodeActivity {.id = QString("old%1").arg(i), .title = "t", .state = State::completed,
            .detail = "d", .updated = QDateTime::fromSecsSinceEpoch(1'700'000'000 + i)}
                          .toJson());
    // Written before connect(), which builds the service; a list stored afterwards would not be
    // what this service starts from.
    store.standard().set(ClaudeCodeService::recentSessionsKey, QJsonDocument(stored).toJson());
    connect();
    ASSERT_EQ(service->recentSessions().size(), 3);
    for (const ClaudeCodeActivity& entry : service->recentSessions()) {
        EXPECT_EQ(entry.state, State::ended);
        EXPECT_EQ(entry.detail, std::nullopt);
    }
    EXPECT_EQ(service->displayedSessions().size(), 3);
    EXPECT_EQ(service->summary().state, State::ended);

    // body() is called for its waiting, not its value: the event has been answered before the test
    // goes on, so the posts below go out one after another.
    post(hookEvent("UserPromptSubmit", {}, "a"))->body();
    ASSERT_TRUE(waitUntil([&] { return service->sessions().size() == 1; }));
    // The list is filled up to three: one active session leaves room for two recent ones.
    EXPECT_EQ(service->displayedSessions().size(), 3); // one active, two recent
    EXPECT_EQ(service->displayedSessions()[0].id, "a");
    for (const char* id : {"b", "c", "d"})
        post(hookEvent("UserPromptSubmit", {}, id))->body();
    // Three is no limit for active sessions. Four are shown, no recent one joins them, and the
    // summary names one and counts the other 4 - 1 = 3.
    ASSERT_TRUE(waitUntil([&] { return service->sessions().size() == 4; }));
    EXPECT_EQ(service->displayedSessions().size(), 4);
    EXPECT_EQ(service->summary().others, 3);
}

TEST_F(ClaudeCodeServiceTest, AFailedConnectShowsTheErrorAndChangesNothingElse)
{
    // A folder at the settings path makes writing the file fail without depending on permissions,
    // which would not stop a test run as root.
    QDir().mkpath(settings); // a folder where the file should be
    make();
    service->setHooksInstalled(true);
    EXPECT_FALSE(service->installed());
    ASSERT_TRUE(service->error().has_value());
    EXPECT_TRUE(service->error()->contains("settings.json"));
    // With the obstacle gone the same call works on the same service, so a failed attempt leaves
    // no state that blocks a retry, and success clears the error.
    QDir(settings).removeRecursively();
    service->setHooksInstalled(true);
    EXPECT_TRUE(service->installed());
    EXPECT_EQ(service->error(), std::nullopt);
}

namespace {

// Records each request as a verb and its argument instead of opening anything. Comparing the whole
// list checks the order and shows up unexpected calls too.
struct RecordedActions final : ClaudeCodeCardActions {
    QStringList calls;
    void openFolder(const QString& path) override { calls << "folder " + path; }
    void openTerminal(const QString& path) override { calls << "terminal " + path; }
    void copyText(const QString& text) override { calls << "copy " + text; }
};

// Returns the first descendant of that type and name, or null when the card shows none, so absence
// can be tested as well. Names such as "step" and "sessionRow" occur several times; use
// findChildren to count those. A pointer from here may not survive the next change of the card.
template <class T>
T* childNamed(QWidget& card, const char* name)
{
    QCoreApplication::processEvents(); // the card builds again after the service changed
    return card.findChild<T*>(QString::fromLatin1(name));
}

} // namespace

TEST_F(ClaudeCodeServiceTest, TheCardAnswersWithAllowDenyOrAlwaysAllow)
{
    connect();
    RecordedActions actions;
    int launches = 0;
    QDateTime now = QDateTime::currentDateTime();
    // The lambda captures now by reference, so assigning to the variable moves the card's clock
    // without building a new card.
    ClaudeCodeCard card({.service = *service, .launchApplication = [&] { ++launches; }, .actions = actions,
        .homeFolder = "/home/me", .now = [&] { return now; }});
    struct Case {
        const char* button;
        QByteArray behavior;
    };
    // The closing brace in the allow case matters: a plain allow ends with "behavior":"allow"},
    // while alwaysAllow has a comma and updatedPermissions after it. Without the brace a button
    // that sent alwaysAllow would pass as allow.
    for (const Case c : {Case {"allow", R"("behavior":"allow"})"}, Case {"alwaysAllow", R"("updatedPermissions")"},
             Case {"deny", R"("behavior":"deny")"}}) {
        // A 700-character command is longer than the panel shows, so the cut notice and the
        // ellipsis can be checked along with the buttons.
        auto request = post(permissionEvent("s1",
            {{"cwd", "/home/me/app"}, {"tool_input", QJsonObject {{"command", QString(700, 'x')}}}}));
        ASSERT_TRUE(held());
        QPushButton* button = childNamed<QPushButton>(card, c.button);
        ASSERT_TRUE(button) << c.button;
        // A cut summary says so.
        ASSERT_TRUE(childNamed<QLabel>(card, "summaryCut"));
        EXPECT_TRUE(childNamed<QLabel>(card, "summary")->text().endsWith(QStringLiteral("…")));
        EXPECT_EQ(childNamed<QLabel>(card, "headline")->text(), "Claude wants to use Bash");
        button->click();
        EXPECT_TRUE(request->body().contains(c.behavior)) << c.button;
        // The panel must be gone before the next round, or childNamed could return a button that
        // belongs to the request just answered.
        EXPECT_FALSE(childNamed<QWidget>(card, "permissionPanel"));
    }

    // The countdown runs from the request's last change.
    auto request = post(permissionEvent("s1", {{"permission_suggestions", QJsonArray {}}}));
    ASSERT_TRUE(held());
    // Half a minute after the request's last change the countdown reads 1:10, or 70 s, so it runs
    // down from 100 s. The clock is set before the second card is built, which then shows this
    // value from the start.
    now = session()->updated.addSecs(30);
    QCoreApplication::processEvents();
    card.setVisible(false);
    ClaudeCodeCard later({.service = *service, .launchApplication = [&] { ++launches; }, .actions = actions,
        .homeFolder = "/home/me", .now = [&] { return now; }});
    EXPECT_FALSE(childNamed<QPushButton>(later, "alwaysAllow")); // no suggestions to keep
    ASSERT_TRUE(childNamed<QLabel>(later, "countdown"));
    EXPECT_TRUE(childNamed<QLabel>(later, "countdown")->text().endsWith("1:10"));
    // The title comes from the last folder of the path, and /home/me is shortened to ~ because it
    // was given as the home folder. The earlier event supplied that path; this request carries
    // none, so the session has kept it.
    EXPECT_EQ(childNamed<QLabel>(later, "detailLine")->text(), "app  ·  ~/app");

    // The hero's button lets the held request go before opening the agent.
    childNamed<QPushButton>(later, "heroPrimary")->click();
    // "{}" carries no decision: opening the agent lets the request go and neither allows nor
    // denies it. One launch in total also shows that the permission buttons started nothing.
    EXPECT_EQ(request->body(), "{}");
    EXPECT_EQ(launches, 1);

    childNamed<QPushButton>(later, "copyPath")->click();
    childNamed<QPushButton>(later, "terminal")->click();
    // The copied and opened path is the full one, not the shortened form with ~ that the card
    // displays.
    EXPECT_EQ(actions.calls, (QStringList {"copy /home/me/app", "terminal /home/me/app"}));

    childNamed<QPushButton>(later, "disconnect")->click();
    EXPECT_TRUE(childNamed<QPushButton>(later, "connect"));
    childNamed<QPushButton>(later, "connect")->click();
    EXPECT_TRUE(service->installed());
}

TEST_F(ClaudeCodeServiceTest, TheTileShowsTheSessionAndConnectsFromItsCapsule)
{
    make();
    // The two flags are installed and listening. With both false the tile offers "Connect" as its
    // single action.
    ClaudeCodeTile disconnected(*service, ClaudeCodeViewModel::tile(service->summary(), false, false, QDateTime()));
    EXPECT_EQ(disconnected.content().capsule, "Connect");
    EXPECT_EQ(disconnected.accessibilityValue(), "Claude Code, Not connected");
    ASSERT_EQ(disconnected.actions().size(), 1);

    DockWidgetView::Face face;
    face.kind = DockWidgetKind::claudeCode;
    // The face holds the tile through a shared pointer, so this is a copy of disconnected; the
    // original stays available for the comparison at the end.
    face.live = std::make_shared<ClaudeCodeTile>(disconnected);
    const QRectF rect(0, 0, 240, 66);
    // The capsule sits at the trailing edge of the body, inside the frame.
    const QRectF body = DockWidgetView::bodyRect(rect, face);
    // Four points inside the trailing edge falls on the capsule, while 30 points from the leading
    // edge falls on the ordinary body. The two must give different hits: one runs the action, the
    // other opens the card.
    const QPointF capsule(body.right() - 4, body.center().y());
    EXPECT_EQ(DockWidgetView::hitTest(rect, face, capsule), DockWidgetView::Hit::control);
    EXPECT_EQ(DockWidgetView::hitTest(rect, face, QPointF(body.left() + 30, body.center().y())),
        DockWidgetView::Hit::showCard);
    // Painting is run for its own sake here, to take the capsule through the drawing code; the
    // picture is not compared.
    QImage image(240, 66, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    DockWidgetView::paint(painter, rect, face);
    painter.end();

    // controlAt returns the action under the point, and the second pair of parentheses runs it.
    // The hooks are installed when it returns; the endpoint is awaited separately.
    DockWidgetView::controlAt(rect, face, capsule)();
    EXPECT_TRUE(service->installed());
    ASSERT_TRUE(waitUntil([&] { return service->listening(); }));
    const ClaudeCodeTile connected(*service,
        ClaudeCodeViewModel::tile(service->summary(), service->installed(), service->listening(), QDateTime()));
    EXPECT_FALSE(connected.content().capsule);
    EXPECT_FALSE(connected.sameAs(disconnected));
    EXPECT_TRUE(connected.actions().isEmpty());
}

TEST_F(ClaudeCodeServiceTest, TheTilesCapsuleExplainsItselfAndANewStatusPlays)
{
    make();
    // The three tiles differ in the installed and listening flags: neither for disconnected,
    // installed alone for retry, both for working. Retry thus has a capsule with other words, and
    // working has none.
    const ClaudeCodeTile disconnected(*service, ClaudeCodeViewModel::tile({}, false, false, QDateTime()));
    const ClaudeCodeTile retry(*service, ClaudeCodeViewModel::tile({}, true, false, QDateTime()));
    const ClaudeCodeTile working(
        *service, ClaudeCodeViewModel::tile({.title = "app", .state = State::working}, true, true, QDateTime()));
    DockWidgetView::Face face;
    face.kind = DockWidgetKind::claudeCode;
    const QRectF rect(0, 0, 240, 66);
    const QRectF body = DockWidgetView::bodyRect(rect, face);
    const QPointF capsule(body.right() - 4, body.center().y());
    struct Case {
        const ClaudeCodeTile* tile;
        QPointF at;
        QString tip;
    };
    // The last two cases are the counterparts: the capsule's place on a tile without a capsule,
    // and a spot beside the capsule on a tile that has one. Neither may show a tip.
    for (const Case& c : {Case {&disconnected, capsule, "Add Morvick’s hooks to Claude Code"},
             Case {&retry, capsule, "Reconnect to Claude Code"}, Case {&working, capsule, ""},
             Case {&disconnected, QPointF(body.left() + 20, body.center().y()), ""}}) {
        face.live = std::make_shared<ClaudeCodeTile>(*c.tile);
        EXPECT_EQ(DockWidgetView::toolTipAt(rect, face, c.at), c.tip);
    }
    // A new status plays for 0.2 s; the same status shows at once.
    EXPECT_EQ(working.transitionFrom(retry), ClaudeCodeTile::statusTransitionSeconds);
    EXPECT_EQ(retry.transitionFrom(disconnected), ClaudeCodeTile::statusTransitionSeconds);
    const ClaudeCodeTile listening(*service, ClaudeCodeViewModel::tile({}, true, true, QDateTime()));
    EXPECT_FALSE(listening.transitionFrom(retry)) << "only the capsule went: the status reads as it did";
    EXPECT_FALSE(working.transitionFrom(working));

    // Half-way both statuses are drawn, each half-faded.
    face.live = std::make_shared<ClaudeCodeTile>(working);
    // The transition names the tile being left and a progress of 0.5. The same face is then
    // painted again without it; equal pictures would mean the old status took no part in the
    // drawing.
    face.transition = DockWidgetView::FaceTransition {std::make_shared<ClaudeCodeTile>(retry), {}, 0.5};
    QImage halfway(240, 66, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. Both pictures are cleared first, as otherwise leftover
    // memory could make them differ and the comparison would prove nothing.
    halfway.fill(Qt::transparent);
    QPainter painter(&halfway);
    DockWidgetView::paint(painter, rect, face);
    painter.end();
    face.transition.reset();
    QImage settled(240, 66, QImage::Format_ARGB32_Premultiplied);
    settled.fill(Qt::transparent);
    painter.begin(&settled);
    DockWidgetView::paint(painter, rect, face);
    painter.end();
    EXPECT_NE(halfway, settled);
}

TEST_F(ClaudeCodeServiceTest, TheCardPulsesWhileWorkingAndPlaysWhatChanges)
{
    connect();
    RecordedActions actions;
    ClaudeCodeCard card({.service = *service, .launchApplication = [] {}, .actions = actions});
    EXPECT_EQ(post(hookEvent("UserPromptSubmit"))->body(), "{}");
    ASSERT_TRUE(waitUntil([&] { return childNamed<QLabel>(card, "headline") != nullptr; }));
    EXPECT_TRUE(childNamed<QWidget>(card, "pulsingRing")) << "working: the ring pulses behind the badge";
    // The ring overlaps other parts of the hero, so it has to let the mouse through instead of
    // taking clicks meant for what it covers.
    EXPECT_TRUE(childNamed<QWidget>(card, "pulsingRing")->testAttribute(Qt::WA_TransparentForMouseEvents));

    // The headline shows the file's name, b.txt, and not the whole path /a/b.txt. The same event
    // adds a step, so one post checks both entrances.
    EXPECT_EQ(post(hookEvent("PreToolUse", {{"tool_name", "Read"}, {"tool_input", QJsonObject {{"file_path", "/a/b.txt"}}}}))
                  ->body(),
        "{}");
    ASSERT_TRUE(waitUntil([&] { return childNamed<QLabel>(card, "headline")->text() == "Reading b.txt"; }));
    EXPECT_TRUE(childNamed<QLabel>(card, "headline")->graphicsEffect()) << "a new headline plays in";
    EXPECT_TRUE(childNamed<QWidget>(card, "step")->graphicsEffect()) << "a new step enters";

    EXPECT_EQ(post(hookEvent("Notification", {{"notification_type", "agent_needs_input"}}))->body(), "{}");
    // The session's state is awaited first and the card second, so a failure tells whether the
    // event was not taken in or the card did not follow it.
    ASSERT_TRUE(waitUntil([&] { return session()->state == State::attention; }));
    ASSERT_TRUE(waitUntil([&] { return !childNamed<QWidget>(card, "pulsingRing"); }))
        << "no ring while the agent waits for the person";

    // Without motion nothing plays and nothing pulses.
    ClaudeCodeCard still({.service = *service, .launchApplication = [] {}, .actions = actions,
        .motionAllowed = [] { return false; }});
    // The same session goes from attention back to working, which changes the headline. The card
    // without motion therefore has something it could have played, and the missing effect means
    // something.
    EXPECT_EQ(post(hookEvent("UserPromptSubmit"))->body(), "{}");
    ASSERT_TRUE(waitUntil([&] { return session()->state == State::working; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(childNamed<QWidget>(still, "pulsingRing"));
    EXPECT_FALSE(childNamed<QLabel>(still, "headline")->graphicsEffect());
}

TEST_F(ClaudeCodeServiceTest, TheSettingsPageConnectsUpdatesAndRemovesTheHooks)
{
    make();
    ClaudeCodeSettingsSection section(*service);
    // isVisible() is false for a child of a hidden window, so the section has to be shown before
    // its buttons can be told apart by visibility.
    section.show();
    EXPECT_EQ(section.state(), ClaudeCodeSettingsSection::State::notConnected);
    EXPECT_TRUE(section.connectButton()->isVisible());
    EXPECT_FALSE(section.removeButton()->isVisible());
    section.connectButton()->click();
    EXPECT_TRUE(service->installed());
    EXPECT_EQ(section.state(), ClaudeCodeSettingsSection::State::connected);
    EXPECT_FALSE(section.connectButton()->isVisible());
    EXPECT_TRUE(section.removeButton()->isVisible());

    // An older form of our entries (the session start as a web hook) needs an update.
    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    QJsonObject hooks = root["hooks"].toObject();
    // Carries the current address and token, so the entry is recognisably the service's own and
    // differs only in its form. An entry with another token would test something else.
    const QJsonObject web {{"type", "http"}, {"url", ClaudeCodeHookSettings::endpointURL(0)},
        {"headers", QJsonObject {{"Authorization", "Bearer " + service->hookToken()}}}, {"timeout", 1}};
    // The settings nest an event name, a list of groups and each group's list of hooks, hence an
    // array inside an object inside an array. The other events keep their current entries, so one
    // old entry is enough to call for an update.
    hooks["SessionStart"] = QJsonArray {QJsonObject {{"hooks", QJsonArray {web}}}};
    root["hooks"] = hooks;
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(root).toJson());
    file.close();
    // The file was changed behind the section's back; hiding and showing it makes it read the
    // state again.
    section.hide();
    section.show();
    EXPECT_EQ(section.state(), ClaudeCodeSettingsSection::State::outdated);
    EXPECT_EQ(section.connectButton()->text(), "Update Hooks");
    section.connectButton()->click();
    EXPECT_EQ(section.state(), ClaudeCodeSettingsSection::State::connected);
    EXPECT_FALSE(service->hooksOutdated());

    section.removeButton()->click();
    EXPECT_FALSE(service->installed());
    EXPECT_EQ(section.state(), ClaudeCodeSettingsSection::State::notConnected);
}

TEST_F(ClaudeCodeServiceTest, TheCardClocksARunningTurnAndShowsTheLastReply)
{
    connect();
    RecordedActions actions;
    QDateTime now = QDateTime::currentDateTime();
    EXPECT_EQ(post(hookEvent("UserPromptSubmit"))->body(), "{}");
    ASSERT_TRUE(waitUntil([&] { return session().has_value(); }));
    // Sixty-five seconds after the turn's start must read 1:05, with the seconds padded to two
    // digits. The clock is set before the card is built, so the first text shown is already the
    // right one.
    now = session()->started->addSecs(65);
    ClaudeCodeCard card({.service = *service, .launchApplication = [] {}, .actions = actions, .now = [&] { return now; }});
    ASSERT_TRUE(childNamed<QLabel>(card, "elapsed"));
    EXPECT_EQ(childNamed<QLabel>(card, "elapsed")->text(), "1:05");
    EXPECT_FALSE(childNamed<QWidget>(card, "replyBox"));

    EXPECT_EQ(post(hookEvent("Stop", {{"last_assistant_message", "All done."}}))->body(), "{}");
    ASSERT_TRUE(waitUntil([&] { return session()->state == State::completed; }));
    ASSERT_TRUE(childNamed<QWidget>(card, "replyBox"));
    EXPECT_FALSE(childNamed<QLabel>(card, "elapsed"));
    // The finished turn says how long ago it ended, and keeps saying it.
    now = session()->updated.addSecs(10);
    QCoreApplication::processEvents();
    ASSERT_TRUE(waitUntil([&] { return childNamed<QLabel>(card, "finished") != nullptr; }));
    // Changing now sends no signal, so the label follows when the card's own clock next ticks, and
    // the text is awaited rather than read at once.
    EXPECT_TRUE(waitUntil([&] { return childNamed<QLabel>(card, "finished")->text() == "Just now"; }));
    // 5 * 60 + 3 = 303 s shows as "5 min ago": whole minutes, with the remaining 3 s dropped.
    now = session()->updated.addSecs(5 * 60 + 3);
    EXPECT_TRUE(waitUntil([&] { return childNamed<QLabel>(card, "finished")->text() == "5 min ago"; }));
    childNamed<QPushButton>(card, "copyReply")->click();
    EXPECT_EQ(actions.calls, QStringList {"copy All done."});
}

// A session-start command written by an older version, token on its
// command line, is rewritten at the next start; no command then names it.
TEST_F(ClaudeCodeServiceTest, AnOlderCommandWithTheTokenIsRewrittenAtTheNextStart)
{
    make();
    service->setHooksInstalled(true);
    // Kept aside because the service is destroyed below; the new one must read the same token from
    // the store, or the entries would not be recognised as its own.
    const QString token = service->hookToken();
    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    QJsonObject hooks = root["hooks"].toObject();
    const QJsonObject legacy {{"type", "command"}, {"timeout", 1},
        {"command", ClaudeCodeHookSettings::legacySessionStartHookCommand(ClaudeCodeHookSettings::endpointURL(0), token)}};
    hooks["SessionStart"] = QJsonArray {QJsonObject {{"hooks", QJsonArray {legacy}}}};
    root["hooks"] = hooks;
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(root).toJson());
    file.close();
    // With the header file gone too, starting has to write both: the new command in the settings
    // and the file that now carries the token.
    QFile::remove(ClaudeCodeHookSettings::headerFileFor(settings));

    // Destroyed first on purpose. make() alone would build the new service while the old one still
    // existed, which is not what a restart looks like.
    service.reset();
    make();
    service->start();
    EXPECT_TRUE(service->installed());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // A missing or empty SessionStart entry would not contain the token either, so the test first
    // makes sure that the command is still there.
    EXPECT_FALSE(written.isEmpty());
    EXPECT_FALSE(QJsonDocument::fromJson(written)["hooks"]["SessionStart"].toArray().isEmpty());
    EXPECT_FALSE(written.contains(("Authorization: Bearer " + token).toUtf8()));
    QFile header(ClaudeCodeHookSettings::headerFileFor(settings));
    ASSERT_TRUE(header.open(QIODevice::ReadOnly));
    EXPECT_EQ(header.readAll(), ("Authorization: Bearer " + token + "\n").toUtf8());
    // Qt reports the owner's rights under both the Owner and the User flags, so both pairs are
    // masked out. Whatever is left would be an execute right or access for the group or others.
    EXPECT_EQ(header.permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser), 0);
}

// The agent's own hook command, run as the agent runs it, reaches the session.
TEST_F(ClaudeCodeServiceTest, TheSessionStartCommandReportsThroughCurl)
{
    if (!QFileInfo::exists("/usr/bin/curl"))
        GTEST_SKIP() << "curl is not installed";
    connect();
    // Built with the port really bound, since this command is run; endpointURL(0) serves only for
    // comparing what the settings file holds.
    const QString command = ClaudeCodeHookSettings::sessionStartHookCommand(
        ClaudeCodeHookSettings::endpointURL(port()), ClaudeCodeHookSettings::headerFileFor(service->settingsPath()));
    EXPECT_FALSE(command.contains(service->hookToken()));
    QProcess shell;
    shell.start("/bin/sh", {"-c", command});
    shell.write(R"({"session_id":"curl","hook_event_name":"SessionStart","cwd":"/tmp/project"})");
    // The event goes in through standard input. Closing it tells the command that the input is
    // complete; otherwise it could wait for more until the 10 s run out.
    shell.closeWriteChannel();
    ASSERT_TRUE(shell.waitForFinished(10000));
    EXPECT_EQ(shell.exitCode(), 0);
    ASSERT_TRUE(waitUntil([&] { return session("curl").has_value(); }));
    EXPECT_EQ(session("curl")->title, "project");
    EXPECT_EQ(session("curl")->state, State::ready);
}

namespace {

// Fills in just the fields these cases vary and leaves the rest at their defaults, so a tile can
// be put in a state without driving the service there.
ClaudeCodeViewModel::Tile tileContent(const QString& status, bool working, bool completed)
{
    return {.title = "app", .status = status, .working = working, .completed = completed};
}

} // namespace

TEST_F(ClaudeCodeServiceTest, TheTilesGlyphBouncesOnlyWhenATurnFinishesOrTheNextBegins)
{
    make();
    auto tile = [&](const ClaudeCodeViewModel::Tile& content) {
        return std::make_shared<ClaudeCodeTile>(*service, content);
    };
    const auto ready = tile(tileContent("Ready", false, false));
    const auto working = tile(tileContent("In progress", true, false));
    const auto done = tile(tileContent("Done", false, true));
    // "Not connected" with and without working are built by hand so that the status text is equal
    // and only the symbol differs, which the last case needs.
    const auto notConnectedWorking = tile(tileContent("Not connected", true, false));
    const auto notConnectedIdle = tile(tileContent("Not connected", false, false));
    // The first and third cases both end in working, yet only the one coming from a finished turn
    // bounces: the choice depends on the pair of tiles, not on the new one alone. An equal pair
    // yields no duration at all.
    const struct {
        std::shared_ptr<ClaudeCodeTile> from, to;
        std::optional<double> seconds;
        bool bounces;
    } cases[] = {
        {ready, working, ClaudeCodeTile::statusTransitionSeconds, false},
        {working, done, AgentActivityPainter::bounceSeconds, true},
        {done, working, AgentActivityPainter::bounceSeconds, true},
        {done, done, std::nullopt, false},
        // The status stays but the symbol changes: it still swaps.
        {notConnectedIdle, notConnectedWorking, ClaudeCodeTile::statusTransitionSeconds, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.to->transitionFrom(*c.from), c.seconds) << qPrintable(c.from->content().status) << " → "
                                                            << qPrintable(c.to->content().status);
        // The face is caught part-way through its transition, where a glyph that bounces has a
        // scale other than 1. At rest both kinds would read 1 and the check could not tell them
        // apart.
        DockWidgetView::Face face;
        face.kind = DockWidgetKind::claudeCode;
        face.transition = DockWidgetView::FaceTransition {c.from, {}, 0.5, 0.1};
        EXPECT_EQ(c.to->glyphScale(face) != 1, c.bounces) << qPrintable(c.to->content().status);
    }
    // Only a finished turn's status depends on the day: it is read each minute.
    EXPECT_EQ(done->timelineInterval(), 60.0);
    EXPECT_EQ(working->timelineInterval(), std::nullopt);
}

TEST_F(ClaudeCodeServiceTest, TheCardShowsItsSymbolsAndBouncesAFinishedTurn)
{
    connect();
    RecordedActions actions;
    ClaudeCodeCard card({.service = *service, .launchApplication = [] {}, .actions = actions});
    // Two cards watch the same service, so every event reaches both and the only difference
    // between them is whether motion is allowed.
    ClaudeCodeCard still({.service = *service, .launchApplication = [] {}, .actions = actions,
        .motionAllowed = [] { return false; }});
    EXPECT_EQ(post(hookEvent("UserPromptSubmit", {{"cwd", "/tmp/app"}}))->body(), "{}");
    ASSERT_TRUE(waitUntil([&] { return childNamed<QWidget>(card, "heroGlyph") != nullptr; }));
    EXPECT_EQ(childNamed<QWidget>(card, "heroGlyph")->property("symbol"), "waveform");
    EXPECT_FALSE(childNamed<QWidget>(card, "heroGlyph")->property("bounced").toBool());
    const struct {
        const char* button;
        const char* symbol;
    } project[] = {{"folder", "folder"}, {"terminal", "terminal"}, {"copyPath", "doc.on.doc"}};
    for (const auto& c : project) {
        QPushButton* button = childNamed<QPushButton>(card, c.button);
        ASSERT_TRUE(button) << c.button;
        EXPECT_EQ(button->property("symbol"), c.symbol);
        EXPECT_FALSE(button->icon().isNull()) << c.button;
    }

    // The turn ends: the check bounces in, and the reply box shows its symbols.
    EXPECT_EQ(post(hookEvent("Stop", {{"last_assistant_message", "Done."}}))->body(), "{}");
    // The glyph may be missing for a moment while the card updates, so the pointer is tested
    // before its property is read.
    ASSERT_TRUE(waitUntil([&] {
        QWidget* glyph = childNamed<QWidget>(card, "heroGlyph");
        return glyph && glyph->property("symbol") == "checkmark.circle.fill";
    }));
    EXPECT_TRUE(childNamed<QWidget>(card, "heroGlyph")->property("bounced").toBool());
    EXPECT_TRUE(childNamed<QWidget>(card, "heroGlyph")->property("swapped").toBool());
    ASSERT_TRUE(waitUntil([&] { return childNamed<QWidget>(still, "heroGlyph")->property("symbol") == "checkmark.circle.fill"; }));
    EXPECT_FALSE(childNamed<QWidget>(still, "heroGlyph")->property("bounced").toBool()) << "no motion, no bounce";
    QWidget* reply = childNamed<QWidget>(card, "replyBox");
    ASSERT_TRUE(reply);
    // Gathers the symbols of labels only. The copy button is no QLabel, so its symbol does not
    // appear in this list and is checked on its own below.
    QStringList symbols;
    for (const QLabel* l : reply->findChildren<QLabel*>())
        if (l->property("symbol").isValid())
            symbols << l->property("symbol").toString();
    EXPECT_EQ(symbols, QStringList {"text.bubble"});
    EXPECT_EQ(childNamed<QPushButton>(card, "copyReply")->property("symbol"), "doc.on.doc");
    EXPECT_TRUE(childNamed<QPushButton>(card, "copyReply")->text().isEmpty()) << "a symbol, not a character";

    // Another session: its row has its own glyph and the arrow.
    EXPECT_EQ(post(hookEvent("UserPromptSubmit", {}, "s2"))->body(), "{}");
    ASSERT_TRUE(waitUntil([&] { return childNamed<QWidget>(card, "rowGlyph") != nullptr; }));
    // Lead goes to the working session s2, so the finished s1 moves from the hero to a row and
    // takes its check mark along.
    EXPECT_EQ(childNamed<QWidget>(card, "heroGlyph")->property("symbol"), "waveform") << "the working session leads";
    EXPECT_TRUE(childNamed<QWidget>(card, "heroGlyph")->property("bounced").toBool()) << "the check went";
    QWidget* row = childNamed<QWidget>(card, "rowGlyph");
    EXPECT_EQ(row->property("symbol"), "checkmark.circle.fill");
    QStringList rowSymbols;
    for (const QLabel* l : childNamed<QPushButton>(card, "sessionRow")->findChildren<QLabel*>())
        if (l->property("symbol").isValid())
            rowSymbols << l->property("symbol").toString();
    EXPECT_EQ(rowSymbols, QStringList {"arrow.up.right"});
}

TEST_F(ClaudeCodeServiceTest, WhatAChangeTakesAwayLeavesTheCardVisibly)
{
    connect();
    RecordedActions actions;
    ClaudeCodeCard card({.service = *service, .launchApplication = [] {}, .actions = actions});
    ClaudeCodeCard still({.service = *service, .launchApplication = [] {}, .actions = actions,
        .motionAllowed = [] { return false; }});
    // Both cards are shown at a set size, so the leaving parts have a real place to play from.
    for (ClaudeCodeCard* shown : {&card, &still}) {
        shown->resize(420, 700);
        shown->show();
    }
    // Pumps events before counting, so it can serve directly as a waitUntil condition. It counts
    // the steps still listed; those on their way out carry the name leavingStep instead.
    auto stepCount = [](ClaudeCodeCard& c) {
        QCoreApplication::processEvents();
        return c.findChildren<QWidget*>("step").size();
    };
    EXPECT_EQ(post(hookEvent("UserPromptSubmit"))->body(), "{}");
    for (const char* file : {"/a/one.txt", "/a/two.txt"})
        EXPECT_EQ(post(hookEvent("PreToolUse", {{"tool_name", "Read"}, {"tool_input", QJsonObject {{"file_path", file}}}}))
                      ->body(),
            "{}");
    ASSERT_TRUE(waitUntil([&] { return stepCount(card) == 2; }));

    // A new headline: the old one sinks away where it stood.
    auto request = post(permissionEvent());
    ASSERT_TRUE(held());
    ASSERT_TRUE(waitUntil([&] { return childNamed<QLabel>(card, "headline")->text() == "Claude wants to use Bash"; }));
    EXPECT_TRUE(childNamed<QWidget>(card, "leavingHeadline"));
    ASSERT_TRUE(childNamed<QWidget>(card, "permissionPanel"));

    // Answered: the panel rises away as a picture, with no buttons left to press.
    childNamed<QPushButton>(card, "allow")->click();
    EXPECT_TRUE(request->body().contains(R"("behavior":"allow")"));
    ASSERT_TRUE(waitUntil([&] { return !childNamed<QWidget>(card, "permissionPanel"); }));
    QWidget* leaving = childNamed<QWidget>(card, "leavingPermissionPanel");
    ASSERT_TRUE(leaving);
    EXPECT_TRUE(leaving->findChildren<QPushButton*>().isEmpty());
    EXPECT_TRUE(leaving->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(waitUntil([&] { return !childNamed<QWidget>(card, "leavingPermissionPanel"); })) << "gone once played";

    // A new prompt clears the steps: each row leaves toward the bottom.
    EXPECT_EQ(post(hookEvent("UserPromptSubmit"))->body(), "{}");
    ASSERT_TRUE(waitUntil([&] { return stepCount(card) == 0; }));
    // Counted at once, with no further waiting, because leaving parts are removed when they have
    // played, as the panel was above.
    EXPECT_EQ(card.findChildren<QWidget*>("leavingStep").size(), 2);

    // Without motion everything goes at once.
    for (const char* name : {"leavingHeadline", "leavingPermissionPanel", "leavingStep"})
        EXPECT_FALSE(childNamed<QWidget>(still, name)) << name;
}

// A deep project folder never widens the card: the line gives way, and still
// reads as the whole title and folder.
TEST_F(ClaudeCodeServiceTest, ALongProjectPathNeverWidensTheCard)
{
    connect();
    RecordedActions actions;
    ClaudeCodeCard card({.service = *service, .launchApplication = [] {}, .actions = actions, .homeFolder = "/home/me"});
    // Thirty levels, folder0 to folder29, make a line far wider than the card, so a label that
    // insisted on its full text would push the minimum width past 420.
    QString deep = "/home/me";
    for (int i = 0; i < 30; ++i)
        deep += "/folder" + QString::number(i);
    EXPECT_EQ(post(hookEvent("SessionStart", {{"cwd", deep}}))->body(), "{}");
    ASSERT_TRUE(waitUntil([&] { return childNamed<QLabel>(card, "detailLine") != nullptr; }));
    // /home/me has 8 characters, so mid(8) is the path from /folder0 on, set after the ~. The
    // label still returns the whole line, whatever part of it is painted.
    EXPECT_EQ(childNamed<QLabel>(card, "detailLine")->text(), "folder29  ·  ~" + deep.mid(8));
    EXPECT_LT(card.minimumSizeHint().width(), 420);
}

// A change updates the card in place: what the user scrolled, selected and
// focused stays where it was, and the rows of sessions still listed are the
// same rows; only what came or went is made or taken away.
TEST_F(ClaudeCodeServiceTest, AChangeUpdatesTheCardInPlace)
{
    connect();
    RecordedActions actions;
    QStringList lines;
    for (int i = 0; i < 40; ++i)
        lines << "line " + QString::number(i);
    // Two finished sessions, then the one the card leads with, its reply long.
    for (const char* id : {"s2", "s3", "s1"}) {
        EXPECT_EQ(post(hookEvent("UserPromptSubmit", {{"cwd", "/tmp/app"}}, id))->body(), "{}");
        EXPECT_EQ(post(hookEvent("Stop", {{"last_assistant_message", lines.join("\n")}}, id))->body(), "{}");
        ASSERT_TRUE(waitUntil([&] { return session(id) && session(id)->state == State::completed; }));
    }
    ASSERT_EQ(service->displayedSessions().size(), 3);
    // s1 finished last and therefore leads, while s2 and s3 become rows. The posting order above
    // is what decides this.
    ASSERT_EQ(service->displayedSessions().first().id, "s1");
    ClaudeCodeCard card({.service = *service, .launchApplication = [] {}, .actions = actions});
    card.resize(420, 900);
    card.show();
    // Finds a row by its session property, since the rows share one object name, and gives null
    // when the session has no row. It pumps events first, so the answer reflects the latest
    // change.
    const auto rowOf = [&card](const QString& id) -> QPushButton* {
        QCoreApplication::processEvents();
        for (QPushButton* row : card.findChildren<QPushButton*>("sessionRow"))
            if (row->property("session") == id)
                return row;
        return nullptr;
    };
    ASSERT_TRUE(waitUntil([&] { return rowOf("s2") && rowOf("s3"); }));
    QWidget* hero = childNamed<QWidget>(card, "hero");
    QLabel* reply = childNamed<QLabel>(card, "reply");
    ASSERT_TRUE(hero && reply);
    auto* scroll = childNamed<QWidget>(card, "replyBox")->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    QCoreApplication::processEvents();
    // A scroll bar clamps its value to its maximum. If the reply were too short, setting 40 would
    // store less and the later comparison would fail for the wrong reason.
    ASSERT_GT(scroll->verticalScrollBar()->maximum(), 40);
    scroll->verticalScrollBar()->setValue(40);
    reply->setSelection(0, 4);
    reply->setFocus();
    // Raw pointers are kept to compare identity later: equal addresses after a change mean the
    // card kept the widget and did not build a new one in its place.
    QPushButton* s2Row = rowOf("s2");
    QPushButton* s3Row = rowOf("s3");

    // The endpoint goes down and comes back; answering here is switched on.
    service->stop();
    ASSERT_TRUE(waitUntil([&] { return childNamed<QPushButton>(card, "retry")->isVisible(); }));
    // Flips whatever the value is, and connect() left it on. The check box is then compared with
    // the service and not with a fixed value.
    service->setAnswersPermissions(!service->answersPermissions());
    service->start();
    ASSERT_TRUE(waitUntil([&] { return service->listening() && !childNamed<QPushButton>(card, "retry")->isVisible(); }));
    EXPECT_EQ(childNamed<QCheckBox>(card, "answersPermissions")->isChecked(), service->answersPermissions());
    EXPECT_EQ(childNamed<QWidget>(card, "hero"), hero);
    EXPECT_EQ(childNamed<QLabel>(card, "reply"), reply);
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 40);
    EXPECT_EQ(reply->selectedText(), "line");
    EXPECT_EQ(card.focusWidget(), reply);
    EXPECT_EQ(rowOf("s2"), s2Row);
    EXPECT_EQ(rowOf("s3"), s3Row);

    // Another session starts working and leads: the hero stays and shows it,
    // the row still listed stays, the leading session gets a row of its own.
    EXPECT_EQ(post(hookEvent("UserPromptSubmit", {{"cwd", "/tmp/app"}}, "s3"))->body(), "{}");
    // The headline is awaited because it shows that the hero now speaks for s3; the checks that
    // follow would otherwise run on the old layout.
    ASSERT_TRUE(waitUntil([&] { return childNamed<QLabel>(card, "headline")->text() == "In progress"; }));
    EXPECT_EQ(childNamed<QWidget>(card, "hero"), hero);
    EXPECT_FALSE(childNamed<QWidget>(card, "replyBox")) << "a working session shows no reply";
    EXPECT_FALSE(rowOf("s3")) << "the hero shows it";
    EXPECT_EQ(rowOf("s2"), s2Row);
    EXPECT_TRUE(rowOf("s1"));
    const QList<QPushButton*> rows = card.findChildren<QPushButton*>("sessionRow");
    // Three sessions are displayed and the hero takes one, which leaves two rows and so a single
    // divider.
    EXPECT_EQ(rows.size(), 2);
    // One divider between the two rows, none below the last.
    EXPECT_EQ(card.findChildren<QWidget*>("sessionDivider").size(), 1);
}

// Whether changes may play is asked at each change: the dock's animations
// switched off still the open card at once, and switched on let it play again.
TEST_F(ClaudeCodeServiceTest, TheCardFollowsTheAnimationSwitchAtOnce)
{
    connect();
    RecordedActions actions;
    // Captured by reference, so each change the card makes reads the current value; no signal
    // tells the card that the variable changed.
    bool animations = true;
    ClaudeCodeCard card({.service = *service, .launchApplication = [] {}, .actions = actions,
        .motionAllowed = [&] { return animations; }});
    EXPECT_EQ(post(hookEvent("UserPromptSubmit"))->body(), "{}");
    ASSERT_TRUE(waitUntil([&] { return childNamed<QWidget>(card, "pulsingRing") != nullptr; }));
    // Posts a read of the given file and waits until the headline names it. The result is returned
    // for the caller to assert, because gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    const auto read = [&](const char* file) {
        EXPECT_EQ(post(hookEvent("PreToolUse",
                      {{"tool_name", "Read"}, {"tool_input", QJsonObject {{"file_path", QString("/a/") + file}}}}))
                      ->body(),
            "{}");
        return waitUntil([&] { return childNamed<QLabel>(card, "headline")->text() == QString("Reading ") + file; });
    };
    struct Case {
        bool animations;
        const char* file;
    };
    // Each round names another file, so the headline really changes and has something to play.
    // Off, on and off again covers switching in both directions.
    for (const Case c : {Case {false, "b.txt"}, Case {true, "c.txt"}, Case {false, "d.txt"}}) {
        animations = c.animations;
        ASSERT_TRUE(read(c.file)) << c.file;
        EXPECT_EQ(childNamed<QLabel>(card, "headline")->graphicsEffect() != nullptr, c.animations) << c.file;
        EXPECT_EQ(childNamed<QWidget>(card, "pulsingRing") != nullptr, c.animations) << c.file;
    }
}

// In its card, the card follows the dock's animations switch without
// waiting for the agent's next event.
TEST_F(ClaudeCodeServiceTest, AnOpenCardStopsAndStartsItsPulseAsTheAnimationsSwitchTurns)
{
    connect();
    RecordedActions actions;
    // The interaction state and the scheduler are declared before the anchor, which holds pointers
    // to them, and are therefore destroyed after it.
    DockInteractionState interaction;
    ManualScheduler cardScheduler;
    DockCardAnchor anchor(cardDependencies(interaction, cardScheduler));
    // A QPointer turns null when its widget is deleted, which lets the end of the test check that
    // the card is really gone.
    QPointer<ClaudeCodeCard> card;
    anchor.content = [&] {
        return card = new ClaudeCodeCard({.service = *service, .launchApplication = [] {}, .actions = actions});
    };
    anchor.setPresented(true);
    // The anchor's work waits on this manual scheduler, so the card does not open until the due
    // work is run, here in two rounds.
    cardScheduler.runDue();
    cardScheduler.runDue();
    ASSERT_TRUE(card && anchor.isOpen());
    EXPECT_EQ(post(hookEvent("UserPromptSubmit"))->body(), "{}");
    ASSERT_TRUE(waitUntil([&] { return childNamed<QWidget>(*card, "pulsingRing") != nullptr; }));

    // No event is posted between the switch and the check, and no motionAllowed was passed to the
    // card: the interaction state alone has to reach it.
    interaction.setAnimationsEnabled(false);
    EXPECT_EQ(childNamed<QWidget>(*card, "pulsingRing"), nullptr);
    interaction.setAnimationsEnabled(true);
    EXPECT_NE(childNamed<QWidget>(*card, "pulsingRing"), nullptr);
    anchor.setPresented(false);
    cardScheduler.runDue();
    // The closed card goes now, before the service it reads: its clock must
    // not tick into a later test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(card);
}

// Opened in its card (inside the application card's frame), the card is as
// tall as what it shows, connected or not: nothing needs scrolling.
TEST_F(ClaudeCodeServiceTest, AnOpenedCardTakesTheHeightOfItsContent)
{
    // The second round replaces the service through connect(), so the first round's card must be
    // deleted by then; the last lines of the loop see to that.
    for (const bool connected : {false, true}) {
        if (connected)
            connect();
        else
            make();
        RecordedActions actions;
        DockInteractionState interaction;
        ManualScheduler cardScheduler;
        DockCardAnchor anchor(cardDependencies(interaction, cardScheduler));
        QPointer<ClaudeCodeCard> card;
        anchor.content = [&] {
            auto* frame = new QWidget;
            auto* column = new QVBoxLayout(frame);
            column->setContentsMargins(14, 14, 14, 14);
            column->addWidget(card = new ClaudeCodeCard({.service = *service, .launchApplication = [] {},
                                                         .actions = actions, .motionAllowed = [] { return false; }}));
            return frame;
        };
        anchor.setPresented(true);
        // Layout runs in the Qt event loop and the anchor's work in the manual scheduler, so the
        // two are run alternately for a few turns until the size has settled.
        for (int turn = 0; turn < 4; ++turn) {
            QCoreApplication::processEvents();
            cardScheduler.runDue();
        }
        ASSERT_TRUE(card && anchor.window()) << connected;
        // heightForWidth returns -1 when the layout does not trade width for height; the plain
        // size hint is the measure in that case.
        const int needed = card->heightForWidth(card->width()) > 0 ? card->heightForWidth(card->width())
                                                                    : card->sizeHint().height();
        EXPECT_GE(card->height(), needed) << "connected " << connected;
        EXPECT_GT(anchor.window()->height(), 150) << "connected " << connected;
        // The window must hold the whole frame, its 14-point margins included, so a card tall
        // enough by itself would still fail inside a window that cuts the frame.
        EXPECT_GE(anchor.window()->height(), anchor.contentWidget()->sizeHint().height()) << "connected " << connected;
        anchor.setPresented(false);
        cardScheduler.runDue();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The answering switch is a switch that assistive technology and the keyboard
// know as a check box; Connect and Allow lead in the prominent style.
TEST_F(ClaudeCodeServiceTest, TheCardsSwitchAndLeadingButtons)
{
    make();
    // Set explicitly before connecting, so the switch has a known first position when the
    // connected card appears.
    service->setAnswersPermissions(true);
    RecordedActions actions;
    ClaudeCodeCard card({.service = *service, .launchApplication = [] {}, .actions = actions});
    card.resize(360, 900);
    card.show();
    QPushButton* connectButton = childNamed<QPushButton>(card, "connect");
    ASSERT_TRUE(connectButton);
    EXPECT_TRUE(connectButton->property("prominent").toBool());
    connectButton->click();
    ASSERT_TRUE(waitUntil([&] { return service->listening() && childNamed<DockCardSwitch>(card, "answersPermissions"); }));

    DockCardSwitch* toggle = childNamed<DockCardSwitch>(card, "answersPermissions");
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_TRUE(toggle->text().isEmpty()) << "the row shows the title";
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(toggle);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->role(), QAccessible::CheckBox);
    // The button's own text is empty, so the name has to be supplied for assistive technology
    // separately; a screen reader would otherwise announce a check box without a name.
    EXPECT_EQ(accessible->text(QAccessible::Name), "Answer permission requests here");
    EXPECT_TRUE(accessible->state().checked);
    toggle->setFocus();
    // Space is the key that toggles a check box. The service's setting is checked, not just the
    // widget, and the click after it turns answering on again, which the held request below
    // depends on.
    QTest::keyClick(toggle, Qt::Key_Space);
    EXPECT_FALSE(service->answersPermissions());
    toggle->click();
    EXPECT_TRUE(service->answersPermissions());

    auto request = post(permissionEvent());
    ASSERT_TRUE(held());
    ASSERT_TRUE(waitUntil([&] { return childNamed<QPushButton>(card, "allow") != nullptr; }));
    EXPECT_TRUE(childNamed<QPushButton>(card, "allow")->property("prominent").toBool());
    EXPECT_TRUE(childNamed<QPushButton>(card, "allow")->isDefault());
    EXPECT_FALSE(childNamed<QPushButton>(card, "deny")->property("prominent").toBool());
    childNamed<QPushButton>(card, "allow")->click();
    EXPECT_TRUE(request->body().contains(R"("behavior":"allow")"));
}

// The headline keeps to two lines and the permission summary to six, counted
// as they show: a long line wraps onto several. What does not fit is cut at
// the end of the last line with an ellipsis, the panel says the summary was
// cut, and the summary's text stays selectable.
TEST_F(ClaudeCodeServiceTest, TheCardKeepsItsTextsToTheirLines)
{
    connect();
    RecordedActions actions;
    ClaudeCodeCard card({.service = *service, .launchApplication = [] {}, .actions = actions,
        .motionAllowed = [] { return false; }});
    // The width decides where lines wrap, so it is fixed; the line counts in the cases below hold
    // for a card of this width.
    card.resize(360, 1200);
    card.show();
    QStringList tenLines;
    for (int i = 0; i < 10; ++i)
        tenLines << "echo " + QString::number(i);
    QStringList words;
    for (int i = 0; i < 60; ++i)
        words << "word" + QString::number(i);
    struct Case {
        QString tool;
        QString command;
        bool headlineCut;
        int summaryLines;
        bool summaryCut;
    };
    // The second case passes six lines through line breaks, the third through wrapping a single
    // long line, so counting newlines would not be enough. The last one overflows the headline by
    // a 124-character tool name while its summary stays at one line.
    const Case cases[] = {
        {"Bash", "make", false, 1, false},
        {"Bash", tenLines.join("\n"), false, 6, true},
        {"Bash", words.join(" "), false, 6, true},
        {"Tool" + QString(120, 'x'), "make", true, 1, false},
    };
    for (const Case& c : cases) {
        auto request = post(hookEvent("PermissionRequest",
            {{"tool_name", c.tool}, {"tool_input", QJsonObject {{"command", c.command}}},
                {"permission_suggestions", QJsonArray {}}}));
        ASSERT_TRUE(held());
        ASSERT_TRUE(waitUntil([&] {
            // Compares the full text, since text() holds the cut version, and thereby makes sure
            // that the panel belongs to this case and not to the one before.
            auto* summary = childNamed<DockCardLimitedLabel>(card, "summary");
            return summary && summary->fullText() == c.command && summary->isVisible();
        }));
        struct Shown {
            DockCardLimitedLabel* label;
            // Left empty where the headline is not cut; only the upper limit is checked there, as
            // one line or two would both be right.
            std::optional<int> lines;
            bool cut;
        };
        for (const Shown& shown :
            {Shown {childNamed<DockCardLimitedLabel>(card, "headline"), c.headlineCut ? std::optional(2) : std::nullopt,
                 c.headlineCut},
                Shown {childNamed<DockCardLimitedLabel>(card, "summary"), c.summaryLines, c.summaryCut}}) {
            const QString name = shown.label->objectName() + " of " + c.command.left(12);
            // Whether a text is cut depends on the label's width, which is known after layout, so
            // the state is awaited before the fitted text is measured at that width.
            ASSERT_TRUE(waitUntil([&] { return shown.label->isCut() == shown.cut; })) << qPrintable(name);
            const DockCardLimitedLabel::Fitted fitted = shown.label->fitted(shown.label->width());
            EXPECT_LE(fitted.lines, shown.label->maximumLines()) << qPrintable(name);
            if (shown.lines) {
                EXPECT_EQ(fitted.lines, *shown.lines) << qPrintable(name);
            }
            EXPECT_EQ(shown.label->text(), fitted.text) << qPrintable(name);
            EXPECT_EQ(shown.label->text().endsWith(QStringLiteral("…")), shown.cut) << qPrintable(name);
            // Given the room for the lines it shows: nothing is clipped.
            EXPECT_GE(shown.label->height(), shown.label->heightForWidth(shown.label->width())) << qPrintable(name);
        }
        EXPECT_EQ(childNamed<QLabel>(card, "summaryCut")->isVisible(), c.summaryCut) << qPrintable(c.command.left(12));
        auto* summary = childNamed<DockCardLimitedLabel>(card, "summary");
        summary->setSelection(0, 4);
        EXPECT_EQ(summary->selectedText(), c.command.left(4));
        // Answering ends the round: the next case needs a card without a pending request to post
        // its own.
        childNamed<QPushButton>(card, "deny")->click();
        EXPECT_TRUE(request->body().contains(R"("behavior":"deny")"));
    }
}

namespace {

// A dock over the simulated desktop whose Claude Code service is the test's
// own, on a free port.
struct ClaudeCodeDockTest : test::DockViewFixture {
    // Declared before the service so that the folder holding its settings file is removed after
    // the service is gone.
    QTemporaryDir home;
    std::unique_ptr<ClaudeCodeService> service;

    ClaudeCodeDockTest()
    {
        // Shares the simulated desktop's defaults, scheduler and gate, so advancing the world's
        // time moves the service as well.
        service = std::make_unique<ClaudeCodeService>(
            world.platform.defaults().standard(), home.filePath(".claude/settings.json"), 0, world.scheduler, world.gate);
        // The world gets a plain pointer; ownership stays with this fixture, which is why the
        // destructor has a fixed order.
        world.claudeCode = service.get();
    }
    ~ClaudeCodeDockTest() override
    {
        // This body runs before the members and the base class are destroyed. Without the resets,
        // service would go first and the view and the store in the base would be left pointing at
        // it.
        view.reset();
        world.store.reset(); // the store goes before the service it was given
    }
    // Meant for events that are answered at once with "{}"; a permission request that is held
    // would run into body()'s time limit here.
    void send(const QJsonObject& payload)
    {
        EXPECT_EQ(Post(service->listeningPort(), service->hookToken(), payload).body(), "{}");
    }
    std::optional<DockWidgetView::FaceTransition> transition() const
    {
        return at(QStringLiteral("app:com.apple.Notes")).faceTransition;
    }
};

} // namespace

// The tile's glyph bounces when it comes into view on a finished turn: as the
// tile appears and each time the dock slides in, while the dock may move.
TEST_F(ClaudeCodeDockTest, AFinishedTurnBouncesAsTheTileComesIntoView)
{
    service->setHooksInstalled(true);
    ASSERT_TRUE(waitUntil([&] { return service->listening(); }));
    send(hookEvent("UserPromptSubmit"));
    send(hookEvent("Stop", {{"last_assistant_message", "Done."}}));
    // The turn has to be finished before the tile is placed, because what is tested is a tile that
    // appears on a finished turn and not one that changes to it while in view.
    ASSERT_TRUE(waitUntil([&] { return service->summary().state == State::completed; }));

    populate();
    DockView& dock = makeView();
    dock.move(0, 400);
    dock.show();
    world.store->setWidget(world.application(QStringLiteral("com.apple.Notes")), DockWidgetKind::claudeCode);
    // Moves the scheduler past the dock's spring, and settle() then lets the view take the new
    // widget in before its tile is looked up.
    world.scheduler.advance(DockView::dockSpringDuration);
    settle();
    ASSERT_TRUE(transition()) << "the tile appears";
    EXPECT_TRUE(transition()->appearing);
    // Goes part of the way, so that the bounce can be caught while it plays; the later tick(120)
    // runs past its end.
    tick(12);
    const DockTileNode& tile = at(QStringLiteral("app:com.apple.Notes"));
    ASSERT_TRUE(tile.face.widget && tile.faceTransition);
    // The node keeps the transition beside the face, so a copy of the face is given it here to ask
    // for the scale the glyph has right now.
    DockWidgetView::Face face = *tile.face.widget;
    face.transition = tile.faceTransition;
    const auto* live = dynamic_cast<const ClaudeCodeTile*>(face.live.get());
    ASSERT_TRUE(live);
    EXPECT_NE(live->glyphScale(face), 1.0) << "mid-bounce";
    tick(120);
    EXPECT_FALSE(transition()) << "played once";

    // Checks on the way that hiding leaves no transition, so one found after the return must have
    // been started by the dock coming back.
    const auto slideOutAndIn = [&] {
        interaction.setDockVisible(false);
        settle();
        EXPECT_FALSE(transition()) << "nothing plays out of sight";
        interaction.setDockVisible(true);
        settle();
    };
    slideOutAndIn();
    ASSERT_TRUE(transition()) << "the dock slid in";
    EXPECT_TRUE(transition()->appearing);
    tick(120);

    // Without motion, or with no finished turn to show, it just shows.
    DockPreferences preferences = world.store->preferences();
    preferences.animationsEnabled = false;
    world.store->setPreferences(preferences);
    settle();
    slideOutAndIn();
    EXPECT_FALSE(transition()) << "animations off";
    // Animations go back on before the working case; otherwise the missing bounce would prove
    // nothing about the session's state.
    preferences.animationsEnabled = true;
    world.store->setPreferences(preferences);
    send(hookEvent("UserPromptSubmit"));
    ASSERT_TRUE(waitUntil([&] { return service->summary().state == State::working; }));
    settle();
    // The change from finished to working plays a transition of its own. It has to run out first,
    // or it could be taken for one started by the slide.
    tick(120);
    slideOutAndIn();
    EXPECT_FALSE(transition()) << "a working session has nothing to bounce";
}
