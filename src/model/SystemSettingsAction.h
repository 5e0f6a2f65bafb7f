#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <array>
#include <optional>

namespace morvick {

// The settings a quick-settings tile can offer, in list order. Raw values are
// the case names; an unknown raw value is a decoding error.
enum class SystemSettingsAction {
    wifi, bluetooth, sound, displays, battery, network, keyboard, trackpad, desktop, privacy
};

inline constexpr std::array<SystemSettingsAction, 10> allSystemSettingsActions = {
    SystemSettingsAction::wifi,     SystemSettingsAction::bluetooth, SystemSettingsAction::sound,
    SystemSettingsAction::displays, SystemSettingsAction::battery,   SystemSettingsAction::network,
    SystemSettingsAction::keyboard, SystemSettingsAction::trackpad,  SystemSettingsAction::desktop,
    SystemSettingsAction::privacy,
};

inline QString rawValue(SystemSettingsAction action)
{
    switch (action) {
    case SystemSettingsAction::wifi: return QStringLiteral("wifi");
    case SystemSettingsAction::bluetooth: return QStringLiteral("bluetooth");
    case SystemSettingsAction::sound: return QStringLiteral("sound");
    case SystemSettingsAction::displays: return QStringLiteral("displays");
    case SystemSettingsAction::battery: return QStringLiteral("battery");
    case SystemSettingsAction::network: return QStringLiteral("network");
    case SystemSettingsAction::keyboard: return QStringLiteral("keyboard");
    case SystemSettingsAction::trackpad: return QStringLiteral("trackpad");
    case SystemSettingsAction::desktop: return QStringLiteral("desktop");
    case SystemSettingsAction::privacy: return QStringLiteral("privacy");
    }
    return {};
}

inline std::optional<SystemSettingsAction> systemSettingsActionFromRawValue(const QString& raw)
{
    for (SystemSettingsAction action : allSystemSettingsActions)
        if (rawValue(action) == raw)
            return action;
    return std::nullopt;
}

// The actions a dock tile may show, in this order: also a new tile's choice.
inline const QList<SystemSettingsAction>& systemSettingsDockChoices()
{
    static const QList<SystemSettingsAction> choices{SystemSettingsAction::wifi, SystemSettingsAction::bluetooth,
                                                     SystemSettingsAction::sound};
    return choices;
}

// The pane's title as the user reads it (translated).
QString title(SystemSettingsAction action);
// The untranslated title, the key of the string tables.
const char* titleKey(SystemSettingsAction action);
// The address that opens the pane in the system's settings.
QUrl settingsURL(SystemSettingsAction action);

} // namespace morvick
