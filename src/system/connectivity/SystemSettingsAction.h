/*
 * Names the settings and converts between enum and text: rawValue gives the stored word, and
 * systemSettingsActionFromRawValue finds the enum again by running rawValue over the list of all
 * cases, so the switch is the only place that holds the words.
 */
#pragma once

#include <QString>
#include <array>
#include <optional>

namespace morvick {

// The settings a quick-settings tile can offer, in list order. Raw values are
// the case names; an unknown raw value is a decoding error.
enum class SystemSettingsAction {
    wifi, bluetooth, sound, displays, battery, network, keyboard, trackpad, desktop, privacy
};

// Must list each enumerator once. One left out here is missed by the lookup below, which would
// then reject its valid name.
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

// The comparison is exact and case-sensitive: "wifi" gives the wifi case, "WiFi" gives nullopt,
// which the caller has to treat as the decoding error.
inline std::optional<SystemSettingsAction> systemSettingsActionFromRawValue(const QString& raw)
{
    for (SystemSettingsAction action : allSystemSettingsActions)
        if (rawValue(action) == raw)
            return action;
    return std::nullopt;
}

} // namespace morvick
