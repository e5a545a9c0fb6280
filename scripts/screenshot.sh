#!/usr/bin/env bash
# Makes the screenshot that the AppStream metadata shows: the real window, in its results state
# after a solve of the example system, on a virtual display with Russian regional settings.
#   bash scripts/screenshot.sh [build-folder]    -> resources/screenshot-results.png
#   bash scripts/screenshot.sh --installed FILE  -> FILE, starting the program as the desktop
#                                                   menu does: the Exec line of the installed entry
# Publish resources/screenshot-results.png at the <image> address of the metainfo file.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--installed" ]; then
  out=${2:?"--installed needs an output file"}
  entry=/usr/share/applications/trivekta.desktop
  [ -f "$entry" ] || { echo "$entry is not installed" >&2; exit 1; }
  # Exec holds no field codes and no quoting, so its words are the command.
  read -r -a command <<<"$(sed -n 's/^Exec=//p' "$entry" | head -n 1)"
else
  dir=${1:-build}
  out=resources/screenshot-results.png
  bash scripts/setup.sh
  bash scripts/build.sh "$dir"
  command=("$dir/app/trivekta")
fi

source scripts/virtual-display.sh
start_virtual_display

env QT_QPA_PLATFORM=xcb LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8 "${command[@]}" &
pids+=($!)

# The main window: the one shown window of the program's class (the About window stays hidden);
# then the Solve button (200, 320, 113 x 25) at its middle.
window=$(timeout 20 xdotool search --sync --onlyvisible --classname '^trivekta$' | head -n 1)
[ -n "$window" ] || { echo "the main window did not appear" >&2; exit 1; }
sleep 0.5
xdotool mousemove --window "$window" 256 332 click 1
# The answer lines appear when the solve has ended; give the window time to paint them.
sleep 1
xdotool mousemove 0 0
sleep 0.3
import -window "$window" "$work/shot.png"
# No time stamps or other chunks that change from run to run.
convert "$work/shot.png" -strip -define png:exclude-chunks=date,time PNG24:"$out"
echo "$out"
