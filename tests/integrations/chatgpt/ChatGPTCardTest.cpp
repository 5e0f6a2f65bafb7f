/*
 * Drives the card widget against a simulated ChatGPT application and checks how an activity glyph
 * takes over from an earlier one. A prompt leaves the card as posted key events, which the fixture
 * hands to the application, and the application pastes from the real clipboard. Time moves only
 * when a test calls settle, so sending and replying unfold in simulated seconds.
 */
#include "dock/model/DockStore.h"
#include "dock/model/DockStoreTestWorld.h"
#include "integrations/chatgpt/ChatGPTSession.h"
#include "integrations/chatgpt/ui/ChatGPTViews.h"
#include "integrations/claude_code/ui/AgentGlyphView.h"
#include "platform/sim/SimKeyEvents.h"
#include "platform/sim/apps/SimChatGPT.h"
#include "widgets/framework/DockInteractionState.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace morvick {
namespace {

using test::DockStoreTestWorld;

// The ChatGPT application on the simulated desktop, in a dock whose card
// for it is open.
struct ChatGPTCardOnTheDesktop : ::testing::Test {
    // The world comes first because the members below take references into it; being destroyed in
    // reverse order, they go before it does.
    DockStoreTestWorld world;
    const QString id = QStringLiteral("com.openai.chat");
    SimKeyEvents& keys = static_cast<SimKeyEvents&>(world.platform.keyEvents());
    SimChatGPT app{world.desktop.accessibility(), world.scheduler};
    DockInteractionState interaction;
    int pid = 0;

    ChatGPTCardOnTheDesktop()
    {
        world.pin({world.install(id, QStringLiteral("ChatGPT"))});
        world.makeStore();
        // The pid exists only from here on, so installing the application's model and filtering
        // key events both come after the launch.
        pid = world.desktop.launch(id);
        app.install(pid);
        app.setPasteSource([] { return QGuiApplication::clipboard()->text(); });
        keys.setReceiver([this](const SimKeyEvents::PostedEvent& event) {
            if (event.pid == pid)
                app.keyPressed(event.keyCode, event.keyDown, event.modifiers.testFlag(KeyModifier::command));
        });
    }
    // The receiver captured this, so it is taken out before the fixture's members go.
    ~ChatGPTCardOnTheDesktop() override { keys.setReceiver({}); }

    void settle(double seconds)
    {
        // Small steps with the Qt events run in between, so a timer armed by one step's events can
        // still fire in a later step of the same wait.
        for (double t = 0; t < seconds; t += 0.05) {
            world.scheduler.advance(0.05);
            QCoreApplication::processEvents();
        }
    }
};

TEST_F(ChatGPTCardOnTheDesktop, APromptSentFromTheCardOpensANewChatAndAFailureKeepsIt)
{
    ChatGPTCard card(world.application(id), *world.store, &interaction);
    QPlainTextEdit* field = card.promptField();
    ASSERT_TRUE(field);
    EXPECT_FALSE(card.sendButton()->isEnabled());
    field->setPlainText(QStringLiteral("   "));
    EXPECT_FALSE(card.sendButton()->isEnabled()) << "blank prompts are not sent";

    // Editing keeps the dock's keyboard; the card going away gives it back.
    QFocusEvent focusIn(QEvent::FocusIn);
    // Sent straight to the field, so the test does not depend on a window that really has the
    // focus.
    QCoreApplication::sendEvent(field, &focusIn);
    EXPECT_TRUE(interaction.isEditing());

    field->setPlainText(QStringLiteral("Plan a trip to Lisbon"));
    ASSERT_TRUE(card.sendButton()->isEnabled());
    card.send();
    EXPECT_FALSE(card.sendButton()->isEnabled()) << "one send at a time";
    // Long enough for the send to go through but shorter than the reply, since the headline below
    // must still say that it is being written.
    settle(3);
    EXPECT_EQ(app.sentPrompts(), QStringList{QStringLiteral("Plan a trip to Lisbon")});
    EXPECT_TRUE(field->toPlainText().isEmpty());
    EXPECT_TRUE(card.failure().isEmpty());
    ASSERT_TRUE(card.content().featured.has_value());
    EXPECT_EQ(card.content().featured->title, QStringLiteral("Plan a trip to Lisbon"));
    EXPECT_EQ(card.content().headline, QString::fromUtf8("Writing a response…"));
    // The newest glyph: the card's earlier builds go once their events are done.
    const auto heroGlyph = [&card] {
        const QList<QWidget*> glyphs = card.findChildren<QWidget*>(QStringLiteral("heroGlyph"));
        return glyphs.isEmpty() ? nullptr : glyphs.last();
    };
    ASSERT_TRUE(heroGlyph());
    EXPECT_EQ(heroGlyph()->property("symbol").toString(), QStringLiteral("waveform"));

    // The reply finishes: the glyph swaps to the check and bounces once.
    settle(SimChatGPT::defaultReplySeconds + 2);
    ASSERT_TRUE(card.content().featured.has_value());
    ASSERT_TRUE(card.content().featured->completed) << card.content().headline.toStdString();
    EXPECT_EQ(heroGlyph()->property("symbol").toString(), QStringLiteral("checkmark.circle.fill"));
    EXPECT_TRUE(heroGlyph()->property("swapped").toBool());
    EXPECT_TRUE(heroGlyph()->property("bounced").toBool());

    // With the application gone the send must fail, and the prompt stays in the field so that the
    // user can try again.
    world.desktop.terminate(pid);
    field->setPlainText(QStringLiteral("And back"));
    card.send();
    settle(3);
    EXPECT_FALSE(card.failure().isEmpty());
    EXPECT_EQ(field->toPlainText(), QStringLiteral("And back"));
    EXPECT_TRUE(card.sendButton()->isEnabled());

    card.hide();
    // The card was never shown here, so the hide event is delivered by hand.
    QHideEvent hidden;
    QCoreApplication::sendEvent(&card, &hidden);
    EXPECT_FALSE(interaction.isEditing());
}

// A card's glyph made again for a conversation goes on from what the glyph
// before it showed: it swaps and bounces only where that changed.
TEST(AgentGlyphViewTest, GoesOnFromTheGlyphItReplaces)
{
    using Flags = AgentActivityPainter::Flags;
    const Flags writing{true, false, false}, done{false, false, true}, idle{};
    struct Case {
        std::optional<Flags> before;
        Flags now;
        bool motion;
        bool bounced, swapped;
    };
    // For example, writing then done gives a new symbol and a bounce, while done with nothing
    // before it bounces without a swap, as there is no earlier symbol to swap from.
    const QList<Case> cases = {
        {std::nullopt, done, true, true, false}, // first shown finished
        {std::nullopt, writing, true, false, false},
        {writing, done, true, true, true},       // a reply finishes
        {done, done, true, false, false},        // built again, nothing changed
        {done, idle, true, true, true},          // the finished state clears
        {writing, done, false, false, false},    // no motion
    };
    for (const Case& c : cases) {
        AgentGlyphView glyph(c.now, 20, Qt::black, 0.13, nullptr);
        // Must come before present, which compares the new flags with what was carried over here.
        if (c.before)
            glyph.continueFrom(*c.before, c.motion);
        glyph.present(c.now, c.motion);
        // The loop variable refers to the list's own element, so the pointer difference is the
        // index of the failing row.
        EXPECT_EQ(glyph.property("bounced").toBool(), c.bounced) << &c - cases.data();
        EXPECT_EQ(glyph.property("swapped").toBool(), c.swapped) << &c - cases.data();
    }
}

} // namespace
} // namespace morvick
