/*
 * Feeds hook events to the reducer that keeps the state of each Claude Code session, and checks
 * the sessions, the recent list and the returned flag that tells a fresh completion. Times are
 * passed in with each event, so expiry and order are tested without waiting. The helpers build
 * payloads for session "s1" and bring a reducer into a chosen state, from which one table tries
 * its events against every starting state. The last test covers sorting, the stored JSON form and
 * the replies sent for permission decisions.
 */
#include "integrations/claude_code/ClaudeCodeActivity.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace morvick;
using State = ClaudeCodeActivity::State;

namespace {

// A fixed moment in UTC keeps results independent of the clock and time zone of the machine.
const QDateTime activityStart = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);

// The id and the event name are inserted last and replace such keys in extra. Another session is
// therefore chosen through the third argument, and a payload with a malformed id has to be written
// out by hand.
QJsonObject event(const QString& name, QJsonObject extra = {}, const QString& session = QStringLiteral("s1"))
{
    extra.insert(QStringLiteral("session_id"), session);
    extra.insert(QStringLiteral("hook_event_name"), name);
    return extra;
}

// Brings session "s1" into `state` through the events that lead there.
ClaudeCodeActivityReducer reducerIn(State state)
{
    ClaudeCodeActivityReducer r;
    const QDateTime t = activityStart;
    switch (state) {
    case State::ready: r.reduce(event("SessionStart"), t); break;
    case State::working: r.reduce(event("UserPromptSubmit"), t); break;
    case State::attention:
        r.reduce(event("Notification", {{"notification_type", "permission_prompt"}, {"message", "m"}}), t);
        break;
    case State::completed: r.reduce(event("Stop"), t); break;
    case State::failed: r.reduce(event("StopFailure", {{"error", "boom"}}), t); break;
    case State::ended:
        // The session must exist before it can end: a SessionEnd for an unknown one leaves no
        // trace, not even in the recent list.
        r.reduce(event("SessionStart"), t);
        r.reduce(event("SessionEnd"), t);
        break;
    }
    return r;
}

// Looks only among the live sessions, so an ended session gives nullopt just like one that never
// existed.
std::optional<State> stateOf(const ClaudeCodeActivityReducer& r)
{
    if (!r.sessions().contains("s1"))
        return std::nullopt;
    return r.sessions().value("s1").state;
}

} // namespace

TEST(ClaudeCodeActivityReducer, EveryHookEventFromEveryState)
{
    // Sixteen events from six states make 96 pairs.
    const QList<State> from {State::ready, State::working, State::attention, State::completed, State::failed, State::ended};
    struct Case {
        const char* name;
        QJsonObject payload;
        // nullopt: the prior state stays (and an ended session is not created again)
        std::optional<State> to;
        bool removes = false;
    };
    const Case cases[] = {
        {"start", event("SessionStart"), State::ready},
        {"prompt", event("UserPromptSubmit"), State::working},
        {"tool", event("PreToolUse", {{"tool_name", "Read"}, {"tool_input", QJsonObject {{"file_path", "/a/b.txt"}}}}),
            State::working},
        {"question", event("PreToolUse", {{"tool_name", "AskUserQuestion"}}), State::attention},
        {"post", event("PostToolUse"), State::working},
        {"post failure", event("PostToolUseFailure"), State::working},
        {"elicitation result", event("ElicitationResult"), State::working},
        {"permission", event("PermissionRequest", {{"tool_name", "Bash"}}), State::attention},
        {"elicitation", event("Elicitation", {{"message", "pick"}}), State::attention},
        {"notification for the user", event("Notification", {{"notification_type", "agent_needs_input"}}),
            State::attention},
        {"other notification", event("Notification", {{"notification_type", "idle_prompt"}}), std::nullopt},
        {"stop", event("Stop"), State::completed},
        {"stop with background work", event("Stop", {{"background_tasks", QJsonArray {QJsonObject {}}}}),
            State::working},
        {"failure", event("StopFailure"), State::failed},
        {"end", event("SessionEnd"), std::nullopt, true},
        {"unknown", event("Whatever"), std::nullopt},
    };
    for (const Case& c : cases) {
        for (State prior : from) {
            // Each pair gets its own reducer, so nothing carries over from the pair before.
            ClaudeCodeActivityReducer r = reducerIn(prior);
            // The five seconds let the check on updated below tell this event's time from that of
            // the setup.
            const bool completed = r.reduce(c.payload, activityStart.addSecs(5));
            std::optional<State> expected = c.to;
            // An event that sets no state leaves a live session as it was. From the ended state
            // there is no session to leave, so nullopt stays the expectation.
            if (!expected && !c.removes && prior != State::ended)
                expected = prior;
            if (c.removes)
                expected.reset();
            EXPECT_EQ(stateOf(r), expected) << c.name << " from " << qPrintable(stateName(prior));
            // The return value marks the step into completed, not the state itself: a Stop in a
            // session that is already completed returns false.
            EXPECT_EQ(completed, c.to == State::completed && prior != State::completed)
                << c.name << " from " << qPrintable(stateName(prior));
            // For a session that had already ended, the entry in the recent list dates from the
            // setup, so its time would not match.
            if (c.removes && prior != State::ended) {
                ASSERT_FALSE(r.recent().isEmpty());
                EXPECT_EQ(r.recent().first().state, State::ended) << qPrintable(stateName(prior));
                EXPECT_EQ(r.recent().first().updated, activityStart.addSecs(5));
            }
        }
    }
}

