#pragma once

#include <memory>

namespace morvick {

class Alerts;
class Sounds;
class StatusItem;

// Facilities whose implementations own widgets. Declared here, built in the
// ui/ folders, so the bundles can make them without including widget headers.
std::unique_ptr<StatusItem> makeSimStatusItem();
std::unique_ptr<StatusItem> makeLinuxStatusItem();
std::unique_ptr<Alerts> makeLinuxAlerts();
std::unique_ptr<Sounds> makeLinuxSounds();

} // namespace morvick
