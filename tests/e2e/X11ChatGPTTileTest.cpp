// The ChatGPT tile and card on the simulated desktop, driven through a real X
// server: the tile's error mark opens the card, the card connects ChatGPT,
// and a prompt typed there arrives in ChatGPT as a new chat that the tile
// then follows.

#include "X11Harness.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace morvick::e2e {
namespace {

constexpr int chatTileStartTimeoutMs = 30000;
constexpr xcb_keysym_t returnKey = 0xff0d;

using ChatGPTTileSession = SessionTest;

TEST_F(ChatGPTTileSession, TheErrorMarkOpensTheCardWhereChatGPTIsConnectedAndAsked)
{
    SessionProgram dock(*session);
    const QString key = QStringLiteral("app:com.openai.chat");
    // ChatGPT is kept in the dock, installed but not running.
    ASSERT_TRUE(startWithWidget(dock, QStringLiteral("com.openai.chat"), QStringLiteral("chatGPT"), {},
                                {{"dock.pinnedApps", QStringList{simulatedApplicationURL(dock, QStringLiteral("ChatGPT"))}}}));

    // ChatGPT does not run: the tile says so and shows the error's mark.
    const QRect mark = steadyWidgetControl(dock, key, QStringLiteral("showControls"), chatTileStartTimeoutMs);
    ASSERT_FALSE(mark.isEmpty()) << dock.ask("widget-controls " + key.toUtf8(), "widget-controls").toStdString() << "\n"
                                 << dock.ask("widget-values", "widget-values").toStdString();
    EXPECT_TRUE(widgetTileValue(dock, key).endsWith(QStringLiteral("Not open"))) << widgetTileValue(dock, key).toStdString();
    approach(*session, mark.center());
    ASSERT_TRUE(dock.sync());
    session->click(mark.center());
    ASSERT_TRUE(stateReaches(dock, "card", QStringLiteral("1"))) << dock.ask("state", "state").toStdString();

    // Connect starts ChatGPT; once it is read, the error and its mark go.
    const std::optional<ShownWidget> connect = shownWidget(dock, "connect");
    ASSERT_TRUE(connect) << dock.output().toStdString();
    session->click(connect->centre);
    QString shown;
    EXPECT_TRUE(eventually(
        [&] {
            shown = widgetTileValue(dock, key);
            return !shown.endsWith(QStringLiteral("Not open")) && widgetControl(dock, key, QStringLiteral("showControls")).isEmpty();
        },
        chatTileStartTimeoutMs))
        << shown.toStdString();

    // A prompt typed into the card and sent with Return becomes a new chat,
    // which the tile shows while its reply is written, then finished.
    if (answerFields(dock.ask("state", "state")).value(QStringLiteral("card")) != QStringLiteral("1")) {
        const QRect tile = dockTiles(dock).value(key);
        ASSERT_FALSE(tile.isEmpty());
        session->click(tile.center());
        ASSERT_TRUE(stateReaches(dock, "card", QStringLiteral("1")));
    }
    ASSERT_TRUE(clickIntoField(*session, dock, "chatgpt-prompt")) << dock.output().toStdString();
    // The field has Qt's focus; the keys go there once the dock's window
    // holds the X keyboard as well.
    ASSERT_TRUE(eventually([&] {
        const QList<xcb_window_t> windows = session->clientsOf(dock.pid());
        return std::any_of(windows.cbegin(), windows.cend(), [&](xcb_window_t window) { return session->hasKeyboard(window); });
    }));
    session->typeText(QStringLiteral("plan a trip"));
    session->pressKey(returnKey);
    EXPECT_TRUE(eventually(
        [&] {
            shown = widgetTileValue(dock, key);
            return shown.startsWith(QStringLiteral("plan a trip, "));
        },
        chatTileStartTimeoutMs))
        << shown.toStdString();
}

} // namespace
} // namespace morvick::e2e
