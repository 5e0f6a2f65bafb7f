/*
 * Drives a minimizer and its flying-picture transition against a simulated desktop that starts
 * with one application, one window and one tile. Gestures enter through tap.send(), which returns
 * true when the event was swallowed and false when it goes on to the system. The minimizer then
 * minimises the window itself or hands a request to a transition, which answers through a done
 * callback with an outcome. The second fixture builds on the first: the transition asks the
 * minimizer back for tiles and for its switch. Flights are brought to their end by advancing the
 * manual scheduler, not by waiting.
 */
#include "system/windows/DockWindowMinimizer.h"
#include "system/windows/ui/WindowMinimizeTransition.h"

#include "foundation/Scheduler.h"
#include "platform/MinimizeGestureTap.h"
#include "platform/Screens.h"
#include "platform/SimPlatform.h"
#include "platform/UserDefaults.h"
#include "platform/WindowMinimizeHints.h"
#include "platform/sim/SimAccessibilityWorld.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimKeyEvents.h"
#include "platform/sim/SimWindowAccessibility.h"
#include "system/session/DesktopActivityGate.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace morvick;

namespace {

using Type = TapEvent::Type;
using Gesture = DockWindowMinimizer::Gesture;

// Each modifier is one bit of its own, so chords are built with |: Command-Shift is 0x100000 |
// 0x20000 = 0x120000. Caps Lock has a bit as well, so comparing the whole value with command would
// lose the gesture while Caps Lock is on.
constexpr quint64 command = 0x100000;
constexpr quint64 shift = 0x20000;
constexpr quint64 control = 0x40000;
constexpr quint64 option = 0x80000;
constexpr quint64 capsLock = 0x10000;

// classify() gets the event and the key code that types "m". A further modifier turns a chord or a
// click into none, Caps Lock excepted, and releases are none too, since a gesture starts with the
// press.
TEST(MinimizeGestures, KeyAndClickAreTellApartByTheirModifiers)
{
    const quint16 m = 46;
    const struct {
        const char* name;
        TapEvent event;
        Gesture gesture;
    } table[] = {
        {"Command-M", {Type::keyDown, m, command}, Gesture::key},
        {"Command-M with Caps Lock", {Type::keyDown, m, command | capsLock}, Gesture::key},
        {"Command-Shift-M", {Type::keyDown, m, command | shift}, Gesture::none},
        {"Command-Option-M", {Type::keyDown, m, command | option}, Gesture::none},
        {"plain M", {Type::keyDown, m, 0}, Gesture::none},
        {"Command and another key", {Type::keyDown, 45, command}, Gesture::none},
        {"the key going up", {Type::keyUp, m, command}, Gesture::none},
        {"a plain click", {Type::leftMouseDown, 0, 0}, Gesture::click},
        {"a Control-click", {Type::leftMouseDown, 0, control}, Gesture::none},
        {"a Command-click", {Type::leftMouseDown, 0, command}, Gesture::none},
        {"a release", {Type::leftMouseUp, 0, 0}, Gesture::none},
    };
    for (const auto& row : table)
        EXPECT_EQ(DockWindowMinimizer::classify(row.event, m), row.gesture) << row.name;
    // The layout decides which key types "m".
    EXPECT_EQ(DockWindowMinimizer::classify({Type::keyDown, 41, command}, 41), Gesture::key);
}

// Members are built from top to bottom and destroyed in reverse, so platform comes first: desktop
// and tap are references into it, and windows works on desktop. The minimizer is built later, in
// SetUp(), once there is a screen to file its tile under.
struct Minimizer : ::testing::Test {
    SimPlatform platform;
    SimDesktop& desktop = platform.desktop();
    SimWindowAccessibility windows{desktop};
    SimMinimizeGestureTap& tap = platform.simMinimizeGestures();
    DesktopActivityGate gate;
    std::unique_ptr<DockWindowMinimizer> minimizer;
    int editor = 0;
    quint32 window = 0;

