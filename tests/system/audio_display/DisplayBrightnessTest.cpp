/*
 * Tests DisplayBrightness against a simulated panel, a simulated DDC bus and a list of screens the
 * test can edit. A key step or a set level goes to the backlight or to a display's channel, stays
 * pending until the hardware answers, and then reaches onChange and, for external displays, the
 * saved defaults. Answers from the bus arrive through the event loop, so tests poll with settle()
 * or waitUntil(). The delay before saving runs on a ManualScheduler and passes when a test
 * advances it.
 */
#include "foundation/Scheduler.h"
#include "platform/Backlight.h"
#include "platform/Screens.h"
#include "platform/UserDefaults.h"
#include "platform/sim/SimDDCMonitor.h"
#include "support/TestSupport.h"
#include "system/audio_display/DisplayBrightness.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <atomic>

namespace morvick {
namespace {

// A list of screens that tests change in place. Editing it notifies nobody, so a test emits
// changed() itself afterwards.
class FixedScreens final : public Screens {
public:
    QList<ScreenInfo> list;
    QList<ScreenInfo> screens() const override { return list; }
    std::optional<ScreenInfo> mainScreen() const override
    {
        return list.isEmpty() ? std::nullopt : std::optional(list.front());
    }
};

// One built-in panel and one external display wired to a DisplayBrightness. The order of members
// matters: the service holds pointers to those above it, so they must be built before it and
// destroyed after it.
struct Displays {
    SimBacklight backlight;
    SimDDCBus bus;
    std::shared_ptr<SimDDCMonitor> monitor = std::make_shared<SimDDCMonitor>();
    FixedScreens screens;
    ManualScheduler scheduler;
    MemoryUserDefaultsStore store{scheduler};
    Point pointer{100, 100};
    // The pointer is read through a callback at each use, so assigning to the pointer member is
    // enough to move it to another screen.
    DisplayBrightness brightness{DisplayBrightness::Dependencies{&backlight, &bus, &screens, &store.standard(), &scheduler,
                                                                 [this] { return pointer; }}};
    QList<DockHUDEvent> events;
    Displays()
    {
        // The screens lie side by side: x = 100 falls on the panel and x = 2000 on the external
        // one, which starts at 1440.
        screens.list = {ScreenInfo{1, {}, QStringLiteral("eDP-1"), QRectF(0, 0, 1440, 900), QRectF(0, 0, 1440, 900)},
                        ScreenInfo{2, {}, QStringLiteral("DP-2"), QRectF(1440, 0, 1920, 1080), QRectF(1440, 0, 1920, 1080)}};
        // The display has no vendor, product or serial number and its name does not resemble DP-2,
        // so it is paired with screen 2 for being the sole candidate.
        bus.displays << SimDDCBus::Display{QStringLiteral("DELL U2720Q"), 0, 0, 0, monitor};
        // 40 of 100 is the level 0.4 that tests wait for as the sign that the first read has
        // arrived.
        monitor->setValue(0x10, 40, 100);
        brightness.onChange = [this](const DockHUDEvent& event) { events << event; };
    }
    // Handling one event may queue another, so a few rounds are run. Work on another thread may
    // take longer, which is why callers repeat this inside waitUntil().
    void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
};

TEST(DisplayBrightness, KeysStepThePanelUnderThePointerElseTheBuiltInOne)
{
    Displays d;
    d.backlight.level = 0.53;
    EXPECT_TRUE(d.brightness.step(true, false));
    // A plain step moves between sixteenths: 0.53 is nearest to position 8, so up gives 9/16. A
    // fine step moves between sixty-fourths: 9/16 is 36/64, so up gives 37/64.
    EXPECT_DOUBLE_EQ(d.backlight.level, 9.0 / 16);
    EXPECT_TRUE(d.brightness.step(true, true));
    EXPECT_DOUBLE_EQ(d.backlight.level, 37.0 / 64);
    ASSERT_EQ(d.events.size(), 2);
    EXPECT_EQ(d.events.back(), DockHUDEvent::brightness(37.0 / 64, 1));

    // On the external screen without DDC control, the built-in panel is stepped.
    d.pointer = Point{2000, 500};
    EXPECT_TRUE(d.brightness.step(false, false));
    // 37/64 is 9.25 sixteenths, nearest to position 9, so one step down gives 8/16.
    EXPECT_DOUBLE_EQ(d.backlight.level, 8.0 / 16);

    // A panel that refuses sends no event; no panel at all: nothing to step.
    d.backlight.refuses = true;
    // The result says whether there was something to step, not whether the level changed: a
    // refusing panel still gives true. The count stays at the three events from before.
    EXPECT_TRUE(d.brightness.step(true, false));
    EXPECT_EQ(d.events.size(), 3);
    d.backlight.available = false;
    EXPECT_FALSE(d.brightness.step(true, false));
}

// A panel whose answers come later, as logind's do.
class LateBacklight final : public Backlight {
public:
    double level = 0.5;
    // Requests are kept with their callbacks, so the test decides when, and in what order, the
    // panel answers.
    QList<std::pair<double, Answer>> asked;
    bool isAvailable() const override { return true; }
    std::optional<double> brightness() const override { return level; }
    using Backlight::setBrightness;
    // Returning true means that the request was accepted for an answer later; level itself does
    // not move.
    bool setBrightness(double value, Answer answered) override
    {
        asked.append({value, std::move(answered)});
        return true;
    }
};

TEST(DisplayBrightness, ThePanelsLevelShowsOnlyOnceThePanelTookIt)
{
    Displays d;
    LateBacklight panel;
    // Without a bus, defaults, scheduler or pointer the service can still drive the panel, because
    // setBrightness() is given the screen's id.
    DisplayBrightness brightness{DisplayBrightness::Dependencies{&panel, nullptr, &d.screens, nullptr, nullptr, {}}};
    QList<DockHUDEvent> events;
    brightness.onChange = [&](const DockHUDEvent& event) { events << event; };

    brightness.setBrightness(1, 0.75);
    brightness.setBrightness(1, 0.25);
    // Both requests reach the panel at once; the second neither waits for the first nor replaces
    // it.
    ASSERT_EQ(panel.asked.size(), 2);
    EXPECT_TRUE(events.isEmpty());
    panel.asked[0].second(false); // refused: nothing shows
    EXPECT_TRUE(events.isEmpty());
    panel.asked[1].second(true);
    EXPECT_EQ(events, QList<DockHUDEvent>{DockHUDEvent::brightness(0.25, 1)});

    // An answer after the brightness service went away reaches nobody.
    auto gone = std::make_unique<DisplayBrightness>(DisplayBrightness::Dependencies{&panel, nullptr, &d.screens, nullptr, nullptr, {}});
    gone->onChange = [&](const DockHUDEvent& event) { events << event; };
    gone->setBrightness(1, 0.5);
    // The panel still holds the callback when the service is destroyed. Calling it must not touch
    // the dead object, and a stray event would raise the count to 2, since this service reports to
    // the same list.
    gone.reset();
    panel.asked.back().second(true);
    EXPECT_EQ(events.size(), 1);
}

TEST(DisplayBrightness, ExternalDisplaysOverDDCAreSavedOnceAfterTheLastChange)
{
    Displays d;
    // Turning on external control starts a lookup and a read that finish later, so the level is
    // polled for instead of checked directly.
    d.brightness.setControlsExternal(true);
    ASSERT_TRUE(test::waitUntil([&] { d.settle(); return d.brightness.brightness(2) == 0.4; }));
    d.pointer = Point{2000, 500};
    EXPECT_TRUE(d.brightness.step(true, false)); // 0.4 is position 6: 7/16
    // Shown once the display took it.
    ASSERT_TRUE(test::waitUntil([&] { return !d.events.isEmpty(); }));
    EXPECT_EQ(d.events, QList<DockHUDEvent>{DockHUDEvent::brightness(7.0 / 16, 2)});
    // 7/16 of 100 is 43.75, which is rounded to 44 for the display.
    EXPECT_EQ(d.monitor->value(0x10), 44);
    d.scheduler.advance(0.4);
    d.brightness.setBrightness(2, 0.8);
    ASSERT_TRUE(test::waitUntil([&] { return d.events.size() == 2; }));
    d.scheduler.advance(0.9);
    // The save is due one second after the last change, and each change restarts that second. By
    // now 1.3 s have passed since the key step but 0.9 s since 0.8 was set, so nothing is stored;
    // another 0.2 s brings it to 1.1 s and stores 0.8 alone.
    EXPECT_FALSE(d.store.standard().contains(DisplayBrightness::defaultsKey(d.screens.list[1])));
    d.scheduler.advance(0.2);
    EXPECT_EQ(d.store.standard().numberValue(DisplayBrightness::defaultsKey(d.screens.list[1])), 0.8);
    EXPECT_EQ(d.events.back(), DockHUDEvent::brightness(0.8, 2));
}

// A strip reserved at a screen edge changes the work area, not the displays:
// the channels stay; another display is looked up.
TEST(DisplayBrightness, OnlyOtherDisplaysAreLookedUpAgain)
{
    Displays d;
    d.brightness.setControlsExternal(true);
    ASSERT_TRUE(test::waitUntil([&] { d.settle(); return d.brightness.hasChannel(2); }));
    const int lookups = d.bus.lookups;
    // The work area loses 70 pixels at the bottom while the screen's frame stays the same, so
    // changed() must not lead to a new lookup.
    d.screens.list[1].visibleFrame.adjust(0, 0, 0, -70);
    emit d.screens.changed();
    d.settle();
    EXPECT_EQ(d.bus.lookups, lookups);
    EXPECT_TRUE(d.brightness.hasChannel(2));

    d.screens.list << ScreenInfo{3, {}, QStringLiteral("HDMI-1"), QRectF(3360, 0, 1920, 1080), QRectF(3360, 0, 1920, 1080)};
    emit d.screens.changed();
    // A new screen does cause a lookup, and screen 2 must have a channel once it is over.
    ASSERT_TRUE(test::waitUntil([&] { d.settle(); return d.bus.lookups > lookups && d.brightness.hasChannel(2); }));
}

// Keys pressed quicker than the display answers step on from the level on
// its way, not from the one shown.
TEST(DisplayBrightness, KeyRepeatsStepOnFromTheLevelOnItsWay)
{
    Displays d;
    d.brightness.setControlsExternal(true);
    ASSERT_TRUE(test::waitUntil([&] { d.settle(); return d.brightness.brightness(2) == 0.4; }));
    d.pointer = Point{2000, 500};
    EXPECT_TRUE(d.brightness.step(true, false));
    EXPECT_TRUE(d.brightness.step(true, false));
    // No events are handled between the two steps, so the first level, 7/16, is still on its way
    // when the second starts. Stepping from it gives 8/16; stepping from the shown 0.4 would give
    // 7/16 again.
    EXPECT_EQ(d.brightness.pendingLevel(2), 8.0 / 16);
    EXPECT_EQ(d.brightness.brightness(2), 0.4) << "nothing taken yet";
    // The pending level is cleared once the display has answered, and the level then moves from
    // 0.4 straight to 0.5 without showing 7/16.
    ASSERT_TRUE(test::waitUntil([&] { return !d.brightness.pendingLevel(2); }));
    EXPECT_EQ(d.brightness.brightness(2), 0.5);
    EXPECT_EQ(d.monitor->value(0x10), 50);
    EXPECT_EQ(d.events.back(), DockHUDEvent::brightness(0.5, 2));
}

TEST(DisplayBrightness, ALevelTheDisplayRefusesIsNeitherKeptNorSaved)
{
    Displays d;
    d.brightness.setControlsExternal(true);
    ASSERT_TRUE(test::waitUntil([&] { d.settle(); return d.brightness.brightness(2) == 0.4; }));
    // The display refuses the write (whenever its worker sends it) and still
    // answers reads.
    d.monitor->setBehaviour(SimDDCMonitor::Behaviour::rejectWrites);
    d.brightness.setBrightness(2, 0.9);
    // A refusal clears the pending level just as an acceptance does, so the checks that follow are
    // what tells the two apart.
    ASSERT_TRUE(test::waitUntil([&] { return !d.brightness.pendingLevel(2); }));
    EXPECT_EQ(d.brightness.brightness(2), 0.4);
    EXPECT_TRUE(d.events.isEmpty()) << "nothing to show";
    // Two seconds is well past the one-second save delay, so a save wrongly scheduled for 0.9
    // would have happened by now.
    d.scheduler.advance(2);
    EXPECT_FALSE(d.store.standard().contains(DisplayBrightness::defaultsKey(d.screens.list[1])));
}

// What a test hears of the display refusing: each warning about it.
std::atomic<int> refusalWarnings{0};
// Kept at file scope because a Qt message handler is a plain function and cannot capture anything
// from the test.
QtMessageHandler earlierHandler = nullptr;
// Counts messages that contain "refused" and passes each message on to the handler installed
// before. It can be called from a worker thread, hence the atomic counter.
void countRefusals(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1StringView("refused")))
        ++refusalWarnings;
    if (earlierHandler)
        earlierHandler(type, context, message);
}

