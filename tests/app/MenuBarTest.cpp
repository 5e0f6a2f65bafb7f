#include "ShellTestWorld.h"

#include "app/MorvickMenuBarController.h"
#include "app/ui/MorvickMenuView.h"
#include "dock/model/DockStore.h"
#include "onboarding/WelcomeState.h"
#include "platform/UserDefaults.h"
#include "platform/sim/SimAppearance.h"
#include "system/windows/WindowObserverHub.h"

#include <QSlider>
#include <QToolButton>
#include <gtest/gtest.h>

namespace morvick {
namespace {

using test::ShellTestWorld;

struct MenuWorld : ::testing::Test {
    ShellTestWorld world;
    AppDelegate* delegate = nullptr;

    void SetUp() override
    {
        world.platform.defaults().standard().set(WelcomeState::completedKey, PlistValue(true));
        delegate = &world.launch();
        world.scheduler.runDue();
    }
    MorvickMenuBarController& menu() { return *delegate->menuBarController(); }
    MorvickMenuView& view() { return *qobject_cast<MorvickMenuView*>(menu().content()); }
    DockStore& store() { return delegate->store(); }
    void change(const std::function<void(DockPreferences&)>& edit)
    {
        DockPreferences preferences = store().preferences();
        edit(preferences);
        store().setPreferences(preferences);
        world.scheduler.runDue();
    }
    quint32 addSecondScreen()
    {
        return world.desktop.addScreen(ScreenInfo{0, QStringLiteral("B"), QStringLiteral("Side"),
                                                  QRectF(1440, 0, 1920, 1080), {}, 1});
    }
};

TEST_F(MenuWorld, TheItemFollowsItsPreferenceAndClosesAnOpenPopover)
{
    SimStatusItem& item = world.statusItem();
    EXPECT_TRUE(item.isVisible());
    EXPECT_TRUE(item.isTemplateImage());
    EXPECT_EQ(item.toolTip(), QStringLiteral("Morvick"));
    item.click();
    ASSERT_TRUE(item.isPopoverShown());
    change([](DockPreferences& p) { p.showMenuBarIcon = false; });
    EXPECT_FALSE(item.isVisible());
    EXPECT_FALSE(item.isPopoverShown());
    change([](DockPreferences& p) { p.showMenuBarIcon = true; });
    EXPECT_TRUE(item.isVisible());
}

TEST_F(MenuWorld, ClicksToggleThePopoverButNothingOpensWhileLocked)
{
    SimStatusItem& item = world.statusItem();
    item.click();
    EXPECT_TRUE(item.isPopoverShown());
    EXPECT_TRUE(item.lastShowAnimated());
    item.click();
    EXPECT_FALSE(item.isPopoverShown());
    EXPECT_FALSE(item.lastCloseAnimated());

    AppearanceSettings appearance = world.desktop.appearance();
    appearance.reduceMotion = true;
    world.desktop.setAppearance(appearance);
    item.click();
    EXPECT_FALSE(item.lastShowAnimated());
    item.clickElsewhere();
    EXPECT_FALSE(item.isPopoverShown());

    world.desktop.lock();
    item.click();
    EXPECT_FALSE(item.isPopoverShown());
}

TEST_F(MenuWorld, CommandsCloseThePopoverFirstAndDoNothingWhileInactive)
{
    SimStatusItem& item = world.statusItem();
    item.click();
    world.gate.setSuspended(true); // the gate only: the popover stays open
    view().settingsRow()->click();
    EXPECT_TRUE(item.isPopoverShown());
    EXPECT_FALSE(delegate->settingsController());
    view().closeButton()->click(); // closing still works
    EXPECT_FALSE(item.isPopoverShown());
    world.gate.setSuspended(false);

    item.click();
    view().settingsRow()->click();
    EXPECT_FALSE(item.isPopoverShown());
    EXPECT_TRUE(delegate->settingsController());

    item.click();
    view().updatesRow()->click();
    EXPECT_FALSE(item.isPopoverShown());
    EXPECT_TRUE(delegate->updates().wantsPresentation()); // this build's configuration error

    item.click();
    view().quitButton()->click();
    EXPECT_FALSE(item.isPopoverShown());
    EXPECT_TRUE(delegate->terminating());
}

TEST_F(MenuWorld, StyleAndBehaviorTilesWriteThePreferences)
{
    view().styleTile(2)->click();
    EXPECT_EQ(store().preferences().dockSurfaceStyle, DockSurfaceStyle::tonal);
    EXPECT_TRUE(view().styleTile(2)->selected());

    ASSERT_TRUE(store().preferences().magnification);
    EXPECT_TRUE(view().magnificationRow()->isVisibleTo(&view()));
    view().magnificationTile()->click();
    EXPECT_FALSE(store().preferences().magnification);
    EXPECT_FALSE(view().magnificationRow()->isVisibleTo(&view()));
    view().magnificationTile()->click();
    view().magnificationSlider()->setValue(220);
    EXPECT_DOUBLE_EQ(store().preferences().magnificationScale, 2.2);

    EXPECT_EQ(view().noticesTile()->accessibleDescription(), QStringLiteral("On"));
    view().noticesTile()->click();
    EXPECT_FALSE(store().preferences().showStatusHUD);
    EXPECT_EQ(view().noticesTile()->accessibleDescription(), QStringLiteral("Off"));
}

TEST_F(MenuWorld, PositionActsOnAllDisplaysOrOnTheChosenOne)
{
    EXPECT_FALSE(view().displayMenuButton()->isVisibleTo(&view())); // one screen: no menu
    const quint32 side = addSecondScreen();
    world.scheduler.runDue();
    EXPECT_TRUE(view().displayMenuButton()->isVisibleTo(&view()));
    const QString sideKey = world.platform.screens().screen(side)->displayKey();

    change([&](DockPreferences& p) { p.displayPositions.insert(sideKey, DockPosition::left); });
    view().positionTile(DockPosition::right)->click();
    EXPECT_EQ(store().preferences().position, DockPosition::right);
    EXPECT_TRUE(store().preferences().displayPositions.isEmpty());

    view().chooseDisplay(sideKey);
    EXPECT_EQ(view().displayMenuButton()->text(), QStringLiteral("Side"));
    EXPECT_TRUE(view().positionTile(DockPosition::right)->selected()); // no entry of its own yet
    view().positionTile(DockPosition::top)->click();
    EXPECT_EQ(store().preferences().position, DockPosition::right);
    EXPECT_EQ(store().preferences().displayPositions.value(sideKey), DockPosition::top);
    EXPECT_TRUE(view().positionTile(DockPosition::top)->selected());
}

TEST_F(MenuWorld, AChosenDisplayThatIsGoneActsOnTheDisplaysThatExistAndSaysSo)
{
    const quint32 side = addSecondScreen();
    world.scheduler.runDue();
    const QString sideKey = world.platform.screens().screen(side)->displayKey();
    view().chooseDisplay(sideKey);
    EXPECT_TRUE(view().scopeNote().isEmpty());

    world.desktop.removeScreen(side);
    world.scheduler.runDue();
    EXPECT_FALSE(view().scopedDisplay());
    EXPECT_FALSE(view().scopeNote().isEmpty());
    view().positionTile(DockPosition::left)->click();
    EXPECT_EQ(store().preferences().position, DockPosition::left);
    EXPECT_FALSE(store().preferences().displayPositions.contains(sideKey));

    world.desktop.addScreen(ScreenInfo{side, QStringLiteral("B"), QStringLiteral("Side"),
                                       QRectF(1440, 0, 1920, 1080), {}, 1});
    world.scheduler.runDue();
    EXPECT_EQ(view().scopedDisplay(), std::optional<QString>(sideKey)); // the choice comes back with it
    EXPECT_TRUE(view().scopeNote().isEmpty());
}

TEST_F(MenuWorld, TearDownRemovesTheItemAndStopsFollowingTheStore)
{
    world.statusItem().click();
    menu().tearDown();
    EXPECT_TRUE(world.statusItem().isRemoved());
    EXPECT_FALSE(world.statusItem().isPopoverShown());
    change([](DockPreferences& p) { p.showMenuBarIcon = false; });
    EXPECT_FALSE(menu().active());
}

} // namespace
} // namespace morvick
