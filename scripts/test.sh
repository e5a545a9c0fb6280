#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (the window tests on Qt's offscreen
# platform, so no display is needed); then the same core and tool tests with the other extended
# back end, on aarch64 and as WebAssembly under Node (with the web page in a headless browser);
# the GUI-free tests with sanitizers and each fuzz target for a few seconds; last, the Debian
# package built twice must come out the same.
#
# After the installs, two workers take the stages side by side, so that one's waiting (a browser,
# Node starting, qemu, a link) is the other's compile time: each takes the first stage of the list
# below that nobody has taken and whose inputs are ready, so the two stay busy whatever each
# stage's time on this machine. A stage whose input failed is not run (and counts as failed);
# the others still run. Each stage's output is printed whole when it ends. Ends with each stage's
# wall and CPU time and the total, also when a stage fails.
#   bash scripts/test.sh [ctest options for the main build's tests]
set -euo pipefail
cd "$(dirname "$0")/.."

logs=$(mktemp -d "${TMPDIR:-/tmp}/trivekta-test.XXXXXX")
began=$(date +%s)
workers=()

clock() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }

# Sets cpu to the CPU seconds used so far by the finished children of this shell (or worker); not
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
  for pid in "${workers[@]}"; do kill -- "$pid" 2>/dev/null || true; done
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
# goes to a log that is printed whole at the end of the stage, so that two workers never interleave.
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

# The main build's tests, with the options given to this script.
test_options=("$@")
main_tests() {
  (cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 300 -j2 "${test_options[@]}")
}

# Everything that the later stages install, now: two workers must not wait on one package manager.
installs() {
  bash scripts/setup.sh && bash scripts/test-aarch64.sh --install-only && bash scripts/test-web.sh --install-only
}

stage setup installs
export TRIVEKTA_SETUP_DONE=1

# The stages in the order they are taken (the longest chains first: the main build, and beside it
# the module's build, which needs nothing of it, before their tests; aarch64 under qemu, the
# longest stage, early; the page beside the longest compiles and tests rather than at the end),
# with the command of each and the stages whose output it needs.
plan=(build web-build tests aarch64 back-ends page sanitizers web reproducible-package)
declare -A command=(
  [build]="bash scripts/build.sh build"
  [tests]="main_tests"
  [back-ends]="bash scripts/test-back-ends.sh"               # the other back end, held to build/
  [web-build]="bash scripts/test-web.sh --build-only"        # the WebAssembly module and its tests
  [web]="bash scripts/test-web.sh --no-page"                 # those under Node, held to build/
  [page]="bash scripts/test-web-page.sh"                     # the page in a browser, on the module
  [aarch64]="bash scripts/test-aarch64.sh"                   # under qemu, held to build/
  [sanitizers]="bash scripts/sanitize.sh"                    # and the fuzz targets briefly
  [reproducible-package]="bash scripts/package-reproducible.sh"
)
declare -A needs=([tests]=build [aarch64]=build [back-ends]=build [page]="web-build build"
                  [web]="web-build back-ends build" [reproducible-package]="build tests")

# Takes stages until none is left: the first untaken one whose inputs have ended.
worker() {
  local name dep picked waiting
  while :; do
    picked=""
    waiting=0
    for name in "${plan[@]}"; do
      [ ! -e "$logs/taken.$name" ] || continue
      waiting=1
      for dep in ${needs[$name]:-}; do [ -e "$logs/ended.$dep" ] || continue 2; done
      if mkdir "$logs/taken.$name" 2>/dev/null; then
        picked=$name
        break
      fi
    done
    if [ -z "$picked" ]; then
      [ $waiting -eq 1 ] || return 0
      sleep 2
      continue
    fi
    local missing=""
    for dep in ${needs[$picked]:-}; do [ -e "$logs/passed.$dep" ] || missing+=" $dep"; done
    if [ -n "$missing" ]; then
      {
        flock 9
        printf '\n==== %s: not run, as%s failed ====\n' "$picked" "$missing"
        echo "$picked 0 0 NOT-RUN" >>"$logs/stages"
      } 9>"$logs/lock"
    else
      # shellcheck disable=SC2086
      stage --quiet "$picked" ${command[$picked]} || true
    fi
    touch "$logs/ended.$picked"
  done
}

for _ in 1 2; do
  worker &
  workers+=($!)
done
for pid in "${workers[@]}"; do wait "$pid"; done
workers=()
! grep -qv ' ok$' "$logs/stages"