TEST(ClaudeCodeActivityReducer, UnusablePayloadsChangeNothing)
{
    ClaudeCodeActivityReducer r;
    const QDateTime t = activityStart;
    // Refused in turn are an empty payload, a permission request that carries an agent_id, ids of
    // 256 and of no characters, an id that is a number, and the end of an unknown session. The
    // 255-character id further down marks the longest one accepted.
    EXPECT_FALSE(r.reduce({}, t));
    EXPECT_FALSE(r.reduce(event("PermissionRequest", {{"agent_id", "sub"}, {"tool_name", "Bash"}}), t));
    EXPECT_FALSE(r.reduce(event("SessionStart", {}, QString(256, 'x')), t));
    EXPECT_FALSE(r.reduce(event("SessionStart", {}, QString()), t));
    EXPECT_FALSE(r.reduce({{"session_id", 12}, {"hook_event_name", "SessionStart"}}, t));
    EXPECT_FALSE(r.reduce(event("SessionEnd", {}, "unknown"), t));
    EXPECT_TRUE(r.sessions().isEmpty());
    EXPECT_TRUE(r.recent().isEmpty());

    r.reduce(event("SessionStart", {}, QString(255, 'x')), t);
    EXPECT_TRUE(r.sessions().contains(QString(255, 'x')));

    // "s1" was never started in this reducer, so this shows that a permission request can create
    // its session.
    r.reduce(event("PermissionRequest", {{"tool_name", "Bash"}}), t);
    EXPECT_EQ(r.sessions().value("s1").detail, QStringLiteral("Permission needed: Bash"));
    EXPECT_EQ(r.sessions().value("s1").request, ClaudeCodeRequest::permission("Bash"));
}

