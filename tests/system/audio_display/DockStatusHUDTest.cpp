/*
 * Checks the panel that shows volume, brightness and notices beside the dock, from its level
 * geometry up to painted pixels. Plain functions are called with fixed inputs; most other tests go
 * through the HUD fixture, which passes an event, an anchor and preferences to DockStatusHUD::show
 * and then reads the StatusHUDWindow behind it, or they drive such a window directly. Display
 * times pass through scheduler.advance(), while fades and springs are awaited with
 * test::waitUntil. The default locale and the shared translucency object belong to the whole
 * process, so the tests that change them put them back.
 */
#include "foundation/Clock.h"
#include "foundation/Scheduler.h"
#include "model/DockPreferences.h"
#include "platform/Screens.h"
#include "platform/WindowTranslucency.h"
#include "platform/sim/SimPanelWindows.h"
#include "support/TestSupport.h"
#include "system/audio_display/DeviceNames.h"
#include "system/audio_display/DockStatusHUD.h"
#include "system/audio_display/HUDLevel.h"
#include "system/audio_display/VolumeTileModel.h"
#include "system/audio_display/ui/StatusHUDWindow.h"
#include "system/audio_display/ui/VolumeTile.h"
#include "widgets/framework/DockColors.h"
#include "widgets/framework/DockTileAnimations.h"

#include <QDir>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcessEnvironment>
#include <QAccessible>
#include <gtest/gtest.h>

