#!/usr/bin/env bash
# Configures and builds everything into build/ (or the folder given as $1), with the package's
# compiler and linker flags (scripts/package-flags.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
mkdir -p "$dir"
. scripts/package-flags.sh "$PWD" "$(cd "$dir" && pwd)"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRIVEKTA_GUI=ON -DTRIVEKTA_TESTS=ON -DTRIVEKTA_BENCHMARKS=ON \
  -DCMAKE_CXX_FLAGS="$package_cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$package_ldflags" >/dev/null
cmake --build "$dir"
