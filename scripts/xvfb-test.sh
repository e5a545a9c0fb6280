#!/usr/bin/env bash
# Runs one test program on a virtual X display of its own (the first free one, chosen by Xvfb),
# for the window tests that read what an X11 window manager would see. Exits 77 (skipped) where
# there is no Xvfb.
#   bash scripts/xvfb-test.sh PROGRAM [ARGS...]
set -euo pipefail
command -v Xvfb >/dev/null || { echo "Xvfb is not installed: skipped" >&2; exit 77; }

displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; rm -f "$displayfile"' EXIT
for _ in $(seq 100); do [ -s "$displayfile" ] && break; sleep 0.1; done
[ -s "$displayfile" ] || { echo "Xvfb did not start" >&2; exit 1; }

DISPLAY=":$(head -n1 "$displayfile")" QT_QPA_PLATFORM=xcb "$@"
