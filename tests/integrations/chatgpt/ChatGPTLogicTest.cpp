/*
 * Checks the ChatGPT logic that needs no running application: cleaning titles, following
 * conversations from read to read, remembering them, and choosing what the card and the tile show.
 * Most tests are tables or short stories built from conversations made by chat. The tracker's
 * stories go through play, which feeds successive reads to one tracker at set times, so the
 * outcome of a step depends on the steps before it.
 */
#include "integrations/chatgpt/ChatGPTConversation.h"
#include "integrations/chatgpt/ui/ChatGPTViews.h"
#include "integrations/claude_code/ui/AgentActivityPainter.h"

#include <cmath>
#include <gtest/gtest.h>

namespace morvick {
namespace {

using namespace ChatText;

TEST(ChatGPTTitles, NormalizedTitlesAndNavigationLabels)
{
    // The dash suffix comes off first and the hyphen suffix second, each once. "Planning - ChatGPT
    // — ChatGPT" therefore loses both, while in "Planning — ChatGPT - ChatGPT" only the hyphen one
    // is at the end when its turn comes, and the dash one stays.
    const QString em = QString::fromUtf8(" \u2014 ChatGPT");
    // Only a last comma part that is a known status is cut: "a, b, Done" becomes "a, b", but
    // "Salt, Pepper" stays whole. The limit is 160 characters counted as code points, not UTF-16
    // units: 159 letters and two emoji keep the first emoji, which makes 161 units, and no
    // surrogate pair is split.
    const QList<std::pair<QString, QString>> titles = {
        {"Planning" + em, "Planning"},
        {"Planning - ChatGPT", "Planning"},
        {"Planning - ChatGPT" + em, "Planning"},
        {"Planning" + em + " - ChatGPT", "Planning" + em},
        {QString::fromUtf8("Trip to Lisbon, Thinking…"), "Trip to Lisbon"},
        {"Salt, Pepper", "Salt, Pepper"},
        {"Paris, Em andamento", "Paris"},
        {QString::fromUtf8("Report, Concluído"), "Report"},
        {"a, b, Done", "a, b"},
        {"  spaced \n", "spaced"},
        {QString(300, QLatin1Char('x')), QString(160, QLatin1Char('x'))},
        {QString(159, QLatin1Char('x')) + QString::fromUtf8("\U0001F600\U0001F600"),
         QString(159, QLatin1Char('x')) + QString::fromUtf8("\U0001F600")},
    };
    for (const auto& [in, out] : titles)
        EXPECT_EQ(normalizedTitle(in), out) << in.toStdString();

    // Spaces around a label are ignored and "Avancar" passes without its cedilla, but the whole
    // label has to match, so "Backup" is not taken for "Back".
    for (const char* label : {"Back", "  Go Forward ", "Précédent", "Avancar"})
        EXPECT_TRUE(isNavigationLabel(QString::fromUtf8(label))) << label;
    EXPECT_FALSE(isNavigationLabel(QStringLiteral("Backup")));
    EXPECT_TRUE(isApprovalTitle(QStringLiteral("Allow once.")));
    EXPECT_FALSE(isApprovalTitle(QStringLiteral("Allow all")));
    // The same label gives both answers; the last argument alone decides whether a bare "Stop"
    // counts.
    EXPECT_FALSE(isStopControl(QStringLiteral("Stop"), {}, false));
    EXPECT_TRUE(isStopControl(QStringLiteral("Stop"), {}, true));
    EXPECT_TRUE(matchesPhrase(QStringLiteral("Em andamento"), workingPhrases()));
    // A phrase has to be the entire text; a title that merely begins with a status word is no
    // status.
    EXPECT_FALSE(matchesPhrase(QStringLiteral("Thinking about it"), workingPhrases()));
}

// Builds a conversation from flag words; what is not named keeps its default, and an unknown word
// changes nothing. The word "question" sets only the pending text, so a conversation that waits
// for the user is given "attention" as well.
ChatGPTConversation chat(const char* id, const char* title, std::initializer_list<const char*> flags = {})
{
    ChatGPTConversation c;
    c.id = QString::fromUtf8(id);
    c.title = QString::fromUtf8(title);
    for (const char* flag : flags) {
        // Wrapped so that == compares the text and not the pointers.
        const QByteArray f(flag);
        c.isCurrent |= f == "current";
        c.isGenerating |= f == "generating";
        c.needsAttention |= f == "attention";
        c.completed |= f == "completed";
        c.responseReady |= f == "ready";
        if (f == "question")
            c.pendingInput = QStringLiteral("Run the migration now?");
    }
    return c;
}

// One read fed to the tracker: at a time, with or without trust in it, and
// what it should report.
struct Step {
    // Seconds since the start of the story, not since the step before.
    double at;
    QList<ChatGPTConversation> read;
    bool allow;
    // The ids reported as finished by this very read, not all that have finished so far.
    QStringList completed;
    QStringList tracked; // in display order
};

// Each story gets a tracker of its own, and its steps share it. What merge returns is checked
// against completed, and what the tracker still holds afterwards against tracked; both comparisons
// include the order.
void play(const char* what, const QList<Step>& steps)
{
    ChatGPTActivityTracker tracker;
    const QDateTime start(QDate(2026, 5, 1), QTime(9, 0), Qt::UTC);
    int n = 0;
    for (const Step& step : steps) {
        // Rounded, because a decimal such as 1.42 may have no exact binary form and cutting it off
        // could land a millisecond early, which matters close to a threshold.
        const QList<ChatGPTConversation> done = tracker.merge(step.read, start.addMSecs(std::llround(step.at * 1000)), step.allow);
        QStringList doneIds, trackedIds;
        for (const auto& c : done) {
            doneIds.append(c.id);
            // Holds even when the read itself only said ready: the tracker sets the flag on what
            // it reports.
            EXPECT_TRUE(c.completed);
        }
        for (const auto& c : tracker.tracked())
            trackedIds.append(c.id);
        EXPECT_EQ(doneIds, step.completed) << what << ", step " << n;
        EXPECT_EQ(trackedIds, step.tracked) << what << ", step " << n;
        ++n;
    }
}

TEST(ChatGPTActivityTrackerTest, WritingAttentionFinishedAndDismissed)
{
    // One ready read is not enough, as a pause in the writing could look the same. The second
    // comes 0.42 s after the first and settles it.
    play("a reply written, then ready across two reads",
         {{0, {chat("a", "A", {"current", "generating"})}, true, {}, {"a"}},
          {1, {chat("a", "A", {"current", "ready"})}, true, {}, {"a"}},
          {1.42, {chat("a", "A", {"current", "ready"})}, true, {"a"}, {}}});
    // The wait counts from the first ready read, at 1. At 1.3 only 0.3 s have passed; at 1.4 it is
    // 0.4 s, which is enough. Had the read at 1.3 restarted the count, 1.4 would still be too
    // soon.
    play("the second ready read too soon waits for a later one",
         {{0, {chat("a", "A", {"current", "generating"})}, true, {}, {"a"}},
          {1, {chat("a", "A", {"current", "ready"})}, true, {}, {"a"}},
          {1.3, {chat("a", "A", {"current", "ready"})}, true, {}, {"a"}},
          {1.4, {chat("a", "A", {"current", "ready"})}, true, {"a"}, {}}});
    // The read at 2 is a full second after the first ready one, yet it completes nothing and
    // clears the ready time. The count starts again at 3, so the finish is reported at 3.5.
    play("an untrusted read never completes and forgets the ready time",
         {{0, {chat("a", "A", {"current", "generating"})}, true, {}, {"a"}},
          {1, {chat("a", "A", {"current", "ready"})}, true, {}, {"a"}},
          {2, {chat("a", "A", {"current", "ready"})}, false, {}, {"a"}},
          {3, {chat("a", "A", {"current", "ready"})}, true, {}, {"a"}},
          {3.5, {chat("a", "A", {"current", "ready"})}, true, {"a"}, {}}});
    // Here a was seen generating and is reported without a second read. The tracker never saw b at
    // work, so b's finish is no news.
    play("completed at once when tracked, nothing when not",
         {{0, {chat("a", "A", {"generating"})}, true, {}, {"a"}},
          {1, {chat("a", "A", {"completed"}), chat("b", "B", {"completed"})}, true, {"a"}, {}}});
    // At 8.5 a has been unseen for 8.5 s and goes, while b, last seen at 5, has been unseen for
    // only 3.5 s. By 17 that is 12 s, and b goes too.
    play("forgotten after eight seconds unseen, sixty while unsure",
         {{0, {chat("a", "A", {"generating"}), chat("b", "B", {"generating"})}, true, {}, {"a", "b"}},
          {5, {chat("b", "B", {"generating"})}, false, {}, {"a", "b"}},
          {8.5, {}, true, {}, {"b"}},
          {17, {}, true, {}, {}}});
    // Ten minutes of reads without the chat do not drop it, unlike the generating chats above: a
    // pending question does not expire by time.
    play("a question waits however long it takes",
         {{0, {chat("q", "Q", {"attention", "question"})}, true, {}, {"q"}}, {600, {}, true, {}, {"q"}}});
    // Two seconds are far below the time limit, but here the chat is in the read and open, so the
    // absence of its request is evidence and the entry goes at once.
    play("a request the open chat no longer shows is over",
         {{0, {chat("q", "Q", {"current", "attention", "question"})}, true, {}, {"q"}},
          {2, {chat("q", "Q", {"current"})}, true, {}, {}}});
    // The read lists c, b, z and the tracker shows z, b, c, so the order comes from the state and
    // not from the read.
    play("waiting before the current running one before the rest",
         {{0,
           {chat("c", "C", {"generating"}), chat("b", "B", {"current", "generating"}), chat("z", "Z", {"attention"})},
           true,
           {},
           {"z", "b", "c"}}});
    // The entry moves to the id 123 because the title matches. It stays tracked although the
    // second read no longer says generating, since nothing has yet confirmed a finish.
    play("the open window's placeholder hands over to its real row",
         {{0, {chat("current:1:window:budget", "Budget", {"current", "generating"})}, true, {}, {"current:1:window:budget"}},
          {1, {chat("123", "Budget", {"current"})}, true, {}, {"123"}}});
}

TEST(ChatGPTActivityTrackerTest, APlaceholderTakesTheOneRealIdOfItsTitle)
{
    ChatGPTActivityTracker tracker;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    tracker.merge({chat("123", "Budget", {"generating"})}, now, true);
    // The placeholder and the row 123 share a title in the same read. They must end up as one
    // entry, or the chat would be shown twice.
    tracker.merge({chat("current:9:window:budget", "Budget", {"current", "generating"}), chat("123", "Budget")}, now, true);
    EXPECT_EQ(tracker.active().keys(), QList<QString>{QStringLiteral("123")});
    ChatGPTActivityTracker two;
    // Two rows are called Budget here, so the title no longer tells which is meant, and the
    // placeholder keeps its own id rather than guess.
    two.merge({chat("current:9:window:budget", "Budget", {"current", "generating"}), chat("123", "Budget"),
               chat("456", "Budget")},
              now, true);
    EXPECT_TRUE(two.active().contains(QStringLiteral("current:9:window:budget")));
}

TEST(ChatGPTHistoryTest, RememberedAndRestored)
{
    const QList<ChatGPTConversation> history = {chat("c", "C"), chat("d", "D")};
    const auto ids = [](const QList<ChatGPTConversation>& list) {
        QStringList out;
        for (const auto& c : list)
            out.append(c.id);
        return out;
    };
    // The current chat comes first, then the rest of the read, then the history, three in all: b,
    // a, c, with d falling off the end.
    EXPECT_EQ(ids(ChatGPTHistory::remember({chat("a", "A"), chat("b", "B", {"current", "generating"})}, history)),
              QStringList({"b", "a", "c"}));
    // The id c is in both lists; it is kept once, in the place the read gives it, which leaves
    // room for d.
    EXPECT_EQ(ids(ChatGPTHistory::remember({chat("a", "A"), chat("c", "B", {"current"})}, history)),
              QStringList({"c", "a", "d"}));
    // A chat without a title and one named like a navigation button are not remembered.
    EXPECT_EQ(ids(ChatGPTHistory::remember({chat("x", ""), chat("y", "Back")}, history)), QStringList({"c", "d"}));
    // What was true only for the moment, such as current, generating or the question, is removed,
    // so a restored chat does not seem to be running.
    for (const auto& c : ChatGPTHistory::remember({chat("b", "B", {"current", "generating", "question"})}, {}))
        EXPECT_EQ(c, chat("b", "B"));

    const QList<ChatGPTConversation> five = {chat("1", "Go back"), chat("2", "Two"), chat("3", "Three", {"current"}),
                                             chat("4", "Four"), chat("5", "Five")};
    // "Go back" is dropped before the limit of three is applied, so 4 still fits. The stored order
    // stays: 3 is current but does not move to the front.
    EXPECT_EQ(ids(ChatGPTHistory::restore(ChatGPTConversation::encode(five))), QStringList({"2", "3", "4"}));
    // This record has no responseReady and no pendingInput entry; it restores as nothing rather
    // than as a chat filled up with defaults.
    EXPECT_TRUE(ChatGPTHistory::restore(QByteArray(R"([{"id":"1","title":"T","isCurrent":false,"isGenerating":false,"needsAttention":false,"completed":false}])")).isEmpty());
    EXPECT_TRUE(ChatGPTHistory::restore(QByteArray("not json")).isEmpty());
    // Encoding itself keeps the question; it is remember that leaves it out.
    const auto round = ChatGPTConversation::decode(ChatGPTConversation::encode({chat("q", "Q", {"attention", "question"})}));
    ASSERT_TRUE(round.has_value());
    EXPECT_EQ(round->first().pendingInput, QStringLiteral("Run the migration now?"));
}

// What the card puts in front, its words and its buttons, by the session's state.
TEST(ChatGPTCardContentTest, FeaturesTheConversationThatMattersMost)
{
    using Main = ChatGPTCardContent::Main;
    // A row holds the inputs first, from connected to isChatGPT, and then what the content must
    // be. Rows that differ in few inputs show what each one decides: the same generating chat
    // reads "Writing a response…" for ChatGPT and "Working on it…" for another application.
    const struct Case {
        const char* name;
        bool connected, remembers, known;
        QList<ChatGPTConversation> listed;
        bool isChatGPT;
        Main main;
        // An empty string means that no conversation is featured.
        const char* featured;
        // The rest in the order they were listed: with a, b, c and b waiting, b is featured and a,
        // c remain.
        QStringList others;
        const char* headline;
        const char* primary;
        const char* empty;
        // True only in the rows of another application that is connected; before the first read
        // the card offers to connect instead.
        bool opens;
    } cases[] = {
        {"never read", false, false, false, {}, true, Main::connect, "", {}, "", "", "", false},
        {"never read, other app", false, false, false, {}, false, Main::connect, "", {}, "", "", "", false},
        {"remembered only", false, true, false, {chat("r", "Recipes")}, true, Main::conversations, "r", {}, "Recent chat",
         "Open chat", "", false},
        {"waiting comes first", true, false, true,
         {chat("a", "A", {"generating"}), chat("b", "B", {"attention", "question"}), chat("c", "C")}, true,
         Main::conversations, "b", {"a", "c"}, "ChatGPT is waiting for you", "Answer in ChatGPT", "", false},
        {"writing", true, false, true, {chat("c", "C"), chat("a", "A", {"generating"})}, true, Main::conversations, "a",
         {"c"}, "Writing a response…", "Open chat", "", false},
        {"another app working", true, false, true, {chat("a", "A", {"generating"})}, false, Main::conversations, "a", {},
         "Working on it…", "Open chat", "", true},
        {"finished", true, false, true, {chat("d", "D", {"completed"})}, true, Main::conversations, "d", {},
         "Response ready", "Read the answer", "", false},
        {"ready", true, false, true, {chat("d", "D", {"ready"})}, true, Main::conversations, "d", {}, "Response ready",
         "Read the answer", "", false},
        {"nothing running", true, false, true, {}, true, Main::nothing, "", {}, "", "", "No chats in progress", false},
        {"status unknown", true, false, false, {}, false, Main::nothing, "", {}, "", "", "Chat status unavailable", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChatGPTCardContent content
            = ChatGPTCardContent::of(c.connected, c.remembers, c.known, c.listed, QStringLiteral("ChatGPT"), c.isChatGPT);
        EXPECT_EQ(content.main, c.main);
        // A null QString equals an empty one, so a missing conversation matches the table's "".
        EXPECT_EQ(content.featured ? content.featured->id : QString(), QString::fromUtf8(c.featured));
        QStringList others;
        for (const ChatGPTConversation& other : content.others)
            others.append(other.id);
        EXPECT_EQ(others, c.others);
        EXPECT_EQ(content.headline, QString::fromUtf8(c.headline));
        EXPECT_EQ(content.primaryTitle, QString::fromUtf8(c.primary));
        EXPECT_EQ(content.emptyText, QString::fromUtf8(c.empty));
        EXPECT_EQ(content.opensApplication, c.opens);
    }
}

// The tile plays a change of its state, bounces on a finished reply and on
// coming into view finished, and shows the error's mark while there is one.
TEST(ChatGPTTileTest, PlaysItsChangesAndMarksAnError)
{
    int cardsShown = 0;
    // The tiles keep a reference to the counter through their callback, so the counter is declared
    // before them.
    const auto tile = [&cardsShown](const char* status, bool working, bool completed, bool error = false) {
        ChatGPTTileContent content;
        content.title = QStringLiteral("Budget");
        content.status = QString::fromUtf8(status);
        content.working = working;
        content.completed = completed;
        content.hasError = error;
        return ChatGPTTile(content, [&cardsShown] { ++cardsShown; });
    };
    const ChatGPTTile writing = tile("Writing…", true, false);
    const ChatGPTTile ready = tile("Response ready", false, true);
    EXPECT_EQ(writing.transitionFrom(writing), std::nullopt);
    // Both tiles are working and only the words differ, so just the status text's change is
    // played.
    EXPECT_EQ(tile("Waiting for you", true, false).transitionFrom(writing), AgentActivityPainter::statusSeconds);
    // Swap and bounce run together, so the transition has to last as long as the longer of the
    // two.
    EXPECT_EQ(ready.transitionFrom(writing),
              std::max(AgentActivityPainter::bounceSeconds, AgentActivityPainter::completionSwapSeconds));
    EXPECT_EQ(ready.appearanceTransition(), AgentActivityPainter::bounceSeconds);
    EXPECT_EQ(writing.appearanceTransition(), std::nullopt);

    DockWidgetView::Face face;
    face.iconSize = 64;
    const QRectF body(0, 0, 200, 60);
    EXPECT_TRUE(writing.errorRect(body, face).isEmpty());
    const ChatGPTTile failing = tile("Not open", false, false, true);
    const QRectF mark = failing.errorRect(body, face);
    ASSERT_FALSE(mark.isEmpty());
    EXPECT_EQ(failing.toolTipAt(body, face, mark.center()), QStringLiteral("Show Controls"));
    // This point is inside the tile but off the mark, so the hint belongs to the mark and not to
    // the tile.
    EXPECT_EQ(failing.toolTipAt(body, face, body.topLeft() + QPointF(2, 2)), QString());

    // The mark is a button of its own, for the pointer and for assistive
    // technology alike: it opens the card; without an error there is none.
    EXPECT_TRUE(writing.actions().isEmpty());
    EXPECT_TRUE(writing.controlRects(body, face).isEmpty());
    // What comes back is a function to run; an empty one converts to false and means that there is
    // no button at this point.
    EXPECT_FALSE(writing.controlAt(body, face, body.center()));
    const auto actions = failing.actions();
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions.first().title, QStringLiteral("Show Controls"));
    actions.first().run();
    const auto controls = failing.controlRects(body, face);
    ASSERT_EQ(controls.size(), 1);
    // The control must cover exactly the rectangle of the drawn mark, or clicks and the picture
    // would part.
    EXPECT_EQ(controls.first(), std::make_pair(QStringLiteral("showControls"), mark));
    failing.controlAt(body, face, mark.center())();
    // One from running the action and one from the click: both ways reach the same callback.
    EXPECT_EQ(cardsShown, 2);
    EXPECT_FALSE(failing.controlAt(body, face, body.topLeft() + QPointF(2, 2)));
}

} // namespace
} // namespace morvick
