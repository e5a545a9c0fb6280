#!/usr/bin/env bash
# Builds the core, the command-line tool and their tests again with the other back end of the
# extended type (soft where build/ has x87, and the other way round), runs those tests, and
# compares whole tables of both builds on random systems. Needs build/ from scripts/build.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
main=$(sed -n 's/^TRIVEKTA_EXTENDED:STRING=//p' build/CMakeCache.txt)
if [ "$main" = soft ]; then
  other=x87
  if ! grep -q '^TRIVEKTA_HAVE_X87_LONG_DOUBLE:INTERNAL=1' build/CMakeCache.txt; then
    echo "test-back-ends: no x87 long double here; only the soft back end is built"
    exit 0
  fi
else
  other=soft
fi
dir=build-$other
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRIVEKTA_EXTENDED=$other \
  -DTRIVEKTA_GUI=OFF -DTRIVEKTA_TESTS=ON -DTRIVEKTA_BENCHMARKS=ON >/dev/null
# Of the benchmarks, only the one that scripts/test-web.sh runs here: the others time nothing
# that build/ does not.
targets=$(sed -n 's/^build all: phony //p' "$dir/build.ninja" | tr ' ' '\n' | grep -vx bench/all)
cmake --build "$dir" --target $targets bench_back_ends
(cd "$dir" && ctest --output-on-failure --timeout 300 -j2)
python3 scripts/compare_tables.py --systems 20000 --seed 15 build/cli/trivekta-table -- "$dir/cli/trivekta-table"
