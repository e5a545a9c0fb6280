#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program with Russian regional settings, so
# that the decimal separator is a comma and the example system solves at once.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: start this from a desktop session (or under xvfb-run)." >&2
  exit 1
fi
exec env LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8 build/app/trivekta