namespace morvick {
namespace {

TEST(HUDLevel, TrackGeometry)
{
    struct Case {
        double level;
        double fill, knob;
        bool visible;
    };
    // On a track 150 wide, 0.55 gives 150 × 0.55 = 82.5 for fill and knob alike. They part at the
    // ends: the knob stays 5 inside either edge, so 0 gives 5 and 1 gives 145, while the fill has
    // a floor of 6 and reaches the full 150. A level of -1 counts as 0, where the fill keeps its
    // width of 6 but is marked invisible.
    const Case cases[] = {
        {0.5, 75, 75, true}, {0.55, 82.5, 82.5, true}, {0.0, 6, 5, false}, {1.0, 150, 145, true}, {-1, 6, 5, false},
    };
    for (const Case& c : cases) {
        const HUDLevel::Track track = HUDLevel::track(150, c.level);
        EXPECT_DOUBLE_EQ(track.fillWidth, c.fill) << c.level;
        EXPECT_DOUBLE_EQ(track.knobX, c.knob) << c.level;
        EXPECT_EQ(track.fillVisible, c.visible) << c.level;
    }
    // The level is the pointer position over the width, capped at 1: 30 / 150 is 0.2, and 400 on
    // the same track is 1.0. A track of zero width gives a result that tests false instead of a
    // quotient.
    EXPECT_EQ(HUDLevel::levelAtPointer(30, 150), 0.2);
    EXPECT_EQ(HUDLevel::levelAtPointer(400, 150), 1.0);
    EXPECT_FALSE(HUDLevel::levelAtPointer(10, 0));
}

TEST(HUDLevel, SpeakerBandsAndPercentSlots)
{
    // Levels fall into the band values 0, 0.2, 0.5 and 1.0. A level as small as 0.001 still counts
    // as silent, and muting wins over the level, so 0.7 muted is in band 0 as well.
    const std::tuple<bool, double, double> bands[] = {
        {false, 0.001, 0}, {false, 0.3, 0.2}, {false, 0.4, 0.5}, {false, 0.68, 1.0}, {true, 0.7, 0}};
    for (const auto& [muted, level, band] : bands)
        EXPECT_EQ(HUDLevel::speakerBand(muted, level), band) << level;
    // The text is right-aligned in four slots, so "7%" gets two blanks in front. The comparison
    // below works slot by slot: " 42%" and " 43%" differ in slot 2 alone, while "100%" and " 99%"
    // differ in 0, 1 and 2 and share the sign.
    EXPECT_EQ(HUDLevel::percentSlots(QStringLiteral("7%")),
              (QList<QChar>{u' ', u' ', u'7', u'%'}));
    EXPECT_EQ(HUDLevel::changedSlots(QStringLiteral("42%"), QStringLiteral("43%")), QList<int>{2});
    EXPECT_EQ(HUDLevel::changedSlots(QStringLiteral("100%"), QStringLiteral("99%")), (QList<int>{0, 1, 2}));
    // A device row adds 14 to the height of 52. The frame tests further down rely on both heights.
    EXPECT_EQ(HUDLevel::viewHeight(std::nullopt), 52);
    EXPECT_EQ(HUDLevel::viewHeight(DockHUDEvent::device(QStringLiteral("A"), QStringLiteral("tv"), true)), 66);
}

TEST(VolumeTrackAccessibility, StepsStartFromZeroWithoutALevel)
{
    // A negative level stands for no level and is taken as 0 before the step of 0.05, and the
    // result is held within 0 and 1: -1 goes up to 0.05 and down to 0, and 0.98 + 0.05 stops at 1.
    EXPECT_DOUBLE_EQ(VolumeTileModel::accessibilityStep(-1, true), 0.05);
    EXPECT_DOUBLE_EQ(VolumeTileModel::accessibilityStep(-1, false), 0.0);
    EXPECT_DOUBLE_EQ(VolumeTileModel::accessibilityStep(0.98, true), 1.0);
    EXPECT_DOUBLE_EQ(VolumeTileModel::accessibilityStep(0.5, false), 0.45);
}

// The volume tile's fill springs from the level before to the new one, and
// fades out as the track empties.
TEST(VolumeTile, ANewLevelSpringsFromTheOneBefore)
{
    // The tile gets an empty weak_ptr for its state, so what it shows here rests on its content
    // alone.
    const auto tile = [](double volume) {
        return std::make_shared<VolumeTile>(std::weak_ptr<VolumeTileState>{},
                                            VolumeTileModel::Content{volume, true, QString(), false});
    };
    const double settled = DockTileAnimations::dockSpringSettlingDuration();
    // A changed volume asks for a transition as long as the spring takes to settle; an equal one
    // returns no duration, so there is nothing to animate.
    EXPECT_EQ(tile(0.8)->transitionFrom(*tile(0.2)), settled);
    EXPECT_FALSE(tile(0.8)->transitionFrom(*tile(0.8)).has_value()) << "nothing moved";
    using Fill = VolumeTile::ShownFill;
    struct Case {
        double from, to, elapsed;
        Fill low, high; // the shown fill lies between these
    };
    // Bounds are used instead of exact values, so the spring's curve may change a little without
    // breaking the test. From 0.2 to 0.8 the fill must have left 0.2 after 0.1 s but not yet be
    // past 0.7, and be within 0.001 of 0.8 once settled. Opacity moves only in the rows that end
    // at 0.
    const Case cases[] = {
        {0.2, 0.8, 0, {0.2, 1}, {0.2, 1}},
        {0.2, 0.8, 0.1, {0.3, 1}, {0.7, 1}},
        {0.2, 0.8, settled, {0.799, 1}, {0.801, 1}},
        {0.5, 0.0, 0.1, {0.1, 0.2}, {0.4, 0.8}},
        {0.5, 0.0, settled, {0, 0}, {0.001, 0.001}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 → %2 at %3 s").arg(c.from).arg(c.to).arg(c.elapsed).toStdString());
        DockWidgetView::Face face;
        face.kind = DockWidgetKind::volume;
        // The new tile draws the fill, and the tile in the transition supplies the level it starts
        // from. Without a transition, as in the check after the loop, the tile shows its own level
        // at full opacity.
        face.transition = DockWidgetView::FaceTransition{tile(c.from), {}, 0.5, c.elapsed};
        const Fill shown = tile(c.to)->shownFill(face);
        EXPECT_GE(shown.level, c.low.level);
        EXPECT_LE(shown.level, c.high.level);
        EXPECT_GE(shown.opacity, c.low.opacity);
        EXPECT_LE(shown.opacity, c.high.opacity);
    }
    EXPECT_EQ(tile(0.3)->shownFill(DockWidgetView::Face{}), (Fill{0.3, 1})) << "at rest";
}

// The scheduler is declared before the HUD that is built with it, so it exists first and is
// destroyed last. Keep that order when adding members.
struct HUD {
    ManualScheduler scheduler;
    // Model frames count y upwards from the bottom of the screen, window geometry downwards from
    // the top. The origin at y 900, the height of the anchor's screen, turns one into the other.
    DockStatusHUD hud{scheduler, [] { return DesktopCoordinates{QPointF(0, 900)}; }};
    DockPreferences preferences;
    DockHUDAnchor anchor{Rect{0, 0, 1440, 900}, Rect{420, 4, 600, 70}, DockPosition::bottom};
    QList<std::pair<DockHUDEvent, double>> levels;
    HUD()
    {
        // With animations off, show and hide take effect at once and the tests can check the
        // window straight after the call. Tests about motion switch them on again.
        preferences.animationsEnabled = false;
        // Levels asked for by the slider are only recorded here, never applied, so the shown level
        // stays as it was. The lambda holds this, so a copy of the fixture would still write into
        // the first one's list.
        hud.setLevel = [this](const DockHUDEvent& event, double level) { levels << std::make_pair(event, level); };
    }
};

TEST(DockStatusHUD, ShowsAVolumeBesideTheDockAndHidesAfterItsTime)
{
    HUD h;
    h.hud.show(DockHUDEvent::volume(0.5, false), h.anchor, h.preferences, std::nullopt);
    ASSERT_TRUE(h.hud.isVisible());
    // The dock's centre is 420 + 600 / 2 = 720, which less half the width of 300 gives x 570. The
    // dock's top at 4 + 70 plus a gap of 14 gives y 88. In window coordinates the top edge is then
    // 900 - 88 - 52 = 760.
    EXPECT_EQ(h.hud.targetFrame(), (Rect{570, 88, 300, 52}));
    ASSERT_TRUE(h.hud.window());
    EXPECT_TRUE(h.hud.window()->isVisible());
    EXPECT_EQ(h.hud.window()->geometry(), QRect(570, 900 - 140, 300, 52));
    EXPECT_EQ(h.hud.window()->percentText(), QStringLiteral("50%"));
    // This getter gives three waves at 0.5, while speakerImage() in the band test below gives two
    // for the same level, so the two are not interchangeable.
    EXPECT_EQ(h.hud.window()->speakerSymbol(), QStringLiteral("speaker.wave.3.fill"));

    // A held key updates in place and moves the deadline.
    h.scheduler.advance(1.0);
    // The first deadline was 1.5; showing again at 1.0 moves it to 2.5. The HUD is therefore still
    // up at 2.4 and gone at 2.6. The text rounds 56.25 to 56.
    h.hud.show(DockHUDEvent::volume(0.5625, false), h.anchor, h.preferences, std::nullopt);
    EXPECT_EQ(h.hud.window()->percentText(), QStringLiteral("56%"));
    h.scheduler.advance(1.4);
    EXPECT_TRUE(h.hud.isVisible());
    h.scheduler.advance(0.2);
    EXPECT_FALSE(h.hud.isVisible());
    EXPECT_FALSE(h.hud.window()->isVisible());
    EXPECT_FALSE(h.hud.targetFrame());
}

TEST(DockStatusHUD, OutputRowSliderAndHover)
{
    HUD h;
    const DockHUDEvent speakers = DockHUDEvent::device(QStringLiteral("Desk"), QStringLiteral("hifispeaker.fill"), true, 50);
    h.hud.show(DockHUDEvent::volume(0.3, false), h.anchor, h.preferences, speakers);
    EXPECT_EQ(h.hud.targetFrame()->height, 66);
    // Updating without an output device takes the row away while the HUD stays up, so the height
    // falls from 66 to 52.
    h.hud.updateShownVolume(std::nullopt);
    EXPECT_EQ(h.hud.targetFrame()->height, 52);

    // The slider hands its level back with the event shown.
    h.hud.window()->levelChanged(0.2);
    ASSERT_EQ(h.levels.size(), 1);
    EXPECT_EQ(h.levels.front(), std::make_pair(DockHUDEvent::volume(0.3, false), 0.2));

    // Hovered, it stays; leaving starts the full time again.
    h.hud.setHovered(true);
    // Ten seconds is far past the display time of 1.5, so only the hover keeps the HUD up. After
    // leaving, 1.4 is still inside the new period and 1.6 is past it.
    h.scheduler.advance(10);
    EXPECT_TRUE(h.hud.isVisible());
    h.hud.setHovered(false);
    h.scheduler.advance(1.4);
    EXPECT_TRUE(h.hud.isVisible());
    h.scheduler.advance(0.2);
    EXPECT_FALSE(h.hud.isVisible());
}

TEST(DockStatusHUD, TheSliderStepsForAssistiveTechnology)
{
    HUD h;
    h.hud.show(DockHUDEvent::volume(0.5, false), h.anchor, h.preferences, std::nullopt);
    QAccessibleInterface* slider = QAccessible::queryAccessibleInterface(h.hud.window());
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->role(), QAccessible::Slider);
    EXPECT_EQ(slider->text(QAccessible::Name), QStringLiteral("Volume"));
    ASSERT_TRUE(slider->valueInterface());
    EXPECT_EQ(slider->valueInterface()->currentValue().toInt(), 50);
    ASSERT_TRUE(slider->actionInterface());
    // Both steps start from the shown 50%, because the recorded level is not fed back: up gives
    // 0.55, and down gives 0.45 rather than returning to 0.5.
    slider->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    slider->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    // Each step goes to the owner; the slider itself waits for the new level.
    ASSERT_EQ(h.levels.size(), 2);
    EXPECT_DOUBLE_EQ(h.levels[0].second, 0.55);
    EXPECT_DOUBLE_EQ(h.levels[1].second, 0.45);
    EXPECT_EQ(slider->valueInterface()->currentValue().toInt(), 50);
}

TEST(DockStatusHUD, AppearsGrowingTowardsTheDockUnlessMotionIsReduced)
{
    HUD h;
    h.preferences.animationsEnabled = true;
    h.hud.show(DockHUDEvent::volume(0.5, false), h.anchor, h.preferences, std::nullopt);
    // Hiding keeps the window object, so this pointer is still good for the second show below.
    StatusHUDWindow* window = h.hud.window();
    EXPECT_TRUE(window->isPresenceAnimating());
    EXPECT_LT(window->presence(), 0.5);
    EXPECT_TRUE(test::waitUntil([&] { return window->presence() == 1.0; }, 10000));
    h.hud.hide(true);
    EXPECT_TRUE(test::waitUntil([&] { return !window->isVisible(); }, 10000));

    // Less motion: in and out at once.
    h.hud.reduceMotion = [] { return true; };
    // Animations are still enabled in the preferences here; reduceMotion alone is enough to switch
    // the motion off.
    h.hud.show(DockHUDEvent::volume(0.6, false), h.anchor, h.preferences, std::nullopt);
    EXPECT_FALSE(window->isPresenceAnimating());
    EXPECT_EQ(window->presence(), 1.0);
    h.hud.hide(false);
    EXPECT_FALSE(window->isVisible());
}

TEST(DockStatusHUD, NoticesAndTheirBatteryUpdates)
{
    HUD h;
    const DockHUDEvent pods = DockHUDEvent::device(QStringLiteral("Ana’s Pods"), QStringLiteral("airpodspro"), true);
    h.hud.show(pods, h.anchor, h.preferences, std::nullopt);
    EXPECT_FALSE(h.hud.window()->showsLevel());
    // A notice is as wide as its text needs, within 180 and 320. The 400 letters at the end of
    // this test stop at 320, while a level view has a fixed width of 300.
    const double width = h.hud.targetFrame()->width;
    EXPECT_GE(width, 180);
    EXPECT_LE(width, 320);
    // Another device's reading does not replace it; this one's does, and restarts its time.
    h.hud.refreshDeviceNotice(DockHUDEvent::device(QStringLiteral("Keyboard"), QStringLiteral("keyboard"), true, 40),
                              h.preferences);
    EXPECT_EQ(h.hud.currentEvent(), pods);
    // The notice without a battery would end at 4.0. The reading at 3.0 matches although case and
    // apostrophe differ, because names are compared folded, and gives the notice its own 2.6 from
    // there: still up at 5.5, gone at 5.7.
    h.scheduler.advance(3.0);
    const DockHUDEvent withBattery = DockHUDEvent::device(QStringLiteral("ana's pods"), QStringLiteral("airpodspro"), true, 15);
    h.hud.refreshDeviceNotice(withBattery, h.preferences);
    EXPECT_EQ(h.hud.currentEvent(), withBattery);
    h.scheduler.advance(2.5);
    EXPECT_TRUE(h.hud.isVisible());
    h.scheduler.advance(0.2);
    EXPECT_FALSE(h.hud.isVisible());
    EXPECT_EQ(DockStatusHUD::noticeWidth(DockHUDEvent::volume(0.5, false)), 300);
    EXPECT_EQ(DockStatusHUD::noticeWidth(DockHUDEvent::timer(QString(400, u'W'), {})), 320);
}

// The speaker follows the level's band: its waves cross-fade while there is
// sound, going silent or coming back replaces it (sliding up), the first level
// and a new kind show at once, and the sun is replaced downwards.
TEST(StatusHUDWindow, TheSymbolFollowsTheBandWithItsTransition)
{
    StatusHUDWindow window;
    using L = DockHUDEvent::Level;
    using T = StatusHUDWindow::SymbolTransition;
    struct Step {
        L kind;
        bool muted;
        double level;
        bool animated;
        const char* image;
        T transition;
    };
    // The steps share one window and build on each other, so their order matters. They also do not
    // wait for a running change to end: the step without motion and the new kind must both stop
    // the change started just before them.
    const Step steps[] = {
        {L::volume, false, 0.5, true, "speaker.wave.2.fill", T::none},  // the first level
        {L::volume, false, 0.3, true, "speaker.wave.1.fill", T::fade},
        {L::volume, true, 0.3, true, "speaker.slash.fill", T::replaceUp},
        {L::volume, false, 0.3, true, "speaker.wave.1.fill", T::replaceUp},
        {L::volume, false, 0.9, false, "speaker.wave.3.fill", T::none}, // without motion
        {L::volume, false, 0.0, true, "speaker.slash.fill", T::replaceUp},
        {L::brightness, false, 0.49, true, "sun.min.fill", T::none},    // a new kind
        {L::brightness, false, 0.5, true, "sun.max.fill", T::replaceDown},
    };
    for (const Step& step : steps) {
        // showLevel sets the kind and setLevel then gives the level. A change of kind has to be
        // known first, or the sun would be treated as the next step of the speaker.
        window.showLevel(step.kind, std::nullopt, Qt::red, step.animated);
        window.setLevel(step.muted, step.level, step.animated);
        SCOPED_TRACE(step.image);
        EXPECT_EQ(window.speakerImage(), QString::fromLatin1(step.image));
        EXPECT_EQ(window.symbolTransition(), step.transition);
        EXPECT_EQ(window.isSymbolChanging(), step.transition != T::none);
    }
    // Within a band nothing changes.
    window.setLevel(false, 0.7, true);
    EXPECT_EQ(window.speakerImage(), QStringLiteral("sun.max.fill"));
    EXPECT_TRUE(test::waitUntil([&] { return !window.isSymbolChanging(); }, 10000));
}

// The fill fades out when the track empties and in when it fills; the knob
// fades in and out with the pointer (0.12 s) unless motion is off.
TEST(StatusHUDWindow, TheFillAndTheKnobFade)
{
    StatusHUDWindow window;
    window.showLevel(DockHUDEvent::Level::volume, std::nullopt, Qt::red, true);
    window.setLevel(false, 0.5, true);
    EXPECT_EQ(window.fillOpacity(), 1.0) << "the first level shows at once";
    window.setLevel(false, 0.0, true);
    EXPECT_GT(window.fillOpacity(), 0.0) << "fading, not gone";
    EXPECT_TRUE(test::waitUntil([&] { return window.fillOpacity() == 0.0; }, 10000));
    // Muting counts as an empty track even at 0.6. Lifting it at the same level brings the fill
    // back in full.
    window.setLevel(true, 0.6, false);
    EXPECT_EQ(window.fillOpacity(), 0.0) << "muted empties the track";
    window.setLevel(false, 0.6, false);
    EXPECT_EQ(window.fillOpacity(), 1.0);

    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QCoreApplication::sendEvent(&window, &enter);
    EXPECT_LT(window.knobOpacity(), 1.0);
    EXPECT_TRUE(test::waitUntil([&] { return window.knobOpacity() == 1.0; }, 10000));
    // A leave event carries no motion flag; the window uses the one last given to it. This call
    // turns motion off before the event is sent, otherwise the knob would fade.
    window.showLevel(DockHUDEvent::Level::volume, std::nullopt, Qt::red, false);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&window, &leave);
    EXPECT_EQ(window.knobOpacity(), 0.0) << "without motion, at once";
}

// On screen, a new frame is reached in a 0.28 s glide; off screen or without
// motion, at once.
TEST(StatusHUDWindow, TheFrameGlidesToANewSize)
{
    StatusHUDWindow window;
    window.place(QRect(100, 100, 300, 52), true);
    EXPECT_EQ(window.geometry(), QRect(100, 100, 300, 52)) << "not on screen yet";
    window.show();
    // The bottom edge stays put while the window grows: 100 + 52 and 86 + 66 are both 152. The
    // target is known at once, though the geometry reaches it later.
    window.place(QRect(100, 86, 300, 66), true);
    EXPECT_TRUE(window.isFrameAnimating());
    EXPECT_EQ(window.targetGeometry(), QRect(100, 86, 300, 66));
    EXPECT_TRUE(test::waitUntil([&] { return window.geometry() == QRect(100, 86, 300, 66); }, 10000));
    window.place(QRect(100, 100, 300, 52), false);
    EXPECT_FALSE(window.isFrameAnimating());
    EXPECT_EQ(window.geometry(), QRect(100, 100, 300, 52));
    window.hide();
}

// After a notice named the window for itself, a level names it for its kind
// again; the slider's fill takes the dock's accent.
TEST(DockStatusHUD, ALevelAfterANoticeIsNamedForItsKindInTheDocksAccent)
{
    HUD h;
    h.hud.accent = [](const DockPreferences&) { return QColor(10, 120, 200); };
    h.hud.show(DockHUDEvent::capsLock(true), h.anchor, h.preferences, std::nullopt);
    EXPECT_EQ(h.hud.window()->accessibleName(), QStringLiteral("Caps Lock"));
    h.hud.show(DockHUDEvent::volume(0.4, false), h.anchor, h.preferences, std::nullopt);
    EXPECT_EQ(h.hud.window()->accessibleName(), QStringLiteral("Volume"));
    EXPECT_EQ(h.hud.window()->accent(), QColor(10, 120, 200));
}

// A percentage as the user's locale writes it, and a notice card as wide as
// the battery text it shows.
TEST(HUDPercent, LocalesWriteThePercentTheirWay)
{
    struct Case {
        const char* locale;
        QString text;
    };
    // French puts a narrow no-break space (U+202F) before the sign, German and Spanish a no-break
    // space (U+00A0), and Turkish writes the sign first. An ordinary space would not compare
    // equal.
    const Case cases[] = {
        {"en_US", QStringLiteral("15%")},
        {"pt_BR", QStringLiteral("15%")},
        {"fr_FR", QStringLiteral("15") + QChar(0x202F) + QLatin1Char('%')},
        {"de_DE", QStringLiteral("15") + QChar(0x00A0) + QLatin1Char('%')},
        {"es_ES", QStringLiteral("15") + QChar(0x00A0) + QLatin1Char('%')},
        {"tr_TR", QStringLiteral("%15")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(localePercentText(15, QLocale(QString::fromLatin1(c.locale))), c.text) << c.locale;

    const DockHUDEvent pods = DockHUDEvent::device(QStringLiteral("Pods"), QStringLiteral("airpods"), true, 15);
    // A default-constructed QLocale takes the current default. noticeWidth has no locale
    // parameter, so the default has to be switched around each call and restored for the tests
    // that follow.
    const QLocale before;
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    const double english = DockStatusHUD::noticeWidth(pods);
    QLocale::setDefault(QLocale(QStringLiteral("fr_FR")));
    const double french = DockStatusHUD::noticeWidth(pods);
    QLocale::setDefault(before);
    EXPECT_GT(french, english) << "the space before the sign takes room";
}

// The HUD beside a dock, as a picture: written where MORVICK_SCREENSHOT_DIR
// names a folder.
TEST(DockStatusHUD, Screenshot)
{
    const QString folder = QProcessEnvironment::systemEnvironment().value(QStringLiteral("MORVICK_SCREENSHOT_DIR"));
    if (folder.isEmpty())
        GTEST_SKIP() << "MORVICK_SCREENSHOT_DIR is not set";
    HUD h;
    h.anchor = DockHUDAnchor{Rect{0, 0, 900, 260}, Rect{200, 4, 500, 70}, DockPosition::bottom};
    h.hud.show(DockHUDEvent::volume(0.42, false), h.anchor, h.preferences,
               DockHUDEvent::device(QStringLiteral("Built-in Speakers"), QStringLiteral("laptopcomputer"), true));
    QImage scene(900, 260, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&scene);
    QLinearGradient sky(0, 0, 0, 260);
    sky.setColorAt(0, QColor(64, 96, 140));
    sky.setColorAt(1, QColor(150, 120, 170));
    // A new QImage holds undefined pixels, so the gradient has to cover the whole picture before
    // anything is drawn on it.
    painter.fillRect(scene.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(255, 255, 255, 90));
    painter.setPen(QColor(255, 255, 255, 140));
    painter.drawRoundedRect(QRectF(200, 260 - 74, 500, 70), 22, 22);
    for (int i = 0; i < 7; ++i) {
        painter.setBrush(QColor::fromHsv(i * 50, 150, 230));
        painter.drawRoundedRect(QRectF(216 + i * 68, 260 - 66, 54, 54), 12, 12);
    }
    // The fixture converts with a screen height of 900, but the picture is 260 high, so the window
    // moves up by 640. Its top goes from 900 - 88 - 66 = 746 to 106, and its bottom at 172 is 14
    // above the dock drawn at 186.
    const QRect frame = h.hud.window()->geometry().translated(0, 260 - 900);
    painter.drawImage(frame.topLeft(), h.hud.window()->grab().toImage());
    painter.end();
    ASSERT_TRUE(scene.save(QDir(folder).filePath(QStringLiteral("hud-volume.png"))));
}

// The panel stands on the widget tiles' glass: see-through in the system
// style, solid in the others and whenever the system asks for less
// transparency.
TEST(StatusHUDWindow, ItsSurfaceIsTheWidgetTilesGlass)
{
    WindowTranslucency& translucency = WindowTranslucency::shared();
    // The translucency object is shared, so its value is kept here and set back on the last line.
    // The test uses EXPECT throughout, since a failed ASSERT would return before that line.
    const bool composited = translucency.composited();
    translucency.setComposited(true); // nothing painted under the glass
    HUD h;
    bool solid = false;
    // The lambda refers to the local variable, so each case changes the answer by assigning to it
    // before show.
    h.hud.reduceTransparency = [&] { return solid; };
    const bool dark = QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
    struct Case {
        DockSurfaceStyle style;
        bool reduceTransparency;
        bool opaque;
    };
    const Case cases[] = {
        {DockSurfaceStyle::system, false, false},
        {DockSurfaceStyle::system, true, true},
        {DockSurfaceStyle::contrast, false, true},
        {DockSurfaceStyle::tonal, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.style) * 10 + int(c.reduceTransparency));
        h.preferences.dockSurfaceStyle = c.style;
        solid = c.reduceTransparency;
        h.hud.show(DockHUDEvent::capsLock(true), h.anchor, h.preferences, std::nullopt);
        StatusHUDWindow& window = *h.hud.window();
        EXPECT_EQ(window.surfaceStyle(), c.style);
        EXPECT_EQ(window.reducesTransparency(), c.reduceTransparency);
        QImage image(window.size(), QImage::Format_ARGB32);
        // The panel is painted over full transparency, so the alpha read back is that of the
        // surface itself.
        image.fill(Qt::transparent);
        window.render(&image);
        // Beside the symbol, on the surface itself.
        const QColor painted = image.pixelColor(6, window.height() / 2);
        const QColor expected = DockColors::widgetTileFill(dark, c.reduceTransparency, c.style);
        EXPECT_EQ(painted.alpha() == 255, c.opaque);
        // Alpha may be off by 2 of 255 through rounding. The colour is compared exactly only where
        // the surface is opaque.
        EXPECT_NEAR(painted.alpha(), expected.alpha(), 2);
        if (c.opaque) {
            EXPECT_EQ(painted.rgb(), expected.rgb());
        }
        h.hud.hide(false);
    }
    translucency.setComposited(composited);
}

// On screen and with motion, a new notice comes in on the dock's spring: a
// battery reading that arrives for the notice shown fades in its group, and
// the level view and the card give way to each other. Without motion, or
// coming from hidden, the content shows at once.
TEST(DockStatusHUD, NoticesChangeOnTheSpringAndABatteryGroupFadesIn)
{
    HUD h;
    h.preferences.animationsEnabled = true;
    const QString headset = QStringLiteral("Studio Headset");
    h.hud.show(DockHUDEvent::device(headset, QStringLiteral("headphones"), true), h.anchor, h.preferences, std::nullopt);
    StatusHUDWindow& window = *h.hud.window();
    EXPECT_FALSE(window.isContentChanging()) << "the first notice has nothing to change from";
    EXPECT_EQ(window.batteryOpacity(), 0.0);

    // The first reading arrives for a notice without one, so the battery group starts below full
    // opacity. Later readings find the group in place.
    h.hud.refreshDeviceNotice(DockHUDEvent::device(headset, QStringLiteral("headphones"), true, 80), h.preferences);
    EXPECT_TRUE(window.isContentChanging());
    EXPECT_LT(window.batteryOpacity(), 1.0);
    ASSERT_TRUE(test::waitUntil([&] { return !window.isContentChanging(); }, 10000));
    EXPECT_EQ(window.batteryOpacity(), 1.0);
    EXPECT_EQ(window.contentProgress(), 1.0);

    // A newer reading: the group stays, only what changed cross-fades.
    h.hud.refreshDeviceNotice(DockHUDEvent::device(headset, QStringLiteral("headphones"), true, 70), h.preferences);
    EXPECT_TRUE(window.isContentChanging());
    ASSERT_TRUE(test::waitUntil([&] { return !window.isContentChanging(); }, 10000));

    h.hud.show(DockHUDEvent::volume(0.4, false), h.anchor, h.preferences, std::nullopt);
    EXPECT_TRUE(window.showsLevel());
    EXPECT_TRUE(window.isContentChanging()) << "the level view takes the card's place on the spring";
    ASSERT_TRUE(test::waitUntil([&] { return !window.isContentChanging(); }, 10000));
    h.hud.show(DockHUDEvent::capsLock(true), h.anchor, h.preferences, std::nullopt);
    EXPECT_TRUE(window.isContentChanging());

    h.preferences.animationsEnabled = false;
    // The change to the previous notice was still running. Showing without motion ends it and
    // jumps to the final state.
    h.hud.show(DockHUDEvent::capsLock(false), h.anchor, h.preferences, std::nullopt);
    EXPECT_FALSE(window.isContentChanging());
    EXPECT_EQ(window.contentProgress(), 1.0);
    h.hud.hide(false);
    h.preferences.animationsEnabled = true;
    h.hud.show(DockHUDEvent::device(headset, QStringLiteral("headphones"), true, 60), h.anchor, h.preferences,
               std::nullopt);
    EXPECT_FALSE(window.isContentChanging()) << "coming from hidden";
    EXPECT_EQ(window.batteryOpacity(), 1.0);
}

TEST(DockStatusHUD, ItsWindowIsANotificationOnEveryWorkspace)
{
    // The HUD keeps a pointer to this object, so it is declared first and outlives the HUD.
    SimPanelWindows panels;
    HUD h;
    h.hud.panelWindows = &panels;
    h.hud.show(DockHUDEvent::volume(0.4, false), h.anchor, h.preferences, std::nullopt);
    ASSERT_TRUE(h.hud.window());
    EXPECT_EQ(panels.floatingRole(h.hud.window()->windowHandle()), PanelWindows::FloatingRole::notification);
    EXPECT_EQ(panels.shows(), 1);
    // Shown again while up: nothing to say again; after a hide, said again.
    h.hud.show(DockHUDEvent::volume(0.5, false), h.anchor, h.preferences, std::nullopt);
    // The count goes up only when the window comes up from hidden: one for the first two events
    // together, and a second after the hide.
    EXPECT_EQ(panels.shows(), 1);
    h.hud.hide(false);
    h.hud.show(DockHUDEvent::capsLock(true), h.anchor, h.preferences, std::nullopt);
    EXPECT_EQ(panels.shows(), 2);
}

} // namespace
} // namespace morvick
