// The store of settings tests may make for themselves.
#define G_SETTINGS_ENABLE_BACKEND
#include "platform/linux/GLibValues.h"
#pragma push_macro("signals")
#undef signals
#include <gio/gsettingsbackend.h>
#pragma pop_macro("signals")

#include "platform/linux/DesktopSoundSettings.h"
#include "platform/linux/DesktopTouchpadSettings.h"
#include "platform/linux/EdsCalendarStore.h"
#include "platform/linux/LinuxApplicationBundles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace morvick;

namespace {

// Lets a unique_ptr give up its one reference to the schema source.
struct SchemaSourceDeleter {
    void operator()(GSettingsSchemaSource* p) const { g_settings_schema_source_unref(p); }
};
using SchemaSourcePointer = std::unique_ptr<GSettingsSchemaSource, SchemaSourceDeleter>;

// A folder of compiled schemas holding one schema `id` with `keys`, kept
// under `path`.
SchemaSourcePointer compiledSchemas(const QTemporaryDir& folder, const char* id, const QByteArray& keys,
                                    const QByteArray& path = "/org/gnome/shell/")
{
    // glib-compile-schemas only picks up files ending in .gschema.xml. The id names the file, so
    // two schemas with the same id need two folders.
    QFile file(QDir(folder.path()).filePath(QStringLiteral("%1.gschema.xml").arg(QLatin1String(id))));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("<schemalist><schema id=\"" + QByteArray(id) + "\" path=\"" + path + "\">" + keys
               + "</schema></schemalist>");
    // Closed before the compiler runs, because another process reads the file and buffered bytes
    // would not be there yet.
    file.close();
    // Any result but zero gives an empty pointer, including the negative ones for a program that
    // did not start or crashed. Callers assert on the pointer.
    if (QProcess::execute(QStandardPaths::findExecutable(QStringLiteral("glib-compile-schemas")), {folder.path()}) != 0)
        return {};
    // The parent source is null, so a lookup cannot fall through to the schemas installed on the
    // machine, and a missing schema really is missing.
    return SchemaSourcePointer(
        g_settings_schema_source_new_from_directory(QFile::encodeName(folder.path()).constData(), nullptr, TRUE, nullptr));
}

TEST(DesktopFavourites, AreTheIdsOfTheDesktopsFavouriteApplications)
{
    if (QStandardPaths::findExecutable(QStringLiteral("glib-compile-schemas")).isEmpty())
        GTEST_SKIP() << "glib-compile-schemas is not installed";
    // Shell and keyless use the same schema id, hence a folder for each.
    QTemporaryDir shellFolder, otherFolder, keylessFolder;
    const auto shell = compiledSchemas(shellFolder, "org.gnome.shell",
                                       "<key name=\"favorite-apps\" type=\"as\"><default>['org.example.Files.desktop']</default></key>");
    const auto other = compiledSchemas(otherFolder, "org.example.other", "");
    const auto keyless = compiledSchemas(keylessFolder, "org.gnome.shell", "<key name=\"other\" type=\"b\"><default>false</default></key>");
    ASSERT_TRUE(shell && other && keyless);
    // Keeps values in memory only, so the user's real settings are neither read nor changed.
    ObjectPointer<GSettingsBackend> backend(g_memory_settings_backend_new());

    // The schema's default, then what the user keeps, ids without their suffix.
    EXPECT_EQ(LinuxApplicationBundles::desktopFavouriteIds(shell.get(), backend.get()),
              std::optional(QStringList{"org.example.Files"}));
    // The lookup returns a reference of its own. The settings object takes another, so this one is
    // released as soon as that object exists. The null path means the path written in the schema.
    GSettingsSchema* schema = g_settings_schema_source_lookup(shell.get(), "org.gnome.shell", FALSE);
    ASSERT_TRUE(schema);
    ObjectPointer<GSettings> settings(g_settings_new_full(schema, backend.get(), nullptr));
    g_settings_schema_unref(schema);
    // The first loses its suffix and the second has none to lose. The empty string and the bare
    // suffix leave no id and are dropped, so four values become two. The null ends the array, as
    // GLib string lists require.
    const char* const kept[] = {"org.example.Browser.desktop", "org.example.Terminal", "", ".desktop", nullptr};
    ASSERT_TRUE(g_settings_set_strv(settings.get(), "favorite-apps", kept));
    EXPECT_EQ(LinuxApplicationBundles::desktopFavouriteIds(shell.get(), backend.get()),
              std::optional(QStringList({"org.example.Browser", "org.example.Terminal"})));

    // A desktop that keeps no such list.
    EXPECT_FALSE(LinuxApplicationBundles::desktopFavouriteIds(other.get(), backend.get()));
    // The schema is there but the key is not. GSettings aborts the process on a missing schema or
    // key, so both must be looked up before any value is read. No value is returned, which differs
    // from an empty list.
    EXPECT_FALSE(LinuxApplicationBundles::desktopFavouriteIds(keyless.get(), backend.get()));
}

} // namespace

