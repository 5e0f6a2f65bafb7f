/*
 * Creates and destroys the set of facilities that a concrete platform fills in. The header only
 * forward-declares the facility types, and a unique_ptr needs the complete type wherever it may
 * delete its object, so the constructor and destructor are defined here, below the includes. A
 * type newly held by Platform needs its full definition visible here too.
 */
#include "platform/Platform.h"

#include "platform/AudioHardware.h"
#include "platform/DDCBus.h"
#include "platform/MediaKeyTap.h"
#include "platform/BluetoothDevices.h"
#include "platform/PowerSources.h"
#include "platform/Backlight.h"
#include "foundation/Clock.h"
#include "foundation/Scheduler.h"
#include "platform/Accessibility.h"
#include "platform/Alerts.h"
#include "platform/Appearance.h"
#include "platform/Bluetooth.h"
#include "platform/LocationAuthorization.h"
#include "platform/CalendarStore.h"
#include "platform/WiFi.h"
#include "platform/ApplicationBundles.h"
#include "platform/AutomationConsent.h"
#include "platform/DistributedNotifications.h"
#include "platform/Files.h"
#include "platform/FocusedWindowWatch.h"
#include "platform/GlobalEventMonitor.h"
#include "platform/Images.h"
#include "platform/KeyEvents.h"
#include "platform/KeyboardFocusBroker.h"
#include "platform/LoginItem.h"
#include "platform/MemoryPressure.h"
#include "platform/NetworkPath.h"
#include "platform/OwnApplication.h"
#include "platform/PanelWindows.h"
#include "platform/Screens.h"
#include "platform/ScriptHost.h"
#include "platform/SessionState.h"
#include "platform/Sounds.h"
#include "platform/StatusItem.h"
#include "platform/SystemEvents.h"
#include "platform/Trash.h"
#include "platform/UserDefaults.h"
#include "platform/MinimizeGestureTap.h"
#include "platform/WindowMinimizeHints.h"
#include "platform/WindowCapture.h"
#include "platform/WindowList.h"
#include "platform/WindowServer.h"
#include "platform/Workspace.h"
#include "platform/sim/SimDesktop.h"

namespace morvick {

// Leaves the facility pointers null and the real-desktop flag false; the derived class fills them
// in. The accessors that return references dereference without a check, so nothing may call them
// before that.
Platform::Platform() = default;

// Members go in reverse order of declaration: every facility before the
// scheduler and clock it uses, and the simulated world last of all.
Platform::~Platform() = default;

} // namespace morvick
