#include "DockViewFixture.h"

#include "integrations/media/MediaPlaybackService.h"
#include "integrations/media/ui/PlaybackProgress.h"
#include "platform/sim/apps/SimApplications.h"

#include <algorithm>
#include <cmath>

using namespace morvick;
using namespace morvick::test;

namespace {

class TimeFacesFixture : public DockViewFixture {
protected:
    const DockWidgetView::Face& faceOf(const char* bundle) const
    {
        const DockTileNode& tile = at(QStringLiteral("app:") + QString::fromLatin1(bundle));
        EXPECT_TRUE(tile.face.widget);
        return *tile.face.widget;
    }
};

} // namespace

// Tiles that change with time read the timeline's entry on a bottom dock too,
// not only as compact faces on a side dock; the entry is the store's clock
// at the tile's own step. Whether they may animate follows the preference.
TEST_F(TimeFacesFixture, WidgetFacesThatChangeWithTimeReadTheTimelinesEntry)
{
    populate();
    DockView& dock = makeView();
    dock.show();
    world.scheduler.advance(10.37);
    world.store->setWidget(world.application(QStringLiteral("com.apple.mail")), DockWidgetKind::clockSeconds);
    world.store->setWidget(world.application(QStringLiteral("com.apple.Notes")), DockWidgetKind::timer);
    settle();

    const auto entry = [&](double step) {
        const double now = world.store->now().toMSecsSinceEpoch() / 1000.0;
        return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(std::floor(now / step) * step * 1000)));
    };
    EXPECT_EQ(faceOf("com.apple.mail").time, entry(1));
    EXPECT_TRUE(faceOf("com.apple.mail").animates);
    EXPECT_FALSE(faceOf("com.apple.Notes").time.isValid()) << "an idle timer does not change with time";

    ASSERT_TRUE(world.store->startTimer(TimerState::Phase::focus, world.store->now(), 25 * 60));
    settle();
    EXPECT_EQ(faceOf("com.apple.Notes").time, entry(0.1));

    DockPreferences preferences = world.store->preferences();
    preferences.animationsEnabled = false;
    world.store->setPreferences(preferences);
    settle();
    EXPECT_FALSE(faceOf("com.apple.Notes").animates);
}

// A playing track's fill moves on once per device pixel of the tile as it is
// drawn, and each step glides from where the earlier entry showed it.
TEST_F(TimeFacesFixture, APlayingTracksFillStepsByTheDrawnTileAndGlidesEachStep)
{
    const QString player = QStringLiteral("com.apple.Music");
    SimApplications applications{world.desktop, world.desktop.scripting(), world.desktop.accessibility()};
    world.pin({world.install(player, QStringLiteral("Music"))});
    applications.install();
    world.desktop.launch(player);
    world.makeStore();
    DockView& dock = makeView();
    dock.show();
    world.store->setWidget(world.application(player), DockWidgetKind::music);
    settle();
    world.store->media().connect(player, false);
    world.scheduler.runDue();
    settle();
    const DockTileNode& tile = at(QStringLiteral("app:") + player);
    ASSERT_TRUE(tile.face.widget && tile.face.widget->live);
    ASSERT_GT(tile.frame.width(), 0);
    // 337 s across the tile's device pixels (the view draws at 2×), kept within 2…5 s.
    const double step = std::clamp(337 / (tile.frame.width() * 2), 2.0, 5.0);
    const auto entry = [&] {
        const double now = world.store->now().toMSecsSinceEpoch() / 1000.0;
        return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(std::floor(now / step) * step * 1000)));
    };
    const QDateTime shown = tile.face.widget->time;
    EXPECT_EQ(shown, entry());

    world.scheduler.advance(step);
    settle();
    EXPECT_EQ(tile.face.widget->time, entry());
    ASSERT_TRUE(tile.faceTransition) << "the step glides";
    EXPECT_EQ(tile.faceTransition->timeFrom, shown);
    EXPECT_DOUBLE_EQ(tile.faceTransitionSeconds, PlaybackProgress::tickGlideSeconds);
}
