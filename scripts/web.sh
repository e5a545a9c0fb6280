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

if [ ! -f /usr/share/fonts/woff/fantasque-sans/FantasqueSansMono-Bold.woff ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends fonts-fantasque-sans
fi

# The solver module: built by scripts/build-web.sh when it is there and the module is not.
if [ ! -f build-web/trivekta.mjs ] && [ -x scripts/build-web.sh ]; then
  bash scripts/build-web.sh
fi
if [ ! -f build-web/trivekta.mjs ]; then
  echo "web.sh: build-web/trivekta.mjs is missing: the page will not solve" >&2
fi

site=build-web/site
if [ ! -f "$site/index.html" ] || [ -n "$(find web resources build-web/trivekta.mjs build-web/trivekta.wasm -newer "$site/index.html" 2>/dev/null | head -1)" ]; then
  python3 scripts/web_site.py "$site" build-web >/dev/null
fi
[ "$build_only" -eq 1 ] && exit 0
exec python3 scripts/web_serve.py --port "$port" "$site"
