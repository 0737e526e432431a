#!/usr/bin/env bash
# Remakes the README's screenshots from the real windows (no display needed).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" build
export QT_QPA_PLATFORM=offscreen
"$root/build/tools/ledgerow_screenshots" "$root/docs" "$root/examples"
"$root/build/tools/ledgeone_screenshot" "$root/docs/ledgeone.png"
# The work layout under a window manager, when one is installed; offscreen
# (above) otherwise.
"$root/scripts/work_screenshot.sh" || [ $? -eq 77 ]
echo "Screenshots written to docs/"
