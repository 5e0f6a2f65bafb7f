#!/usr/bin/env bash
# Fills the demonstration home given as $1: the dock's first run done, the
# calendar, the sound mixer and the terminal pinned as their live widgets, and
# one event in the calendar server's personal calendar, later today.
set -euo pipefail
home="$1"
config="$home/.config/morvick"
mkdir -p "$config" "$home/.local/share/evolution/calendar/system"

pin() { [ -f "/usr/share/applications/$1.desktop" ] && echo "<string>file:///usr/share/applications/$1.desktop</string>" || true; }
widgets='{"org.gnome.Calendar":{"widget":"calendar"},"pavucontrol":{"widget":"volume"},"debian-xterm":{"widget":"claudeCode"}}'
cat >"$config/app.morvick.Morvick.plist" <<PLIST
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>onboarding.completed.v1</key><true/>
  <key>onboarding.automaticDockImportCompleted</key><true/>
  <key>onboarding.folderImportCompleted</key><true/>
  <key>dock.pinnedApps</key>
  <array>
    $(pin org.gnome.Calendar)
    $(pin pavucontrol)
    $(pin debian-xterm)
  </array>
  <key>dock.itemConfigurations</key>
  <data>$(printf '%s' "$widgets" | base64 -w0)</data>
</dict>
</plist>
PLIST

# Twenty minutes from now, for an hour, but always within today: the
# calendar widget shows the rest of today only.
read -r today hour minute < <(date '+%Y%m%d %H %M')
last=$((23 * 60 + 59))
from=$((10#$hour * 60 + 10#$minute + 20))
((from > last)) && from=$last
to=$((from + 60))
at() { printf '%sT%02d%02d00' "$today" $(($1 / 60)) $(($1 % 60)); }
start="$(at "$from")"
if ((to > last)); then end="${today}T235959"; else end="$(at "$to")"; fi
cat >"$home/.local/share/evolution/calendar/system/calendar.ics" <<ICS
BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Morvick//Demonstration//EN
BEGIN:VEVENT
UID:morvick-demonstration-1
DTSTAMP:${today}T080000Z
DTSTART:${start}
DTEND:${end}
SUMMARY:Design review
END:VEVENT
END:VCALENDAR
ICS
