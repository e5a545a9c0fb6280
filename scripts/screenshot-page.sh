#!/usr/bin/env bash
# Makes the README's pictures of the page on a phone: the solve screen after Решить and the
# check screen with a worksheet task's table marked, in headless Chromium at 390 CSS px with touch.
#   bash scripts/screenshot-page.sh              -> resources/web-phone-solve.png, resources/web-phone-check.png
#   bash scripts/screenshot-page.sh DIR [WIDTH]  -> the same pictures in DIR (at WIDTH CSS px, without touch)
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-missing.sh chromium chromium-driver python3-selenium imagemagick
bash scripts/web.sh --build-only
out=${1:-resources}
/usr/bin/python3 scripts/screenshot_page.py build-web/site "$out" ${2:+"$2"}
# No time stamps or other chunks that change from run to run.
for png in "$out"/web-*-solve.png "$out"/web-*-check.png; do
  convert "$png" -strip -define png:exclude-chunks=date,time "$png"
done
