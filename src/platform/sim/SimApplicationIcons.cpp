/*
 * Finds an icon file for a simulated application by trying theme icon names in order. A fixed
 * table maps a bundle identifier to preferred names, and the application's own name, rewritten in
 * icon-name style, is tried last. The first name that resolves wins; a generic executable icon
 * stands in when none does. The table and both Images objects are built on first use and kept for
 * the life of the process.
 */
#include "platform/sim/SimApplicationIcons.h"

#include "platform/Images.h"

#include <QHash>
#include <QStringList>

namespace morvick {

namespace {

// Theme names for the applications of the default world, best first.
const QHash<QString, QStringList>& themeNames()
{
    static const QHash<QString, QStringList> table = {
        {QStringLiteral("com.apple.finder"), {QStringLiteral("system-file-manager")}},
        {QStringLiteral("com.apple.Safari"), {QStringLiteral("safari"), QStringLiteral("web-browser")}},
        {QStringLiteral("com.google.Chrome"), {QStringLiteral("google-chrome")}},
        {QStringLiteral("company.thebrowser.Browser"), {QStringLiteral("arc"), QStringLiteral("internet-web-browser")}},
        {QStringLiteral("com.brave.Browser"), {QStringLiteral("brave-browser")}},
        {QStringLiteral("com.microsoft.edgemac"), {QStringLiteral("microsoft-edge")}},
        {QStringLiteral("org.mozilla.firefox"), {QStringLiteral("firefox")}},
        {QStringLiteral("com.apple.Music"), {QStringLiteral("apple-music")}},
        {QStringLiteral("com.spotify.client"), {QStringLiteral("spotify")}},
        {QStringLiteral("com.apple.mail"), {QStringLiteral("mail-client"), QStringLiteral("evolution")}},
        {QStringLiteral("com.apple.iCal"), {QStringLiteral("calendar"), QStringLiteral("org.gnome.Calendar")}},
        {QStringLiteral("com.apple.reminders"), {QStringLiteral("org.gnome.Todo"), QStringLiteral("gnome-todo")}},
        {QStringLiteral("com.apple.Notes"), {QStringLiteral("notes"), QStringLiteral("org.gnome.Notes")}},
        {QStringLiteral("com.apple.MobileSMS"), {QStringLiteral("empathy"), QStringLiteral("org.gnome.Empathy")}},
        {QStringLiteral("com.apple.dt.Xcode"), {QStringLiteral("xcode"), QStringLiteral("org.gnome.Builder")}},
        {QStringLiteral("com.apple.Terminal"), {QStringLiteral("utilities-terminal")}},
        {QStringLiteral("com.googlecode.iterm2"), {QStringLiteral("iterm2"), QStringLiteral("kitty")}},
        {QStringLiteral("com.mitchellh.ghostty"), {QStringLiteral("ghostty"), QStringLiteral("com.mitchellh.ghostty")}},
        {QStringLiteral("com.microsoft.VSCode"), {QStringLiteral("visual-studio-code"), QStringLiteral("code")}},
        {QStringLiteral("com.apple.systempreferences"), {QStringLiteral("preferences-system")}},
        {QStringLiteral("com.apple.calculator"), {QStringLiteral("accessories-calculator"), QStringLiteral("gnome-calculator")}},
        {QStringLiteral("us.zoom.xos"), {QStringLiteral("Zoom")}},
        {QStringLiteral("com.microsoft.teams2"), {QStringLiteral("teams"), QStringLiteral("teams-for-linux")}},
        {QStringLiteral("org.jw.jwlibrary"), {QStringLiteral("bibletime")}},
        {QStringLiteral("com.apple.Preview"), {QStringLiteral("org.gnome.eog"), QStringLiteral("eog")}},
        {QStringLiteral("com.apple.ActivityMonitor"), {QStringLiteral("gnome-system-monitor")}},
    };
    return table;
}

} // namespace

std::optional<QString> simApplicationIconPath(const QString& bundleIdentifier, const QString& name)
{
    static const Images themes;
    // An identifier missing from the table gives an empty list, which leaves the name-derived
    // candidate as the sole one. The list is a copy, so the append below does not touch the shared
    // table.
    QStringList candidates = themeNames().value(bundleIdentifier);
    // For example, "Activity Monitor" becomes "activity-monitor". Going last, it cannot override a
    // name from the table.
    candidates << name.toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
    for (const QString& candidate : std::as_const(candidates)) {
        // Stops at the first hit, so the order of names in a table row is their priority.
        if (const auto path = themes.themeIconPath(candidate))
            return path;
    }
    // The generic application icon: Adwaita's large PNG, else Papirus's.
    static const Images generic({}, {QStringLiteral("/usr/share/icons/Adwaita/512x512/mimetypes"),
                                     QStringLiteral("/usr/share/icons/Papirus/64x64/mimetypes")});
    // The result is passed on as it is, so callers must handle an empty optional when neither
    // directory supplies the icon.
    return generic.themeIconPath(QStringLiteral("application-x-executable"));
}

} // namespace morvick
