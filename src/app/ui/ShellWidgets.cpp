#include "app/ui/ShellWidgets.h"

#include "app/ui/MorvickMenuView.h"
#include "platform/Platform.h"
#include "updates/ui/UpdatePanelWindow.h"

namespace morvick {

QWidget* makeMenuView(DockStore& store, Platform& platform, const DesktopActivityGate& gate,
                      const MenuCommands& commands)
{
    return new MorvickMenuView(
        MorvickMenuView::Dependencies{store, platform.screens(), platform.appearance(), platform.images(), gate},
        commands);
}

std::unique_ptr<UpdatePanel> makeUpdatePanel() { return makeUpdatePanelWindow(); }

} // namespace morvick
