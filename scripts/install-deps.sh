#!/usr/bin/env bash
# Installs every Debian package Morvick needs to build, run and test.
# Quick when everything is already there.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-multimedia-dev
  qt6-l10n-tools qt6-tools-dev qt6-tools-dev-tools libgl-dev
  libssl-dev libsqlite3-dev libxml2-dev libplist-dev zlib1g-dev
  libxcb1-dev libxcb-xinput-dev libxcb-xfixes0-dev libxcb-xtest0-dev libxkbcommon-dev libxkbcommon-x11-dev libxcb-xkb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth xcompmgr hsetroot x11-utils x11-xserver-utils x11-xkb-utils openbox trayer imagemagick
  adwaita-icon-theme papirus-icon-theme fonts-noto-core
  libglib2.0-dev libpulse-dev libxcb-composite0-dev libxcb-shm0-dev
  dbus-daemon python3-dbusmock pulseaudio pulseaudio-utils xterm x11-apps xdotool curl
  libecal2.0-dev evolution-data-server gnome-calendar pavucontrol
  libsecret-1-dev gnome-keyring xclip libicu-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
