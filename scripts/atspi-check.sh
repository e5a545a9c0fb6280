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

pids=()
# The program first, the display last.
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
}
trap cleanup EXIT

# The first free display from :90 on.
display=90
while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ]; do display=$((display + 1)); done
export DISPLAY=":${display}"
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display}" ] && break; sleep 0.1; done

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
