#!/usr/bin/env bash
# The libraries that the WebAssembly build needs and Debian packages for no such target, built
# with emscripten from Debian's own source packages, once, into DIR/gmp and DIR/benchmark (DIR:
# build-web unless given); a later run finds them there and does nothing.
#   - The exact arithmetic: GMP's mini-gmp and mini-mpq (GMP's own small copies of the mpz and
#     mpq functions, two C files, built in seconds where the whole library takes minutes), with
#     web/module/gmp/gmpxx.h for the C++ classes; gmpxx.pc finds them for the build.
#   - Google Benchmark (the benchmarks), its sources compiled a few at a time: a third of the CPU.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-web}
gmp=$PWD/$dir/gmp
benchmark=$PWD/$dir/benchmark
# A whole GMP from before mini-gmp: replaced, and the build folder configured anew to find it.
if [ -d "$gmp" ] && [ ! -f "$gmp/lib/libgmp.a.mini" ]; then
  rm -rf "$gmp"
  rm -f "$dir/CMakeCache.txt"
fi
# The C++ classes and the header that joins mini-gmp's two, always as they are in the tree.
mkdir -p "$gmp/include"
install -C -m 644 web/module/gmp/gmp.h web/module/gmp/gmpxx.h "$gmp/include/"
[ -f "$gmp/lib/libgmp.a.mini" ] && [ -f "$benchmark/lib/libbenchmark.a" ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
# apt-get source unpacks with dpkg-source.
tools=()
for p in dpkg-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || tools+=("$p")
done
if [ ${#tools[@]} -gt 0 ]; then
  $sudo apt-get update -qq -o DPkg::Lock::Timeout=600
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq -o DPkg::Lock::Timeout=600 \
    --no-install-recommends "${tools[@]}" >/dev/null
fi
# apt-get source needs a source entry; make one from the binary entries this machine already has.
if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      $sudo tee /etc/apt/sources.list.d/trivekta-deb-src.sources >/dev/null
  else
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list |
      $sudo tee /etc/apt/sources.list.d/trivekta-deb-src.list >/dev/null
  fi
  $sudo apt-get update -qq -o DPkg::Lock::Timeout=600
fi

# Fetches and unpacks Debian's source package $1 into DIR/$1-build; prints the source folder.
unpack() {
  local work=$PWD/$dir/$1-build
  rm -rf "$work"
  mkdir -p "$work"
  (cd "$work" && apt-get source -qq "$1" >/dev/null 2>&1)
  find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

if [ ! -f "$gmp/lib/libgmp.a.mini" ]; then
  start=$(date +%s)
  # Only the four files of mini-gmp from GMP's source (Debian patches none of them).
  work=$PWD/$dir/gmp-build
  rm -rf "$work"
  mkdir -p "$work" "$gmp/lib/pkgconfig"
  (cd "$work" && apt-get source --download-only -qq gmp >/dev/null 2>&1)
  orig=$(find "$work" -maxdepth 1 -name 'gmp_*.orig.tar.*' | head -n 1)
  [ -n "$orig" ] || { echo "web-libraries: apt-get source gmp gave no source" >&2; exit 1; }
  tar -xf "$orig" -C "$work" --strip-components=2 --wildcards '*/mini-gmp/mini-gmp.[ch]' '*/mini-gmp/mini-mpq.[ch]'
  # One unit, mini-mpq.c after mini-gmp.c, as mini-gmp's README has it: mini-mpq.c on its own
  # lacks a macro of mini-gmp.c (GMP_LIMB_MAX) in this version.
  printf '#include "mini-gmp.c"\n#include "mini-mpq.c"\n' >"$work/mini-gmpq.c"
  emcc -O2 -c "$work/mini-gmpq.c" -o "$work/mini-gmpq.o"
  emar rcs "$gmp/lib/libgmp.a" "$work/mini-gmpq.o"
  install -m 644 "$work/mini-gmp.h" "$work/mini-mpq.h" "$gmp/include/"
  cat >"$gmp/lib/pkgconfig/gmpxx.pc" <<PC
prefix=$gmp
Name: gmpxx
Description: GMP's mini-gmp and mini-mpq with C++ classes, for WebAssembly
Version: $(basename "$orig" | sed 's/^gmp_\([0-9.]*\).*/\1/')
Cflags: -I\${prefix}/include
Libs: -L\${prefix}/lib -lgmp
PC
  sed 's/^Name: gmpxx$/Name: gmp/' "$gmp/lib/pkgconfig/gmpxx.pc" >"$gmp/lib/pkgconfig/gmp.pc"
  touch "$gmp/lib/libgmp.a.mini"
  rm -rf "$work"
  echo "web-libraries: mini-gmp built in $(( $(date +%s) - start )) s"
fi

if [ ! -f "$benchmark/lib/libbenchmark.a" ]; then
  start=$(date +%s)
  src=$(unpack benchmark)
  # Its version comes from git, which a source package has not; Debian's build passes it in.
  version=$(basename "$src" | sed 's/^benchmark-//')
  emcmake cmake -S "$src" -B "$src/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$benchmark" \
    -DGIT_VERSION="$version" -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" \
    -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF -DBENCHMARK_ENABLE_WERROR=OFF \
    -DBENCHMARK_ENABLE_INSTALL=ON -DBENCHMARK_INSTALL_DOCS=OFF -DCMAKE_UNITY_BUILD=ON >"$src/configure.log" 2>&1
  cmake --build "$src/build" -j2 >"$src/make.log" 2>&1
  cmake --install "$src/build" >/dev/null
  rm -rf "$PWD/$dir/benchmark-build"
  echo "web-libraries: Google Benchmark built in $(( $(date +%s) - start )) s"
fi
