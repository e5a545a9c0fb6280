#!/usr/bin/env bash
# Builds the fuzz targets (libFuzzer, with AddressSanitizer and UndefinedBehaviorSanitizer) and
# runs each for SECONDS (default 60), starting from its seed corpus in fuzz/corpus/. New inputs
# collect in build-asan/fuzz/corpus/, findings in build-asan/fuzz/findings/. Exits non-zero when
# a target finds anything.
#   bash scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
targets=(parse number_text batch check check_own check_class)
# Inputs kept small where a larger one only costs time: a table of three equations fits in 1 KB,
# an own table's system in 92 bytes, a class folder's eight entries in 1 KB.
declare -A max_len=([check]=1024 [check_own]=128 [check_class]=1024)

bash scripts/setup.sh
bash scripts/build-sanitized.sh "${targets[@]/#/fuzz_}"

export UBSAN_OPTIONS=print_stacktrace=1
# Marking allocates many small numbers; a 16 MB quarantine (not 256) still catches a use of
# memory freed by the same input, without touching fresh pages for every allocation, and short
# allocation stacks keep each malloc cheap. About twice the runs a second.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16:malloc_context_size=5:max_malloc_fill_size=0}
# Each target is one process on one core: two run side by side.
fuzz_one() {
  local t=$1 work findings log limit=() runs
  work=build-asan/fuzz/corpus/$t
  findings=build-asan/fuzz/findings/$t
  log=build-asan/fuzz/$t.log
  mkdir -p "$work" "$findings"
  [ -n "${max_len[$t]:-}" ] && limit=(-max_len="${max_len[$t]}")
  if build-asan/fuzz/fuzz_"$t" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 "${limit[@]}" \
      -artifact_prefix="$findings/" "$work" "fuzz/corpus/$t" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz_$t: ${runs:-?} runs in ${seconds} s ($((${runs:-0} / seconds)) a second), corpus $(ls "$work" | wc -l) inputs, nothing found"
  else
    echo "fuzz_$t: FINDING (log $log, input in $findings/)"
    grep -E 'check failed|ERROR|SUMMARY|runtime error' "$log" | head -5 || true
    return 1
  fi
}
found=0
mkdir -p build-asan/fuzz
for ((i = 0; i < ${#targets[@]}; i += 2)); do
  lanes=()
  for t in "${targets[@]:i:2}"; do
    fuzz_one "$t" >"build-asan/fuzz/$t.result" &
    lanes+=("$t:$!")
  done
  for lane in "${lanes[@]}"; do
    wait "${lane#*:}" || found=1
    cat "build-asan/fuzz/${lane%%:*}.result"
  done
done
exit "$found"
