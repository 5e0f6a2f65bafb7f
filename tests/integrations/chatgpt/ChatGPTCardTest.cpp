#include "dock/model/DockStore.h"
#include "dock/model/DockStoreTestWorld.h"
#include "integrations/chatgpt/ChatGPTSession.h"
#include "integrations/chatgpt/ui/ChatGPTViews.h"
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
        pid = world.desktop.launch(id);
        app.install(pid);
        app.setPasteSource([] { return QGuiApplication::clipboard()->text(); });
        keys.setReceiver([this](const SimKeyEvents::PostedEvent& event) {
            if (event.pid == pid)
                app.keyPressed(event.keyCode, event.keyDown, event.modifiers.testFlag(KeyModifier::command));
        });
    }
    ~ChatGPTCardOnTheDesktop() override { keys.setReceiver({}); }

    void settle(double seconds)
    {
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
    QCoreApplication::sendEvent(field, &focusIn);
    EXPECT_TRUE(interaction.isEditing());

    field->setPlainText(QStringLiteral("Plan a trip to Lisbon"));
    ASSERT_TRUE(card.sendButton()->isEnabled());
    card.send();
    EXPECT_FALSE(card.sendButton()->isEnabled()) << "one send at a time";
    settle(3);
    EXPECT_EQ(app.sentPrompts(), QStringList{QStringLiteral("Plan a trip to Lisbon")});
    EXPECT_TRUE(field->toPlainText().isEmpty());
    EXPECT_TRUE(card.failure().isEmpty());
    ASSERT_TRUE(card.content().featured.has_value());
    EXPECT_EQ(card.content().featured->title, QStringLiteral("Plan a trip to Lisbon"));
    EXPECT_EQ(card.content().headline, QString::fromUtf8("Writing a response…"));

    world.desktop.terminate(pid);
    field->setPlainText(QStringLiteral("And back"));
    card.send();
    settle(3);
    EXPECT_FALSE(card.failure().isEmpty());
    EXPECT_EQ(field->toPlainText(), QStringLiteral("And back"));
    EXPECT_TRUE(card.sendButton()->isEnabled());

    card.hide();
    QHideEvent hidden;
    QCoreApplication::sendEvent(&card, &hidden);
    EXPECT_FALSE(interaction.isEditing());
}

} // namespace
} // namespace morvick
