/*
 * Maps each system settings pane to its title and to the URL that opens it. The untranslated title
 * is both the fallback text and the lookup key, so title() builds on titleKey(), while
 * settingsURL() stands apart and never depends on the interface language.
 */
#include "model/SystemSettingsAction.h"

#include <QCoreApplication>

namespace morvick {

const char* titleKey(SystemSettingsAction action)
{
    // There is no default case, so a compiler that checks enum switches can point out a newly
    // added action. QT_TRANSLATE_NOOP only marks the literal for extraction and returns it
    // unchanged.
    switch (action) {
    case SystemSettingsAction::wifi: return QT_TRANSLATE_NOOP("SystemSettingsAction", "Wi-Fi");
    case SystemSettingsAction::bluetooth: return QT_TRANSLATE_NOOP("SystemSettingsAction", "Bluetooth");
    case SystemSettingsAction::sound: return QT_TRANSLATE_NOOP("SystemSettingsAction", "Sound");
    case SystemSettingsAction::displays: return QT_TRANSLATE_NOOP("SystemSettingsAction", "Displays");
    case SystemSettingsAction::battery: return QT_TRANSLATE_NOOP("SystemSettingsAction", "Battery");
    case SystemSettingsAction::network: return QT_TRANSLATE_NOOP("SystemSettingsAction", "Network");
    case SystemSettingsAction::keyboard: return QT_TRANSLATE_NOOP("SystemSettingsAction", "Keyboard");
    case SystemSettingsAction::trackpad: return QT_TRANSLATE_NOOP("SystemSettingsAction", "Trackpad");
    case SystemSettingsAction::desktop: return QT_TRANSLATE_NOOP("SystemSettingsAction", "Desktop & Dock");
    case SystemSettingsAction::privacy: return QT_TRANSLATE_NOOP("SystemSettingsAction", "Privacy & Security");
    }
    return "";
}

QString title(SystemSettingsAction action)
{
    // The context string must equal the one in the QT_TRANSLATE_NOOP marks above, or the lookup
    // misses and the English key is shown.
    return QCoreApplication::translate("SystemSettingsAction", titleKey(action));
}

QUrl settingsURL(SystemSettingsAction action)
{
    const char* pane = "";
    switch (action) {
    case SystemSettingsAction::wifi: pane = "com.apple.wifi-settings-extension"; break;
    case SystemSettingsAction::bluetooth: pane = "com.apple.BluetoothSettings"; break;
    case SystemSettingsAction::sound: pane = "com.apple.Sound-Settings.extension"; break;
    case SystemSettingsAction::displays: pane = "com.apple.Displays-Settings.extension"; break;
    case SystemSettingsAction::battery: pane = "com.apple.Battery-Settings.extension"; break;
    case SystemSettingsAction::network: pane = "com.apple.Network-Settings.extension"; break;
    case SystemSettingsAction::keyboard: pane = "com.apple.Keyboard-Settings.extension"; break;
    case SystemSettingsAction::trackpad: pane = "com.apple.Trackpad-Settings.extension"; break;
    case SystemSettingsAction::desktop: pane = "com.apple.Desktop-Settings.extension"; break;
    case SystemSettingsAction::privacy: pane = "com.apple.preference.security"; break;
    }
    // The pane identifier follows the scheme's colon directly, without slashes; a value outside
    // the enum would leave just the scheme.
    return QUrl(QStringLiteral("x-apple.systempreferences:") + QLatin1String(pane));
}

} // namespace morvick
