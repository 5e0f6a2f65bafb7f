#pragma once

#include <memory>

namespace morvick {

class Alerts;
class Sounds;
class StatusItem;
class X11Desktop;

// Facilities whose implementations own widgets. Declared here, built in the
// ui/ folders, so the bundles can make them without including widget headers.
std::unique_ptr<StatusItem> makeSimStatusItem();
// `x11`: the X server the tray is on, when Qt runs on one.
std::unique_ptr<StatusItem> makeLinuxStatusItem(X11Desktop* x11);
std::unique_ptr<Alerts> makeLinuxAlerts();
std::unique_ptr<Sounds> makeLinuxSounds();

} // namespace morvick
