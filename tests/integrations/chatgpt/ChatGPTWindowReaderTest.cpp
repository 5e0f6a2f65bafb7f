/*
 * Checks what the ChatGPT window reader reports about conversations by running it on a simulated
 * accessibility tree, and checks its text and address helpers with plain tables. The fixture
 * builds a window whose address and sidebar row both carry the id budget01. A case then adds or
 * changes elements, reads, and usually looks that conversation up to see whether it is generating
 * or needs attention. A read sees the tree as it stands at that moment, so one test can change an
 * element and read again.
 */
#include "integrations/chatgpt/ChatGPTWindowReader.h"

#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimAccessibilityWorld.h"
#include "platform/sim/SimFaults.h"
#include "system/session/DesktopActivityGate.h"

#include <gtest/gtest.h>

namespace morvick {
namespace {

// One ChatGPT window built element by element: a sidebar with the open
// conversation, and the page where cards and buttons are added per case.
struct ChatWindowFixture : ::testing::Test {
    // The application is registered under this number and read() asks for the same one, so the two
    // must stay equal.
    static constexpr int pid = 4242;
    // The order of these members matters: the world is built from the faults and the accessibility
    // from the world, and C++ initialises members in the order they are declared.
    SimFaults faults;
    SimAccessibilityWorld world{faults};
    SimAccessibility accessibility{world};
    DesktopActivityGate gate;
    AXElement window, sidebar, page;

    ChatWindowFixture()
    {
        const AXElement application = world.addApplication(pid, QStringLiteral("ChatGPT"));
        window = world.add(application, QStringLiteral("AXWindow"), QStringLiteral("Budget \u2014 ChatGPT"));
        // The id at the end of this address matches the one in the sidebar row's identifier below.
        // That is how a button found on the page can show up in the state of the listed
        // conversation.
        world.set(window, QStringLiteral("AXDocument"), QStringLiteral("https://chatgpt.com/c/budget01"));
        setFrame(window, {0, 0, 800, 600});
        sidebar = world.add(window, QStringLiteral("AXGroup"));
        world.set(sidebar, QStringLiteral("AXIdentifier"), QStringLiteral("sidebar"));
        const AXElement row = world.add(sidebar, QStringLiteral("AXButton"), QStringLiteral("Budget"));
        world.set(row, QStringLiteral("AXIdentifier"), QStringLiteral("conversation-item-budget01"));
        page = world.add(window, QStringLiteral("AXWebArea"));
    }
    // Position and size are two separate attributes in the tree, so a frame exists only when both
    // are set. A test that wants no frame has to unset both.
    void setFrame(const AXElement& element, QRectF frame)
    {
        world.set(element, QString::fromLatin1(ax::position), frame.topLeft());
        world.set(element, QString::fromLatin1(ax::size), frame.size());
    }
    // Static text carries its words in the value attribute, while the buttons here get theirs as a
    // title through world.add.
    AXElement text(const AXElement& parent, const QString& value)
    {
        const AXElement element = world.add(parent, QStringLiteral("AXStaticText"));
        world.set(element, QString::fromLatin1(ax::value), value);
        return element;
    }
    // Every call reads the tree afresh. A default stop_token has no stop source behind it, so it
    // can never ask the read to stop.
    NativeChatSnapshot read(std::stop_token cancel = {})
    {
        return ChatGPTWindowReader::read(accessibility, pid, {}, gate, cancel);
    }
    // Gives nullopt when the id is not listed, which a test can tell apart from a conversation
    // that is listed but idle.
    std::optional<ChatGPTConversation> budget(const NativeChatSnapshot& snapshot)
    {
        for (const ChatGPTConversation& c : snapshot.conversations)
            if (c.id == QStringLiteral("budget01"))
                return c;
        return std::nullopt;
    }
};

TEST_F(ChatWindowFixture, AnApprovalCardShowsItsQuestionOnlyWhileItIsOnScreen)
{
    // The usual card: no marker in its identifiers, the question a few levels
    // from its button, beside words that are no question.
    const AXElement card = world.add(page, QStringLiteral("AXGroup"));
    const AXElement body = world.add(card, QStringLiteral("AXGroup"));
    text(body, QStringLiteral("ChatGPT wants to run a command on this computer"));
    text(body, QStringLiteral("Deploy the new build to production?"));
    const AXElement actions = world.add(card, QStringLiteral("AXGroup"));
    const AXElement allow = world.add(actions, QStringLiteral("AXButton"), QStringLiteral("Allow once"));

    struct Case {
        const char* what;
        std::optional<QRectF> frame; // none: the application tells no frame
        bool asks;
    };
    // The window covers 800 by 600 from the origin. A button at (300, 400) lies inside it, while
    // one at (900, 700) starts beyond both the right and the bottom edge. An untold frame counts
    // as visible, but a told frame without height or width does not.
    const QList<Case> cases = {
        {"on screen", QRectF(300, 400, 90, 24), true},
        {"no frame told", std::nullopt, true},
        {"zero height", QRectF(300, 400, 90, 0), false},
        {"zero width", QRectF(300, 400, 0, 24), false},
        {"outside the window", QRectF(900, 700, 90, 24), false},
    };
    // All cases share one button, so each must overwrite or unset both attributes, or the frame of
    // the case before would leak into it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.frame) {
            setFrame(allow, *c.frame);
        } else {
            world.unset(allow, QString::fromLatin1(ax::position));
            world.unset(allow, QString::fromLatin1(ax::size));
        }
        const std::optional<ChatGPTConversation> chat = budget(read());
        ASSERT_TRUE(chat.has_value());
        EXPECT_EQ(chat->needsAttention, c.asks);
        // The first text of the card is long but has no question mark, so only the second may be
        // reported. When the button is hidden the text must vanish too, not just the flag.
        EXPECT_EQ(chat->pendingInput,
                  c.asks ? std::optional<QString>(QStringLiteral("Deploy the new build to production?")) : std::nullopt);
    }
}

