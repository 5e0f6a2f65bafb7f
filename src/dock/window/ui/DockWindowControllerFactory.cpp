#include "dock/window/ui/DockWindowControllerFactory.h"

#include "dock/window/DockWindowController.h"
#include "dock/window/ui/DockPanelWidget.h"
#include "foundation/FrameClock.h"
#include "platform/Platform.h"
#include "platform/Screens.h"
#include "system/windows/WindowObserverHub.h"

#include <QCoreApplication>

namespace morvick {

std::unique_ptr<DockWindowController> makeDockWindowController(Platform& platform, DockStore& store,
                                                               const DesktopActivityGate& gate,
                                                               const PointerLocation& pointer,
                                                               NativeAlertQueue& alerts,
                                                               std::function<void()> showSettings)
{
    Screens* screens = &platform.screens();
    // The dock's menus open the settings window too (its applications page
    // once the settings window takes sections).
    const std::function<void()> settings = showSettings;
    return std::make_unique<DockWindowController>(
        DockWindowController::Dependencies{
            store, platform.screens(), platform.workspace(), platform.scheduler(), gate, platform.appearance(),
            platform.distributedNotifications(), platform.windowServer(), platform.accessibility(), pointer,
            alerts,
            DockPanelWidget::factory([screens] { return screens->primaryHeight(); }, [] { return makeTimerFrameClock(); },
                                     DockViewHosting{&store, &platform.scheduler(), &platform.images(),
                                                     &platform.appearance(), settings, settings}),
            int(QCoreApplication::applicationPid())},
        std::move(showSettings));
}

} // namespace morvick