TEST(ClaudeCodeActivityReducer, TitlesProjectsStepsRepliesAndQuestions)
{
    ClaudeCodeActivityReducer r;
    QDateTime t = activityStart;
    // The title comes from the last folder of the path, and the trailing slash must not turn it
    // into an empty name.
    r.reduce(event("SessionStart", {{"cwd", "/home/me/Project/"}}), t);
    EXPECT_EQ(r.sessions().value("s1").title, "Project");
    r.reduce(event("SessionStart", {}, "s2"), t);
    EXPECT_EQ(r.sessions().value("s2").title, "Claude Code");
    EXPECT_TRUE(r.sessions().value("s2").project.isEmpty());
    // The text is trimmed before it is cut: cutting first would spend two of the 160 places on the
    // leading spaces.
    r.reduce(event("SessionStart", {{"session_title", "  " + QString(200, 'T') + "\n"}}), t);
    EXPECT_EQ(r.sessions().value("s1").title, QString(160, 'T'));
    // A cut never splits a character made of several code points.
    const QString flag = QString::fromUtf8("\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"); // one flag, four code units
    // The limit counts characters as a reader sees them: 159 letters and one flag make 160,
    // although the flag alone takes four code units. The second flag is dropped whole.
    r.reduce(event("SessionStart", {{"session_title", QString(159, 'a') + flag + flag}}), t);
    EXPECT_EQ(r.sessions().value("s1").title, QString(159, 'a') + flag);

    // Sends one tool call to "s1" and returns the activity it leaves, which is nullopt when the
    // call gives no label. It shares r with the test, so steps build up from call to call.
    auto tool = [&](const QString& name, QJsonObject input) {
        r.reduce(event("PreToolUse", {{"tool_name", name}, {"tool_input", input}}), t);
        return r.sessions().value("s1").activity;
    };
    EXPECT_EQ(tool("Read", {{"file_path", "/x/a.txt"}}), "Reading a.txt");
    // The path differs but the label is the same as the last one, so no second step is added.
    EXPECT_EQ(tool("Read", {{"file_path", "/y/a.txt"}}), "Reading a.txt");
    EXPECT_EQ(r.sessions().value("s1").steps, QStringList {"Reading a.txt"});
    // Blank lines are skipped, and the first line with text is trimmed and used; the later line is
    // ignored.
    EXPECT_EQ(tool("Bash", {{"command", "\n  \t\n  make -j2 \nsecond"}}), "Running make -j2");
    EXPECT_EQ(tool("Bash", {{"command", QString(80, 'c')}}), "Running " + QString(60, 'c'));
    EXPECT_EQ(tool("NotebookEdit", {{"notebook_path", "/n/b.ipynb"}}), "Editing b.ipynb");
    EXPECT_EQ(tool("Grep", {{"pattern", "a/b"}}), "Searching a/b");
    EXPECT_EQ(tool("mcp__server__do", {}), "Using a connected tool");
    // Six different labels have been produced by now and only the newest four are kept, so
    // "Reading a.txt" and "Running make -j2" have dropped out.
    EXPECT_EQ(r.sessions().value("s1").steps->size(), 4);
    EXPECT_EQ(r.sessions().value("s1").steps->last(), "Using a connected tool");
    // Without a usable label the current activity is cleared, but the steps stay as they were.
    EXPECT_EQ(tool("Write", {}), std::nullopt);
    EXPECT_EQ(tool("Unknown", {}), std::nullopt);
    EXPECT_EQ(r.sessions().value("s1").steps->last(), "Using a connected tool");

    r.reduce(event("PreToolUse", {{"tool_name", "AskUserQuestion"},
        {"tool_input", QJsonObject {{"questions", QJsonArray {QJsonObject {{"question", "A?"}},
            QJsonObject {{"question", "B?"}}, QJsonObject {{"question", "C?"}}}}}}}), t);
    // Only the first two of the three questions are shown.
    EXPECT_EQ(r.sessions().value("s1").detail, "A?\nB?");
    r.reduce(event("PreToolUse", {{"tool_name", "AskUserQuestion"}}), t);
    // A question without input replaces the old detail with empty text; keeping "A?\nB?" would
    // show questions that are no longer being asked.
    EXPECT_EQ(r.sessions().value("s1").detail, QString());
    EXPECT_EQ(r.sessions().value("s1").request, ClaudeCodeRequest::question());

    r.reduce(event("Stop", {{"last_assistant_message", "  first  "}}), t);
    EXPECT_EQ(r.sessions().value("s1").reply, "first");
    // A reply of nothing but white space does not wipe out the last real one.
    r.reduce(event("Stop", {{"last_assistant_message", " \n "}}), t);
    EXPECT_EQ(r.sessions().value("s1").reply, "first");
    r.reduce(event("Stop", {{"last_assistant_message", QString(5000, 'r')}}), t);
    EXPECT_EQ(r.sessions().value("s1").reply, QString(4000, 'r'));
}

TEST(ClaudeCodeActivityReducer, StopCountsACompletionOnce)
{
    ClaudeCodeActivityReducer r;
    // The task list only has to be non-empty: its entry here is a bare number, not an object. The
    // session then counts as working, so the next plain Stop is the one that reports a completion,
    // and the third reports nothing new.
    EXPECT_FALSE(r.reduce(event("Stop", {{"background_tasks", QJsonArray {1}}}), activityStart));
    EXPECT_EQ(stateOf(r), State::working);
    EXPECT_TRUE(r.reduce(event("Stop"), activityStart));
    EXPECT_FALSE(r.reduce(event("Stop"), activityStart));
}

