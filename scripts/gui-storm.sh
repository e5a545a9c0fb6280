#!/usr/bin/env bash
# A storm of random input on the window, built with AddressSanitizer and UndefinedBehaviorSanitizer:
# keys, clicks, pastes of long and invalid texts, About window cycles, on a private virtual
# display; every hundred events the window must answer, and at the end the example system must
# solve to its answer (scripts/gui_storm.py). Not part of the test command.
#   bash scripts/gui-storm.sh [EVENTS] [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
events=${1:-1000}
seed=${2:-1}

bash scripts/setup.sh
bash scripts/build-sanitized.sh --windows trivekta

source scripts/virtual-display.sh
start_virtual_display

# The link label opens its address through xdg-open: record it instead of starting a browser.
mkdir -p "$work/bin"
printf '#!/bin/sh\necho "$*" >> "%s/opened"\n' "$work" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"

log=build-asan-gui/gui-storm.log
env PATH="$work/bin:$PATH" QT_QPA_PLATFORM=xcb LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8 \
  UBSAN_OPTIONS=print_stacktrace=1 ASAN_OPTIONS=detect_leaks=1 \
  build-asan-gui/app/trivekta >"$log" 2>&1 &
app=$!
pids+=("$app")

status=0
if ! /usr/bin/python3 scripts/gui_storm.py "$app" "$events" "$seed"; then
  status=1
  import -window root build-asan-gui/gui-storm-failure.png && echo "screen at the failure: build-asan-gui/gui-storm-failure.png"
  kill "$app" 2>/dev/null || true
fi

# The storm closes the window at the end; the program must then end cleanly, leaks included.
for _ in $(seq 300); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app" 2>/dev/null; then
  echo "the program did not end after its window was closed"
  status=1
else
  app_status=0
  wait "$app" || app_status=$?
  pids=("${pids[@]:0:1}")
  if [ "$app_status" -ne 0 ] || grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error' "$log"; then
    echo "the program ended with status $app_status; sanitizer report in $log:"
    grep -E 'ERROR|SUMMARY|runtime error' "$log" | head -5
    status=1
  fi
fi
[ -s "$work/opened" ] && echo "link label presses: $(wc -l <"$work/opened")"
[ "$status" -eq 0 ] && echo "gui storm passed"
exit "$status"
