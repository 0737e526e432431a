#!/usr/bin/env bash
# Remakes the README's screenshots from the real windows (no display needed).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" build
export QT_QPA_PLATFORM=offscreen
"$root/build/tools/ledgerow_screenshots" "$root/docs" "$root/examples"
"$root/build/tools/ledgeone_screenshot" "$root/docs/ledgeone.png"
echo "Screenshots written to docs/"
