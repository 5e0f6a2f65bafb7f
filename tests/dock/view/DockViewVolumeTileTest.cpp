#include "DockViewFixture.h"
#include "platform/sim/SimAudioHardware.h"
#include "system/audio_display/AudioDisplayServices.h"
#include "system/audio_display/AudioVolumeService.h"
#include "system/audio_display/VolumeTileModel.h"
#include "system/audio_display/ui/VolumeTile.h"

#include <QMouseEvent>
#include <QPainter>

using namespace morvick;
using namespace morvick::test;

namespace {

// The process's sound outputs for one test, taken away after it.
class VolumeTileFixture : public DockViewFixture {
protected:
    VolumeTileFixture() { AudioDisplayServices::shared().audio = &hardware; }
    ~VolumeTileFixture() override
    {
        view.reset(); // the tiles' services go before their outputs
        AudioDisplayServices::shared().audio = nullptr;
    }

    DockView& volumeDock(std::initializer_list<std::pair<const char*, DockWidgetKind>> tiles)
    {
        populate();
        DockView& dock = makeView();
        dock.move(0, 400);
        dock.show();
        for (const auto& [bundle, kind] : tiles)
            world.store->setWidget(world.application(QString::fromLatin1(bundle)), kind);
        world.scheduler.advance(DockView::dockSpringDuration);
        tick(60);
        settle();
        return dock;
    }

    AudioVolumeService* serviceOf(const QString& key) const
    {
        const auto* state = dynamic_cast<const VolumeTileState*>(at(key).liveState.get());
        return state ? state->service() : nullptr;
    }

    // The track of a volume tile (full, or the kind without a title row), in
    // view coordinates at rest.
    QRectF trackOf(const QString& key, bool compact = false) const
    {
        const DockTileNode& tile = at(key);
        EXPECT_TRUE(tile.face.widget);
        const DockWidgetView::Face& face = *tile.face.widget;
        const QRectF body = DockWidgetView::bodyRect(tile.content, face);
        const VolumeTileModel::Content content{0.5, true, QString(), compact};
        return VolumeTileModel::layout(body, content, DockWidgetView::metrics(face)).track;
    }

    void send(DockView& dock, QEvent::Type type, QPointF at, Qt::MouseButtons held)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, dock.mapToGlobal(at), button, held, {});
        QCoreApplication::sendEvent(&dock, &event);
    }

    float speakers() const { return hardware.volume(1, 0).value_or(-1); }

    SimAudioHardware hardware;
};

} // namespace

// A press on the tile's track sets the level under the pointer at once, each
// drag sets the level it is held at (clamped to the track's ends), and the
// release sets nothing more; no card opens. The accessibility steps still
// move the level from where it stands.
TEST_F(VolumeTileFixture, TheTrackFollowsAHeldPressAndSetsTheLevel)
{
    DockView& dock = volumeDock({{"com.apple.mail", DockWidgetKind::volume}});
    const QString key = QStringLiteral("app:com.apple.mail");
    const QRectF track = trackOf(key);
    ASSERT_GT(track.width(), 20);
    const auto point = [&](double fraction) { return QPointF(track.left() + fraction * track.width(), track.center().y()); };

    send(dock, QEvent::MouseButtonPress, point(0.2), Qt::LeftButton);
    EXPECT_NEAR(speakers(), 0.2, 0.01) << "the press sets the level";
    EXPECT_TRUE(at(key).controlHover.on) << "the press shows the knob";
    send(dock, QEvent::MouseMove, point(0.8), Qt::LeftButton);
    EXPECT_NEAR(speakers(), 0.8, 0.01) << "a drag sets the level it is held at";
    send(dock, QEvent::MouseMove, QPointF(track.right() + 40, track.center().y() - 30), Qt::LeftButton);
    EXPECT_FLOAT_EQ(speakers(), 1.0f) << "beyond the end is the end";
    EXPECT_TRUE(at(key).controlHover.on) << "the knob stays while the press lasts";
    send(dock, QEvent::MouseButtonRelease, point(0.3), Qt::NoButton);
    settle();
    EXPECT_FLOAT_EQ(speakers(), 1.0f) << "the release sets nothing";
    EXPECT_FALSE(dock.selectedApplicationID()) << "the track's press opens no card";

    // A move without the button held is no drag.
    send(dock, QEvent::MouseMove, point(0.1), Qt::NoButton);
    EXPECT_FLOAT_EQ(speakers(), 1.0f);

    // The face shows the new level, and assistive technology steps from it.
    const DockTileNode& tile = at(key);
    ASSERT_TRUE(tile.face.widget && tile.face.widget->live);
    bool stepped = false;
    for (const auto& action : tile.face.widget->live->actions()) {
        if (action.name == QLatin1StringView("VolumeDecrement")) {
            action.run();
            stepped = true;
        }
    }
    ASSERT_TRUE(stepped);
    EXPECT_NEAR(speakers(), 0.95, 1e-4);
}