// With the writes on the channel's own thread: a level the display refuses,
// or never answers, reaches neither the HUD nor the saved level; the level in
// force stands and the keys step on from it. The refusal is logged once
// however often it comes. Levels the display takes again show again.
TEST(DisplayBrightness, ARefusedLevelNeverShowsAndTheLevelInForceStands)
{
    for (const auto behaviour : {SimDDCMonitor::Behaviour::rejectWrites, SimDDCMonitor::Behaviour::silent}) {
        SCOPED_TRACE(behaviour == SimDDCMonitor::Behaviour::rejectWrites ? "refused" : "no answer");
        // Declared before the displays, so it is still in place while they are being destroyed.
        test::ThreadedWorkers threaded;
        Displays d;
        d.pointer = Point{2000, 500};
        d.brightness.setControlsExternal(true);
        ASSERT_TRUE(test::waitUntil([&] { d.settle(); return d.brightness.brightness(2) == 0.4; }));
        // An accepted and saved 0.6 comes first, to give the refusals below a level to fall back
        // to on the screen and in the defaults.
        d.brightness.setBrightness(2, 0.6);
        ASSERT_TRUE(test::waitUntil([&] { return !d.brightness.pendingLevel(2); }));
        d.scheduler.advance(2); // saved
        ASSERT_EQ(d.events, QList<DockHUDEvent>{DockHUDEvent::brightness(0.6, 2)});

        refusalWarnings = 0;
        earlierHandler = qInstallMessageHandler(countRefusals);
        d.monitor->setBehaviour(behaviour);
        // Three levels are asked for in a row: 0.9, then 15/16 and 16/16, as 0.9 is nearest to
        // position 14. None is taken, yet the log must hold a single warning, and that also goes
        // for a display that does not answer.
        d.brightness.setBrightness(2, 0.9);
        EXPECT_TRUE(d.brightness.step(true, false));
        EXPECT_TRUE(d.brightness.step(true, false));
        ASSERT_TRUE(test::waitUntil([&] { return !d.brightness.pendingLevel(2); }));
        qInstallMessageHandler(earlierHandler);
        EXPECT_EQ(refusalWarnings, 1) << "reported, once";
        // The one event is the earlier 0.6.
        EXPECT_EQ(d.events.size(), 1) << "the HUD heard of no refused level";
        EXPECT_EQ(d.brightness.brightness(2), 0.6);
        d.scheduler.advance(2);
        EXPECT_EQ(d.store.standard().numberValue(DisplayBrightness::defaultsKey(d.screens.list[1])), 0.6);

        // Taken again: 0.6 is position 10, so up gives 11/16.
        d.monitor->setBehaviour(SimDDCMonitor::Behaviour::answer);
        EXPECT_TRUE(d.brightness.step(true, false));
        ASSERT_TRUE(test::waitUntil([&] { return d.events.size() == 2; }));
        EXPECT_EQ(d.events.back(), DockHUDEvent::brightness(11.0 / 16, 2));
        // 11/16 of 100 is 68.75, rounded to 69.
        EXPECT_EQ(d.monitor->value(0x10), 69);
    }
}

