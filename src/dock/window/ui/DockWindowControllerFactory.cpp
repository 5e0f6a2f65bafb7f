/*
 * Builds the dock's window controller from the platform's facilities and wires up what closes its
 * cards. The alert queue, the global event monitor and the workspace feed one event object, which
 * is passed on through the window factory. One callback needs the controller but is made before it
 * exists, so it reaches it through a shared slot. The order matters: gather the dependencies,
 * construct the controller, then give it the event object and fill the slot.
 */
#include "dock/window/ui/DockWindowControllerFactory.h"

#include "dock/window/DockSpaceReservation.h"
#include "dock/window/DockWindowController.h"
#include "dock/window/FrontApplication.h"
#include "dock/window/ui/DockPanelWidget.h"
#include "settings/SettingsRequests.h"
#include "foundation/FrameClock.h"
#include "platform/FocusedWindowWatch.h"
#include "platform/GlobalEventMonitor.h"
#include "platform/Platform.h"
#include "platform/Screens.h"
#include "platform/Workspace.h"
#include "system/shell/NativeAlertQueue.h"
#include "system/windows/FocusedWindowObserverHub.h"
#include "widgets/framework/DockCardEvents.h"

#include <QCoreApplication>
#include <QPointer>
#include <memory>

namespace morvick {

std::unique_ptr<DockWindowController> makeDockWindowController(Platform& platform, DockStore& store,
    const DesktopActivityGate& gate, const PointerLocation& pointer, NativeAlertQueue& alerts,
    std::function<void()> showSettings, std::function<void()> relieveMemory, std::function<void()> quit,
    DockWindowServices windowServices)
{
    // What closes open cards from outside the dock; the controller owns it.
    auto* cardEvents = new DockCardEvents;
    cardEvents->relieveMemory = std::move(relieveMemory);
    QObject::connect(&alerts, &NativeAlertQueue::willPresentNativeAlert, cardEvents,
        &DockCardEvents::willPresentNativeAlert);
    cardEvents->follow(platform.globalEvents());
    const int ownPid = int(QCoreApplication::applicationPid());
    // Activation of this process is left out, so bringing the dock's own program to the front does
    // not count as another application.
    QObject::connect(&platform.workspace(), &Workspace::didActivate, cardEvents,
        [cardEvents, ownPid](const RunningApplicationInfo& application) {
            if (application.pid != ownPid)
                emit cardEvents->otherApplicationActivated();
        });
    Screens* screens = &platform.screens();
    // Cards stand within the screen's visible frame as the dock's own space
    // reservation sees it; the controller that keeps it comes last.
    auto controllerSlot = std::make_shared<QPointer<DockWindowController>>();
    // The lambda goes into the window factory before there is a controller, hence the shared slot
    // instead of a plain pointer. The QPointer inside is null until the end of this function and
    // again once the controller is gone; in both cases the platform's own visible frame is used.
    auto cardScreen = [screens, controllerSlot](const Rect& anchor) -> std::optional<Rect> {
        // The middle decides for an anchor that spans two screens: with screens meeting at x =
        // 1920, one from 1900 to 1960 has its centre at 1930 and belongs to the right-hand screen.
        const QPointF centre(anchor.midX(), anchor.midY());
        for (const ScreenInfo& screen : screens->screens()) {
            if (!screen.frame.contains(centre))
                continue;
            if (const DockWindowController* controller = *controllerSlot)
                return controller->spaceReservation().visibleFrame(screen);
            return Rect::fromQRectF(screen.visibleFrame);
        }
        return std::nullopt;
    };
    // The dock's menus open the settings window too.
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
                    settings, [] { SettingsRequests::shared().post(QStringLiteral("applications")); }, cardEvents,
                    cardScreen, &platform.workspace(), &platform.globalEvents(),
                    &platform.alerts(), [&alerts] { alerts.announce(); }, quit, ownPid, {}, windowServices.minimizer, windowServices.previews } }),
        .ownPid = ownPid,
    };
    dependencies.panelWindows = &platform.panelWindows();
    // Where the desktop itself says which window is in front, the overlap
    // monitor follows that window: no application needs to be asked.
    if (platform.focusedWindowWatch().isAvailable()) {
        // Only this branch fills the three overlap members; otherwise they keep the values
        // Dependencies gives them.
        dependencies.overlapHub =
            std::make_unique<FocusedWindowObserverHub>(platform.focusedWindowWatch(), platform.accessibility(), ownPid);
        dependencies.overlapFront = std::make_unique<FocusedWindowFrontApplication>(platform.focusedWindowWatch(), ownPid);
        dependencies.overlapTrusted = [] { return true; };
    }
    // showSettings can be moved from here because `settings` took its copy for the menus earlier.
    auto controller
        = std::make_unique<DockWindowController>(std::move(dependencies), std::move(showSettings));
    // From here the controller deletes the event object. QObject deletes children in its own
    // destructor, after the members of the derived class, so raw pointers those members hold stay
    // valid to their end.
    cardEvents->setParent(controller.get());
    *controllerSlot = controller.get();
    return controller;
}

} // namespace morvick
