#include "dock/window/ui/DockWindowControllerFactory.h"

#include "dock/window/DockWindowController.h"
#include "dock/window/FrontApplication.h"
#include "dock/window/ui/DockPanelWidget.h"
#include "foundation/FrameClock.h"
#include "platform/FocusedWindowWatch.h"
#include "platform/Platform.h"
#include "platform/Screens.h"
#include "system/windows/FocusedWindowObserverHub.h"

#include <QCoreApplication>

namespace morvick {

std::unique_ptr<DockWindowController> makeDockWindowController(Platform& platform, DockStore& store,
    const DesktopActivityGate& gate, const PointerLocation& pointer, NativeAlertQueue& alerts,
    std::function<void()> showSettings, DockWindowServices windowServices)
{
    Screens* screens = &platform.screens();
    const int ownPid = int(QCoreApplication::applicationPid());
    // The dock's menus open the settings window too (its applications page
    // once the settings window takes sections).
    const std::function<void()> settings = showSettings;
    DockWindowController::Dependencies dependencies {
        .store = store,
        .screens = platform.screens(),
        .workspace = platform.workspace(),
        .scheduler = platform.scheduler(),
        .gate = gate,
        .appearance = platform.appearance(),
        .distributed = platform.distributedNotifications(),
        .windowServer = platform.windowServer(),
        .accessibility = platform.accessibility(),
        .pointer = pointer,
        .alerts = alerts,
        .focusedWindows = platform.focusedWindowWatch(),
        .globalEvents = platform.globalEvents(),
        .makeWindow = DockPanelWidget::factory(
            DockPanelWidget::Dependencies { [screens] { return screens->coordinates(); },
                [] { return makeTimerFrameClock(); }, platform.panelWindows(), platform.keyboardFocus(),
                DockViewHosting { &store, &platform.scheduler(), &platform.images(), &platform.appearance(),
                    settings, settings, windowServices.minimizer, windowServices.previews } }),
        .ownPid = ownPid,
    };
    // Where the desktop itself says which window is in front, the overlap
    // monitor follows that window: no application needs to be asked.
    if (platform.focusedWindowWatch().isAvailable()) {
        dependencies.overlapHub =
            std::make_unique<FocusedWindowObserverHub>(platform.focusedWindowWatch(), platform.accessibility(), ownPid);
        dependencies.overlapFront = std::make_unique<FocusedWindowFrontApplication>(platform.focusedWindowWatch(), ownPid);
        dependencies.overlapTrusted = [] { return true; };
    }
    return std::make_unique<DockWindowController>(std::move(dependencies), std::move(showSettings));
}

} // namespace morvick
