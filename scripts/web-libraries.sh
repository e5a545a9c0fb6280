#!/usr/bin/env bash
# The libraries that the WebAssembly build needs and Debian packages for no such target: GMP (the
# exact arithmetic) and Google Benchmark (the benchmarks), each built from Debian's own source
# package with emscripten, once, into DIR/gmp and DIR/benchmark (DIR: build-web unless given). A
# later run finds them there and does nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-web}
gmp=$PWD/$dir/gmp
benchmark=$PWD/$dir/benchmark
[ -f "$gmp/lib/libgmpxx.a" ] && [ -f "$benchmark/lib/libbenchmark.a" ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
# Debian's patches change GMP's build files, so the build regenerates them as Debian does.
tools=()
for p in autoconf automake libtool dpkg-dev; do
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

if [ ! -f "$gmp/lib/libgmpxx.a" ]; then
  start=$(date +%s)
  src=$(unpack gmp)
  (
    cd "$src"
    autoreconf -fi >autoreconf.log 2>&1
    # Plain C limbs (no assembly for this target), and the C++ classes the solver uses.
    emconfigure ./configure --host=none --build="$(gcc -dumpmachine)" --disable-assembly --enable-cxx \
      --enable-static --disable-shared --prefix="$gmp" CFLAGS=-O2 CXXFLAGS=-O2 \
      gmp_cv_c_double_format="IEEE little endian" >configure.log 2>&1
    emmake make -j2 >make.log 2>&1
    emmake make install >install.log 2>&1
  )
  rm -rf "$PWD/$dir/gmp-build"
  echo "web-libraries: GMP built in $(( $(date +%s) - start )) s"
fi

if [ ! -f "$benchmark/lib/libbenchmark.a" ]; then
  start=$(date +%s)
  src=$(unpack benchmark)
  # Its version comes from git, which a source package has not; Debian's build passes it in.
  version=$(basename "$src" | sed 's/^benchmark-//')
  emcmake cmake -S "$src" -B "$src/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$benchmark" \
    -DGIT_VERSION="$version" -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" \
    -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF -DBENCHMARK_ENABLE_WERROR=OFF \
    -DBENCHMARK_ENABLE_INSTALL=ON -DBENCHMARK_INSTALL_DOCS=OFF >"$src/configure.log" 2>&1
  cmake --build "$src/build" -j2 >"$src/make.log" 2>&1
  cmake --install "$src/build" >/dev/null
  rm -rf "$PWD/$dir/benchmark-build"
  echo "web-libraries: Google Benchmark built in $(( $(date +%s) - start )) s"
fi
