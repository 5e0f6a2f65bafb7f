#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace morvick {

struct DesktopEntry;

// Settings addresses ("x-apple.systempreferences:<pane>[?<anchor>]") open the
// desktop's own settings program here: GNOME's, KDE's or Xfce's, on the page
// that matches the pane where the program has one.
namespace DesktopSettingsPrograms {

inline constexpr const char* settingsScheme = "x-apple.systempreferences";

struct Launch {
    QString entryID;       // the settings program's desktop-file id
    QStringList arguments; // the page to show; empty: its main window
    bool operator==(const Launch&) const = default;
};

// Whether `url` is a settings address.
bool isSettingsAddress(const QUrl& url);

// The program to start for `url`, among the `installed` entries: the first
// known program that this desktop shows, else the first one installed at
// all. None when no settings program is installed.
std::optional<Launch> programFor(const QUrl& url, const QList<DesktopEntry>& installed);

} // namespace DesktopSettingsPrograms

} // namespace morvick