TEST_F(ChatWindowFixture, AHiddenAnswerControlInARequestCardAsksNothing)
{
    const AXElement card = world.add(page, QStringLiteral("AXGroup"));
    // This identifier marks the card as a request. The card holds no text at all, so attention
    // here rests on the answer field alone.
    world.set(card, QStringLiteral("AXIdentifier"), QStringLiteral("request-user-input"));
    const AXElement field = world.add(card, QStringLiteral("AXTextField"));
    // This field is hidden twice over: it has no height, and its top at 900 lies below the
    // window's bottom edge at 600. The second frame, from 500 to 524, mends both.
    setFrame(field, {10, 900, 200, 0});
    EXPECT_FALSE(budget(read())->needsAttention);
    setFrame(field, {10, 500, 200, 24});
    EXPECT_TRUE(budget(read())->needsAttention);
}

TEST(ChatGPTRequestText, PicksTheQuestionOfACard)
{
    const QString longText(1300, QLatin1Char('a'));
    // Questions win over prose, and at most two are joined by a line break. "Short one?" has only
    // 10 characters and is passed over for a plain text of 36, while a lone text of 21 gives
    // nothing. Length is not enough by itself: the approval status line has 39 characters and is
    // still refused. The long case has 1301 characters and is cut to 1200, which drops its
    // question mark.
    const QList<std::pair<QStringList, std::optional<QString>>> cases = {
        {{"A longer explanation of what is about to happen here", "Run the migration now?"}, "Run the migration now?"},
        {{"First question, is it?", "Second question, is it?", "Third question, is it?"},
         "First question, is it?\nSecond question, is it?"},
        {{"Short one?", "This text is long enough to be taken"}, "This text is long enough to be taken"},
        {{"Approval required, waiting for approval", "Allow once"}, std::nullopt},
        {{"Too short to say much"}, std::nullopt},
        {{longText + "?"}, QString(1200, QLatin1Char('a'))},
        {{}, std::nullopt},
    };
    // The failure message shows only the first 80 characters, because one case is over a thousand
    // letters long.
    for (const auto& [texts, expected] : cases)
        EXPECT_EQ(ChatGPTWindowReader::pickRequestText(texts), expected) << texts.join('|').left(80).toStdString();
}

