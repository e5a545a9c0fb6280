#!/usr/bin/env bash
# Configures and builds everything into build/ (or the folder given as $1).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRIVEKTA_GUI=ON -DTRIVEKTA_TESTS=ON -DTRIVEKTA_BENCHMARKS=ON >/dev/null
cmake --build "$dir"
