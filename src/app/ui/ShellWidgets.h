#pragma once

#include <memory>

class QWidget;

namespace morvick {

class DesktopActivityGate;
class DockStore;
class Platform;
class UpdatePanel;
class MorvickUpdateModel;
struct MenuCommands;

// The shell's windows, made here so the composition code includes no widget
// headers.
QWidget* makeMenuView(DockStore& store, Platform& platform, const DesktopActivityGate& gate,
                      const MenuCommands& commands);
std::unique_ptr<UpdatePanel> makeUpdatePanel(MorvickUpdateModel& model, Platform& platform);

} // namespace morvick
