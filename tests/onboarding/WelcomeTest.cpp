#include "dock/model/DockStoreTestWorld.h"
#include "foundation/Scheduler.h"
#include "onboarding/WelcomeState.h"
#include "onboarding/ui/WelcomeWindowController.h"
#include "platform/SimPlatform.h"
#include "platform/UserDefaults.h"
#include "system/session/DesktopActivityGate.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace morvick {
namespace {

TEST(WelcomeState, TheStoredStepIsClampedAndEveryAssignmentWritten)
{
    SimPlatform platform;
    UserDefaults& defaults = platform.defaults().standard();
    for (auto [stored, step] : {std::pair{7, 4}, {-3, 0}, {2, 2}}) {
        defaults.set(WelcomeState::stepKey, PlistValue(qint64(stored)));
        WelcomeState state(defaults);
        EXPECT_EQ(state.step(), step);
        EXPECT_EQ(defaults.integerValue(WelcomeState::stepKey), std::optional<qint64>(stored)); // nothing written
    }
    defaults.remove(WelcomeState::stepKey);
    WelcomeState state(defaults);
    int notices = 0;
    QObject::connect(&state, &WelcomeState::changed, [&] { ++notices; });
    state.setStep(0);
    EXPECT_EQ(defaults.integerValue(WelcomeState::stepKey), std::optional<qint64>(0));
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(welcomeStepFromRawValue(5), std::nullopt);
    EXPECT_EQ(welcomeStepFromRawValue(4), std::optional(WelcomeStep::ready));
}

struct WelcomeWorld : ::testing::Test {
    test::DockStoreTestWorld world;
    SimPlatform& platform = world.platform;
    ManualScheduler& scheduler = platform.manualScheduler();
    DesktopActivityGate gate;
    UserDefaults& defaults = platform.defaults().standard();
    int docksShown = 0;
    int closed = 0;
    std::unique_ptr<WelcomeWindowController> controller;

    WelcomeWindowController& make()
    {
        controller = std::make_unique<WelcomeWindowController>(
            world.makeStore(), defaults, gate, scheduler, [this] { ++docksShown; },
            [this] { ++closed; });
        return *controller;
    }
};

TEST_F(WelcomeWorld, FinishingCompletesResetsTheStepShowsTheDocksAndReportsTheClose)
{
    defaults.set(WelcomeState::stepKey, PlistValue(qint64(3)));
    WelcomeWindowController& welcome = make();
    welcome.show(false);
    EXPECT_TRUE(welcome.isWindowVisible());
    welcome.finish();
    EXPECT_TRUE(welcome.state().isCompleted());
    EXPECT_EQ(defaults.integerValue(WelcomeState::stepKey), std::optional<qint64>(0));
    EXPECT_FALSE(welcome.isWindowVisible());
    EXPECT_EQ(docksShown, 1);
    EXPECT_EQ(closed, 0);
    scheduler.runDue();
    EXPECT_EQ(closed, 1);
}

TEST_F(WelcomeWorld, ClosingKeepsTheStepAndTheDesktopSessionHidesAndBringsBack)
{
    WelcomeWindowController& welcome = make();
    gate.setSuspended(true);
    welcome.show(false);
    EXPECT_FALSE(welcome.isWindowVisible());
    EXPECT_TRUE(welcome.resumeAfterUnlock());
    welcome.setDesktopInactive(true); // a second notice keeps the show pending
    gate.setSuspended(false);
    welcome.setDesktopInactive(false);
    EXPECT_TRUE(welcome.isWindowVisible());

    welcome.state().setStep(3);
    welcome.window()->close();
    scheduler.runDue();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(welcome.state().isCompleted());
    EXPECT_EQ(defaults.integerValue(WelcomeState::stepKey), std::optional<qint64>(3));
    welcome.setDesktopInactive(true); // not visible: nothing pending
    welcome.setDesktopInactive(false);
    EXPECT_FALSE(welcome.isWindowVisible());
}

} // namespace
} // namespace morvick