// Each field is filled on its own: a missing or unsuitable key leaves that one unset without
// losing the other.
TEST(DesktopTouchpadSettings, AreReadWhereTheDesktopKeepsThem)
{
    if (QStandardPaths::findExecutable(QStringLiteral("glib-compile-schemas")).isEmpty())
        GTEST_SKIP() << "glib-compile-schemas is not installed";
    static constexpr const char* touchpadId = "org.gnome.desktop.peripherals.touchpad";
    const QByteArray touchpadPath = "/org/gnome/desktop/peripherals/touchpad/";
    QTemporaryDir fullFolder, partFolder, otherFolder;
    const auto full = compiledSchemas(fullFolder, touchpadId,
                                      "<key name=\"tap-to-click\" type=\"b\"><default>false</default></key>"
                                      "<key name=\"natural-scroll\" type=\"b\"><default>true</default></key>",
                                      touchpadPath);
    const auto part = compiledSchemas(partFolder, touchpadId,
                                      "<key name=\"tap-to-click\" type=\"b\"><default>true</default></key>"
                                      "<key name=\"natural-scroll\" type=\"s\"><default>'yes'</default></key>",
                                      touchpadPath);
    const auto other = compiledSchemas(otherFolder, "org.example.other", "");
    ASSERT_TRUE(full && part && other);
    ObjectPointer<GSettingsBackend> backend(g_memory_settings_backend_new());

    // The two defaults differ, and both are flipped below, so mixing up the two keys would fail
    // either comparison.
    EXPECT_EQ(readDesktopTouchpadSettings(full.get(), backend.get()), (DesktopTouchpadSettings{false, true}));
    GSettingsSchema* schema = g_settings_schema_source_lookup(full.get(), touchpadId, FALSE);
    ASSERT_TRUE(schema);
    ObjectPointer<GSettings> settings(g_settings_new_full(schema, backend.get(), nullptr));
    g_settings_schema_unref(schema);
    ASSERT_TRUE(g_settings_set_boolean(settings.get(), "tap-to-click", TRUE));
    ASSERT_TRUE(g_settings_set_boolean(settings.get(), "natural-scroll", FALSE));
    EXPECT_EQ(readDesktopTouchpadSettings(full.get(), backend.get()), (DesktopTouchpadSettings{true, false}));

    // A key of another kind is not read; a desktop without the schema keeps none.
    EXPECT_EQ(readDesktopTouchpadSettings(part.get(), backend.get()), (DesktopTouchpadSettings{true, std::nullopt}));
    EXPECT_EQ(readDesktopTouchpadSettings(other.get(), backend.get()), DesktopTouchpadSettings{});
}