// A new level while the fill still springs (a drag) springs on from where
// the fill is drawn, not from the level it was heading for; the tile carries
// the change on itself.
TEST_F(VolumeTileFixture, ANewLevelMidSpringGoesOnFromTheDrawnFill)
{
    volumeDock({{"com.apple.mail", DockWidgetKind::volume}});
    const QString key = QStringLiteral("app:com.apple.mail");
    AudioVolumeService* service = serviceOf(key);
    ASSERT_TRUE(service);
    const auto shown = [&] {
        const DockTileNode& tile = at(key);
        DockWidgetView::Face face = *tile.face.widget;
        face.transition = tile.faceTransition;
        return dynamic_cast<const VolumeTile&>(*face.live).shownFill(face).level;
    };
    service->setVolume(0.2);
    settle();
    tick(120);
    service->setVolume(0.8);
    settle();
    ASSERT_TRUE(at(key).faceTransition);
    tick(1);
    tick(6);
    const double drawn = shown();
    ASSERT_GT(drawn, 0.25);
    ASSERT_LT(drawn, 0.75);

    service->setVolume(0.5);
    settle();
    ASSERT_TRUE(at(key).faceTransition);
    EXPECT_NEAR(shown(), drawn, 1e-9) << "from where the fill stood";
    EXPECT_TRUE(at(key).faceDrawnFrom.isNull());
    tick(3);
    EXPECT_GT(std::abs(shown() - drawn), 0) << "on its way";
    tick(120);
    EXPECT_NEAR(shown(), 0.5, 1e-6);
}

// An output without a volume of its own: the track takes no press, which
// opens the tile's card as any press on its body does; it is a dimmed slider.
TEST_F(VolumeTileFixture, ATrackWithoutAVolumeTakesNoPress)
{
    hardware.makeDefault(3); // a display without any volume
    volumeDock({{"com.apple.mail", DockWidgetKind::volume}});
    const QString key = QStringLiteral("app:com.apple.mail");
    AudioVolumeService* service = serviceOf(key);
    ASSERT_TRUE(service);
    EXPECT_FALSE(service->isAvailable());
    const QRectF track = trackOf(key);
    const DockTileNode& tile = at(key);
    EXPECT_FALSE(DockWidgetView::trackAt(tile.content, *tile.face.widget, track.center()));
    EXPECT_EQ(DockWidgetView::hitTest(tile.content, *tile.face.widget, track.center()), DockWidgetView::Hit::showCard);
    EXPECT_TRUE(DockWidgetView::hoversControl(tile.content, *tile.face.widget, track.center()))
        << "a dimmed slider still shows its knob";
}

// The track shows its knob, white at the level, while the pointer rests on
// it, and hides it when the pointer moves off or leaves the dock.
TEST_F(VolumeTileFixture, TheTrackShowsItsKnobWhileThePointerRestsOnIt)
{
    hardware.setVolume(1, 0, 0.5f);
    DockView& dock = volumeDock({{"com.apple.mail", DockWidgetKind::volume}});
    const QString key = QStringLiteral("app:com.apple.mail");
    const QRectF track = trackOf(key);
    ASSERT_GT(track.width(), 20);
    const auto knobShown = [&] { return at(key).controlHover.on; };

    send(dock, QEvent::MouseMove, track.center(), Qt::NoButton);
    EXPECT_TRUE(knobShown());
    send(dock, QEvent::MouseMove, QPointF(track.center().x(), track.top() - 12), Qt::NoButton);
    EXPECT_FALSE(knobShown()) << "above the track, on the title";
    send(dock, QEvent::MouseMove, QPointF(track.left() + 4, track.center().y()), Qt::NoButton);
    EXPECT_TRUE(knobShown());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&dock, &leave);
    EXPECT_FALSE(knobShown());

    // The kind without a title row has the same track and knob.
    world.store->setWidget(world.application(QStringLiteral("com.apple.mail")), DockWidgetKind::volumeCompact);
    settle();
    const QRectF lower = trackOf(key, true);
    ASSERT_GT(lower.width(), 10);
    send(dock, QEvent::MouseMove, lower.center(), Qt::NoButton);
    EXPECT_TRUE(knobShown()) << "without a title row";
    QCoreApplication::sendEvent(&dock, &leave);
    world.store->setWidget(world.application(QStringLiteral("com.apple.mail")), DockWidgetKind::volume);
    settle();

    // Drawn: the knob's white stands at the level.
    const DockTileNode& tile = at(key);
    DockWidgetView::Face face = *tile.face.widget;
    const QRectF frame(QPointF(), tile.content.size());
    const QPointF knob = QPointF(track.left() + 0.5 * track.width(), track.center().y()) - tile.content.topLeft();
    const auto drawn = [&](bool hovered) {
        face.controlHover = hovered ? 1 : 0;
        QImage image(frame.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        DockWidgetView::paint(painter, frame, face);
        painter.end();
        return image.pixelColor(knob.toPoint());
    };
    EXPECT_EQ(drawn(true), QColor(Qt::white));
    EXPECT_NE(drawn(false), QColor(Qt::white));
}

