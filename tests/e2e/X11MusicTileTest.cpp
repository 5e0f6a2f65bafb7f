// The music tile on the simulated desktop, driven through a real X server:
// its play or pause button sinks while held and, let go, pauses the track
// (the button turns to play) without opening the card.

#include "X11Harness.h"

#include <gtest/gtest.h>

namespace morvick::e2e {
namespace {

// How many pixels of two pictures of the same size differ.
int musicPixelsChanged(const QImage& one, const QImage& other)
{
    int changed = 0;
    for (int y = 0; y < std::min(one.height(), other.height()); ++y)
        for (int x = 0; x < std::min(one.width(), other.width()); ++x)
            changed += one.pixel(x, y) != other.pixel(x, y);
    return changed;
}

TEST(X11MusicTile, PlayOrPauseSinksWhileHeldAndActsWhenLetGo)
{
    if (const std::optional<QString> missing = X11Session::unavailable())
        GTEST_SKIP() << missing->toStdString();
    QString error;
    std::unique_ptr<X11Session> session = X11Session::start(QSize(1280, 800), {}, &error);
    ASSERT_TRUE(session) << error.toStdString();
    SessionProgram dock(*session);
    const QString music = QStringLiteral("com.apple.Music");
    ASSERT_TRUE(startWithWidget(dock, music, QStringLiteral("music")));

    // Connected to the player, the tile shows its transport.
    const QString key = QStringLiteral("app:") + music;
    const QRect playPause = steadyWidgetControl(dock, key, QStringLiteral("playPause"), 30000);
    ASSERT_FALSE(playPause.isEmpty()) << dock.ask("widget-controls " + key.toUtf8(), "widget-controls").toStdString();
    QImage resting;
    EXPECT_TRUE(holdSinks(*session, dock, playPause, &resting));

    session->releaseButton(1);
    // The player pauses: the pause symbol turns into play.
    std::optional<QImage> after;
    EXPECT_TRUE(eventually([&] {
        after = session->screenImage(playPause);
        return after && symbolInk(*after) >= symbolInk(resting) * 0.5
            && musicPixelsChanged(*after, resting) > playPause.width() * playPause.height() / 20;
    }, changeTimeoutMs));
    const QByteArray state = dock.ask("state", "state");
    EXPECT_TRUE(state.contains(" card=0")) << "the button acted on its own: " << state.toStdString();
}

} // namespace
} // namespace morvick::e2e
