#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (the window tests on Qt's offscreen
# platform, so no display is needed); then the same core and tool tests with the other extended
# back end, on aarch64 and as WebAssembly under Node (with the web page in a headless browser);
# the GUI-free tests with sanitizers and each fuzz target for a few seconds; last, the Debian
# package built twice must come out the same. Ends with each stage's wall time and the total,
# also when a stage fails (then the stages run so far and the one that failed).
#   bash scripts/test.sh [ctest options for the main build's tests]
set -euo pipefail
cd "$(dirname "$0")/.."

names=()
seconds=()
current=""
started=0
began=$(date +%s)

clock() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }

print_stage_times() {
  local status=$? i
  echo
  echo "Stage times (wall):"
  for i in "${!names[@]}"; do
    printf '  %-22s %7s\n' "${names[$i]}" "$(clock "${seconds[$i]}")"
  done
  [ -z "$current" ] || printf '  %-22s %7s  FAILED\n' "$current" "$(clock $(($(date +%s) - started)))"
  printf '  %-22s %7s\n' total "$(clock $(($(date +%s) - began)))"
  exit "$status"
}
trap print_stage_times EXIT

# Runs one stage (a command) under a name, keeping its wall time.
stage() {
  current=$1
  shift
  started=$(date +%s)
  "$@"
  names+=("$current")
  seconds+=($(($(date +%s) - started)))
  current=""
}

main_tests() {
  (cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 300 -j2 "$@")
}

stage setup bash scripts/setup.sh
export TRIVEKTA_SETUP_DONE=1
stage build bash scripts/build.sh build
stage tests main_tests "$@"
# The other back end of the extended type, and an aarch64 build under qemu, both held to build/.
stage back-ends bash scripts/test-back-ends.sh
stage aarch64 bash scripts/test-aarch64.sh
# The WebAssembly build under Node, held to build/ byte for byte, and the page in a browser.
stage web bash scripts/test-web.sh
# Again under AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzz targets briefly.
stage sanitizers bash scripts/sanitize.sh
# The Debian package built twice from the committed tree, in different folders: the same bytes.
stage reproducible-package bash scripts/package-reproducible.sh
