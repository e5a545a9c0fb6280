#!/usr/bin/env bash
# ARM64 for real: cross-builds the number core, the command-line tool and their tests for aarch64
# (where long double is not the x87 format, so the soft back end is chosen), runs those tests
# under qemu, and compares the tool's JSON tables with those of the x86-64 build in build/ on
# 10,000 random systems: not one byte may differ. The build stays in build-aarch64/.
#
# Installs what is missing: the cross compiler, qemu's user-mode emulation, and, through Debian's
# multiarch, the arm64 Qt Core (the tool reads the regional settings with it, as the window does),
# GoogleTest and GMP. With --install-only it installs them and stops.
#   bash scripts/test-aarch64.sh [--install-only]
set -euo pipefail
cd "$(dirname "$0")/.."

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
update=0
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  $sudo dpkg --add-architecture arm64
  update=1
fi
packages=(g++-aarch64-linux-gnu qemu-user qt6-base-dev:arm64 libgtest-dev:arm64 libgmp-dev:arm64)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ $update -eq 1 ] || ! apt-get install -s -qq "${missing[@]}" >/dev/null 2>&1; then $sudo apt-get update -qq; fi
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
[ "${1:-}" != --install-only ] || exit 0

[ -x build/cli/trivekta-table ] || bash scripts/build.sh build
# A plain ARMv8-A core: the programs are built for one and use none of the optional features that
# qemu's default model ("max") emulates; the tests ran 8 to 10 % slower on that.
export QEMU_CPU=${QEMU_CPU:-cortex-a72}

cmake -S . -B build-aarch64 -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/aarch64-linux-gnu.cmake" \
  -DTRIVEKTA_GUI=OFF -DTRIVEKTA_TESTS=ON -DTRIVEKTA_BENCHMARKS=OFF -DTRIVEKTA_TEST_SHARDS=6 >/dev/null
grep -q '^TRIVEKTA_EXTENDED:STRING=soft$' build-aarch64/CMakeCache.txt
cmake --build build-aarch64
(cd build-aarch64 && ctest --output-on-failure --timeout 600 -j2)
python3 scripts/compare_tables.py --systems 10000 --seed 64 \
  build/cli/trivekta-table -- qemu-aarch64 build-aarch64/cli/trivekta-table
