#!/usr/bin/env bash
# Starts the program as a screen reader finds it (a virtual X display, a private D-Bus session
# and the accessibility bus) and drives it through the bus with scripts/atspi_check.py: fields,
# typing, the Solve button, every cell of the table, the answer lines, the message and error
# boxes, the back button and the About window. Builds into build/ unless a build folder is given.
#   bash scripts/atspi-check.sh [build-folder]
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${TRIVEKTA_ATSPI_SESSION:-}" ]; then
  bash scripts/setup.sh
  dir=${1:-build}
  bash scripts/build.sh "$dir"
  # A session bus of our own, ended with this script; the accessibility bus lives inside it.
  exec env TRIVEKTA_ATSPI_SESSION=1 dbus-run-session -- bash "$0" "$dir"
fi
dir=$1

source scripts/virtual-display.sh
start_virtual_display

# The accessibility bus: the session bus starts its launcher on the first request for its address.
# The launcher and the registry, which types keys for clients, need the display too.
dbus-update-activation-environment DISPLAY
for _ in $(seq 50); do
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
  sleep 0.1
done

# Qt serves the bus only when asked to or when the desktop says a reader is running.
env QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8 \
  "$dir/app/trivekta" &
app=$!
pids+=("$app")

# The distribution's Python, where python3-pyatspi is installed.
/usr/bin/python3 scripts/atspi_check.py "$app" "$dir/cli/trivekta-table"
