#pragma once

#include <optional>

struct _GSettingsBackend;
struct _GSettingsSchemaSource;

namespace morvick {

// Whether the desktop plays its event sounds (GNOME's "org.gnome.desktop.sound"
// "event-sounds") where that schema is installed; nothing where it is not.
// The schemas and the store of settings are the session's unless given.
std::optional<bool> readDesktopEventSounds(_GSettingsSchemaSource* schemas = nullptr,
                                           _GSettingsBackend* backend = nullptr);
// Whether the desktop asks for increased contrast (GNOME's
// "org.gnome.desktop.a11y.interface" "high-contrast"), the same way.
std::optional<bool> readDesktopHighContrast(_GSettingsSchemaSource* schemas = nullptr,
                                            _GSettingsBackend* backend = nullptr);

} // namespace morvick
