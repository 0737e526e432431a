#!/usr/bin/env bash
# Installs whatever the build, the tests and the screenshots need and the
# machine lacks (Debian 12). Safe to run again: it installs nothing twice.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  fonts-liberation2
  xvfb xauth
  libcli11-dev libcsv-dev libicu-dev
  zlib1g-dev libzip-dev libexpat1-dev python3-openpyxl
  qt6-translations-l10n
  dbus at-spi2-core python3 python3-pyatspi
  desktop-file-utils appstream lintian dpkg-dev file
  qt6-svg-dev x11-utils man-db
  libreoffice-calc-nogui
  orca speech-dispatcher xdotool matchbox-window-manager imagemagick
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
