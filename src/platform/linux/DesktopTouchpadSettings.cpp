/*
 * Looks up the touchpad schema, then its keys, and only then reads values, so a desktop lacking
 * either yields empty optionals.
 */
#include "platform/linux/DesktopTouchpadSettings.h"

#include "platform/linux/GLibValues.h"

namespace morvick {

DesktopTouchpadSettings readDesktopTouchpadSettings(GSettingsSchemaSource* schemas, GSettingsBackend* backend)
{
    static constexpr const char* schemaId = "org.gnome.desktop.peripherals.touchpad";
    DesktopTouchpadSettings found;
    // The default source is borrowed, and null when no schemas are installed at all.
    GSettingsSchemaSource* source = schemas ? schemas : g_settings_schema_source_get_default();
    // Looking the schema up first: GSettings aborts on one that is missing.
    GSettingsSchema* schema = source ? g_settings_schema_source_lookup(source, schemaId, TRUE) : nullptr;
    if (!schema)
        return found;
    // GSettings also aborts on reading a key its schema lacks.
    const bool tap = hasBooleanKey(schema, "tap-to-click");
    const bool natural = hasBooleanKey(schema, "natural-scroll");
    ObjectPointer<GSettings> settings(g_settings_new_full(schema, backend, nullptr));
    // The settings object keeps its own schema reference, so the lookup's can go before the reads.
    g_settings_schema_unref(schema);
    if (tap)
        found.tapToClick = g_settings_get_boolean(settings.get(), "tap-to-click");
    if (natural)
        found.naturalScroll = g_settings_get_boolean(settings.get(), "natural-scroll");
    return found;
}

} // namespace morvick
