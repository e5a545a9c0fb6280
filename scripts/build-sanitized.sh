#!/usr/bin/env bash
# Configures and builds the project with Clang, AddressSanitizer and UndefinedBehaviorSanitizer
# (any finding stops the program) and the fuzz targets: the GUI-free code and its tests into
# build-asan/, or with --windows the windows and their tests as well into build-asan-gui/.
# Builds everything, or only the targets named.
#   bash scripts/build-sanitized.sh [--windows] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
gui=OFF
dir=build-asan
if [ "${1:-}" = "--windows" ]; then
  gui=ON
  dir=build-asan-gui
  shift
fi
# Line tables are all that a sanitizer's report needs for file and line, at a fraction of full
# debug information's compile and link time.
cmake -S . -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
  -DTRIVEKTA_GUI="$gui" -DTRIVEKTA_TESTS=ON -DTRIVEKTA_BENCHMARKS=OFF \
  -DTRIVEKTA_SANITIZE=ON -DTRIVEKTA_FUZZ=ON -DTRIVEKTA_TEST_SHARDS=6 >/dev/null
if [ $# -gt 0 ]; then
  cmake --build "$dir" --target "$@"
else
  cmake --build "$dir"
fi
