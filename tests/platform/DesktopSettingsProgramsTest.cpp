/*
 * Checks which settings program and page a macOS settings URL leads to on a Linux desktop. Each
 * row pairs a URL with a list of installed entries made in memory, and programFor() must return
 * the program's id with its page arguments, or nothing. No program is started, as only the
 * returned choice is compared.
 */
#include "platform/linux/DesktopEntries.h"
#include "platform/linux/DesktopSettingsPrograms.h"

#include <gtest/gtest.h>

namespace morvick {
namespace {

// The path is made up from the id, with no file written. An empty executable stands for an entry
// whose program is missing.
DesktopEntry settingsEntry(const char* id, bool shown = true, const char* executable = "/usr/bin/settings")
{
    DesktopEntry entry;
    entry.id = QString::fromLatin1(id);
    entry.path = QStringLiteral("/usr/share/applications/%1.desktop").arg(entry.id);
    entry.executable = QString::fromLatin1(executable);
    entry.shown = shown;
    return entry;
}

TEST(DesktopSettingsPrograms, ASettingsPageOpensTheDesktopsOwnSettingsOnItsPage)
{
    using Launch = DesktopSettingsPrograms::Launch;
    const QString wifi = QStringLiteral("x-apple.systempreferences:com.apple.wifi-settings-extension");
    const QString location
        = QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_LocationServices");
    const QString calendars = QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_Calendars");
    const QString unknownPane = QStringLiteral("x-apple.systempreferences:com.example.nothing");
    // The same Wi-Fi URL becomes wifi for GNOME, kcm_networkmanagement for KDE and no argument for
    // Xfce, which just opens its settings. An entry that is not shown is still used when it is the
    // only one. In the last row a settings program is installed, but the web address is no
    // settings page, so nothing is returned.
    const struct {
        QString url;
        QList<DesktopEntry> installed;
        std::optional<Launch> expected;
    } cases[] = {
        {wifi, {settingsEntry("org.gnome.Settings")}, Launch{"org.gnome.Settings", {"wifi"}}},
        {wifi, {settingsEntry("systemsettings")}, Launch{"systemsettings", {"kcm_networkmanagement"}}},
        {wifi, {settingsEntry("xfce-settings-manager")}, Launch{"xfce-settings-manager", {}}},
        {location, {settingsEntry("gnome-control-center")}, Launch{"gnome-control-center", {"location"}}},
        // A privacy page of no known anchor is the privacy pane; KDE has no page for it.
        {calendars, {settingsEntry("org.gnome.Settings")}, Launch{"org.gnome.Settings", {"privacy"}}},
        {location, {settingsEntry("systemsettings")}, Launch{"systemsettings", {}}},
        {unknownPane, {settingsEntry("org.gnome.Settings")}, Launch{"org.gnome.Settings", {}}},
        // The one this desktop shows wins over one installed for another desktop.
        {wifi, {settingsEntry("org.gnome.Settings", false), settingsEntry("systemsettings")},
         Launch{"systemsettings", {"kcm_networkmanagement"}}},
        {wifi, {settingsEntry("org.gnome.Settings", false)}, Launch{"org.gnome.Settings", {"wifi"}}},
        // Nothing to start: no settings program, or one whose program is missing.
        {wifi, {settingsEntry("org.gnome.TextEditor")}, std::nullopt},
        {wifi, {settingsEntry("org.gnome.Settings", true, "")}, std::nullopt},
        {QStringLiteral("https://example.com"), {settingsEntry("org.gnome.Settings")}, std::nullopt},
    };
    // Rows are checked without stopping at the first mismatch, and the URL is printed with each
    // failure.
    for (const auto& c : cases)
        EXPECT_EQ(DesktopSettingsPrograms::programFor(QUrl(c.url), c.installed), c.expected) << c.url.toStdString();
}

} // namespace
} // namespace morvick
