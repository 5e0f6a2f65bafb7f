/*
 * Picks the desktop settings program, and the page to open in it, for a settings address.
 * programFor() turns down other addresses, searches the installed entries in the order of a fixed
 * table of programs, and passes the family of the one it finds to pageArguments(), which looks the
 * address up in a table of pages. Program and page are chosen separately, so an address with no
 * known page still opens the program's main window.
 */
#include "platform/linux/DesktopSettingsPrograms.h"

#include "platform/linux/DesktopEntries.h"

namespace morvick::DesktopSettingsPrograms {

namespace {

enum class SettingsFamily { gnome, kde, xfce };

struct SettingsProgram {
    const char* entryID;
    SettingsFamily family;
};

// In order of preference.
constexpr SettingsProgram settingsPrograms[] = {
    {"org.gnome.Settings", SettingsFamily::gnome},
    {"gnome-control-center", SettingsFamily::gnome},
    {"systemsettings", SettingsFamily::kde},
    {"kdesystemsettings", SettingsFamily::kde},
    {"xfce-settings-manager", SettingsFamily::xfce},
};

// A null name means that the family has no page for this pane, and the program then starts without
// arguments.
struct SettingsPage {
    const char* pane;   // the address's pane, with its anchor when it has one
    const char* gnome;  // gnome-control-center's panel
    const char* kde;    // systemsettings' module
};

constexpr SettingsPage settingsPages[] = {
    {"com.apple.wifi-settings-extension", "wifi", "kcm_networkmanagement"},
    {"com.apple.BluetoothSettings", "bluetooth", "kcm_bluetooth"},
    {"com.apple.Sound-Settings.extension", "sound", "kcm_pulseaudio"},
    {"com.apple.Displays-Settings.extension", "display", "kcm_kscreen"},
    {"com.apple.Battery-Settings.extension", "power", "kcm_powerdevilprofilesconfig"},
    {"com.apple.Network-Settings.extension", "network", "kcm_networkmanagement"},
    {"com.apple.Keyboard-Settings.extension", "keyboard", "kcm_keyboard"},
    {"com.apple.Trackpad-Settings.extension", "mouse", "kcm_touchpad"},
    {"com.apple.Desktop-Settings.extension", "multitasking", "kcm_workspace"},
    {"com.apple.preference.security?Privacy_LocationServices", "location", nullptr},
    {"com.apple.preference.security", "privacy", nullptr},
};

// "com.apple.preference.security?Privacy_Camera" is not in the table, so the second search matches
// the pane alone: GNOME gets "privacy", KDE nothing. Without a query both searches compare the
// same text.
QStringList pageArguments(const QUrl& url, SettingsFamily family)
{
    const QString pane = url.path();
    const QString anchored = url.hasQuery() ? pane + QLatin1Char('?') + url.query() : pane;
    const SettingsPage* found = nullptr;
    // The anchored page first; a privacy page of no known anchor is the privacy pane.
    for (const SettingsPage& page : settingsPages)
        if (anchored == QLatin1String(page.pane)) {
            found = &page;
            break;
        }
    if (!found)
        for (const SettingsPage& page : settingsPages)
            if (pane == QLatin1String(page.pane)) {
                found = &page;
                break;
            }
    if (!found)
        return {};
    // Xfce has no column in the table, so it gets its main window for each address.
    const char* name = family == SettingsFamily::gnome ? found->gnome
        : family == SettingsFamily::kde                ? found->kde
                                                       : nullptr;
    return name ? QStringList{QString::fromLatin1(name)} : QStringList{};
}

} // namespace

bool isSettingsAddress(const QUrl& url) { return url.scheme() == QLatin1String(settingsScheme); }

std::optional<Launch> programFor(const QUrl& url, const QList<DesktopEntry>& installed)
{
    if (!isSettingsAddress(url))
        return std::nullopt;
    // The table is the outer loop, so its order decides, not that of "installed". An entry whose
    // program wasn't found can't be started and is passed over.
    auto find = [&installed](bool shownOnly) -> const SettingsProgram* {
        for (const SettingsProgram& program : settingsPrograms)
            for (const DesktopEntry& entry : installed)
                if (entry.id == QLatin1String(program.entryID) && !entry.executable.isEmpty()
                    && (entry.shown || !shownOnly))
                    return &program;
        return nullptr;
    };
    // If the GNOME entry is installed but not shown here and systemsettings is shown, this first
    // search takes systemsettings.
    const SettingsProgram* program = find(true);
    if (!program)
        program = find(false);
    if (!program)
        return std::nullopt;
    return Launch{QString::fromLatin1(program->entryID), pageArguments(url, program->family)};
}

} // namespace morvick::DesktopSettingsPrograms
