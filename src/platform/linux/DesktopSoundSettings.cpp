#include "platform/linux/DesktopSoundSettings.h"

#include "platform/linux/GLibValues.h"

namespace morvick {

std::optional<bool> readDesktopEventSounds(GSettingsSchemaSource* schemas, GSettingsBackend* backend)
{
    static constexpr const char* schemaId = "org.gnome.desktop.sound";
    static constexpr const char* key = "event-sounds";
    GSettingsSchemaSource* source = schemas ? schemas : g_settings_schema_source_get_default();
    // Looking the schema up first: GSettings aborts on one that is missing.
    GSettingsSchema* schema = source ? g_settings_schema_source_lookup(source, schemaId, TRUE) : nullptr;
    if (!schema)
        return std::nullopt;
    if (!hasBooleanKey(schema, key)) {
        g_settings_schema_unref(schema);
        return std::nullopt;
    }
    ObjectPointer<GSettings> settings(g_settings_new_full(schema, backend, nullptr));
    g_settings_schema_unref(schema);
    return g_settings_get_boolean(settings.get(), key) != FALSE;
}

} // namespace morvick
