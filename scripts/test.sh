#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (the window tests on Qt's offscreen
# platform, so no display is needed); then the GUI-free tests with sanitizers and each fuzz
# target for a few seconds, and the same core and tool tests with the other extended back end, on
# aarch64 and as WebAssembly under Node (with the web page in a headless browser); last, the
# Debian package built twice must come out the same.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 300 "$@")
# The other back end of the extended type, and an aarch64 build under qemu, both held to build/.
bash scripts/test-back-ends.sh
bash scripts/test-aarch64.sh
# The WebAssembly build under Node, held to build/ byte for byte.
bash scripts/test-web.sh
# Again under AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzz targets briefly.
bash scripts/sanitize.sh
# The Debian package built twice from the committed tree, in different folders: the same bytes.
bash scripts/package-reproducible.sh
