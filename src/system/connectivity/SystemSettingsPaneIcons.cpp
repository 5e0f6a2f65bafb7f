/*
 * Finds a pane's icon in a process-wide cache, and on a miss tries the theme names in order until
 * one gives an image, then falls back to a drawn placeholder. The result is stored either way, the
 * placeholder included, so a pane that found no icon is not looked up again until the cache is
 * cleared. The cache has no lock, hence the main-thread rule.
 */
#include "system/connectivity/SystemSettingsPaneIcons.h"

#include "platform/Images.h"

#include <QHash>

namespace morvick::SystemSettingsPaneIcons {

namespace {

QHash<SystemSettingsAction, QImage>& paneIconCache()
{
    static QHash<SystemSettingsAction, QImage> cache;
    return cache;
}

} // namespace

QStringList themeNames(SystemSettingsAction action)
{
    QStringList names;
    switch (action) {
    case SystemSettingsAction::wifi: names = {"preferences-system-network-wireless", "network-wireless"}; break;
    case SystemSettingsAction::bluetooth: names = {"preferences-system-bluetooth", "bluetooth"}; break;
    case SystemSettingsAction::sound: names = {"preferences-desktop-sound", "audio-speakers"}; break;
    case SystemSettingsAction::displays: names = {"preferences-desktop-display", "video-display"}; break;
    case SystemSettingsAction::battery: names = {"preferences-system-power", "battery"}; break;
    case SystemSettingsAction::network: names = {"preferences-system-network", "network-wired"}; break;
    case SystemSettingsAction::keyboard: names = {"preferences-desktop-keyboard", "input-keyboard"}; break;
    case SystemSettingsAction::trackpad: names = {"preferences-desktop-peripherals", "input-touchpad"}; break;
    case SystemSettingsAction::desktop: names = {"preferences-desktop", "preferences-desktop-wallpaper"}; break;
    case SystemSettingsAction::privacy: names = {"preferences-system-privacy", "security-high"}; break;
    }
    // The general settings icon comes last for each action, so it is tried only after the specific
    // names fail: Wi-Fi asks for two names of its own and then this one.
    names << QStringLiteral("preferences-system");
    return names;
}

QImage paneIcon(SystemSettingsAction action, const Images& images)
{
    auto& cache = paneIconCache();
    if (const auto found = cache.constFind(action); found != cache.cend())
        return *found;
    QImage icon;
    for (const QString& name : themeNames(action)) {
        icon = images.themeIcon(name, QSize(pixelSize, pixelSize));
        if (!icon.isNull())
            break;
    }
    // The tile carries the pane's title, so panes without an icon still differ.
    if (icon.isNull())
        icon = Images::placeholderIcon(QSize(pixelSize, pixelSize), title(action));
    cache.insert(action, icon);
    return icon;
}

void clearCacheForTesting() { paneIconCache().clear(); }

} // namespace morvick::SystemSettingsPaneIcons
