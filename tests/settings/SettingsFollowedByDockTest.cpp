/*
 * Launches the whole shell in a simulated world and checks the link between the settings window
 * and the rest of it. One test moves controls on the appearance page and measures the dock's frame
 * afterwards; the other posts section requests and looks at which page the window holds. Both
 * store the welcome as completed before launch() and run the due work before they start.
 */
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
#include "settings/SettingsNavigation.h"
#include "settings/SettingsRequests.h"
#include "settings/ui/ApplicationsSettingsPage.h"
#include "settings/ui/ClipboardSettingsPage.h"
#include "settings/ui/SettingsWindowController.h"

#include <QAbstractButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace morvick {
namespace {

// Takes the first visible panel. With none it returns an empty Rect, which the caller's check for
// a width above 0 turns into a clear failure.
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
    // The preference is written at once, but the dock's frame is read only after the scheduler's
    // due work and 50 ms of real event processing.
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

TEST(SettingsFollowedByDock, ThePostedSectionOpensThatPage)
{
    test::ShellTestWorld world;
    world.platform.defaults().standard().set(QString::fromLatin1(WelcomeState::completedKey), PlistValue(true));
    AppDelegate& delegate = world.launch();
    world.scheduler.runDue();
    EXPECT_FALSE(delegate.settingsController());

    // Delivered on the next turn of the event loop.
    auto post = [](const QVariant& object) {
        // Sending the posted events straight away makes delivery happen before the lambda returns,
        // so each check can follow its post directly.
        SettingsRequests::shared().post(object);
        QCoreApplication::sendPostedEvents();
    };
    // As the dock asks after it made a new app folder.
    post(QStringLiteral("applications"));
    ASSERT_TRUE(delegate.settingsController());
    QWidget* window = delegate.settingsController()->window();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->findChild<ApplicationsSettingsPage*>()->isVisible());

    post(QStringLiteral("clipboard"));
    // Deferred deletions wait for an event loop to run; asking for that event type by name carries
    // them out here. Without it the replaced page could still be found below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(window->findChild<ClipboardSettingsPage*>());
    EXPECT_TRUE(window->findChild<ClipboardSettingsPage*>()->isVisible());
    EXPECT_FALSE(window->findChild<ApplicationsSettingsPage*>()) << "only the page shown exists";
    // Anything else opens the page shown last.
    post(42);
    // The number 42 names no section, so the clipboard page from the last request has to stay.
    EXPECT_TRUE(window->findChild<ClipboardSettingsPage*>()->isVisible());
}

} // namespace
} // namespace morvick
