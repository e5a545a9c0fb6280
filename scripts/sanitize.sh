#!/usr/bin/env bash
# The GUI-free code and its tests under AddressSanitizer and UndefinedBehaviorSanitizer, then
# each fuzz target for a few seconds from its corpus. With --windows the window tests run under
# the sanitizers too (a longer build, in build-asan-gui/).
#   bash scripts/sanitize.sh [--windows]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export UBSAN_OPTIONS=print_stacktrace=1
if [ "${1:-}" = "--windows" ]; then
  bash scripts/build-sanitized.sh --windows
  (cd build-asan-gui && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 600 -j2)
fi
bash scripts/build-sanitized.sh
(cd build-asan && ctest --output-on-failure --timeout 300 -j2)
bash scripts/fuzz.sh 5
