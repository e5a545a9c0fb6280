#!/usr/bin/env bash
# Builds the number core, the solver and the command-line tool as a WebAssembly module with
# emscripten into build-web/ (GMP for it from Debian's source package, once), runs the core's
# tests under Node, holds the Node command to the native tool byte for byte, and prints the
# module's solve speed against the native one. Needs build/ from scripts/build.sh.
#   scripts/test-web.sh [SYSTEMS]    (random systems for the comparison, default 10000)
set -euo pipefail
cd "$(dirname "$0")/.."
systems=${1:-10000}

packages=(emscripten node-acorn binaryen googletest autoconf automake libtool dpkg-dev python3)
command -v node >/dev/null || packages+=(nodejs)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq -o DPkg::Lock::Timeout=600
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq -o DPkg::Lock::Timeout=600 \
    --no-install-recommends "${missing[@]}" >/dev/null
fi
# Debian's emscripten finds its JavaScript parser (node-acorn) only there.
export NODE_PATH=/usr/share/nodejs

bash scripts/web-gmp.sh build-web
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRIVEKTA_EXTENDED=soft \
  -DTRIVEKTA_GUI=OFF -DTRIVEKTA_TESTS=ON -DTRIVEKTA_BENCHMARKS=ON -DTRIVEKTA_PDF=OFF \
  -DCMAKE_PREFIX_PATH="$PWD/build-web/gmp" -DCMAKE_FIND_ROOT_PATH="$PWD/build-web/gmp" >/dev/null
cmake --build build-web
(cd build-web && ctest --output-on-failure --timeout 600)

python3 scripts/compare_web.py --systems "$systems" build/cli/trivekta-table -- node build-web/trivekta-table.mjs

for file in build-web/trivekta.wasm build-web/trivekta.mjs; do
  echo "$file: $(stat -c %s "$file") bytes, $(gzip -9 -c "$file" | wc -c) gzipped"
done

# The page itself in a real browser, on this module.
bash scripts/test-web-page.sh
