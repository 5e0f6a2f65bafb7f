// Buttons of live tiles on the simulated desktop, pressed through a real X
// server: each sinks while the pointer holds it down and acts when let go.
// The browser's Search Tabs opens the card; the music tile's play or pause
// pauses the track (its symbol turns to play) and leaves the card closed.
// An Option-click (Alt) on the music tile's artwork, the player's own tile,
// does nothing, where one on its text moves the widget on to its next form.

#include "X11Harness.h"

#include <gtest/gtest.h>

namespace morvick::e2e {
namespace {

struct TileButton {
    const char* bundleIdentifier;
    const char* widget;
    const char* control;
    bool opensCard; // else its own symbol changes
};

// How many pixels of two pictures of the same size differ.
int tileButtonPixelsChanged(const QImage& one, const QImage& other)
{
    int changed = 0;
    for (int y = 0; y < std::min(one.height(), other.height()); ++y)
        for (int x = 0; x < std::min(one.width(), other.width()); ++x)
            changed += one.pixel(x, y) != other.pixel(x, y);
    return changed;
}

class X11TileButtons : public ::testing::TestWithParam<TileButton> { };

TEST_P(X11TileButtons, SinksWhileHeldAndActsWhenLetGo)
{
    if (const std::optional<QString> missing = X11Session::unavailable())
        GTEST_SKIP() << missing->toStdString();
    const TileButton& button = GetParam();
    QString error;
    std::unique_ptr<X11Session> session = X11Session::start(QSize(1280, 800), {}, &error);
    ASSERT_TRUE(session) << error.toStdString();
    SessionProgram dock(*session);
    const QString application = QString::fromLatin1(button.bundleIdentifier);
    ASSERT_TRUE(startWithWidget(dock, application, QString::fromLatin1(button.widget)));

    const QString key = QStringLiteral("app:") + application;
    const QRect control = steadyWidgetControl(dock, key, QString::fromLatin1(button.control), 30000);
    ASSERT_FALSE(control.isEmpty()) << dock.ask("widget-controls " + key.toUtf8(), "widget-controls").toStdString();
    QImage resting;
    EXPECT_TRUE(holdSinks(*session, dock, control, &resting));
    const QByteArray whileHeld = dock.ask("state", "state");
    EXPECT_TRUE(whileHeld.contains(" card=0")) << "nothing acts before the button is let go: " << whileHeld.toStdString();

    session->releaseButton(1);
    if (button.opensCard) {
        EXPECT_TRUE(stateReaches(dock, "card", QStringLiteral("1"))) << dock.ask("state", "state").toStdString();
        return;
    }
    std::optional<QImage> after;
    EXPECT_TRUE(eventually([&] {
        after = session->screenImage(control);
        return after && symbolInk(*after) >= symbolInk(resting) * 0.5
            && tileButtonPixelsChanged(*after, resting) > control.width() * control.height() / 20;
    }, changeTimeoutMs));
    const QByteArray state = dock.ask("state", "state");
    EXPECT_TRUE(state.contains(" card=0")) << "the button acted on its own: " << state.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Tiles, X11TileButtons,
                         ::testing::Values(TileButton{"com.apple.Safari", "browser", "searchTabs", true},
                                           TileButton{"com.apple.Music", "music", "playPause", false}),
                         [](const ::testing::TestParamInfo<TileButton>& info) {
                             return std::string(info.param.widget);
                         });

constexpr xcb_keysym_t optionKey = 0xffe9; // Alt_L

using X11MusicArtwork = SessionTest;

TEST_F(X11MusicArtwork, AnOptionClickOnTheArtworkDoesNothingWhereOneOnTheTextCyclesTheWidget)
{
    SessionProgram dock(*session);
    const QString key = QStringLiteral("app:com.apple.Music");
    ASSERT_TRUE(startWithWidget(dock, QStringLiteral("com.apple.Music"), QStringLiteral("music")));
    const QRect previous = steadyWidgetControl(dock, key, QStringLiteral("previousTrack"), 30000);
    ASSERT_FALSE(previous.isEmpty()) << dock.ask("widget-controls " + key.toUtf8(), "widget-controls").toStdString();
    const QRect tile = steadyTiles(dock).value(key);
    ASSERT_FALSE(tile.isEmpty());

    const auto optionClick = [&](QPoint at) {
        approach(*session, at);
        session->holdKeys({optionKey});
        session->click(at);
        session->releaseKeys({optionKey});
        session->roundTrip();
        return dock.sync();
    };
    // The artwork stands between the tile's leading edge and the text column.
    ASSERT_TRUE(optionClick(QPoint((tile.left() + previous.left()) / 2, tile.center().y())));
    eventually([] { return false; }, 600);
    EXPECT_EQ(steadyTiles(dock).value(key), tile) << "the tile keeps its widget";
    const QMap<QString, QString> state = dockState(dock);
    EXPECT_EQ(state.value("card"), "0");
    EXPECT_EQ(state.value("menu"), "0");

    // The same click on the track's text reaches the dock: the widget moves
    // on to its compact form, a tile of another size.
    ASSERT_TRUE(optionClick(QPoint(previous.center().x(), previous.top() - 6)));
    EXPECT_TRUE(eventually([&] {
        const QRect now = steadyTiles(dock).value(key);
        return !now.isEmpty() && now.size() != tile.size();
    }, changeTimeoutMs)) << dockTiles(dock).value(key).width() << " was " << tile.width();
}

} // namespace
} // namespace morvick::e2e
