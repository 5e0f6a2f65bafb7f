#include "DockViewFixture.h"
#include "integrations/browser/ui/BrowserTile.h"
#include "integrations/media/ui/MusicTile.h"

#include <QMouseEvent>

using namespace morvick;
using namespace morvick::test;

namespace {

// A dock whose one pinned application shows a live tile of `kind`.
class LiveControlsFixture : public DockViewFixture {
protected:
    DockView& liveDock(const QString& bundle, const QString& name, DockWidgetKind kind)
    {
        world.pin({world.install(bundle, name)});
        world.makeStore();
        DockView& dock = makeView();
        dock.move(0, 400);
        dock.show();
        world.store->setWidget(world.application(bundle), kind);
        world.scheduler.advance(DockView::dockSpringDuration);
        tick(60);
        settle();
        return dock;
    }

    void send(DockView& dock, QEvent::Type type, QPointF at, Qt::MouseButtons held,
              Qt::KeyboardModifiers modifiers = {})
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, dock.mapToGlobal(at), button, held, modifiers);
        QCoreApplication::sendEvent(&dock, &event);
    }

    // The live tile's body and where it stands, at rest.
    template <class Body>
    std::pair<const Body*, QRectF> live(const QString& key) const
    {
        const DockTileNode& tile = at(key);
        if (!tile.face.widget)
            return {nullptr, {}};
        return {dynamic_cast<const Body*>(tile.face.widget->live.get()),
                DockWidgetView::bodyRect(tile.content, *tile.face.widget)};
    }
};

} // namespace

// A button of a live tile sinks while it is held and rises when let go; once
// risen, the face forgets which one it was.
TEST_F(LiveControlsFixture, AHeldButtonOfATileSinksAndRisesWhenLetGo)
{
    const QString chrome = QStringLiteral("com.google.Chrome");
    DockView& dock = liveDock(chrome, QStringLiteral("Google Chrome"), DockWidgetKind::browser);
    const QString key = QStringLiteral("app:") + chrome;
    const auto [browser, body] = live<BrowserTile>(key);
    ASSERT_TRUE(browser);
    const QPointF newTab = browser->layout(body, *at(key).face.widget).buttons[0].center();

    send(dock, QEvent::MouseButtonPress, newTab, Qt::LeftButton);
    EXPECT_TRUE(at(key).press.on);
    EXPECT_TRUE(at(key).pressedControl);
    tick(30);
    send(dock, QEvent::MouseButtonRelease, newTab, Qt::NoButton);
    EXPECT_FALSE(at(key).press.on);
    tick(30);
    EXPECT_FALSE(at(key).pressedControl);
}

// The artwork of a player's tile stands for the player: an Option-click there
// leaves the widget as it is.
TEST_F(LiveControlsFixture, AnOptionClickOnThePlayersArtworkTogglesNothing)
{
    const QString music = QStringLiteral("com.apple.Music");
    DockView& dock = liveDock(music, QStringLiteral("Music"), DockWidgetKind::music);
    const QString key = QStringLiteral("app:") + music;
    const auto [player, body] = live<MusicTile>(key);
    ASSERT_TRUE(player);
    const QPointF artwork = player->layout(body, *at(key).face.widget).artwork.center();

    send(dock, QEvent::MouseButtonPress, artwork, Qt::LeftButton, Qt::AltModifier);
    send(dock, QEvent::MouseButtonRelease, artwork, Qt::NoButton, Qt::AltModifier);
    world.scheduler.advance(DockView::dockSpringDuration);
    settle();
    EXPECT_EQ(world.store->widgetKind(world.application(music)), DockWidgetKind::music);
    EXPECT_TRUE(world.workspace.launched.isEmpty()) << "nor does it open the player";
}
