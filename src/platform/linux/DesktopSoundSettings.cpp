/*
 * Reads single on/off settings of the desktop from GSettings, answering nothing where the schema
 * or the key is not there. Both public functions pass their schema and key to one helper, which
 * checks for them first.
 */
#include "platform/linux/DesktopSoundSettings.h"

#include "platform/linux/GLibValues.h"

namespace morvick {

namespace {

std::optional<bool> readDesktopSwitch(const char* schemaId, const char* key, GSettingsSchemaSource* schemas,
                                      GSettingsBackend* backend)
{
    GSettingsSchemaSource* source = schemas ? schemas : g_settings_schema_source_get_default();
    // Looking the schema up first: GSettings aborts on one that is missing.
    GSettingsSchema* schema = source ? g_settings_schema_source_lookup(source, schemaId, TRUE) : nullptr;
    if (!schema)
        return std::nullopt;
    // GSettings also aborts on a missing key, so the key is checked before any settings object is
    // made.
    if (!hasBooleanKey(schema, key)) {
        g_settings_schema_unref(schema);
        return std::nullopt;
    }
    ObjectPointer<GSettings> settings(g_settings_new_full(schema, backend, nullptr));
    // The settings object holds its own reference to the schema, so this one can go.
    g_settings_schema_unref(schema);
    return g_settings_get_boolean(settings.get(), key) != FALSE;
}

} // namespace

std::optional<bool> readDesktopEventSounds(GSettingsSchemaSource* schemas, GSettingsBackend* backend)
{
    return readDesktopSwitch("org.gnome.desktop.sound", "event-sounds", schemas, backend);
}

std::optional<bool> readDesktopHighContrast(GSettingsSchemaSource* schemas, GSettingsBackend* backend)
{
    return readDesktopSwitch("org.gnome.desktop.a11y.interface", "high-contrast", schemas, backend);
}

} // namespace morvick
