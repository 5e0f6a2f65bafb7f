/*
 * Builds the menu view and the update panel, taking appearance and images from one Platform. The
 * menu view comes back as a raw pointer with no parent set here, the panel as a unique_ptr.
 */
#include "app/ui/ShellWidgets.h"

#include "app/ShellArtwork.h"
#include "app/ui/MorvickMenuView.h"
#include "platform/Appearance.h"
#include "platform/Platform.h"
#include "updates/ui/UpdatePanelWindow.h"

#include <QGuiApplication>

namespace morvick {

QWidget* makeMenuView(DockStore& store, Platform& platform, const DesktopActivityGate& gate,
                      const MenuCommands& commands)
{
    return new MorvickMenuView(
        MorvickMenuView::Dependencies{store, platform.screens(), platform.appearance(), platform.images(), gate},
        commands);
}

std::unique_ptr<UpdatePanel> makeUpdatePanel(MorvickUpdateModel& model, Platform& platform)
{
    const double scale = qApp ? qApp->devicePixelRatio() : 1.0;
    QImage mark = brandIcon(76, scale);
    Platform* motionSource = &platform;
    // Reads the setting at each call instead of once here, so the Platform must outlive the panel.
    return makeUpdatePanelWindow(model, platform.images(), mark,
                                 [motionSource] { return motionSource->appearance().current().reduceMotion; });
}

} // namespace morvick
