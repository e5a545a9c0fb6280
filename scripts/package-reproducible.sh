#!/usr/bin/env bash
# Shows that the Debian package is reproducible: two builds of the committed tree (HEAD), in
# folders of different names and depths, the second from a copy with every file's time changed
# and without a compiler cache, must give the same .deb bytes. When they differ, says which
# packaged files differ.
# The first is build/'s own package when build/ is a build of HEAD as it stands (no changes to
# tracked files) with the package's flags and no compiler cache, as scripts/build.sh makes it in
# the test command: its programs are not built again here, and lintian has looked at that package
# in its test (package.deb). Otherwise the first is built here as well, from a copy of HEAD, and
# lintian looks at it on one core while the second builds: the second, if the same bytes, would
# get the same verdict. Neither build here has the tests (scripts/package.sh configures without
# them).
#   bash scripts/package-reproducible.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
scratch=$(mktemp -d)
trap '[ -z "${lintian_pid:-}" ] || kill "$lintian_pid" 2>/dev/null || true; rm -rf "$scratch"' EXIT
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct HEAD)
# No compiler cache, and so the unity build of a clean build (CMakeLists.txt).
export CCACHE_DISABLE=1
unset CMAKE_CXX_COMPILER_LAUNCHER CMAKE_C_COMPILER_LAUNCHER
trees=("$scratch/a/trivekta" "$scratch/second/deeper/trivekta-$(git rev-parse --short HEAD)")
debs=()
if [ -f build/CMakeCache.txt ] && git diff --quiet HEAD -- &&
  ! grep -q '^CMAKE_CXX_COMPILER_LAUNCHER:STRING=.' build/CMakeCache.txt; then
  . scripts/package-flags.sh "$PWD" "$PWD/build"
  if grep -qxF "CMAKE_CXX_FLAGS:STRING=$package_cxxflags" build/CMakeCache.txt; then
    # Qt's resource files carry a time for each file they hold: made again with the commit's
    # (SOURCE_DATE_EPOCH), as the second build makes them.
    ninja -C build -t targets all | sed -n 's|^\([^/][^:]*/\.rcc/qrc_[^:]*\.cpp\): CUSTOM_COMMAND$|build/\1|p' | xargs -r rm -f
    cmake --build build >"$scratch/build.log" 2>&1 || { tail -n 30 "$scratch/build.log"; exit 1; }
    debs+=("$(cd build && cpack -G DEB -B "$scratch/build-package" | sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p')")
    [ -n "${debs[0]}" ] || { echo "cpack made no package in build/" >&2; exit 1; }
    echo "first: the package of build/, built from HEAD with the package's flags"
    trees=("${trees[1]}")
  fi
fi
for tree in "${trees[@]}"; do
  mkdir -p "$tree"
  git archive HEAD | tar -x -C "$tree"
  [ ${#debs[@]} -eq 0 ] || find "$tree" -exec touch -h -d '2001-02-03 04:05:06' {} +
  (cd "$tree" && TRIVEKTA_PACKAGE_LINTIAN=0 bash scripts/package.sh >"$tree.log" 2>&1) ||
    { tail -n 30 "$tree.log"; exit 1; }
  debs+=("$(tail -n 1 "$tree.log")")
  if [ "$tree" = "${trees[0]}" ] && [ ${#trees[@]} -eq 2 ]; then
    lintian --fail-on error,warning "${debs[0]}" >"$scratch/lintian.log" 2>&1 &
    lintian_pid=$!
  fi
done
if [ -n "${lintian_pid:-}" ]; then
  wait "$lintian_pid" || { cat "$scratch/lintian.log"; echo "lintian failed on ${debs[0]}" >&2; exit 1; }
  cat "$scratch/lintian.log"
fi
if cmp -s "${debs[0]}" "${debs[1]}"; then
  echo "reproducible: $(basename "${debs[0]}") built twice is the same $(stat -c %s "${debs[0]}") bytes," \
    "sha256 $(sha256sum "${debs[0]}" | cut -d ' ' -f 1)"
  exit 0
fi
echo "NOT reproducible: the two builds of $(basename "${debs[0]}") differ"
for i in 0 1; do
  dpkg-deb -R "${debs[$i]}" "$scratch/unpacked$i" 2>/dev/null || true
  (cd "$scratch/unpacked$i" && find . -type f -exec sha256sum {} + | sort -k 2) >"$scratch/sums$i"
done
diff "$scratch/sums0" "$scratch/sums1" || exit 1
echo "every packaged file is the same: the archives' own headers differ"
exit 1