    // The screen has to be added before setTileFrame(), and setEnabled() comes last so that each
    // test starts with an active minimizer and an installed tap. Without the two assertions, a
    // test that expects a gesture to pass would succeed even if nothing listened.
    void SetUp() override
    {
        desktop.addApplication({QStringLiteral("com.example.editor"), QStringLiteral("Editor")});
        editor = desktop.launch(QStringLiteral("com.example.editor"));
        SimWindow shown;
        shown.title = QStringLiteral("Draft");
        shown.bounds = QRectF(100, 100, 600, 400);
        window = desktop.addWindow(editor, shown);
        desktop.activate(editor);
        // Tiles are filed under the screen that holds them.
        ScreenInfo screen;
        screen.name = QStringLiteral("Built-in");
        screen.frame = QRectF(0, 0, 1440, 900);
        screen.visibleFrame = QRectF(0, 0, 1440, 875);
        screen.backingScaleFactor = 2;
        desktop.addScreen(screen);
        minimizer = std::make_unique<DockWindowMinimizer>(dependencies());
        // The tile covers x 500 to 564 and y 10 to 74, which lies inside the 1440 × 900 screen, so
        // it is filed under that screen.
        minimizer->setTileFrame(QStringLiteral("com.example.editor"), Rect{500, 10, 64, 64});
        minimizer->setEnabled(true);
        ASSERT_TRUE(minimizer->active());
        ASSERT_TRUE(tap.isInstalled());
    }
    // Builds a fresh set on each call, so a second minimizer can be made over the same defaults,
    // as the test of the saved switch does. The 1 is the process id that counts as our own.
    DockWindowMinimizer::Dependencies dependencies()
    {
        return {platform.defaults().standard(), platform.accessibility(), platform.windowServer(), gate,
                platform.manualScheduler(), &platform.screens(), &tap, &platform.workspace(), &platform.keyEvents(), 1,
                &platform.simMinimizeHints()};
    }
    // Asks the simulated keyboard layout for the key and falls back to 46 if it knows none.
    quint16 m() const { return platform.keyEvents().keyCode(QStringLiteral("m")).value_or(46); }
    // Reads the state from the simulated desktop, not from the minimizer, so it shows what really
    // happened to the window. The window must still exist.
    bool minimised() const { return desktop.window(window)->minimized; }
    // A point 12 to the right of the window's top left corner and 8 below it: for the window at
    // (100, 100) that is (112, 108).
    QPointF minimizeButton() const { return desktop.window(window)->bounds.topLeft() + QPointF(12, 8); }
};

// No transition is set in this fixture, so the window is minimised within the key press and the
// minimizer is not busy afterwards. Having swallowed the press, it drops exactly one release; a
// second release passes, so the application does not miss one that belongs to it.
TEST_F(Minimizer, CommandMMinimisesTheFrontWindowAndItsKeyNeverReachesTheApplication)
{
    EXPECT_TRUE(tap.send({Type::keyDown, m(), command}));
    EXPECT_TRUE(minimised()) << "without an effect the window is minimised plainly";
    EXPECT_FALSE(minimizer->busy());
    EXPECT_TRUE(tap.send({Type::keyUp, m(), command})) << "its release is dropped";
    EXPECT_FALSE(tap.send({Type::keyUp, m(), command})) << "once";
}

// The switch is kept in the defaults, where a newly built minimizer reads it. Trying both on and
// off shows that the stored value counts, not a default that happens to agree. Tile rectangles
// reach the window manager hints unchanged, under their bundle identifiers.
TEST_F(Minimizer, TheSwitchStaysAsLeftAndEveryTileIsToldToTheWindowManager)
{
    minimizer->setTileRects({{QStringLiteral("com.example.editor"), QRect(500, 836, 64, 64)}});
    EXPECT_EQ(platform.simMinimizeHints().tileRects(),
              (QHash<QString, QRect>{{QStringLiteral("com.example.editor"), QRect(500, 836, 64, 64)}}));
    for (const bool on : {true, false}) {
        minimizer->setEnabled(on);
        EXPECT_EQ(DockWindowMinimizer(dependencies()).enabled(), on) << "at the next start";
    }
}

// Each refusal must do two things: let the key through and leave the window alone. An added window
// is removed before the next case, so that one reason for refusing holds at a time.
TEST_F(Minimizer, OtherChordsAndWindowsAreLeftToTheSystem)
{
    EXPECT_FALSE(tap.send({Type::keyDown, m(), command | shift}));
    EXPECT_FALSE(minimised());

    // A window too narrow, a panel, an application without a tile.
    SimWindow narrow;
    narrow.bounds = QRectF(100, 100, 40, 400);
    // A window added last stands in front, so it is the one Command-M means. Its width of 40 rules
    // it out although the editor has a tile.
    const quint32 small = desktop.addWindow(editor, narrow);
    EXPECT_FALSE(tap.send({Type::keyDown, m(), command}));
    desktop.removeWindow(small);
    SimWindow panel;
    panel.bounds = QRectF(100, 100, 400, 400);
    panel.subrole = QStringLiteral("AXFloatingWindow");
    const quint32 floating = desktop.addWindow(editor, panel);
    EXPECT_FALSE(tap.send({Type::keyDown, m(), command}));
    desktop.removeWindow(floating);
    // Keeping an empty set drops every tile. The front window is the ordinary one again, so the
    // missing tile is what lets the key pass.
    minimizer->keepTargets({});
    EXPECT_FALSE(tap.send({Type::keyDown, m(), command}));
    EXPECT_FALSE(minimised());
}

// The clicks that must pass come first, while the window still stands under the pointer. A
// swallowed press also claims the next release, but just that one, so the application is not
// handed half a click.
TEST_F(Minimizer, AClickOnTheMinimiseButtonIsTakenOverWithItsRelease)
{
    TapEvent press{Type::leftMouseDown, 0, 0, minimizeButton()};
    EXPECT_FALSE(tap.send({Type::leftMouseDown, 0, control, minimizeButton()})) << "Control-click";
    EXPECT_FALSE(tap.send({Type::leftMouseDown, 0, 0, QPointF(300, 300)})) << "inside the window";
    EXPECT_TRUE(tap.send(press));
    EXPECT_TRUE(minimised());
    EXPECT_TRUE(tap.send({Type::leftMouseUp}));
    EXPECT_FALSE(tap.send({Type::leftMouseUp})) << "the next release passes";
}

// The system sends these events after it has switched an event tap off. The minimizer switches the
// tap on again while handling the event and returns false, as there is no gesture to swallow;
// otherwise later gestures would go unheard.
TEST_F(Minimizer, TheTapComesBackAfterEitherKindOfDisabling)
{
    for (const Type kind : {Type::disabledByTimeout, Type::disabledByUserInput}) {
        tap.disable();
        EXPECT_FALSE(tap.send({kind}));
        EXPECT_TRUE(tap.isEnabled()) << int(kind);
    }
}

TEST_F(Minimizer, WhileOneWindowFliesTheNextGestureIsTheSystems)
{
    // Keeps the done callback, so the flight lasts until the test calls it. A repeat of the held
    // key still belongs to the swallowed press, but after the key up a new press is a gesture of
    // its own and passes, because one window is already on its way.
    std::function<void(MinimizeOutcome)> pending;
    minimizer->setTransition([&](const MinimizeRequest&, std::function<void(MinimizeOutcome)> done) {
        pending = std::move(done);
    });
    EXPECT_TRUE(tap.send({Type::keyDown, m(), command}));
    EXPECT_TRUE(minimizer->busy());
    EXPECT_TRUE(tap.send({Type::keyDown, m(), command})) << "the held key repeating";
    EXPECT_TRUE(tap.send({Type::keyUp, m(), command}));
    EXPECT_FALSE(tap.send({Type::keyDown, m(), command})) << "busy: passes";
    // The outcome gaveUp frees the minimizer without making it minimise the window in the
    // transition's place.
    pending(MinimizeOutcome::gaveUp);
    EXPECT_FALSE(minimizer->busy());
    EXPECT_FALSE(minimised()) << "given up: left as it is";
}

TEST_F(Minimizer, ASlowWindowHoldsAPressNoLongerThanTheTapsTimeOutAndThePressPasses)
{
    // Its application answers for the window only after 0.1 s; the button
    // under the pointer answers at once.
    double longest = 0;
    // The sink hears how long calls took, and the longest must stay within hitTestTimeout. The
    // check for more than zero shows that a slow call was made at all; without one the upper bound
    // would hold for no reason.
    desktop.accessibility().setTimeSink([&](double seconds) { longest = std::max(longest, seconds); });
    desktop.accessibility().setDelay(windows.element(window), 0.1);
    EXPECT_FALSE(tap.send({Type::leftMouseDown, 0, 0, minimizeButton()}));
    EXPECT_FALSE(tap.send({Type::keyDown, m(), command}));
    EXPECT_GT(longest, 0.0);
    EXPECT_LE(longest, DockWindowMinimizer::hitTestTimeout);
    EXPECT_FALSE(minimised()) << "left to the system";
}

// Gives the base fixture's minimizer a real transition. The tiles, the switch and reduceMotion are
// asked for through functions, so a test can still change them after SetUp().
struct Transition : Minimizer {
    bool reduceMotion = false;
    std::unique_ptr<WindowMinimizeTransition> transition;

