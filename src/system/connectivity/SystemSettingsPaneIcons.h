#pragma once

#include "model/SystemSettingsAction.h"

#include <QImage>
#include <QStringList>

namespace morvick {

class Images;

// Each settings pane shows the desktop's own settings icon for it, found
// once per pane for the life of the process; a pane the icon themes do not
// know shows the system settings icon, and failing that a neutral tile.
namespace SystemSettingsPaneIcons {

constexpr int pixelSize = 128;

// The icon theme names tried for a pane, best first.
QStringList themeNames(SystemSettingsAction action);
// Main thread only.
QImage paneIcon(SystemSettingsAction action, const Images& images);
void clearCacheForTesting();

} // namespace SystemSettingsPaneIcons

} // namespace morvick
