#!/usr/bin/env bash
# Builds the web page into build-web/site/ (when any of its sources is newer) and serves it on
# 127.0.0.1, printing the address. --build-only builds and stops; --port N picks the port.
set -euo pipefail
cd "$(dirname "$0")/.."

port=8023
build_only=0
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) build_only=1 ;;
    --port) port="$2"; shift ;;
    *) echo "usage: scripts/web.sh [--build-only] [--port N]" >&2; exit 2 ;;
  esac
  shift
done

# The answer's face, and what the site script makes of it and of the text files: a WOFF2 of the
# letters used (fontTools), brotli and gzip neighbours for the host to send, the page's script
# without its comments (read by node-acorn).
site_packages=(fonts-fantasque-sans python3-brotli python3-fonttools node-acorn)
command -v node >/dev/null || site_packages+=(nodejs)
bash scripts/install-missing.sh "${site_packages[@]}" >/dev/null

# The solver module, when it is missing: the configuration of scripts/test-web.sh, the page's
# module alone.
if [ ! -f build-web/page/trivekta.mjs ]; then
  bash scripts/install-missing.sh emscripten node-acorn binaryen nodejs >/dev/null
  export NODE_PATH=/usr/share/nodejs
  bash scripts/web-libraries.sh build-web
  emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRIVEKTA_EXTENDED=soft \
    -DTRIVEKTA_GUI=OFF -DTRIVEKTA_TESTS=ON -DTRIVEKTA_BENCHMARKS=ON -DTRIVEKTA_PDF=OFF \
    -DCMAKE_PREFIX_PATH="$PWD/build-web/gmp;$PWD/build-web/benchmark" \
    -DCMAKE_FIND_ROOT_PATH="$PWD/build-web/gmp;$PWD/build-web/benchmark" >/dev/null
  cmake --build build-web --target trivekta_page_module
fi

site=build-web/site
if [ ! -f "$site/index.html" ] || [ -n "$(find web resources scripts/web_site.py scripts/without_comments.js build-web/page/trivekta.mjs build-web/page/trivekta.wasm build-web/page/trivekta.deferred.wasm -newer "$site/index.html" 2>/dev/null | head -1)" ]; then
  # Debian's python3, with its brotli and fontTools, whatever python3 comes first on the PATH.
  /usr/bin/python3 scripts/web_site.py "$site" build-web >/dev/null
fi
[ "$build_only" -eq 1 ] && exit 0
exec /usr/bin/python3 scripts/web_serve.py --port "$port" "$site"
