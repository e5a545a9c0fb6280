#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, but only those missing.
set -euo pipefail
# scripts/test.sh has run this already for the scripts it calls.
[ "${TRIVEKTA_SETUP_DONE:-}" = 1 ] && exit 0

packages=(
  build-essential cmake ninja-build pkg-config libgmp-dev
  libzip-dev libpugixml-dev
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev
  libjpeg-dev libgtest-dev libgmock-dev libbenchmark-dev libgmp-dev
  xvfb xauth fonts-liberation fonts-fantasque-sans libxcb1-dev
  dbus dbus-x11 at-spi2-core python3-pyatspi
  imagemagick xdotool
  dpkg-dev file lintian appstream desktop-file-utils man-db groff-base
  poppler-utils fonts-dejavu-core locales
  python3 python3-numpy python3-brotli python3-fonttools
  clang libclang-rt-dev xclip python3-xlib
)

bash "$(dirname "$0")/install-missing.sh" "${packages[@]}"

# scripts/run.sh starts the program under Russian regional settings: without the locale the C
# library falls back to "C", the separator is "." and the window's title is mangled.
if ! locale -a 2>/dev/null | grep -qix 'ru_RU\.utf-\?8'; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Generating the locale ru_RU.UTF-8"
  $sudo sed -i 's/^# *\(ru_RU\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^ru_RU\.UTF-8 UTF-8' /etc/locale.gen || echo 'ru_RU.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
  $sudo locale-gen
fi
