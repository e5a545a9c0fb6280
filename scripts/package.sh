#!/usr/bin/env bash
# Builds the Debian package into build/packages/ (or the packages/ folder of the build folder
# given as $1) and runs lintian on it.
#   bash scripts/package.sh [build-folder]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
dir=${1:-build}
bash scripts/build.sh "$dir"
(cd "$dir" && cpack -G DEB >/dev/null)
deb=$(ls "$dir"/packages/trivekta_*.deb)
lintian --fail-on error,warning "$deb"
echo "$deb"
