#!/usr/bin/env bash
# Times the whole solve with both back ends of the extended type: bench_back_ends of build/ (its
# default back end) and the same benchmark built with the other back end into build-soft/ (or
# build-x87/), as scripts/test-back-ends.sh configures it; prints both and their ratio.
# Goal: the soft back end no slower than x87. Needs build/ from scripts/build.sh.
#   bash scripts/bench-back-ends.sh [benchmark options, such as --benchmark_repetitions=5]
set -euo pipefail
cd "$(dirname "$0")/.."
main=$(sed -n 's/^TRIVEKTA_EXTENDED:STRING=//p' build/CMakeCache.txt)
if ! grep -q '^TRIVEKTA_HAVE_X87_LONG_DOUBLE:INTERNAL=1' build/CMakeCache.txt; then
  echo "bench-back-ends: no x87 long double here; only the soft back end exists"
  exit 0
fi
other=soft
[ "$main" = soft ] && other=x87
dir=build-$other
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRIVEKTA_EXTENDED=$other \
  -DTRIVEKTA_GUI=OFF -DTRIVEKTA_TESTS=ON -DTRIVEKTA_BENCHMARKS=ON >/dev/null
cmake --build build --target bench_back_ends
cmake --build "$dir" --target bench_back_ends
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for build in build "$dir"; do
  "$build/bench/bench_back_ends" --benchmark_filter='^BM_Solve/' --benchmark_out="$scratch/$(basename "$build").json" \
    --benchmark_out_format=json "$@" >/dev/null
done
python3 - "$scratch/build.json" "$scratch/$dir.json" <<'PY'
import json, sys
times = {}
for path in sys.argv[1:]:
    runs = [b for b in json.load(open(path))["benchmarks"] if b.get("aggregate_name", "median") == "median"]
    for b in runs:
        times[b["run_name"].split("/")[1]] = b["real_time"]
for name in ("x87", "soft"):
    print(f"solve {name}: {times[name]:.2f} us")
print(f"solve soft / solve x87: {times['soft'] / times['x87']:.2f} (goal <= 1)")
PY
