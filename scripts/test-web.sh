#!/usr/bin/env bash
# Builds the number core, the solver and the command-line tool as a WebAssembly module with
# emscripten into build-web/ (GMP's mini-gmp and Google Benchmark for it from Debian's source
# packages, once), runs the core's tests under Node, runs the native tool's process tests on the
# Node command, holds the Node command to the native tool byte for byte, and sets the module's solve
# against the native ones. Needs build/ from scripts/build.sh.
# Then the page in a browser (scripts/test-web-page.sh).
#   scripts/test-web.sh [--install-only | --build-only | --no-page] [SYSTEMS]
#     SYSTEMS         random systems for the comparison, default 10000
#     --install-only  installs what this and the page's tests need, and stops
#     --build-only    builds the module and its tests, and stops
#     --no-page       everything but the page's tests (scripts/test.sh runs those beside it)
set -euo pipefail
cd "$(dirname "$0")/.."
mode=all
case "${1:-}" in
  --install-only | --build-only | --no-page) mode=${1#--}; shift ;;
esac
systems=${1:-10000}

packages=(emscripten node-acorn binaryen googletest dpkg-dev python3)
command -v node >/dev/null || packages+=(nodejs)
bash scripts/install-missing.sh "${packages[@]}" >/dev/null
# Debian's emscripten finds its JavaScript parser (node-acorn) only there.
export NODE_PATH=/usr/share/nodejs
if [ $mode = install-only ]; then
  bash scripts/test-web-page.sh --install-only
  exit 0
fi

bash scripts/web-libraries.sh build-web
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRIVEKTA_EXTENDED=soft \
  -DTRIVEKTA_GUI=OFF -DTRIVEKTA_TESTS=ON -DTRIVEKTA_BENCHMARKS=ON -DTRIVEKTA_TEST_SHARDS=6 \
  -DCMAKE_PREFIX_PATH="$PWD/build-web/gmp;$PWD/build-web/benchmark" \
  -DCMAKE_FIND_ROOT_PATH="$PWD/build-web/gmp;$PWD/build-web/benchmark" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" >/dev/null
cmake --build build-web
[ $mode != build-only ] || exit 0
(cd build-web && ctest --output-on-failure --timeout 600 -j2)
TRIVEKTA_WEB_BUILD="$PWD/build-web" node --test tests/web/

# The native tool's tests that start it as a process, on the Node command instead: in two
# halves side by side (GoogleTest's shards), as each mostly waits for Node to start.
TRIVEKTA_TABLE_UNDER_TEST="$PWD/build-web/trivekta-table.mjs" \
  bash scripts/halves.sh build-web/cli-tool-tests.log build/tests/cli/cli_tool_tests ||
  { echo "test-web: the tool's process tests failed on the Node command" >&2; exit 1; }
python3 scripts/compare_web.py --systems "$systems" build/cli/trivekta-table -- node build-web/trivekta-table.mjs

# The solve in WebAssembly under Node against the native x87 (build/) and soft (build-soft/, made
# by scripts/test-back-ends.sh) ones, one after the other.
[ -x build-soft/bench/bench_back_ends ] || bash scripts/bench-back-ends.sh >/dev/null
for native in build build-soft; do
  "$native/bench/bench_back_ends" --benchmark_filter=BM_Solve --benchmark_out="build-web/bench-$native.json" \
    --benchmark_out_format=json >/dev/null 2>&1
done
node build-web/bench/bench_back_ends.js --benchmark_filter=BM_Solve --benchmark_out=build-web/bench-web.json \
  --benchmark_out_format=json >/dev/null 2>&1
python3 - build-web/bench-build.json build-web/bench-build-soft.json build-web/bench-web.json <<'PY'
import json, sys
times = {}
for where, path in (("native", sys.argv[1]), ("native", sys.argv[2]), ("web", sys.argv[3])):
    with open(path) as results:
        for b in json.load(results)["benchmarks"]:
            times[f"{where} {b['name']}"] = b["real_time"]
for name, t in sorted(times.items()):
    print(f"{name:26} {t:8.2f} us")
web = times["web BM_Solve/soft"]
print(f"solve WebAssembly / native soft: {web / times['native BM_Solve/soft']:.2f} (goal <= 2)")
print(f"solve WebAssembly / native x87:  {web / times['native BM_Solve/x87']:.2f}")
print(f"solve native soft / native x87:  {times['native BM_Solve/soft'] / times['native BM_Solve/x87']:.2f} (goal <= 1.2)")
PY

for file in build-web/trivekta.wasm build-web/trivekta.mjs build-web/page/trivekta.mjs build-web/page/trivekta.wasm \
            build-web/page/trivekta.deferred.wasm; do
  echo "$file: $(stat -c %s "$file") bytes, $(gzip -9 -c "$file" | wc -c) gzipped"
done

# The page itself in a real browser, on this module.
[ $mode = no-page ] || bash scripts/test-web-page.sh
