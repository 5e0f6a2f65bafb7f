// The browser tile on the simulated desktop, driven through a real X server:
// its Search Tabs button sinks while the pointer holds it down and, let go,
// opens the tile's card.

#include "X11Harness.h"

#include <gtest/gtest.h>

namespace morvick::e2e {
namespace {

TEST(X11BrowserTile, SearchTabsSinksWhileHeldAndOpensTheCard)
{
    if (const std::optional<QString> missing = X11Session::unavailable())
        GTEST_SKIP() << missing->toStdString();
    QString error;
    std::unique_ptr<X11Session> session = X11Session::start(QSize(1280, 800), {}, &error);
    ASSERT_TRUE(session) << error.toStdString();
    SessionProgram dock(*session);
    const QString safari = QStringLiteral("com.apple.Safari");
    ASSERT_TRUE(startWithWidget(dock, safari, QStringLiteral("browser")));

    const QString key = QStringLiteral("app:") + safari;
    const QRect search = steadyWidgetControl(dock, key, QStringLiteral("searchTabs"), 30000);
    ASSERT_FALSE(search.isEmpty()) << dock.ask("widget-controls " + key.toUtf8(), "widget-controls").toStdString();
    EXPECT_TRUE(holdSinks(*session, dock, search));
    const QByteArray whileHeld = dock.ask("state", "state");
    EXPECT_TRUE(whileHeld.contains(" card=0")) << "nothing opens before the button is let go: " << whileHeld.toStdString();

    session->releaseButton(1);
    EXPECT_TRUE(stateReaches(dock, "card", QStringLiteral("1"))) << dock.ask("state", "state").toStdString();
}

} // namespace
} // namespace morvick::e2e
