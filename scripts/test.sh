#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (the window tests on Qt's offscreen
# platform, so no display is needed).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 300 "$@"
