#!/usr/bin/env bash
# Builds the Debian package into build-package/packages/ (or the packages/ folder of the build
# folder given as $1) and runs lintian on it.
#   bash scripts/package.sh [build-folder]
# TRIVEKTA_PACKAGE_LINTIAN=0 leaves lintian out (scripts/package-reproducible.sh, for the second
# build of the same bytes).
# The programs get the flags of scripts/package-flags.sh (Debian's hardening among them). The
# package is reproducible: the same commit built in any folder, at any time, gives the same bytes
# (scripts/package-reproducible.sh shows it). For that, every time stamp is SOURCE_DATE_EPOCH (the
# last commit's time, else the release date), and no folder's path stays in a binary.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
src=$PWD
dir=${1:-build-package}
mkdir -p "$dir"
build=$(cd "$dir" && pwd)

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) ||
    SOURCE_DATE_EPOCH=$(date -u -d "$(sed -n 's/^set(TRIVEKTA_RELEASE_DATE "\(.*\)")$/\1/p' CMakeLists.txt)" +%s)
fi
export SOURCE_DATE_EPOCH

. scripts/package-flags.sh "$src" "$build"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRIVEKTA_GUI=ON -DTRIVEKTA_TESTS=OFF \
  -DTRIVEKTA_BENCHMARKS=OFF -DCMAKE_CXX_FLAGS="$package_cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$package_ldflags" >/dev/null
cmake --build "$dir"
deb=$(cd "$dir" && cpack -G DEB | sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p')
[ -n "$deb" ] || { echo "cpack made no package" >&2; exit 1; }
[ "${TRIVEKTA_PACKAGE_LINTIAN:-1}" = 0 ] || lintian --fail-on error,warning "$deb"
echo "$deb"
