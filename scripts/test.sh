#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (the window tests on Qt's offscreen
# platform, so no display is needed); then the same core and tool tests with the other extended
# back end, on aarch64 and as WebAssembly under Node (with the web page in a headless browser);
# the GUI-free tests with sanitizers and each fuzz target for a few seconds; last, the Debian
# package built twice must come out the same.
#
# After the main build, the stages run in two lanes side by side, so that one lane's waiting
# (a browser, Node starting, qemu, a link) is the other's compile time. A lane's stages keep
# their order (the WebAssembly comparison needs the other back end's build), and the page's tests
# wait for the other lane's module; each stage's output
# is printed whole when it ends. Ends with each stage's wall and CPU time and the total, also when
# a stage fails.
#   bash scripts/test.sh [ctest options for the main build's tests]
set -euo pipefail
cd "$(dirname "$0")/.."

logs=$(mktemp -d "${TMPDIR:-/tmp}/trivekta-test.XXXXXX")
began=$(date +%s)
lanes=()

clock() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }

# Sets cpu to the CPU seconds used so far by the finished children of this shell (or lane); not
# in a command substitution, whose own children would be counted instead.
cpu_seconds() {
  local user sys
  times >"$logs/times.$BASHPID"
  { read -r _ _ && read -r user sys; } <"$logs/times.$BASHPID"
  cpu=$(awk -v u="$user" -v s="$sys" 'function sec(t) { split(t, p, /[ms]/); return p[1] * 60 + p[2] }
    BEGIN { printf "%d", sec(u) + sec(s) }')
}

print_stage_times() {
  local status=$? pid name wall cpu result total_cpu=0
  for pid in "${lanes[@]}"; do kill -- "$pid" 2>/dev/null || true; done
  echo
  echo "Stage times (wall, CPU):"
  while read -r name wall cpu result; do
    printf '  %-22s %7s %7s  %s\n' "$name" "$(clock "$wall")" "$(clock "$cpu")" "$result"
    total_cpu=$((total_cpu + cpu))
  done < <(cat "$logs/stages" 2>/dev/null)
  printf '  %-22s %7s %7s\n' total "$(clock $(($(date +%s) - began)))" "$(clock $total_cpu)"
  rm -rf "$logs"
  exit "$status"
}
trap print_stage_times EXIT

# Runs one stage (a command) under a name and notes its wall and CPU time. With --quiet its output
# goes to a log that is printed whole at the end of the stage, so that two lanes never interleave.
stage() {
  local quiet=0 name started cpu cpu_before status=0
  [ "$1" != --quiet ] || { quiet=1; shift; }
  name=$1
  shift
  started=$(date +%s)
  cpu_seconds
  cpu_before=$cpu
  if [ $quiet -eq 1 ]; then
    "$@" >"$logs/$name.log" 2>&1 </dev/null || status=$?
  else
    "$@" || status=$?
  fi
  cpu_seconds
  local wall=$(($(date +%s) - started))
  cpu=$((cpu - cpu_before))
  local result=ok
  [ $status -eq 0 ] || result=FAILED
  {
    flock 9
    if [ $quiet -eq 1 ]; then
      printf '\n==== %s: %s in %s ====\n' "$name" "$result" "$(clock $wall)"
      cat "$logs/$name.log"
      printf '==== end of %s ====\n' "$name"
    fi
    echo "$name $wall $cpu $result" >>"$logs/stages"
    [ $status -ne 0 ] || touch "$logs/passed.$name"
  } 9>"$logs/lock"
  return $status
}

main_tests() {
  (cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 300 -j2 "$@")
}

# Everything that the later stages install, now: two lanes must not wait on one package manager.
installs() {
  bash scripts/setup.sh && bash scripts/test-aarch64.sh --install-only && bash scripts/test-web.sh --install-only
}

stage setup installs
export TRIVEKTA_SETUP_DONE=1
stage build bash scripts/build.sh build

# Waits until an earlier stage of the other lane has passed; fails when that lane has ended
# without it.
after() {
  local since=$SECONDS
  until [ -e "$logs/passed.$1" ]; do
    if [ -e "$logs/ended.$2" ]; then
      echo "not run: stage $1 did not pass"
      return 1
    fi
    sleep 5
  done
  echo "waited $(clock $((SECONDS - since))) for stage $1"
}

page_tests() { after web-build 1 && bash scripts/test-web-page.sh; }

# Lane one: the main tests, the other back end (held to build/), then the WebAssembly module, its
# tests under Node (held to build/ byte for byte, its speed set against both native back ends),
# and the Debian package built twice from the committed tree, in different folders: the same bytes.
{
  (
    stage --quiet tests main_tests "$@" &&
      stage --quiet back-ends bash scripts/test-back-ends.sh &&
      stage --quiet web-build bash scripts/test-web.sh --build-only &&
      stage --quiet web bash scripts/test-web.sh --no-page &&
      stage --quiet reproducible-package bash scripts/package-reproducible.sh
  ) || lane_status=$?
  touch "$logs/ended.1"
  exit "${lane_status:-0}"
} &
lanes+=($!)
# Lane two: aarch64 under qemu (held to build/); the page in a browser on lane one's module;
# AddressSanitizer and UndefinedBehaviorSanitizer with the fuzz targets briefly. The lanes are
# balanced by the stages' measured times.
{
  (
    stage --quiet aarch64 bash scripts/test-aarch64.sh &&
      stage --quiet page page_tests &&
      stage --quiet sanitizers bash scripts/sanitize.sh
  ) || lane_status=$?
  touch "$logs/ended.2"
  exit "${lane_status:-0}"
} &
lanes+=($!)

failed=0
for pid in "${lanes[@]}"; do wait "$pid" || failed=1; done
lanes=()
exit $failed
