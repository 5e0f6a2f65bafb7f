#pragma once

#include <optional>

struct _GSettingsBackend;
struct _GSettingsSchemaSource;

namespace morvick {

// The touchpad settings the desktop keeps, each only where it keeps it.
struct DesktopTouchpadSettings {
    std::optional<bool> tapToClick;
    std::optional<bool> naturalScroll;
    bool operator==(const DesktopTouchpadSettings&) const = default;
};

// GNOME's touchpad settings ("org.gnome.desktop.peripherals.touchpad") where
// that schema is installed; nothing where it is not. The schemas and the
// store of settings are the session's unless given.
DesktopTouchpadSettings readDesktopTouchpadSettings(_GSettingsSchemaSource* schemas = nullptr,
                                                    _GSettingsBackend* backend = nullptr);

} // namespace morvick
