#!/usr/bin/env bash
# GMP for the WebAssembly build. Debian packages no GMP for that target, so this builds one from
# Debian's own source package with emscripten, once, into DIR/gmp (DIR: build-web unless given);
# a later run finds it there and does nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-web}
prefix=$PWD/$dir/gmp
[ -f "$prefix/lib/libgmpxx.a" ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
# Debian's patches change GMP's build files, so the build regenerates them as Debian does.
tools=()
for p in autoconf automake libtool dpkg-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || tools+=("$p")
done
if [ ${#tools[@]} -gt 0 ]; then
  $sudo apt-get update -qq -o DPkg::Lock::Timeout=600
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq -o DPkg::Lock::Timeout=600 --no-install-recommends "${tools[@]}"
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

work=$PWD/$dir/gmp-build
rm -rf "$work"
mkdir -p "$work"
start=$(date +%s)
(cd "$work" && apt-get source -qq gmp >/dev/null)
src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'gmp-*' | head -n 1)
cd "$src"
autoreconf -fi >autoreconf.log 2>&1
# Plain C limbs (no assembly for this target), and the C++ classes the solver uses.
emconfigure ./configure --host=none --build="$(gcc -dumpmachine)" --disable-assembly --enable-cxx \
  --enable-static --disable-shared --prefix="$prefix" CFLAGS=-O2 CXXFLAGS=-O2 \
  gmp_cv_c_double_format="IEEE little endian" >configure.log
emmake make -j2 >make.log
emmake make install >install.log
cd - >/dev/null
rm -rf "$work"
echo "web-gmp: GMP built for WebAssembly in $(( $(date +%s) - start )) s into $prefix"