TEST(ClaudeCodeActivityReducer, PermissionsAreKeptUntilTheSessionMovesOrTheyAreResolved)
{
    ClaudeCodeActivityReducer r;
    const QDateTime t = activityStart;
    r.reduce(event("PermissionRequest", {{"tool_name", "Bash"}, {"morvick_request_id", "R1"},
        {"tool_input", QJsonObject {{"command", "rm -rf build"}}}, {"permission_suggestions", QJsonArray {1}}}), t);
    const ClaudeCodePermission expected {"R1", "Bash", "rm -rf build", true};
    EXPECT_EQ(r.sessions().value("s1").permission, expected);
    // This request has no morvick_request_id, so it must not push out the stored one that can
    // still be resolved.
    r.reduce(event("PermissionRequest", {{"tool_name", "Bash"}}), t);
    EXPECT_EQ(r.sessions().value("s1").permission, expected);

    // Resolving with false removes the permission but leaves the session waiting. Resolving with
    // true, as for R2 below, also moves it to working and clears the request and the detail.
    r.resolvePermission("R1", false, t.addSecs(3));
    EXPECT_EQ(r.sessions().value("s1").permission, std::nullopt);
    EXPECT_EQ(stateOf(r), State::attention);

    r.reduce(event("PermissionRequest", {{"tool_name", "Bash"}, {"morvick_request_id", "R2"}}), t);
    r.resolvePermission("R2", true, t.addSecs(4));
    EXPECT_EQ(stateOf(r), State::working);
    EXPECT_EQ(r.sessions().value("s1").request, std::nullopt);
    EXPECT_EQ(r.sessions().value("s1").detail, std::nullopt);

    r.reduce(event("PermissionRequest", {{"tool_name", "Bash"}, {"morvick_request_id", "R3"}}), t);
    // The session has moved on without R3 being resolved, so the stored permission is dropped with
    // the state it belonged to.
    r.reduce(event("PostToolUse"), t);
    EXPECT_EQ(r.sessions().value("s1").permission, std::nullopt);

    // An empty field is skipped in favour of the next one that has text. When no field helps, the
    // tool's name or its label is used, as in the last two checks.
    EXPECT_EQ(permissionSummaryText("Fetch", {{"url", ""}, {"query", "q"}}), "q");
    r.reduce(event("PermissionRequest", {{"tool_name", "Bash"}, {"morvick_request_id", "R4"},
        {"tool_input", QJsonObject {{"command", QString(700, 'x')}}}}), t);
    // 700 characters are cut to 600, and summaryCut records it so that a shortened command can be
    // told from a complete one.
    EXPECT_EQ(r.sessions().value("s1").permission->summary, QString(600, 'x'));
    EXPECT_TRUE(r.sessions().value("s1").permission->summaryCut);
    EXPECT_EQ(permissionSummaryText("Read", {{"file_path", ""}}), "Read");
    EXPECT_EQ(permissionSummaryText("TodoWrite", {}), "Planning");
}

TEST(ClaudeCodeActivityReducer, RecentListAndDayLongExpiry)
{
    ClaudeCodeActivityReducer r;
    const QDateTime t = activityStart;
    r.reduce(event("SessionStart", {}, "a"), t);
    r.reduce(event("SessionStart", {}, "b"), t.addSecs(1));
    // Old sessions are dropped when an event arrives, measured against that event's time: "a" is
    // 86,400 seconds old and goes, "b" is 86,399 seconds old and stays.
    r.reduce(event("SessionStart", {}, "c"), t.addSecs(86400));
    EXPECT_FALSE(r.sessions().contains("a")); // exactly a day old
    EXPECT_TRUE(r.sessions().contains("b"));  // one second younger
    r.reduce(event("SessionEnd", {}, "c"), t.addSecs(86400));
    EXPECT_EQ(r.recent().first().id, "c");
    EXPECT_EQ(r.recent().first().state, State::ended);
    r.reduce(event("SessionStart", {}, "d"), t.addSecs(86400));
    // Live and ended sessions share this list, newest first, and the expired "a" is not in it.
    ASSERT_EQ(r.recent().size(), 3);
    EXPECT_EQ(r.recent()[0].id, "d");
    EXPECT_EQ(r.recent()[2].id, "b");
}

// Thousands of sessions (anyone with the token can start them) keep a
// bounded list: those waiting for nothing go first, oldest first.
TEST(ClaudeCodeActivityReducer, LiveSessionsAreBoundedOldestFinishedFirst)
{
    ClaudeCodeActivityReducer r;
    QDateTime t = activityStart;
    // This session is the oldest of all, so its survival shows that state is weighed before age.
    r.reduce(event("UserPromptSubmit", {}, "working-early"), t);
    for (int i = 0; i < 3000; ++i) {
        t = t.addSecs(1);
        r.reduce(event("Stop", {}, QStringLiteral("done-%1").arg(i)), t);
    }
    // Each new session beyond the limit pushes out the oldest completed one, so the newest
    // completed ones remain beside the working one.
    ASSERT_EQ(r.sessions().size(), ClaudeCodeActivityReducer::maximumSessions);
    EXPECT_TRUE(r.sessions().contains("working-early"));
    EXPECT_TRUE(r.sessions().contains("done-2999"));
    EXPECT_FALSE(r.sessions().contains("done-0"));
    // The newest event's session stays, even when every other one is at work.
    for (int i = 0; i < 100; ++i) {
        t = t.addSecs(1);
        r.reduce(event("UserPromptSubmit", {}, QStringLiteral("busy-%1").arg(i)), t);
    }
    EXPECT_EQ(r.sessions().size(), ClaudeCodeActivityReducer::maximumSessions);
    EXPECT_TRUE(r.sessions().contains("busy-99"));
    EXPECT_FALSE(r.sessions().contains("working-early"));
    EXPECT_FALSE(r.sessions().contains("done-2999"));
}