    void SetUp() override
    {
        Minimizer::SetUp();
        transition = std::make_unique<WindowMinimizeTransition>(WindowMinimizeTransition::Dependencies{
            platform.accessibility(), platform.windowCapture(), platform.screens(), platform.workspace(), gate,
            platform.manualScheduler(),
            [this](const QString& bundleIdentifier, quint32 display) -> std::optional<Rect> {
                // Tiles are held by bundle identifier and then by display. No tile on the asked
                // display yields no value, and the transition then minimises plainly instead of
                // flying to a tile on another screen.
                const auto targets = minimizer->targets().value(bundleIdentifier);
                if (!targets.contains(display))
                    return std::nullopt;
                return targets.value(display);
            },
            [this] { return minimizer->enabled(); }, [this] { return reduceMotion; }});
        WindowMinimizeTransition* running = transition.get();
        // The first function starts a flight and reports its outcome through done; the second ends
        // one early, which is how stopping the minimizer takes the overlay down.
        minimizer->setTransition(
            [running](const MinimizeRequest& request, std::function<void(MinimizeOutcome)> done) {
                running->run(request, std::move(done));
            },
            [running] { running->cancel(); });
    }
};

TEST_F(Transition, TheWindowIsMinimisedAtOnceAndItsPictureFliesIntoTheTile)
{
    ASSERT_FALSE(platform.screens().screens().isEmpty());
    EXPECT_TRUE(tap.send({Type::keyDown, m(), command}));
    ASSERT_TRUE(minimizer->busy());
    EXPECT_TRUE(minimised()) << "the real window goes under the overlay";
    WindowMinimizeOverlay* overlay = transition->overlay();
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->isVisible());
    // Progress is set by hand, so no animation frame has to be waited for. At 0.5 the picture is
    // still fully opaque and at 1 it is gone, so it fades in the second half of its way.
    overlay->setProgress(0.5);
    EXPECT_EQ(overlay->pictureOpacity(), 1.0);
    overlay->setProgress(1);
    EXPECT_EQ(overlay->pictureOpacity(), 0.0);
    // 0.6 s takes the flight past its end: the overlay is removed and the done callback frees the
    // minimizer.
    platform.manualScheduler().advance(0.6);
    EXPECT_FALSE(transition->overlay());
    EXPECT_FALSE(minimizer->busy());
    EXPECT_FALSE(minimizer->error());
}

