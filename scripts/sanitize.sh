#!/usr/bin/env bash
# The GUI-free code and its tests under AddressSanitizer and UndefinedBehaviorSanitizer, then
# each fuzz target for a few seconds from its corpus. With --windows the window tests run under
# the sanitizers too (a longer build, in build-asan-gui/).
#   bash scripts/sanitize.sh [--windows]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export UBSAN_OPTIONS=print_stacktrace=1
# Allocation and free stacks two frames deep. A deeper one walks on through GMP's and the C++
# library's frames, which keep no frame pointer: every allocation then records a stack of its own,
# the stack store grows with each one, and the tests that work in exact rationals ran three to five
# times slower. Every fault is still caught and its own stack shown in full; run again with
# ASAN_OPTIONS=malloc_context_size=30 for longer allocation stacks.
asan_options=${ASAN_OPTIONS:-malloc_context_size=2}
if [ "${1:-}" = "--windows" ]; then
  bash scripts/build-sanitized.sh --windows
  (cd build-asan-gui && ASAN_OPTIONS=$asan_options QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 600 -j2)
fi
bash scripts/build-sanitized.sh
(cd build-asan && ASAN_OPTIONS=$asan_options ctest --output-on-failure --timeout 300 -j2)
bash scripts/fuzz.sh 5
