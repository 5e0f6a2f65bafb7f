#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace morvick {

// Finds sounds of the desktop's sound theme the way the freedesktop sound
// theme rules place them: <data dir>/sounds/<theme>/stereo/<name>.(oga|ogg|wav),
// trying the theme, the themes it inherits, then "freedesktop"; and for each
// name its shorter forms ("alarm-clock-elapsed", "alarm-clock", "alarm").
namespace SoundTheme {

inline constexpr const char* fallbackTheme = "freedesktop";

// The folders sounds are looked up in: $XDG_DATA_HOME (else ~/.local/share),
// then $XDG_DATA_DIRS (else /usr/local/share and /usr/share).
QStringList dataDirectories(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// The first file that plays one of `names` (in order of preference), or empty.
QString find(const QStringList& names, const QString& theme, const QStringList& dataDirectories);

// The desktop's chosen theme (GNOME's "org.gnome.desktop.sound" theme-name
// where that schema is installed), else "freedesktop".
QString desktopThemeName();

// The theme events that stand in for a system sound's name, most fitting first.
QStringList eventsFor(const QString& systemSoundName);

} // namespace SoundTheme

} // namespace morvick