TEST(ChatGPTAddresses, NameTheirConversation)
{
    // The service hosts need a /c/ part followed by an id, wherever it stands in the path, and the
    // case of the host does not matter. The /chatgpt/ form counts only for the app scheme and
    // loopback hosts, and its last part must look like an id: "history" and "1234567" give
    // nothing.
    const QList<std::pair<const char*, std::optional<QString>>> addresses = {
        {"https://chatgpt.com/c/6801abcd-1234", "6801abcd-1234"},
        {"https://CHAT.openai.com/g/g-x/c/abc123", "abc123"},
        {"https://chatgpt.com/c", std::nullopt},
        {"https://chatgpt.com/chatgpt/abcdefgh", std::nullopt}, // the service host never takes the local form
        {"chatgpt:///c/fromscheme", "fromscheme"},
        {"chatgpt://c/fromscheme", std::nullopt}, // "c" names the host here, not a path component
        {"app://local/chatgpt/thread-1234", "thread-1234"},
        {"http://127.0.0.1:8123/chatgpt/thread-1234", "thread-1234"},
        {"http://127.8.0.3/chatgpt/thread-1234", "thread-1234"}, // all of the loopback network
        {"http://localhost/chatgpt/thread-1234", "thread-1234"},
        {"http://128.0.0.1/chatgpt/thread-1234", std::nullopt},
        {"app://local/chatgpt/history", std::nullopt},
        {"app://local/chatgpt/1234567", std::nullopt},
        {"app://local/other/thread-1234", std::nullopt},
        {"https://example.com/chatgpt/thread-1234", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [address, id] : addresses)
        EXPECT_EQ(ChatGPTWindowReader::conversationIDFromURL(QUrl(QString::fromLatin1(address))), id) << address;

    // A known prefix is cut off, and the match is case-sensitive, so "Conversation-Item-7" stays
    // whole. If nothing would be left after the prefix, the full identifier serves as the id. Only
    // an empty identifier gives none.
    const QList<std::pair<const char*, std::optional<QString>>> identifiers = {
        {"chat-history-item-42", "42"},
        {"conversation-item-", "conversation-item-"},
        {"chatgpt-thread-9f", "9f"},
        {"Conversation-Item-7", "Conversation-Item-7"},
        {"", std::nullopt},
    };
    for (const auto& [identifier, id] : identifiers)
        EXPECT_EQ(ChatGPTWindowReader::conversationIDFromIdentifier(QString::fromLatin1(identifier)), id) << identifier;
}

TEST_F(ChatWindowFixture, ABareStopCountsOnlyInsideTheMessageBox)
{
    // A Stop button next to the message field, with no "composer" anywhere;
    // another bare Stop elsewhere on the page is some other control.
    const AXElement box = world.add(page, QStringLiteral("AXGroup"));
    const AXElement row = world.add(box, QStringLiteral("AXGroup"));
    world.add(row, QStringLiteral("AXTextArea"));
    const AXElement buttons = world.add(box, QStringLiteral("AXGroup"));
    // The spaces around the label are deliberate: it must still match as a bare Stop. The button
    // and the text area sit in sibling groups, so the box that joins them is two levels up from
    // each.
    const AXElement stop = world.add(buttons, QStringLiteral("AXButton"), QStringLiteral(" Stop "));
    EXPECT_TRUE(budget(read())->isGenerating);

    // The message box stays in the tree, so the second read shows that its mere presence on the
    // page does not make a Stop outside it count.
    world.remove(stop);
    world.add(page, QStringLiteral("AXButton"), QStringLiteral("Stop"));
    EXPECT_FALSE(budget(read())->isGenerating);
}

// The walk goes on through what a web view shows in place of children; the
// small probes of one row look at its children only.
TEST_F(ChatWindowFixture, OnlyTheWalkLooksBeyondChildren)
{
    // Elements of the application outside its windows' children.
    const AXElement elsewhere = world.add(accessibility.applicationElement(pid), QStringLiteral("AXGroup"));
    const AXElement shown = world.add(page, QStringLiteral("AXGroup"));
    const AXElement stop = world.add(elsewhere, QStringLiteral("AXButton"), QStringLiteral("Stop generating"));
    // This link is the only path from the window to the button, whose real parent hangs off the
    // application.
    world.set(shown, QStringLiteral("AXContents"), AXValue(QList<AXElement>{stop}));
    EXPECT_TRUE(budget(read())->isGenerating);

    // A row without a title whose only label is among its contents, not its
    // children, has no label: it is no conversation.
    const AXElement row = world.add(sidebar, QStringLiteral("AXButton"));
    world.set(row, QStringLiteral("AXIdentifier"), QStringLiteral("conversation-item-hidden"));
    world.set(row, QStringLiteral("AXContents"), AXValue(QList<AXElement>{text(elsewhere, QStringLiteral("Hidden label"))}));
    const QList<ChatGPTConversation> listed = read().conversations;
    EXPECT_TRUE(std::none_of(listed.cbegin(), listed.cend(),
                             [](const ChatGPTConversation& c) { return c.id == QStringLiteral("hidden"); }));
    // The same row is listed once its label is a real child, which shows that the missing label
    // alone kept it out before.
    world.add(row, QStringLiteral("AXStaticText"), QStringLiteral("Shown label"));
    const QList<ChatGPTConversation> labelled = read().conversations;
    EXPECT_TRUE(std::any_of(labelled.cbegin(), labelled.cend(), [](const ChatGPTConversation& c) {
        return c.id == QStringLiteral("hidden") && c.title == QStringLiteral("Shown label");
    }));
}

TEST_F(ChatWindowFixture, AWindowNamedOnlyByItsDescriptionKeepsThatName)
{
    // With title and address both emptied, the description is the only name left, and the window
    // no longer yields an id. The Stop button added below makes its conversation findable by
    // isGenerating instead.
    world.set(window, QString::fromLatin1(ax::title), QString());
    world.set(window, QString::fromLatin1(ax::description), QStringLiteral("Trip planning"));
    world.set(window, QStringLiteral("AXDocument"), QString());
    world.add(page, QStringLiteral("AXButton"), QStringLiteral("Stop generating"));
    const NativeChatSnapshot snapshot = read();
    const auto writing = std::find_if(snapshot.conversations.cbegin(), snapshot.conversations.cend(),
                                      [](const ChatGPTConversation& c) { return c.isGenerating; });
    ASSERT_NE(writing, snapshot.conversations.cend());
    EXPECT_EQ(writing->title, QStringLiteral("Trip planning"));
}

TEST_F(ChatWindowFixture, AnElementThatDoesNotAnswerCostsOneCall)
{
    // The first read sets the baseline: how many calls and how many rows the unchanged tree gives.
    // The counter runs on across reads, so only differences mean anything.
    const int before = world.callCount();
    const std::size_t shown = read().conversations.size();
    const int plain = world.callCount() - before;

    const AXElement stalled = world.add(sidebar, QStringLiteral("AXButton"), QStringLiteral("Stalled"));
    world.set(stalled, QStringLiteral("AXIdentifier"), QStringLiteral("conversation-item-stalled"));
    // The child is there to catch a reader that goes on into the row after its first call failed;
    // that would push the count past the one extra call allowed.
    world.add(stalled, QStringLiteral("AXStaticText"), QStringLiteral("inside"));
    world.setDelay(stalled, 60); // longer than any caller waits
    const int start = world.callCount();
    const NativeChatSnapshot snapshot = read();
    EXPECT_LE(world.callCount() - start, plain + 1);
    // The row that did not answer is left out, and the others are still listed.
    EXPECT_EQ(std::size_t(snapshot.conversations.size()), shown);
}

TEST_F(ChatWindowFixture, RowsStopAtEightyAndACancelledReadStopsAtOnce)
{
    // With the Budget row this makes 91 candidates, more than the limit allows.
    for (int i = 0; i < 90; ++i) {
        const AXElement row = world.add(sidebar, QStringLiteral("AXButton"), QStringLiteral("Chat %1").arg(i));
        world.set(row, QStringLiteral("AXIdentifier"), QStringLiteral("conversation-item-chat%1").arg(i));
    }
    const NativeChatSnapshot full = read();
    EXPECT_EQ(full.conversations.size(), ChatGPTWindowReader::maximumRows);
    // Reaching the row limit is a normal end of a read; truncated is kept for one that was cut
    // short.
    EXPECT_FALSE(full.truncated);

    std::stop_source cancelled;
    // The stop is requested before the read begins, so nothing may be collected. The flags let a
    // caller tell this empty list from a window that has no conversations.
    cancelled.request_stop();
    const NativeChatSnapshot stopped = read(cancelled.get_token());
    EXPECT_TRUE(stopped.conversations.isEmpty());
    EXPECT_TRUE(stopped.truncated);
    EXPECT_FALSE(stopped.known);
}

} // namespace
} // namespace morvick