// The window manager reports a window it has minimised by itself, so no gesture is involved and
// the picture starts from the frame in the notice. The simulated window is not changed by the
// report; minimised() would therefore turn true if the minimizer asked for it once more.
TEST_F(Transition, AWindowTheWindowManagerMinimisedFliesIntoItsTileFromItsLastPicture)
{
    SimWindowMinimizeHints& hints = platform.simMinimizeHints();
    const MinimizedWindowNotice notice{editor, window, Rect{100, 100, 600, 400}};
    hints.report(notice);
    ASSERT_TRUE(minimizer->busy());
    WindowMinimizeOverlay* overlay = transition->overlay();
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->pictureRect(), QRectF(100, 100, 600, 400)) << "it starts where the window stood";
    EXPECT_FALSE(minimised()) << "the window manager minimised it: nothing more is asked of it";
    platform.manualScheduler().advance(0.6);
    EXPECT_FALSE(minimizer->busy());
    EXPECT_EQ(minimizer->flights(), 1);

    // The window manager's effect alone: switched off, a small window, our
    // own, an application without a tile.
    const struct {
        const char* name;
        MinimizedWindowNotice notice;
        // Runs before the row's notice, and its effect lasts into the following rows, so their
        // order counts. The second row switches the minimizer on again; otherwise the switch, not
        // the width of 40, would be what stops the flight.
        std::function<void()> before;
    } passes[] = {
        {"switched off", notice, [this] { minimizer->setEnabled(false); }},
        {"small", {editor, window, Rect{100, 100, 40, 400}}, [this] { minimizer->setEnabled(true); }},
        {"our own", {1, window, Rect{100, 100, 600, 400}}, {}},
        {"no tile", notice, [this] { minimizer->keepTargets({}); }},
    };
    for (const auto& row : passes) {
        if (row.before)
            row.before();
        hints.report(row.notice);
        EXPECT_FALSE(minimizer->busy()) << row.name;
        EXPECT_FALSE(transition->overlay()) << row.name;
    }
    // Still the one flight from the first notice: none of the four rows added to it.
    EXPECT_EQ(minimizer->flights(), 1);
}