TEST(DisplayBrightness, LevelsAreSavedByTheDisplaysNumbers)
{
    // Without numbers the key falls back to the screen's name. With them it is built from vendor,
    // product and serial, so it no longer depends on which connector the display is plugged into.
    ScreenInfo named{2, {}, QStringLiteral("DP-2")};
    EXPECT_EQ(DisplayBrightness::defaultsKey(named), QStringLiteral("DisplayBrightness.DP-2"));
    ScreenInfo numbered = named;
    numbered.vendor = 4268;
    numbered.product = 41156;
    numbered.serial = 123456;
    EXPECT_EQ(DisplayBrightness::defaultsKey(numbered), QStringLiteral("DisplayBrightness.4268-41156-123456"));
    EXPECT_EQ(DisplayBrightness::legacyDefaultsKey(numbered), QStringLiteral("DisplayBrightness.DP-2"));
    // The flag alone makes a screen built in here; the name "Panel" is not a connector name that
    // would suggest it.
    numbered.builtIn = true;
    numbered.name = QStringLiteral("Panel");
    EXPECT_TRUE(DisplayBrightness::isBuiltIn(numbered));
}

TEST(DisplayBrightness, ALevelSavedUnderTheScreenNameIsStillRead)
{
    Displays d;
    // With these numbers the current key differs from the one made of the screen's name, so the
    // value stored below can be found just through the legacy key.
    d.screens.list[1].vendor = 4268;
    d.screens.list[1].product = 41156;
    d.store.standard().set(DisplayBrightness::legacyDefaultsKey(d.screens.list[1]), 0.7);
    // The display does not answer reads, so the saved level stands.
    d.monitor->setBehaviour(SimDDCMonitor::Behaviour::silent);
    d.brightness.setControlsExternal(true);
    // The channel is awaited here instead of a level, since no read will succeed. The monitor
    // holds 40, so a level of 0.7 can come from nowhere but the saved value.
    ASSERT_TRUE(test::waitUntil([&] { d.settle(); return d.brightness.hasChannel(2); }));
    EXPECT_EQ(d.brightness.brightness(2), 0.7);
    // A change is saved under the new key.
    d.monitor->setBehaviour(SimDDCMonitor::Behaviour::answer);
    d.brightness.setBrightness(2, 0.5);
    ASSERT_TRUE(test::waitUntil([&] { return !d.brightness.pendingLevel(2); })); // taken
    d.scheduler.advance(1.1);
    EXPECT_EQ(d.store.standard().numberValue(DisplayBrightness::defaultsKey(d.screens.list[1])), 0.5);
}

} // namespace
} // namespace morvick