TEST(ClaudeCodeActivity, OrderStoredFormAndDecisionBodies)
{
    ClaudeCodeActivity failed {.id = "f", .state = State::failed, .updated = activityStart};
    ClaudeCodeActivity working {.id = "w", .state = State::working, .updated = activityStart};
    ClaudeCodeActivity done {.id = "d", .state = State::completed, .updated = activityStart.addSecs(9)};
    ClaudeCodeActivity older {.id = "o", .state = State::ready, .updated = activityStart};
    ClaudeCodeActivity newer {.id = "n", .state = State::ready, .updated = activityStart.addSecs(1)};
    // State is compared before time: working comes before completed although that one is nine
    // seconds newer. Within one state the newer comes first.
    EXPECT_TRUE(ClaudeCodeActivity::sortsBefore(failed, working));
    EXPECT_TRUE(ClaudeCodeActivity::sortsBefore(working, done));
    EXPECT_TRUE(ClaudeCodeActivity::sortsBefore(newer, older));
    // An element must not sort before itself; std::sort requires such a strict order.
    EXPECT_FALSE(ClaudeCodeActivity::sortsBefore(older, older));

    // Every field is filled, so one that toJson or fromJson forgets would show up as a difference.
    // The values are given by position and must follow the order in which the members are
    // declared.
    ClaudeCodeActivity full {"id", "/p", "T", State::attention, "d", activityStart.addMSecs(250), "a",
        activityStart, QStringList {"x"}, ClaudeCodePermission {"R", "Bash", "ls", true}, "reply",
        ClaudeCodeRequest::permission("Bash")};
    EXPECT_EQ(ClaudeCodeActivity::fromJson(full.toJson()), full);
    QJsonObject broken = full.toJson();
    // A request may name only one kind. Two at once make the whole record unreadable, as does an
    // unknown state below, instead of a guess being made.
    broken.insert("request", QJsonObject {{"question", QJsonObject {}}, {"input", QJsonObject {}}});
    EXPECT_EQ(ClaudeCodeActivity::fromJson(broken), std::nullopt);
    broken = full.toJson();
    broken.insert("state", "sleeping");
    EXPECT_EQ(ClaudeCodeActivity::fromJson(broken), std::nullopt);
    // The stored time is in seconds counted from 978,307,200 after the Unix epoch, here
    // 821,692,800.25. The quarter second shows that fractions are kept.
    EXPECT_EQ(full.toJson().value("updated").toDouble(), 1'800'000'000.25 - 978'307'200);

    const QJsonValue suggestions = QJsonArray {QJsonObject {{"type", "addRules"}}};
    // The replies are compared as exact text, which works because QJsonObject keeps its keys
    // sorted. A plain allow leaves the suggestions out, while alwaysAllow passes them on as
    // updatedPermissions.
    EXPECT_EQ(permissionDecisionReply(suggestions, ClaudeCodeDecision::allow),
        R"({"hookSpecificOutput":{"decision":{"behavior":"allow"},"hookEventName":"PermissionRequest"}})");
    EXPECT_EQ(permissionDecisionReply(suggestions, ClaudeCodeDecision::alwaysAllow),
        R"({"hookSpecificOutput":{"decision":{"behavior":"allow","updatedPermissions":[{"type":"addRules"}]},"hookEventName":"PermissionRequest"}})");
    // With nothing to remember, alwaysAllow gives the same reply as allow and adds no empty list.
    EXPECT_EQ(permissionDecisionReply(QJsonArray {}, ClaudeCodeDecision::alwaysAllow),
        permissionDecisionReply(QJsonArray {}, ClaudeCodeDecision::allow));
    EXPECT_EQ(permissionDecisionReply({}, ClaudeCodeDecision::deny),
        R"({"hookSpecificOutput":{"decision":{"behavior":"deny","message":"The person denied this request from the Morvick Dock."},"hookEventName":"PermissionRequest"}})");
}