TEST_F(Transition, WithoutAPictureOrATileOnThatScreenTheWindowIsMinimisedPlainly)
{
    // No picture to fly: the capture fails.
    desktop.faults().arm(QStringLiteral("windowCapture.capture"), SimFault::refuse({}, 1));
    EXPECT_TRUE(tap.send({Type::keyDown, m(), command}));
    EXPECT_TRUE(minimised());
    EXPECT_FALSE(transition->overlay());
    EXPECT_FALSE(minimizer->busy());

    // Its tile is on another display than the window.
    ASSERT_TRUE(tap.send({Type::keyUp, m(), command}));
    // Brings the window back for a second gesture. The changes are made on a local value and take
    // effect through updateWindow(). The key up before this matters too: without it the next key
    // down would count as a repeat of the first.
    std::optional<SimWindow> shown = desktop.window(window);
    shown->minimized = false;
    shown->onscreen = true;
    desktop.updateWindow(*shown);
    desktop.activate(editor);
    // From here on the tile exists on the second screen alone. That screen covers x 1440 to 2720
    // and holds the tile at 1500, while the window at x 100 to 700 is on the first, so the lookup
    // for the window's display finds nothing.
    minimizer->forgetDisplay(platform.screens().screens().first().displayNumber);
    ScreenInfo side;
    side.name = QStringLiteral("Side");
    side.frame = QRectF(1440, 0, 1280, 800);
    side.backingScaleFactor = 1;
    desktop.addScreen(side);
    minimizer->setTileFrame(QStringLiteral("com.example.editor"), Rect{1500, 10, 64, 64});
    EXPECT_TRUE(tap.send({Type::keyDown, m(), command}));
    EXPECT_TRUE(minimised());
    EXPECT_FALSE(transition->overlay());
}

TEST_F(Transition, AnUnreadableMinimisedStateStillMinimisesTheWindow)
{
    // The application stops answering for its minimised state once the
    // gesture is taken: the user's action is not lost.
    const AXElement element = windows.element(window);
    ASSERT_TRUE(element.isValid());
    // Starts with a value other than the expected one, so a callback that did not come would be
    // noticed. The answer is fellBack and not gaveUp, the outcome after which a window is left as
    // it is.
    MinimizeOutcome outcome = MinimizeOutcome::finished;
    desktop.accessibility().unset(element, QString::fromLatin1(ax::minimized));
    transition->run({element, editor, QStringLiteral("com.example.editor"), Rect{100, 100, 600, 400}},
                    [&](MinimizeOutcome result) { outcome = result; });
    EXPECT_EQ(outcome, MinimizeOutcome::fellBack);
}

// The window needs 0.1 s for an answer, and the transition stops waiting after windowTimeout. The
// outcome is there when run() returns, without any advance of the clock, and no overlay stays
// behind.
TEST_F(Transition, ASlowWindowGoesThePlainWayWithoutHoldingTheScreen)
{
    const AXElement element = windows.element(window);
    double longest = 0;
    desktop.accessibility().setTimeSink([&](double seconds) { longest = std::max(longest, seconds); });
    desktop.accessibility().setDelay(element, 0.1);
    std::optional<MinimizeOutcome> outcome;
    transition->run({element, editor, QStringLiteral("com.example.editor"), Rect{100, 100, 600, 400}},
                    [&](MinimizeOutcome result) { outcome = result; });
    EXPECT_EQ(outcome, MinimizeOutcome::fellBack);
    EXPECT_FALSE(transition->overlay());
    EXPECT_GT(longest, 0.0);
    EXPECT_LE(longest, WindowMinimizeTransition::windowTimeout);
}

// Only the picture is cut short, since the window was minimised when the flight began. The later
// advance of 1 s goes past the moment the flight would have ended, so a timer left running could
// show itself as an error.
TEST_F(Transition, StoppingTheMinimizerEndsARunningTransitionAtOnce)
{
    ASSERT_TRUE(tap.send({Type::keyDown, m(), command}));
    ASSERT_TRUE(transition->overlay());
    minimizer->stop();
    EXPECT_FALSE(transition->overlay()) << "the screen shows its real state again";
    EXPECT_FALSE(minimizer->busy());
    EXPECT_TRUE(minimised()) << "minimised already: it stays so";
    platform.manualScheduler().advance(1);
    EXPECT_FALSE(minimizer->error());
}

// The overlay is still made, but its picture is transparent from the start, and the window is
// minimised as usual. The flag has to be set before the key press that starts the transition.
TEST_F(Transition, WithReducedMotionThePictureDoesNotFly)
{
    reduceMotion = true;
    EXPECT_TRUE(tap.send({Type::keyDown, m(), command}));
    ASSERT_TRUE(transition->overlay());
    EXPECT_EQ(transition->overlay()->pictureOpacity(), 0.0);
    platform.manualScheduler().advance(0.6);
    EXPECT_TRUE(minimised());
}

} // namespace