// The desktop's event-sounds and high-contrast switches, each read only
// where its schema keeps it as a switch.
TEST(DesktopSoundSettings, TheDesktopsSwitchesAreReadWhereTheDesktopKeepsThem)
{
    if (QStandardPaths::findExecutable(QStringLiteral("glib-compile-schemas")).isEmpty())
        GTEST_SKIP() << "glib-compile-schemas is not installed";
    // A switch to be read, with the function that reads it, so the same rows can run against both.
    struct Switch {
        const char* id;
        const char* key;
        const char* path;
        bool fallback; // the schema's default
        std::optional<bool> (*read)(GSettingsSchemaSource*, GSettingsBackend*);
    };
    const Switch switches[] = {
        {"org.gnome.desktop.sound", "event-sounds", "/org/gnome/desktop/sound/", true, &readDesktopEventSounds},
        {"org.gnome.desktop.a11y.interface", "high-contrast", "/org/gnome/desktop/a11y/interface/", false,
         &readDesktopHighContrast},
    };
    // Which parts of the setup are right. With sameSchema false the key sits under an unrelated
    // schema id, and with switchKey false it has the right name but holds a string.
    struct Row {
        const char* what;
        bool sameSchema;
        bool switchKey;
        std::optional<bool> kept; // what the user keeps; none: the schema's default
    };
    const Row rows[] = {
        {"the default", true, true, std::nullopt},
        {"turned on", true, true, true},
        {"turned off", true, true, false},
        {"a key of another kind", true, false, std::nullopt},
        {"no such schema", false, true, std::nullopt},
    };
    for (const Switch& desktopSwitch : switches) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(desktopSwitch.key) + ": " + row.what);
            const QByteArray keys = row.switchKey
                ? QByteArray("<key name=\"") + desktopSwitch.key + "\" type=\"b\"><default>"
                    + (desktopSwitch.fallback ? "true" : "false") + "</default></key>"
                : QByteArray("<key name=\"") + desktopSwitch.key + "\" type=\"s\"><default>'on'</default></key>";
            // Only the id changes for the unrelated schema. Its path and key stay those of the
            // switch, so the id alone must make the reader give nothing.
            const char* id = row.sameSchema ? desktopSwitch.id : "org.example.other";
            QTemporaryDir folder;
            const auto schemas = compiledSchemas(folder, id, keys, desktopSwitch.path);
            ASSERT_TRUE(schemas);
            // A new folder and backend for every pair, so a value kept for one row cannot answer
            // for the next.
            ObjectPointer<GSettingsBackend> backend(g_memory_settings_backend_new());
            // Rows that keep a value also have the right schema and a boolean key, which setting a
            // boolean needs.
            if (row.kept) {
                GSettingsSchema* schema = g_settings_schema_source_lookup(schemas.get(), id, FALSE);
                ASSERT_TRUE(schema);
                ObjectPointer<GSettings> settings(g_settings_new_full(schema, backend.get(), nullptr));
                g_settings_schema_unref(schema);
                ASSERT_TRUE(g_settings_set_boolean(settings.get(), desktopSwitch.key, *row.kept));
            }
            // Stays empty unless the schema and the key's type both fit. For event-sounds, whose
            // default is true, the default row expects true and the turned off row false.
            std::optional<bool> expected;
            if (row.sameSchema && row.switchKey)
                expected = row.kept.value_or(desktopSwitch.fallback);
            EXPECT_EQ(desktopSwitch.read(schemas.get(), backend.get()), expected);
        }
    }
}

TEST(EdsCalendarStore, IsLeftOutWhereTheSettingsSchemasItsLibrariesOpenAreMissing)
{
    if (QStandardPaths::findExecutable(QStringLiteral("glib-compile-schemas")).isEmpty())
        GTEST_SKIP() << "glib-compile-schemas is not installed";
    // The registry's schema without the calendar's, and neither: the
    // libraries would abort the process, so the store is not even tried.
    QTemporaryDir registryFolder, otherFolder;
    // An empty schema is enough here, as the question is which schemas exist and not what they
    // hold.
    const auto registryOnly = compiledSchemas(registryFolder, "org.gnome.evolution-data-server", "",
                                              "/org/gnome/evolution-data-server/");
    const auto other = compiledSchemas(otherFolder, "org.example.other", "");
    ASSERT_TRUE(registryOnly && other);
    // The registry's schema alone must not count as available, since the calendar's is still
    // missing.
    EXPECT_FALSE(EdsCalendarStore::isAvailable(registryOnly.get()));
    EXPECT_FALSE(EdsCalendarStore::isAvailable(other.get()));
}
