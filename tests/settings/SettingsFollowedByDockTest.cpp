#include "app/AppDelegate.h"
#include "app/ShellTestWorld.h"
#include "dock/model/DockStore.h"
#include "dock/window/DockWindowController.h"
#include "dock/window/ScreenDockPanel.h"
#include "onboarding/WelcomeState.h"
#include "platform/UserDefaults.h"
#include "system/windows/DockWindowMinimizer.h"
#include "system/windows/WindowManagementService.h"
#include "system/windows/WindowObserverHub.h"
#include "dock/window/DockPanelWindow.h"
#include "settings/ui/AppearanceSettingsPage.h"
#include "settings/ui/SettingsKit.h"
#include "settings/ui/SettingsWindowController.h"

#include <QAbstractButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace morvick {
namespace {

Rect dockFrame(AppDelegate& delegate)
{
    for (ScreenDockPanel* panel : delegate.dockController()->panels())
        if (panel->window().isVisible())
            return panel->window().frame();
    return {};
}

TEST(SettingsFollowedByDock, TheRunningDockFollowsTheAppearancePageAtOnce)
{
    test::ShellTestWorld world;
    world.platform.defaults().standard().set(QString::fromLatin1(WelcomeState::completedKey), PlistValue(true));
    AppDelegate& delegate = world.launch();
    world.scheduler.runDue();
    delegate.openSettings(SettingsSection::appearance);
    auto* page = delegate.settingsController()->window()->findChild<AppearanceSettingsPage*>();
    ASSERT_TRUE(page);
    const Rect before = dockFrame(delegate);
    ASSERT_GT(before.width, 0);

    page->iconSizeRow()->slider()->setValue(page->iconSizeRow()->slider()->maximum());
    EXPECT_EQ(delegate.store().preferences().iconSize, 96);
    world.scheduler.runDue();
    QTest::qWait(50);
    const Rect bigger = dockFrame(delegate);
    EXPECT_GT(bigger.height, before.height);

    page->positionPicker()->segment(DockPosition::left)->click();
    world.scheduler.runDue();
    QTest::qWait(50);
    const Rect left = dockFrame(delegate);
    EXPECT_GT(left.height, left.width) << "standing on the left edge";
}

} // namespace
} // namespace morvick