// The knob fades in over 0.12 s as the pointer comes onto the track and out
// as it leaves, drawn at the opacity reached; with the dock's animations off
// it shows and goes at once.
TEST_F(VolumeTileFixture, TheKnobFadesInAndOutUnlessAnimationsAreOff)
{
    hardware.setVolume(1, 0, 0.5f);
    DockView& dock = volumeDock({{"com.apple.mail", DockWidgetKind::volume}});
    const QString key = QStringLiteral("app:com.apple.mail");
    const QRectF track = trackOf(key);
    ASSERT_GT(track.width(), 20);
    const auto knob = [&] { return at(key).controlHover.value; };
    // How light the dock draws the knob's place now: the fill's end at the level.
    const auto knobLightness = [&] {
        QImage image(dock.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        dock.paintScene(painter, QRectF(QPointF(0, 0), QSizeF(dock.size())));
        painter.end();
        return image.pixelColor(QPointF(track.left() + 0.5 * track.width(), track.center().y()).toPoint()).lightnessF();
    };
    const double hidden = knobLightness();

    for (const bool animated : {true, false}) {
        SCOPED_TRACE(animated ? "animated" : "animations off");
        DockPreferences preferences = world.store->preferences();
        preferences.animationsEnabled = animated;
        preferences.magnification = false; // the tile stays where it rests
        world.store->setPreferences(preferences);
        settle();

        send(dock, QEvent::MouseMove, track.center(), Qt::NoButton);
        if (animated) {
            EXPECT_EQ(knob(), 0) << "nothing shows before the first frame";
            tick(4); // three frames of 1/60 s after the first: 0.42 of the way
            EXPECT_GT(knob(), 0.3);
            EXPECT_LT(knob(), 0.5);
            const double partly = knobLightness();
            EXPECT_GT(partly, hidden + 0.05);
            tick(10);
            EXPECT_GT(knobLightness(), partly + 0.05);
        }
        EXPECT_EQ(knob(), 1);
        EXPECT_FALSE(at(key).controlHover.started) << "settled";
        EXPECT_NEAR(knobLightness(), 1.0, 0.02) << "the knob's white";

        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&dock, &leave);
        if (animated) {
            EXPECT_EQ(knob(), 1) << "it leaves from where it stood";
            tick(4);
            EXPECT_GT(knob(), 0.5);
            EXPECT_LT(knob(), 0.7);
            tick(10);
        }
        EXPECT_EQ(knob(), 0);
        EXPECT_NEAR(knobLightness(), hidden, 0.02);
    }

    // Turned back halfway in, it leaves from where it stood over the whole 0.12 s.
    DockPreferences preferences = world.store->preferences();
    preferences.animationsEnabled = true;
    world.store->setPreferences(preferences);
    settle();
    send(dock, QEvent::MouseMove, track.center(), Qt::NoButton);
    tick(4);
    const double reached = knob();
    ASSERT_GT(reached, 0.3);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&dock, &leave);
    tick(4); // 0.05 s of the 0.12 s
    EXPECT_NEAR(knob(), reached * (1 - 0.05 / 0.12), 0.05);
    tick(10);
    EXPECT_EQ(knob(), 0);
}

// Each volume tile has its own sound service, following the output while the
// tile stands in the dock and gone with the tile (or its kind).
TEST_F(VolumeTileFixture, EachTileOwnsAServiceForAsLongAsItShows)
{
    volumeDock({{"com.apple.mail", DockWidgetKind::volume}, {"com.apple.Notes", DockWidgetKind::volumeCompact}});
    QPointer<AudioVolumeService> mailService = serviceOf(QStringLiteral("app:com.apple.mail"));
    QPointer<AudioVolumeService> notesService = serviceOf(QStringLiteral("app:com.apple.Notes"));
    ASSERT_TRUE(mailService && notesService);
    EXPECT_NE(mailService.data(), notesService.data());
    EXPECT_TRUE(mailService->isStarted());
    EXPECT_TRUE(notesService->isStarted());

    // Both follow a change made elsewhere.
    hardware.changeVolumeElsewhere(1, 0, 0.7f);
    settle();
    EXPECT_NEAR(mailService->volume(), 0.7, 1e-6);
    EXPECT_NEAR(notesService->volume(), 0.7, 1e-6);

    // A tile that becomes another kind of widget drops its service; the
    // other tile keeps its own.
    world.store->setWidget(world.application(QStringLiteral("com.apple.Notes")), DockWidgetKind::email);
    settle();
    EXPECT_FALSE(notesService) << "gone with the tile's kind";
    ASSERT_TRUE(mailService);
    EXPECT_TRUE(mailService->isStarted());
    EXPECT_EQ(serviceOf(QStringLiteral("app:com.apple.mail")), mailService.data()) << "kept across rebuilds";

    // A tile that leaves the dock takes its service with it.
    world.store->setWidget(world.application(QStringLiteral("com.apple.mail")), std::nullopt);
    settle();
    EXPECT_FALSE(mailService);
}
