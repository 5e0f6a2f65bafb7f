#pragma once

// GIO's headers name a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#pragma pop_macro("signals")

#include "foundation/AtomicFile.h"

#include <QString>
#include <memory>

namespace morvick {

// Owners of what GLib hands out for the caller to free.
struct GFreeDeleter {
    void operator()(void* p) const { g_free(p); }
};
struct GStrvDeleter {
    void operator()(gchar** p) const { g_strfreev(p); }
};
struct GObjectDeleter {
    void operator()(gpointer p) const
    {
        if (p)
            g_object_unref(p);
    }
};
struct GKeyFileDeleter {
    void operator()(GKeyFile* p) const { g_key_file_free(p); }
};
struct GErrorDeleter {
    void operator()(GError* p) const
    {
        if (p)
            g_error_free(p);
    }
};

using GCharPointer = std::unique_ptr<gchar, GFreeDeleter>;
using GStrvPointer = std::unique_ptr<gchar*, GStrvDeleter>;
template <typename T> using ObjectPointer = std::unique_ptr<T, GObjectDeleter>;
using KeyFilePointer = std::unique_ptr<GKeyFile, GKeyFileDeleter>;
using GErrorPointer = std::unique_ptr<GError, GErrorDeleter>;

inline QString fromUtf8(const char* text) { return text ? QString::fromUtf8(text) : QString(); }

// Larger than any desktop entry or settings file; a bigger file is none of them.
inline constexpr qint64 keyFileLimit = 1024 * 1024;

// Loads a key file (a desktop entry, a settings.ini) only when `path` is a
// regular file of at most `limit` bytes, opened without blocking: GLib's own
// loader waits forever on a FIFO in its place.
inline bool loadKeyFile(GKeyFile* file, const QString& path, GKeyFileFlags flags, qint64 limit = keyFileLimit)
{
    const Result<QByteArray> bytes = readRegularFile(path, limit);
    return bytes && g_key_file_load_from_data(file, bytes->constData(), gsize(bytes->size()), flags, nullptr);
}

// Whether `schema` has `key` holding a boolean: GSettings aborts on reading a
// key that is missing or of another type.
inline bool hasBooleanKey(GSettingsSchema* schema, const char* key)
{
    if (!g_settings_schema_has_key(schema, key))
        return false;
    GSettingsSchemaKey* schemaKey = g_settings_schema_get_key(schema, key);
    const bool boolean = g_variant_type_equal(g_settings_schema_key_get_value_type(schemaKey), G_VARIANT_TYPE_BOOLEAN);
    g_settings_schema_key_unref(schemaKey);
    return boolean;
}

} // namespace morvick
