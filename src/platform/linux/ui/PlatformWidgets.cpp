/*
 * Builds the simulated status item and the Linux status item, alerts and sounds, handing each back
 * through its abstract interface in a unique_ptr that the caller owns.
 */
#include "platform/PlatformWidgets.h"

#include "platform/linux/ui/LinuxAlerts.h"
#include "platform/linux/ui/LinuxSounds.h"
#include "platform/linux/ui/LinuxStatusItem.h"
#include "platform/sim/ui/SimStatusItem.h"

namespace morvick {

std::unique_ptr<StatusItem> makeSimStatusItem() { return std::make_unique<SimStatusItem>(); }
// Without an x11 the item polls for a tray itself.
std::unique_ptr<StatusItem> makeLinuxStatusItem(X11Desktop* x11) { return std::make_unique<LinuxStatusItem>(x11); }
std::unique_ptr<Alerts> makeLinuxAlerts() { return std::make_unique<LinuxAlerts>(); }
std::unique_ptr<Sounds> makeLinuxSounds() { return std::make_unique<LinuxSounds>(); }

} // namespace morvick
