#!/usr/bin/env bash
# Installs what is missing, builds Morvick and starts it. Without a display it
# runs on a virtual one, saves a screenshot and quits cleanly.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
build="$root/build/release"
# Unity batches, as the test command builds: the same sources compile the same way.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVICK_TESTS=OFF \
  -DMORVICK_UNITY="${MORVICK_UNITY:-ON}" >/dev/null
cmake --build "$build" --target morvick
binary="$build/src/morvick"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$binary" "$@"
fi

shot="${MORVICK_SCREENSHOT:-$root/build/morvick-screenshot.png}"
display=":$((90 + RANDOM % 100))"

# A home of the demonstration's own: the run on a virtual display never
# touches the user's own dock, and shows the widgets this desktop offers.
demo="$(mktemp -d)"
export HOME="$demo" XDG_CONFIG_HOME="$demo/.config" XDG_DATA_HOME="$demo/.local/share" \
  XDG_CACHE_HOME="$demo/.cache" XDG_STATE_HOME="$demo/.local/state" XDG_RUNTIME_DIR="$demo/run"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
"$root/scripts/demo-home.sh" "$demo"
services=""
# The desktop's services: a session bus (the calendar server starts on it
# when asked) and a sound server with one output.
if command -v dbus-daemon >/dev/null; then
  bus="$(dbus-daemon --session --fork --print-address=1 --print-pid=1 --address="unix:path=$XDG_RUNTIME_DIR/bus")"
  export DBUS_SESSION_BUS_ADDRESS="$(echo "$bus" | sed -n 1p)"
  services="$(echo "$bus" | sed -n 2p)"
fi
if command -v pulseaudio >/dev/null; then
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --disable-shm=yes --use-pid-file=no --log-target=stderr \
    -L "module-null-sink sink_name=speakers sink_properties='device.description=\"Speakers\"'" \
    -L "module-native-protocol-unix auth-anonymous=1" >/dev/null 2>&1 &
  services="$services $!"
fi
trap 'kill $services 2>/dev/null || true; rm -rf "$demo"' EXIT
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb $services 2>/dev/null || true; rm -rf "$demo"' EXIT
for _ in $(seq 50); do
  DISPLAY="$display" xdpyinfo >/dev/null 2>&1 && break || sleep 0.1
done
# Give the virtual desktop a wallpaper and a compositor, so the translucent
# dock blends over it as it would on a real desktop.
backdrop="$(mktemp --suffix=.png)"
convert -size 1920x1080 gradient:'#3a6186'-'#89253e' "$backdrop"
DISPLAY="$display" hsetroot -fill "$backdrop" >/dev/null 2>&1 || true
rm -f "$backdrop"
DISPLAY="$display" xcompmgr >/dev/null 2>&1 &
compositor=$!
# A real window manager, as on a desktop: the dock is a dock window among
# managed windows, and the screenshot shows what a user would see.
DISPLAY="$display" openbox --sm-disable >/dev/null 2>&1 &
wm=$!
# A tray host at the top right, where Morvick's menu-bar item shows.
DISPLAY="$display" trayer --edge top --align right --widthtype request --height 26 \
  --transparent true --alpha 255 --SetDockType true >/dev/null 2>&1 &
tray=$!
trap 'kill $tray $wm $compositor $xvfb $services 2>/dev/null || true; rm -rf "$demo"' EXIT
sleep 0.5
# Real applications on the virtual desktop, as a user has: the dock shows them
# running, with their own icons.
DISPLAY="$display" xterm -geometry 90x24+120+120 >/dev/null 2>&1 &
apps=$!
DISPLAY="$display" xclock -geometry 220x220+900+160 >/dev/null 2>&1 &
apps="$apps $!"
DISPLAY="$display" xcalc -geometry +1300+200 >/dev/null 2>&1 &
apps="$apps $!"
trap 'kill $apps $tray $wm $compositor $xvfb $services 2>/dev/null || true; rm -rf "$demo"' EXIT
sleep 1
rm -f "$shot"
status=0
DISPLAY="$display" QT_QPA_PLATFORM=xcb \
  "$binary" --screenshot "$shot" --quit-after 5 "$@" || status=$?
if [ ! -s "$shot" ]; then
  echo "Morvick wrote no screenshot (it exited with status $status); nothing was saved at: $shot" >&2
  exit 1
fi
if [ "$status" -ne 0 ]; then
  echo "Morvick exited with status $status on the virtual display" >&2
  exit "$status"
fi
echo "Morvick ran on a virtual display; its screenshot is at: $shot"
