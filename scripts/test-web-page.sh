#!/usr/bin/env bash
# The web page's tests in a real headless Chromium (Debian's chromium and chromium-driver, driven
# from python3-selenium), against the native trivekta-table; axe-core comes from the npm registry
# at the version in tests/web/package-lock.json. Screenshots and the printed worksheet go to
# build-web/shots/. With --install-only it installs what they need and stops.
#   bash scripts/test-web-page.sh [--install-only]
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(chromium chromium-driver python3-selenium poppler-utils fonts-fantasque-sans python3-brotli python3-fonttools node-acorn
          cmake ninja-build)
# A Node.js from elsewhere brings its own npm; Debian's are packaged apart.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
bash scripts/install-missing.sh "${packages[@]}"

(cd tests/web && npm ci --no-audit --no-fund --silent)
[ "${1:-}" != --install-only ] || exit 0

# The native tool that the page is held against.
if [ ! -x build/cli/trivekta-table ]; then
  [ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build --target trivekta-table -j2
fi

# The test server itself: what it serves and whom its tool endpoint answers. The site script's
# bundle of the page's modules.
/usr/bin/python3 tests/web/test_serve.py
/usr/bin/python3 tests/web/test_site.py

bash scripts/web.sh --build-only
# Debian's python3 with its selenium, whatever python3 comes first on the PATH. In two halves side
# by side, each with its own browser, as the tests mostly wait on the page.
TRIVEKTA_TABLE="$PWD/build/cli/trivekta-table" TRIVEKTA_SITE="$PWD/build-web/site" \
  bash scripts/halves.sh build-web/page-tests.log /usr/bin/python3 tests/web/test_page.py ||
  { echo "test-web-page: the page's tests failed" >&2; exit 1; }
