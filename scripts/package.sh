#!/usr/bin/env bash
# Builds the Debian package into build/packages/ (or the packages/ folder of the build folder
# given as $1) and runs lintian on it.
#   bash scripts/package.sh [build-folder]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
dir=${1:-build}
bash scripts/build.sh "$dir"
deb=$(cd "$dir" && cpack -G DEB | sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p')
[ -n "$deb" ] || { echo "cpack made no package" >&2; exit 1; }
lintian --fail-on error,warning "$deb"
echo "$deb"
